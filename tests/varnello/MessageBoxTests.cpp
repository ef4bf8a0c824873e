// The program's message box: button sets, answers, the error suffix, its owner, nesting and size.
#include <gtest/gtest.h>

#include <algorithm>

#include "DrawnText.h"
#include "MasterFixture.h"

namespace {

using vtest::BoxAnswers;
using vtest::MasterTest;

TEST_F(MasterTest, ButtonSetsAndTheirAnswers) {
  struct Case {
    long set;
    std::vector<std::wstring> buttons;  // left to right
  } cases[] = {{0, {L"OK"}},
               {3, {L"OK"}},
               {-1, {L"OK"}},
               {1, {L"Yes", L"No"}},
               {2, {L"Yes", L"No", L"Cancel"}}};
  for (const Case& c : cases) {
    // Press each button in turn (1 = rightmost); the answer is its caption in capitals.
    for (int n = 1; n <= static_cast<int>(c.buttons.size()); ++n) {
      SCOPED_TRACE(testing::Message() << "set " << c.set << " button " << n);
      BoxAnswers boxes({BoxAnswers::Press(n)});
      std::wstring text = L"Question?";
      master->Message(text, c.set, L"");
      ASSERT_EQ(boxes.Seen.size(), 1u);
      EXPECT_EQ(boxes.Seen[0].Buttons, c.buttons);
      std::wstring want = c.buttons[c.buttons.size() - static_cast<size_t>(n)];
      for (auto& ch : want) ch = static_cast<wchar_t>(towupper(ch));
      EXPECT_EQ(master->MsgBoxAnswer, want);
    }
  }
}

TEST_F(MasterTest, ClosingWithoutAButtonLeavesNoAnswer) {
  master->MsgBoxAnswer = L"YES";
  BoxAnswers boxes({BoxAnswers::Close()});
  std::wstring text = L"Really?";
  master->Message(text, 1, L"");
  EXPECT_EQ(master->MsgBoxAnswer, L"");
}

TEST_F(MasterTest, TheRightmostButtonHasTheFocus) {
  BoxAnswers boxes({[](varnello::MessageBoxForm& box) {
    // Enter on a freshly opened box presses the focused button.
    SendMessageW(box.Handle(), WM_COMMAND, IDOK, 0);
  }});
  std::wstring text = L"Delete?";
  master->Message(text, 2, L"");
  EXPECT_EQ(master->MsgBoxAnswer, L"CANCEL");
}

TEST_F(MasterTest, ErrorSuffixOnlyWithAnErrorNumber) {
  BoxAnswers boxes({BoxAnswers::Press(1), BoxAnswers::Press(1)});
  std::wstring text = L"An error occurred while pasting the items.";
  master->Message(text, 0, L"", 53, L"File not found");
  const std::wstring want =
      L"An error occurred while pasting the items.\r\n\r\nThe system also returned the following "
      L"error information:\r\n\r\n53 - File not found";
  EXPECT_EQ(text, want);  // the caller's text carries it too
  std::wstring plain = L"Nothing to add.";
  master->Message(plain, 0, L"", std::nullopt, L"ignored without a number");
  ASSERT_EQ(boxes.Seen.size(), 2u);
  EXPECT_EQ(boxes.Seen[0].Text, want);
  EXPECT_EQ(boxes.Seen[1].Text, L"Nothing to add.");
}

TEST_F(MasterTest, TheBoxIsCentredOnItsOwner) {
  // A small form far from the main window; the box sticks out on both sides of it.
  HWND form = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 120, 200, 80, nullptr,
                              nullptr, nullptr, nullptr);
  master->RegisterForm(L"frmSkinChooser", form);
  auto centre = [](const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  RECT main{};
  GetWindowRect(master->Handle(), &main);
  struct Case {
    const wchar_t* owner;
    RECT on;
  } cases[] = {{L"FRMSKINCHOOSER", {100, 120, 300, 200}},
               {L"frmSkinChooser", {100, 120, 300, 200}},
               {L"", main},
               {L"frmNoSuchForm", main}};  // no such form: the main window
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.owner, c.owner + wcslen(c.owner)));
    BoxAnswers boxes({BoxAnswers::Press(1)});
    std::wstring text = L"Saved.";
    master->Message(text, 0, c.owner);
    ASSERT_EQ(boxes.Seen.size(), 1u);
    const POINT got = centre(boxes.Seen[0].Bounds), want = centre(c.on);
    EXPECT_LE(std::abs(got.x - want.x), 1);
    EXPECT_LE(std::abs(got.y - want.y), 1);
  }
  DestroyWindow(form);
}

TEST_F(MasterTest, AMessageRaisedWhileABoxIsOpenGetsItsOwnBox) {
  std::wstring innerAnswer;
  BoxAnswers boxes({
      [&](varnello::MessageBoxForm& outer) {
        // A list reports an error while the question is open.
        std::wstring text = L"The folder contents changed.";
        master->Message(text, 1, L"");
        innerAnswer = master->MsgBoxAnswer;
        EXPECT_TRUE(IsWindowVisible(outer.Handle()));
        outer.Press(2);  // "Yes" to the outer question
      },
      BoxAnswers::Press(1),  // "No" to the inner one
  });
  std::wstring question = L"Replace the file?";
  master->Message(question, 1, L"");
  ASSERT_EQ(boxes.Seen.size(), 2u);
  EXPECT_EQ(boxes.Seen[0].Text, L"Replace the file?");
  EXPECT_EQ(boxes.Seen[1].Text, L"The folder contents changed.");
  EXPECT_EQ(innerAnswer, L"NO");
  EXPECT_EQ(master->MsgBoxAnswer, L"YES");
}

// The box keeps its design size for a short text, grows with a longer one, never past the
// work area (its text then scrolls), and widens for long lines up to twice its text's width.
TEST(MessageBoxSize, GrowsWithItsTextUpToTheWorkArea) {
  using varnello::MessageBoxForm;
  auto px = [](int twips, bool x) {
    return tk::TwipsToPixels(twips, x ? tk::TwipsPerPixelX() : tk::TwipsPerPixelY());
  };
  const int textW = px(MessageBoxForm::kTextWidthTwips, true);
  const int textH = px(MessageBoxForm::kTextHeightTwips, false);
  const int aroundX = px(MessageBoxForm::kClientWidthTwips, true) - textW;
  const int aroundY = px(MessageBoxForm::kClientHeightTwips, false) - textH;
  const SIZE screen{1600, 960};
  struct Case {
    const char* name;
    int widest, height;  // what the text needs: its widest line, its wrapped height
    SIZE work;
    int wantW, wantH;  // the text's area
    bool scrolls;
  } cases[] = {
      {"a short text", 100, 15, screen, textW, textH, false},
      {"a long list", 100, 400, screen, textW, 404, false},
      {"longer than the screen", 100, 5000, screen, textW, 960 - aroundY, true},
      {"a long line", 600, 15, screen, 608, textH, false},
      {"a very long line", 3000, 15, screen, 2 * textW, textH, false},
      {"a very long line on a narrow screen", 3000, 15, SIZE{aroundX + 400, 960}, 400, textH, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int askedAt = -1;
    const varnello::BoxLayout got = varnello::MessageBoxLayout(
        c.widest, [&](int width) { return askedAt = width, c.height; }, c.work);
    EXPECT_EQ(got.TextWidth, c.wantW);
    EXPECT_EQ(got.TextHeight, c.wantH);
    EXPECT_EQ(got.Scrolls, c.scrolls);
    EXPECT_EQ(got.ClientWidth, c.wantW + aroundX);
    EXPECT_EQ(got.ClientHeight, c.wantH + aroundY);
    EXPECT_LE(got.ClientHeight, std::max<int>(c.work.cy, textH + aroundY));
    EXPECT_EQ(askedAt, c.wantW - 8);  // the text wraps inside the edit's own margins
  }
}

// Long lines and long words: every text shows whole in its box, as its control draws it.
TEST_F(MasterTest, TheBoxShowsItsWholeText) {
  const std::wstring pathLine(L"T:\\AN\\P\\P");
  const std::wstring texts[] = {
      L"Sorry, not everything could be moved.\r\n\r\nThese items were left out:\r\n\r\n" +
          pathLine +
          L" - It lies inside the folder of the same name it would be merged with, so the two "
          L"cannot be merged.",
      L"You have made changes to the skin but have not saved these changes.\r\n\r\nDo you wish "
      L"to save these changes now? (Choose 'No' to lose your changes.)",
      L"Please select an item that is not the root folder.",
      L"Sorry, the renaming could not be performed.\r\n\r\nThe system also returned the "
      L"following error information:\r\n\r\n183 - Cannot create a file when that file already "
      L"exists.",
      L"The file C:\\Users\\Someone\\Documents\\Projects of the year 2026\\Quarterly reports, "
      L"budgets and their drafts\\Summaries for the meeting in the autumn\\Minutes of the Monday "
      L"meetings (with the management).txt could not be opened.",
      L"C:\\" + std::wstring(120, L'w') + L"\\" + std::wstring(60, L'm') + L".txt",
  };
  for (const std::wstring& t : texts) {
    SCOPED_TRACE(std::string(t.begin(), t.end()));
    vtest::DrawnText drawn;
    BoxAnswers boxes({[&](varnello::MessageBoxForm& box) {
      HWND label = FindWindowExW(box.Handle(), nullptr, L"Static", nullptr);
      if (label) drawn = vtest::DrawnTextOf(label);
      box.Press(1);
    }});
    std::wstring text = t;
    master->Message(text, 2, L"");
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_EQ(drawn.Text, t);
    EXPECT_TRUE(drawn.Fits()) << vtest::Describe(drawn);
  }
}

}  // namespace
