// The splash and the About box of the real program, driven with real input: a quick tap of R at
// any moment of the splash's first cycle asks the reset question; the About box stays with its
// main window, comes forward when asked for again and opens again however it was closed; its
// acknowledgements open one window at a time.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "DesktopInput.h"
#include "GifFixtures.h"
#include "PaneRows.h"
#include "Patience.h"
#include "ProgramRun.h"
#include "TestFiles.h"

namespace {

struct Found {
  DWORD pid;
  std::wstring title;
  const wchar_t* className;  // null: any
  bool menuless;
  std::vector<HWND> windows;
};

// The run's visible top-level windows with this title (and class, when given); `menuless`
// leaves the main window out.
std::vector<HWND> ShownWindows(const e2e::ProgramRun& run, const std::wstring& title,
                               const wchar_t* className = nullptr, bool menuless = true) {
  Found f{run.ProcessId(), title, className, menuless, {}};
  EnumWindows(
      [](HWND w, LPARAM p) {
        auto& f = *reinterpret_cast<Found*>(p);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        wchar_t text[128] = L"", cls[64] = L"";
        GetWindowTextW(w, text, 128);
        GetClassNameW(w, cls, 64);
        if (pid == f.pid && IsWindowVisible(w) && f.title == text &&
            (!f.className || f.className == std::wstring(cls)) && !(f.menuless && GetMenu(w)))
          f.windows.push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&f));
  return f.windows;
}

// The window a user sees at the middle of `w`: `w` itself unless another covers it there.
bool SeenOnTop(HWND w) {
  RECT r{};
  if (!GetWindowRect(w, &r)) return false;
  HWND at = WindowFromPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  return at && GetAncestor(at, GA_ROOT) == w;
}

// Waits until `w` has stood still for a few looks: the window manager places new windows a
// moment after they show. For a window opened by a click, whose place follows the pointer's;
// one opened with the pointer parked waits for WaitForPlacedWindow instead.
void WaitUntilPlaced(HWND w) {
  RECT was{};
  GetWindowRect(w, &was);
  int still = 0;
  e2e::WaitUntil(
      [&] {
        RECT r{};
        GetWindowRect(w, &r);
        still = EqualRect(&r, &was) ? still + 1 : 0;
        was = r;
        Sleep(50);
        return still >= 4;
      },
      e2e::kPatience);
}

// A tap as a quick finger gives it: down, some 40 ms, up.
void Tap(WORD key) {
  INPUT down{}, up{};
  down.type = up.type = INPUT_KEYBOARD;
  down.ki.wVk = up.ki.wVk = key;
  up.ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(1, &down, sizeof down);
  Sleep(40);
  SendInput(1, &up, sizeof up);
}

// A quick tap of R at three moments of the splash's first cycle: as it shows, in the middle and
// near its end, when the main window's hidden parts have all been made ahead. Each time the
// system's question comes. The animation has 80 frames, so
// the cycle lasts at least 3.2 s however slow the machine: the taps come before its end.
TEST(SplashReset, AQuickTapOfRAsksTheQuestionEarlyMidCycleAndLate) {
  std::vector<vtest::GifFrame> frames(80);
  for (size_t i = 0; i < frames.size(); ++i) frames[i].Colour = 1 + static_cast<int>(i % 3);
  const std::string gif = vtest::MakeGif(8, 8, frames);
  const struct {
    const char* when;
    DWORD afterMs;  // after the splash holds the keys
  } taps[] = {{"early", 0}, {"mid-cycle", 1400}, {"late", 2500}};
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.when);
    const std::wstring folder = e2e::MakeProgramFolder(e2e::BinFolder(), e2e::TempBase());
    ASSERT_FALSE(folder.empty()) << "could not lay out a program folder";
    ASSERT_TRUE(e2e::WriteBytes(folder + L"\\ring6full.gif", gif));
    e2e::ProgramRun run;
    ASSERT_TRUE(run.Start(folder));
    HWND splash = nullptr;
    ASSERT_TRUE(e2e::WaitUntil([&] { return (splash = run.SplashWindow()) != nullptr; }, e2e::kPatience))
        << "no splash";
    ASSERT_TRUE(e2e::WaitForFocusWithin(splash, e2e::kPatience)) << "the splash never held the keys";
    const DWORD heldAt = GetTickCount();
    // The moment of the tap is the test's input: it is timed, nothing is judged by it.
    while (GetTickCount() - heldAt < tap.afterMs) Sleep(10);
    ASSERT_EQ(run.MainWindow(), nullptr) << "the cycle ended before the tap";
    Tap('R');
    HWND question = nullptr;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
          for (HWND w : ShownWindows(run, L"Varnello", L"#32770")) {
            HWND text = FindWindowExW(w, nullptr, L"Static", L"Do you want to reset Varnello?");
            if (text) question = w;
          }
          return question != nullptr;
        },
        e2e::kPatience))
        << "no reset question after a tap " << tap.when << " in the cycle";
    // No, from the keyboard, once the window manager has placed the box (the pointer is still
    // parked): its late move takes the keys elsewhere.
    ASSERT_TRUE(e2e::WaitForPlacedWindow(question, e2e::kPatience)) << "the question was not placed";
    ASSERT_TRUE(e2e::WaitForFocusWithin(question, e2e::kPatience)) << "the question does not hold the keys";
    e2e::RealKey('N');
    ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(question) || !IsWindowVisible(question); },
                               e2e::kPatience))
        << "N did not answer the question";
    ASSERT_NE(run.WaitForMainWindow(e2e::kPatience), nullptr) << "no main window after the question";
    EXPECT_EQ(run.Close(e2e::kPatience), 0);
    e2e::RemoveProgramFolder(folder);
  }
}

class AboutBox : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = e2e::MakeProgramFolder(e2e::BinFolder(), e2e::TempBase());
    ASSERT_FALSE(folder.empty()) << "could not lay out a program folder";
    ASSERT_TRUE(run.Start(folder));
    main = e2e::WaitForPlacedMainWindow(run, e2e::kPatience);
    ASSERT_NE(main, nullptr) << "no main window";
    started = true;
    ASSERT_TRUE(e2e::WaitUntil([&] { return run.SplashWindow() == nullptr; }, e2e::kPatience));
  }
  void TearDown() override {
    if (started) {
      EXPECT_EQ(run.Close(e2e::kPatience), 0);
    }
    if (!folder.empty()) e2e::RemoveProgramFolder(folder);
  }
  // Software > About Varnello... from the keyboard, in the main window; the pointer parked, so
  // that a new box goes where WaitForPlacedWindow looks for it.
  void ChooseAbout() {
    e2e::ParkPointerForPlacement();
    ASSERT_TRUE(e2e::WaitForFocusWithin(main, e2e::kPatience)) << "the main window does not hold the keys";
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
    RECT bar{}, item{};
    ASSERT_TRUE(e2e::ReportRect(run.DescribePanes(), L"menu", L"&Software", bar));
    e2e::RealKeyWith(VK_MENU, 'S');
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
          return e2e::ReportRect(run.DescribePanes(), L"item", L"&About Varnello...", item) &&
                 item.top >= bar.bottom;
        },
        e2e::kPatience))
        << "the Software menu did not open";
    e2e::RealKey('A');
  }
  // The About box: the program's menuless "Varnello" window that is no message box.
  std::vector<HWND> AboutBoxes() const {
    std::vector<HWND> out;
    for (HWND w : ShownWindows(run, L"Varnello")) {
      wchar_t cls[64] = L"";
      GetClassNameW(w, cls, 64);
      if (std::wstring(cls) != L"#32770") out.push_back(w);
    }
    return out;
  }
  HWND WaitForAbout() const {
    HWND about = nullptr;
    e2e::WaitUntil(
        [&] {
          const auto boxes = AboutBoxes();
          about = boxes.size() == 1 ? boxes.front() : nullptr;
          return about != nullptr;
        },
        e2e::kPatience);
    return about;
  }
  // A press on the empty end of the main window's toolbar: the main window comes forward.
  void ClickMainWindow() {
    HWND toolbar = FindWindowExW(main, nullptr, L"ToolbarWindow32", nullptr);
    ASSERT_NE(toolbar, nullptr);
    RECT bar{};
    GetWindowRect(toolbar, &bar);
    e2e::RealLeftClick(bar.right - 4, (bar.top + bar.bottom) / 2);
    ASSERT_TRUE(e2e::WaitForFocusWithin(main, e2e::kPatience)) << "the main window did not come forward";
  }

  std::wstring folder;
  e2e::ProgramRun run;
  HWND main = nullptr;
  bool started = false;
};

// The About box belongs to the main window: a click on the main window leaves it in front;
// About again brings the same box forward; after Alt+F4, or its own close button, About opens
// it again.
TEST_F(AboutBox, StaysInFrontOfItsWindowComesForwardAndOpensAgainAfterAnyClose) {
  ASSERT_NO_FATAL_FAILURE(ChooseAbout());
  HWND about = WaitForAbout();
  ASSERT_NE(about, nullptr) << "About opened no box";
  ASSERT_TRUE(e2e::WaitForPlacedWindow(about, e2e::kPatience)) << "the box was not placed";
  EXPECT_EQ(GetWindow(about, GW_OWNER), main) << "the box is not the main window's";

  ASSERT_NO_FATAL_FAILURE(ClickMainWindow());
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  EXPECT_TRUE(SeenOnTop(about)) << "a click on the main window buried the About box";

  ASSERT_NO_FATAL_FAILURE(ChooseAbout());
  EXPECT_TRUE(e2e::WaitForFocusWithin(about, e2e::kPatience)) << "About again did not bring the box forward";
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  EXPECT_EQ(AboutBoxes(), std::vector<HWND>{about}) << "About again made another box";
  EXPECT_TRUE(SeenOnTop(about));

  const struct {
    const char* how;
    bool altF4;
  } closes[] = {{"Alt+F4", true}, {"its close button", false}};
  for (const auto& close : closes) {
    SCOPED_TRACE(close.how);
    ASSERT_TRUE(e2e::WaitForFocusWithin(about, e2e::kPatience)) << "the box does not hold the keys";
    if (close.altF4) {
      e2e::RealKeyWith(VK_MENU, VK_F4);
    } else {
      HWND x = FindWindowExW(about, nullptr, L"BUTTON", nullptr);
      ASSERT_NE(x, nullptr) << "the About box has no close button";
      RECT r{};
      GetWindowRect(x, &r);
      e2e::RealLeftClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    ASSERT_TRUE(e2e::WaitUntil([&] { return AboutBoxes().empty(); }, e2e::kPatience))
        << close.how << " did not close the box";
    ASSERT_NO_FATAL_FAILURE(ChooseAbout());
    about = WaitForAbout();
    ASSERT_NE(about, nullptr) << "About opened nothing after " << close.how;
    ASSERT_TRUE(e2e::WaitForPlacedWindow(about, e2e::kPatience)) << "the box was not placed";
  }
}

// Two clicks on "Acknowledgements and Disclaimer..." leave one acknowledgements window, in
// front after the second even when the About box was pressed in between.
TEST_F(AboutBox, TheAcknowledgementsOpenOnceAndComeForwardOnASecondClick) {
  ASSERT_NO_FATAL_FAILURE(ChooseAbout());
  HWND about = WaitForAbout();
  ASSERT_NE(about, nullptr) << "About opened no box";
  ASSERT_TRUE(e2e::WaitForPlacedWindow(about, e2e::kPatience)) << "the box was not placed";
  RECT box{};
  GetWindowRect(about, &box);
  // The status line runs along the box's foot, below where the acknowledgements open.
  const POINT link{box.left + 60, box.bottom - 30};
  HWND acknow = nullptr;
  for (int click = 0; click < 2; ++click) {
    SCOPED_TRACE(click);
    if (click == 1) {
      // A press on the box's left edge, which the acknowledgements leave free: the box comes
      // forward.
      e2e::RealLeftClick(box.left + 8, (box.top + box.bottom) / 2);
      ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
    }
    // A place on the link that the acknowledgements leave uncovered.
    POINT at = link;
    for (at.x = box.left + 18; at.x < box.right - 20; at.x += 4)
      if (GetAncestor(WindowFromPoint(at), GA_ROOT) == about) break;
    ASSERT_LT(at.x, box.right - 20) << "the link is covered";
    e2e::RealLeftClick(at.x, at.y);
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
          const auto w = ShownWindows(run, L"Acknowledgements and Disclaimer");
          acknow = w.empty() ? nullptr : w.front();
          return acknow != nullptr;
        },
        e2e::kPatience))
        << "no acknowledgements window";
    WaitUntilPlaced(acknow);
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
    EXPECT_EQ(ShownWindows(run, L"Acknowledgements and Disclaimer").size(), 1u);
    EXPECT_TRUE(SeenOnTop(acknow)) << "the acknowledgements are not in front";
  }
}

}  // namespace
