#pragma once
// Hands a folder's directory entries to the reader one at a time. A small folder is read whole
// before its first entry is given; a large one is then read ahead on a worker thread, so that
// building the listing's records overlaps the platform's own enumeration instead of following
// it. The search is closed as soon as it ends: the reader yields between entries, and under
// Wine an open search keeps the folder from being renamed, moved or removed meanwhile.
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "listing/model/NameKeys.h"

namespace zenlo {

class FolderEntryFeed {
 public:
  struct Tuning {
    // Entries read on the caller's thread before a worker is worth starting.
    std::uint32_t SyncEntries = 1024;
    // Entries handed over at a time once the worker reads.
    std::uint32_t BatchEntries = 256;
    // A partly filled batch is handed over after this long, so a slow folder still shows
    // progress and the reader can go on answering the user.
    DWORD BatchMaxMs = 30;
  };

  // Takes over `search` (closed by the feed) and the entry its first call returned, and reads
  // up to Tuning::SyncEntries more entries at once. Given `keys`, the entries the worker read
  // get their names' sort keys into them.
  FolderEntryFeed(HANDLE search, const WIN32_FIND_DATAW& first);
  FolderEntryFeed(HANDLE search, const WIN32_FIND_DATAW& first, const Tuning& tuning,
                  std::shared_ptr<NameKeyBlocks> keys = nullptr);
  // Stops the worker, waiting for the search call it may be in, and closes the search.
  ~FolderEntryFeed();
  FolderEntryFeed(const FolderEntryFeed&) = delete;
  FolderEntryFeed& operator=(const FolderEntryFeed&) = delete;

  // The next entry, valid until the next call; nullptr when the folder is done (Done()) or
  // when the worker has nothing ready within `waitMs`.
  const WIN32_FIND_DATAW* Next(DWORD waitMs);
  bool Done() const { return done_; }
  // The sort key of the entry Next gave last, for an entry the worker read; nullptr for the
  // entries read before the worker started, or when no keys were asked for. Made here on the
  // reader's thread: on a local disk the worker's enumeration is the slower side of a read,
  // and the reader would only wait for it.
  const NameKeyRef* LastKey();
  // Whether a worker read ahead (for tests).
  bool ReadingAhead() const { return worker_.joinable(); }

 private:
  struct Batch {
    explicit Batch(std::uint32_t size) : Entries(size) {}
    std::vector<WIN32_FIND_DATAW> Entries;
    std::uint32_t Count = 0;
    bool Last = false;
  };

  void ReadHere();
  void CloseSearch();
  const WIN32_FIND_DATAW* NextFromSearch();
  const WIN32_FIND_DATAW* NextFromWorker(DWORD waitMs);
  bool StartWorker();
  void ReadAhead();

  HANDLE search_;
  Tuning tuning_;
  std::shared_ptr<NameKeyBlocks> keys_;
  // The key LastKey made, and whether it is that of the entry Next gave last.
  NameKeyRef lastKey_;
  bool lastKeyMade_ = false;
  WIN32_FIND_DATAW entry_;
  bool firstGiven_ = false;
  bool done_ = false;
  bool workerTried_ = false;
  std::uint32_t readHere_ = 0;
  // The entries read at once on the caller's thread, and how many of them were given.
  std::vector<WIN32_FIND_DATAW> readAtOnce_;
  std::size_t givenAtOnce_ = 0;
  // An entry read at once that found no room there: given after them.
  bool spareHeld_ = false;
  WIN32_FIND_DATAW spare_;

  std::vector<std::unique_ptr<Batch>> batches_;
  Batch* current_ = nullptr;
  std::uint32_t taken_ = 0;
  std::mutex lock_;
  std::condition_variable filled_;
  std::condition_variable emptied_;
  std::deque<Batch*> full_;
  std::vector<Batch*> empty_;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace zenlo
