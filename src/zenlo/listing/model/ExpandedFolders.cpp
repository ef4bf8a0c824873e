// Opening and closing tree folders, and the item of a path.
#include <string_view>

#include "listing/CallGuard.h"
#include "listing/model/ExpandedFolderList.h"
#include "listing/view/ViewState.h"
#include "toolkit/MousePointer.h"
#include "toolkit/Text.h"
#include "zenlo/ZenloFileControl.h"

namespace zenlo {

// Returns the first item whose full path equals ItemName ignoring case and one trailing backslash,
// 0 for a bare drive such as "c:" or "C:\", and -999 when nothing matches.
std::int32_t ZenloFileControl::GetItemNumFromName(const std::wstring& ItemName) {
  // A copy: the caller's path stays as it was given.
  std::wstring name = tk::UpperCase(ItemName);
  if (!name.empty() && name.back() == L'\\') name.pop_back();
  if (!name.empty() && name.back() == L':') return 0;  // a drive is its tree's root
  for (std::int32_t i = 0; i < itemCount_; ++i) {
    // A tree's root keeps its trailing "\", so it is compared without it too.
    std::wstring_view path = listItems_[static_cast<std::size_t>(i)].FullPath;
    if (path.size() > 1 && path.back() == L'\\') path.remove_suffix(1);
    // Ordinal comparison that ignores case: the name is upper-cased but the item's path keeps its
    // letters.
    if (path.size() == name.size() &&
        CompareStringOrdinal(path.data(), static_cast<int>(path.size()), name.data(),
                             static_cast<int>(name.size()), TRUE) == CSTR_EQUAL)
      return i;
  }
  return -999;
}

// TheItem and ExpandFlag are in/out. A non-empty ItemName replaces TheItem with its item number.
// Any flag other than Expand or Collapse toggles the item and is written back as the one chosen.
void ZenloFileControl::ExpandFolder(std::int32_t& TheItem, std::wstring ItemName,
                                    ExpandType& ExpandFlag) {
  CallGuard guard(*this);
  if (closing_) return;
  // Sets expandingFolder_ and shows the hourglass for the whole call, and clears the flag on every
  // return.
  struct Busy {
    bool& flag;
    tk::HourglassPointer hourglass;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
  } busy(expandingFolder_);
  SaveActiveString();
  if (!ItemName.empty()) {
    TheItem = GetItemNumFromName(ItemName);
    // An unknown name leaves TheItem at -999 for the caller.
    if (TheItem == -999) return;
  }
  if (TheItem < 0 || TheItem >= itemCount_) return;
  TypeListItem& item = listItems_[static_cast<std::size_t>(TheItem)];
  if (item.FolderStatus == sNoSubFolders) return;
  const std::wstring path = tk::UpperCase(item.FullPath);
  // Folders whose path holds either of these names are never opened or closed here.
  if (path.find(L"MICROSOFT TERMINAL SERVICES") != std::wstring::npos ||
      path.find(L"WEB CLIENT NETWORK") != std::wstring::npos)
    return;
  if ((item.ItemType == sFolder || item.ItemType == sShare) && !CheckFolderAccess(item.FullPath, true))
    return;
  if (closing_) return;
  // A folder already in the asked state causes no list change and no refresh.
  if ((ExpandFlag == Expand && item.FolderStatus == sExpanded) ||
      (ExpandFlag == Collapse && item.FolderStatus == sNotExpanded))
    return;
  if (ltFolderListType == fbFolder) SaveSelectedPaths();
  if (ExpandFlag != Expand && ExpandFlag != Collapse)
    ExpandFlag = item.FolderStatus == sExpanded ? Collapse : Expand;
  if (ExpandFlag == Collapse) {
    item.FolderStatus = sNotExpanded;
    // Folders below the closed one stay open, so opening it again shows them open.
    expandedFolders_->KeepOnly([&](const std::wstring& entry) { return !tk::SameText(entry, path); });
  } else {
    item.FolderStatus = sExpanded;
    // Adding a path that is already listed leaves the list as it was.
    expandedFolders_->Add(path);
  }
  // ExpandedCount is the highest index, e.g. 3 entries give 2; an empty list leaves it unchanged.
  if (!expandedFolders_->Empty())
    ExpandedCount = static_cast<std::int32_t>(expandedFolders_->Size()) - 1;
  RefreshList();
  if (closing_) return;  // the host let go during the read
  UpdateFolderAndFileSelectionInfo();
  HighLightMouseOverItem();
}

void ZenloFileControl::ExpandFolder(std::wstring ItemName, ExpandType ExpandFlag) {
  std::int32_t item = 0;
  ExpandFolder(item, std::move(ItemName), ExpandFlag);
}

void ZenloFileControl::CollapseAllFolders() {
  CallGuard guard(*this);
  if (closing_) return;
  // A failing step is reported and the next one runs.
  auto step = [this](auto&& action) {
    try {
      action();
    } catch (...) {
      RaiseMessage(L"An error occurred while collapsing the folders.");
    }
  };
  step([&] {
    // Only items up to lastShownItem_ are reset; any beyond it keep their status.
    for (std::int32_t i = 0; i <= lastShownItem_ && i < itemCount_; ++i)
      listItems_[static_cast<std::size_t>(i)].FolderStatus = sNotExpanded;
  });
  step([&] { expandedFolders_->Clear(); });
  if (closing_) return;
  step([&] { RefreshList(); });
}

void ZenloFileControl::ExpandFolderRemove(const std::wstring& DriveLetter) {
  if (expandedFolders_->Empty() || DriveLetter.empty()) return;
  // Drops entries whose first character matches the drive's first, ignoring case; e.g. "d" removes
  // "D:\DATA". Empty entries stay. Kept entries' flags return to 0.
  expandedFolders_->KeepOnly([&](const std::wstring& entry) {
    return entry.empty() || !tk::SameText(entry.substr(0, 1), DriveLetter.substr(0, 1));
  });
}

// Marks only the active item; the open-folder list is not touched and nothing is redrawn.
void ZenloFileControl::SetExpandedFolder() {
  if (ActiveFolderItem < 0 || ActiveFolderItem >= itemCount_) return;
  listItems_[static_cast<std::size_t>(ActiveFolderItem)].FolderStatus = sExpanded;
}

}  // namespace zenlo
