// The skin chooser's flows, answered through the input-box, message-box and dialog seams, with
// the skin files checked after each step; and the real system dialogs answered by a second
// thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <dlgs.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <thread>

#include "DesktopInput.h"
#include "MasterFixture.h"
#include "settings/CommonDialogs.h"
#include "settings/SkinChooser.h"
#include "settings/SkinFiles.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Gdi.h"
#include "toolkit/InputBox.h"
#include "toolkit/PathText.h"
#include "toolkit/SettingRecords.h"
#include "toolkit/Text.h"

namespace {

using varnello::SkinColours;
using vtest::BoxAnswers;
using vtest::MasterTest;
using Answer = std::optional<std::wstring>;

// Answers the input boxes in turn and records what they asked.
class InputAnswers {
 public:
  // Installs a seam that records each input box in Asked, then answers with the next scripted
  // entry. Once the script runs out, it fails the test and answers with nullopt, the same answer a
  // cancelled box gives. The lambda captures this, so the object must stay where it was built
  // while the seam is set.
  explicit InputAnswers(std::vector<Answer> answers) : answers_(std::move(answers)) {
    tk::SetInputBoxSeam([this](const tk::InputBoxRequest& r) -> Answer {
      Asked.push_back(r);
      if (next_ < answers_.size()) return answers_[next_++];
      ADD_FAILURE() << "unexpected input box: " << tk::ToUtf8(r.Prompt);
      return std::nullopt;
    });
  }
  // Clears the seam first, so no box that comes later reaches this object after it is gone. The
  // check then fails the test when fewer boxes came than answers were scripted. For example, with
  // the script {L"other", nullopt}, a flow that stopped after one box leaves next_ at 1 against a
  // size of 2.
  ~InputAnswers() {
    tk::SetInputBoxSeam(nullptr);
    EXPECT_EQ(next_, answers_.size()) << "input boxes left unasked";
  }
  std::vector<tk::InputBoxRequest> Asked;

 private:
  std::vector<Answer> answers_;
  std::size_t next_ = 0;
};

// Records every file dialog request and answers each one with the same path, so one object can
// answer any number of dialogs. nullopt stands for a cancelled dialog, as at the end of the import
// test.
class FileAnswer {
 public:
  explicit FileAnswer(Answer answer) {
    varnello::SetFileDialogSeam([this, answer](const varnello::FileDialogRequest& r) {
      Asked.push_back(r);
      return answer;
    });
  }
  ~FileAnswer() { varnello::SetFileDialogSeam(nullptr); }
  std::vector<varnello::FileDialogRequest> Asked;
};

// Records the colour each colour dialog is opened with and returns the fixed answer. An answer of
// -1 is how cancelling is scripted, the same value the real dialog returns when cancelled.
class ColourAnswer {
 public:
  explicit ColourAnswer(std::int32_t answer) {
    varnello::SetColorDialogSeam([this, answer](COLORREF initial) {
      Offered.push_back(initial);
      return answer;
    });
  }
  ~ColourAnswer() { varnello::SetColorDialogSeam(nullptr); }
  std::vector<COLORREF> Offered;
};

// Indices into the chooser's Picture1 swatch array. Swatches 3 and 4 are expected to be hidden.
constexpr int kListBackground = 1;  // swatch of ColorListBackground
constexpr int kMainText = 2;        // swatch of ColorListText

// Each test starts with two custom skins, "Old" and "Other", beside the shipped ones, and with the
// chooser already open on the current skin.
class ChooserTest : public MasterTest {
 protected:
  void SetUp() override {
    StartUp();
    // Write returns 0 on success. The folder tests compare its result with ERROR_ALREADY_EXISTS,
    // so a nonzero value is an error code.
    ASSERT_EQ(folder.Write(L"Old", SkinColours{}), 0u);
    ASSERT_EQ(folder.Write(L"Other", SkinColours{}), 0u);
    master->ColorChooser();
    // Chooser() is nullptr once the chooser has closed, which Open() relies on.
    chooser = master->SkinSet().Chooser();
    ASSERT_NE(chooser, nullptr);
  }
  // Both helpers look in the skins subfolder for the name plus ".vrk". Bytes gives "" for a
  // missing file, so comparing its result with Current() fails instead of throwing.
  bool Has(const std::wstring& name) const { return dir.Exists(L"skins\\" + name + L".vrk"); }
  std::string Bytes(const std::wstring& name) const {
    return tk::ReadFileBytes(dir.File(L"skins\\" + name + L".vrk")).value_or("");
  }
  // std::find matches the item text exactly, case included. The ASSERT returns only from this
  // helper, so the calling test goes on after a failure.
  void Select(const std::wstring& name) {
    const auto items = chooser->lstSkins.Items();
    const auto at = std::find(items.begin(), items.end(), name);
    ASSERT_NE(at, items.end()) << tk::ToUtf8(name);
    chooser->lstSkins.SetListIndex(static_cast<int>(at - items.begin()));
  }
  // Edits the list background through the colour dialog.
  void EditSwatch(std::int32_t colour = RGB(1, 2, 3)) {
    // The ColourAnswer lives only for this one click, so the seam is cleared before any later
    // dialog opens.
    ColourAnswer answer(colour);
    chooser->cmdChoose_Click(kListBackground);
  }
  // The bytes the current colours would be written as, compared with files on disk to show that a
  // save holds exactly what is on screen.
  std::string Current() const { return varnello::SkinFileBytes(master->Skin); }
  bool Open() const { return master->SkinSet().Chooser() != nullptr; }

  varnello::SkinFolder folder{dir.Path()};
  varnello::frmSkinChooser* chooser = nullptr;
};

const wchar_t kPunctuation[] = L"Please don't use unusual punctuation in the skin name.";

TEST_F(ChooserTest, OpensCentredWithASortedListOnTheCurrentSkinAndItsColours) {
  // The list is sorted without regard to case, so the custom "Old" and "Other" fall between
  // "grasshopper" and "ROXY".
  EXPECT_EQ(chooser->lstSkins.Items(),
            (std::vector<std::wstring>{L"Cloud 9", L"earl grey", L"grasshopper", L"Old", L"Other",
                                       L"ROXY", L"TRADITIONAL"}));
  EXPECT_EQ(chooser->lstSkins.Text(), L"Cloud 9");
  EXPECT_EQ(chooser->Picture1[kMainText].BackColor(),
            static_cast<std::int32_t>(master->Skin.ColorListText));
  EXPECT_FALSE(chooser->Changed());
  EXPECT_FALSE(chooser->Picture1[3].Visible());
  EXPECT_FALSE(chooser->Picture1[4].Visible());
  RECT mine{}, main{};
  GetWindowRect(chooser->Handle(), &mine);
  GetWindowRect(master->Handle(), &main);
  // The centres are compared within 1 pixel, because halving an odd sum of edges truncates.
  EXPECT_NEAR((mine.left + mine.right) / 2, (main.left + main.right) / 2, 1);
  EXPECT_NEAR((mine.top + mine.bottom) / 2, (main.top + main.bottom) / 2, 1);
  // Modeless: the main window stays usable.
  EXPECT_TRUE(IsWindowEnabled(master->Handle()));
}

// Measures each visible label's text in the label's own font. The text must fit the label's client
// width, and the label must end inside the frame and overlap no visible swatch.
TEST_F(ChooserTest, EveryLabelShowsItsWholeTextInsideTheFrame) {
  const RECT frame = tk::RectInParent(chooser->Frame1.Handle());
  std::vector<RECT> swatches;
  for (const auto& p : chooser->Picture1)
    if (IsWindowVisible(p.Handle())) swatches.push_back(tk::RectInParent(p.Handle()));
  int shown = 0;
  for (const auto& label : chooser->lblItem) {
    if (!IsWindowVisible(label.Handle())) continue;
    ++shown;
    const std::wstring text = label.Caption();
    SCOPED_TRACE(tk::ToUtf8(text));
    HDC dc = GetDC(label.Handle());
    // Selects the font the label reports through WM_GETFONT, so the width measured matches the
    // width drawn. The DC's old object is put back before the DC is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label.Handle(), WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(label.Handle(), dc);
    RECT client{};
    GetClientRect(label.Handle(), &client);
    EXPECT_LE(extent.cx, client.right);
    const RECT r = tk::RectInParent(label.Handle());
    EXPECT_LT(r.right, frame.right);
    for (const RECT& s : swatches) {
      RECT overlap{};
      EXPECT_FALSE(IntersectRect(&overlap, &r, &s));
    }
  }
  // The count guards the loop itself: if labels became hidden, the checks above would pass by
  // skipping them.
  EXPECT_EQ(shown, 26);
}

TEST_F(ChooserTest, SaveRefusesProtectedAndOddNamesThenWritesAndAsksBeforeReplacing) {
  // The edit is applied at once to the master skin and to list 100's properties, and it marks the
  // skin as changed.
  EditSwatch();
  EXPECT_EQ(master->Skin.ColorListBackground, RGB(1, 2, 3));
  EXPECT_EQ(lists[100].Properties.at(L"ColorListBackground"),
            zenlo::Variant(static_cast<std::int32_t>(RGB(1, 2, 3))));
  EXPECT_TRUE(chooser->Changed());
  {
    // Each name gets one box: "earl GREY" matches a shipped skin with case ignored, "a.b" has
    // punctuation, and "Night" is accepted. After a refusal, the next box is prefilled with the
    // name just refused, as Asked[1] and Asked[2] show.
    InputAnswers names({L"earl GREY", L"a.b", L"Night"});
    BoxAnswers boxes({BoxAnswers::Press(1), BoxAnswers::Press(1)});
    chooser->cmdSave_Click();
    ASSERT_EQ(boxes.Seen.size(), 2u);
    EXPECT_EQ(boxes.Seen[0].Text,
              L"Sorry, you cannot save over any of the default skins.\r\n\r\nPlease use a "
              L"different name.");
    EXPECT_EQ(boxes.Seen[1].Text, kPunctuation);
    ASSERT_EQ(names.Asked.size(), 3u);
    EXPECT_EQ(names.Asked[0].Title, L"Save Current Skin");
    EXPECT_EQ(names.Asked[0].Prompt, L"Please provide a name for this skin:");
    EXPECT_EQ(names.Asked[0].Default, L"");
    EXPECT_EQ(names.Asked[1].Default, L"earl GREY");
    EXPECT_EQ(names.Asked[2].Default, L"a.b");
    ASSERT_TRUE(names.Asked[0].Position.has_value());
    RECT r{};
    GetWindowRect(chooser->Handle(), &r);
    EXPECT_EQ(names.Asked[0].Position->x, r.left + 33);  // 500 twips
  }
  // A successful save writes exactly the current colours, makes the new name current, selects it
  // in the list and clears Changed.
  EXPECT_EQ(Bytes(L"Night"), Current());
  EXPECT_EQ(master->Options.SkinName, L"Night");
  EXPECT_EQ(chooser->lstSkins.Text(), L"Night");
  EXPECT_FALSE(chooser->Changed());

  // Saving over another custom skin asks; No asks for a name again.
  EditSwatch(RGB(7, 7, 7));
  const std::string other = Bytes(L"Other");
  {
    // "other" matches the existing "Other" with case ignored, so a Yes/No question comes. Going by
    // the button comments in these tests, Press(1) picks the last button, here No. The name is
    // then asked again, and nullopt ends the save without writing.
    InputAnswers names({L"other", std::nullopt});
    BoxAnswers boxes({BoxAnswers::Press(1)});
    EXPECT_FALSE(chooser->SaveSkin(L""));
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_EQ(boxes.Seen[0].Buttons, (std::vector<std::wstring>{L"Yes", L"No"}));
  }
  EXPECT_EQ(Bytes(L"Other"), other);
  EXPECT_TRUE(chooser->Changed());
}

TEST_F(ChooserTest, AFailedWriteIsReportedAndTheEditsStayUnsaved) {
  EditSwatch();
  // A folder where the file should go: the write cannot replace it.
  ASSERT_TRUE(CreateDirectoryW(dir.File(L"skins\\Blocked.vrk").c_str(), nullptr));
  InputAnswers names({L"Blocked"});
  BoxAnswers boxes({BoxAnswers::Press(1)});
  EXPECT_FALSE(chooser->SaveSkin(L""));
  ASSERT_EQ(boxes.Seen.size(), 1u);
  EXPECT_NE(boxes.Seen[0].Text.find(L"could not be saved"), std::wstring::npos);
  EXPECT_TRUE(chooser->Changed());
  // The current name stays at the upper-cased name of the skin in use, because the failed save
  // changes nothing.
  EXPECT_EQ(master->Options.SkinName, L"CLOUD 9");
}

TEST_F(ChooserTest, ResaveWritesTheNewFileFirstAndKeepsTheOldOneWhenThatFails) {
  EditSwatch();
  const std::string old = Bytes(L"Old");
  // Resave works on the selected skin, not on the skin in use.
  Select(L"Old");
  ASSERT_TRUE(CreateDirectoryW(dir.File(L"skins\\Blocked.vrk").c_str(), nullptr));
  {
    // "ROXY" is refused as a shipped skin, and the write of "Blocked" fails. Both boxes are
    // prefilled with "Old", the selected skin's name, not with the name just typed.
    InputAnswers names({L"ROXY", L"Blocked"});
    BoxAnswers boxes({BoxAnswers::Press(1), BoxAnswers::Press(1)});
    chooser->cmdResave_Click();
    EXPECT_EQ(boxes.Seen[0].Text,
              L"Sorry, you cannot resave over any of the default skins.\r\n\r\nPlease use a "
              L"different name.");
    EXPECT_EQ(names.Asked[0].Title, L"Resave skin...");
    EXPECT_EQ(names.Asked[0].Default, L"Old");
    EXPECT_EQ(names.Asked[1].Default, L"Old");
  }
  // The old file is untouched after the failed write, which shows the new file is written before
  // the old one is removed.
  EXPECT_EQ(Bytes(L"Old"), old);
  EXPECT_TRUE(chooser->Changed());

  // Onto another custom skin: asked, then that file holds the colours and the old one goes.
  Select(L"Old");
  {
    InputAnswers names({L"Other"});
    // Press(2) is Yes on the Yes/No question about replacing "Other".
    BoxAnswers boxes({BoxAnswers::Press(2)});
    chooser->cmdResave_Click();
  }
  EXPECT_EQ(Bytes(L"Other"), Current());
  EXPECT_FALSE(Has(L"Old"));
  EXPECT_EQ(master->Options.SkinName, L"Other");
  EXPECT_FALSE(chooser->Changed());

  // Under its own name: replaced without a question.
  EditSwatch(RGB(9, 9, 9));
  Select(L"Other");
  {
    InputAnswers names({L"Other"});
    // Resaving under the selected skin's own name brings no question. Any box would go unscripted
    // here.
    chooser->cmdResave_Click();
  }
  EXPECT_EQ(Bytes(L"Other"), Current());

  Select(L"grasshopper");
  // For a shipped skin, the refusal comes before any name is asked.
  BoxAnswers refused({BoxAnswers::Press(1)});
  chooser->cmdResave_Click();
  EXPECT_EQ(refused.Seen.at(0).Text, L"Sorry, you cannot resave any of the default skins.");
}

TEST_F(ChooserTest, RenameRefusesTakenNamesAndFollowsTheCurrentSkin) {
  ASSERT_TRUE(master->LoadSkin(L"Old"));
  Select(L"Old");
  const std::string old = Bytes(L"Old");
  {
    // The script tests punctuation, a shipped name, a taken name (the message repeats the text as
    // typed, "OTHER") and finally an accepted name. The fourth box is still prefilled with "Old",
    // the selected skin's name.
    InputAnswers names({L"x/y", L"Cloud 9", L"OTHER", L"Newer"});
    BoxAnswers boxes({BoxAnswers::Press(1), BoxAnswers::Press(1), BoxAnswers::Press(1)});
    chooser->cmdRename_Click();
    ASSERT_EQ(boxes.Seen.size(), 3u);
    EXPECT_EQ(boxes.Seen[0].Text, kPunctuation);
    EXPECT_EQ(boxes.Seen[1].Text,
              L"Sorry, you cannot use the name of any of the default skins.\r\n\r\nPlease use a "
              L"different name.");
    EXPECT_EQ(boxes.Seen[2].Text,
              L"You already have a skin by that name (OTHER).\r\n\r\nPlease use a different "
              L"name.");
    EXPECT_EQ(names.Asked[3].Default, L"Old");
  }
  EXPECT_FALSE(Has(L"Old"));
  EXPECT_EQ(Bytes(L"Newer"), old);
  // The renamed skin was the one in use, so the current name follows the new name.
  EXPECT_EQ(master->Options.SkinName, L"Newer");
  EXPECT_EQ(chooser->lstSkins.Text(), L"Newer");

  Select(L"ROXY");
  BoxAnswers refused({BoxAnswers::Press(1)});
  chooser->cmdRename_Click();
  EXPECT_EQ(refused.Seen.at(0).Text, L"Sorry, you cannot rename any of the default skins.");
}

TEST_F(ChooserTest, DeletingTheCurrentSkinKeepsItsNameAndColours) {
  // "Old" is rewritten with a colour of its own so the test can show those colours stay after the
  // file is deleted.
  SkinColours old;
  old.ColorListText = RGB(9, 8, 7);
  ASSERT_EQ(folder.Write(L"Old", old), 0u);
  ASSERT_TRUE(master->LoadSkin(L"Old"));
  Select(L"Old");
  {
    // The first answer, No, must keep the file.
    BoxAnswers boxes({BoxAnswers::Press(1)});  // No
    chooser->cmdDel_Click();
    EXPECT_EQ(boxes.Seen.at(0).Text, L"Are you sure you want to delete the skin: Old ?");
  }
  EXPECT_TRUE(Has(L"Old"));
  {
    BoxAnswers boxes({BoxAnswers::Press(2)});  // Yes
    chooser->cmdDel_Click();
  }
  EXPECT_FALSE(Has(L"Old"));
  EXPECT_EQ(master->Options.SkinName, L"OLD");
  EXPECT_EQ(master->Skin.ColorListText, RGB(9, 8, 7));
  // The list keeps no selection, because the deleted name has no item left to select.
  EXPECT_EQ(chooser->lstSkins.ListIndex(), -1);
  // The settings keep the deleted skin's name: the next start reports it.
  master->SaveSettings();
  // Searches the saved settings file for the whole SkinName record with the upper-cased name.
  EXPECT_NE(tk::ReadFileBytes(master->Settings().Location().SettingsFile())
                .value_or("")
                .find("\"SkinName\",\"OLD\",0,0,0,0"),
            std::string::npos);

  Select(L"Cloud 9");
  BoxAnswers refused({BoxAnswers::Press(1)});
  chooser->cmdDel_Click();
  EXPECT_EQ(refused.Seen.at(0).Text, L"Sorry, you cannot delete any of the default skins.");
  EXPECT_TRUE(Has(L"Cloud 9"));
}

TEST_F(ChooserTest, ImportTakesExistingSkinFilesOnlyAndNeverOverwrites) {
  vtest::TempDir outside;
  SkinColours night;
  night.ColorListText = RGB(0, 0, 200);
  // Each file gets the same colours under a different name: a foreign extension, no extension, a
  // name taken by a custom skin with case ignored, a file holding no colour records, and a name
  // that keeps a dot once ".vrk" is removed.
  outside.Write(L"Night.txt", varnello::SkinFileBytes(night));
  outside.Write(L"Plain", varnello::SkinFileBytes(night));
  outside.Write(L"old.vrk", varnello::SkinFileBytes(night));
  outside.Write(L"empty.vrk", "\"SkinName\",\"x\",0,0,0,0\r\n");
  outside.Write(L"my.skin.vrk", varnello::SkinFileBytes(night));
  const std::string oldBytes = Bytes(L"Old");
  struct Case {
    std::wstring file;
    std::wstring message;  // start of the message, empty for none
    std::wstring imported;
  } cases[] = {
      {L"Night.txt", L"", L"Night"},
      {L"Plain", L"", L"Plain"},
      {L"old.vrk", L"You already have a skin by that name (old).\r\n\r\nPlease delete or rename "
                   L"the existing skin first if you wish to import the new one.", L""},
      {L"empty.vrk", L"The file ", L""},
      {L"my.skin.vrk", L"The file ", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tk::ToUtf8(c.file));
    // Each case sets up a fresh dialog answer and scripts a box only when a message is expected,
    // so an unexpected box shows up as unscripted.
    FileAnswer file(outside.File(c.file));
    std::vector<BoxAnswers::Action> answers;
    if (!c.message.empty()) answers.push_back(BoxAnswers::Press(1));
    BoxAnswers boxes(answers);
    chooser->cmdImport_Click();
    ASSERT_EQ(file.Asked.size(), 1u);
    EXPECT_FALSE(file.Asked[0].Save);
    EXPECT_EQ(file.Asked[0].Title, L"Import Varnello Skin");
    if (!c.message.empty()) {
      // rfind(message, 0) == 0 is a starts-with test. For "The file " only the start of the
      // message is fixed.
      EXPECT_EQ(boxes.Seen.at(0).Text.rfind(c.message, 0), 0u);
    }
    if (!c.imported.empty()) {
      EXPECT_EQ(Bytes(c.imported), varnello::SkinFileBytes(night));
      const auto items = chooser->lstSkins.Items();
      EXPECT_NE(std::find(items.begin(), items.end(), c.imported), items.end());
    }
  }
  EXPECT_EQ(Bytes(L"Old"), oldBytes);
  EXPECT_FALSE(Has(L"empty"));
  // None of the imports changed the colours in use.
  EXPECT_NE(master->Skin.ColorListText, RGB(0, 0, 200));  // importing does not load
  // A cancelled dialog, with no box scripted for it.
  FileAnswer cancelled(std::nullopt);
  chooser->cmdImport_Click();
}

TEST_F(ChooserTest, ExportCopiesTheSelectedSkin) {
  vtest::TempDir outside;
  Select(L"earl grey");
  {
    FileAnswer file(outside.File(L"out.vrk"));
    chooser->cmdExport_Click();
    ASSERT_EQ(file.Asked.size(), 1u);
    EXPECT_TRUE(file.Asked[0].Save);
    // The save dialog is offered the selected skin's name with the extension.
    EXPECT_EQ(file.Asked[0].FileName, L"earl grey.vrk");
  }
  // The exported file is a byte-for-byte copy. value_or("?") keeps a missing file from matching an
  // empty skin.
  EXPECT_EQ(tk::ReadFileBytes(outside.File(L"out.vrk")).value_or("?"), Bytes(L"earl grey"));
  chooser->lstSkins.SetListIndex(-1);
  BoxAnswers boxes({BoxAnswers::Press(1)});
  chooser->cmdExport_Click();
  EXPECT_EQ(boxes.Seen.at(0).Text, L"Please select a skin to export first.");
}

TEST_F(ChooserTest, ClosingWithUnsavedChangesAsks) {
  // Loading from the list, or changing a colour and back, leaves nothing unsaved.
  Select(L"ROXY");
  // Loading from the list sets the name in use and, like a save, leaves nothing unsaved.
  chooser->cmdLoad_Click();
  EXPECT_EQ(master->Options.SkinName, L"ROXY");
  const std::int32_t roxy = chooser->Picture1[kListBackground].BackColor();
  EditSwatch();
  // Changed compares the colours with the loaded skin, not the number of edits made, so setting
  // the colour back clears it.
  EditSwatch(roxy);
  EXPECT_FALSE(chooser->Changed());

  EditSwatch();
  const std::wstring question =
      L"You have made changes to the skin but have not saved these changes.\r\n\r\nDo you wish "
      L"to save these changes now? (Choose 'No' to lose your changes.)";
  {
    // On this Yes/No/Cancel question, Press(1) is Cancel and keeps the chooser open.
    BoxAnswers boxes({BoxAnswers::Press(1)});  // Cancel
    chooser->cmdCancel_Click();
    EXPECT_EQ(boxes.Seen.at(0).Text, question);
    EXPECT_EQ(boxes.Seen.at(0).Buttons, (std::vector<std::wstring>{L"Yes", L"No", L"Cancel"}));
  }
  // Runs any queued messages first, so a close that is still pending would already have happened
  // by the time Open() is checked.
  tk::PumpPendingMessages();
  EXPECT_TRUE(Open());
  {
    // Yes, then no name: not saved; keep the changes.
    InputAnswers names({std::nullopt});
    // Press(3) is Yes and starts a save. The name box is cancelled, and the follow-up question is
    // answered with its last button, which keeps the changes.
    BoxAnswers boxes({BoxAnswers::Press(3), BoxAnswers::Press(1)});
    chooser->cmdOK_Click();
    EXPECT_EQ(boxes.Seen.at(1).Text,
              L"Skin not saved.\r\n\r\nDo you wish to lose your changes?");
  }
  tk::PumpPendingMessages();
  EXPECT_TRUE(Open());
  {
    // No drops the edits and reloads the skin file, so the list background returns to the ROXY
    // colour.
    BoxAnswers boxes({BoxAnswers::Press(2)});  // No: the current skin's file comes back
    chooser->cmdCancel_Click();
  }
  tk::PumpPendingMessages();
  EXPECT_FALSE(Open());
  EXPECT_EQ(static_cast<std::int32_t>(master->Skin.ColorListBackground), roxy);
}

TEST_F(ChooserTest, TwoClicksCopyAColourSystemColoursIncluded) {
  // The list background of this skin is a system colour, which reads as a negative number once
  // cast to int32.
  ASSERT_TRUE(master->LoadSkin(L"TRADITIONAL"));
  const std::int32_t windowColour = chooser->Picture1[kListBackground].BackColor();
  ASSERT_LT(windowColour, 0);  // a system colour
  // The first click picks a swatch, and the second click copies its colour onto the swatch clicked
  // next.
  chooser->Picture1_Click(kListBackground);
  chooser->Picture1_Click(kMainText);
  EXPECT_EQ(static_cast<std::int32_t>(master->Skin.ColorListText), windowColour);
  EXPECT_EQ(chooser->Picture1[kMainText].BackColor(), windowColour);
  // The colour dialog is offered the colour the system colour stands for.
  ColourAnswer cancel(-1);
  chooser->cmdChoose_Click(kListBackground);
  // tk::SkinColour resolves the system colour to the colour it shows. An answer of -1 leaves the
  // swatch as it was.
  EXPECT_EQ(cancel.Offered.at(0), tk::SkinColour(windowColour));
  EXPECT_EQ(chooser->Picture1[kListBackground].BackColor(), windowColour);

  // Twice on one swatch: unchanged, applied again.
  const auto applied = lists.Log.Calls.size();
  chooser->Picture1_Click(kMainText);
  chooser->Picture1_Click(kMainText);
  EXPECT_EQ(chooser->Picture1[kMainText].BackColor(), windowColour);
  EXPECT_GT(lists.Log.Calls.size(), applied);
}

TEST_F(ChooserTest, ALoadElsewhereRefreshesTheSwatches) {
  EditSwatch();
  // The toolbar button loads another skin. The swatches follow it, and since the loaded file is
  // now what they show, Changed clears.
  ASSERT_TRUE(master->Commands().RunButton(L"skinsecond"));
  EXPECT_EQ(chooser->Picture1[kListBackground].BackColor(),
            static_cast<std::int32_t>(master->Skin.ColorListBackground));
  EXPECT_FALSE(chooser->Changed());
}

TEST_F(ChooserTest, ClosingTheMainWindowOffersUnsavedEditsBeforeTheSettingsAreSaved) {
  EditSwatch();
  InputAnswers names({L"At Exit"});
  // Press(2) is Yes on the Yes/No offer to save.
  BoxAnswers boxes({BoxAnswers::Press(2)});  // Yes
  master->RequestClose();
  ASSERT_EQ(boxes.Seen.size(), 1u);
  EXPECT_EQ(boxes.Seen[0].Buttons, (std::vector<std::wstring>{L"Yes", L"No"}));
  EXPECT_EQ(names.Asked.at(0).Prompt,
            L"You have changed the skin but have not yet saved it. Please provide a name for this "
            L"skin now:");
  EXPECT_EQ(Bytes(L"At Exit"), Current());
  const std::string settings =
      tk::ReadFileBytes(master->Settings().Location().SettingsFile()).value_or("");
  // The settings file holds the name just saved, so the skin was saved before the settings were
  // written.
  EXPECT_NE(settings.find("\"SkinName\",\"At Exit\""), std::string::npos);
}

TEST_F(ChooserTest, EscClosesAsCancelDoesAskingAboutUnsavedEdits) {
  // Brings the chooser to the front and waits until it is in the foreground. Focus goes to the
  // list so the real Esc key reaches the chooser's own keyboard handling.
  auto pressEsc = [&] {
    SetForegroundWindow(chooser->Handle());
    ASSERT_TRUE(tk::PumpUntil([&] { return GetForegroundWindow() == chooser->Handle(); }, 5000));
    SetFocus(chooser->lstSkins.Handle());
    e2e::RealKey(VK_ESCAPE);
  };
  EditSwatch();
  {
    BoxAnswers boxes({BoxAnswers::Press(1)});  // Cancel: the chooser stays
    pressEsc();
    ASSERT_TRUE(tk::PumpUntil([&] { return !boxes.Seen.empty(); }, 5000));
  }
  // Pumps for 200 ms with no stop condition, giving a close the time to happen if Esc had caused
  // one.
  tk::PumpUntil([] { return false; }, 200);
  ASSERT_TRUE(Open());
  {
    BoxAnswers boxes({BoxAnswers::Press(2)});  // No: the edits go, and so does the chooser
    pressEsc();
    EXPECT_TRUE(tk::PumpUntil([&] { return !Open(); }, 5000));
  }
  // After No, the colours in use are those of the Cloud 9 file again.
  EXPECT_EQ(Current(), Bytes(L"Cloud 9"));
  // Unchanged, Esc closes without a question.
  master->ColorChooser();
  chooser = master->SkinSet().Chooser();
  ASSERT_NE(chooser, nullptr);
  // No box is scripted, so any question on an unchanged skin would go unanswered.
  BoxAnswers none(std::vector<BoxAnswers::Action>{});
  pressEsc();
  EXPECT_TRUE(tk::PumpUntil([&] { return !Open(); }, 5000));
}

// Whether `above` comes before `below` among the top-level windows, front to back.
bool InFrontOf(HWND above, HWND below) {
  // Walks the top-level windows from the front and returns on whichever of the two it meets first.
  // If it meets neither, it returns false.
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == above) return true;
    if (w == below) return false;
  }
  return false;
}

// Applying a colour repaints the main window's menu bar, which must not bring the main window
// over the chooser in use: after the colour dialog, a two-click copy or a load from the list.
TEST_F(ChooserTest, StaysInFrontOfTheMainWindowWhenItAppliesColours) {
  master->Show();
  // Gives the newly shown main window 300 ms to settle before the chooser opens over it.
  tk::PumpUntil([] { return false; }, 300);
  master->ColorChooser();
  auto colourDialog = [&](int button) {
    // The dialog is modal on this thread, so a second thread waits for it and posts the button
    // click. PostMessageW returns without waiting for the busy thread, and join keeps the thread
    // from outliving the case.
    std::thread user([button] {
      if (HWND d = e2e::WaitForShownWindow(L"#32770", 5000))
        PostMessageW(d, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
    chooser->cmdChoose_Click(kListBackground);
    user.join();
  };
  struct Case {
    const char* Name;
    std::function<void()> Act;
  };
  const Case cases[] = {
      {"colour dialog OK", [&] { colourDialog(IDOK); }},
      {"colour dialog cancelled", [&] { colourDialog(IDCANCEL); }},
      {"two clicks",
       [&] {
         chooser->Picture1_Click(kMainText);
         chooser->Picture1_Click(kListBackground);
       }},
      {"load", [&] {
         Select(L"ROXY");
         chooser->cmdLoad_Click();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from the chooser in front and in the foreground. It waits for both, because
    // the window manager restacks windows after activating one.
    BringWindowToTop(chooser->Handle());  // as a click on it does
    SetForegroundWindow(chooser->Handle());
    ASSERT_TRUE(tk::PumpUntil([&] { return GetForegroundWindow() == chooser->Handle(); }, 5000));
    // The window manager restacks a moment after the activation.
    ASSERT_TRUE(tk::PumpUntil([&] { return InFrontOf(chooser->Handle(), master->Handle()); }, 5000));
    c.Act();
    // Pumps for 300 ms so any restacking the action caused has happened before the checks.
    tk::PumpUntil([] { return false; }, 300);
    EXPECT_EQ(GetForegroundWindow(), chooser->Handle());
    EXPECT_TRUE(InFrontOf(chooser->Handle(), master->Handle()));
  }
}

// ---- The real dialogs, answered from a second thread ----

TEST(SystemDialogs, ColourDialogAnsweredAndCancelled) {
  for (const int button : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(button);
    // Posts the button click from a second thread while ShowColor blocks in the real dialog.
    std::thread user([button] {
      if (HWND d = e2e::WaitForShownWindow(L"#32770", 5000)) PostMessageW(d, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
    varnello::clsCommonDia dialog(nullptr);
    const std::int32_t start = RGB(10, 200, 30);
    const std::int32_t chosen = dialog.ShowColor(start);
    user.join();
    // OK returns the colour the dialog opened with, unchanged. Cancel returns -1.
    EXPECT_EQ(chosen, button == IDOK ? start : -1);
    // The custom colours at both ends of the 16 entries are the same after OK and after cancel.
    EXPECT_EQ(dialog.CustomColours()[0], RGB(15, 15, 15));
    EXPECT_EQ(dialog.CustomColours()[15], RGB(240, 240, 240));
  }
}

TEST(SystemDialogs, OpenAndSaveDialogsAreCentredAndAnswered) {
  vtest::TempDir dir;
  dir.Write(L"pick.vrk", "x");
  wchar_t before[MAX_PATH] = L"";
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, before), 0u);
  // The current folder must differ from the temp folder, or the last check could not tell whether
  // the dialog changed it.
  ASSERT_FALSE(
      tk::SameText(tk::AddTrailingBackslash(before), tk::AddTrailingBackslash(dir.Path())));
  for (const bool save : {false, true}) {
    for (const int button : {IDOK, IDCANCEL}) {
      SCOPED_TRACE(std::string(save ? "save " : "open ") + std::to_string(button));
      const std::wstring target = dir.File(save ? L"new.vrk" : L"pick.vrk");
      RECT placed{};
      // The lambda captures target and placed by reference. join, before either goes out of scope,
      // also makes the thread's write to placed visible here.
      std::thread user([&] {
        HWND d = e2e::WaitForShownWindow(L"#32770", 5000);
        if (!d) return;
        // The dialog is centred as it starts: the place it settles on, within a deadline.
        const auto centred = [&] {
          GetWindowRect(d, &placed);
          return std::abs((placed.left + placed.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2) <= 2 &&
                 std::abs((placed.top + placed.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2) <= 2;
        };
        e2e::WaitUntil(centred, 5000);
        // Both file-name control ids from dlgs.h are set, so the path reaches whichever of them
        // the dialog has.
        SendMessageW(d, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(target.c_str()));
        SendMessageW(d, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(target.c_str()));
        PostMessageW(d, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
      });
      varnello::FileDialogRequest request;
      request.Save = save;
      request.Title = save ? L"Export Varnello Skin" : L"Import Varnello Skin";
      request.FileName = save ? L"new.vrk" : L"*.vrk";
      request.FilterName = L"Varnello Skins";
      request.FilterPattern = L"*.vrk";
      request.DefaultExtension = L"vrk";
      request.InitialFolder = dir.Path();
      const auto chosen = varnello::ShowFileDialog(request);
      user.join();
      if (button == IDOK) {
        // The path is compared without regard to case.
        EXPECT_TRUE(chosen.has_value() && tk::SameText(*chosen, target))
            << tk::ToUtf8(chosen.value_or(L"(none)"));
      } else {
        EXPECT_FALSE(chosen.has_value());
      }
      EXPECT_NEAR((placed.left + placed.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 2);
      EXPECT_NEAR((placed.top + placed.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 2);
      // The folder the file was picked in does not become the process's current folder.
      wchar_t after[MAX_PATH] = L"";
      GetCurrentDirectoryW(MAX_PATH, after);
      EXPECT_EQ(std::wstring(after), std::wstring(before));
    }
  }
}

}  // namespace
