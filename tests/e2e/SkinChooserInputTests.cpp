// The skin chooser used with the mouse in the running program: edits made by clicking swatches,
// then closed with unsaved edits and the question answered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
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

// How the user closes the chooser. (The window manager of the test session draws no title
// bar, so its close box cannot be clicked here; it sends the same close command as Alt+F4.)
enum class Closing { CancelButton, EscKey, AltF4 };
// How the user answers "No" to the question.
enum class Answer { ClickNo, TabToNoAndEnter, CancelFirstThenClickNo };
// How the skin was edited before closing.
enum class Edit { SwatchClicks, ColourDialog, Both, LoadFromListThenSwatchClicks };

struct Way {
  Closing how;
  bool openedBefore;  // the chooser was opened and closed once already
  Edit edit;
  Answer answer = Answer::ClickNo;
  int rounds = 1;  // times the chooser is opened, edited and closed with "No"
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
    case Closing::AltF4:
      e2e::RealKeyWith(VK_MENU, VK_F4);
      break;
  }
}

// Another skin from the list, loaded with the Load button: it becomes the current skin.
void LoadOtherSkin(const e2e::ProgramRun& run, HWND chooser) {
  HWND list = FindWindowExW(chooser, nullptr, L"LISTBOX", nullptr);
  ASSERT_NE(list, nullptr);
  const LRESULT other = SendMessageW(list, LB_GETCURSEL, 0, 0) == 0 ? 1 : 0;
  RECT item{};
  ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(other),
                         reinterpret_cast<LPARAM>(&item)),
            LB_ERR);
  POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(list, &at);
  Click(at);
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  Click(Centre(FindWindowExW(chooser, nullptr, L"BUTTON", L"Load")));
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
}

// Two clicks copy one swatch's colour onto the other.
void CopySwatch(const e2e::ProgramRun& run, POINT from, POINT to) {
  const COLORREF picked = ScreenPixel(from);
  Click(from);
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  Click(to);
  EXPECT_TRUE(e2e::WaitUntil([&] { return Near(ScreenPixel(to), picked); }, e2e::kPatience))
      << "the swatch did not take the colour";
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
}

// "..." beside the swatch, then a new red typed into the colour dialog.
void ChooseInDialog(const e2e::ProgramRun& run, HWND chooser, int swatchTop, POINT swatch) {
  const int t = TwipsPerPixel();
  POINT dots{(135 + 120 + 690 + 375 / 2) / t, (420 + swatchTop + 345 / 2) / t};
  ClientToScreen(chooser, &dots);
  const COLORREF before = ScreenPixel(swatch);
  Click(dots);
  HWND dialog = WaitForShown(run.ProcessId(), L"Color", chooser, e2e::kPatience);
  ASSERT_NE(dialog, nullptr) << "the colour dialog did not open";
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  Click(Centre(GetDlgItem(dialog, 706)));  // red
  e2e::RealKey(VK_HOME);
  e2e::RealKeyWith(VK_SHIFT, VK_END);
  e2e::RealText(GetRValue(before) > 128 ? L"7" : L"250");
  e2e::RealKey(VK_TAB);
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  Click(Centre(FindWindowExW(dialog, nullptr, L"BUTTON", L"OK")));
  EXPECT_TRUE(e2e::WaitUntil([&] { return !Near(ScreenPixel(swatch), before); }, e2e::kPatience))
      << "the swatch did not take the colour";
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
}

// Closes the chooser and waits for the question about the unsaved edits.
HWND AskToClose(const e2e::ProgramRun& run, HWND chooser, Closing how) {
  CloseChooser(chooser, how);
  HWND box = WaitForShown(run.ProcessId(), L"Varnello", chooser, e2e::kPatience);
  if (box) {
    EXPECT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  }
  return box;
}

bool Gone(HWND box) { return !IsWindow(box) || !IsWindowVisible(box); }

TEST_P(SkinChooserInput, NoToTheUnsavedQuestionRestoresTheSkinAndClosesTheChooser) {
  const Way way = GetParam();
  const std::wstring folder = e2e::MakeProgramFolder(e2e::BinFolder(), e2e::TempBase());
  ASSERT_FALSE(folder.empty());
  {
    e2e::ProgramRun run;
    ASSERT_TRUE(run.Start(folder));
    ASSERT_NE(e2e::WaitForPlacedMainWindow(run, e2e::kPatience), nullptr);
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience)) << "the program did not settle";
    HWND chooser = OpenChooser(run);
    ASSERT_NE(chooser, nullptr) << "the chooser did not open";
    if (way.openedBefore) {
      // Unchanged, it closes without a question.
      ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
      CloseChooser(chooser, way.how);
      ASSERT_TRUE(e2e::WaitUntil(
          [&] { return !ShownWindow(run.ProcessId(), L"Skin Chooser..."); }, e2e::kPatience));
      ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
      chooser = OpenChooser(run);
      ASSERT_NE(chooser, nullptr) << "the chooser did not open again";
    }
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
    COLORREF original = 0;
    for (int round = 0; round < way.rounds; ++round) {
      SCOPED_TRACE("round " + std::to_string(round + 1));
      if (round > 0) {
        ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
        chooser = OpenChooser(run);
        ASSERT_NE(chooser, nullptr) << "the chooser did not open again";
        ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
      }
      if (way.edit == Edit::LoadFromListThenSwatchClicks) {
        LoadOtherSkin(run, chooser);
        if (HasFatalFailure()) return;
      }
      const POINT from = Swatch(chooser, kProgramBackgroundTop);
      const POINT to = Swatch(chooser, kListBackgroundTop);
      original = ScreenPixel(to);
      ASSERT_FALSE(Near(ScreenPixel(from), original)) << "the skin's two colours must differ";
      if (way.edit != Edit::ColourDialog) CopySwatch(run, from, to);
      if (way.edit == Edit::ColourDialog || way.edit == Edit::Both)
        ChooseInDialog(run, chooser, kListBackgroundTop, to);
      if (HasFatalFailure()) return;

      HWND box = AskToClose(run, chooser, way.how);
      ASSERT_NE(box, nullptr) << "no question about the unsaved edits";
      if (way.answer == Answer::CancelFirstThenClickNo) {
        // Cancel keeps the chooser open with its edits; closing it again asks again.
        Click(Centre(FindWindowExW(box, nullptr, L"BUTTON", L"Cancel")));
        ASSERT_TRUE(e2e::WaitUntil([&] { return Gone(box); }, e2e::kPatience));
        ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
        ASSERT_NE(ShownWindow(run.ProcessId(), L"Skin Chooser..."), nullptr);
        box = AskToClose(run, chooser, way.how);
        ASSERT_NE(box, nullptr) << "no question the second time";
      }
      if (way.answer == Answer::TabToNoAndEnter) {
        // The focus starts on Cancel; one Tab takes it to No.
        e2e::RealKey(VK_TAB);
        ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
        e2e::RealKey(VK_RETURN);
      } else {
        Click(Centre(FindWindowExW(box, nullptr, L"BUTTON", L"No")));
      }
      EXPECT_TRUE(e2e::WaitUntil([&] { return Gone(box); }, e2e::kPatience));
      EXPECT_TRUE(e2e::WaitUntil(
          [&] { return !ShownWindow(run.ProcessId(), L"Skin Chooser..."); }, e2e::kPatience))
          << "the chooser stayed open";
      EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(chooser); }, e2e::kPatience))
          << "the chooser was hidden but not closed";
      if (HasFailure()) break;
    }

    // Opened again, the chooser shows the skin's own colour: the edit was dropped.
    if (!ShownWindow(run.ProcessId(), L"Skin Chooser...")) {
      ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
      chooser = OpenChooser(run);
      ASSERT_NE(chooser, nullptr);
      EXPECT_TRUE(e2e::WaitUntil(
          [&] { return Near(ScreenPixel(Swatch(chooser, kListBackgroundTop)), original); }, e2e::kPatience));
    }
    EXPECT_EQ(run.Close(30000), 0);
  }
  e2e::RemoveProgramFolder(folder);
}

INSTANTIATE_TEST_SUITE_P(
    EachWayOfClosing, SkinChooserInput,
    testing::Values(Way{Closing::CancelButton, false, Edit::SwatchClicks},
                    Way{Closing::EscKey, false, Edit::SwatchClicks},
                    Way{Closing::CancelButton, true, Edit::SwatchClicks},
                    Way{Closing::EscKey, true, Edit::SwatchClicks},
                    Way{Closing::CancelButton, false, Edit::ColourDialog},
                    Way{Closing::EscKey, true, Edit::ColourDialog},
                    Way{Closing::AltF4, false, Edit::SwatchClicks},
                    Way{Closing::AltF4, false, Edit::ColourDialog},
                    Way{Closing::CancelButton, false, Edit::Both},
                    Way{Closing::EscKey, false, Edit::Both},
                    Way{Closing::AltF4, false, Edit::Both},
                    Way{Closing::CancelButton, false, Edit::LoadFromListThenSwatchClicks},
                    Way{Closing::EscKey, false, Edit::LoadFromListThenSwatchClicks},
                    Way{Closing::CancelButton, false, Edit::SwatchClicks, Answer::TabToNoAndEnter},
                    Way{Closing::EscKey, false, Edit::SwatchClicks, Answer::TabToNoAndEnter},
                    Way{Closing::AltF4, false, Edit::ColourDialog, Answer::TabToNoAndEnter},
                    Way{Closing::CancelButton, false, Edit::Both, Answer::TabToNoAndEnter},
                    Way{Closing::CancelButton, false, Edit::SwatchClicks,
                        Answer::CancelFirstThenClickNo},
                    Way{Closing::EscKey, false, Edit::ColourDialog, Answer::CancelFirstThenClickNo},
                    Way{Closing::AltF4, false, Edit::Both, Answer::CancelFirstThenClickNo},
                    Way{Closing::CancelButton, false, Edit::SwatchClicks, Answer::ClickNo, 2},
                    Way{Closing::EscKey, false, Edit::ColourDialog, Answer::ClickNo, 2},
                    Way{Closing::AltF4, false, Edit::Both, Answer::TabToNoAndEnter, 2}));

}  // namespace
