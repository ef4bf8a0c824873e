// The options dialog on a started main window with recording lists: what each box, the limit
// and the buttons leave in the options and send to which lists.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "DesktopInput.h"
#include "MasterFixture.h"
#include "commands/MainMenu.h"
#include "settings/FileCountLimit.h"
#include "settings/OptionsForm.h"
#include "support/HostWindow.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Text.h"

namespace {

using vtest::MasterTest;

// Every test starts from a loaded main window with the options dialog already open, and `options`
// points at the dialog the master holds.
class OptionsTest : public MasterTest {
 protected:
  // Start-up comes first, so the dialog opens on a loaded window whose panes have lists to receive
  // the options.
  void SetUp() override {
    StartUp();
    Open();
  }
  // Tests call this again after closing the dialog, so `options` is read back from the master each
  // time instead of being kept from SetUp. The assertion ends only this helper when no dialog
  // exists.
  void Open() {
    master->ShowOptions();
    options = master->OptionsDialog();
    ASSERT_NE(options, nullptr);
  }
  // The loaded panes' tree and listing indexes.
  std::vector<short> Trees() const {
    std::vector<short> out;
    for (short i = 0; i < varnello::kPaneCount; ++i)
      if (master->Panes[i].Loaded) out.push_back(i);
    return out;
  }
  // Returns the value recording list `list` holds for property `name`, or null when that list
  // never received it. Tests use null to check that a property was never pushed.
  const zenlo::Variant* Sent(short list, const wchar_t* name) {
    const auto& p = lists[list].Properties;
    const auto at = p.find(name);
    return at == p.end() ? nullptr : &at->second;
  }
  // Closes the dialog the way its title-bar close box does, then pumps pending messages so the
  // close is handled before the test reads the master's state.
  void CloseBox() {
    SendMessageW(options->Handle(), WM_CLOSE, 0, 0);
    tk::PumpPendingMessages();
  }
  // Null until Open has run.
  varnello::frmOptions* options = nullptr;
};

// Checks the default page and default box values on opening, then checks that a second open from
// the menu brings forward the same dialog and window handle instead of making another.
TEST_F(OptionsTest, OpensOnTheGeneralPageFromTheOptionsAndOnlyOnce) {
  EXPECT_EQ(options->CurrentPage(), 1);
  EXPECT_EQ(options->lblGeneral.ForeColor(), varnello::frmOptions::kSelectedColor);
  EXPECT_TRUE(options->chk[0].Value());   // file icons on by default
  EXPECT_FALSE(options->chk[1].Value());
  EXPECT_FALSE(options->chk[2].Value());  // folder icons off
  EXPECT_TRUE(options->chk[3].Value());
  EXPECT_TRUE(options->optMin[0].Value());
  EXPECT_FALSE(options->optMin[1].Value());
  EXPECT_EQ(options->txtNumColor.Text(), L"50");
  // The main window stays enabled while the dialog is open.
  EXPECT_TRUE(IsWindowEnabled(master->Handle()));
  // Outer size as given, inside the work area of the main window's monitor.
  RECT r{};
  GetWindowRect(options->Handle(), &r);
  // The outer size is 6360 by 6870 twips, converted at the screen's twips per pixel. At 15 twips
  // per pixel that is 424 by 458 pixels.
  EXPECT_EQ(r.right - r.left, tk::TwipsToPixels(6360, tk::TwipsPerPixelX()));
  EXPECT_EQ(r.bottom - r.top, tk::TwipsToPixels(6870, tk::TwipsPerPixelY()));
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(master->Handle(), MONITOR_DEFAULTTONEAREST), &info);
  EXPECT_GE(r.left, info.rcWork.left);
  EXPECT_GE(r.top, info.rcWork.top);
  EXPECT_LE(r.right, info.rcWork.right);
  EXPECT_LE(r.bottom, info.rcWork.bottom);

  // The menu entry works and brings the same dialog forward.
  const HWND first = options->Handle();
  // The menu command goes through the main window's WM_COMMAND handling, as a real menu click
  // would.
  SendMessageW(master->Handle(), WM_COMMAND, varnello::mnuOptions, 0);
  EXPECT_EQ(master->OptionsDialog(), options);
  EXPECT_EQ(options->Handle(), first);
}

TEST_F(OptionsTest, TabLabelsSwapThePagesAndHoverOnlyOverTheOtherPage) {
  // A page is hidden by moving its controls past the right edge, not by hiding them. A left edge
  // at or beyond the client's right edge therefore means the control's page is not shown.
  auto visibleX = [&](tk::Window& w) { return tk::RectInParent(w.Handle()).left; };
  RECT client{};
  GetClientRect(options->Handle(), &client);
  EXPECT_LT(visibleX(options->chkNotifyFold), client.right);
  EXPECT_GE(visibleX(options->chk[0]), client.right);

  // Hovering over the selected tab keeps its selected colour. Hovering over the other tab gives it
  // the hover colour, and moving over the frame returns it to normal.
  options->lblGeneral_MouseMove();
  EXPECT_EQ(options->lblGeneral.ForeColor(), varnello::frmOptions::kSelectedColor);
  options->lblSpeed_MouseMove();
  EXPECT_EQ(options->lblSpeed.ForeColor(), varnello::frmOptions::kHoverColor);
  options->Frame1_MouseMove();
  EXPECT_EQ(options->lblSpeed.ForeColor(), varnello::frmOptions::kNormalColor);

  options->lblSpeed_Click();
  EXPECT_EQ(options->CurrentPage(), 2);
  EXPECT_LT(visibleX(options->chk[0]), client.right);
  EXPECT_GE(visibleX(options->chkNotifyFold), client.right);
  EXPECT_EQ(options->lblSpeed.ForeColor(), varnello::frmOptions::kSelectedColor);
  EXPECT_EQ(options->lblGeneral.ForeColor(), varnello::frmOptions::kNormalColor);
  const RECT before = tk::RectInParent(options->chk[0].Handle());
  // Clicking the tab of the page already shown moves nothing.
  options->lblSpeed_Click();
  EXPECT_TRUE(tk::SameRect(before, tk::RectInParent(options->chk[0].Handle())));
}

// The two pages stand in frames captioned with their names, each holding its page's controls;
// the shown page's frame is in view, the other's beyond the right edge.
TEST_F(OptionsTest, EachPageStandsInAFrameCaptionedWithItsName) {
  // Searches only the dialog's direct children for a visible group box with this caption. Longer
  // class names and captions are cut to the buffer sizes, which is enough for the captions sought.
  auto frame = [&](const wchar_t* caption) -> HWND {
    for (HWND c = GetWindow(options->Handle(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      wchar_t cls[32] = L"", text[64] = L"";
      GetClassNameW(c, cls, 32);
      GetWindowTextW(c, text, 64);
      const LONG_PTR style = GetWindowLongPtrW(c, GWL_STYLE);
      if (std::wstring(cls) == L"Button" && (style & BS_TYPEMASK) == BS_GROUPBOX &&
          std::wstring(text) == caption && IsWindowVisible(c))
        return c;
    }
    return nullptr;
  };
  // The check is strict, so a control that touches its frame's border counts as outside.
  auto inside = [](HWND inner, HWND outer) {
    const RECT i = tk::RectInParent(inner), o = tk::RectInParent(outer);
    return i.left > o.left && i.top > o.top && i.right < o.right && i.bottom < o.bottom;
  };
  const HWND general = frame(L"General"), speed = frame(L"Speed");
  ASSERT_NE(general, nullptr);
  ASSERT_NE(speed, nullptr);
  RECT client{};
  GetClientRect(options->Handle(), &client);
  const int tx = tk::TwipsPerPixelX(), ty = tk::TwipsPerPixelY();
  // The frame's place in pixels: the origin (1920, 210) and the size 4125 by 5460 twips are
  // converted one by one. At 15 twips per pixel this gives {128, 14, 403, 378}.
  const RECT place{tk::TwipsToPixels(1920, tx), tk::TwipsToPixels(210, ty),
                   tk::TwipsToPixels(1920, tx) + tk::TwipsToPixels(4125, tx),
                   tk::TwipsToPixels(210, ty) + tk::TwipsToPixels(5460, ty)};
  struct Page {
    long Number;
    HWND Shown, Hidden;
  };
  // Page 1, then 2, then 1 again, so swapping back is checked to restore the first page's frame.
  for (const Page& p : {Page{1, general, speed}, Page{2, speed, general}, Page{1, general, speed}}) {
    SCOPED_TRACE(testing::Message() << "page " << p.Number);
    options->ShowOptions(p.Number);
    const RECT shown = tk::RectInParent(p.Shown), hidden = tk::RectInParent(p.Hidden);
    EXPECT_TRUE(tk::SameRect(shown, place)) << vtest::Describe(shown);
    // The hidden frame lies past the right edge at the same size as the shown one.
    EXPECT_GE(hidden.left, client.right);
    EXPECT_EQ(hidden.right - hidden.left, shown.right - shown.left);
    EXPECT_EQ(hidden.bottom - hidden.top, shown.bottom - shown.top);
  }
  // Sample controls from each page must lie inside their own page's frame.
  for (tk::Window* w : {static_cast<tk::Window*>(&options->chkNotifyFold),
                        static_cast<tk::Window*>(&options->optMin[1]),
                        static_cast<tk::Window*>(&options->chkDefaultMoveOrCopy)})
    EXPECT_TRUE(inside(w->Handle(), general));
  for (tk::Window* w : {static_cast<tk::Window*>(&options->chk[0]),
                        static_cast<tk::Window*>(&options->chk[5]),
                        static_cast<tk::Window*>(&options->txtNumColor)})
    EXPECT_TRUE(inside(w->Handle(), speed));
}

// The limit's box shows its default whole, and a limit of five digits too, each with the caret
// after it and without scrolling its first digit away.
TEST_F(OptionsTest, TheLimitBoxShowsItsDefaultAndAFiveDigitLimitWhole) {
  options->ShowOptions(2);
  const HWND box = options->txtNumColor.Handle();
  EXPECT_EQ(options->txtNumColor.Text(), L"50");
  for (const std::wstring text : {L"50", L"99999"}) {
    SCOPED_TRACE(tk::ToUtf8(text));
    options->txtNumColor.SetText(text);
    const int length = static_cast<int>(text.size());
    // Puts the caret after the last digit and scrolls to it. A box too narrow for the text would
    // then scroll its first digit out of view.
    SendMessageW(box, EM_SETSEL, length, length);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
    RECT format{};
    // EM_GETRECT gives the formatting rectangle, the area inside the edit's margins where the text
    // is drawn.
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    HDC dc = GetDC(box);
    // The text is measured in the box's own font, and the old font is selected back before the DC
    // is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), length, &size);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    // Two pixels of room for the caret after the last digit.
    const int caret = 2;
    EXPECT_GE(format.right - format.left, size.cx + caret);
    // The low word is the x of the first character. It is cast to short because it goes negative
    // when the text has scrolled left.
    const LRESULT first = SendMessageW(box, EM_POSFROMCHAR, 0, 0);
    EXPECT_GE(static_cast<short>(LOWORD(first)), format.left);
  }
}

TEST_F(OptionsTest, ApplyReadsTheLimitStrictlyAndSendsTrackingToListingsOnly) {
  struct Case {
    const wchar_t* typed;
    std::int32_t limit;
    const wchar_t* shown;
  };
  // Each case gives the typed text, the limit Apply keeps and the text left in the box. Rejected
  // text gives a limit of 50 and resets the box to "50". Fractions keep their text but round to
  // even: 12.5 gives 12, 13.5 gives 14. 2147483648, one past the int32 maximum, is rejected.
  const Case cases[] = {
      {L"", 50, L"50"},
      {L"abc", 50, L"50"},
      {L"-1", 50, L"50"},
      {L"0", 0, L"0"},
      {L"12.5", 12, L"12.5"},
      {L"13.5", 14, L"13.5"},
      {L"2147483647", 2147483647, L"2147483647"},
      {L"2147483648", 50, L"50"},
      {L"1e3", 50, L"50"},
      {L"&H10", 50, L"50"},
      {L"1,5", 50, L"50"},
  };
  bool track = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(tk::ToUtf8(c.typed));
    // Start every case from another limit so a missing send shows.
    master->SendProperty(L"FileCountMax", std::int32_t{777});
    // Alternating `track` makes every Apply change both tracking options.
    track = !track;
    options->chkNotifyFile.SetValue(track);
    options->chkNotifyFold.SetValue(!track);
    options->txtNumColor.SetText(c.typed);
    options->Apply();
    EXPECT_EQ(master->Options.FileCountMax, c.limit);
    EXPECT_EQ(options->txtNumColor.Text(), c.shown);
    EXPECT_EQ(master->Options.TrackFileChanges, track);
    EXPECT_EQ(master->Options.TrackFoldChanges, !track);
    // A tree is at index i and its listing at i+100. Both get the limit and TrackFoldChanges, but
    // TrackFileChanges reaches the listing only; the tree always holds false.
    for (short tree : Trees()) {
      const short listing = static_cast<short>(tree + 100);
      ASSERT_NE(Sent(listing, L"FileCountMax"), nullptr);
      EXPECT_EQ(*Sent(listing, L"FileCountMax"), zenlo::Variant(c.limit));
      EXPECT_EQ(*Sent(tree, L"FileCountMax"), zenlo::Variant(c.limit));
      EXPECT_EQ(*Sent(listing, L"TrackFileChanges"), zenlo::Variant(track));
      EXPECT_EQ(*Sent(tree, L"TrackFileChanges"), zenlo::Variant(false));
      EXPECT_EQ(*Sent(tree, L"TrackFoldChanges"), zenlo::Variant(!track));
      EXPECT_EQ(*Sent(listing, L"TrackFoldChanges"), zenlo::Variant(!track));
    }
  }
}

TEST_F(OptionsTest, SpeedBoxesKeepOneTickPerPairAndActAtTheClick) {
  struct Case {
    std::vector<int> clicks;
    bool fileIcons, folderIcons, colour;
  };
  // Defaults: file icons on, folder icons off, colour coding off.
  const Case cases[] = {
      {{1}, false, false, false},        // "No" of a row that was on
      {{0}, false, false, false},        // clearing the ticked "Yes" ticks "No"
      {{1, 1}, true, false, false},      // and clicking "No" again switches it back
      {{3}, true, true, false},          // the ticked "No" clears and "Yes" takes over
      {{2, 2}, true, false, false},
      {{4}, true, false, true},
      {{4, 5, 3, 0}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.clicks));
    // Each case resets the options to their defaults and reopens the dialog, so the boxes start
    // from those defaults.
    master->Options.ShowFileIcons = true;
    master->Options.ShowFolderIcons = false;
    master->ShowColor(false);
    options->Close();
    tk::PumpPendingMessages();
    Open();
    // The log is cleared so the counts below see only this case's clicks.
    lists.Log.Calls.clear();
    for (int box : c.clicks) options->chk[static_cast<std::size_t>(box)].Press();
    // Exactly one box of each pair is ticked.
    for (std::size_t pair = 0; pair < 3; ++pair)
      EXPECT_NE(options->chk[pair * 2].Value(), options->chk[pair * 2 + 1].Value()) << pair;
    EXPECT_EQ(options->chk[0].Value(), c.fileIcons);
    EXPECT_EQ(options->chk[2].Value(), c.folderIcons);
    EXPECT_EQ(options->chk[4].Value(), c.colour);
    EXPECT_EQ(master->Options.ShowFileIcons, c.fileIcons);
    EXPECT_EQ(master->Options.ShowFolderIcons, c.folderIcons);
    EXPECT_EQ(master->Options.ColorCodingOn, c.colour);
    EXPECT_EQ(master->ColorMenuOn(), c.colour);
    for (short tree : Trees()) {
      for (short list : {tree, static_cast<short>(tree + 100)}) {
        EXPECT_EQ(*Sent(list, L"ShowFileIcons"), zenlo::Variant(c.fileIcons));
        EXPECT_EQ(*Sent(list, L"ShowFolderIcons"), zenlo::Variant(c.folderIcons));
        EXPECT_EQ(*Sent(list, L"ShowColor"), zenlo::Variant(c.colour));
        // Each click sends both icon options once.
        const auto calls = lists.Log.For(list);
        // Counts log entries that begin with the ShowFileIcons call (rfind at 0 is a prefix test).
        // Every click sends it once, even a click on a colour box.
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::wstring& s) {
                                  return s.rfind(L"ApplyProperty(ShowFileIcons,", 0) == 0;
                                }),
                  static_cast<std::ptrdiff_t>(c.clicks.size()));
      }
    }
  }
}

// Switching colour coding from the menu moves the ticks in the dialog but does not resend the icon
// options.
TEST_F(OptionsTest, FollowsColourCodingSwitchedOnTheMenuWithoutActing) {
  lists.Log.Calls.clear();
  SendMessageW(master->Handle(), WM_COMMAND, varnello::mnuColorOn, 0);
  EXPECT_TRUE(options->chk[4].Value());
  EXPECT_FALSE(options->chk[5].Value());
  EXPECT_FALSE(lists.Log.Has(L"0:ApplyProperty(ShowFileIcons,1)"));
  SendMessageW(master->Handle(), WM_COMMAND, varnello::mnuColorOff, 0);
  EXPECT_FALSE(options->chk[4].Value());
  EXPECT_TRUE(options->chk[5].Value());
}

TEST_F(OptionsTest, CloseBoxDropsTheApplyTimeOptionsWhileApplyAndOkKeepThem) {
  enum class Way { CloseBox, ApplyThenCloseBox, Ok };
  for (Way way : {Way::CloseBox, Way::ApplyThenCloseBox, Way::Ok}) {
    SCOPED_TRACE(static_cast<int>(way));
    // Resets the options and opens a dialog if the previous round left none. The close and reopen
    // below then give a fresh dialog that shows the reset values.
    master->Options = varnello::ProgramOptions{};
    master->ShowColor(false);
    if (!master->OptionsDialog()) Open();
    options = master->OptionsDialog();
    options->Close();
    tk::PumpPendingMessages();
    Open();
    options->chkNotifyFold.Press();
    options->chkNotifyFile.Press();
    options->chkChime.Press();
    options->chkDefaultMoveOrCopy.Press();
    options->txtNumColor.SetText(L"75");
    // The option button's value is set and its click handler is called directly.
    options->optMin[1].SetValue(true);
    options->optMin_Click(1);
    // The "No" box of file icons, which takes effect at once, whatever the way out.
    options->chk[1].Press();
    if (way == Way::ApplyThenCloseBox) options->cmdApply.Press();
    if (way == Way::Ok) {
      options->cmdOK.Press();
      tk::PumpPendingMessages();
    } else {
      CloseBox();
    }
    EXPECT_EQ(master->OptionsDialog(), nullptr);
    // Tracking, the chime, the default action and the limit reach the options only through Apply
    // or OK.
    const bool applied = way != Way::CloseBox;
    const varnello::ProgramOptions& o = master->Options;
    EXPECT_EQ(o.TrackFoldChanges, applied);
    EXPECT_EQ(o.TrackFileChanges, applied);
    EXPECT_EQ(o.TrackChime, applied);
    EXPECT_EQ(o.DefaultActionMove, applied);
    EXPECT_EQ(o.FileCountMax, applied ? 75 : 50);
    // Taken over at the click whatever the way out.
    EXPECT_FALSE(o.MinimizeToTaskBar);
    EXPECT_FALSE(o.ShowFileIcons);
    // Never pushed to the panes.
    EXPECT_EQ(Sent(100, L"DefaultActionMove"), nullptr);
    // Leaves a dialog open for the next round's close and for the end of the test.
    Open();
  }
}

// Form_Unload closes the dialog without applying the chime box that was pressed.
TEST_F(OptionsTest, ClosingTheMainWindowClosesTheDialogUnapplied) {
  options->chkChime.Press();
  master->Form_Unload();
  EXPECT_EQ(master->OptionsDialog(), nullptr);
  EXPECT_FALSE(master->Options.TrackChime);
}

TEST_F(OptionsTest, ChosenValuesSurviveARestart) {
  options->chkNotifyFile.Press();
  options->chkChime.Press();
  options->chkDefaultMoveOrCopy.Press();
  options->chk[3].Press();  // folder icons on
  options->chk[4].Press();  // colour coding on
  options->optMin[1].SetValue(true);
  options->optMin_Click(1);
  options->txtNumColor.SetText(L"250");
  options->cmdOK_Click();
  tk::PumpPendingMessages();
  master->Form_Unload();
  // A missing file reads as empty, and the size assertion below then fails. The loop splits on
  // CRLF. A final line without CRLF is kept, and a trailing CRLF adds no empty line: "a\r\nb"
  // gives "a" and "b".
  const std::string bytes = tk::ReadFileBytes(dir.File(L"user.usr")).value_or("");
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  ASSERT_GE(lines.size(), 17u);
  const std::vector<std::string> rows(lines.begin() + 8, lines.begin() + 17);
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "\"ShowColor\",#TRUE#,0,0,0,0",
                      "\"ShowFileIcons\",#TRUE#,0,0,0,0",
                      "\"ShowFolderIcons\",#TRUE#,0,0,0,0",
                      "\"FileCountMax\",250,0,0,0,0",
                      "\"MinimizeToTaskBar\",#FALSE#,0,0,0,0",
                      "\"TrackFoldChanges\",#FALSE#,0,0,0,0",
                      "\"TrackFileChanges\",#TRUE#,0,0,0,0",
                      "\"TrackChime\",#TRUE#,0,0,0,0",
                      "\"DefaultActionMove\",#TRUE#,0,0,0,0",
                  }));

  // A fresh Reporter is needed, because the first start left Loaded true and StartUp's assertion
  // would otherwise pass without a second load. The lists and log are cleared so the new master's
  // lists start empty.
  master.reset();
  DeleteFileW(dir.File(L"run.txt").c_str());
  lists.Lists.clear();
  lists.Log.Calls.clear();
  reporter = vtest::Reporter{};
  // The skins copied into the folder for the first start are still there.
  master = std::make_unique<varnello::Master>(dir.Path(), lists);
  StartUp();
  Open();
  EXPECT_TRUE(options->chk[0].Value());
  EXPECT_TRUE(options->chk[2].Value());
  EXPECT_TRUE(options->chk[4].Value());
  EXPECT_EQ(options->txtNumColor.Text(), L"250");
  EXPECT_TRUE(options->optMin[1].Value());
  EXPECT_FALSE(options->optMin[0].Value());
  EXPECT_FALSE(options->chkNotifyFold.Value());
  EXPECT_TRUE(options->chkNotifyFile.Value());
  EXPECT_TRUE(options->chkChime.Value());
  EXPECT_TRUE(options->chkDefaultMoveOrCopy.Value());
}

// Pumps this thread's messages until `done` holds; false after `timeoutMs`.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
  const DWORD start = GetTickCount();
  for (;;) {
    tk::PumpPendingMessages();
    if (done()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
}

// A real mouse click in screen coordinates, at mid-height. It lands at the horizontal centre, or
// `fromLeft` pixels in from the left edge.
void ClickOn(const tk::Window& control, int fromLeft = -1) {
  RECT r{};
  GetWindowRect(control.Handle(), &r);
  e2e::RealLeftClick(fromLeft < 0 ? (r.left + r.right) / 2 : r.left + fromLeft,
                     (r.top + r.bottom) / 2);
}

// Records the order of the tray calls, and reports 1 from ShellTrayAdd.
struct RecordingTray final : varnello::TrayIcon {
  std::vector<std::wstring> Calls;
  long ShellTrayAdd() override { return Calls.push_back(L"add"), 1; }
  void ShellTrayDelete() override { Calls.push_back(L"delete"); }
  void HookWindow(HWND) override { Calls.push_back(L"hook"); }
  void UnhookWindow() override { Calls.push_back(L"unhook"); }
};

TEST_F(OptionsTest, RealClicksAndKeysOnBothPagesThenTheTrayOnMinimise) {
  // The tray is set before the main window is shown, and the dialog is reopened over the shown
  // window. The foreground wait below matters because real input goes to the foreground window.
  options->Close();
  tk::PumpPendingMessages();
  RecordingTray tray;
  master->SetTray(&tray);
  master->Show();
  tk::PumpPendingMessages();
  Open();
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == options->Handle(); }));
  EXPECT_TRUE(testsupport::SaveWindowPicture(options->Handle(),
                                             testsupport::ScreenshotPath(L"options-general.bmp")));

  // The box of a check box or option button is at its left end.
  ClickOn(options->optMin[1], 7);
  // Real input arrives through messages, so each effect is waited for instead of checked at once.
  ASSERT_TRUE(PumpUntil([&] { return !master->Options.MinimizeToTaskBar; }));
  ClickOn(options->chkNotifyFile, 7);
  ClickOn(options->chkChime, 7);
  ASSERT_TRUE(PumpUntil([&] { return options->chkChime.Value(); }));
  EXPECT_TRUE(options->chkNotifyFile.Value());
  EXPECT_FALSE(master->Options.TrackFileChanges);  // not before Apply

  // Ten pixels in from the label's left edge.
  ClickOn(options->lblSpeed, 10);
  ASSERT_TRUE(PumpUntil([&] { return options->CurrentPage() == 2; }));
  ClickOn(options->chk[3], 7);  // folder icons: the ticked "No" hands over to "Yes"
  ASSERT_TRUE(PumpUntil([&] { return master->Options.ShowFolderIcons; }));
  EXPECT_FALSE(options->chk[3].Value());
  ClickOn(options->chk[4], 7);
  ASSERT_TRUE(PumpUntil([&] { return master->Options.ColorCodingOn; }));
  // The space bar on the focused "Yes" box clears it, and its "No" box takes the tick.
  e2e::RealKey(VK_SPACE);
  ASSERT_TRUE(PumpUntil([&] { return !master->Options.ColorCodingOn; }));
  EXPECT_TRUE(options->chk[5].Value());
  EXPECT_FALSE(options->chk[4].Value());

  RECT box{};
  GetWindowRect(options->txtNumColor.Handle(), &box);
  // A click near the right end puts the caret after the text. Four backspaces more than clear
  // "50", and then 1, 2, 0 are typed.
  e2e::RealLeftClick(box.right - 3, (box.top + box.bottom) / 2);
  for (int i = 0; i < 4; ++i) e2e::RealKey(VK_BACK);
  for (WORD key : {WORD{'1'}, WORD{'2'}, WORD{'0'}}) e2e::RealKey(key);
  ASSERT_TRUE(PumpUntil([&] { return options->txtNumColor.Text() == L"120"; }));
  EXPECT_TRUE(testsupport::SaveWindowPicture(options->Handle(),
                                             testsupport::ScreenshotPath(L"options-speed.bmp")));
  ClickOn(options->cmdApply);
  ASSERT_TRUE(PumpUntil([&] { return master->Options.FileCountMax == 120; }));
  EXPECT_TRUE(master->Options.TrackFileChanges);
  EXPECT_TRUE(master->Options.TrackChime);
  // The listing at index 100 holds what Apply sent.
  EXPECT_EQ(*Sent(100, L"FileCountMax"), zenlo::Variant(std::int32_t{120}));
  EXPECT_EQ(*Sent(100, L"TrackFileChanges"), zenlo::Variant(true));

  // Minimising now goes to the tray: the tray is asked for its icon.
  ShowWindow(master->Handle(), SW_MINIMIZE);
  ASSERT_TRUE(PumpUntil([&] { return !tray.Calls.empty(); }));
  EXPECT_EQ(tray.Calls.front(), L"add");
  // The tray is detached before the local RecordingTray goes out of scope.
  master->SetTray(nullptr);
}

// Rejected text gives no value. Surrounding spaces are allowed, and fractions round as in the
// dialog: 12.5 gives 12, 13.5 gives 14.
TEST(FileCountLimitFromSettings, ReadsTheSameStrictWay) {
  struct Case {
    const wchar_t* text;
    std::optional<std::int32_t> limit;
  };
  const Case cases[] = {{L"50", 50},         {L" 7 ", 7},        {L"12.5", 12},
                        {L"13.5", 14},       {L"1e3", {}},       {L"-1", {}},
                        {L"", {}},           {L"2147483648", {}}, {L"&H10", {}},
                        {L"1,5", {}},        {L".", {}},         {L"$5", {}}};
  for (const Case& c : cases)
    EXPECT_EQ(varnello::ReadFileCountLimit(c.text), c.limit) << tk::ToUtf8(c.text);
}

}  // namespace
