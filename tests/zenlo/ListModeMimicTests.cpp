// The list-mode and mimic menus: the mode switch with its marks and the toolbar button's
// picture, and the panes the mimic menu offers.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "listing/view/LibraryPictures.h"
#include "listing/view/ViewState.h"
#include "toolkit/EventLoop.h"
#include "support/ControlFixture.h"
#include "support/HostWindow.h"
#include "support/MenuWatch.h"
#include "support/TempFolder.h"
#include "toolkit/PopupMenu.h"
#include "toolkit/Text.h"

using namespace zenlo;
using testsupport::ControlHolder;
using testsupport::RealMouseAt;
using testsupport::TempFolder;

namespace {

// The image the toolbar shows on a button, as the toolbar itself reports it.
int ShownImage(const ZenloFileControl& c, const std::wstring& key) {
  // Finds the button by its key in the toolbar's own list, then asks the native toolbar for that
  // button's image by position, since TBIF_BYINDEX makes the index a position rather than a
  // command id. It returns -2 when the toolbar reports failure and -3 when no button has the key,
  // so neither can equal a real image index.
  const tk::Toolbar& toolbar = c.View().Toolbar1;
  const auto& buttons = toolbar.Buttons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].Key != key) continue;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_IMAGE | TBIF_BYINDEX;
    if (SendMessageW(toolbar.Handle(), TB_GETBUTTONINFOW, i, reinterpret_cast<LPARAM>(&info)) < 0)
      return -2;
    return info.iImage;
  }
  return -3;
}

// The index the shared toolbar image list gives a picture key: the value ShownImage reports while
// that picture is on the button.
int ImageOf(const ZenloFileControl&, const wchar_t* key) {
  return zenlo::ListPictures::Shared().ToolbarImages().IndexOf(key);
}

// The command of a menu item by its caption.
UINT CommandOf(HMENU menu, const std::wstring& caption) {
  // Items are compared by position, and a caption of 128 characters or more is cut short and
  // cannot match. No match gives 0, the same value ScriptedMenu returns for a dismissal, so an
  // unknown caption acts as one.
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    if (caption == text) return GetMenuItemID(menu, i);
  }
  return 0;
}

// Captions come back in menu order; an item without text comes back as an empty string, because
// the buffer starts zeroed.
std::vector<std::wstring> Captions(HMENU menu) {
  std::vector<std::wstring> captions;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    captions.push_back(text);
  }
  return captions;
}

// Chooses an item of every menu shown, by caption, and remembers what the menu offered.
struct ScriptedMenu {
  std::wstring choose;
  int shown = 0;
  HMENU menu = nullptr;
  POINT at{};
  std::vector<bool> enabled;
  // Installs the popup-menu seam for this object's lifetime. Each request counts as one showing
  // and records the menu handle, its screen point and which items are not grayed, before the menu
  // is answered.
  ScriptedMenu() {
    tk::SetPopupMenuSeam([this](const tk::PopupMenuRequest& r) -> UINT {
      ++shown;
      menu = r.Menu;
      at = r.ScreenPoint;
      enabled.clear();
      for (int i = 0; i < GetMenuItemCount(r.Menu); ++i)
        enabled.push_back(!(GetMenuState(r.Menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED));
      // An empty choice dismisses the menu by returning 0; otherwise the command whose caption
      // equals the choice is returned, whether or not that item is grayed.
      return choose.empty() ? 0 : CommandOf(r.Menu, choose);
    });
  }
  // Clears the seam, so menus opened after this object is gone no longer go through it.
  ~ScriptedMenu() { tk::SetPopupMenuSeam(nullptr); }
};

// A listing sited in a window, long enough to scroll.
struct SitedListing {
  // Members are built in this order and torn down in reverse: the control goes first, then its
  // window, then the folder.
  TempFolder dir;
  testsupport::HostWindow window{700, 500};
  ControlHolder c{fbFileAndFolder};
  explicit SitedListing(ListType type = fbFileAndFolder) {
    // The holder starts as a file-and-folder listing, and the type the caller asked for is set
    // before the frame is made.
    c->ltFolderListType = type;
    // Makes 80 files, file100.txt to file179.txt, enough rows to scroll in a 640 by 420 control.
    for (int i = 0; i < 80; ++i) dir.File(L"file" + std::to_wstring(100 + i) + L".txt", 10);
    EXPECT_TRUE(c->CreateFrame(window.Handle()));
    c->LoadSetup();
    if (type == fbFolder) {
      // A tree shows the folder as a place the host offers.
      c.host.Bookmarks[0] = dir.Path();
      c->SetCurrentDrive(L"0");
    }
    // The control is sized before the folder is read, so the listing is laid out at its final
    // size.
    MoveWindow(c->Window(), 0, 0, 640, 420, TRUE);
    EXPECT_TRUE(c->GetFolderContents(dir.Path(), true));
    c->ResizeControl(vertical);
  }
};

}  // namespace

TEST(ListMode, SwitchesLayoutMarksAndTheButtonsPicture) {
  SitedListing s;
  ZenloFileControl& c = *s.c;
  const ViewState& v = c.View();
  // Both pictures must exist and differ; otherwise the comparisons below would pass whichever
  // picture is shown.
  ASSERT_GE(ImageOf(c, L"list_details"), 0);
  ASSERT_GE(ImageOf(c, L"list_brief"), 0);
  ASSERT_NE(ImageOf(c, L"list_details"), ImageOf(c, L"list_brief"));
  EXPECT_EQ(ShownImage(c, L"listmode"), ImageOf(c, L"list_details"));
  EXPECT_TRUE(c.ListModeMenuChecked(listDetails));  // from LoadSetup

  // Scrolls to row 20 first, so that the reset to the top on a mode change can be seen.
  s.c->View().VScroll1.SetValue(20);
  ASSERT_EQ(v.TopItem, 20);
  c.ChangeListMode(listNamesIconsSmall);
  EXPECT_EQ(c.ListMode, listNamesIconsSmall);
  EXPECT_TRUE(c.ListModeMenuChecked(listNamesIconsSmall));
  EXPECT_FALSE(c.ListModeMenuChecked(listDetails));
  EXPECT_EQ(v.TopItem, 0);
  EXPECT_EQ(v.HScroll1.Value(), 0);
  EXPECT_EQ(v.FirstVisible, 0);  // drawn again from the first item
  EXPECT_EQ(c.ItemCount(), 80);
  EXPECT_EQ(ShownImage(c, L"listmode"), ImageOf(c, L"list_brief"));

  // Any other mode keeps the layout but unticks both items.
  c.ChangeListMode(listThumbnails);
  // listThumbnails is not one of the two menu modes: the layout stays brief, but neither item is
  // ticked.
  EXPECT_EQ(c.ListMode, listNamesIconsSmall);
  EXPECT_FALSE(c.ListModeMenuChecked(listNamesIconsSmall));
  EXPECT_FALSE(c.ListModeMenuChecked(listDetails));
  EXPECT_EQ(ShownImage(c, L"listmode"), ImageOf(c, L"list_brief"));

  c.ChangeListMode(listDetails);
  EXPECT_EQ(c.ListMode, listDetails);
  EXPECT_TRUE(c.ListModeMenuChecked(listDetails));
  EXPECT_EQ(ShownImage(c, L"listmode"), ImageOf(c, L"list_details"));
  // None of these mode changes sends the host a message.
  EXPECT_TRUE(s.c.host.Messages().empty());
}

TEST(ListMode, LoadSetupShowsTheModeTheHostSetExceptInATree) {
  testsupport::HostWindow window(400, 300);
  for (ListType type : {fbFileAndFolder, fbFile, fbFolder}) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    ControlHolder c(type);
    ASSERT_TRUE(c->CreateFrame(window.Handle()));
    // The mode is set after CreateFrame and before LoadSetup, so LoadSetup is what must carry it
    // to the tick and the picture.
    c->ListMode = listNamesIconsSmall;  // as a host restores it, after the control was made
    c->LoadSetup();
    // A tree (fbFolder) shows the details picture and no List tick, whatever mode was set.
    const bool tree = type == fbFolder;
    EXPECT_EQ(c->ListModeMenuChecked(listNamesIconsSmall), !tree);
    EXPECT_EQ(ShownImage(*c, L"listmode"), ImageOf(*c, tree ? L"list_details" : L"list_brief"));
  }
}

TEST(ListMode, TheToolbarsTipStaysOffTheMenuOpenedFromItsButton) {
  SitedListing s;
  ShowWindow(s.window.Handle(), SW_SHOW);
  SetForegroundWindow(s.window.Handle());
  const tk::Toolbar& toolbar = s.c->View().Toolbar1;
  // TB_GETTOOLTIPS gives the toolbar's tooltip window, whose visibility the test watches.
  HWND tips = reinterpret_cast<HWND>(SendMessageW(toolbar.Handle(), TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tips, nullptr);
  // The real pointer rests on the button until its tip shows.
  const RECT button = toolbar.ButtonRect(L"listmode");
  POINT on{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  ClientToScreen(toolbar.Handle(), &on);
  // The pointer goes beside the button first and then onto it, so the toolbar sees it arrive on
  // the button. PumpUntil with a predicate that is never true simply pumps messages for the whole
  // timeout.
  SetCursorPos(on.x - 3, on.y);
  tk::PumpUntil([] { return false; }, 100);
  SetCursorPos(on.x, on.y);
  ASSERT_TRUE(tk::PumpUntil([&] { return IsWindowVisible(tips) != FALSE; }, 3000))
      << "the tip never showed on hover";
  // The menu is up as long as the seam runs; the tip's own timers run meanwhile.
  bool tipOverMenu = false;
  // The seam stands in for the menu's own loop: it pumps for 1500 ms, notes whether the tip is
  // visible at any point, and then dismisses the menu.
  tk::SetPopupMenuSeam([&](const tk::PopupMenuRequest&) -> UINT {
    tk::PumpUntil([&] {
      tipOverMenu |= IsWindowVisible(tips) != FALSE;
      return false;
    }, 1500);
    return 0;
  });
  s.c->Toolbar1_ButtonClick(L"listmode");
  // An empty seam puts back the real menu for any later code.
  tk::SetPopupMenuSeam({});
  EXPECT_FALSE(tipOverMenu);
  SetCursorPos(0, 0);
}

namespace {

}  // namespace

// Real input: the pointer rests on the button until its tip shows, then clicks it; the real
// menu runs its own loop while the tip's timers and the toolbar's hover handling go on.
TEST(ListMode, TheToolbarsTipStaysOffTheRealMenuAfterARealClick) {
  // Every button with a menu, on the button and on its arrow; mimic is a tree's button.
  struct Case {
    const wchar_t* key;
    ListType type;
    bool arrow;
  } cases[] = {{L"listmode", fbFileAndFolder, false}, {L"listmode", fbFileAndFolder, true},
               {L"headings", fbFileAndFolder, false}, {L"headings", fbFileAndFolder, true},
               {L"mimic", fbFolder, false},           {L"mimic", fbFolder, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << tk::ToUtf8(k.key) << (k.arrow ? ", its arrow" : ""));
    SitedListing s(k.type);
    ShowWindow(s.window.Handle(), SW_SHOW);
    SetForegroundWindow(s.window.Handle());
    const tk::Toolbar& toolbar = s.c->View().Toolbar1;
    HWND tips = reinterpret_cast<HWND>(SendMessageW(toolbar.Handle(), TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    const RECT button = toolbar.ButtonRect(k.key);
    ASSERT_GT(button.right, button.left) << "the button is not shown";
    // On the arrow the point is 4 px in from the button's right edge; on the button it is 8 px in
    // from the left edge.
    POINT on{k.arrow ? button.right - 4 : button.left + 8, (button.top + button.bottom) / 2};
    ClientToScreen(toolbar.Handle(), &on);
    // A RealMouseAt input with flags 0 only moves the real pointer, first beside the button and
    // then onto it.
    INPUT beside = RealMouseAt({on.x - 3, on.y}, 0), onto = RealMouseAt(on, 0);
    SendInput(1, &beside, sizeof beside);
    tk::PumpUntil([] { return false; }, 100);
    SendInput(1, &onto, sizeof onto);
    ASSERT_TRUE(tk::PumpUntil([&] { return IsWindowVisible(tips) != FALSE; }, 3000))
        << "the tip never showed on hover";
    // MenuWatch's state is static and shared by every case, so it is reset before each click. The
    // thread timer (no window) calls Tick every 100 ms, including while the real menu runs its own
    // loop.
    MenuWatch::tips = tips;
    MenuWatch::ticks = 0;
    MenuWatch::menuSeen = MenuWatch::tipOverMenu = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, &MenuWatch::Tick);
    INPUT click[2] = {RealMouseAt(on, MOUSEEVENTF_LEFTDOWN), RealMouseAt(on, MOUSEEVENTF_LEFTUP)};
    SendInput(2, click, sizeof(INPUT));
    // Waits for 15 ticks, about 1.5 s of the menu being up, or 4 s at most.
    tk::PumpUntil([] { return MenuWatch::ticks >= 15; }, 4000);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(MenuWatch::menuSeen) << "the click opened no menu";
    EXPECT_FALSE(MenuWatch::tipOverMenu);
    // Moves the real pointer to the screen's corner, off the toolbar, before the next case builds
    // its own window.
    INPUT away = RealMouseAt({0, 0}, 0);
    SendInput(1, &away, sizeof away);
    tk::PumpUntil([] { return false; }, 100);
  }
}

TEST(ListMode, TheButtonAndItsArrowOpenTheMenuBelowTheButton) {
  SitedListing s;
  ScriptedMenu menu;
  menu.choose = L"List";
  s.c->Toolbar1_ButtonClick(L"listmode");
  ASSERT_EQ(menu.shown, 1);
  EXPECT_EQ(Captions(menu.menu), (std::vector<std::wstring>{L"Details", L"List"}));
  EXPECT_EQ(s.c->ListMode, listNamesIconsSmall);
  EXPECT_EQ(ShownImage(*s.c, L"listmode"), ImageOf(*s.c, L"list_brief"));

  const tk::Toolbar& toolbar = s.c->View().Toolbar1;
  RECT button = toolbar.ButtonRect(L"listmode");
  // The menu is expected at the button's bottom edge, 2 px right of its left edge, in screen
  // coordinates.
  POINT below{button.left + 2, button.bottom};
  ClientToScreen(toolbar.Handle(), &below);
  EXPECT_EQ(menu.at.x, below.x);
  EXPECT_EQ(menu.at.y, below.y);

  // The arrow beside the button opens the same menu; dismissing it changes nothing.
  menu.choose.clear();
  // Builds the TBN_DROPDOWN notice the toolbar sends for a click on the arrow, with iItem set to
  // the command id of the button found at the listmode key's position.
  NMTOOLBARW arrow{};
  arrow.hdr.hwndFrom = toolbar.Handle();
  arrow.hdr.code = TBN_DROPDOWN;
  const auto& buttons = toolbar.Buttons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].Key != L"listmode") continue;
    TBBUTTON b{};
    SendMessageW(toolbar.Handle(), TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
    arrow.iItem = b.idCommand;
  }
  SendMessageW(s.c->Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&arrow));
  EXPECT_EQ(menu.shown, 2);
  // A dismissed menu leaves the mode as the first choice set it.
  EXPECT_EQ(s.c->ListMode, listNamesIconsSmall);
}

// The index is ControlIndex: 100 or more makes a file-and-folder listing, anything lower a tree. A
// pane is offered only if it is shown and is not the control's own pane, which is pane index + 1.
// For example, index 3 with every pane shown grays only the fourth item, and index 0 grays pane 1
// although it is shown.
TEST(MimicMenu, OffersTheOpenPanesButNeverItsOwn) {
  struct Case {
    std::int16_t index;
    std::vector<bool> shown;
    std::vector<bool> offered;
  };
  const Case cases[] = {
      {0, {true, false, true, false, false}, {false, false, true, false, false}},
      {102, {true, false, true, false, false}, {true, false, true, false, false}},
      {3, {true, true, true, true, true}, {true, true, true, false, true}},
      {-1, {false, false, false, false, true}, {false, false, false, false, true}},
  };
  testsupport::HostWindow window(400, 300);
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "index " << k.index);
    ControlHolder c(k.index >= 100 ? fbFileAndFolder : fbFolder);
    ASSERT_TRUE(c->CreateFrame(window.Handle()));
    c->ControlIndex = k.index;
    for (int p = 0; p < 5; ++p) c.host.PaneShown[p] = k.shown[static_cast<std::size_t>(p)];
    ScriptedMenu menu;
    // Pane 5 is chosen in every case, even where it is grayed, since the seam answers with its
    // command regardless; the control still hands it on.
    menu.choose = L"Make same as pane 5";
    c->Toolbar1_ButtonClick(L"mimic");
    ASSERT_EQ(menu.shown, 1);
    EXPECT_EQ(Captions(menu.menu),
              (std::vector<std::wstring>{L"Make same as pane 1", L"Make same as pane 2",
                                         L"Make same as pane 3", L"Make same as pane 4",
                                         L"Make same as pane 5"}));
    EXPECT_EQ(menu.enabled, k.offered);
    std::vector<std::wstring> asked;
    for (const auto& e : c.host.Events)
      if (e.Name == L"IsPaneActive") asked.push_back(e.Text);
    // The host is asked about every pane once, in order, with the pane's number from 0 as the
    // text.
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"0", L"1", L"2", L"3", L"4"}));
    // The menu hands the choice on as the pane's number from 0.
    EXPECT_EQ(c.host.Count(L"PaneWantsToMimicFolder"), 1);
    EXPECT_EQ(c.host.Events.back().Text, L"4");
  }
}

TEST(MimicMenu, AChoiceRaisesTheEventAndADismissalNothing) {
  testsupport::HostWindow window(400, 300);
  ControlHolder c(fbFolder);
  ASSERT_TRUE(c->CreateFrame(window.Handle()));
  ScriptedMenu menu;
  // With no choice set the seam dismisses the menu, which must raise no event.
  c->ShowMimicMenu();
  EXPECT_EQ(c.host.Count(L"PaneWantsToMimicFolder"), 0);
  menu.choose = L"Make same as pane 4";
  c->ShowMimicMenu();
  ASSERT_EQ(c.host.Count(L"PaneWantsToMimicFolder"), 1);
  EXPECT_EQ(c.host.Events.back().Name, L"PaneWantsToMimicFolder");
  EXPECT_EQ(c.host.Events.back().Text, L"3");
}

// The host may close the pane while the control asks it which panes are open: the control
// then asks no more and shows no menu.
TEST(MimicMenu, AHostThatClosesThePaneMeanwhileEndsTheMenu) {
  // While being asked about pane 1, this host destroys the control through its holder.
  struct ClosingHost : testsupport::FakeHost {
    ControlHolder* holder = nullptr;
    void IsPaneActive(short& pane, bool& result) override {
      FakeHost::IsPaneActive(pane, result);
      if (pane == 1) holder->Reset();
    }
  };
  testsupport::HostWindow window(400, 300);
  ControlHolder c(fbFolder);
  ASSERT_TRUE(c->CreateFrame(window.Handle()));
  ClosingHost host;
  host.holder = &c;
  // The raw pointer is taken before the call, since the holder no longer holds the control once
  // Reset has run.
  ZenloFileControl* control = c.Get();
  // Events go to this host rather than the holder's fake host, so the counts below are read from
  // it.
  control->AttachEvents(&host);
  ScriptedMenu menu;
  menu.choose = L"Make same as pane 1";
  control->ShowMimicMenu();
  EXPECT_EQ(menu.shown, 0);
  // Exactly two asks, panes 0 and 1: the control stops asking as soon as it has been destroyed.
  EXPECT_EQ(host.Count(L"IsPaneActive"), 2);
  EXPECT_EQ(host.Count(L"PaneWantsToMimicFolder"), 0);
}
