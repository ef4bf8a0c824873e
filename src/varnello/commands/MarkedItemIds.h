#pragma once
// The shell's view of the marked items of one list, made ahead in idle time after the user's
// marking gestures, so that a right click on thousands of marked items need not make it while
// the user waits for the menu: the list's folder bound as a shell folder (in a folder of 100,000
// items the platform's bind looks for a settings file across the whole folder, tens of
// milliseconds) and the ids of the marked items. The folder is kept by its path and the time it
// was last written; an id by its folder, the item's name and what the list's read found of the
// item: the very inputs the menu makes them from, so what is kept is what the menu would make.
// The menu makes whatever is not kept.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "commands/ShellIds.h"
#include "mainwindow/PaneList.h"
#include "toolkit/Timer.h"

namespace varnello {

// Names held in one text, each found by its place.
class NameList {
 public:
  void Reserve(size_t names, size_t chars) {
    text_.reserve(chars);
    ends_.reserve(names);
  }
  void Add(std::wstring_view name) {
    text_.append(name);
    ends_.push_back(text_.size());
  }
  size_t Size() const { return ends_.size(); }
  std::wstring_view Name(size_t i) const {
    const size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::wstring_view(text_).substr(begin, ends_[i] - begin);
  }

 private:
  std::wstring text_;
  std::vector<size_t> ends_;
};

// The ids of every marked item of a list, in the list's order, as they were when the marks
// last changed: shared by the menu that shows them, so a pass that runs on cannot free them.
struct KeptMarks {
  std::wstring Folder;
  Com<IShellFolder> Parent;
  // The ids' owners: shared with what idle passes keep, or made at a click for these alone
  // (with the items' names, which find the item clicked among them).
  std::vector<SharedPidl> Owners;
  std::vector<Pidl> Made;
  NameList Names;
  std::vector<LPCITEMIDLIST> Ids;
};

class MarkedItemIds {
 public:
  struct Host {
    // List `index`, null when there is none.
    std::function<PaneList*(short index)> List;
    // Nothing of the program's own is on the stack (a command, a box, a read): work may run.
    std::function<bool()> Idle;
    // The window the shell's parses are made for.
    std::function<HWND()> Owner;
  };
  // What one kept id costs beside the name and the id themselves (the map's node, the record,
  // the shared owner), counted against the budget.
  static constexpr size_t kEntryOverhead = 160;

  explicit MarkedItemIds(Host host, size_t budgetBytes = size_t{8} << 20);
  ~MarkedItemIds();
  MarkedItemIds(const MarkedItemIds&) = delete;
  MarkedItemIds& operator=(const MarkedItemIds&) = delete;

  // A gesture on list `index` (a press, a marking key) may have changed its marks: the ids of its
  // marked items are brought up to date in short slices once the program is idle. Another list
  // than before drops every id kept.
  void MarksMayHaveChanged(short index);
  // List `index` read a folder: its folder is bound ahead in idle time (a right click on any of
  // its items needs it), and its marks brought up to date, unless another list's ids are kept.
  void ListRead(short index);
  // The id kept for `name` in `folder` made from exactly `details`; null when there is none.
  // Only for use in the folder FindFolder gives: an id is the id of that bind.
  SharedPidl Find(std::wstring_view folder, std::wstring_view name,
                  const ListedDetails& details) const;
  // The shell folder kept for `folder`, shared into `out`, while the folder is as it was when
  // it was bound; false (and `out` left) when none is.
  bool FindFolder(std::wstring_view folder, Com<IShellFolder>& out) const;
  // The ids of every marked item of `list` (list `index`), in its order, while they are all
  // kept for its marks as they are now: made now for whatever the idle passes did not reach.
  // Null when some item cannot be taken this way (another folder, the budget, a failed parse).
  // `clickedAt` receives where the item of `clickedPath` stands among them; null too when it
  // is not one of them.
  std::shared_ptr<const KeptMarks> TakeMarked(short index, const PaneList& list,
                                              const std::wstring& clickedPath,
                                              std::uint32_t& clickedAt);
  // Work is left for idle time.
  bool Pending() const { return pending_; }
  size_t Count() const { return ids_.size(); }
  size_t Bytes() const { return bytes_; }
  // Drops every id and the work left.
  void Clear();

 private:
  struct Entry {
    ListedDetails Details;
    SharedPidl Id;
    size_t Cost = 0;
    std::uint32_t Pass = 0;
    std::uint32_t Order = 0;  // in the pass's order
  };
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::wstring_view s) const { return std::hash<std::wstring_view>{}(s); }
  };
  using Map = std::unordered_map<std::wstring, Entry, NameHash, std::equal_to<>>;

  void Tick();
  // Works through the list's marked items until the slice's time is up or input waits (with
  // `sliced`), true when the pass reached the end.
  bool Work(PaneList& list, bool sliced);
  // Takes `folder` as the pass's folder; true when it was bound just now, which ends the slice.
  bool FixFolder(std::wstring_view folder, HWND owner);
  bool Bind(HWND owner);
  void EndPass(const PaneList& list);
  // Every marked item's id made now in one pass over the list's data, without keeping them by
  // name (which costs as much again as the parse): what a click straight after marking waits
  // for. The idle pass still keeps them by name afterwards. False when the marks cannot be
  // taken this way (an item of another folder or without details, the budget, a failed
  // parse, the folder out of reach).
  bool MakeMarkedNow(const PaneList& list, std::uint32_t version);
  // Where the item named `name` stands in `marked`; false when it is not there.
  bool FindClicked(const KeptMarks& marked, std::wstring_view name, std::uint32_t& at) const;
  void Forget();

  Host host_;
  size_t budget_;
  tk::Timer timer_;
  short index_ = -1;
  bool pending_ = false;
  int busyLooks_ = 0;
  // The pass through the list's marked items: where it stands, its number (kept entries seen
  // in it carry it), and whether its first item fixed the folder.
  std::int32_t position_ = 0;
  std::uint32_t pass_ = 0;
  bool folderFixed_ = false;
  std::wstring folder_;
  Com<IShellFolder> parent_;
  std::uint64_t parentWritten_ = 0;
  bool unbindable_ = false;
  KnownItems known_;
  Map ids_;
  size_t bytes_ = 0;
  // The pass's marked items in the list's order, and whether each of them was kept; the
  // list's marks version the pass began with. Made into `marked_` when the pass ends whole.
  std::vector<Entry*> order_;
  bool whole_ = true;
  bool started_ = false;
  bool versioned_ = false;
  std::uint32_t passVersion_ = 0;
  std::shared_ptr<const KeptMarks> marked_;
  std::uint32_t markedVersion_ = 0;
  // Folders bound before, kept while they are as they were: a list that goes back to a folder,
  // or another list's press in between, does not bind it again.
  struct BoundFolder {
    std::wstring Folder;
    Com<IShellFolder> Parent;
    std::uint64_t Written = 0;
  };
  std::vector<std::unique_ptr<BoundFolder>> bound_;
};

}  // namespace varnello
