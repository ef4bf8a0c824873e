/*
 * Hands out a folder's entries in order: the first entry from the constructor, then those read at
 * once on the caller's thread into readAtOnce_, then a spare entry that found no room there. After
 * that come either entries read directly from the search or batches from a worker thread. While
 * the worker runs, only it calls the search; kBatchCount batches move between empty_ and full_
 * under lock_. The filled_ variable wakes the reader and emptied_ wakes the worker.
 */
#include "listing/model/FolderEntryFeed.h"

#include <chrono>
#include <cwchar>
#include <exception>
#include <utility>

namespace zenlo {

namespace {
// Enough for the worker to fill one batch while the reader empties another.
constexpr std::size_t kBatchCount = 4;
}  // namespace

FolderEntryFeed::FolderEntryFeed(HANDLE search, const WIN32_FIND_DATAW& first)
    : FolderEntryFeed(search, first, Tuning{}) {}

FolderEntryFeed::FolderEntryFeed(HANDLE search, const WIN32_FIND_DATAW& first,
                                 const Tuning& tuning, std::shared_ptr<NameKeyBlocks> keys)
    : search_(search), tuning_(tuning), keys_(std::move(keys)), entry_(first) {
  // A batch of zero capacity would always reach the reader with Count 0, which NextFromWorker
  // takes as the end of the folder.
  if (tuning_.BatchEntries == 0) tuning_.BatchEntries = 1;
  // With no search, not even `first` is given: Next checks done_ before firstGiven_.
  done_ = search_ == INVALID_HANDLE_VALUE;
  if (!done_) ReadHere();
}

void FolderEntryFeed::ReadHere() {
  while (readHere_ < tuning_.SyncEntries) {
    WIN32_FIND_DATAW entry;
    // On failure the search closes here, so Next later finds search_ invalid and ends the feed.
    if (!FindNextFileW(search_, &entry)) {
      CloseSearch();
      return;
    }
    ++readHere_;
    try {
      // push_back may throw, for example std::bad_alloc; the entry already read must not be lost.
      readAtOnce_.push_back(entry);
    } catch (const std::exception&) {
      // No memory: this entry follows those kept, the rest come straight from the search.
      spare_ = entry;
      spareHeld_ = true;
      return;
    }
  }
}

void FolderEntryFeed::CloseSearch() {
  // Reset to invalid, so a later call, such as the destructor's, does not close the search twice.
  if (search_ != INVALID_HANDLE_VALUE) FindClose(search_);
  search_ = INVALID_HANDLE_VALUE;
}


FolderEntryFeed::~FolderEntryFeed() {
  if (worker_.joinable()) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      // Set under lock_ so the worker cannot check its wait predicate and then miss this notify.
      stop_.store(true);
    }
    emptied_.notify_all();
    worker_.join();
  }
  CloseSearch();
}

const WIN32_FIND_DATAW* FolderEntryFeed::Next(DWORD waitMs) {
  // LastKey always refers to the entry this call returns, so its cached key is dropped.
  lastKeyMade_ = false;
  if (done_) return nullptr;
  if (!firstGiven_) {
    firstGiven_ = true;
    return &entry_;
  }
  // Once the worker runs, the reader must not call FindNextFileW itself.
  if (worker_.joinable()) return NextFromWorker(waitMs);
  if (givenAtOnce_ < readAtOnce_.size()) return &readAtOnce_[givenAtOnce_++];
  if (spareHeld_) {
    spareHeld_ = false;
    entry_ = spare_;
    return &entry_;
  }
  if (search_ == INVALID_HANDLE_VALUE) {
    done_ = true;
    return nullptr;
  }
  // The worker is tried once, only after SyncEntries were read here. If it fails to start, the
  // rest is read directly.
  if (!workerTried_ && readHere_ >= tuning_.SyncEntries && StartWorker())
    return NextFromWorker(waitMs);
  return NextFromSearch();
}

const NameKeyRef* FolderEntryFeed::LastKey() {
  // Entries given before the worker started leave current_ null, so they get no key.
  if (!keys_ || !current_ || taken_ == 0 || taken_ > current_->Count) return nullptr;
  if (!lastKeyMade_) {
    const WIN32_FIND_DATAW& entry = current_->Entries[taken_ - 1];
    try {
      lastKey_ = keys_->Add(entry.cFileName, wcslen(entry.cFileName));
    } catch (const std::exception&) {
      return nullptr;  // no memory: the sort makes this one
    }
    lastKeyMade_ = true;
  }
  return &lastKey_;
}

const WIN32_FIND_DATAW* FolderEntryFeed::NextFromSearch() {
  if (!FindNextFileW(search_, &entry_)) {
    CloseSearch();
    done_ = true;
    return nullptr;
  }
  ++readHere_;
  return &entry_;
}

bool FolderEntryFeed::StartWorker() {
  workerTried_ = true;
  try {
    for (std::size_t i = 0; i < kBatchCount; ++i) {
      batches_.push_back(std::make_unique<Batch>(tuning_.BatchEntries));
      empty_.push_back(batches_.back().get());
    }
    worker_ = std::thread([this] { ReadAhead(); });
    return true;
  } catch (const std::exception&) {
    // No memory or no thread: the rest of the folder is read here, as a small one is.
    empty_.clear();
    batches_.clear();
    return false;
  }
}

const WIN32_FIND_DATAW* FolderEntryFeed::NextFromWorker(DWORD waitMs) {
  // This fast path takes no lock while the current batch still has entries.
  if (current_ && taken_ < current_->Count) return &current_->Entries[taken_++];
  std::unique_lock<std::mutex> hold(lock_);
  if (current_) {
    const bool last = current_->Last;
    // The batch is reset before going back to empty_, so the worker refills it from zero.
    current_->Count = 0;
    current_->Last = false;
    empty_.push_back(current_);
    current_ = nullptr;
    if (last) {
      done_ = true;
      return nullptr;
    }
    emptied_.notify_one();
  }
  // A timeout returns nullptr with done_ still false, and the caller asks again later.
  if (!filled_.wait_for(hold, std::chrono::milliseconds(waitMs),
                        [this] { return !full_.empty(); }))
    return nullptr;
  current_ = full_.front();
  full_.pop_front();
  taken_ = 0;
  if (current_->Count == 0) {  // the search ended right after the previous batch
    done_ = true;
    return nullptr;
  }
  return &current_->Entries[taken_++];
}

void FolderEntryFeed::ReadAhead() {
  for (;;) {
    Batch* batch = nullptr;
    {
      std::unique_lock<std::mutex> hold(lock_);
      emptied_.wait(hold, [this] { return stop_.load() || !empty_.empty(); });
      if (stop_.load()) return;
      batch = empty_.back();
      empty_.pop_back();
    }
    const ULONGLONG started = GetTickCount64();
    while (batch->Count < tuning_.BatchEntries) {
      WIN32_FIND_DATAW& entry = batch->Entries[batch->Count];
      if (!FindNextFileW(search_, &entry)) {
        // Closed by the worker, which alone uses the search while it runs, before the reader
        // can see the last batch.
        CloseSearch();
        batch->Last = true;
        break;
      }
      ++batch->Count;
      // Checked after each entry, so the destructor waits at most one FindNextFileW.
      if (stop_.load(std::memory_order_relaxed)) return;
      // With BatchMaxMs 30, a batch holding only 10 entries after 30 ms is handed over as it is.
      if (GetTickCount64() - started >= tuning_.BatchMaxMs) break;
    }
    const bool last = batch->Last;
    {
      std::lock_guard<std::mutex> hold(lock_);
      full_.push_back(batch);
    }
    filled_.notify_one();
    // The worker returns after the last batch, and join then ends it.
    if (last) return;
  }
}

}  // namespace zenlo
