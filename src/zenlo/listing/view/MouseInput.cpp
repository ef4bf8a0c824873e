// The pointer on the listing: presses, moves and releases mark items, make one active, expand
// tree folders, open files, start drags and tell the host of right clicks.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <cmath>
#include <optional>

#include "companions/OpenWithProgram.h"
#include "listing/CallGuard.h"
#include "listing/model/ClickTarget.h"
#include "listing/view/PointerState.h"
#include "listing/view/ViewState.h"
#include "toolkit/MousePointer.h"
#include "toolkit/Text.h"
#include "toolkit/Window.h"
#include "zenlo/ZenloFileControl.h"

namespace zenlo {

namespace {

// The library's pointers, in the order the frame loads them.
enum Cursor { kCurSelect, kCurSelectShift, kCurSelectShiftFirst, kCurSelectShiftSecond,
              kCurExpand, kCurDefault };

// Beyond this distance (twips) a plain left press becomes a drag.
constexpr double kDragThreshold = 100;

// Turns the message's button flags into the control's button bits. With two buttons held, the
// result equals neither button, so the left-button branch of FolderBox_MouseMove is skipped.
std::int16_t ButtonsOf(WPARAM wParam) {
  std::int16_t buttons = 0;
  if (wParam & MK_LBUTTON) buttons |= kLeftButton;
  if (wParam & MK_RBUTTON) buttons |= kRightButton;
  if (wParam & MK_MBUTTON) buttons |= kMiddleButton;
  return buttons;
}

// These are the item types that the expander zone and double clicks can expand.
bool Expandable(sTypes type) {
  return type == sFolder || type == sNetwork || type == sDomain || type == sServer ||
         type == sShare;
}

}  // namespace

void ZenloFileControl::SetFileOpener(FileOpener opener) { fileOpener_ = std::move(opener); }

// Raises MouseMoveBasic only while SkipMoveEvent is false, then sets it, so a run of moves raises
// the event once until the flag is cleared.
void ZenloFileControl::RaiseMouseMoveBasic() {
  if (SkipMoveEvent) return;
  SkipMoveEvent = true;
  RaiseHost([](ZenloFileControlEvents& s) { s.MouseMoveBasic(); });
}

// Does nothing on Win9X, for an out-of-range or unloaded cursor, or when the cursor is already
// current. This way moves within one zone do not reset it.
void ZenloFileControl::ShowCursor(int cursor) {
  if (IsWin9X || cursor < 0 || cursor >= static_cast<int>(view_->Cursors.size())) return;
  HCURSOR c = view_->Cursors[static_cast<std::size_t>(cursor)];
  if (!c || pointer_->Cursor == c) return;
  pointer_->Cursor = c;
  // Shown at once when the pointer is over the listing; WM_SETCURSOR keeps it there.
  POINT at;
  HWND box = view_->FolderBox.Handle();
  // While the listing holds the capture, the cursor changes even when the pointer is outside the
  // box.
  if (box && GetCursorPos(&at) && (WindowFromPoint(at) == box || GetCapture() == box)) SetCursor(c);
}

// Only tree items have this zone, which lies between 400 and 250 twips left of the indent, with
// both ends excluded. For example, an IndentX of 1000 gives X from 600 to 750.
bool ZenloFileControl::InExpanderZone(std::int32_t item, float X) const {
  if (ltFolderListType != fbFolder || item < 0 || item >= itemCount_) return false;
  const std::int32_t indent = listItems_[static_cast<std::size_t>(item)].IndentX;
  return X > indent - 400 && X < indent - 250;
}

// In a tree, the band is the 200 twips right of the indent: an IndentX of 1000 gives X from 1000
// to 1200, ends excluded.
bool ZenloFileControl::InIconBand(std::int32_t item, float X) {
  if (item < 0 || item >= itemCount_) return false;
  if (ltFolderListType == fbFolder) {
    const std::int32_t indent = listItems_[static_cast<std::size_t>(item)].IndentX;
    return X > indent && X < indent + 200;
  }
  // A listing's band is where its column's marks are drawn, in list mode too.
  return IsInSelectionZone(X, 0) != 0;
}

// Returns false without scrolling when the step would leave the bar's range; otherwise it returns
// what SetValue reports.
bool ZenloFileControl::ScrollOneRow(std::int32_t step) {
  tk::ScrollBar& bar = view_->VScroll1;
  const std::int32_t value = bar.Value() + step;
  if (value < bar.Min() || value > bar.Max()) return false;
  return bar.SetValue(value);
}

void ZenloFileControl::BeginItemDrag(bool startOleDrag) {
  // The pressed item is marked first: one of several marked items drags them all, an unmarked
  // one drags alone. Until the pointer has moved far enough the host hears DragStart only.
  std::int32_t item = pointer_->MouseDownItem;
  PreDragCheck(item);
  if (!startOleDrag) {
    RaiseHost([](ZenloFileControlEvents& s) { s.DragStart(); });
    return;
  }
  StartFolderBoxDrag();
  // The drag loop took the release: the press is over.
  if (!closing_) pointer_->Mode = MouseMode::None;
}

void ZenloFileControl::FolderBox_MouseDown(std::int16_t Button, std::int16_t Shift, float X,
                                           float Y) {
  PointerState& p = *pointer_;
  // While the pointer is locked, presses are ignored and the host hears nothing.
  if (MouseLocked) return;
  // The host learns that this pane was pressed before any other check, even for a press on no
  // item.
  RaiseHost([](ZenloFileControlEvents& s) { s.SetLockedIndex(); });
  if (closing_) return;
  // A new press cancels any double click still waiting for its release.
  p.DoubleClickPending = false;
  const std::int32_t item = GetItemIdAtPoint(X, Y);
  // A press off the items, or on a tree's root, goes no further.
  if (item < 0 || item > lastShownItem_ || item >= itemCount_) return;
  if (ltFolderListType == fbFolder && item == 0) return;
  // Shift-left shows the first-point cursor when no range is open and the second-point cursor when
  // a start is waiting.
  if ((Shift & kShiftMask) && Button == kLeftButton)
    ShowCursor(p.ShiftRangeStart == -1 ? kCurSelectShiftFirst : kCurSelectShiftSecond);
  // Ctrl or Alt presses leave MouseDownItem unchanged; a Ctrl click marks on its release instead.
  if (Shift & (kCtrlMask | kAltMask)) return;
  p.MouseDownItem = item;
  // A right press records its item but leaves the mode unchanged, and the release handles it.
  if (view_->EmptyTextShown || Button == kRightButton) return;
  // Outside the selection zone the mode is reset, so the next held move starts drag tracking.
  // Inside the zone, when the last move set OverSelectZone, the press toggles the mark at once and
  // enters Select mode. Otherwise the mode stays as it was.
  if (!IsInSelectionZone(X, Y)) {
    p.Mode = MouseMode::None;
  } else if (p.OverSelectZone && !(Shift & kShiftMask)) {
    // With Shift the release marks (the two-click range); toggling here too would undo it.
    AddArrowToItem(item, 0);
  }
}

void ZenloFileControl::FolderBox_MouseMove(std::int16_t Button, std::int16_t Shift, float X,
                                           float Y) {
  CallGuard guard(*this);
  if (closing_) return;
  PointerState& p = *pointer_;
  ViewState& v = *view_;
  // Moves are ignored while an item is being made active or a folder expanded.
  if (p.ActivatingItem || expandingFolder_) return;
  // The flag lasts for one move: the first move after a key is swallowed.
  if (p.SkipMoveAfterKey) {
    p.SkipMoveAfterKey = false;
    return;
  }
  if (tk::ScreenMousePointer() != tk::PointerDefault) tk::SetScreenMousePointer(tk::PointerDefault);
  const std::int32_t item = GetItemIdAtPoint(X, Y);
  RaiseMouseMoveBasic();
  if (closing_) return;
  // A locked pointer only moves the hover, with the default cursor. The mode is reset so that no
  // drag or range carries over.
  if (MouseLocked) {
    if (IsWin9X)
      tk::SetScreenMousePointer(tk::PointerDefault);
    else
      ShowCursor(kCurDefault);
    p.Mode = MouseMode::None;
    MoveMouseOverItem(item);
    return;
  }
  // The first move after a right click is dropped, which keeps the hover the click set for that
  // move.
  if (p.SkipMoveAfterRightClick) {
    p.SkipMoveAfterRightClick = false;
    return;
  }
  if (v.EmptyTextShown) return;

  // Only a plain left-button move drives drags and ranges. Any modifier, or any other button,
  // falls through to the hover handling below.
  if (Button == kLeftButton && (Shift & (kShiftMask | kCtrlMask | kAltMask)) == 0) {
    switch (p.Mode) {
      // The first held move records where the drag began and over which item.
      case MouseMode::None:
        p.Mode = MouseMode::Drag;
        p.DragStartX = X;
        p.DragStartY = Y;
        p.LastMoveItem = item;
        break;
      case MouseMode::Drag:
        // Moving onto another item raises only DragStart. Staying on the item but moving more than
        // kDragThreshold starts the drag: from (0,0), a move to (60,80) is exactly 100 and does
        // nothing, while a move to (61,80) starts it.
        if (p.LastMoveItem && *p.LastMoveItem != item)
          BeginItemDrag(false);
        else if (std::hypot(p.DragStartX - X, p.DragStartY - Y) > kDragThreshold)
          BeginItemDrag(true);
        if (closing_) return;
        p.LastMoveItem = item;
        break;
      // In Select mode, each move onto a new item redraws the range from the pressed item to this
      // one.
      case MouseMode::Select:
      case MouseMode::SelectAndDrag:
        p.Mode = MouseMode::SelectAndDrag;
        if (!p.LastMoveItem || *p.LastMoveItem != item) {
          // One row per move: holding the pointer still outside the box does not scroll on.
          if (Y < v.FolderBoxScaleTop)
            ScrollOneRow(-1);
          else if (Y > v.FolderBoxScaleTop + v.FolderBoxRect.Height)
            ScrollOneRow(1);
          AddArrowToRange(item, p.MouseDownItem);
          // Still dragging: the tree-level pass on release keeps a dragged-over parent.
          p.Mode = MouseMode::SelectAndDrag;
          p.LastMoveItem = item;
        }
        break;
    }
    return;
  }

  // Any other move ends a press's tracking: the mode resets and only the cursor and hover follow.
  p.Mode = MouseMode::None;
  if (item < 0 || item > lastShownItem_ || item >= itemCount_) return;
  const TypeListItem& it = listItems_[static_cast<std::size_t>(item)];
  // OverSelectZone keeps its old value when a modifier is held or the pointer is in neither zone,
  // and the next press reads it.
  if ((Shift & (kShiftMask | kCtrlMask | kAltMask)) == 0) {
    int cursor = kCurDefault;
    // In a tree, only folder items other than the root can set OverSelectZone; in a listing, both
    // folders and files can.
    if (ltFolderListType == fbFolder) {
      if (InExpanderZone(item, X)) {
        cursor = kCurExpand;
      } else if (InIconBand(item, X)) {
        p.OverSelectZone = it.ItemType == sFolder && item != 0;
        if (p.OverSelectZone) cursor = kCurSelect;
      }
    } else if (IsInSelectionZone(X, Y)) {
      p.OverSelectZone = it.ItemType == sFolder || it.ItemType == sFile;
      if (p.OverSelectZone) cursor = kCurSelect;
    }
    ShowCursor(cursor);
  }
  MoveMouseOverItem(item);
  p.LastMoveItem = item;
}

void ZenloFileControl::FolderBox_MouseUp(std::int16_t Button, std::int16_t Shift, float X,
                                         float Y) {
  PointerState& p = *pointer_;
  ViewState& v = *view_;
  // When the pointer is locked, the host is asked through MouseLocked with a false flag, and the
  // release is otherwise ignored.
  if (MouseLocked) {
    bool locked = false;
    RaiseHost([&](ZenloFileControlEvents& s) { s.MouseLocked(locked); });
    return;
  }
  // DoubleClick tests its zones at this X.
  p.LastMouseUpX = static_cast<std::int32_t>(std::lround(X));
  const std::int32_t item = GetItemIdAtPoint(X, Y);
  // A pending double click turns this release into the double click. With Ctrl or Alt held, the
  // release is dropped and the double click stays pending until the next press clears it.
  if (p.DoubleClickPending) {
    if (Shift & (kAltMask | kCtrlMask)) return;
    p.DoubleClickPending = false;
    DoubleClick(item);
    return;
  }
  // Ctrl together with Shift does nothing on release.
  if ((Shift & kShiftMask) && (Shift & kCtrlMask)) return;
  // Ctrl-left toggles the released item. Shift releases build a range in two steps: the first
  // marks its item and remembers it, but only if marking worked; the second marks from there to
  // here and closes the range.
  if ((Shift & kCtrlMask) && Button == kLeftButton && !v.EmptyTextShown) AddArrowToItem(item, 0);
  if ((Shift & kShiftMask) && !v.EmptyTextShown) {
    if (p.ShiftRangeStart == -1) {
      if (AddArrowToItem(item, 0)) p.ShiftRangeStart = item;
    } else {
      AddArrowToRange(item, p.ShiftRangeStart);
      ShowCursor(kCurSelectShift);
      p.ShiftRangeStart = -1;
    }
  }

  const bool tree = ltFolderListType == fbFolder;
  const bool shown = item >= 0 && item <= lastShownItem_ && item < itemCount_;
  // A right release in list mode outside a tree sends a release past the items to the background
  // handler and ignores one on no item. In any other mode, a release off the items does nothing.
  if (Button == kRightButton) {
    if (!tree && ListMode != listDetails) {
      if (item < 0) return;
      if (!shown) {
        NonFolderListMouseUp(Button, Shift, v.BoundBoxRect.Left + X, v.BoundBoxRect.Top + Y);
        return;
      }
    } else if (!shown) {
      return;
    }
    // The point in the control's own coordinates, where the host opens its menu.
    const float x2 = static_cast<float>(v.BoundBoxRect.Left) + X;
    const float y2 = static_cast<float>(v.BoundBoxRect.Top - v.FolderBoxScaleTop) + Y;
    if (v.EmptyTextShown) {
      SetRightClickItem(-1);
      NonFolderListMouseUp(Button, Shift, x2, y2);
      return;
    }
    const TypeListItem& it = listItems_[static_cast<std::size_t>(item)];
    // Items typed from sEntireNetwork through sServer get no host event unless they are marked.
    if (it.Selected != 1 && it.ItemType >= sEntireNetwork && it.ItemType <= sServer) return;
    // The click context and hover are set before the event, and the host is given copies of the
    // context's fields.
    GetTargetFolderForItem(item);
    v.HoverItem = item;
    v.HoverRow = item - v.TopItem;
    SetRightClickItem(item);
    // Records whether the right-clicked item is the active one.
    DroppedOnActiveItem = item == activeItem_;
    p.SkipMoveAfterRightClick = true;
    ClickContext click = p.Click;
    std::int16_t button = Button, shift = Shift;
    float x = x2, y = y2;
    bool useCurrent = false;
    const sTypes type = it.ItemType;
    RaiseHost([&](ZenloFileControlEvents& s) {
      s.FBRightClick(button, shift, x, y, click.Folder, click.ParentFolder, click.ItemPath,
                     click.ItemName, useCurrent, type);
    });
    return;
  }

  // A release that ends marking runs the tree-level pass and refreshes the selection info, instead
  // of making an item active.
  if (p.Mode == MouseMode::Select || p.Mode == MouseMode::SelectAndDrag) {
    DeselectOtherLevels();
    UpdateFolderAndFileSelectionInfo();
    return;
  }
  p.Mode = MouseMode::None;
  if (!shown) return;
  const TypeListItem& it = listItems_[static_cast<std::size_t>(item)];
  const sTypes type = it.ItemType;
  SelectedCurrentType = type;
  // A file's name goes to the master first, and the control may close during that call.
  if (type == sFile) {
    SendFileNameToMaster(it.Name);
    if (closing_) return;
  }
  // In a tree: the expander toggles expandable items; the icon band makes any non-folder active,
  // since folders there were marked on the press; anywhere else, a different item becomes active.
  if (tree) {
    if (InExpanderZone(item, X)) {
      if (Expandable(type)) {
        std::int32_t target = item;
        ExpandType toggle = static_cast<ExpandType>(0);
        ExpandFolder(target, std::wstring(), toggle);
      }
    } else if (InIconBand(item, X)) {
      if (type != sFolder) MakeItemActive(item, {});
    } else if (item != activeItem_) {
      MakeItemActive(item, {});
    }
  } else if (!InIconBand(item, X) && item != activeItem_) {
    MakeItemActive(item, {});
  }
}

void ZenloFileControl::DoubleClick(std::int32_t SelectedItem) {
  CallGuard guard(*this);
  if (closing_) return;
  const bool tree = ltFolderListType == fbFolder;
  // The lowest item that can be double-clicked is 1 in a tree, which keeps out the root, and 0
  // otherwise.
  if (SelectedItem < (tree ? 1 : 0) || SelectedItem > lastShownItem_ || SelectedItem >= itemCount_)
    return;
  const TypeListItem& it = listItems_[static_cast<std::size_t>(SelectedItem)];
  const float x = static_cast<float>(pointer_->LastMouseUpX);
  // A double click on the expander, or on a zone where the first click marked the item, does
  // nothing more.
  if (tree && (InExpanderZone(SelectedItem, x) || (it.ItemType == sFolder && InIconBand(SelectedItem, x))))
    return;
  if (!tree && (it.ItemType == sFolder || it.ItemType == sFile) && InIconBand(SelectedItem, x))
    return;
  if (it.ItemType == sFile && !it.FullPath.empty()) {
    // A path containing the checked name, compared in upper case, is refused with a message
    // instead of being opened.
    if (tk::UpperCase(it.FullPath).find(L"VARNELLO_SETUP.EXE") != std::wstring::npos) {
      RaiseMessage(L"Sorry, you can't update Varnello while it is running.\r\n\r\n"
                   L"Please shut Varnello down first.");
      return;
    }
    const std::wstring path = it.FullPath;
    // The opener set through SetFileOpener takes precedence; without one, the associated program
    // opens the file.
    if (fileOpener_)
      fileOpener_(path, SW_SHOWNORMAL, currentFolder_, Window());
    else
      OpenWithAssociatedProgram(path, SW_SHOWNORMAL, currentFolder_, Window());
    return;
  }
  // In a tree, a double click on a non-file toggles it, like a press on its expander.
  if (tree) {
    std::int32_t target = SelectedItem;
    ExpandType toggle = static_cast<ExpandType>(0);
    ExpandFolder(target, std::wstring(), toggle);
    return;
  }
  // The item double-clicked, which its first click made active.
  GetTargetFolderForItem(SelectedItem);
  std::wstring current = pointer_->Click.Folder;
  std::wstring parent = pointer_->Click.ParentFolder;
  // When the parent is a drive root such as C:\, the current folder is sent as the parent as well.
  if (parent.size() >= 2 && parent.compare(parent.size() - 2, 2, L":\\") == 0) parent = current;
  RaiseHost([&](ZenloFileControlEvents& s) { s.PushedDownFolder(current, parent); });
}

// Fills the click context that right clicks and double clicks pass on to the host.
void ZenloFileControl::GetTargetFolderForItem(std::int32_t index, const std::wstring& keyword) {
  pointer_->Click = TargetFolderForItem(listItems_, index, ltFolderListType, currentFolder_, keyword);
}

void ZenloFileControl::MakeItemActive(std::int32_t TheItem, const std::wstring& ItemName) {
  CallGuard guard(*this);
  if (closing_) return;
  const bool tree = ltFolderListType == fbFolder;
  // The flag is set for the whole call and cleared on every return, so moves are ignored while
  // activation runs.
  struct Activating {
    bool& flag;
    explicit Activating(bool& f) : flag(f) { flag = true; }
    ~Activating() { flag = false; }
  } activating(pointer_->ActivatingItem);
  // In a tree, the hourglass shows until the call returns.
  std::optional<tk::HourglassPointer> hourglass;
  if (tree) hourglass.emplace();
  // A non-empty name overrides the index, and a lookup result of -999 stops the call.
  if (!ItemName.empty()) {
    std::wstring name = ItemName;
    TheItem = GetItemNumFromName(name);
    if (TheItem == -999) return;
  }
  if (TheItem < 0 || TheItem > lastShownItem_ || TheItem >= itemCount_) return;
  // A tree item whose folder fails the access check does not become active.
  if (tree && !CheckFolderAccess(listItems_[static_cast<std::size_t>(TheItem)].FullPath, true)) return;
  if (closing_) return;
  const TypeListItem& it = listItems_[static_cast<std::size_t>(TheItem)];
  // The item, its path and its type are stored before highlighting. A tree also makes it the
  // current folder, stores it for the current drive and then raises Click.
  activeItem_ = TheItem;
  activeString_ = it.FullPath;
  SelectedCurrentType = it.ItemType;
  if (tree) {
    currentFolder_ = it.FullPath;
    StoreActiveFolder(currentDrive_, it.FullPath);
  }
  HighLightActiveItem();
  HighLightMouseOverItem();
  if (tree) RaiseClick();
}

void ZenloFileControl::MoveMouseOverItem(std::int32_t SelectedItem) {
  if (SelectedItem < 0 || SelectedItem > lastShownItem_ || SelectedItem >= itemCount_) return;
  view_->HoverItem = SelectedItem;
  view_->HoverRow = SelectedItem - view_->TopItem;
  HighLightMouseOverItem();
}

// A wheel roll up scrolls one row up and a roll down one row down; at either end of the bar
// nothing happens.
void ZenloFileControl::MimimMouseScroll(bool RollUp) { ScrollOneRow(RollUp ? -1 : 1); }

void ZenloFileControl::SetFolderFocus(const std::wstring& butt) {
  ViewState& v = *view_;
  HWND focus = GetFocus();
  HWND filter = v.cboFilter.Handle();
  // Typing in the filter box keeps the focus there.
  if (filter && focus && (focus == filter || IsChild(filter, focus))) return;
  // Hidden, the list cannot take the focus (nor take it from a shown window).
  if (!v.FolderBox.Handle() || !IsWindowVisible(v.FolderBox.Handle())) return;
  SetFocus(v.FolderBox.Handle());
  // The text in butt picks the cursor, matched without regard to case: shift gives the range
  // cursor and ctrl the select cursor.
  if (tk::SameText(butt, L"shift")) ShowCursor(kCurSelectShift);
  if (tk::SameText(butt, L"ctrl")) ShowCursor(kCurSelect);
}

void ZenloFileControl::NonFolderListMouseUp(std::int16_t Button, std::int16_t Shift, float X,
                                            float Y) {
  CallGuard guard(*this);
  if (closing_) return;
  if (MouseLocked) {
    bool locked = false;
    RaiseHost([&](ZenloFileControlEvents& s) { s.MouseLocked(locked); });
    return;
  }
  if (Button != kRightButton) return;
  std::wstring folder;
  // In a tree, the background stands for the root of the current drive: the text up to the colon
  // plus one more character, ending in a backslash. For example, C:\Data gives C:\, and text with
  // no colon keeps all of it.
  if (ltFolderListType == fbFolder) {
    const auto colon = currentFolder_.find(L':');
    folder = colon == std::wstring::npos ? currentFolder_ : currentFolder_.substr(0, colon + 2);
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  } else {
    folder = ActiveFolder;
    const bool driveRoot = folder.size() >= 2 && folder.compare(folder.size() - 2, 2, L":\\") == 0;
    if (!driveRoot && !folder.empty() && folder.back() == L'\\') folder.pop_back();
  }
  SetRightClickItem(-1);
  const sTypes type = GetObjectType(folder);
  // Places typed from sEntireNetwork through sComputer raise no event.
  if (type >= sEntireNetwork && type <= sComputer) return;
  std::wstring parent = folder, path, name;
  std::int16_t button = Button, shift = Shift;
  float x = X, y = Y;
  // Here path and name are empty, useCurrent is true and the type is sFolder, unlike a right click
  // on an item.
  bool useCurrent = true;
  RaiseHost([&](ZenloFileControlEvents& s) {
    s.FBRightClick(button, shift, x, y, folder, parent, path, name, useCurrent, sFolder);
  });
}

// The active folder follows the hovered item. Types other than file, folder and share leave it
// unchanged.
void ZenloFileControl::SetActiveItems() {
  const std::int32_t hover = view_->HoverItem;
  if (hover < 0 || hover > lastShownItem_ || hover >= itemCount_) return;
  const TypeListItem& it = listItems_[static_cast<std::size_t>(hover)];
  if (it.ItemType == sFile) {
    // A file's folder is its full path less the name and the separator before it: C:\A\b.txt with
    // the name b.txt gives C:\A. A path shorter than the name plus one gives an empty folder.
    const std::size_t cut = it.FullPath.size() >= it.Name.size() + 1 ? it.FullPath.size() - it.Name.size() - 1 : 0;
    ActiveFolder = it.FullPath.substr(0, cut);
  } else if (it.ItemType == sFolder || it.ItemType == sShare) {
    ActiveFolder = it.FullPath;
  }
}

// A move over the background resets the screen pointer and makes this pane the active index before
// the basic move event is raised.
void ZenloFileControl::BoundBox_MouseMove() {
  if (tk::ScreenMousePointer() != tk::PointerDefault) tk::SetScreenMousePointer(tk::PointerDefault);
  RaiseHost([](ZenloFileControlEvents& s) { s.SetActiveIndex(); });
  if (closing_) return;
  RaiseMouseMoveBasic();
}

// A press on the status line makes this pane the clicked one; the label goes on as before.
LRESULT CALLBACK ZenloFileControl::StatusPointerProc(HWND hwnd, UINT msg, WPARAM wParam,
                                                     LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
  // Any button press on the status line makes this pane the locked one. The message goes on to the
  // label unless the control closed meanwhile.
  if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN) {
    // data is read as the control that installed the subclass.
    auto& control = *reinterpret_cast<ZenloFileControl*>(data);
    CallGuard guard(control);
    control.RaiseHost([](ZenloFileControlEvents& s) { s.SetLockedIndex(); });
    if (control.closing_) return 0;
  } else if (msg == WM_NCDESTROY) {
    // The subclass removes itself as its window goes away.
    RemoveWindowSubclass(hwnd, &ZenloFileControl::StatusPointerProc, id);
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

bool ZenloFileControl::OnBoundBoxInput(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Pixels become twips at the screen's scale, so every handler here works in twips.
  const float x = static_cast<float>(GET_X_LPARAM(lParam) * tk::TwipsPerPixelX());
  const float y = static_cast<float>(GET_Y_LPARAM(lParam) * tk::TwipsPerPixelY());
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // A press on the background only makes this pane the locked one.
      RaiseHost([](ZenloFileControlEvents& s) { s.SetLockedIndex(); });
      return true;
    case WM_MOUSEMOVE:
      BoundBox_MouseMove();
      return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const std::int16_t button = msg == WM_LBUTTONUP ? kLeftButton
                                  : msg == WM_RBUTTONUP ? kRightButton
                                                        : kMiddleButton;
      const ViewState& v = *view_;
      // The point is offset by the background's left and top edges before the background handler
      // gets it.
      NonFolderListMouseUp(button, ModifiersOf(wParam), static_cast<float>(v.BoundBoxRect.Left) + x,
                           static_cast<float>(v.BoundBoxRect.Top) + y);
      return true;
    }
    default:
      return false;
  }
}

// Returns true for each message it handles. result is set only for WM_SETCURSOR.
bool ZenloFileControl::OnFolderBoxInput(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  ViewState& v = *view_;
  HWND box = v.FolderBox.Handle();
  float x = 0, y = 0;
  auto at = [&] { FolderBoxPointToTwips(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), x, y); };
  auto button = [](UINT m) -> std::int16_t {
    switch (m) {
      case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: return kLeftButton;
      case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return kRightButton;
      default: return kMiddleButton;
    }
  };
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    // Right and middle double clicks act as plain presses; only the left double click waits for
    // its release.
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      // The listing takes the keys once clicked; the pointer stays with it while a button is held.
      if (box && GetFocus() != box) SetFocus(box);
      // Setting the focus can close the control, and then the press is dropped.
      if (closing_) return true;
      if (box) SetCapture(box);
      at();
      FolderBox_MouseDown(button(msg), ModifiersOf(wParam), x, y);
      return true;
    case WM_LBUTTONDBLCLK:
      if (box) SetCapture(box);
      // The left double click only marks itself pending, and the next left release runs
      // DoubleClick through FolderBox_MouseUp.
      pointer_->DoubleClickPending = true;
      return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // Capture is released only when no button is still held, so letting go of one of two held
      // buttons keeps it.
      if (box && GetCapture() == box && (ButtonsOf(wParam) == 0)) ReleaseCapture();
      at();
      FolderBox_MouseUp(button(msg), ModifiersOf(wParam), x, y);
      return true;
    case WM_MOUSEMOVE:
      at();
      // The move passes every button held, not a single button.
      FolderBox_MouseMove(ButtonsOf(wParam), ModifiersOf(wParam), x, y);
      return true;
    case WM_SETCURSOR:
      // The default cursor handling runs on Win9X, before any cursor has been chosen, and outside
      // the client area.
      if (IsWin9X || !pointer_->Cursor || LOWORD(lParam) != HTCLIENT) return false;
      SetCursor(pointer_->Cursor);
      result = TRUE;
      return true;
    case WM_SETFOCUS:
      pointer_->KeyReady = true;
      return true;
    case WM_KILLFOCUS:
      // A modifier let go in another window never leaves the listing deaf to keys.
      pointer_->KeyReady = true;
      // The last marked item's highlight record is reset to empty.
      LastSelItemHighLight = std::monostate{};
      return true;
    default:
      return false;
  }
}

}  // namespace zenlo
