// Expanded folders, the per-place table and the active-item memory.
#include <algorithm>

#include "companions/DriveProvider.h"
#include "listing/CallGuard.h"
#include "listing/model/ExpandedFolderList.h"
#include "listing/model/PathText.h"
#include "listing/model/PlaceMemory.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Text.h"
#include "zenlo/ZFCombo.h"
#include "zenlo/ZenloFileControl.h"

namespace zenlo {

// ExpandedCount is set to the list's size minus one, the index of its last entry, whether or not
// Add grew the list: the first Add to an empty list leaves it at 0.
void ZenloFileControl::AddToExpandedFolderString(const std::wstring& currString) {
  expandedFolders_->Add(currString);
  ExpandedCount = static_cast<std::int32_t>(expandedFolders_->Size()) - 1;
}

const std::vector<TypeFolderFlag>& ZenloFileControl::ExpandedFolders() const {
  return expandedFolders_->Entries();
}

// An index outside the entries gives an empty string, and so does an entry whose Flag is -1, so
// callers cannot tell those entries from a missing one.
std::wstring ZenloFileControl::GetExpandedFolderString(std::int32_t i) const {
  const auto& entries = expandedFolders_->Entries();
  if (i < 0 || i >= static_cast<std::int32_t>(entries.size())) return {};
  const auto& entry = entries[static_cast<std::size_t>(i)];
  return entry.Flag == -1 ? std::wstring() : entry.Path;
}

// FindOrTake returns the key's existing slot or takes a new one, so this overwrites any folder
// stored before; a negative slot stores nothing and reports nothing.
void ZenloFileControl::StoreActiveFolder(const std::wstring& DriveLetter,
                                         const std::wstring& strActiveString) {
  std::int32_t slot = places_->FindOrTake(DriveLetter);
  if (slot >= 0) places_->Slot(slot).ActiveFolder = strActiveString;
}

void ZenloFileControl::AddToActiveFolderInfo(const std::wstring& DriveLetter,
                                             const std::wstring& ActiveFolderString) {
  // A key stored behind a freed slot is found, not entered a second time in the hole.
  if (places_->Find(DriveLetter) >= 0) return;
  // Reached only for a key with no slot yet, so unlike StoreActiveFolder this never replaces a
  // remembered folder.
  std::int32_t slot = places_->FindOrTake(DriveLetter);
  if (slot >= 0) places_->Slot(slot).ActiveFolder = ActiveFolderString;
}

void ZenloFileControl::GetActiveFolderInfo(std::int32_t Item, std::wstring& DriveLetter,
                                           std::wstring& ActiveFolderString) const {
  // Item is checked against the fixed slot count, not against GetActiveFolderCount, so any slot
  // index in range is read as it stands.
  if (Item < 0 || Item >= PlaceMemory::kSlots) {
    DriveLetter.clear();
    ActiveFolderString.clear();
    return;
  }
  DriveLetter = places_->Slot(Item).DriveKey;
  ActiveFolderString = places_->Slot(Item).ActiveFolder;
}

std::int32_t ZenloFileControl::GetActiveFolderCount() const { return places_->UsedExtent(); }

// An empty key makes the overload use currentDrive_; the key it resolves is dropped here.
std::wstring ZenloFileControl::GetActiveFolder() {
  std::wstring key;
  return GetActiveFolder(key);
}

// An empty key is replaced by currentDrive_ and written back to the caller. A stored, non-empty
// active folder wins; otherwise the list root is returned. For example, a key with no slot goes to
// ListRootLoad, then ListRootSave, which stores the computed root for it.
std::wstring ZenloFileControl::GetActiveFolder(std::wstring& DriveLetter) {
  if (DriveLetter.empty()) DriveLetter = currentDrive_;
  std::int32_t slot = places_->Find(DriveLetter);
  if (slot >= 0 && !places_->Slot(slot).ActiveFolder.empty())
    return places_->Slot(slot).ActiveFolder;
  return ListRootLoad(DriveLetter);
}

void ZenloFileControl::ActiveFolderRemove(const std::wstring& DriveLetter) {
  // An unknown key finds no slot and nothing is freed.
  std::int32_t slot = places_->Find(DriveLetter);
  if (slot >= 0) places_->Free(slot);
}

std::wstring ZenloFileControl::GetDriveLetter(const std::wstring& Keyword) const {
  return PlaceKeyOf(Keyword);
}

// The root comes from the combo text when there is any, else from the key alone. A found root is
// stored as the key's ListRoot and returned; every early return stores nothing. With combo text
// the key is rewritten from the name part.
std::wstring ZenloFileControl::ListRootSave(const std::wstring& ComboSelection,
                                            std::wstring& DriveLetter) {
  CallGuard guard(*this);  // a bookmark is asked of the host
  if (ComboSelection.empty() && DriveLetter.empty()) {
    tk::ShowMessageBox(nullptr, L"Input required.", L"Varnello", MB_OK);
    return {};
  }
  std::wstring root;
  if (!ComboSelection.empty()) {
    std::wstring name;
    // A double blank separates the place's name from the path shown after it.
    const auto gap = ComboSelection.find(L"  ");
    if (tk::SameText(ComboSelection, L"My Network Places"))
      name = L"My Network Places";
    else if (gap == std::wstring::npos)
      name = tk::Trim(ComboSelection);
    else
      name = tk::Trim(ComboSelection.substr(0, gap + 1));
    // The key goes back to the caller through DriveLetter.
    DriveLetter = PlaceKeyOf(name);
    const bool bookmark = DriveLetter.size() == 1 && iswdigit(DriveLetter[0]);
    if (DriveLetter == L"*") {
      root = L"*:\\";
    } else if (DriveLetter == L"?" || bookmark) {
      // Only the gap goes: a folder's name may end in blanks.
      const auto start = gap == std::wstring::npos ? gap : ComboSelection.find_first_not_of(L' ', gap);
      if (start != std::wstring::npos) root = ComboSelection.substr(start);
      // A free bookmark is no root.
      if (root.empty() || tk::SameText(root, L"(empty)")) return {};
      root = AddTrailingBackslash(root);
    } else {
      root = DriveLetter + L":\\";
    }
  } else if (DriveLetter == L"*") {
    root = L"*:\\";
  } else if (DriveLetter == L"?") {
    // With no combo text, "?" takes the documents path from the drive provider; none means no root
    // and nothing stored.
    root = zfCombo1_->Drives().MyDocumentsPath();
    if (root.empty()) return {};
    root = AddTrailingBackslash(root);
  } else if (DriveLetter.size() == 1 && DriveLetter[0] >= L'0' && DriveLetter[0] <= L'9') {
    std::wstring path;
    // The digit becomes the bookmark number, '3' giving 3, and the host fills path through the
    // event.
    RaiseGetBookmark(static_cast<std::int16_t>(DriveLetter[0] - L'0'), path);
    // The host may close the control while it answers, so nothing more of this object is touched
    // then.
    if (closing_) return {};
    if (path.empty() || tk::SameText(path, L"(empty)")) return {};
    root = AddTrailingBackslash(path);
  } else {
    root = DriveLetter + L":\\";
  }
  // The root is returned even when no slot could be taken for it.
  std::int32_t slot = places_->FindOrTake(DriveLetter);
  if (slot >= 0) places_->Slot(slot).ListRoot = root;
  return root;
}

// An empty key returns empty at once, so ListRootSave's input message never shows from here. A
// cached root is used; otherwise it is computed and stored.
std::wstring ZenloFileControl::ListRootLoad(std::wstring DriveLetter) {
  if (DriveLetter.empty()) return {};
  std::int32_t slot = places_->Find(DriveLetter);
  if (slot >= 0 && !places_->Slot(slot).ListRoot.empty()) return places_->Slot(slot).ListRoot;
  return ListRootSave(L"", DriveLetter);
}

// The key is the text before the first colon, upper-cased: "c:\Data" gives "C", text with no colon
// is taken whole, and a leading colon gives an empty key.
static std::wstring PositionKey(const std::wstring& key) {
  return tk::UpperCase(key.substr(0, key.find(L':')));
}

// Returns true only when the key had no slot before this call; an empty key stores nothing and
// returns false.
bool ZenloFileControl::ListPositionSave(std::wstring DriveLetter, std::int32_t ThePosition) {
  const std::wstring key = PositionKey(DriveLetter);
  if (key.empty()) return false;
  const bool isNew = places_->Find(key) < 0;
  std::int32_t slot = places_->FindOrTake(key);
  if (slot >= 0) places_->Slot(slot).ListPosition = ThePosition;
  return isNew;
}

bool ZenloFileControl::ListPositionLoad(std::wstring DriveLetter,
                                        std::int32_t& ThePosition) const {
  // With no slot for the key the position is 0 and the result false.
  ThePosition = 0;
  std::int32_t slot = places_->Find(PositionKey(DriveLetter));
  if (slot < 0) return false;
  ThePosition = places_->Slot(slot).ListPosition;
  return true;
}

// Keeps the active row's path so FindActiveItem can find the row again after a re-read or re-sort.
// -1 means no active row; any other out-of-range index is reset to -1 and the string kept.
void ZenloFileControl::SaveActiveString() {
  if (activeItem_ == -1) return;
  if (activeItem_ < 0 || activeItem_ >= itemCount_) {
    activeItem_ = -1;
    return;
  }
  activeString_ = listItems_[static_cast<std::size_t>(activeItem_)].FullPath;
}

// Only rows up to lastShownItem_ are searched. If no row matches, activeItem_ is -1; in a tree
// with rows the root then takes over, in a listing it stays -1. With an empty activeString_ a
// listing's activeItem_ is left as it was.
void ZenloFileControl::FindActiveItem() {
  if (!activeString_.empty()) {
    // The row found last time usually still holds it: no scan per redraw or key press.
    if (activeItem_ >= 0 && activeItem_ <= lastShownItem_ && activeItem_ < itemCount_ &&
        SameFolderPath(listItems_[static_cast<std::size_t>(activeItem_)].FullPath, activeString_))
      return;
    activeItem_ = -1;
    for (std::int32_t i = 0; i <= lastShownItem_ && i < itemCount_; ++i) {
      // A host may hand the folder back with a trailing backslash.
      if (SameFolderPath(listItems_[static_cast<std::size_t>(i)].FullPath, activeString_)) {
        activeItem_ = i;
        return;
      }
    }
  }
  if (ltFolderListType == fbFolder && itemCount_ > 0) {
    // The remembered folder is gone: the root becomes active and the host re-lists the pane.
    activeItem_ = 0;
    activeString_ = listItems_[0].FullPath;
    // The root is stored as the current drive's active folder, so GetActiveFolder returns it from
    // now on.
    StoreActiveFolder(currentDrive_, activeString_);
    RaiseClick();
  }
}

}  // namespace zenlo
