// The control's marking members: the rules live in Marking; here the marks on screen follow
// and the pointer state learns that the last press marked.
#include <algorithm>

#include "listing/model/MarkIndex.h"
#include "listing/model/Marking.h"
#include "listing/view/PointerState.h"
#include "listing/view/ViewState.h"
#include "zenlo/ZenloFileControl.h"

namespace zenlo {

// Every Marking call below reports its changes through this callback. The mark index is updated
// first, so counts and searches stay right even for rows that are not drawn.
void ZenloFileControl::MarkChanged(std::int32_t index, bool marked) {
  markIndex_->Set(index, marked);
  const ViewState& v = *view_;
  // Only rows on screen are drawn; the others show their mark when they are drawn.
  if (v.FirstVisible < 0 || index < v.FirstVisible || index > v.LastVisible) return;
  if (marked)
    DrawSelectionMark(index);
  else
    EraseSelectionMark(index);
}

bool ZenloFileControl::AddArrowToItem(std::int32_t SelectedItem, std::int16_t ForceSelect) {
  const bool tree = ltFolderListType == fbFolder;
  // In a tree, item 0 is the root, and the root is never marked.
  if (tree && SelectedItem == 0) return false;
  // The false return matters to callers: on a Shift release, FolderBox_MouseUp opens a range only
  // when this returns true.
  if (SelectedItem < 0 || SelectedItem > lastShownItem_ || SelectedItem >= itemCount_) return false;
  const Marking::Changed changed = [this](std::int32_t i, bool m) { MarkChanged(i, m); };
  // In a tree the root's mark is cleared directly, without Marking or the callback, so its mark is
  // erased here by hand.
  if (tree) {
    SetMarkDirectly(0, false);
    EraseSelectionMark(0);
  }
  marking_->SetItem(listItems_, SelectedItem, ForceSelect, changed);
  // The tree pass runs after SetItem, so it sees the item's new mark.
  if (tree) Marking::UnmarkTreeRelatives(listItems_, SelectedItem, lastShownItem_, changed);
  HighLightMouseOverItem();
  // Select mode makes the next held move extend a range, and makes the release run the tree-level
  // pass instead of making an item active.
  pointer_->Mode = MouseMode::Select;
  return true;
}

void ZenloFileControl::AddArrowToRange(std::int32_t SelectedItem, std::int32_t StartItem) {
  if (SelectedItem < 0 || SelectedItem > lastShownItem_ || SelectedItem >= itemCount_) return;
  if (ltFolderListType == fbFolder && SelectedItem == 0) return;
  // For example, a StartItem of 40 with lastShownItem_ at 30 starts the range at 30. In a tree, a
  // StartItem of 0 or -1 starts it at 1.
  std::int32_t from = StartItem;
  // A range never reaches past the items shown, nor onto a tree's root.
  if (from > lastShownItem_) from = lastShownItem_;
  if (ltFolderListType == fbFolder && from < 1) from = 1;
  marking_->SetRange(listItems_, from, SelectedItem,
                     [this](std::int32_t i, bool m) { MarkChanged(i, m); });
  // The hover follows the range's moving end. HoverRow counts from the top item: item 25 with
  // TopItem 20 is row 5.
  view_->HoverItem = SelectedItem;
  view_->HoverRow = SelectedItem - view_->TopItem;
  HighLightMouseOverItem();
  pointer_->Mode = MouseMode::Select;
}

void ZenloFileControl::DeselectOtherLevels() {
  if (ltFolderListType != fbFolder) return;
  // The bound is the last item that is both shown and stored. The flag is true when the pointer
  // mode is SelectAndDrag.
  Marking::DeselectOtherLevels(listItems_, std::min(lastShownItem_, itemCount_ - 1),
                               pointer_->Mode == MouseMode::SelectAndDrag,
                               [this](std::int32_t i, bool m) { MarkChanged(i, m); });
}

void ZenloFileControl::SelectAll(const std::wstring& DoAll) {
  // Nothing is marked while the empty-list text is shown.
  if (view_->EmptyTextShown) return;
  marking_->SelectAll(listItems_, std::min(lastShownItem_, itemCount_ - 1), DoAll,
                      ltFolderListType, [this](std::int32_t i, bool m) { MarkChanged(i, m); });
  // Unmarking everything also forgets the marks kept for the next re-read.
  if (!DoAll.empty() && !marking_->SelectAllState) savedSelection_.clear();
  // The tree-level pass and the selection info run after the marks change, so both see the final
  // marks.
  DeselectOtherLevels();
  HighLightMouseOverItem();
  UpdateFolderAndFileSelectionInfo();
}

std::wstring ZenloFileControl::GetFileSpecs() {
  return Marking::FileSpecs(listItems_, std::min(lastShownItem_, itemCount_ - 1), ltFolderListType,
                            FileSpecs);
}

std::wstring ZenloFileControl::GetFileSpecsExternal() {
  return Marking::NextFileSpec(listItems_, *markIndex_, std::min(lastShownItem_, itemCount_ - 1),
                               ltFolderListType, LastListItem);
}

std::int32_t ZenloFileControl::MarkedItemCount() const {
  // The min bound limits the count to items both shown and stored; with no items the bound is -1.
  return markIndex_->CountUpTo(std::min(lastShownItem_, itemCount_ - 1));
}

std::int32_t ZenloFileControl::NextMarkedItem(std::int32_t from) const {
  return markIndex_->Next(from, std::min(lastShownItem_, itemCount_ - 1));
}

std::uint32_t ZenloFileControl::MarksVersion() const { return markIndex_->Version(); }

void ZenloFileControl::MarksMoved() { markIndex_->Moved(listItems_, itemCount_); }

// Sets a mark without Marking or the callback, so nothing is drawn; callers draw or erase the mark
// themselves. Selected becomes 1 when marked and -1 when not. An index outside listItems_ is
// ignored.
void ZenloFileControl::SetMarkDirectly(std::int32_t index, bool marked) {
  if (index < 0 || static_cast<std::size_t>(index) >= listItems_.size()) return;
  listItems_[static_cast<std::size_t>(index)].Selected = marked ? 1 : -1;
  markIndex_->Set(index, marked);
}

// -1 means no Shift range is open, so the next Shift release marks one item and remembers it as
// the start.
void ZenloFileControl::ResetStartItem() { pointer_->ShiftRangeStart = -1; }

}  // namespace zenlo
