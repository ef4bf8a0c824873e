// The control as a window: its child parts, start-up and tear-down, persisted properties and
// the small host queries.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "library/LibraryModule.h"
#include "listing/CallGuard.h"
#include "listing/model/ItemDetails.h"
#include "listing/view/HeadingStrip.h"
#include "listing/view/PointerState.h"
#include "listing/view/ViewState.h"
#include "listing/CallGuard.h"
#include "toolkit/Error.h"
#include "toolkit/MessageBox.h"
#include "zenlo/ZFCombo.h"
#include "toolkit/Text.h"
#include "zenlo/ZenloFileControl.h"
#include "zenlo/button_headings.h"

namespace zenlo {

namespace {
// LoadPictures loads these in order into v.Cursors and its loop runs over v.Cursors.size(), so
// this array must have at least that many names.
const wchar_t* const kCursorNames[6] = {L"curselect",           L"curselectshift",
                                        L"curselectshiftfirst", L"curselectshiftsecond",
                                        L"curexpand",           L"curdefault"};
}  // namespace

// Does nothing and returns true once the surface exists. Only the surface's failure returns false;
// the other parts are made after it and are not checked. The scroll bars are made after the
// listing box and raised, and ApplyPlacement runs last, when every part it places exists.
bool ZenloFileControl::CreateFrame(HWND parent) {
  ViewState& v = *view_;
  if (v.Surface.Handle()) return true;
  // Wraps a member handler together with this, so each child window's messages reach a member of
  // this control.
  auto route = [this](bool (ZenloFileControl::*handler)(UINT, WPARAM, LPARAM, LRESULT&)) {
    return [this, handler](UINT m, WPARAM w, LPARAM l, LRESULT& r) {
      return (this->*handler)(m, w, l, r);
    };
  };
  if (!v.Surface.Create(parent, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        route(&ZenloFileControl::OnSurfaceMessage)))
    return false;
  HWND surface = v.Surface.Handle();
  // A handler that fails ends at its window procedure; the host hears of it once.
  auto report = [this] {
    RaiseMessage(tk::MessageWithError(L"An unknown error has occurred.", tk::CurrentError(),
                                      L"Error Description: "));
  };
  v.Surface.SetErrorHandler(report);
  // The scroll bars lie over the listing box's right and bottom edges, above it: the box leaves
  // them out, so the listing sliding sideways neither copies a bar's pixels along nor covers it.
  v.BoundBox.Create(surface, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                    route(&ZenloFileControl::OnBoundBoxMessage));
  v.FolderBox.Create(v.BoundBox.Handle(), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                     route(&ZenloFileControl::OnFolderBoxMessage));
  v.BoundBox.SetErrorHandler(report);
  v.FolderBox.SetErrorHandler(report);
  v.Tip.Attach(v.FolderBox.Handle());
  v.Tip.SetText(v.FolderBoxToolTip);
  v.VScroll1.Create(surface, true);
  v.HScroll1.Create(surface, false);
  // SWP_NOMOVE and SWP_NOSIZE leave each bar where it is; only its z-order changes.
  for (HWND bar : {v.HScroll1.Handle(), v.VScroll1.Handle()})
    SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  v.VScroll1.Change = [this] { VScrollHasChanged(); };
  v.HScroll1.Change = [this] { HScrollHasChanged(); };
  v.VScroll1.GotFocus = [this] {
    // The host makes this the clicked list; the keys then go to the listing.
    RaiseHost([](ZenloFileControlEvents& s) { s.SetLockedIndex(); });
    if (view_->FolderBox.Handle()) SetFocus(view_->FolderBox.Handle());
  };
  v.lblStatus.Create(surface);
  // Subclass id 1, with this as reference data, lets StatusPointerProc reach the control from the
  // label's messages.
  SetWindowSubclass(v.lblStatus.Handle(), &ZenloFileControl::StatusPointerProc, 1,
                    reinterpret_cast<DWORD_PTR>(this));
  v.HScroll1.GotFocus = [this] {
    RaiseHost([](ZenloFileControlEvents& s) { s.SetLockedIndex(); });
    if (view_->FolderBox.Handle()) SetFocus(view_->FolderBox.Handle());
  };
  // The label takes its font, caption and colours from the stored state, so a status set before
  // the window existed still shows.
  v.lblStatus.SetFont(v.ListFont.Get());
  v.lblStatus.SetCaption(statusCaption_);
  v.lblStatus.SetColours(v.Skin.StatusText, v.Skin.StatusBackground);
  zfCombo1_->CreateFrame(surface);
  strip_->SetParent(surface);
  CreateToolbar();
  RegisterDropTargets();
  // Makes the filter box too, if the list shows one.
  ApplyPlacement();
  return true;
}

// Both handles are null until CreateFrame has made the windows.
HWND ZenloFileControl::Window() const { return view_->Surface.Handle(); }

HWND ZenloFileControl::ItemWindow() const { return view_->FolderBox.Handle(); }

// Compares w with each heading button's window; a null window or a missing strip is never a
// heading.
bool ZenloFileControl::IsHeadingWindow(HWND w) const {
  if (!w || !strip_) return false;
  for (int i = 0; i < HeadingStrip::kButtons; ++i)
    if (const button_headings* b = strip_->Button(i); b && b->Window() == w) return true;
  return false;
}

// Missing properties give an empty child name, "C:" and a folder tree. A stored type outside
// fbFile to fbFileAndFolder also falls back to a folder tree.
void ZenloFileControl::ReadProperties(const PropertyBag& bag) {
  const Variant* child = bag.Find(L"ChildControl");
  const Variant* folder = bag.Find(L"CurrentFolder");
  const Variant* type = bag.Find(L"FolderListType");
  childControl_ = child ? VariantText(*child) : L"";
  currentFolder_ = folder ? VariantText(*folder) : L"C:";
  const std::int32_t t = type ? VariantLong(*type) : fbFolder;
  ltFolderListType = t >= fbFile && t <= fbFileAndFolder ? static_cast<ListType>(t) : fbFolder;
}

// Writes the three names ReadProperties reads, so a saved control reads back the same values.
void ZenloFileControl::WriteProperties(PropertyBag& bag) const {
  bag.Write(L"ChildControl", childControl_);
  bag.Write(L"CurrentFolder", currentFolder_);
  bag.Write(L"FolderListType", static_cast<std::int32_t>(ltFolderListType));
}

HFONT ZenloFileControl::CreateMyFont(std::int16_t nSize, std::int32_t nDegrees) const {
  HDC screen = GetDC(nullptr);
  // The point size becomes a negative pixel height, which asks for the character height: 10 points
  // at 96 dots per inch gives MulDiv(10, 96, 72), 13, so -13.
  const int height = -MulDiv(nSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  // Escapement is in tenths of a degree, so 90 becomes 900. The caller owns the font and must
  // delete it.
  return CreateFontW(height, 0, nDegrees * 10, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH,
                     L"Arial");
}

bool ZenloFileControl::SetInitialProperties() {
  ViewState& v = *view_;
  const int tppX = tk::TwipsPerPixelX();
  // Sizes here are in twips: seven pixels at 15 twips per pixel make an EdgeGap of 105.
  v.EdgeGap = static_cast<std::int16_t>(tppX * 7);
  v.Skin.HeadingBackdrop = RGB(255, 255, 255);
  details_->IconCacheColumns = 15;
  details_->IconCacheRows = 30;
  sortDirection_ = L"asc";
  defaultIndent_ = 450;
  // -1 means no active item, as SaveActiveString and FindActiveItem expect.
  activeItem_ = -1;
  v.HoverItem = -1;
  v.TopItem = 0;
  v.VScroll1Rect.Width = 250;
  v.VScroll1.SetRange(0, 0);
  v.HScroll1Rect.Height = 250;
  v.HScroll1.SmallChange = tppX;
  v.HScroll1Rect.Left = v.EdgeGap;
  v.lblStatusRect.Left = 50 + v.EdgeGap;
  v.lblStatusRect.Height = 255;
  v.Toolbar1Rect.Left = v.EdgeGap;
  // Heading button 1 exists from the start; the strip is as high as it is.
  strip_->Load(1);
  return true;
}

// Images come from the library module's resources. Each one is tried even after one fails, and all
// failures give a single message; loading then goes on.
void ZenloFileControl::LoadPictures() {
  ViewState& v = *view_;
  HMODULE module = LibraryModule();
  bool missing = false;
  v.PointerSelect.Reset(static_cast<HBITMAP>(
      LoadImageW(module, L"pointerselect", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  missing |= !v.PointerSelect;
  // The select mark is prepared only from a bitmap that loaded.
  if (v.PointerSelect) v.SelectMark.Prepare(v.PointerSelect.Get());
  for (std::size_t i = 0; i < v.Cursors.size(); ++i) {
    v.Cursors[i] = static_cast<HCURSOR>(LoadImageW(module, kCursorNames[i], IMAGE_CURSOR, 0, 0, 0));
    missing |= v.Cursors[i] == nullptr;
  }
  if (missing)
    RaiseMessage(
        L"All image files could not be located. Varnello cannot continue. Reinstalling Varnello "
        L"should replace these files.");
}

void ZenloFileControl::LoadSetup() {
  ViewState& v = *view_;
  // Only lists that show files have the "showfolders" button; it shows pressed when folders are
  // shown with the files.
  if (ltFolderListType == fbFile || ltFolderListType == fbFileAndFolder) {
    v.ShowFoldersPressed = ltFolderListType == fbFileAndFolder;
    v.Toolbar1.SetValue(L"showfolders", *v.ShowFoldersPressed);
  }
  // A listing shows its mode in its menu marks and on the "listmode" button. The re-read
  // this may start yields, and the host may let go of the control meanwhile.
  if (ltFolderListType != fbFolder) {
    CallGuard guard(*this);
    ChangeListMode(ListMode);
    if (closing_) return;
  }
  // An empty menu name in slot 2 is taken as a table never filled, and the defaults are loaded.
  if (v.Headings.Headings[2].MenuName.empty()) SetHeadingsDefaults();
  // Slots 2 to 9 decide the marks of their menu items (a restored table may differ).
  for (int slot = 2; slot <= 9; ++slot) {
    const TypeHeading& h = v.Headings.Headings[static_cast<std::size_t>(slot)];
    v.Headings.SetMenuChecked(h.MenuName, h.Active);
  }
  SyncHeadingsMenu();
  CalculateHeadingPositions();
}

std::wstring ZenloFileControl::StatusGet() const { return statusCaption_; }

void ZenloFileControl::StatusLet(const std::wstring& NewStatus) {
  statusCaption_ = NewStatus;
  view_->lblStatus.SetCaption(NewStatus);
}

std::wstring ZenloFileControl::GetActiveItemPath() const {
  // No active item, or one past the shown rows, gives an empty path; GetActiveItemLevel gives -1
  // in the same cases.
  if (activeItem_ < 0 || activeItem_ > lastShownItem_ || activeItem_ >= itemCount_) return {};
  return listItems_[static_cast<std::size_t>(activeItem_)].FullPath;
}

std::int32_t ZenloFileControl::GetActiveItemLevel() const {
  if (activeItem_ < 0 || activeItem_ > lastShownItem_ || activeItem_ >= itemCount_) return -1;
  return listItems_[static_cast<std::size_t>(activeItem_)].Level;
}

// The index is stored unchecked; readers such as GetActiveItemPath check its range themselves.
void ZenloFileControl::SetActiveItemNum(std::int32_t ActiveItem) { activeItem_ = ActiveItem; }

void ZenloFileControl::SetDoDrawing(bool value) { view_->DoDrawing = value; }

void ZenloFileControl::SendFileNameToMaster(std::wstring TheName) {
  RaiseHost([&](ZenloFileControlEvents& s) { s.UpdateFileName(TheName); });
}

// A tree's root row is always unmarked. Then every shown row whose type is not a file, folder or
// share is unmarked too, and its mark erased.
void ZenloFileControl::UnselectForbiddenItems() {
  const std::int32_t last = std::min(lastShownItem_, itemCount_ - 1);
  if (ltFolderListType == fbFolder && itemCount_ > 0) {
    SetMarkDirectly(0, false);
    EraseSelectionMark(0);
  }
  for (std::int32_t i = 0; i <= last; ++i) {
    TypeListItem& item = listItems_[static_cast<std::size_t>(i)];
    if (item.ItemType != sFile && item.ItemType != sFolder && item.ItemType != sShare) {
      SetMarkDirectly(i, false);
      EraseSelectionMark(i);
    }
  }
}

void ZenloFileControl::SyncFilterBox() {
  ViewState& v = *view_;
  // Does nothing until the filter box exists; then its entries are rebuilt and the text set last,
  // so the rebuild does not clear it.
  if (!v.cboFilter.Handle()) return;
  v.cboFilter.Clear();
  for (const auto& entry : filterEntries_) v.cboFilter.AddItem(entry);
  v.cboFilter.SetText(filterText_);
}

void ZenloFileControl::PaintSurface(HDC dc) {
  ViewState& v = *view_;
  const int tppX = tk::TwipsPerPixelX(), tppY = tk::TwipsPerPixelY();
  // Converts a part's twips to pixels, right and bottom from the far edges: Left 150 and Width 300
  // at 15 twips per pixel give 10 to 30.
  auto rect = [&](const PartRect& p) {
    return RECT{tk::TwipsToPixels(p.Left, tppX), tk::TwipsToPixels(p.Top, tppY),
                tk::TwipsToPixels(p.Left + p.Width, tppX),
                tk::TwipsToPixels(p.Top + p.Height, tppY)};
  };
  // A shape's border lies inside its bounds, BorderWidth pixels wide.
  const int border = std::max<int>(1, v.Skin.BorderWidth);
  auto frame = [&](const PartRect& p, COLORREF colour) {
    if (!p.Visible) return;
    const RECT r = rect(p);
    tk::Brush brush(CreateSolidBrush(colour));
    // Each strip is clipped to the rectangle, so a part thinner than two borders is filled whole
    // and none is painted outside it.
    const RECT sides[4] = {{r.left, r.top, r.right, std::min(r.bottom, r.top + border)},
                           {r.left, std::max(r.top, r.bottom - border), r.right, r.bottom},
                           {r.left, r.top, std::min(r.right, r.left + border), r.bottom},
                           {std::max(r.left, r.right - border), r.top, r.right, r.bottom}};
    for (const RECT& side : sides) FillRect(dc, &side, brush.Get());
  };
  auto fill = [&](const PartRect& p, COLORREF colour) {
    if (!p.Visible) return;
    const RECT r = rect(p);
    tk::Brush brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush.Get());
  };
  RECT all;
  GetClientRect(v.Surface.Handle(), &all);
  tk::Brush back(CreateSolidBrush(v.Skin.ControlBackground));
  // The fills come first and the frames last, so the outlines stay on top of the backgrounds.
  FillRect(dc, &all, back.Get());
  fill(v.shpBackground, v.Skin.PaneBackground);
  fill(v.shpButBack, v.Skin.HeadingBackdrop);
  frame(v.shpUserControlBackground, v.Skin.UserControlBorder);
  frame(v.shpOutline, v.Skin.Outline);
}

bool ZenloFileControl::OnSurfaceMessage(UINT msg, WPARAM wParam, LPARAM lParam,
                                        LRESULT& result) {
  CallGuard guard(*this);
  ViewState& v = *view_;
  switch (msg) {
    // Only another window's device context is painted here; the surface's own erase paints
    // nothing, since WM_PAINT paints it whole. Returning 1 marks the background as erased either
    // way.
    case WM_ERASEBKGND:
      // The flat toolbar asks for its background this way: it shows what the surface paints.
      if (WindowFromDC(reinterpret_cast<HDC>(wParam)) != v.Surface.Handle())
        PaintSurface(reinterpret_cast<HDC>(wParam));
      result = 1;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(v.Surface.Handle(), &ps);
      PaintSurface(dc);
      EndPaint(v.Surface.Handle(), &ps);
      return true;
    }
    case WM_COMMAND:
      // The filter box is offered the command first and the toolbar gets it only if the box does
      // not take it.
      if (OnFilterBoxCommand(wParam, lParam)) return true;
      return v.Toolbar1.OnCommand(wParam, lParam);
    case WM_NOTIFY:
      return v.Toolbar1.OnNotify(lParam, result);
    case WM_VSCROLL:
    case WM_HSCROLL:
      // A bar's messages are told apart by its handle in lParam; LOWORD carries the scroll code.
      if (reinterpret_cast<HWND>(lParam) == v.VScroll1.Handle())
        v.VScroll1.OnScroll(LOWORD(wParam));
      else if (reinterpret_cast<HWND>(lParam) == v.HScroll1.Handle())
        v.HScroll1.OnScroll(LOWORD(wParam));
      return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      // The margins around the parts take a right click as the area below the items does,
      // and a host that locked the mouse hears that it may let go.
      const std::int16_t button = msg == WM_LBUTTONUP   ? kLeftButton
                                  : msg == WM_RBUTTONUP ? kRightButton
                                                        : kMiddleButton;
      // Pixels become twips for the handler: x 20 at 15 twips per pixel is 300.
      NonFolderListMouseUp(button, ModifiersOf(wParam),
                           static_cast<float>(GET_X_LPARAM(lParam) * tk::TwipsPerPixelX()),
                           static_cast<float>(GET_Y_LPARAM(lParam) * tk::TwipsPerPixelY()));
      return true;
    }
    case WM_MOUSEMOVE: {
      // Over the bare control the host shows its default pointer.
      SetCursor(LoadCursorW(nullptr, IDC_ARROW));
      std::int16_t pointer = 0;
      RaiseHost([&](ZenloFileControlEvents& s) { s.SetMasterMousePointer(pointer); });
      return true;
    }
    default:
      return false;
  }
}

bool ZenloFileControl::OnBoundBoxMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  CallGuard guard(*this);
  ViewState& v = *view_;
  // A window going before the control takes its drop target registration with it.
  if (msg == WM_DESTROY) RevokeDragDrop(v.BoundBox.Handle());
  if (OnBoundBoxInput(msg, wParam, lParam)) return true;
  // The only message this handler paints is the background erase.
  if (msg != WM_ERASEBKGND) return false;
  // The area below the last row shows the list background.
  RECT r;
  GetClientRect(v.BoundBox.Handle(), &r);
  tk::Brush back(CreateSolidBrush(v.Skin.ListBackground));
  FillRect(reinterpret_cast<HDC>(wParam), &r, back.Get());
  result = 1;
  return true;
}

bool ZenloFileControl::OnFolderBoxMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  CallGuard guard(*this);
  ViewState& v = *view_;
  switch (msg) {
    case WM_DESTROY:
      RevokeDragDrop(v.FolderBox.Handle());
      // Returning false lets the default handling of WM_DESTROY go on.
      return false;
    case WM_ERASEBKGND:
      // The erase is skipped, since WM_PAINT fills the whole box.
      result = 1;
      return true;
    case WM_PAINT: {
      // A repaint copies what was composed; the listing is never drawn again for it.
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(v.FolderBox.Handle(), &ps);
      RECT r;
      GetClientRect(v.FolderBox.Handle(), &r);
      tk::Brush back(CreateSolidBrush(v.Skin.ListBackground));
      FillRect(dc, &r, back.Get());
      // Only the composed buffer's size is copied; the rest of the box keeps the background just
      // filled. Before any buffer is built the box shows only the background.
      if (v.Front.Built()) BitBlt(dc, 0, 0, v.Front.Width(), v.Front.Height(), v.Front.Dc(), 0, 0, SRCCOPY);
      EndPaint(v.FolderBox.Handle(), &ps);
      return true;
    }
    default:
      // Keys are offered first; other input goes on only when the key handler does not take the
      // message.
      return OnFolderBoxKey(msg, wParam) || OnFolderBoxInput(msg, wParam, lParam, result);
  }
}

}  // namespace zenlo
