// Copies and moves onto names the destination already holds, on real files: the program's own
// question and each of its answers, for a file and a folder, pasted and dropped, with every
// file's bytes compared afterwards. Items the shell cannot take left out with their reason
// while the rest go through; a move into an item's own folder doing nothing; the report of a
// long list fitting its box.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <map>

#include "DialogAnswers.h"
#include "commands/CollisionQuestion.h"
#include "DrawnText.h"
#include "FolderSnapshot.h"
#include "MasterFixture.h"
#include "commands/FileOperations.h"
#include "toolkit/EventLoop.h"
#include "toolkit/PathText.h"

namespace {

using vtest::BoxAnswers;
using vtest::DialogAnswers;
using vtest::MasterTest;
using vtest::TempDir;
using Tree = FolderSnapshotTree;  // relative path -> bytes ("<dir>" for folders)
using vtest::Narrow;
using vtest::Snapshot;
using vtest::Specs;

// Writes in binary mode so the file holds exactly `bytes`, as the Snapshot comparisons expect; the
// path goes through tk::LongPathForm, as the deletions of the odd names below do.
void Write(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(tk::LongPathForm(path, 0).c_str(), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class CollisionTest : public MasterTest {
 protected:
  // StartUp sits in ASSERT_NO_FATAL_FAILURE so a failed start stops the test before its body runs.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartUp()); }
};

// The two ways an operation starts here: ClipboardCopy then ClipboardPaste, or List_PasteItems as
// a drop on list 101.
enum class Road { Paste, Drop };

// A file or a folder copied or moved onto one of the same name, each answer, pasted and dropped:
// nothing is replaced without the yes, keep both keeps both, and a cancel asks nothing more.
TEST_F(CollisionTest, EachAnswerToTheQuestionOnRealFiles) {
  const Tree fileSource = {{L"clash.txt", "new bytes"}};
  const Tree fileDest = {{L"clash.txt", "old bytes"}};
  const Tree folderSource = {{L"f", "<dir>"}, {L"f\\same.txt", "new same"},
                             {L"f\\onlynew.txt", "only new"}, {L"f\\sub", "<dir>"},
                             {L"f\\sub\\deep.txt", "new deep"}};
  const Tree folderDest = {{L"f", "<dir>"}, {L"f\\same.txt", "old same"},
                           {L"f\\onlyold.txt", "only old"}, {L"f\\sub", "<dir>"},
                           {L"f\\sub\\deep.txt", "old deep"}};
  // Replacing a file overwrites its bytes.
  const Tree fileReplaced = {{L"clash.txt", "new bytes"}};
  // Keep both leaves the old file and puts the new one under a "(2)" name.
  const Tree fileKept = {{L"clash.txt", "old bytes"}, {L"clash (2).txt", "new bytes"}};
  // Replacing a folder merges it: same.txt and sub\\deep.txt take the new bytes, onlynew.txt is
  // added and onlyold.txt stays.
  const Tree folderMerged = {{L"f", "<dir>"}, {L"f\\same.txt", "new same"},
                             {L"f\\onlynew.txt", "only new"}, {L"f\\onlyold.txt", "only old"},
                             {L"f\\sub", "<dir>"}, {L"f\\sub\\deep.txt", "new deep"}};
  Tree folderKept = folderDest;
  // rel.substr(1) drops the leading "f", so "f" becomes "f (2)" and "f\\sub\\deep.txt" becomes "f
  // (2)\\sub\\deep.txt"; the old folder stays as it was.
  for (const auto& [rel, bytes] : folderSource)
    folderKept[L"f (2)" + rel.substr(1)] = bytes;

  struct Answer {
    const char* name;
    DialogAnswers::Action action;
    bool done;  // the operation went ahead
  } answers[] = {{"replace", DialogAnswers::Click(L"cmdReplace"), true},
                 {"keep both", DialogAnswers::Click(L"cmdKeepBoth"), true},
                 {"cancel", DialogAnswers::Click(L"cmdCancel"), false},
                 {"close box", DialogAnswers::CloseBox(), false}};
  // 2 x 2 x 2 x 4 = 32 runs, each with fresh temporary folders.
  for (const bool move : {false, true})
    for (const bool folder : {false, true})
      for (const Road road : {Road::Paste, Road::Drop})
        for (const Answer& a : answers) {
          SCOPED_TRACE(testing::Message() << (move ? "move " : "copy ")
                                          << (folder ? "folder " : "file ")
                                          << (road == Road::Paste ? "pasted, " : "dropped, ")
                                          << a.name);
          TempDir src, dest;
          for (const auto& [rel, bytes] : folder ? folderSource : fileSource)
            bytes == "<dir>" ? void(CreateDirectoryW(src.File(rel).c_str(), nullptr))
                             : Write(src.File(rel), bytes);
          for (const auto& [rel, bytes] : folder ? folderDest : fileDest)
            bytes == "<dir>" ? void(CreateDirectoryW(dest.File(rel).c_str(), nullptr))
                             : Write(dest.File(rel), bytes);
          const std::wstring item = src.File(folder ? L"f" : L"clash.txt");
          std::wstring question;
          std::vector<DialogAnswers::Action> script;
          // A move by drop asks first, and cmdMove answers that, so its script has two actions and
          // the collision question is the last one.
          if (road == Road::Drop && move) script.push_back(DialogAnswers::Click(L"cmdMove"));
          // The label is read before the answer closes the dialog.
          script.push_back([&](varnello::FileDialog& d) {
            question = d.Text(L"lblQuestion");
            a.action(d);
          });
          DialogAnswers dialogs(script);
          // An empty BoxAnswers: no message box is expected on any of these roads.
          BoxAnswers boxes({});  // no message of any kind

          if (road == Road::Paste) {
            master->ClipboardCopy({item}, move);
            master->ClipboardPaste(dest.Path());
          } else {
            lists[101].DropFolder = dest.Path();
            master->Options.DragSourceIndex = 100;
            std::wstring specs = Specs({item}), text = L"1 item";
            // The empty operation is what brings the cmdMove dialog of a dropped move; "copy" goes
            // straight on.
            std::wstring operation = move ? L"" : L"copy";
            master->List_PasteItems(101, specs, text, operation);
            // Only the drop is pumped, for up to 5000 ms; the paste is expected to have shown its
            // dialogs by the time it returns.
            tk::PumpUntil([&] { return dialogs.Seen.size() == script.size(); }, 5000);
          }
          // An ASSERT here ends the whole test, not only this combination.
          ASSERT_EQ(dialogs.Seen.size(), script.size());
          EXPECT_EQ(dialogs.Seen.back().Name, L"CollisionQuestion");
          EXPECT_NE(question.find(folder ? L"\"f\"" : L"\"clash.txt\""), std::wstring::npos)
              << Narrow(question);
          EXPECT_NE(question.find(dest.Path()), std::wstring::npos) << Narrow(question);
          // The question talks of merging for a folder and never for a file.
          EXPECT_EQ(question.find(L"merged") != std::wstring::npos, folder) << Narrow(question);

          const Tree& before = folder ? folderDest : fileDest;
          Tree wantDest = before;
          if (a.done && std::string(a.name) == "replace") wantDest = folder ? folderMerged : fileReplaced;
          if (a.done && std::string(a.name) == "keep both") wantDest = folder ? folderKept : fileKept;
          // Only a move that went ahead empties the source; a copy, or a move cancelled or closed,
          // leaves it as it was.
          const Tree wantSource = a.done && move ? Tree{} : folder ? folderSource : fileSource;
          EXPECT_EQ(Snapshot(dest.Path()), wantDest);
          EXPECT_EQ(Snapshot(src.Path()), wantSource);
        }
}

TEST_F(CollisionTest, OneQuestionForManyCollisionsNamesTheFirstAndTheCount) {
  TempDir src, dest;
  for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) src.Write(name, "new");
  // Two of the three names clash, and a.txt does not.
  for (const wchar_t* name : {L"b.txt", L"c.txt"}) dest.Write(name, "old");
  std::wstring question;
  DialogAnswers dialogs({[&](varnello::FileDialog& d) {
    question = d.Text(L"lblQuestion");
    d.Click(L"cmdReplace");
  }});
  std::wstring word = L"copy", folder = dest.Path();
  short destIndex = 101;
  bool refreshChild = false;
  master->FileOperate(word, 100, destIndex, folder, refreshChild,
                      Specs({src.File(L"a.txt"), src.File(L"b.txt"), src.File(L"c.txt")}));
  // Two clashes still bring a single question, which names the count and the first clash.
  ASSERT_EQ(dialogs.Seen.size(), 1u);
  EXPECT_NE(question.find(L"holds 2 items"), std::wstring::npos) << Narrow(question);
  EXPECT_NE(question.find(L"the first \"b.txt\""), std::wstring::npos) << Narrow(question);
  // a.txt is copied with no question and the one Replace answer covers both b.txt and c.txt.
  EXPECT_EQ(Snapshot(dest.Path()), (Tree{{L"a.txt", "new"}, {L"b.txt", "new"}, {L"c.txt", "new"}}));
}

// Files another program (or an old listing) names that the shell cannot reach: each is left out
// and named with its reason, and the ordinary files beside them are copied.
TEST_F(CollisionTest, NamesTheShellCannotTakeAreLeftOutAndTheRestCopied) {
  TempDir src, dest;
  // Names ending in a dot.
  const std::vector<std::wstring> odd = {src.File(L"trailing dot."), src.File(L"dots...")};
  // The destructor deletes the odd files through the long path form, even when an ASSERT returns
  // early.
  struct RemoveOdd {
    const std::vector<std::wstring>& files;
    ~RemoveOdd() {
      for (const auto& f : files) DeleteFileW(tk::LongPathForm(f, 0).c_str());
    }
  } removeOdd{odd};
  for (const auto& f : odd) Write(f, "odd");
  src.Write(L"plain one.txt", "one");
  src.Write(L"plain two.txt", "two");
  // Four entries show that the odd names really exist on disk.
  ASSERT_EQ(Snapshot(src.Path()).size(), 4u) << "the odd names could not be made";
  // Exactly one report box is expected, and button 1 closes it.
  BoxAnswers boxes({BoxAnswers::Press(1)});
  std::wstring word = L"copy", folder = dest.Path();
  short destIndex = 101;
  bool refreshChild = false;
  master->FileOperate(word, 100, destIndex, folder, refreshChild,
                      Specs({odd[0], odd[1], src.File(L"plain one.txt"), src.File(L"plain two.txt")}));
  // The plain files are copied though the odd ones fail.
  EXPECT_EQ(Snapshot(dest.Path()), (Tree{{L"plain one.txt", "one"}, {L"plain two.txt", "two"}}));
  ASSERT_EQ(boxes.Seen.size(), 1u);
  const std::wstring& said = boxes.Seen[0].Text;
  for (const auto& f : odd)
    EXPECT_NE(said.find(f + L" - Its name ends with a dot or a blank"), std::wstring::npos)
        << Narrow(said);
  // The report names only the items left out, and gives no raw system error text for them.
  EXPECT_EQ(said.find(L"plain"), std::wstring::npos) << Narrow(said);
  EXPECT_EQ(said.find(L"The system returned"), std::wstring::npos) << Narrow(said);
}

// A move into the folder the item is in does nothing, whatever road it takes: no copy named
// "(2)", no question, no message.
TEST_F(CollisionTest, AMoveIntoTheItemsOwnFolderDoesNothing) {
  TempDir src;
  src.Write(L"a.txt", "alpha");
  CreateDirectoryW(src.File(L"f").c_str(), nullptr);
  src.Write(L"f\\in.txt", "in");
  const Tree before = Snapshot(src.Path());
  BoxAnswers boxes({});
  {
    SCOPED_TRACE("Move Here on a drop");
    DialogAnswers dialogs({DialogAnswers::Click(L"cmdMove")});
    lists[101].DropFolder = src.Path();
    // The drag source is list 101, the same list the drop lands on, in its own folder.
    master->Options.DragSourceIndex = 101;
    std::wstring specs = Specs({src.File(L"a.txt"), src.File(L"f")}), text = L"2 items", op;
    master->List_PasteItems(101, specs, text, op);
    tk::PumpUntil([&] { return !dialogs.Seen.empty(); }, 5000);
    // Messages still queued after the first dialog are run, so a later question or copy would show
    // up in the checks below.
    tk::PumpPendingMessages();
    // Only the Move dialog appears; no collision question follows it.
    EXPECT_EQ(dialogs.Seen.size(), 1u);
    EXPECT_EQ(Snapshot(src.Path()), before);
  }
  {
    SCOPED_TRACE("a cut pasted there");
    // `true` makes this a cut, so the paste is a move into the same folder.
    master->ClipboardCopy({src.File(L"a.txt")}, true);
    master->ClipboardPaste(src.Path());
    EXPECT_EQ(Snapshot(src.Path()), before);
  }
}

// A long report grows its box to show all of it, up to the work area; its lists are shortened
// and the last item's reason, at its end, is in view.
TEST_F(CollisionTest, ALongReportShowsItsReasonInItsBox) {
  TempDir src, dest;
  std::vector<std::wstring> odd, sources;
  struct RemoveOdd {
    const std::vector<std::wstring>& files;
    ~RemoveOdd() {
      for (const auto& f : files) DeleteFileW(tk::LongPathForm(f, 0).c_str());
    }
  } removeOdd{odd};
  // 40 odd names plus the locked file give 41 failures; "... and 31 more" below means the report
  // lists 10 of them and shortens the other 31.
  for (int i = 0; i < 40; ++i) {
    odd.push_back(src.File(L"a rather long name of an odd file number " + std::to_wstring(i) + L"."));
    Write(odd.back(), "odd");
  }
  sources = odd;
  src.Write(L"locked.txt", "locked");
  sources.push_back(src.File(L"locked.txt"));
  // A share mode of 0 keeps the file open exclusively, so the copy fails with the in-use reason.
  HANDLE lock = CreateFileW(src.File(L"locked.txt").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  bool lastLineInView = false, fitsTheWorkArea = false;
  RECT box{};
  BoxAnswers boxes({[&](varnello::MessageBoxForm& form) {
    // The text is static text, or a scrolling box when it outgrows the work area.
    if (HWND text = FindWindowExW(form.Handle(), nullptr, L"STATIC", nullptr)) {
      RECT client{};
      GetClientRect(text, &client);
      const std::wstring shown = form.Text();
      HDC dc = GetDC(text);
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
      RECT need{0, 0, client.right, 0};
      DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &need,
                DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
      SelectObject(dc, old);
      ReleaseDC(text, dc);
      lastLineInView = !shown.empty() && need.bottom <= client.bottom;
    } else {
      HWND edit = FindWindowExW(form.Handle(), nullptr, L"EDIT", nullptr);
      const int length = GetWindowTextLengthW(edit);
      // EM_POSFROMCHAR gives the last character's position, with y in the high word as a signed
      // value; it is in view when that y is not negative and one line height below it still fits
      // the client area.
      const LRESULT at = SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(length - 1), 0);
      RECT client{};
      GetClientRect(edit, &client);
      TEXTMETRICW tm{};
      HDC dc = GetDC(edit);
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
      GetTextMetricsW(dc, &tm);
      SelectObject(dc, old);
      ReleaseDC(edit, dc);
      lastLineInView = at != -1 && static_cast<short>(HIWORD(at)) >= 0 &&
                       static_cast<short>(HIWORD(at)) + tm.tmHeight <= client.bottom;
    }
    GetWindowRect(form.Handle(), &box);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Only the vertical extent is checked against the work area.
    fitsTheWorkArea = box.top >= work.top && box.bottom <= work.bottom;
    form.Press(1);
  }});
  std::wstring word = L"copy", folder = dest.Path();
  short destIndex = 101;
  bool refreshChild = false;
  master->FileOperate(word, 100, destIndex, folder, refreshChild, Specs(sources));
  // The lock is held until FileOperate returns, so the whole copy sees the file in use.
  CloseHandle(lock);
  ASSERT_EQ(boxes.Seen.size(), 1u);
  const std::wstring& said = boxes.Seen[0].Text;
  EXPECT_NE(said.find(L"... and 31 more"), std::wstring::npos) << Narrow(said);
  EXPECT_NE(said.find(src.File(L"locked.txt") + L" - It is in use by another program."),
            std::wstring::npos)
      << Narrow(said);
  EXPECT_TRUE(lastLineInView) << Narrow(said);
  EXPECT_TRUE(fitsTheWorkArea) << vtest::Describe(box);
  // A box taller than its default client height shows that it grew to fit the report.
  EXPECT_GT(box.bottom - box.top, tk::TwipsToPixels(varnello::MessageBoxForm::kClientHeightTwips,
                                                    tk::TwipsPerPixelY()));
}

// The question shows its whole text as its label draws it, for short and long folders, one or
// many items, with and without the words on merging.
TEST_F(CollisionTest, TheQuestionShowsItsWholeText) {
  // Long enough to wrap at the widest the question grows.
  const std::wstring longFolder =
      L"C:\\Users\\Someone\\Documents\\Projects of the year 2026\\Quarterly reports, "
      L"budgets and their drafts\\Summaries for the meeting in the autumn\\Final versions\\";
  struct Case {
    bool move;
    std::wstring dest;
    std::vector<std::wstring> items;
    bool merges;
  } cases[] = {
      {true, L"T:\\dst\\", {L"T:\\AN\\P\\F"}, true},
      {false, L"T:\\AN\\", {L"T:\\x\\clash.txt", L"T:\\x\\same name"}, true},
      {false, L"C:\\", {L"D:\\a.txt"}, false},
      {true, longFolder, {L"D:\\Minutes of the Monday meetings (with the management).txt"}, true},
  };
  for (const Case& c : cases) {
    // The question text is built directly and shown through CollisionQuestion::Ask, with no file
    // operation behind it.
    const std::wstring text = varnello::CollisionQuestionText(c.move, c.dest, c.items, c.merges);
    SCOPED_TRACE(Narrow(text));
    vtest::DrawnText drawn;
    RECT form{}, label{};
    DialogAnswers dialogs({[&](varnello::FileDialog& d) {
      // The first static child found is taken to be the question's label.
      if (HWND l = FindWindowExW(d.Handle(), nullptr, L"Static", nullptr)) {
        drawn = vtest::DrawnTextOf(l);
        GetClientRect(d.Handle(), &form);
        // The form's client rect is mapped to screen coordinates so it can be compared with the
        // label's GetWindowRect, which is already in screen coordinates.
        MapWindowPoints(d.Handle(), nullptr, reinterpret_cast<POINT*>(&form), 2);
        GetWindowRect(l, &label);
      }
      d.Click(L"cmdCancel");
    }});
    varnello::FileVerdicts verdicts;
    varnello::CollisionQuestion question(verdicts);
    EXPECT_EQ(question.Ask(master->Handle(), text), varnello::CollisionAnswer::Cancel);
    ASSERT_EQ(dialogs.Seen.size(), 1u);
    EXPECT_EQ(drawn.Text, text);
    // Fits holds only when both the laid-out size and the unclipped ink stay inside the label's
    // client area.
    EXPECT_TRUE(drawn.Fits()) << vtest::Describe(drawn);
    EXPECT_TRUE(label.left >= form.left && label.right <= form.right && label.top >= form.top &&
                label.bottom <= form.bottom)
        << "the label runs out of the window";
  }
}

// A folder moved into its parent where a file has its name, and the like: where replacing can
// do nothing for any of the items, the question offers only Keep Both and Cancel and says why;
// where it can for one, Replace is there and names the others it left.
TEST_F(CollisionTest, ReplaceIsOfferedOnlyWhereItCanWork) {
  const std::wstring kFileThere =
      L"A file of this name is already there, and a folder cannot replace a file.";
  const std::wstring kFolderThere =
      L"A folder of this name is already there, and a file cannot replace a folder.";
  struct Case {
    const char* name;
    bool move;
    Tree before;
    std::vector<std::wstring> items;  // relative to the temporary folder
    std::wstring dest;                // relative; empty: the temporary folder itself
    std::wstring notOffered;          // what the question says instead of Replace; empty: offered
    Tree keptBoth, replaced;          // after each answer
    std::wstring leftOut;             // named in the report after Replace
  } cases[] = {
      {"a folder moved into its parent, onto a file", true,
       {{L"nest", "<dir>"}, {L"nest\\item", "<dir>"}, {L"nest\\item\\in.txt", "in"},
        {L"item", "a file"}},
       {L"nest\\item"}, L"", L"Replace is not offered: a file of this name is already there, and "
                             L"a folder cannot replace a file.",
       {{L"nest", "<dir>"}, {L"item", "a file"}, {L"item (2)", "<dir>"},
        {L"item (2)\\in.txt", "in"}},
       {}, L""},
      {"a file copied onto a folder", false,
       {{L"s", "<dir>"}, {L"s\\x", "file x"}, {L"d", "<dir>"}, {L"d\\x", "<dir>"},
        {L"d\\x\\k", "k"}},
       {L"s\\x"}, L"d", L"Replace is not offered: a folder of this name is already there, and a "
                        L"file cannot replace a folder.",
       {{L"s", "<dir>"}, {L"s\\x", "file x"}, {L"d", "<dir>"}, {L"d\\x", "<dir>"},
        {L"d\\x\\k", "k"}, {L"d\\x (2)", "file x"}},
       {}, L""},
      {"a folder onto a file and a file onto a folder", true,
       {{L"nest", "<dir>"}, {L"nest\\item", "<dir>"}, {L"nest\\x", "file x"}, {L"item", "a file"},
        {L"x", "<dir>"}},
       {L"nest\\item", L"nest\\x"}, L"",
       L"Replace is not offered: none of them can be replaced. \"item\": " + kFileThere,
       {{L"nest", "<dir>"}, {L"item", "a file"}, {L"x", "<dir>"}, {L"item (2)", "<dir>"},
        {L"x (2)", "file x"}},
       {}, L""},
      {"a folder onto a file beside a file onto a file", true,
       {{L"nest", "<dir>"}, {L"nest\\item", "<dir>"}, {L"nest\\y", "new y"}, {L"item", "a file"},
        {L"y", "old y"}},
       {L"nest\\item", L"nest\\y"}, L"", L"",
       {{L"nest", "<dir>"}, {L"item", "a file"}, {L"y", "old y"}, {L"item (2)", "<dir>"},
        {L"y (2)", "new y"}},
       {{L"nest", "<dir>"}, {L"nest\\item", "<dir>"}, {L"item", "a file"}, {L"y", "new y"}},
       L"nest\\item - " + kFileThere},
  };
  for (const Case& k : cases) {
    const bool offered = k.notOffered.empty();
    // Keep Both and Cancel are tried in every case; Replace only where it is offered.
    std::vector<const wchar_t*> buttons = {L"cmdKeepBoth", L"cmdCancel"};
    if (offered) buttons.push_back(L"cmdReplace");
    for (const wchar_t* button : buttons) {
      SCOPED_TRACE(testing::Message() << k.name << ", " << Narrow(button));
      TempDir root;
      for (const auto& [rel, bytes] : k.before)
        bytes == "<dir>" ? void(CreateDirectoryW(root.File(rel).c_str(), nullptr))
                         : Write(root.File(rel), bytes);
      std::wstring question;
      bool replaceShown = false, keepBothShown = false;
      DialogAnswers dialogs({[&](varnello::FileDialog& d) {
        question = d.Text(L"lblQuestion");
        replaceShown = d.Visible(L"cmdReplace");
        keepBothShown = d.Visible(L"cmdKeepBoth");
        // A button that is not there closes the question as its close box does.
        d.Visible(button) ? d.Click(button) : d.CloseBox();
      }});
      const bool replace = std::wstring(button) == L"cmdReplace";
      // A report box is expected only after Replace, in a case that leaves an item out.
      BoxAnswers boxes(replace && !k.leftOut.empty()
                           ? std::vector<BoxAnswers::Action>{BoxAnswers::Press(1)}
                           : std::vector<BoxAnswers::Action>{});
      std::vector<std::wstring> items;
      for (const auto& i : k.items) items.push_back(root.File(i));
      std::wstring word = k.move ? L"move" : L"copy";
      std::wstring folder = k.dest.empty() ? root.Path() : root.File(k.dest);
      short destIndex = 101;
      bool refreshChild = false;
      master->FileOperate(word, 100, destIndex, folder, refreshChild, Specs(items));

      ASSERT_EQ(dialogs.Seen.size(), 1u);
      // Keep Both is the default button in every case, whether or not Replace is offered.
      EXPECT_EQ(dialogs.Seen[0].DefaultButton, L"cmdKeepBoth");
      EXPECT_EQ(replaceShown, offered) << Narrow(question);
      EXPECT_TRUE(keepBothShown);
      if (offered) {
        EXPECT_EQ(question.find(L"Replace is not offered"), std::wstring::npos) << Narrow(question);
      } else {
        // The reason is followed by a blank line and then the Keep Both choice.
        EXPECT_NE(question.find(k.notOffered + L"\r\n\r\nKeep both ("), std::wstring::npos)
            << Narrow(question);
      }
      // Cancel, or the close box that stands in for a missing button, leaves the tree as it was.
      const Tree want = std::wstring(button) == L"cmdKeepBoth" ? k.keptBoth
                        : replace                             ? k.replaced
                                                              : k.before;
      EXPECT_EQ(Snapshot(root.Path()), want);
      if (replace && !k.leftOut.empty()) {
        ASSERT_EQ(boxes.Seen.size(), 1u);
        // The item left out is named by its full path in the temporary folder.
        EXPECT_NE(boxes.Seen[0].Text.find(root.File(k.leftOut)), std::wstring::npos)
            << Narrow(boxes.Seen[0].Text);
      }
    }
  }
}

}  // namespace
