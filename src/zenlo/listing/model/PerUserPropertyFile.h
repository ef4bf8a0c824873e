#pragma once
// The per-user property records for files that carry no property sets of their own: one UTF-8
// file, one record per (volume serial, file index), replaced whole on every change.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zenlo {

class PooledWork;

struct FileKey {
  DWORD VolumeSerial = 0;
  std::uint64_t FileIndex = 0;
  bool operator==(const FileKey&) const = default;
};

// Where each key's first record is: one flat table, at most half full, so that a command over
// thousands of files finds each record with a probe or two. The keys are kept in the order
// added, which is mostly the order they are asked for in.
class FileKeyIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t Find(const FileKey& key) const;
  // The place the key has: `place` when it was added, else the one it had.
  std::pair<std::size_t, bool> Emplace(const FileKey& key, std::size_t place);
  void Clear();

 private:
  struct Entry {
    FileKey Key;
    std::size_t Place;
  };
  void Grow();
  std::size_t Start(const FileKey& key) const;

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;  // entry number + 1, 0 for a free slot
};

// Named values in the order they were added.
using PropertyValues = std::vector<std::pair<std::wstring, std::wstring>>;

class PerUserPropertyFile {
 public:
  // `folder` holds the records file "properties"; it is made on the first write.
  explicit PerUserPropertyFile(std::wstring folder);
  ~PerUserPropertyFile();
  PerUserPropertyFile(const PerUserPropertyFile&) = delete;
  PerUserPropertyFile& operator=(const PerUserPropertyFile&) = delete;

  const std::wstring& FilePath() const { return path_; }
  // The values recorded for a file (empty when none). Throws tk::RuntimeError when the
  // records exist but cannot be read.
  PropertyValues Find(const FileKey& key);
  // Whether any record belongs to a file of that volume.
  bool HasVolume(DWORD serial);
  // While held, finds answer from the records as last read instead of checking the file for
  // changes each time (one listing read; writes still read the file afresh).
  void HoldSnapshot(bool hold);
  // Re-reads the records, lets `change` edit the file's values and writes them all back
  // (temporary file, then replace). Throws tk::RuntimeError with the cause when it could not
  // write; the records on disk are then as they were. Inside a batch the change is only kept
  // in memory (finds answer with it) until CommitBatch.
  template <typename Change>
  void Update(const FileKey& key, Change&& change) {
    UpdateValues(key, [&](PropertyValues& v) { change(v); });
  }

  // A command that changes many files: the records are read once here, and no update writes
  // or looks at the file until CommitBatch. The batch's changes are made to the records as
  // read; should the file change meanwhile, they are put over it when it is read again.
  void BeginBatch();
  // Writes the batch's changes over the records as they are on disk now, in one replace, and
  // ends the batch. Throws as Update does; the batch's changes are then dropped and the
  // records on disk are as they were.
  void CommitBatch();
  // CommitBatch in two halves, for a caller with other work to do while the records are
  // written: StartCommit formats them and has a pooled thread write them, FinishCommit waits
  // for that write and throws as CommitBatch does (StartCommit throws too when the records
  // cannot be locked or read). Any other member waits for a write started so; its failure is
  // still thrown by FinishCommit.
  void StartCommit();
  void FinishCommit();
  // Inside a batch: sets a file's named value (nothing: removes it), the name compared without
  // regard to case.
  void SetInBatch(const FileKey& key, const std::wstring& name,
                  const std::optional<std::wstring>& value);
  // The same for each key in turn; `failed` (as many) is set where that one would have thrown.
  void SetInBatch(std::span<const FileKey> keys, const std::wstring& name,
                  const std::optional<std::wstring>& value, std::span<std::uint8_t> failed);
  bool InBatch() const { return inBatch_ && !write_; }

 private:
  struct Record {
    FileKey Key;
    PropertyValues Values;
    bool InBatch = false;  // changed by the open batch
  };
  struct Loaded {
    std::vector<Record> Records;
    // Lines this version does not understand, written back as they were.
    std::vector<std::string> Unknown;
    // The first record of each key: a change to one of thousands of files finds it at once.
    FileKeyIndex Index;
    std::unordered_set<DWORD> Volumes;
    Record& At(const FileKey& key);  // made when missing
    const Record* Find(const FileKey& key) const;
    Record* Find(const FileKey& key);
  };

  class CommitWrite;

  // A write of the batch's records begun under the records' lock (nothing when the batch
  // changed nothing); throws when the records cannot be locked or read, the batch dropped.
  std::unique_ptr<CommitWrite> BeginWrite(bool onWorker);
  // Waits for the write, ends the batch and takes in what was written: the system's error.
  unsigned long TakeIn(CommitWrite& write);
  // Waits for a started write and takes it in; a failure is kept for FinishCommit.
  void CompleteWrite();
  unsigned long WriteBytes(const std::string& text) const;
  void UpdateValues(const FileKey& key, const std::function<void(PropertyValues&)>& change);
  void MarkInBatch(Record& record);
  void SetRead(const FileKey& key, const std::wstring& name,
               const std::optional<std::wstring>& value);
  void Replace(Loaded fresh);
  void EndBatch();
  bool LoadIfChanged();
  void Refresh();
  Loaded Parse(const std::string& text) const;
  std::string Format(const Loaded& data) const;
  void WriteReplacing(const std::string& text);

  std::wstring folder_;
  std::wstring path_;
  Loaded cache_;
  FILETIME cachedTime_{};
  std::uint64_t cachedSize_ = 0;
  bool cacheValid_ = false;
  bool holdSnapshot_ = false;
  bool snapshotChecked_ = false;
  bool inBatch_ = false;
  // The records the batch changed, by their place in the cache.
  std::vector<std::size_t> batchRecords_;
  // Where commits write, kept from the first (declared first: it outlives the write).
  std::unique_ptr<PooledWork> worker_;
  std::unique_ptr<CommitWrite> write_;  // a commit's write under way
  unsigned long unreportedError_ = 0;    // a started write's failure, until FinishCommit
};

}  // namespace zenlo
