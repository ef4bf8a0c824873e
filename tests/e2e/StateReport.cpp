/*
 * Builds a line-by-line text report of the running program's panes, menus, toolbars, title bars
 * and tip, and answers requests for it that arrive as WM_COPYDATA at a hidden message-only window.
 * DescribePanes walks each loaded pane's tree list (index i) and file list (index i+100), adding
 * items, marks, columns and screen rectangles from RowPlaces and ScreenPlaces. StateReportWindow
 * creates the window and stores itself in its user data so Proc can reach the app. Proc answers
 * either a queue-empty question directly or a describe request by sending the text back to the
 * asking window.
 */
#include "StateReport.h"

#include <commctrl.h>

#include <algorithm>

#include "listing/view/ViewState.h"
#include "mainwindow/Master.h"
#include "mainwindow/VarnelloApp.h"
#include "Patience.h"
#include "zenlo/ZenloFileControl.h"

namespace varnello {

namespace {

// Gives "left top right bottom" with single spaces, so {1, 2, 3, 4} becomes "1 2 3 4".
std::wstring Rect(const RECT& r) {
  return std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " +
         std::to_wstring(r.right) + L" " + std::to_wstring(r.bottom);
}

// Where a list's rows in view stand on the screen: "<tag> <rect> <path>" each.
std::wstring RowPlaces(const zenlo::ZenloFileControl& c, const std::wstring& tag) {
  std::wstring out;
  const zenlo::ViewState& v = c.View();
  RECT box{};
  GetClientRect(v.FolderBox.Handle(), &box);
  const auto& items = c.ListItems();
  // Clamping to ItemCount - 1 stops a LastShownItem past the end at the final item, and the loop
  // also stops at items.size().
  const std::int32_t last = std::min(c.LastShownItem(), c.ItemCount() - 1);
  for (std::int32_t i = 0; i <= last && i < static_cast<std::int32_t>(items.size()); ++i) {
    const zenlo::TypeListItem& item = items[static_cast<size_t>(i)];
    // Item places are in twips, and subtracting the folder box's scale top turns DrawBottom into a
    // client y before the conversion to pixels.
    POINT topLeft{tk::TwipsToPixels(item.DrawLeft, tk::TwipsPerPixelX()),
                  tk::TwipsToPixels(item.DrawBottom - v.FolderBoxScaleTop, tk::TwipsPerPixelY())};
    const int height = tk::TwipsToPixels(v.RowHeight, tk::TwipsPerPixelY());
    // Rows cut by the top or bottom of the folder box's client area are left out, and each
    // reported row is a fixed 150 pixels wide.
    if (topLeft.y < 0 || topLeft.y + height > box.bottom) continue;
    ClientToScreen(v.FolderBox.Handle(), &topLeft);
    out += tag + L" " + Rect({topLeft.x, topLeft.y, topLeft.x + 150, topLeft.y + height}) +
           L" " + item.FullPath + L"\n";
  }
  return out;
}

// Where a listing's rows, resizable headings and toolbar buttons stand on the screen: "row
// <rect> <path>" for each row in view, "heading <rect> <caption>" and "button <rect> <key>".
std::wstring ScreenPlaces(const zenlo::ZenloFileControl& c) {
  std::wstring out = RowPlaces(c, L"row");
  const zenlo::ViewState& v = c.View();
  // The column headings that can be resized: neither the colour heading nor the filler, and
  // not cut by the listing's right edge. Each "heading <rect> <caption>".
  RECT visible{};
  GetWindowRect(v.BoundBox.Handle(), &visible);
  // Only in details mode are headings shifted left by the horizontal scroll value.
  const std::int32_t scroll = c.ListMode == zenlo::listDetails ? v.HScroll1.Value() : 0;
  // The heading row sits just below the toolbar, so this is its vertical middle in twips.
  const std::int32_t rowMiddle = v.Toolbar1Rect.Top + v.Toolbar1Rect.Height + v.HeadingHeight / 2;
  for (const zenlo::TypeHeading& h : v.Headings.Headings) {
    // Inactive headings, index 0 and indexes from kFiller up are skipped.
    if (!h.Active || h.Index <= 0 || h.Index >= zenlo::HeadingsTable::kFiller) continue;
    POINT at{tk::TwipsToPixels(h.Left + h.Width / 2 - scroll, tk::TwipsPerPixelX()),
             tk::TwipsToPixels(rowMiddle, tk::TwipsPerPixelY())};
    // The heading's button is the visible child of the surface at the heading's middle, and
    // getting the surface itself back means no button is there.
    HWND button = ChildWindowFromPointEx(v.Surface.Handle(), at, CWP_SKIPINVISIBLE);
    if (!button || button == v.Surface.Handle()) continue;
    RECT r{};
    GetWindowRect(button, &r);
    // A button reaching past the bound box's right edge is cut by the listing and is not reported.
    if (r.right > visible.right) continue;
    out += L"heading " + Rect(r) + L" " + h.Caption + L"\n";
  }
  for (const auto& b : v.Toolbar1.Buttons()) {
    if (b.Key.empty() || b.Separator) continue;
    RECT r = v.Toolbar1.ButtonRect(b.Key);
    // ButtonRect is in toolbar client coordinates, and mapping its two corner points turns the
    // whole RECT into screen coordinates.
    MapWindowPoints(v.Toolbar1.Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    out += L"button " + Rect(r) + L" " + b.Key + L"\n";
  }
  return out;
}

}  // namespace

std::wstring DescribePanes(const Master& master) {
  std::wstring out;
  for (short i = 0; i < kPaneCount; ++i) {
    // Panes that are not loaded, or whose Status is nonzero, get no lines here at all.
    if (!master.Panes[i].Loaded || master.Panes[i].Status != 0) continue;
    PaneList* listing = master.List(static_cast<short>(i + 100));
    // The pane line shows the listing's folder, or nothing after the index when there is no
    // listing.
    out += L"pane " + std::to_wstring(i) + L" " + (listing ? listing->currentFolder() : L"") + L"\n";
    out += L"titletext " + master.TitleBarText(i) + L"\n";
    if (PaneList* tree = master.List(i)) {
      for (const auto& p : tree->ShownItems()) out += L"tree " + p + L"\n";
      for (const auto& p : tree->MarkedItems()) out += L"treemark " + p + L"\n";
      out += L"treeactive " + tree->GetActiveItemPath() + L"\n";
      if (const zenlo::ZenloFileControl* c = tree->Control()) out += RowPlaces(*c, L"treerow");
    }
    if (listing) {
      for (const auto& p : listing->ShownItems()) out += L"list " + p + L"\n";
      for (const auto& p : listing->MarkedItems()) out += L"mark " + p + L"\n";
      if (const std::wstring chosen = listing->GetActiveItemPath(); !chosen.empty())
        out += L"chosen " + chosen + L"\n";
      if (const zenlo::ZenloFileControl* c = listing->Control()) out += ScreenPlaces(*c);
      // NotActive marks are skipped, IsMatch gives "match" and every other mark gives "nomatch".
      for (const auto& [p, mark] : listing->CompareMarks())
        if (mark != zenlo::NotActive)
          out += (mark == zenlo::IsMatch ? L"match " : L"nomatch ") + p + L"\n";
    }
    for (const short index : {i, static_cast<short>(i + 100)}) {
      PaneList* l = master.List(index);
      if (!l) continue;
      for (const wchar_t* column : {L"Extension", L"Size", L"DateLastModified", L"DateCreated",
                                    L"DateLastAccessed", L"FileType", L"Attributes", L"Comments"})
        if (l->GetHeadingValue(column))
          out += L"column " + std::to_wstring(index) + L" " + column + L"\n";
    }
  }
  // Unlike the loop above, this one looks at every pane whether or not it is loaded.
  for (short i = 0; i < kPaneCount; ++i)
    for (const short index : {i, static_cast<short>(i + 100)})
      if (const PaneList* l = master.List(index); l && l->Reading())
        out += L"reading " + std::to_wstring(index) + L"\n";
  out += L"active " + std::to_wstring(master.Options.ActivePane) + L"\n";
  out += L"clicked " + std::to_wstring(master.Options.ClickedPane) + L"\n";
  for (short i = 0; i < kPaneCount; ++i)
    if (master.TitleBarActive(i)) out += L"title " + std::to_wstring(i) + L"\n";
  // Where the menu bar's entries and the entries of an open drop-down stand on the screen.
  HMENU bar = master.MenuBar();
  auto caption = [](HMENU menu, int i) {
    wchar_t text[256] = L"";
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    return std::wstring(text);
  };
  for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
    RECT r{};
    // Menu bar entries are measured against the main window, while drop-down entries below are
    // measured with a null window.
    if (GetMenuItemRect(master.Handle(), bar, static_cast<UINT>(i), &r))
      out += L"menu " + Rect(r) + L" " + caption(bar, i) + L"\n";
    HMENU sub = GetSubMenu(bar, i);
    // Entries whose rect cannot be had or is empty are left out.
    for (int k = 0; sub && k < GetMenuItemCount(sub); ++k)
      if (GetMenuItemRect(nullptr, sub, static_cast<UINT>(k), &r) && r.right > r.left &&
          r.bottom > r.top)
        out += L"item " + Rect(r) + L" " + caption(sub, k) + L"\n";
  }
  if (const TipForm* tip = master.Tip()) out += L"tip " + tip->TipText() + L"\n";
  // Screen places of the main toolbar's buttons, the pane title bars and the path box.
  auto onScreen = [&](HWND w, RECT r) {
    // The lambda gets r by value, so mapping it to the desktop changes only its own copy.
    MapWindowPoints(w, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return Rect(r);
  };
  const tk::Toolbar& toolbar = master.Toolbar1();
  for (const auto& b : toolbar.Buttons())
    if (!b.Key.empty() && !b.Separator)
      out += L"button " + onScreen(toolbar.Handle(), toolbar.ButtonRect(b.Key)) + L" " + b.Key + L"\n";
  auto place = [&](const std::wstring& name, HWND w) {
    RECT r{};
    // Null or hidden windows, and those whose client rect fails, get no line.
    if (!w || !IsWindowVisible(w) || !GetClientRect(w, &r)) return;
    out += L"place " + onScreen(w, r) + L" " + name + L"\n";
  };
  for (short i = 0; i < kPaneCount; ++i) place(L"titlebar " + std::to_wstring(i), master.TitleBarWindow(i));
  place(L"pathbox", master.CurrentPathWindow());
  out += L"pathtext " + master.CurrentPathText() + L"\n";
  return out;
}

StateReportWindow::StateReportWindow(const VarnelloApp& app) : app_(app) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kStateReportClass;
  RegisterClassExW(&wc);
  // With HWND_MESSAGE as parent the window is message-only: it is never shown and EnumWindows does
  // not list it.
  hwnd_ = CreateWindowExW(0, kStateReportClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                          wc.hInstance, nullptr);
  // Until the user data is set, Proc finds self null and turns away describe requests.
  if (hwnd_) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

StateReportWindow::~StateReportWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT CALLBACK StateReportWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_COPYDATA) return DefWindowProcW(hwnd, msg, wParam, lParam);
  auto* self = reinterpret_cast<StateReportWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  const auto* request = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  // The high word of GetQueueStatus holds the kinds of input now queued, so zero means none of
  // these are waiting. This answer needs neither self nor an asker.
  if (request && request->dwData == kQueueEmptyRequest)
    return HIWORD(GetQueueStatus(QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_POSTMESSAGE |
                                 QS_PAINT | QS_HOTKEY)) == 0
               ? TRUE
               : FALSE;
  // The sender puts its own window in wParam, and the answer is sent back there.
  HWND asker = reinterpret_cast<HWND>(wParam);
  if (!self || !request || request->dwData != kDescribePanesRequest || !IsWindow(asker))
    return FALSE;
  const Master* master = self->app_.MainForm();
  if (!master) return FALSE;
  const std::wstring text = DescribePanes(*master);
  COPYDATASTRUCT answer{};
  answer.dwData = kDescribePanesAnswer;
  // cbData counts bytes and leaves out the terminating null, so 10 characters give 20.
  answer.cbData = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  // lpData points into text, which lives until the send below returns.
  answer.lpData = const_cast<wchar_t*>(text.c_str());
  DWORD_PTR result = 0;
  // Not "abort if hung": the asker waits inside its own send and may not have read its queue
  // for a while.
  return SendMessageTimeoutW(asker, WM_COPYDATA, reinterpret_cast<WPARAM>(hwnd),
                             reinterpret_cast<LPARAM>(&answer), SMTO_NORMAL, e2e::kPatience,
                             &result) && result
             ? TRUE
             : FALSE;
}

}  // namespace varnello
