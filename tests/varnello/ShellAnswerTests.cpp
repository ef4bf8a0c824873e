// The shell's file operation played by a stand-in: one that answers No or Cancel where the program
// cannot see it (on Windows its questions and progress window may live on a thread of their own),
// one that stops at a held file as this platform's shell does, one beside which another program
// writes. The program never goes past the user's answer, never switches the shell's confirmation
// off for what the user did not confirm, and never removes what it did not make.
#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <memory>

#include "BoxAnswers.h"
#include "DialogAnswers.h"
#include "FileOperationFixture.h"
#include "FolderSnapshot.h"
#include "commands/FileOperations.h"
#include "commands/ShellFileOperation.h"

namespace {

using vtest::BoxAnswers;
using vtest::DialogAnswers;
using vtest::Narrow;
using vtest::Snapshot;
using vtest::TempDir;
using Tree = FolderSnapshotTree;

// Does each item for real, in order, until `stopAt` says the run ends before an item.
class PlayedShell final : public varnello::ShellFileOperation {
 public:
  struct Stop {
    varnello::ShellOutcome Outcome;
    bool Stopped = false;
  };
  // Called before each item with the number done so far in this call; returns whether to stop
  // there and what to report.
  using StopRule = std::function<Stop(size_t done, const std::wstring& from)>;

  PlayedShell(std::vector<varnello::ShellRequest>* calls, StopRule stopAt)
      : calls_(calls), stopAt_(std::move(stopAt)) {}

  varnello::ShellOutcome Run(HWND, const varnello::ShellRequest& r) override {
    calls_->push_back(r);
    for (size_t i = 0; i < r.From.size(); ++i) {
      const Stop stop = stopAt_(done_, r.From[i]);
      if (stop.Stopped) return stop.Outcome;
      if (!DoOne(r, i)) {
        varnello::ShellOutcome failed;
        failed.Result = static_cast<int>(ERROR_CANCELLED);  // as this platform's shell says it
        failed.Aborted = true;
        return failed;
      }
      ++done_;
    }
    return {};
  }

 private:
  static bool DoOne(const varnello::ShellRequest& r, size_t i) {
    switch (r.Code) {
      case FO_COPY:
        return CopyFileW(r.From[i].c_str(), r.To[i].c_str(), TRUE) != FALSE;
      case FO_MOVE:
        return MoveFileExW(r.From[i].c_str(), r.To[i].c_str(), MOVEFILE_COPY_ALLOWED) != FALSE;
      default:
        return DeleteFileW(r.From[i].c_str()) != FALSE;
    }
  }
  std::vector<varnello::ShellRequest>* calls_;
  StopRule stopAt_;
  size_t done_ = 0;
};

varnello::ShellOutcome Answered(bool seen, bool cancel) {
  varnello::ShellOutcome o;
  // Cancel in a progress window and No to a question both come back as a cancel.
  o.Result = cancel ? static_cast<int>(ERROR_CANCELLED) : 0x75;
  o.Aborted = true;
  o.Asked = seen;
  o.Declined = seen;
  return o;
}

class ShellAnswerTest : public vtest::FileOperationTest {
 protected:
  void Play(PlayedShell::StopRule rule) {
    master->FileCommands().SetShell(std::make_unique<PlayedShell>(&calls, std::move(rule)));
  }
  void TearDown() override {
    master->FileCommands().SetShell(varnello::MakeShellFileOperation());
    vtest::FileOperationTest::TearDown();
  }
  // No call after the first turns the shell's confirmation off where the first had it on, and
  // every call that may recycle keeps the warning before deleting for good.
  void ExpectConfirmationKept() const {
    for (size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "call " << i);
      if (calls[i].Flags & FOF_ALLOWUNDO) {
        EXPECT_TRUE(calls[i].Flags & FOF_WANTNUKEWARNING);
      }
      if (i > 0 && !(calls[0].Flags & FOF_NOCONFIRMATION)) {
        EXPECT_FALSE(calls[i].Flags & FOF_NOCONFIRMATION);
      }
    }
  }
  std::vector<varnello::ShellRequest> calls;
};

// Five files; the user answers No or Cancel after two, unseen or seen: the other three are where
// they were, nothing more is handed to the shell, and nothing is named as failed.
TEST_F(ShellAnswerTest, ANoOrCancelAfterTwoOfFiveEndsTheWork) {
  const Tree five = {{L"1.txt", "one"}, {L"2.txt", "two"}, {L"3.txt", "three"},
                     {L"4.txt", "four"}, {L"5.txt", "five"}};
  struct Case {
    const char* name;
    const wchar_t* operation;  // a word for FileOperate; empty: the bin's delete of the list
    bool seen, cancel;
  };
  const Case cases[] = {
      {"copy, unseen Cancel", L"copy", false, true},
      {"copy, unseen No", L"copy", false, false},
      {"move, unseen Cancel", L"move", false, true},
      {"move, seen No", L"move", true, false},
      {"delete for good, unseen Cancel", L"delete", false, true},
      {"to the bin, unseen Cancel", L"", false, true},
      {"to the bin, unseen No", L"", false, false},
      {"to the bin, seen No", L"", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    TempDir src, dest;
    for (const auto& [name, bytes] : five) src.Write(name, bytes);
    std::vector<std::wstring> items;
    for (const auto& [name, bytes] : five) items.push_back(src.File(name));
    Play([&](size_t done, const std::wstring&) {
      return PlayedShell::Stop{Answered(c.seen, c.cancel), done == 2};
    });
    BoxAnswers boxes({BoxAnswers::Press(1)});
    const std::wstring word = c.operation;
    if (word.empty()) {
      master->Options.ClickedPane = 100;
      lists[100].Marked = items;
      master->DeleteItems(false);
    } else {
      master->SendToRecycleBin = false;
      Operate(word, items, dest.Path());
    }
    ASSERT_EQ(calls.size(), 1u) << "the shell was given more after the user's answer";
    const Tree left = Snapshot(src.Path()), there = Snapshot(dest.Path());
    const Tree untouched = {{L"3.txt", "three"}, {L"4.txt", "four"}, {L"5.txt", "five"}};
    if (word == L"copy") {
      EXPECT_EQ(left, five);
      EXPECT_EQ(there, (Tree{{L"1.txt", "one"}, {L"2.txt", "two"}}));
    } else if (word == L"move") {
      EXPECT_EQ(left, untouched);
      EXPECT_EQ(there, (Tree{{L"1.txt", "one"}, {L"2.txt", "two"}}));
    } else {
      EXPECT_EQ(left, untouched);
    }
    for (const vtest::SeenBox& box : boxes.Seen) {
      EXPECT_EQ(box.Text.find(L"Sorry"), std::wstring::npos) << Narrow(box.Text);
      EXPECT_EQ(box.Text.find(L"3.txt - "), std::wstring::npos) << Narrow(box.Text);
    }
    // Unseen, the program cannot tell the answer from a fault it could not find: it says which
    // items were not done. Seen, the answer is the user's own and nothing is said.
    if (c.seen) {
      EXPECT_TRUE(boxes.Seen.empty());
    } else {
      ASSERT_EQ(boxes.Seen.size(), 1u);
      EXPECT_NE(boxes.Seen[0].Text.find(src.File(L"3.txt")), std::wstring::npos)
          << Narrow(boxes.Seen[0].Text);
    }
    ExpectConfirmationKept();
  }
}

// The items are handed over in runs (those the user said to replace with the shell's question
// off): a Cancel the program could not see in the first run ends the runs after it too.
TEST_F(ShellAnswerTest, ACancelInOneRunEndsTheRunsAfterIt) {
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    calls.clear();
    TempDir src, dest;
    src.Write(L"1.txt", "one");
    src.Write(L"2.txt", "two new");
    dest.Write(L"2.txt", "two old");
    Play([](size_t, const std::wstring&) {
      return PlayedShell::Stop{Answered(false, true), true};
    });
    DialogAnswers dialogs({DialogAnswers::Click(L"cmdReplace")});
    BoxAnswers boxes({BoxAnswers::Press(1)});
    Operate(move ? L"move" : L"copy", {src.File(L"1.txt"), src.File(L"2.txt")}, dest.Path());
    ASSERT_EQ(dialogs.Seen.size(), 1u) << "the collision question was not asked";
    EXPECT_EQ(calls.size(), 1u) << "the shell was given more after the user's answer";
    EXPECT_EQ(Snapshot(dest.Path()), (Tree{{L"2.txt", "two old"}}));
    EXPECT_EQ(Snapshot(src.Path()), (Tree{{L"1.txt", "one"}, {L"2.txt", "two new"}}));
    ASSERT_EQ(boxes.Seen.size(), 1u);
    for (const wchar_t* name : {L"1.txt", L"2.txt"})
      EXPECT_NE(boxes.Seen[0].Text.find(src.File(name)), std::wstring::npos)
          << Narrow(boxes.Seen[0].Text);
    EXPECT_EQ(boxes.Seen[0].Text.find(L"Sorry"), std::wstring::npos) << Narrow(boxes.Seen[0].Text);
  }
}

// A shell that stops at a file another program holds (as this platform's shell does): the stop
// is explained, so the items it never reached still go, with the same confirmation, and only the
// held file is named.
TEST_F(ShellAnswerTest, AStopAtAHeldFileStillLetsTheRestGo) {
  for (const wchar_t* word : {L"copy", L"move", L"delete"}) {
    SCOPED_TRACE(Narrow(word));
    calls.clear();
    TempDir src, dest;
    src.Write(L"a.txt", "alpha");
    src.Write(L"held.txt", "held");
    src.Write(L"c.txt", "gamma");
    src.Write(L"d.txt", "delta");
    Play([](size_t, const std::wstring&) { return PlayedShell::Stop{}; });
    BoxAnswers boxes({BoxAnswers::Press(1)});
    {
      const HANDLE held = CreateFileW(src.File(L"held.txt").c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
      master->SendToRecycleBin = false;
      Operate(word, {src.File(L"a.txt"), src.File(L"held.txt"), src.File(L"c.txt"),
                     src.File(L"d.txt")},
              dest.Path());
      CloseHandle(held);
    }
    EXPECT_EQ(calls.size(), 2u);
    const std::wstring w = word;
    if (w == L"copy") {
      EXPECT_EQ(Snapshot(dest.Path()),
                (Tree{{L"a.txt", "alpha"}, {L"c.txt", "gamma"}, {L"d.txt", "delta"}}));
    } else {
      EXPECT_EQ(Snapshot(src.Path()), (Tree{{L"held.txt", "held"}}));
    }
    ASSERT_EQ(boxes.Seen.size(), 1u);
    const std::wstring& said = boxes.Seen[0].Text;
    EXPECT_NE(said.find(src.File(L"held.txt") + L" - It is in use by another program."),
              std::wstring::npos)
        << Narrow(said);
    EXPECT_EQ(said.find(L"c.txt"), std::wstring::npos) << Narrow(said);
    ExpectConfirmationKept();
  }
}

// Another program writes an item's target while the shell works, and the user answers the
// shell's question about it No: that program's file is never removed, whatever its size. A source
// that grew after it was copied keeps its good copy.
TEST_F(ShellAnswerTest, WhatAnotherProgramPutThereIsNeverRemoved) {
  struct Case {
    const char* name;
    std::string theirs;  // what the other program writes at 2.txt's target
  };
  const Case cases[] = {
      {"shorter", "t"},
      {"the start of the source", "tw"},
      {"longer", "their own longer file"},
      {"the same bytes", "two"},
  };
  for (const Case& c : cases) {
    for (const bool move : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (move ? ", move" : ", copy"));
      calls.clear();
      TempDir src, dest;
      src.Write(L"1.txt", "one");
      src.Write(L"2.txt", "two");
      Play([&](size_t done, const std::wstring&) {
        if (done == 1) dest.Write(L"2.txt", c.theirs);
        return PlayedShell::Stop{Answered(false, false), done == 1};
      });
      BoxAnswers boxes({BoxAnswers::Press(1)});
      Operate(move ? L"move" : L"copy", {src.File(L"1.txt"), src.File(L"2.txt")}, dest.Path());
      EXPECT_EQ(Snapshot(dest.Path()), (Tree{{L"1.txt", "one"}, {L"2.txt", c.theirs}}));
      EXPECT_EQ(Snapshot(src.Path()).count(L"2.txt"), 1u);
    }
  }
  {
    SCOPED_TRACE("a source that grew");
    calls.clear();
    TempDir src, dest;
    src.Write(L"grows.txt", "first");
    // Copied whole, then written on by its owner before the program looks.
    class GrowAfter final : public varnello::ShellFileOperation {
     public:
      GrowAfter(std::vector<varnello::ShellRequest>* calls, TempDir* src)
          : calls_(calls), src_(src) {}
      varnello::ShellOutcome Run(HWND, const varnello::ShellRequest& r) override {
        calls_->push_back(r);
        CopyFileW(r.From[0].c_str(), r.To[0].c_str(), TRUE);
        src_->Write(L"grows.txt", "first and more");
        return {};
      }
      std::vector<varnello::ShellRequest>* calls_;
      TempDir* src_;
    };
    master->FileCommands().SetShell(std::make_unique<GrowAfter>(&calls, &src));
    BoxAnswers boxes({});
    Operate(L"copy", {src.File(L"grows.txt")}, dest.Path());
    EXPECT_EQ(Snapshot(dest.Path()), (Tree{{L"grows.txt", "first"}}));
    EXPECT_TRUE(boxes.Seen.empty());
  }
}

// The recycle bin's question answered yes, then one file alone fails because another program
// holds it: named with its reason, never taken for the user's No.
TEST_F(ShellAnswerTest, AYesToTheBinThenAFailureIsNamed) {
  TempDir src;
  src.Write(L"held.txt", "held");
  class YesThenFail final : public varnello::ShellFileOperation {
   public:
    explicit YesThenFail(std::vector<varnello::ShellRequest>* calls) : calls_(calls) {}
    varnello::ShellOutcome Run(HWND, const varnello::ShellRequest& r) override {
      calls_->push_back(r);
      varnello::ShellOutcome o;
      o.Result = static_cast<int>(ERROR_CANCELLED);
      o.Aborted = true;
      o.Asked = true;  // seen, and answered yes: no No or Cancel was sent
      return o;
    }
    std::vector<varnello::ShellRequest>* calls_;
  };
  master->FileCommands().SetShell(std::make_unique<YesThenFail>(&calls));
  BoxAnswers boxes({BoxAnswers::Press(1)});
  {
    const HANDLE held = CreateFileW(src.File(L"held.txt").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    master->Options.ClickedPane = 100;
    lists[100].Marked = {src.File(L"held.txt")};
    master->DeleteItems(false);
    CloseHandle(held);
  }
  ASSERT_EQ(boxes.Seen.size(), 1u);
  EXPECT_NE(boxes.Seen[0].Text.find(src.File(L"held.txt") + L" - It is in use by another program."),
            std::wstring::npos)
      << Narrow(boxes.Seen[0].Text);
  ExpectConfirmationKept();
}

}  // namespace
