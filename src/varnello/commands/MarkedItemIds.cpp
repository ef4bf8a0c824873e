#include "commands/MarkedItemIds.h"

#include <shlobj.h>

#include <utility>

#include "toolkit/PathText.h"

namespace varnello {

namespace {

// A slice stays well under what a user notices; input waiting ends it sooner.
constexpr double kSliceSeconds = 0.008;
// Items between looks at the clock and the queue: each id takes a few microseconds.
constexpr int kItemsPerLook = 32;
// While the program is not idle (a box, a command, a read) or the gesture's button is down, the
// pass looks again this often, and is given up after this many looks: the next gesture starts
// another.
constexpr unsigned kBusyLookMs = 200;
constexpr int kBusyLooks = 100;

double Now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

bool InputWaiting() { return HIWORD(GetQueueStatus(QS_INPUT)) != 0; }

// A button held: the press that made the gesture is not over, and its release may mark.
bool ButtonHeld() { return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0; }

// When the folder was last written: a settings file made or removed in it changes what a bind
// gives. 0 when it cannot be read.
std::uint64_t WrittenAt(const std::wstring& folder) {
  WIN32_FILE_ATTRIBUTE_DATA a{};
  if (!GetFileAttributesExW(tk::LongPathForm(folder).c_str(), GetFileExInfoStandard, &a)) return 0;
  return (std::uint64_t{a.ftLastWriteTime.dwHighDateTime} << 32) | a.ftLastWriteTime.dwLowDateTime;
}

// A listing's folder as its items' paths name it: without a closing backslash but for a drive's
// top folder.
std::wstring_view FolderOfListing(std::wstring_view folder) {
  while (folder.size() > 3 && folder.back() == L'\\') folder.remove_suffix(1);
  return folder;
}

}  // namespace

MarkedItemIds::MarkedItemIds(Host host, size_t budgetBytes)
    : host_(std::move(host)), budget_(budgetBytes) {
  timer_.SetEnabled(false);
  timer_.SetInterval(1);
  timer_.OnTick = [this] { Tick(); };
}

MarkedItemIds::~MarkedItemIds() { timer_.SetEnabled(false); }

void MarkedItemIds::MarksMayHaveChanged(short index) {
  if (index != index_) {
    Forget();
    index_ = index;
  }
  position_ = 0;
  ++pass_;
  started_ = false;
  folderFixed_ = false;
  unbindable_ = false;  // a folder out of reach may be back
  pending_ = true;
  busyLooks_ = 0;
  timer_.SetInterval(1);
  timer_.SetEnabled(true);
}

void MarkedItemIds::ListRead(short index) {
  if (index == index_ || ids_.empty()) MarksMayHaveChanged(index);
}

SharedPidl MarkedItemIds::Find(std::wstring_view folder, std::wstring_view name,
                               const ListedDetails& details) const {
  if (folder != folder_) return nullptr;
  const auto it = ids_.find(name);
  if (it == ids_.end() || !(it->second.Details == details)) return nullptr;
  return it->second.Id;
}

bool MarkedItemIds::FindFolder(std::wstring_view folder, Com<IShellFolder>& out) const {
  if (!parent_ || folder != folder_ || WrittenAt(folder_) != parentWritten_) return false;
  out.Share(parent_.Get());
  return true;
}

std::shared_ptr<const KeptMarks> MarkedItemIds::TakeMarked(short index, const PaneList& list,
                                                           const std::wstring& clickedPath,
                                                           std::uint32_t& clickedAt) {
  std::uint32_t version = 0;
  if (!list.MarksVersion(version)) return nullptr;
  PaneList* live = host_.List(index);
  if (live != &list) return nullptr;
  if (index != index_ || !marked_ || markedVersion_ != version) {
    // What idle time did not make is made now, in one pass over the list's own data.
    if (index != index_ || !pending_) MarksMayHaveChanged(index);
    if (live->Reading()) return nullptr;
    if (!MakeMarkedNow(*live, version)) {
      while (!Work(*live, false)) {
      }
      EndPass(*live);
    }
    if (!marked_ || markedVersion_ != version) return nullptr;
  }
  // A folder written since its bind (a settings file made in it) may bind otherwise.
  if (ParentFolderOf(clickedPath) != marked_->Folder ||
      WrittenAt(marked_->Folder) != parentWritten_)
    return nullptr;
  std::uint32_t at = 0;
  if (!FindClicked(*marked_, NameIn(clickedPath), at)) return nullptr;
  clickedAt = at;
  return marked_;
}

bool MarkedItemIds::FindClicked(const KeptMarks& marked, std::wstring_view name,
                                std::uint32_t& at) const {
  if (!marked.Made.empty()) {
    for (size_t i = 0; i < marked.Names.Size(); ++i) {
      if (marked.Names.Name(i) != name) continue;
      at = static_cast<std::uint32_t>(i);
      return true;
    }
    return false;
  }
  const auto it = ids_.find(name);
  if (it == ids_.end()) return false;
  at = it->second.Order;
  return at < marked.Ids.size() && marked.Ids[at] == it->second.Id.get();
}

bool MarkedItemIds::MakeMarkedNow(const PaneList& list, std::uint32_t version) {
  const HWND owner = host_.Owner();
  const std::int32_t count = list.MarkedItemCount();
  if (count <= 0) return false;
  const std::wstring* path = nullptr;
  ListedDetails details;
  std::int32_t position = 0;
  if (!list.NextMarkedItem(position, path, details)) return false;
  if (!folderFixed_) FixFolder(ParentFolderOf(*path), owner);
  if (folder_.empty() || !Bind(owner)) return false;
  auto kept = std::make_shared<KeptMarks>();
  kept->Made.reserve(static_cast<size_t>(count));
  kept->Ids.reserve(static_cast<size_t>(count));
  kept->Names.Reserve(static_cast<size_t>(count), static_cast<size_t>(count) * 16);
  size_t bytes = 0;
  std::wstring name;
  for (position = 0; list.NextMarkedItem(position, path, details);) {
    if (ParentFolderOf(*path) != folder_) return false;
    name.assign(NameIn(*path));
    HRESULT failure = S_OK;
    // The same parse the menu makes, from the same data.
    Pidl id;
    if (!ParseChild(*parent_.Get(), owner, name, known_.For(*path, name, &details), id, failure))
      return false;
    bytes += kEntryOverhead + name.size() * sizeof(wchar_t) + ILGetSize(id.get());
    if (bytes > budget_) return false;  // the pass keeps what its budget holds
    kept->Names.Add(name);
    kept->Ids.push_back(id.get());
    kept->Made.push_back(std::move(id));
  }
  if (kept->Made.size() != static_cast<size_t>(count)) return false;  // some without details
  kept->Folder = folder_;
  kept->Parent.Share(parent_.Get());
  marked_ = std::move(kept);
  markedVersion_ = version;
  return true;
}

bool MarkedItemIds::FixFolder(std::wstring_view folder, HWND owner) {
  folderFixed_ = true;
  // A folder written since its bind may bind otherwise, and its ids with it: all are made anew.
  if (folder != folder_ || (parent_ && WrittenAt(folder_) != parentWritten_)) {
    Forget();
    folder_.assign(folder);
    for (const auto& b : bound_) {
      if (b->Folder != folder_) continue;
      const std::uint64_t written = WrittenAt(folder_);
      if (written != 0 && written == b->Written) {
        parent_.Share(b->Parent.Get());
        parentWritten_ = written;
      }
      break;
    }
  }
  // The bind first, in a slice of its own: it is most of what the menu would wait for.
  return !folder_.empty() && !parent_ && Bind(owner);
}

bool MarkedItemIds::Bind(HWND owner) {
  if (parent_) return true;
  if (unbindable_) return false;
  const std::uint64_t written = WrittenAt(folder_);
  HRESULT failure = S_OK;
  // The menu says why, if the user asks for one.
  unbindable_ = written == 0 || !BindFolder(owner, folder_, parent_, failure);
  parentWritten_ = written;
  if (unbindable_) return false;
  // Kept for a few folders: the two lists' and the ones they were just at.
  constexpr size_t kBoundFolders = 4;
  for (auto it = bound_.begin(); it != bound_.end(); ++it) {
    if ((*it)->Folder != folder_) continue;
    bound_.erase(it);
    break;
  }
  if (bound_.size() >= kBoundFolders) bound_.erase(bound_.begin());
  auto b = std::make_unique<BoundFolder>();
  b->Folder = folder_;
  b->Parent.Share(parent_.Get());
  b->Written = written;
  bound_.push_back(std::move(b));
  return true;
}

void MarkedItemIds::Clear() {
  Forget();
  index_ = -1;
  pending_ = false;
  timer_.SetEnabled(false);
}

void MarkedItemIds::Forget() {
  ids_.clear();
  order_.clear();
  marked_.reset();
  bytes_ = 0;
  folder_.clear();
  parent_.Reset();
  parentWritten_ = 0;
  unbindable_ = false;
}

void MarkedItemIds::Tick() {
  if (!pending_) return;
  PaneList* list = host_.List(index_);
  if (!list) {
    Clear();
    return;
  }
  // A command, a box or a read on the stack may change the list under the pass; a held button
  // means the gesture has not marked yet.
  if (!host_.Idle() || ButtonHeld() || list->Reading()) {
    if (++busyLooks_ > kBusyLooks) {
      pending_ = false;
      timer_.SetEnabled(false);
    } else if (timer_.Interval() != kBusyLookMs) {
      timer_.SetInterval(kBusyLookMs);
    }
    return;
  }
  busyLooks_ = 0;
  if (timer_.Interval() != 1) timer_.SetInterval(1);
  if (Work(*list, true)) EndPass(*list);
}

bool MarkedItemIds::Work(PaneList& list, bool sliced) {
  const double until = Now() + kSliceSeconds;
  const HWND owner = host_.Owner();
  if (!started_) {
    // The marks as the pass finds them: the kept order stands for these only.
    started_ = true;
    order_.clear();
    marked_.reset();
    whole_ = true;
    versioned_ = list.MarksVersion(passVersion_);
    // The map grows once, not step by step with thousands of marked items.
    const std::int32_t marked = list.MarkedItemCount();
    if (marked > 0) {
      ids_.reserve(static_cast<size_t>(marked));
      order_.reserve(static_cast<size_t>(marked));
    }
  }
  const std::wstring* path = nullptr;
  ListedDetails details;
  std::wstring name;
  for (int n = 1;; ++n) {
    if (sliced && n % kItemsPerLook == 0 && (Now() > until || InputWaiting())) return false;
    const std::int32_t at = position_;
    if (!list.NextMarkedItem(position_, path, details)) {
      // Nothing marked: a right click on one item of a listing still wants its folder bound.
      if (folderFixed_ || list.FolderListType() == zenlo::fbFolder) return true;
      const std::wstring shown = list.currentFolder();
      return !FixFolder(FolderOfListing(shown), owner) || !sliced;
    }
    const std::wstring_view folder = ParentFolderOf(*path);
    // The first marked item names the folder; a listing's items all lie in it.
    if (!folderFixed_ && FixFolder(folder, owner) && sliced) {
      position_ = at;
      return false;
    }
    if (folder.empty() || folder != folder_ || !Bind(owner)) {
      whole_ = false;
      continue;
    }
    name.assign(NameIn(*path));
    auto it = ids_.find(name);
    if (it != ids_.end() && it->second.Details == details) {
      it->second.Pass = pass_;
      it->second.Order = static_cast<std::uint32_t>(order_.size());
      order_.push_back(&it->second);
      continue;
    }
    HRESULT failure = S_OK;
    // The same parse the menu makes, from the same data.
    Pidl id;
    if (!ParseChild(*parent_.Get(), owner, name, known_.For(*path, name, &details), id, failure)) {
      whole_ = false;
      continue;
    }
    const size_t cost = kEntryOverhead + name.size() * sizeof(wchar_t) + ILGetSize(id.get());
    const auto order = static_cast<std::uint32_t>(order_.size());
    if (it != ids_.end()) {
      bytes_ -= it->second.Cost;
      it->second = Entry{details, std::move(id), cost, pass_, order};
    } else {
      if (bytes_ + cost > budget_) {  // the menu makes the rest
        whole_ = false;
        continue;
      }
      it = ids_.emplace(name, Entry{details, std::move(id), cost, pass_, order}).first;
    }
    order_.push_back(&it->second);
    bytes_ += cost;
  }
}

void MarkedItemIds::EndPass(const PaneList& list) {
  // What this pass did not see is no longer marked as it was kept.
  for (auto it = ids_.begin(); it != ids_.end();) {
    if (it->second.Pass == pass_) {
      ++it;
    } else {
      bytes_ -= it->second.Cost;
      it = ids_.erase(it);
    }
  }
  pending_ = false;
  timer_.SetEnabled(false);
  // Every marked item kept, and the marks as they were when the pass began: the menu takes
  // them all in the list's order.
  std::uint32_t version = 0;
  marked_.reset();
  if (whole_ && versioned_ && parent_ && !order_.empty() && list.MarksVersion(version) &&
      version == passVersion_ && static_cast<std::int32_t>(order_.size()) == list.MarkedItemCount()) {
    auto kept = std::make_shared<KeptMarks>();
    kept->Folder = folder_;
    kept->Parent.Share(parent_.Get());
    kept->Owners.reserve(order_.size());
    kept->Ids.reserve(order_.size());
    for (const Entry* e : order_) {
      kept->Owners.push_back(e->Id);
      kept->Ids.push_back(e->Id.get());
    }
    marked_ = std::move(kept);
    markedVersion_ = version;
  }
  order_.clear();
}

}  // namespace varnello
