#pragma once
// Per-file document properties: the comment and named user properties such as the colour word.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zenlo {

// Open fails with this error number when a file's properties are unavailable (file in use).
constexpr long kErrPropertiesUnavailable = static_cast<long>(0x80040203u);
// Adding a user property whose name is already present.
constexpr long kErrPropertyExists = static_cast<long>(0x80040205u);
// Setting or removing a user property the file does not have.
constexpr long kErrPropertyNotFound = static_cast<long>(0x80070490u);
// A write to properties that can only be read.
constexpr long kErrPropertiesReadOnly = static_cast<long>(0x80030005u);

class FileProperties {
 public:
  virtual ~FileProperties() = default;
  virtual std::wstring Comments() = 0;
  // The value of a named user property, or nothing when the file has none.
  virtual std::optional<std::wstring> UserProperty(const std::wstring& name) = 0;

  // Writes reach the file's storage before they return and throw tk::RuntimeError when they
  // could not (read-only file, full disk: the cause's number), so a caller never counts an
  // unwritten value as stored. Names compare without regard to case. Properties that can only
  // be read refuse every write with kErrPropertiesReadOnly.
  // Fails with kErrPropertyExists when the name is present.
  virtual void AddUserProperty(const std::wstring& name, const std::wstring& value);
  // Fail with kErrPropertyNotFound when the name is absent.
  virtual void SetUserProperty(const std::wstring& name, const std::wstring& value);
  virtual void RemoveUserProperty(const std::wstring& name);
  // True when its writes are kept for the store's open batch and reach the disk only with
  // CommitBatch.
  virtual bool WritesWaitForBatch() const { return false; }
};

// One file of a command on many listed files: its path and the size its directory entry gave.
struct ListedFile {
  std::wstring_view Path;
  std::uint64_t Size = 0;
};

// What became of one file's value in a command on many.
enum class ListedWrite : std::uint8_t {
  Waits,    // kept for the open batch: written with it
  Written,  // written with the file itself
  Failed,   // not stored (no properties, read-only, in use)
};

class FilePropertyStore {
 public:
  virtual ~FilePropertyStore() = default;
  // Throws tk::RuntimeError on failure (kErrPropertiesUnavailable for a file in use).
  virtual std::unique_ptr<FileProperties> Open(const std::wstring& path) = 0;
  // A read of a listing asks for every file in turn, with the size its directory entry gave.
  // Nothing (no throw) for a file that cannot hold properties, so that it is not opened; the
  // store may answer from what it read for the file before in the same listing read.
  virtual std::unique_ptr<FileProperties> OpenListed(const std::wstring& path, std::uint64_t size);
  // Around one listing read: the store may read what it keeps once for all its files.
  virtual void BeginListing() {}
  virtual void EndListing() {}

  // A command on many listed files opens each in turn with the size its directory entry gave;
  // the store may tell the file from its folder's entries instead of opening it.
  virtual std::unique_ptr<FileProperties> OpenListedForWrite(const std::wstring& path,
                                                             std::uint64_t size);
  // Such a command setting one named user property of each file (nothing: removing it where
  // present). Throws as the writes of FileProperties do; true when the write waits for the
  // batch.
  virtual bool SetListedUserProperty(const std::wstring& path, std::uint64_t size,
                                     const std::wstring& name,
                                     const std::optional<std::wstring>& value);
  // SetListedUserProperty for each file in turn, what became of each in `results` (as many):
  // the same as one call per file, with the store's lookups done for all of them together.
  virtual void SetListedUserProperties(std::span<const ListedFile> files,
                                       const std::wstring& name,
                                       const std::optional<std::wstring>& value,
                                       std::span<ListedWrite> results);
  // One command writing many files: what goes to the store's shared records is kept in memory
  // and written once by CommitBatch. False, with nothing begun, while a batch is open.
  bool BeginBatch();
  // Ends the batch and writes what it kept. Throws tk::RuntimeError when that could not be
  // written: nothing the batch kept is stored then, and the records are as they were.
  void CommitBatch();
  // CommitBatch in two halves, for a caller with other work to do meanwhile (drawing what the
  // batch changed): the write may go on while the caller works, and the batch stays open (no
  // other begins) until FinishCommitBatch, which waits for it and throws as CommitBatch does.
  // StartCommitBatch throws too when the write could not begin; the batch is then ended.
  void StartCommitBatch();
  void FinishCommitBatch();
  // Open to changes: not once its commit began.
  bool BatchOpen() const { return batchOpen_ && !committing_; }

 protected:
  virtual void OnBeginBatch() {}
  virtual void OnCommitBatch() {}
  // A store whose write can go on alone overrides both; by default the write is done at once.
  virtual void OnStartCommitBatch() { OnCommitBatch(); }
  virtual void OnFinishCommitBatch() {}

 private:
  bool batchOpen_ = false;
  bool committing_ = false;  // between StartCommitBatch and FinishCommitBatch
};

// A store that keeps nothing: every file has no comment and no colour.
std::shared_ptr<FilePropertyStore> MakeEmptyPropertyStore();

// The store on disk: a file's own property sets where it offers them (compound documents), else
// the per-user records under `perUserFolder` (empty: the user's local application data folder,
// "Varnello"), which are keyed by volume serial and file index and so follow renames and moves.
std::shared_ptr<FilePropertyStore> MakeFilePropertyStore(const std::wstring& perUserFolder = {});

// Whether a volume of that file system (as GetVolumeInformationW names it) changes a folder's
// last-write time whenever an entry in it is made, removed or renamed. FAT and exFAT do not.
bool FolderTimesFollowEntries(const std::wstring& fileSystem);

// The store every control starts with: the one on disk with the user's own records, shared by
// the controls of the process so that the records are read once for all of them.
std::shared_ptr<FilePropertyStore> DefaultFilePropertyStore();

}  // namespace zenlo
