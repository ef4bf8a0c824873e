// The control's three pop-up menus: headings (show or hide a column), list mode and mimic.
// The headings marks follow the headings table; the list-mode marks follow the list mode; the
// mimic menu offers the panes the host has open, never the control's own.
#include <windows.h>
#include <commctrl.h>

#include "listing/CallGuard.h"
#include "listing/view/ViewState.h"
#include "toolkit/PopupMenu.h"
#include "toolkit/Text.h"
#include "toolkit/ToolbarTips.h"
#include "zenlo/ZenloFileControl.h"

namespace zenlo {

namespace {
// Each row pairs the name that ModifyHeadings and the headings table use with the caption shown.
// The row's position gives its command id.
struct MenuRow {
  const wchar_t* name;
  const wchar_t* caption;
};
// Order matters: entry i gets command kFirstHeadingItem + i, so Size is 101 and Comments is 107.
const MenuRow kHeadingItems[] = {
    {L"mnuHeadingExtension", L"Extension"},
    {L"mnuHeadingSize", L"Size"},
    {L"mnuHeadingDateLastModified", L"Date - Last Modified"},
    {L"mnuHeadingDateCreated", L"Date - Created"},
    {L"mnuHeadingDateLastAccessed", L"Date - Last Accessed"},
    {L"mnuHeadingFileType", L"File Type"},
    {L"mnuHeadingAttributes", L"Attributes"},
    {L"mnuHeadingComments", L"Comments"},
};
// Each menu has its own block of ids, so OnListModeOrMimicCommand can tell the list-mode and mimic
// commands apart by value alone.
constexpr UINT kFirstHeadingItem = 100;
constexpr UINT kListModeDetails = 200;
constexpr UINT kListModeList = 201;
constexpr UINT kFirstMimicItem = 301;  // "Make same as pane 1"; pane k is item 301 + k
constexpr std::int16_t kPanes = 5;

}  // namespace

// Builds the three menus with no marks. ChangeListMode and SyncHeadingsMenu set the marks later,
// and DestroyMenus frees the menus.
void ZenloFileControl::CreateMenus() {
  ViewState& v = *view_;
  v.HeadingsMenu = CreatePopupMenu();
  for (UINT i = 0; i < std::size(kHeadingItems); ++i)
    AppendMenuW(v.HeadingsMenu, MF_STRING, kFirstHeadingItem + i, kHeadingItems[i].caption);
  v.ListModeMenu = CreatePopupMenu();
  AppendMenuW(v.ListModeMenu, MF_STRING, kListModeDetails, L"Details");
  AppendMenuW(v.ListModeMenu, MF_STRING, kListModeList, L"List");
  v.MimicMenu = CreatePopupMenu();
  // Captions count panes from 1 while ids count from 0: pane 2 is item 303, captioned 3.
  for (std::int16_t pane = 0; pane < kPanes; ++pane)
    AppendMenuW(v.MimicMenu, MF_STRING, kFirstMimicItem + static_cast<UINT>(pane),
                (L"Make same as pane " + std::to_wstring(pane + 1)).c_str());
}

POINT ZenloFileControl::MenuPointUnder(const std::wstring& buttonKey) const {
  const ViewState& v = *view_;
  POINT p{0, 0};
  HWND toolbar = v.Toolbar1.Handle();
  if (!toolbar) {
    // Not sited: the menu opens at the pointer.
    GetCursorPos(&p);
    return p;
  }
  // Just below the button, slightly right of its left edge.
  const RECT button = v.Toolbar1.ButtonRect(buttonKey);
  // 30 twips are turned into pixels at the screen's horizontal scale. The point then goes from
  // toolbar to screen coordinates for TrackPopup.
  p.x = button.left + tk::TwipsToPixels(30, tk::TwipsPerPixelX());
  p.y = button.bottom;
  ClientToScreen(toolbar, &p);
  return p;
}

void ZenloFileControl::ShowHeadingsMenu() {
  if (closing_) return;
  CallGuard guard(*this);
  UINT command = 0;
  {
    // Toolbar tips stay quiet only while the menu tracks; the scope ends before the chosen command
    // runs.
    tk::QuietToolbarTips quiet(view_->Toolbar1.Handle());
    command = tk::TrackPopup(view_->HeadingsMenu, view_->Surface.Handle(),
                             MenuPointUnder(L"headings"));
  }
  // The control can close while the menu is up, and then the command is dropped.
  if (closing_) return;
  // Zero, for a dismissed menu, or any id outside the heading block does nothing. Any other id
  // maps back to its row's name.
  if (command >= kFirstHeadingItem && command < kFirstHeadingItem + std::size(kHeadingItems))
    ModifyHeadings(kHeadingItems[command - kFirstHeadingItem].name);
}

void ZenloFileControl::ShowListModeMenu() {
  if (closing_) return;
  CallGuard guard(*this);
  UINT command = 0;
  {
    tk::QuietToolbarTips quiet(view_->Toolbar1.Handle());
    command = tk::TrackPopup(view_->ListModeMenu, view_->Surface.Handle(),
                             MenuPointUnder(L"listmode"));
  }
  if (closing_) return;
  // The list-mode and mimic menus share one dispatcher, which is workable because their id blocks
  // never overlap.
  OnListModeOrMimicCommand(command);
}

void ZenloFileControl::ChangeListMode(std::int32_t newListMode) {
  if (closing_) return;
  CallGuard guard(*this);
  ViewState& v = *view_;
  // Both marks are cleared first so at most one is ever checked. A mode that is neither of the two
  // leaves both cleared.
  if (v.ListModeMenu) {
    CheckMenuItem(v.ListModeMenu, kListModeDetails, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(v.ListModeMenu, kListModeList, MF_BYCOMMAND | MF_UNCHECKED);
  }
  // Any other mode leaves ListMode unchanged, but the layout is still reset below and the toolbar
  // icon is still set from newListMode.
  if (newListMode == listDetails || newListMode == listNamesIconsSmall) {
    ListMode = static_cast<EnumListMode>(newListMode);
    if (v.ListModeMenu)
      CheckMenuItem(v.ListModeMenu,
                    newListMode == listDetails ? kListModeDetails : kListModeList,
                    MF_BYCOMMAND | MF_CHECKED);
  }
  if (v.DoDrawing) {
    // The new layout starts at its first item and first column; the re-read draws it.
    const bool redraw = v.ScrollRedrawEnabled;
    // Scroll redraw is held off while both bars are reset, then restored to its earlier value, so
    // that RefreshList does the drawing.
    v.ScrollRedrawEnabled = false;
    v.HScroll1.SetValue(0);
    v.VScroll1.SetValue(v.VScroll1.Min());
    v.ScrollRedrawEnabled = redraw;
    v.FolderBoxRect.Left = 0;
    v.TopItem = 0;
    ApplyPlacement();
    RefreshList();
    // RefreshList can close the control, and then the toolbar is left alone.
    if (closing_) return;
  }
  SetToolbarListIcon(static_cast<EnumListMode>(newListMode));
}

bool ZenloFileControl::ListModeMenuChecked(std::int32_t listMode) const {
  const ViewState& v = *view_;
  // Any mode other than the two menu modes maps to 0 and reports unchecked.
  const UINT item = listMode == listDetails ? kListModeDetails
                    : listMode == listNamesIconsSmall ? kListModeList
                                                      : 0;
  return item && v.ListModeMenu &&
         (GetMenuState(v.ListModeMenu, item, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void ZenloFileControl::ShowMimicMenu() {
  if (closing_) return;
  CallGuard guard(*this);
  HMENU menu = view_->MimicMenu;
  // One answer for all five questions: a host that does not answer leaves the last one.
  bool result = false;
  for (std::int16_t pane = 0; pane < kPanes; ++pane) {
    std::int16_t asked = pane;
    // Each pane is asked in turn through result, and its item is enabled or greyed by that answer.
    RaiseHost([&](ZenloFileControlEvents& s) { s.IsPaneActive(asked, result); });
    if (closing_) return;
    EnableMenuItem(menu, kFirstMimicItem + static_cast<UINT>(pane),
                   MF_BYCOMMAND | (result ? MF_ENABLED : MF_GRAYED));
  }
  // The control's own pane is greyed whatever the host answered. A ControlIndex outside 0 to 4
  // greys nothing more.
  if (ControlIndex >= 0 && ControlIndex < kPanes)
    EnableMenuItem(menu, kFirstMimicItem + static_cast<UINT>(ControlIndex),
                   MF_BYCOMMAND | MF_GRAYED);
  UINT command = 0;
  {
    tk::QuietToolbarTips quiet(view_->Toolbar1.Handle());
    command = tk::TrackPopup(menu, view_->Surface.Handle(), MenuPointUnder(L"mimic"));
  }
  if (closing_) return;
  OnListModeOrMimicCommand(command);
}

void ZenloFileControl::MimicFolder(std::int16_t PaneNum) {
  // The control does not change its folder here; the host is asked to, with the pane number
  // counted from 0.
  RaiseHost([&](ZenloFileControlEvents& s) { s.PaneWantsToMimicFolder(PaneNum); });
}

void ZenloFileControl::OnListModeOrMimicCommand(UINT command) {
  if (command == kListModeDetails) {
    ChangeListMode(listDetails);
  } else if (command == kListModeList) {
    ChangeListMode(listNamesIconsSmall);
  } else if (command >= kFirstMimicItem && command < kFirstMimicItem + kPanes) {
    MimicFolder(static_cast<std::int16_t>(command - kFirstMimicItem));
  }
}

// Makes the heading marks follow the headings table. It does nothing before CreateMenus or after
// DestroyMenus.
void ZenloFileControl::SyncHeadingsMenu() {
  ViewState& v = *view_;
  if (!v.HeadingsMenu) return;
  for (UINT i = 0; i < std::size(kHeadingItems); ++i)
    CheckMenuItem(v.HeadingsMenu, kFirstHeadingItem + i,
                  MF_BYCOMMAND | (v.Headings.MenuChecked(kHeadingItems[i].name) ? MF_CHECKED
                                                                                 : MF_UNCHECKED));
}

// Reads the mark from the menu itself, not from the table. Names are matched by SameText, and an
// unknown name reports unchecked.
bool ZenloFileControl::HeadingsMenuChecked(const std::wstring& menuName) const {
  const ViewState& v = *view_;
  for (UINT i = 0; i < std::size(kHeadingItems); ++i)
    if (tk::SameText(menuName, kHeadingItems[i].name))
      return (GetMenuState(v.HeadingsMenu, kFirstHeadingItem + i, MF_BYCOMMAND) & MF_CHECKED) != 0;
  return false;
}

void ZenloFileControl::DestroyMenus() {
  ViewState& v = *view_;
  // Handles are set to null, so a second call does nothing. ChangeListMode and SyncHeadingsMenu
  // then also see no menu.
  for (HMENU* m : {&v.HeadingsMenu, &v.ListModeMenu, &v.MimicMenu}) {
    if (*m) DestroyMenu(*m);
    *m = nullptr;
  }
}

}  // namespace zenlo
