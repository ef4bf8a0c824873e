// Colour coding: the colour word of the selected files, stored with each file through the
// property store, shown at once and remembered where it could not be stored.
#include "listing/model/ColorCoding.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "listing/CallGuard.h"
#include "listing/model/ChangeWatch.h"
#include "listing/model/FilePropertyStore.h"
#include "listing/model/ItemDetails.h"
#include "listing/view/ViewState.h"
#include "toolkit/Error.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Text.h"
#include "zenlo/ZenloFileControl.h"

namespace zenlo {

namespace {
constexpr wchar_t kColorProperty[] = L"VarnelloColor";
// The status line counts a long batch at most this often.
constexpr DWORD kProgressEveryMs = 100;

// How many files go to the store in one call: as many as it was seen to do in a few
// milliseconds. A store that opens every file (its properties kept with it) may take long per
// file, and the window still answers between calls; the per-user records do thousands.
class StoreChunk {
 public:
  StoreChunk() { QueryPerformanceFrequency(&frequency_); }
  std::size_t Size() const { return size_; }
  void Begin() { QueryPerformanceCounter(&began_); }
  void End(std::size_t files) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const double seconds = static_cast<double>(now.QuadPart - began_.QuadPart) /
                           static_cast<double>(frequency_.QuadPart);
    const double fits = files * kBudgetSeconds / std::max(seconds, 1e-7);
    size_ = static_cast<std::size_t>(std::clamp(fits, 1.0, static_cast<double>(size_ * 8)));
    size_ = std::min(size_, kMost);
  }

 private:
  static constexpr double kBudgetSeconds = 0.004;
  static constexpr std::size_t kMost = 4096;
  LARGE_INTEGER frequency_{}, began_{};
  std::size_t size_ = 8;
};

// The marked files of a batch in list order: where each was when the batch began. Their paths
// and sizes are taken, all in one block, before the first yield that may run other code (a read
// or a sort may move the items then), to find each again; a batch that never yields leaves them.
class ColorTargets {
 public:
  void Reserve(std::size_t n) { at_.reserve(n); }
  void Add(std::int32_t index) { at_.push_back(index); }
  std::size_t size() const { return at_.size(); }
  bool empty() const { return at_.empty(); }
  std::int32_t Index(std::size_t i) const { return at_[i]; }
  // After the capture only.
  std::uint64_t Size(std::size_t i) const { return sizes_[i]; }

  bool Captured() const { return captured_; }
  // Every target's path, while the items are where they were when the batch began.
  void Capture(const ItemArray& items) {
    std::size_t chars = 0;
    for (std::int32_t i : at_) chars += items[static_cast<std::size_t>(i)].FullPath.size();
    paths_.reserve(chars);
    ends_.reserve(at_.size());
    sizes_.reserve(at_.size());
    for (std::int32_t i : at_) {
      const TypeListItem& item = items[static_cast<std::size_t>(i)];
      paths_.append(item.FullPath);
      ends_.push_back(paths_.size());
      sizes_.push_back(item.Size());
    }
    captured_ = true;
  }
  // Before the capture only while the items are where they were.
  std::wstring_view Path(std::size_t i, const ItemArray& items) const {
    if (!captured_) return items[static_cast<std::size_t>(at_[i])].FullPath;
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::wstring_view(paths_).substr(begin, ends_[i] - begin);
  }

 private:
  std::vector<std::int32_t> at_;
  std::vector<std::uint64_t> sizes_;
  std::wstring paths_;
  std::vector<std::size_t> ends_;
  bool captured_ = false;
};

// Finds a target's item again after yields: where it was, else by path. The map is made only
// once the items have moved, and again whenever they move anew.
class TargetFinder {
 public:
  TargetFinder(ItemArray& items, const std::int32_t& count) : items_(items), count_(count) {}
  TypeListItem* Find(std::int32_t index, std::wstring_view path) {
    if (index < count_) {
      TypeListItem& at = items_[static_cast<std::size_t>(index)];
      if (at.FullPath == path) return &at;
    }
    if (Moved()) Map();
    auto it = byPath_.find(path);
    if (it == byPath_.end()) return nullptr;
    if (it->second < count_ && items_[static_cast<std::size_t>(it->second)].FullPath == path)
      return &items_[static_cast<std::size_t>(it->second)];
    Map();  // sorted since the map was made
    it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : &items_[static_cast<std::size_t>(it->second)];
  }

 private:
  struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::wstring_view s) const { return std::hash<std::wstring_view>()(s); }
  };
  const TypeListItem* First() const { return count_ > 0 ? &items_[0] : nullptr; }
  bool Moved() const { return !mapped_ || First() != first_ || count_ != mappedCount_; }
  void Map() {
    byPath_.clear();
    for (std::int32_t i = 0; i < count_; ++i)
      byPath_.emplace(items_[static_cast<std::size_t>(i)].FullPath, i);
    mapped_ = true;
    first_ = First();
    mappedCount_ = count_;
  }

  ItemArray& items_;
  const std::int32_t& count_;
  std::unordered_map<std::wstring, std::int32_t, PathHash, std::equal_to<>> byPath_;
  bool mapped_ = false;
  const TypeListItem* first_ = nullptr;
  std::int32_t mappedCount_ = 0;
};

// Ends the store's batch however the command ends, so what was done is written.
class BatchScope {
 public:
  explicit BatchScope(FilePropertyStore& store) : store_(store) {}
  ~BatchScope() {
    try {
      if (state_ == State::Open) store_.CommitBatch();
      if (state_ == State::Started) store_.FinishCommitBatch();
    } catch (...) {
      // Only an unexpected error left the command before its own commit; it said so.
    }
  }
  BatchScope(const BatchScope&) = delete;
  BatchScope& operator=(const BatchScope&) = delete;
  // The write begins; it may go on until Finish.
  void Start() {
    state_ = State::Started;
    try {
      store_.StartCommitBatch();
    } catch (...) {
      state_ = State::Done;
      startError_ = tk::CurrentError();
    }
  }
  // Nothing when the write succeeded, else why it did not.
  std::optional<tk::ErrorInfo> Finish() {
    if (state_ == State::Open) Start();
    if (state_ == State::Done) return startError_;
    state_ = State::Done;
    try {
      store_.FinishCommitBatch();
    } catch (...) {
      return tk::CurrentError();
    }
    return std::nullopt;
  }

 private:
  enum class State { Open, Started, Done };
  FilePropertyStore& store_;
  State state_ = State::Open;
  std::optional<tk::ErrorInfo> startError_;
};

std::wstring WhyNotWritten(const tk::ErrorInfo& e) {
  std::wstring why = e.Description;
  // A system error carried as its HRESULT: the system's own words for it.
  if ((static_cast<unsigned long>(e.Number) >> 16) == 0x8007u) {
    const std::wstring system = tk::SystemErrorText(static_cast<unsigned long>(e.Number) & 0xFFFFu);
    if (!system.empty()) why += L" " + system;
  }
  return why;
}
}  // namespace

void ColorMemory::Remember(const std::wstring& fullPath, const std::wstring& word) {
  std::wstring path = tk::UpperCase(fullPath);
  auto [it, added] = byPath_.emplace(path, entries_.size());
  if (!added) {
    entries_[it->second].ColorWord = word;
    return;
  }
  entries_.push_back({std::move(path), word});
}

const TypeColorMemory* ColorMemory::At(std::int32_t j) const {
  if (j < 0 || j > Count()) return nullptr;
  return &entries_[static_cast<std::size_t>(j)];
}

void ZenloFileControl::ColorFiles(const std::wstring& TheColor) {
  std::int32_t count = 0;
  ColorFiles(TheColor, count);
}

void ZenloFileControl::ColorFiles(const std::wstring& TheColor, std::int32_t& TotalFileCount) {
  if (closing_) return;
  CallGuard guard(*this);
  TotalFileCount = filesShown_;
  std::shared_ptr<FilePropertyStore> store = propertyStore_;
  // One batch per store: a second command during this one's yields would write under it.
  if (!store->BeginBatch()) {
    RaiseMessage(L"Please wait until the files being color coded are done, or press Esc to "
                 L"stop them.");
    return;
  }
  BatchScope batch(*store);
  // Paused so that the writes do not make this listing read itself again, and going on
  // however the call ends. A file written in place changed the folder: a fresh watch leaves
  // that unseen. Where every colour went to the per-user records nothing here changed, and
  // the watch goes on as it was, so what another program changed meanwhile is still seen.
  WatchPause();
  bool wroteInFolder = false;
  // A change the watch noticed before the batch (a file removed while the menu was open) is
  // another program's: it must still be seen, so that watch goes on whatever the batch wrote.
  const bool changedBefore = watch_->IsOpen() && watch_->Signalled();
  struct Restart {
    ZenloFileControl& c;
    const bool& wroteInFolder;
    bool changedBefore;
    ~Restart() {
      if (c.closing_) return;
      if ((!wroteInFolder || changedBefore) && c.ltFolderListType != fbFolder &&
          c.watch_->IsOpen()) {
        c.WatchResume();
        return;
      }
      c.WatchStop();
      c.WatchStart();
    }
  } restart{*this, wroteInFolder, changedBefore};
  // An Esc pressed before this command began is not meant for it.
  IsCancelled = false;
  bool nonFile = false;
  std::wstring failed;
  try {
    // The marks as the index keeps them: items filtered away are past the last shown.
    ColorTargets targets;
    targets.Reserve(static_cast<std::size_t>(std::max(MarkedItemCount(), 0)));
    for (std::int32_t i = NextMarkedItem(0); i >= 0; i = NextMarkedItem(i + 1)) {
      const TypeListItem& item = listItems_[static_cast<std::size_t>(i)];
      // A folder a files-only list keeps hidden is not the user's choice now.
      if (ltFolderListType == fbFile && item.ItemType == sFolder) continue;
      if (item.ItemType != sFile) {
        nonFile = true;
        continue;
      }
      targets.Add(i);
    }
    const std::int32_t colour = ColorWordToRgb(TheColor);
    TargetFinder finder(listItems_, itemCount_);
    std::vector<std::size_t> waiting;  // stored only once the batch is written
    waiting.reserve(targets.size());
    // The word stored, or nothing for "default", which removes the property.
    const std::optional<std::wstring> value =
        tk::SameText(TheColor, L"default") ? std::nullopt : std::optional<std::wstring>(TheColor);
    const std::wstring property = kColorProperty;  // made once, not once per file
    std::size_t done = 0, stored = 0;
    // The files handed to the store together, by the paths of their items: before any yield
    // that may run other code, which may use the store or move the items.
    std::vector<ListedFile> pending;
    std::vector<std::size_t> pendingTargets;
    std::vector<ListedWrite> outcomes;
    pending.reserve(targets.size());
    pendingTargets.reserve(targets.size());
    StoreChunk chunk;
    const auto storePending = [&] {
      if (pending.empty()) return;
      outcomes.resize(pending.size());
      chunk.Begin();
      store->SetListedUserProperties(pending, property, value, outcomes);
      chunk.End(pending.size());
      for (std::size_t i = 0; i < pending.size(); ++i) {
        if (outcomes[i] != ListedWrite::Failed) {
          ++stored;
          if (outcomes[i] == ListedWrite::Waits)
            waiting.push_back(pendingTargets[i]);
          else
            wroteInFolder = true;
          continue;
        }
        wroteInFolder = true;  // a refused write may still have touched the file
        // Not stored (no properties, read-only, in use): shown until the next read.
        const std::wstring_view path = pending[i].Path;
        failed += L"   ";
        failed += path.substr(path.find_last_of(L'\\') + 1);
        failed += L"\r\n";
        colorMemory_->Remember(std::wstring(path), TheColor);
      }
      pending.clear();
      pendingTargets.clear();
    };
    // Their items show the colour before the next yield paints, or the batch's last files'
    // while their records are written.
    std::vector<TypeListItem*> uncoloured;
    uncoloured.reserve(targets.size());
    const auto colourPending = [&] {
      for (TypeListItem* item : uncoloured) {
        item->SetColorWord(TheColor);
        item->ItemColor = colour;
      }
      uncoloured.clear();
    };
    const auto showProgress = [&] {
      StatusLet(L"Color coding: " + tk::GroupedNumber(done) + L" of " +
                tk::GroupedNumber(targets.size()) + L" files...");
    };
    // Counted from the start; the line itself costs a paint, so it is painted at once only
    // every so often, and otherwise when the window next paints.
    if (!targets.empty()) showProgress();
    DWORD progressAt = GetTickCount();
    tk::DeferNextPump();
    for (std::size_t t = 0; t < targets.size(); ++t) {
      // The window answers meanwhile: the host may let go, Esc stops after this file.
      if (closing_ || IsCancelled) break;
      // Nothing has moved the items until the first yield that may run other code.
      TypeListItem* item = targets.Captured()
                               ? finder.Find(targets.Index(t), targets.Path(t, listItems_))
                               : &listItems_[static_cast<std::size_t>(targets.Index(t))];
      // A file a read during a yield took away is stored by its path.
      if (item) {
        uncoloured.push_back(item);
        pending.push_back({item->FullPath, item->Size()});
      } else {
        pending.push_back({targets.Path(t, listItems_), targets.Size(t)});
      }
      pendingTargets.push_back(t);
      ++done;
      if (pending.size() >= chunk.Size()) storePending();
      if (GetTickCount() - progressAt >= kProgressEveryMs) {
        progressAt = GetTickCount();
        showProgress();
        view_->lblStatus.Refresh();
      }
      if (tk::NextYieldRunsCode()) {
        storePending();
        colourPending();
        if (!targets.Captured()) targets.Capture(listItems_);
        tk::DoEvents();
      }
    }
    storePending();
    // What was done is written, whether the batch ran to its end or was stopped, while the
    // listing draws the colours: a file whose record is then not written keeps its colour
    // until the next read all the same.
    batch.Start();
    colourPending();
    if (!closing_) Update(updateDrawOnly);
    const std::optional<tk::ErrorInfo> unwritten = batch.Finish();
    if (unwritten)
      for (std::size_t t : waiting)
        colorMemory_->Remember(std::wstring(targets.Path(t, listItems_)), TheColor);
    if (closing_) return;  // the host let go during a yield
    if (done < targets.size()) {
      IsCancelled = false;
      const std::size_t coded = stored - (unwritten ? waiting.size() : 0);
      view_->StatusNotice = L"Color coding stopped: " + tk::GroupedNumber(coded) + L" of " +
                            tk::GroupedNumber(targets.size()) + L" files coded.";
    }
    if (!targets.empty()) UpdateStatus(true);  // the counting gives way to the usual line
    if (nonFile) RaiseMessage(L"Sorry, only files can be color coded.");
    if (!failed.empty())
      RaiseMessage(L"Sorry, the following files you selected can't be color coded and will return "
                   L"to their default color when the list is refreshed.\r\n\r\nThe file(s) may not "
                   L"support this feature.\r\n\r\n" + failed);
    if (unwritten && !waiting.empty())
      RaiseMessage(L"Sorry, " + tk::GroupedNumber(waiting.size()) +
                   L" of the files you selected can't be color coded and will return to their "
                   L"default color when the list is refreshed.\r\n\r\nThe color records could "
                   L"not be written: " + WhyNotWritten(*unwritten));
  } catch (...) {
    RaiseMessage(L"Sorry, an error occurred while color coding the selected items.");
  }
}

std::int32_t ZenloFileControl::ColorCount() const { return colorMemory_->Count(); }

std::wstring ZenloFileControl::ColorItemPath(std::int32_t J) const {
  const TypeColorMemory* e = colorMemory_->At(J);
  return e ? e->Path : std::wstring();
}

std::wstring ZenloFileControl::ColorWord(std::int32_t J) const {
  const TypeColorMemory* e = colorMemory_->At(J);
  return e ? e->ColorWord : std::wstring();
}

void ZenloFileControl::ShowColorSwitched() {
  // A read under way looks at the switch when it ends; a tree shows no colours.
  if (closing_ || readBusy_ || ltFolderListType == fbFolder || itemCount_ <= 0) return;
  CallGuard guard(*this);
  if (ShowColor) {
    // The same limits as a read's: too many files take too long to open one by one.
    if (networkListing_ || !(itemCount_ - foldersShown_ < FileCountMax || enhancedMode_)) return;
    PropertiesPass();
  } else {
    // What a read with colour coding off shows: no colour words, no comments.
    for (std::int32_t i = 0; i < itemCount_; ++i) {
      TypeListItem& item = listItems_[static_cast<std::size_t>(i)];
      item.SetColorWord(L"");
      item.SetComments(L"");
    }
  }
  // A compare's colours stay until the compare ends.
  for (std::int32_t i = 0; i < itemCount_; ++i) {
    TypeListItem& item = listItems_[static_cast<std::size_t>(i)];
    if (item.CompareState == NotActive)
      item.ItemColor = item.ColorWord().empty() ? -1 : ColorWordToRgb(item.ColorWord());
  }
  Update(updateDrawOnly);
}

}  // namespace zenlo
