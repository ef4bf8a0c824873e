// Copies, moves, deletes and duplicates under real faults: a file another handle holds open without
// sharing, a source gone before the paste, the same item given twice, a name taken while the
// question is open. Every file's bytes are read before and after: what the user is told matches the
// disk, and nothing is lost.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <map>

#include "DialogAnswers.h"
#include "FolderSnapshot.h"
#include "FileOperationFixture.h"
#include "MasterFixture.h"
#include "commands/FileOperations.h"
#include "toolkit/PathText.h"
#include "PrivateTrash.h"

namespace {

using vtest::BoxAnswers;
using vtest::DialogAnswers;
using vtest::MasterTest;
using vtest::TempDir;
using Tree = FolderSnapshotTree;  // relative path -> bytes ("<dir>" for folders)
using vtest::Narrow;
using vtest::Snapshot;
using vtest::Specs;

void Lay(const TempDir& dir, const Tree& tree) {
  for (const auto& [rel, bytes] : tree)
    bytes == "<dir>" ? void(CreateDirectoryW(dir.File(rel).c_str(), nullptr))
                     : dir.Write(rel, bytes);
}

// A file held open by another handle that shares nothing, as another program may hold it.
class HeldOpen {
 public:
  explicit HeldOpen(const std::wstring& path)
      : h_(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                       nullptr)) {}
  ~HeldOpen() { Release(); }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool Held() const { return h_ != INVALID_HANDLE_VALUE; }
  void Release() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_;
};

// Sets a file's last-write time a day back.
void Backdate(const std::wstring& path) {
  HANDLE h =
      CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FILETIME written{};
  GetFileTime(h, nullptr, nullptr, &written);
  ULARGE_INTEGER t{{written.dwLowDateTime, written.dwHighDateTime}};
  t.QuadPart -= 24ULL * 3600 * 10'000'000;
  written = {t.LowPart, t.HighPart};
  EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &written));
  CloseHandle(h);
}

// Every file's bytes of `before` are still somewhere in `after`.
void ExpectNothingLost(const Tree& before, const std::vector<Tree>& after) {
  for (const auto& [rel, bytes] : before) {
    if (bytes == "<dir>") continue;
    bool found = false;
    for (const Tree& t : after)
      for (const auto& [r, b] : t) found = found || b == bytes;
    EXPECT_TRUE(found) << "the bytes of " << Narrow(rel) << " are gone";
  }
}

class FileFaultTest : public vtest::FileOperationTest {};

// A folder copied or moved while a file inside it is held open, to a new place or merged into a
// folder of its name: every other file arrives, the held file's bytes are never lost nor passed off
// by a part of them, and when it did not arrive it is named with its reason.
TEST_F(FileFaultTest, AFileHeldOpenInsideAFolderIsNamedAndTheRestArrives) {
  const Tree source = {{L"f", "<dir>"},
                       {L"f\\a.txt", "alpha"},
                       {L"f\\held.txt", "held"},
                       {L"f\\sub", "<dir>"},
                       {L"f\\sub\\b.txt", "beta"}};
  for (const bool move : {false, true})
    for (const bool merged : {false, true}) {
      SCOPED_TRACE(testing::Message() << (move ? "move" : "copy") << (merged ? ", merged" : ""));
      TempDir src, dest;
      Lay(src, source);
      if (merged) Lay(dest, {{L"f", "<dir>"}, {L"f\\old.txt", "old"}});
      DialogAnswers dialogs(
          merged ? std::vector<DialogAnswers::Action>{DialogAnswers::Click(L"cmdReplace")}
                 : std::vector<DialogAnswers::Action>{});
      BoxAnswers boxes({BoxAnswers::Press(1)});
      {
        HeldOpen held(src.File(L"f\\held.txt"));
        ASSERT_TRUE(held.Held());
        Operate(move ? L"move" : L"copy", {src.File(L"f")}, dest.Path());
      }
      const Tree there = Snapshot(dest.Path()), left = Snapshot(src.Path());
      EXPECT_EQ(there.count(L"f\\a.txt") ? there.at(L"f\\a.txt") : "", "alpha");
      EXPECT_EQ(there.count(L"f\\sub\\b.txt") ? there.at(L"f\\sub\\b.txt") : "", "beta");
      ExpectNothingLost(source, {left, there});
      // What is under the held file's name in the destination is never a part of it.
      const bool arrived = there.count(L"f\\held.txt") != 0;
      if (arrived) {
        EXPECT_EQ(there.at(L"f\\held.txt"), "held");
      }
      const bool stayed = left.count(L"f\\held.txt") != 0;
      if (!move) {
        EXPECT_TRUE(stayed);
      }
      // A copy cannot read it, and a move one by one cannot take it away: said either way.
      if (!move || merged) {
        ASSERT_EQ(boxes.Seen.size(), 1u) << "the held file is not reported";
      }
      if (move && arrived && !stayed) {
        EXPECT_TRUE(boxes.Seen.empty()) << Narrow(boxes.Seen[0].Text);  // moved whole, with it
        continue;
      }
      ASSERT_EQ(boxes.Seen.size(), 1u) << "the held file is not reported";
      const std::wstring& said = boxes.Seen[0].Text;
      EXPECT_NE(said.find(src.File(L"f\\held.txt") + L" - It is in use by another program."),
                std::wstring::npos)
          << Narrow(said);
      EXPECT_EQ(said.find(L"a.txt"), std::wstring::npos) << Narrow(said);
      EXPECT_EQ(said.find(L"canceled by user"), std::wstring::npos) << Narrow(said);
    }
}

// Replace answered for a file whose source is held open: the old file stays, the other replace goes
// through, and the message says the item was not copied or moved and why. The old file has the
// source's size, written just after it or a day before, so neither its size nor a near time passes
// it for the new one.
TEST_F(FileFaultTest, AReplaceWhoseSourceIsHeldOpenKeepsTheOldFileAndSaysSo) {
  for (const wchar_t* operation : {L"copy", L"move"})
    for (const bool dayOld : {false, true}) {
      SCOPED_TRACE(Narrow(operation) + (dayOld ? " over a day-old file" : " over a new file"));
      TempDir src, dest;
      src.Write(L"clash.txt", "new bytes");
      src.Write(L"clash2.txt", "new two");
      src.Write(L"other.txt", "other");
      dest.Write(L"clash.txt", "old bytes");
      dest.Write(L"clash2.txt", "old two");
      if (dayOld) Backdate(dest.File(L"clash.txt"));
      DialogAnswers dialogs({DialogAnswers::Click(L"cmdReplace")});
      BoxAnswers boxes({BoxAnswers::Press(1)});
      {
        HeldOpen held(src.File(L"clash.txt"));
        ASSERT_TRUE(held.Held());
        Operate(operation,
                {src.File(L"clash.txt"), src.File(L"clash2.txt"), src.File(L"other.txt")},
                dest.Path());
      }
      EXPECT_EQ(dialogs.Seen.size(), 1u);
      // The replace after the held one is still done.
      EXPECT_EQ(Snapshot(dest.Path()), (Tree{{L"clash.txt", "old bytes"},
                                             {L"clash2.txt", "new two"},
                                             {L"other.txt", "other"}}));
      EXPECT_EQ(Snapshot(src.Path()).at(L"clash.txt"), "new bytes");
      ASSERT_EQ(boxes.Seen.size(), 1u) << "the held file is not reported";
      const std::wstring& said = boxes.Seen[0].Text;
      EXPECT_NE(said.find(std::wstring(L"These items were not ") +
                          (operation == std::wstring(L"copy") ? L"copied" : L"moved")),
                std::wstring::npos)
          << Narrow(said);
      EXPECT_NE(said.find(src.File(L"clash.txt") + L" - It is in use by another program."),
                std::wstring::npos)
          << Narrow(said);
    }
}

// Replace answered for a file another program holds open in the destination: both files keep their
// bytes (a move keeps its source), the other replace goes through, and the item is named with what
// is wrong with the file it would have replaced.
TEST_F(FileFaultTest, AReplaceOfATargetHeldOpenKeepsBothFilesAndSaysWhy) {
  for (const wchar_t* operation : {L"copy", L"move"}) {
    SCOPED_TRACE(Narrow(operation));
    TempDir src, dest;
    src.Write(L"repl.bin", "new bytes");
    src.Write(L"repl2.bin", "new two");
    dest.Write(L"repl.bin", "old bytes");
    dest.Write(L"repl2.bin", "old two");
    DialogAnswers dialogs({DialogAnswers::Click(L"cmdReplace")});
    BoxAnswers boxes({BoxAnswers::Press(1)});
    {
      HeldOpen held(dest.File(L"repl.bin"));
      ASSERT_TRUE(held.Held());
      Operate(operation, {src.File(L"repl.bin"), src.File(L"repl2.bin")}, dest.Path());
    }
    EXPECT_EQ(dialogs.Seen.size(), 1u);
    EXPECT_EQ(Snapshot(dest.Path()), (Tree{{L"repl.bin", "old bytes"}, {L"repl2.bin", "new two"}}));
    const Tree left = Snapshot(src.Path());
    EXPECT_EQ(left.count(L"repl.bin") ? left.at(L"repl.bin") : "", "new bytes");
    ASSERT_EQ(boxes.Seen.size(), 1u) << "the file that was not replaced is not reported";
    const std::wstring& said = boxes.Seen[0].Text;
    EXPECT_NE(said.find(src.File(L"repl.bin") +
                        L" - The file it would replace is in use by another program."),
              std::wstring::npos)
        << Narrow(said);
    EXPECT_EQ(said.find(L"repl2.bin"), std::wstring::npos) << Narrow(said);
  }
}

// A replace the shell left undone (this shell replaces a read-only file when told to; another may
// not) is named by what is wrong with the file in the way, as the disk shows it afterwards.
TEST_F(FileFaultTest, AnUndoneReplaceIsNamedByTheFileInTheWay) {
  struct Case {
    const char* name;
    bool held;
    const wchar_t* reason;
  };
  const Case cases[] = {
      {"held open", true, L"The file it would replace is in use by another program."},
      {"read-only", false, L"The file it would replace is read-only."},
  };
  for (const Case& c : cases)
    for (const auto work : {varnello::ShellWork::Copy, varnello::ShellWork::Move}) {
      SCOPED_TRACE(std::string(c.name) + (work == varnello::ShellWork::Copy ? ", copy" : ", move"));
      TempDir src, dest;
      src.Write(L"repl.bin", "new bytes");
      dest.Write(L"repl.bin", "old bytes");
      if (!c.held) {
        ASSERT_TRUE(SetFileAttributesW(dest.File(L"repl.bin").c_str(), FILE_ATTRIBUTE_READONLY));
      }
      const varnello::ArrivalCheck check(work, {src.File(L"repl.bin")}, {dest.File(L"repl.bin")});
      std::vector<varnello::MissedItem> missed;
      {
        HeldOpen held(c.held ? dest.File(L"repl.bin") : std::wstring());
        ASSERT_EQ(held.Held(), c.held);
        // The shell did nothing.
        missed = varnello::CleanUp(work, check.Judge(static_cast<int>(ERROR_CANCELLED)));
      }
      SetFileAttributesW(dest.File(L"repl.bin").c_str(), FILE_ATTRIBUTE_NORMAL);
      ASSERT_EQ(missed.size(), 1u);
      EXPECT_EQ(missed[0].Path, src.File(L"repl.bin"));
      EXPECT_EQ(missed[0].Reason, c.reason);
      EXPECT_EQ(Snapshot(dest.Path()), (Tree{{L"repl.bin", "old bytes"}}));
    }
}

// The judge only reads the disk: asked twice it says the same and changes nothing. The clean-up
// then removes only what the call provably made where nothing stood (the first part of the
// source, or a whole second copy a move left), never a file another program put there or the
// one the user kept, and says what became of a replaced file cut short.
TEST_F(FileFaultTest, TheJudgeOnlyReadsAndTheCleanUpRemovesOnlyWhatTheCallMade) {
  using varnello::Leftover;
  using varnello::ShellWork;
  struct Case {
    const char* name;
    ShellWork work;
    const char* before;  // at the target before the call; null: nothing
    const char* after;   // at the target after the call
    Leftover left;
    bool removed;
  };
  const Case cases[] = {
      {"copy cut short", ShellWork::Copy, nullptr, "sour", Leftover::CutShort, true},
      {"another program's file", ShellWork::Copy, nullptr, "theirs", Leftover::None, false},
      {"another program's shorter file", ShellWork::Copy, nullptr, "xy", Leftover::None, false},
      {"a move's second copy", ShellWork::Move, nullptr, "source bytes", Leftover::SecondCopy,
       true},
      {"the kept file", ShellWork::Copy, "kept old", "kept old", Leftover::None, false},
      {"a replace cut short", ShellWork::Copy, "old file bytes", "sourc", Leftover::ReplacedPart,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir src, dest;
    src.Write(L"f.bin", "source bytes");
    if (c.before) dest.Write(L"f.bin", c.before);
    const varnello::ArrivalCheck check(c.work, {src.File(L"f.bin")}, {dest.File(L"f.bin")});
    if (!c.before || std::string(c.before) != c.after) {
      // Written a moment later than the old file, as the shell or another program would.
      DeleteFileW(dest.File(L"f.bin").c_str());
      dest.Write(L"f.bin", c.after);
    }
    const Tree there = Snapshot(dest.Path());
    const auto first = check.Judge(static_cast<int>(ERROR_CANCELLED));
    const auto second = check.Judge(static_cast<int>(ERROR_CANCELLED));
    EXPECT_EQ(Snapshot(dest.Path()), there) << "the judge changed the disk";
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].Reason, second[0].Reason);
    EXPECT_EQ(first[0].Left, c.left);
    const auto missed = varnello::CleanUp(c.work, first);
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(Snapshot(dest.Path()), c.removed ? Tree{} : there);
    if (c.left == Leftover::ReplacedPart) {
      EXPECT_NE(missed[0].Reason.find(L"that file is incomplete"), std::wstring::npos)
          << Narrow(missed[0].Reason);
    }
  }
}

// Deleted for good, or duplicated, while a file is held open: the held file is named with its
// reason; the rest goes.
TEST_F(FileFaultTest, DeleteAndDuplicateNameAFileHeldOpen) {
  ASSERT_TRUE(vtest::TrashIsPrivate());  // one case recycles
  {
    // The shell's delete stops at the held file: the free files beside it in the folder still go.
    SCOPED_TRACE("delete for good");
    TempDir src;
    Lay(src, {{L"f", "<dir>"},
              {L"f\\held.txt", "held"},
              {L"f\\r.txt", "r"},
              {L"f\\s.txt", "s"},
              {L"free.txt", "free"}});
    master->Options.ClickedPane = 100;
    lists[100].Marked = {src.File(L"f"), src.File(L"free.txt")};
    DialogAnswers dialogs({DialogAnswers::Click(L"cmdDelete")});
    BoxAnswers boxes({BoxAnswers::Press(1)});
    {
      HeldOpen held(src.File(L"f\\held.txt"));
      ASSERT_TRUE(held.Held());
      master->DeleteItems(true);
    }
    EXPECT_EQ(Snapshot(src.Path()), (Tree{{L"f", "<dir>"}, {L"f\\held.txt", "held"}}));
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_NE(
        boxes.Seen[0].Text.find(src.File(L"f\\held.txt") + L" - It is in use by another program."),
        std::wstring::npos)
        << Narrow(boxes.Seen[0].Text);
    EXPECT_EQ(boxes.Seen[0].Text.find(L"Sharing violation"), std::wstring::npos)
        << Narrow(boxes.Seen[0].Text);
  }
  for (const bool alone : {true, false}) {
    // The shell's own question answered yes: what it then could not do is no "no", also when
    // the held file was all there was.
    SCOPED_TRACE(alone ? "to the recycle bin, alone" : "to the recycle bin, beside a free file");
    TempDir src;
    Lay(src, {{L"held.txt", "held"}, {L"free.txt", "free"}});
    master->Options.ClickedPane = 100;
    lists[100].Marked = {src.File(L"held.txt")};
    if (!alone) lists[100].Marked.push_back(src.File(L"free.txt"));
    BoxAnswers boxes({BoxAnswers::Press(1)});
    {
      vtest::ShellAnswers yes(L"Confirm", IDYES);
      HeldOpen held(src.File(L"held.txt"));
      ASSERT_TRUE(held.Held());
      master->DeleteItems(false);
      EXPECT_GE(yes.Answered(), 1);  // the helper may press a closing window twice
    }
    EXPECT_EQ(Snapshot(src.Path()), alone ? (Tree{{L"held.txt", "held"}, {L"free.txt", "free"}})
                                          : (Tree{{L"held.txt", "held"}}));
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_NE(
        boxes.Seen[0].Text.find(src.File(L"held.txt") + L" - It is in use by another program."),
        std::wstring::npos)
        << Narrow(boxes.Seen[0].Text);
  }
  {
    SCOPED_TRACE("duplicate");
    TempDir src;
    Lay(src, {{L"f", "<dir>"}, {L"f\\held.txt", "held"}, {L"f\\free.txt", "free"}});
    BoxAnswers boxes({BoxAnswers::Press(1)});
    {
      HeldOpen held(src.File(L"f\\held.txt"));
      ASSERT_TRUE(held.Held());
      master->FileCommands().DuplicateItems({src.File(L"f")}, L"240305-142233");
    }
    const Tree after = Snapshot(src.Path());
    EXPECT_EQ(after.count(L"f240305-142233\\free.txt") ? after.at(L"f240305-142233\\free.txt") : "",
              "free");
    if (after.count(L"f240305-142233\\held.txt")) {
      EXPECT_EQ(after.at(L"f240305-142233\\held.txt"), "held");
    }
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_NE(
        boxes.Seen[0].Text.find(src.File(L"f\\held.txt") + L" - It is in use by another program."),
        std::wstring::npos)
        << Narrow(boxes.Seen[0].Text);
  }
}

// A source deleted between the copy and the paste is named as gone; the rest arrives.
TEST_F(FileFaultTest, ASourceGoneBeforeThePasteIsNamedAndTheRestArrives) {
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut" : "copied");
    TempDir src, dest;
    src.Write(L"gone.txt", "gone");
    src.Write(L"kept.txt", "kept");
    BoxAnswers boxes({BoxAnswers::Press(1)});
    master->ClipboardCopy({src.File(L"gone.txt"), src.File(L"kept.txt")}, cut);
    ASSERT_TRUE(DeleteFileW(src.File(L"gone.txt").c_str()));
    master->ClipboardPaste(dest.Path());
    EXPECT_EQ(Snapshot(dest.Path()), (Tree{{L"kept.txt", "kept"}}));
    ASSERT_EQ(boxes.Seen.size(), 1u);
    const std::wstring& said = boxes.Seen[0].Text;
    EXPECT_NE(said.find(src.File(L"gone.txt") + L" - It is no longer there."), std::wstring::npos)
        << Narrow(said);
    EXPECT_EQ(said.find(L"kept.txt"), std::wstring::npos) << Narrow(said);
  }
}

// The same item given twice (once in other case) is copied or moved once, and nothing is reported:
// it arrived.
TEST_F(FileFaultTest, TheSameItemGivenTwiceIsDoneOnceAndNotReported) {
  for (const wchar_t* operation : {L"copy", L"move"}) {
    SCOPED_TRACE(Narrow(operation));
    TempDir src, dest;
    src.Write(L"twice.txt", "twice");
    BoxAnswers boxes({});
    Operate(operation, {src.File(L"twice.txt"), src.File(L"twice.txt"), src.File(L"TWICE.TXT")},
            dest.Path());
    EXPECT_EQ(Snapshot(dest.Path()), (Tree{{L"twice.txt", "twice"}}));
    EXPECT_EQ(Snapshot(src.Path()).size(), operation == std::wstring(L"copy") ? 1u : 0u);
    EXPECT_TRUE(boxes.Seen.empty()) << Narrow(boxes.Seen.empty() ? L"" : boxes.Seen[0].Text);
  }
}

// Another program takes a name while the question about another one is open: after Replace it is
// asked about in its own question and never written over without a yes; under Keep Both the new
// item gets a free name.
TEST_F(FileFaultTest, ANameTakenWhileTheQuestionIsOpenIsNotOverwritten) {
  struct Case {
    const char* name;
    std::vector<DialogAnswers::Action> later;  // after the first answer
    const char* first;
    Tree want;
  } cases[] = {
      {"replace, then cancel",
       {DialogAnswers::Click(L"cmdCancel")},
       "cmdReplace",
       {{L"x.txt", "old x"}, {L"y.txt", "other program"}}},
      {"replace, then replace",
       {DialogAnswers::Click(L"cmdReplace")},
       "cmdReplace",
       {{L"x.txt", "new x"}, {L"y.txt", "new y"}}},
      {"keep both",
       {},
       "cmdKeepBoth",
       {{L"x.txt", "old x"},
        {L"x (2).txt", "new x"},
        {L"y.txt", "other program"},
        {L"y (2).txt", "new y"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir src, dest;
    src.Write(L"x.txt", "new x");
    src.Write(L"y.txt", "new y");
    dest.Write(L"x.txt", "old x");
    std::vector<std::wstring> questions;
    std::vector<DialogAnswers::Action> script = {[&](varnello::FileDialog& d) {
      questions.push_back(d.Text(L"lblQuestion"));
      dest.Write(L"y.txt", "other program");
      d.Click(std::wstring(c.first, c.first + strlen(c.first)));
    }};
    for (const auto& a : c.later)
      script.push_back([&, a](varnello::FileDialog& d) {
        questions.push_back(d.Text(L"lblQuestion"));
        a(d);
      });
    DialogAnswers dialogs(script);
    BoxAnswers boxes({});
    Operate(L"copy", {src.File(L"x.txt"), src.File(L"y.txt")}, dest.Path());
    ASSERT_EQ(questions.size(), 1 + c.later.size());
    if (questions.size() > 1) {
      EXPECT_NE(questions[1].find(L"\"y.txt\""), std::wstring::npos) << Narrow(questions[1]);
    }
    EXPECT_EQ(Snapshot(dest.Path()), c.want);
    EXPECT_EQ(Snapshot(src.Path()), (Tree{{L"x.txt", "new x"}, {L"y.txt", "new y"}}));
  }
}

}  // namespace
