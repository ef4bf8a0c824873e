// Marks drawn over the listing: the active item's frame, the hover underline, selection
// markers and the pane's outline. They go into the front copy that painting shows, so they
// survive being covered; each is erased by drawing it again in the list background.
#include "listing/model/ChangeWatch.h"
#include "listing/view/ViewState.h"
#include "toolkit/Text.h"
#include "toolkit/TransparentBlt.h"
#include "toolkit/Window.h"
#include "zenlo/ZenloFileControl.h"

namespace zenlo {

// Draws one line and shows it at once; callers that draw several lines call DrawFrontLine for each
// and ShowFront once at the end.
void ZenloFileControl::FrontLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                 std::int32_t y2, COLORREF colour) {
  if (DrawFrontLine(x1, y1, x2, y2, colour)) ShowFront();
}

void ZenloFileControl::ShowFront() {
  // FALSE asks for no erase, so the box is repainted straight from the front copy.
  if (view_->FolderBox.Handle()) InvalidateRect(view_->FolderBox.Handle(), nullptr, FALSE);
}

// Returns false and draws nothing while the front copy is not built, so callers can skip
// ShowFront. With 15 twips per pixel, y 600 and FolderBoxScaleTop 480 land on pixel row 8 of the
// copy.
bool ZenloFileControl::DrawFrontLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                     std::int32_t y2, COLORREF colour) {
  ViewState& v = *view_;
  if (!v.Front.Built()) return false;
  // Box coordinates (twips, with the scroll offset) to front-copy pixels.
  const int tppX = tk::TwipsPerPixelX(), tppY = tk::TwipsPerPixelY();
  // The pen is declared before the selection scope, so the scope is destroyed first and puts the
  // old pen back before this pen is deleted.
  tk::Pen pen(CreatePen(PS_SOLID, 1, colour));
  tk::SelectObjectScope use(v.Front.Dc(), pen.Get());
  MoveToEx(v.Front.Dc(), tk::TwipsToPixels(x1, tppX),
           tk::TwipsToPixels(y1 - v.FolderBoxScaleTop, tppY), nullptr);
  LineTo(v.Front.Dc(), tk::TwipsToPixels(x2, tppX),
         tk::TwipsToPixels(y2 - v.FolderBoxScaleTop, tppY));
  return true;
}

void ZenloFileControl::DrawActiveFrame(COLORREF colour) {
  const auto& f = view_->ActiveFrame;
  const auto l = static_cast<std::int32_t>(f.Left), r = static_cast<std::int32_t>(f.Right);
  const auto t = static_cast<std::int32_t>(f.Top), b = static_cast<std::int32_t>(f.Bottom);
  // The && chain stops at the first line that could not be drawn, and ShowFront runs only when all
  // four sides were drawn.
  if (DrawFrontLine(l, t, r, t, colour) && DrawFrontLine(l, b, r, b, colour) &&
      DrawFrontLine(l, t, l, b, colour) && DrawFrontLine(r, t, r, b, colour))
    ShowFront();
}

void ZenloFileControl::PlaceActiveFrame(const TypeListItem& item) {
  ViewState& v = *view_;
  // In list modes the frame hugs the item, starting 250 twips left of its DrawLeft; in the folder
  // tree and in details it spans the box, from 15 twips to 20 short of the right edge.
  const bool listMode = ltFolderListType != fbFolder && ListMode != listDetails;
  v.ActiveFrame.Left = listMode ? item.DrawLeft - 250 : 15;
  v.ActiveFrame.Right = listMode ? item.DrawRight : v.FolderBoxRect.Width - 20;
  v.ActiveFrame.Top = item.DrawBottom + 15;
  v.ActiveFrame.Bottom = item.DrawBottomGap + 15;
}

void ZenloFileControl::RestoreHighlights() {
  // The front copy was just replaced by a fresh listing: the frame and the underline that
  // were on it are gone, so they are drawn again where their items now are.
  ViewState& v = *view_;
  // An item counts as drawn only when it is within the shown items, the item count and the visible
  // range; a negative FirstVisible means no item is visible.
  auto drawn = [&](std::int32_t i) {
    return i >= 0 && i <= lastShownItem_ && i < itemCount_ && v.FirstVisible >= 0 &&
           i >= v.FirstVisible && i <= v.LastVisible;
  };
  if (drawn(activeItem_)) {
    PlaceActiveFrame(listItems_[static_cast<std::size_t>(activeItem_)]);
    DrawActiveFrame(v.Skin.ActiveItemOutline);
  }
  if (drawn(v.HoverItem)) {
    const TypeListItem& item = listItems_[static_cast<std::size_t>(v.HoverItem)];
    const std::int32_t x1 = item.DrawLeft + 20, x2 = item.DrawRight - 30,
                       y = item.DrawBottomGap - 25;
    FrontLine(x1, y, x2, y, v.Skin.ActiveItemUnderline);
    // The line is recorded so that the next HighLightMouseOverItem can erase it by drawing it
    // again in the background colour.
    v.HoverLine = {x1, x2, y, y};
    v.LastHoverItem = v.HoverItem;
  }
}

void ZenloFileControl::HighLightActiveItem() {
  ViewState& v = *view_;
  // The old frame is erased at its stored place first; with no valid active item the method stops
  // here, leaving no frame.
  DrawActiveFrame(v.Skin.ListBackground);
  if (activeItem_ < 0 || activeItem_ > lastShownItem_ || activeItem_ >= itemCount_) return;
  const TypeListItem& item = listItems_[static_cast<std::size_t>(activeItem_)];
  PlaceActiveFrame(item);
  DrawActiveFrame(v.Skin.ActiveItemOutline);
  if (ltFolderListType != fbFolder) return;
  // Status and change texts are reset only when the active folder changes; the watch is restarted
  // on every call.
  if (!tk::SameText(item.RealPath(), v.LastActiveTreePath)) {
    folderChanged_ = false;
    folderChangeText_.clear();
    fileChangeText_.clear();
    UpdateStatus(false);
    v.LastActiveTreePath = item.RealPath();
  }
  // The tree watches its active folder for new and removed sub-folders.
  WatchFolder = item.RealPath();
  WatchStart();
}

void ZenloFileControl::HighLightMouseOverItem() {
  ViewState& v = *view_;
  if (itemCount_ == 0) return;
  auto& line = v.HoverLine;
  // Starting from the old line means that with no valid hover item the new line equals the old
  // one, so only the erase happens.
  std::int32_t x1 = line.X1, x2 = line.X2, y = line.Y1;
  if (v.HoverItem >= 0 && v.HoverItem < itemCount_) {
    const TypeListItem& item = listItems_[static_cast<std::size_t>(v.HoverItem)];
    x1 = item.DrawLeft + 20;
    y = item.DrawBottomGap - 25;
    x2 = item.DrawRight - 30;
  }
  bool drawn = false;
  if (v.LastHoverItem >= 0 && v.LastHoverItem <= lastShownItem_)
    drawn = DrawFrontLine(line.X1, line.Y1, line.X2, line.Y2, v.Skin.ListBackground);
  if (v.HoverItem >= 0 && v.HoverItem <= lastShownItem_) {
    // DrawFrontLine comes before || so it runs even when the erase already set drawn.
    drawn = DrawFrontLine(x1, y, x2, y, v.Skin.ActiveItemUnderline) || drawn;
    v.LastHoverItem = v.HoverItem;
  }
  if (drawn) ShowFront();
  line = {x1, x2, y, y};
}

void ZenloFileControl::ClearTempGraphics() {
  ViewState& v = *view_;
  // Holding true rather than a row number makes the next drag-over treat any row as new.
  LastSelItemHighLight = true;
  if (v.LastHoverItem >= 0 && v.LastHoverItem < itemCount_) {
    // The row is found from its index: row 3 with RowHeight 300 gives y = 4 × 300 − 25 = 1175,
    // erased from the item's indent to the box's width.
    const std::int32_t y = (v.LastHoverItem + 1) * v.RowHeight - 25;
    FrontLine(listItems_[static_cast<std::size_t>(v.LastHoverItem)].IndentX, y,
              v.FolderBoxRect.Width, y, v.Skin.ListBackground);
  }
  v.HoverItem = -1;
}

void ZenloFileControl::HighLightFromDragOver(float Y) {
  ViewState& v = *view_;
  DroppedOnActiveItem = false;
  const double offset = Y - v.BoundBoxRect.Top;
  if (!(offset > 0 && offset < v.BoundBoxRect.Height)) return;
  // The cast truncates: FolderBoxScaleTop 600 and offset 450 with RowHeight 300 give 1050 / 300 =
  // row 3.
  v.HoverItem = static_cast<std::int32_t>((v.FolderBoxScaleTop + offset) / v.RowHeight);
  if (v.HoverItem < 0 || v.HoverItem > lastShownItem_) {
    v.HoverItem = -1;
    return;
  }
  if (v.HoverItem == activeItem_) DroppedOnActiveItem = true;
  // get_if yields null while the variant holds something other than a row number, which counts as
  // a change of row.
  const auto* last = std::get_if<std::int32_t>(&LastSelItemHighLight);
  if (!v.EmptyTextShown && (!last || *last != v.HoverItem)) {
    SetActiveItems();  // the folder a drop here goes into
    HighLightMouseOverItem();
    LastSelItemHighLight = v.HoverItem;
  }
}

void ZenloFileControl::RedrawTemporaryLines() {
  HighLightActiveItem();
  HighLightMouseOverItem();
}

void ZenloFileControl::HiLightControl(bool HiLight) {
  ViewState& v = *view_;
  // The whole pane takes the colour, so the active one stands out from its neighbours.
  const COLORREF background = HiLight ? v.Skin.ActiveListOutline : RGB(0, 0, 0);
  const COLORREF border = HiLight ? v.Skin.ActiveListOutline : v.Skin.InActiveListOutline;
  // Marking every list on each layout pass repaints only those whose look changes.
  if (background == v.Skin.ControlBackground && border == v.Skin.UserControlBorder) return;
  v.Skin.ControlBackground = background;
  v.Skin.UserControlBorder = border;
  if (HWND box = v.BoundBox.Handle()) {
    // Border styles are cleared on every change of look, so the coloured pane has no platform
    // edge.
    SetWindowLongPtrW(box, GWL_STYLE, GetWindowLongPtrW(box, GWL_STYLE) & ~WS_BORDER);
    SetWindowLongPtrW(box, GWL_EXSTYLE,
                      GetWindowLongPtrW(box, GWL_EXSTYLE) & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
  }
  if (v.Surface.Handle()) InvalidateRect(v.Surface.Handle(), nullptr, TRUE);
}

void ZenloFileControl::EraseSelectionMark(std::int32_t index) {
  ViewState& v = *view_;
  if (!v.Front.Built() || index < 0 || index >= itemCount_) return;
  const TypeListItem& item = listItems_[static_cast<std::size_t>(index)];
  const int tppX = tk::TwipsPerPixelX(), tppY = tk::TwipsPerPixelY();
  const int x0 = tk::TwipsToPixels(item.DrawLeft, tppX);
  // The mark's cell is 12 pixels wide and runs from 40 twips below the item's DrawBottom to 11
  // pixels past 60 twips below it.
  const RECT cell{x0, tk::TwipsToPixels(item.DrawBottom - v.FolderBoxScaleTop + 40, tppY), x0 + 12,
                  tk::TwipsToPixels(item.DrawBottom - v.FolderBoxScaleTop + 60, tppY) + 11};
  tk::Brush back(CreateSolidBrush(v.Skin.ListBackground));
  FillRect(v.Front.Dc(), &cell, back.Get());
  // The whole box is invalidated rather than the cell alone.
  if (v.FolderBox.Handle()) InvalidateRect(v.FolderBox.Handle(), nullptr, FALSE);
}

}  // namespace zenlo
