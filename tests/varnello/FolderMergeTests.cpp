// Merges on real files, through the program's copy and move: a folder moved or copied into its
// grandparent, where its own parent has its name, and names that differ in case alone. Every
// file's bytes are compared before and after: nothing is written over without the user's yes,
// and an unmergeable folder is named with its reason.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "DialogAnswers.h"
#include "FolderSnapshot.h"
#include "LinuxSide.h"
#include "MasterFixture.h"
#include "toolkit/PathText.h"
#include "toolkit/PlainText.h"

namespace {

using vtest::BoxAnswers;
using vtest::DialogAnswers;
using vtest::ExactForm;
using vtest::TempDir;
using Tree = FolderSnapshotTree;  // relative path -> bytes ("<dir>" for folders)
using vtest::Narrow;
using vtest::Snapshot;

// The tree with its names in capitals: how Windows sees them, whatever case the disk keeps.
Tree Folded(const Tree& tree) {
  Tree out;
  for (const auto& [rel, bytes] : tree) out[tk::UpperCase(rel)] = bytes;
  return out;
}

std::string Names(const Tree& tree) {
  std::string out;
  for (const auto& [rel, bytes] : tree) out += Narrow(rel) + "; ";
  return out;
}

void Make(const TempDir& root, const Tree& tree) {
  for (const auto& [rel, bytes] : tree) {
    if (bytes == "<dir>") {
      CreateDirectoryW(root.File(rel).c_str(), nullptr);
    } else {
      std::ofstream out(root.File(rel).c_str(), std::ios::binary);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  }
}

class FolderMergeTest : public vtest::MasterTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartUp()); }

  // Copies or moves `items` into `folder` through the program: a paste, or its file operation.
  void Transfer(bool move, bool paste, const std::vector<std::wstring>& items,
                const std::wstring& folder) {
    if (paste) {
      master->ClipboardCopy(items, move);
      master->ClipboardPaste(folder);
      return;
    }
    std::wstring specs;
    for (const auto& p : items) specs += p + L'\0';
    std::wstring word = move ? L"move" : L"copy", dest = folder;
    short destIndex = 101;
    bool refreshChild = false;
    master->FileOperate(word, 100, destIndex, dest, refreshChild, specs + L'\0');
  }
};

struct Answer {
  const char* name;
  const wchar_t* button;
};
const Answer kAnswers[] = {
    {"replace", L"cmdReplace"}, {"keep both", L"cmdKeepBoth"}, {"cancel", L"cmdCancel"}};

// AN\P\P (holding z.txt and P\z.txt) into AN, where AN\P is its own parent: merging would move
// AN\P\P\P\z.txt over AN\P\P\z.txt before that one has moved on. Replace is not offered and the
// question says why; keep both puts it beside as "P (2)".
TEST_F(FolderMergeTest, AFolderIntoItsGrandparentWhereItsParentHasItsName) {
  const Tree before = {{L"P", "<dir>"},          {L"P\\own.txt", "parent's own"},
                       {L"P\\P", "<dir>"},       {L"P\\P\\z.txt", "inner z"},
                       {L"P\\P\\P", "<dir>"},    {L"P\\P\\P\\z.txt", "deepest z"}};
  for (const bool move : {true, false})
    for (const bool paste : {false, true})
      for (const Answer& a : {kAnswers[1], kAnswers[2]}) {
        SCOPED_TRACE(testing::Message() << (move ? "moved, " : "copied, ")
                                        << (paste ? "pasted, " : "FileOperate, ") << a.name);
        TempDir an;
        Make(an, before);
        const std::wstring item = an.File(L"P\\P");
        std::wstring question;
        bool replaceOffered = true;
        DialogAnswers dialogs({[&](varnello::FileDialog& d) {
          question = d.Text(L"lblQuestion");
          replaceOffered = d.Visible(L"cmdReplace");
          d.Click(a.button);
        }});
        BoxAnswers boxes({});
        Transfer(move, paste, {item}, an.Path());

        ASSERT_EQ(dialogs.Seen.size(), 1u);
        EXPECT_NE(question.find(L"\"P\""), std::wstring::npos) << Narrow(question);
        EXPECT_FALSE(replaceOffered);
        EXPECT_NE(question.find(L"Replace is not offered: it lies inside the folder of the same "
                                L"name it would be merged with, so the two cannot be merged."),
                  std::wstring::npos)
            << Narrow(question);
        Tree want = before;
        if (std::string(a.name) == "keep both") {
          for (const auto& [rel, bytes] : before)
            if (rel.rfind(L"P\\P", 0) == 0) want[L"P (2)" + rel.substr(3)] = bytes;
          if (move)
            for (auto it = want.begin(); it != want.end();)
              it = it->first.rfind(L"P\\P", 0) == 0 ? want.erase(it) : std::next(it);
        }
        EXPECT_EQ(Snapshot(an.Path()), want);
      }
}

// Readme.TXT into a folder holding README.txt, and a folder Docs into one holding DOCS whose
// GUIDE.TXT meets Guide.Txt: each is the same name, asked about once, and ends as one file.
TEST_F(FolderMergeTest, NamesThatDifferInCaseAloneAreOneName) {
  const Tree sourceTree = {{L"Readme.TXT", "new readme"}, {L"Docs", "<dir>"},
                           {L"Docs\\Guide.Txt", "new guide"}};
  const Tree destTree = {{L"README.txt", "old readme"}, {L"DOCS", "<dir>"},
                         {L"DOCS\\GUIDE.TXT", "old guide"}, {L"DOCS\\keep.txt", "kept"}};
  for (const bool move : {true, false})
    for (const Answer& a : kAnswers) {
      SCOPED_TRACE(testing::Message() << (move ? "moved, " : "copied, ") << a.name);
      TempDir src, dest;
      Make(src, sourceTree);
      Make(dest, destTree);
      std::wstring question;
      DialogAnswers dialogs({[&](varnello::FileDialog& d) {
        question = d.Text(L"lblQuestion");
        d.Click(a.button);
      }});
      BoxAnswers boxes({});
      Transfer(move, false, {src.File(L"Readme.TXT"), src.File(L"Docs")}, dest.Path());

      ASSERT_EQ(dialogs.Seen.size(), 1u);
      EXPECT_NE(question.find(L"holds 2 items"), std::wstring::npos) << Narrow(question);
      Tree want = destTree, wantSource = sourceTree;
      if (std::string(a.name) == "replace") {
        want = {{L"README.txt", "new readme"}, {L"DOCS", "<dir>"},
                {L"DOCS\\GUIDE.TXT", "new guide"}, {L"DOCS\\keep.txt", "kept"}};
        if (move) wantSource.clear();
      } else if (std::string(a.name) == "keep both") {
        want[L"Readme (2).TXT"] = "new readme";
        want[L"Docs (2)"] = "<dir>";
        want[L"Docs (2)\\Guide.Txt"] = "new guide";
        if (move) wantSource.clear();
      }
      const Tree got = Snapshot(dest.Path());
      EXPECT_EQ(Folded(got).size(), got.size()) << "two names differ in case alone";
      EXPECT_EQ(Folded(got), Folded(want));
      EXPECT_EQ(Snapshot(src.Path()), wantSource);
    }
}

// A merged folder holding a.txt and A.TXT (a Linux disk keeps both): on Windows they are one
// name, so the second is kept beside the first instead of going over it.
TEST_F(FolderMergeTest, AMergedFoldersOwnItemsOfOneNameAreKeptApart) {
  for (const bool move : {true, false}) {
    SCOPED_TRACE(move ? "moved" : "copied");
    TempDir src, dest;
    Make(src, {{L"f", "<dir>"}, {L"f\\a.txt", "lower"}});
    Make(dest, {{L"f", "<dir>"}, {L"f\\old.txt", "old"}});
    const std::wstring upper = ExactForm(src.File(L"f")) + L"\\A.TXT";
    {
      std::ofstream out(upper.c_str(), std::ios::binary);
      out << "upper";
    }
    ASSERT_EQ(Snapshot(src.Path()),
              (Tree{{L"f", "<dir>"}, {L"f\\A.TXT", "upper"}, {L"f\\a.txt", "lower"}}))
        << "A.TXT could not be made beside a.txt through Wine's exact path form";
    DialogAnswers dialogs({DialogAnswers::Click(L"cmdReplace")});
    BoxAnswers boxes({});
    Transfer(move, false, {src.File(L"f")}, dest.Path());
    ASSERT_EQ(dialogs.Seen.size(), 1u);
    const Tree got = Snapshot(dest.Path());
    // Which of the two comes first is the disk's order; the other gets the free name.
    const Tree folded = Folded(got);
    ASSERT_EQ(folded.size(), 4u) << Names(got);
    EXPECT_EQ(folded.count(L"F\\OLD.TXT") ? folded.at(L"F\\OLD.TXT") : "", "old");
    const std::string first = folded.count(L"F\\A.TXT") ? folded.at(L"F\\A.TXT") : "";
    const std::string second = folded.count(L"F\\A (2).TXT") ? folded.at(L"F\\A (2).TXT") : "";
    EXPECT_TRUE((first == "upper" && second == "lower") || (first == "lower" && second == "upper"))
        << first << " / " << second;
    EXPECT_EQ(Snapshot(src.Path()), move ? Tree{} : (Tree{{L"f", "<dir>"},
                                                          {L"f\\A.TXT", "upper"},
                                                          {L"f\\a.txt", "lower"}}));
  }
}

}  // namespace
