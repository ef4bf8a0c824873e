// The skin chooser used with the mouse in the running program: edits made by clicking swatches,
// then closed with unsaved edits and the question answered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "DesktopInput.h"
#include "Patience.h"
#include "ProgramRun.h"

namespace {

// Twips per pixel of this screen, as the program converts its design places.
int TwipsPerPixel() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? 1440 / dpi : 15;
}

COLORREF ScreenPixel(POINT p) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, p.x, p.y);
  ReleaseDC(nullptr, screen);
  return c;
}

bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= 4 && std::abs(GetGValue(a) - GetGValue(b)) <= 4 &&
         std::abs(GetBValue(a) - GetBValue(b)) <= 4;
}

// The visible top-level window of the run titled `title` (and owned by `owner` when given).
HWND ShownWindow(DWORD process, std::wstring_view title, HWND owner = nullptr) {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t text[64] = L"";
    GetWindowTextW(w, text, 64);
    if (pid == process && IsWindowVisible(w) && title == text &&
        (!owner || GetWindow(w, GW_OWNER) == owner))
      return w;
  }
  return nullptr;
}

HWND WaitForShown(DWORD process, std::wstring_view title, HWND owner, DWORD timeoutMs) {
  HWND found = nullptr;
  e2e::WaitUntil([&] { return (found = ShownWindow(process, title, owner)) != nullptr; },
                 timeoutMs);
  return found;
}

POINT Centre(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Click(POINT p) { e2e::RealLeftClick(p.x, p.y); }

// The middle of a swatch of the chooser, from its design place in twips inside the frame.
POINT Swatch(HWND chooser, int topInFrame) {
  const int t = TwipsPerPixel();
  POINT p{(135 + 120 + 645 / 2) / t, (420 + topInFrame + 345 / 2) / t};
  ClientToScreen(chooser, &p);
  return p;
}
constexpr int kProgramBackgroundTop = 300, kListBackgroundTop = 1140;

HWND OpenChooser(const e2e::ProgramRun& run) {
  RECT button{};
  if (!e2e::ReportRect(run.DescribePanes(), L"button", L"choosecolors", button)) return nullptr;
  e2e::RealLeftClick((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  return WaitForShown(run.ProcessId(), L"Skin Chooser...", nullptr, e2e::kPatience);
}

// How the user closes the chooser.
enum class Closing { CancelButton, EscKey };

struct Way {
  Closing how;
  bool openedBefore;  // the chooser was opened and closed once already
  bool byColourDialog;  // the edit made in the colour dialog, else by two swatch clicks
};

class SkinChooserInput : public testing::TestWithParam<Way> {};

void CloseChooser(HWND chooser, Closing how) {
  switch (how) {
    case Closing::CancelButton:
      Click(Centre(FindWindowExW(chooser, nullptr, L"BUTTON", L"Cancel")));
      break;
    case Closing::EscKey:
      e2e::RealKey(VK_ESCAPE);
      break;
  }
}

TEST_P(SkinChooserInput, NoToTheUnsavedQuestionRestoresTheSkinAndClosesTheChooser) {
  const std::wstring folder = e2e::MakeProgramFolder(e2e::BinFolder(), e2e::TempBase());
  ASSERT_FALSE(folder.empty());
  {
    e2e::ProgramRun run;
    ASSERT_TRUE(run.Start(folder));
    ASSERT_NE(e2e::WaitForPlacedMainWindow(run, e2e::kPatience), nullptr);
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience)) << "the program did not settle";
    HWND chooser = OpenChooser(run);
    ASSERT_NE(chooser, nullptr) << "the chooser did not open";
    if (GetParam().openedBefore) {
      // Unchanged, it closes without a question.
      ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
      CloseChooser(chooser, GetParam().how);
      ASSERT_TRUE(e2e::WaitUntil(
          [&] { return !ShownWindow(run.ProcessId(), L"Skin Chooser..."); }, e2e::kPatience));
      ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
      chooser = OpenChooser(run);
      ASSERT_NE(chooser, nullptr) << "the chooser did not open again";
    }
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
    const POINT from = Swatch(chooser, kProgramBackgroundTop);
    const POINT to = Swatch(chooser, kListBackgroundTop);
    const COLORREF picked = ScreenPixel(from), original = ScreenPixel(to);
    ASSERT_FALSE(Near(picked, original)) << "the skin's two colours must differ";

    if (GetParam().byColourDialog) {
      // "..." beside the swatch, then a new red typed into the dialog.
      const int t = TwipsPerPixel();
      POINT dots{(135 + 120 + 690 + 375 / 2) / t, (420 + kListBackgroundTop + 345 / 2) / t};
      ClientToScreen(chooser, &dots);
      Click(dots);
      HWND dialog = WaitForShown(run.ProcessId(), L"Color", chooser, e2e::kPatience);
      ASSERT_NE(dialog, nullptr) << "the colour dialog did not open";
      ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
      Click(Centre(GetDlgItem(dialog, 706)));  // red
      e2e::RealKey(VK_HOME);
      e2e::RealKeyWith(VK_SHIFT, VK_END);
      e2e::RealText(GetRValue(original) > 128 ? L"7" : L"250");
      e2e::RealKey(VK_TAB);
      ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
      Click(Centre(FindWindowExW(dialog, nullptr, L"BUTTON", L"OK")));
      EXPECT_TRUE(e2e::WaitUntil([&] { return !Near(ScreenPixel(to), original); }, e2e::kPatience))
          << "the swatch did not take the colour";
    } else {
      // Two clicks copy one swatch's colour onto the other.
      Click(from);
      ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
      Click(to);
      EXPECT_TRUE(e2e::WaitUntil([&] { return Near(ScreenPixel(to), picked); }, e2e::kPatience))
          << "the swatch did not take the colour";
    }
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));

    CloseChooser(chooser, GetParam().how);
    HWND box = WaitForShown(run.ProcessId(), L"Varnello", chooser, e2e::kPatience);
    ASSERT_NE(box, nullptr) << "no question about the unsaved edits";
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
    Click(Centre(FindWindowExW(box, nullptr, L"BUTTON", L"No")));
    EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, e2e::kPatience));
    EXPECT_TRUE(e2e::WaitUntil([&] { return !ShownWindow(run.ProcessId(), L"Skin Chooser..."); },
                               e2e::kPatience))
        << "the chooser stayed open";

    // Opened again, the chooser shows the skin's own colour: the edit was dropped.
    if (!ShownWindow(run.ProcessId(), L"Skin Chooser...")) {
      chooser = OpenChooser(run);
      ASSERT_NE(chooser, nullptr);
      EXPECT_TRUE(e2e::WaitUntil(
          [&] { return Near(ScreenPixel(Swatch(chooser, kListBackgroundTop)), original); }, e2e::kPatience));
    }
    EXPECT_EQ(run.Close(e2e::kPatience), 0);
  }
  e2e::RemoveProgramFolder(folder);
}

INSTANTIATE_TEST_SUITE_P(EachWayOfClosing, SkinChooserInput,
                         testing::Values(Way{Closing::CancelButton, false, false},
                                         Way{Closing::EscKey, false, false},
                                         Way{Closing::CancelButton, true, false},
                                         Way{Closing::EscKey, true, false},
                                         Way{Closing::CancelButton, false, true},
                                         Way{Closing::EscKey, true, true}));

}  // namespace
