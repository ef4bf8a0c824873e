// The panes' trees kept in step with folders the program changes: every file command tells
// the trees that show the folder it changed, a folder opened from a listing is opened in the
// tree even when the tree never read it, a tree whose active folder is gone takes its pane
// to the folder above rather than to its root, and a pane in a renamed folder follows it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>

#include "DialogAnswers.h"
#include "MasterFixture.h"
#include "mainwindow/ZenloPaneList.h"

namespace {

using vtest::DialogAnswers;
using vtest::MasterTest;
using vtest::TempDir;

bool Has(const std::vector<std::wstring>& items, const std::wstring& path) {
  return std::find(items.begin(), items.end(), path) != items.end();
}

bool IsFolderPath(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring Specs(const std::vector<std::wstring>& paths) {
  std::wstring s;
  for (const auto& p : paths) s += p + L'\0';
  return s + L'\0';
}

class CommandsTellTheTrees : public MasterTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartUp());
    CreateDirectoryW(shownByZero.File(L"f").c_str(), nullptr);
    CreateDirectoryW(shownByZero.File(L"g").c_str(), nullptr);
    shownByZero.Write(L"a.txt", "a");
    // Tree 0 shows the first folder, tree 1 the second; each re-read shows them as they are.
    lists[0].Shown = {L"C:\\", shownByZero.Path()};
    lists[1].Shown = {L"C:\\", shownByOne.Path()};
  }
  // The trees that read their folders again while `command` ran.
  std::vector<short> Reread(const std::function<void()>& command) {
    const size_t from = lists.Log.Calls.size();
    command();
    std::vector<short> trees;
    for (short t : {short{0}, short{1}})
      for (size_t i = from; i < lists.Log.Calls.size(); ++i)
        if (lists.Log.Calls[i] == std::to_wstring(t) + L":RefreshList") {
          trees.push_back(t);
          break;
        }
    return trees;
  }
  void Operate(std::wstring word, const std::vector<std::wstring>& sources, std::wstring dest) {
    short destIndex = 101;
    bool refreshChild = false;
    master->FileOperate(word, 100, destIndex, dest, refreshChild, Specs(sources));
  }

  TempDir shownByZero, shownByOne;
};

TEST_F(CommandsTellTheTrees, EachCommandRereadsTheTreesThatShowAFolderItChanged) {
  const std::wstring zero = shownByZero.Path(), one = shownByOne.Path();
  master->Options.ClickedPane = 100;
  struct Case {
    const char* name;
    std::function<void()> command;
    std::vector<short> trees;
    std::wstring madeOrKept;  // a folder that must exist afterwards
  } cases[] = {
      {"new folder",
       [&] {
         lists[100].NewFolderPlace = zero + L"\\";
         DialogAnswers answers({DialogAnswers::Type(L"txtNewFolderName", L"made", L"cmdCopy")});
         master->List_PushedNewFolder2(100);
       },
       {0},
       zero + L"\\made"},
      {"rename of a folder",
       [&] {
         lists[100].RenamePath = zero + L"\\";
         lists[100].RenameName = L"made";
         lists[100].RenameType = zenlo::sFolder;
         DialogAnswers answers({DialogAnswers::Type(L"txtDest", L"renamed", L"cmdRename")});
         master->RenameItem(true);
       },
       {0},
       zero + L"\\renamed"},
      {"rename of a file",
       [&] {
         lists[100].RenameName = L"a.txt";
         lists[100].RenameType = zenlo::sFile;
         DialogAnswers answers({DialogAnswers::Type(L"txtDest", L"b.txt", L"cmdRename")});
         master->RenameItem(true);
       },
       {},
       L""},
      {"delete of a folder",
       [&] {
         lists[100].Marked = {zero + L"\\renamed"};
         DialogAnswers answers({DialogAnswers::Click(L"cmdDelete")});
         master->DeleteItems(true);
       },
       {0},
       L""},
      {"copy of a folder into the other",
       [&] { Operate(L"copy", {zero + L"\\f"}, one); },
       {1},
       one + L"\\f"},
      {"move of a folder into the other",
       [&] { Operate(L"move", {zero + L"\\g"}, one); },
       {0, 1},
       one + L"\\g"},
      {"copy of a file", [&] { Operate(L"copy", {zero + L"\\b.txt"}, one); }, {}, L""},
      {"duplicate of a folder",
       [&] { master->FileCommands().DuplicateItems({one + L"\\f"}, L"1"); },
       {1},
       one + L"\\f1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Reread(c.command), c.trees);
    EXPECT_TRUE(c.madeOrKept.empty() || IsFolderPath(c.madeOrKept));
  }
  EXPECT_FALSE(shownByZero.Exists(L"renamed"));
  EXPECT_FALSE(shownByZero.Exists(L"g"));
}

// ---------------------------------------------------------------------------------------------
// On the real lists of the library

class RealTrees : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(factory.Loaded());
    master = std::make_unique<varnello::Master>(vtest::WithShippedSkins(program.Path()), factory);
    master->Form_Load(reporter);
    ASSERT_TRUE(reporter.Loaded);
    ASSERT_TRUE(master->Panes[0].Loaded);
  }
  void TearDown() override {
    if (master) master->RequestClose();
  }
  varnello::PaneList& Tree() { return *master->List(0); }
  varnello::PaneList& Listing() { return *master->List(100); }
  // Pane 0 on `folder`, its tree showing `expanded` expanded, as the user's clicks leave it.
  void Show(const std::wstring& expanded, const std::wstring& folder) {
    Tree().RefreshList();  // the folders made since start-up
    Tree().ExpandFolder(expanded, zenlo::Expand);
    Tree().MakeItemActive(folder);
    ASSERT_EQ(Tree().GetActiveItemPath(), folder);
    ASSERT_EQ(Listing().currentFolder(), folder + L"\\");
  }
  // The pane names `folder` everywhere: its listing, title, tree and path box.
  void ExpectPaneOn(const std::wstring& folder) {
    EXPECT_EQ(Listing().currentFolder(), folder + L"\\");
    EXPECT_EQ(master->TitleBarText(0), folder + L"\\");
    EXPECT_EQ(Tree().GetActiveItemPath(), folder);
  }

  varnello::ZenloPaneListFactory factory{vtest::ExeFolder()};
  TempDir program;
  // At the top of drive C, so the drive's tree shows it without expanding anything.
  TempDir top{L"C:\\"};
  TempDir away;
  vtest::Reporter reporter;
  std::unique_ptr<varnello::Master> master;
};

TEST_F(RealTrees, AFolderMadeOutsideAnExpandedLevelOpensFromTheListing) {
  CreateDirectoryW(top.File(L"alpha").c_str(), nullptr);
  ASSERT_NO_FATAL_FAILURE(Show(top.Path(), top.File(L"alpha")));
  // Made where the tree's own watch (on alpha) does not look.
  ASSERT_TRUE(CreateDirectoryW(top.File(L"made").c_str(), nullptr));
  ASSERT_FALSE(Has(Tree().ShownItems(), top.File(L"made")));
  // As a double click on it in the listing asks.
  std::wstring folder = top.File(L"made"), parent = top.Path();
  master->List_PushedDownFolder(100, folder, parent);
  EXPECT_TRUE(Has(Tree().ShownItems(), top.File(L"made")));
  EXPECT_TRUE(Has(Tree().ShownItems(), top.File(L"alpha")));
  ExpectPaneOn(top.File(L"made"));
}

TEST_F(RealTrees, APaneWhoseFolderIsGoneMovesToTheFolderAboveWithItsTree) {
  struct Case {
    const char* name;
    std::function<void()> noticed;
  } cases[] = {
      // A command of another pane removed it and says so.
      {"told by a command", [&] { master->FolderLevelsChanged({top.Path()}); }},
      // Removed from outside: the listing's watch finds it gone and re-reads.
      {"found by the listing", [&] { Listing().RefreshList(); }},
  };
  CreateDirectoryW(top.File(L"keep").c_str(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring doomed = top.File(L"doomed");
    ASSERT_TRUE(CreateDirectoryW(doomed.c_str(), nullptr));
    ASSERT_NO_FATAL_FAILURE(Show(top.Path(), doomed));
    Listing().WatchStop();  // the poll is the road of the second case; it runs here by hand
    // Taken away as the recycle bin takes it (under Wine a folder removed for good stays while
    // the pane's watches hold it).
    const std::wstring recycled = away.File(L"recycled " + std::to_wstring(&c - cases));
    ASSERT_TRUE(MoveFileW(doomed.c_str(), recycled.c_str()));
    c.noticed();
    ExpectPaneOn(top.Path());
    EXPECT_FALSE(Has(Tree().ShownItems(), doomed));
    EXPECT_TRUE(Has(Tree().ShownItems(), top.File(L"keep")));
    EXPECT_TRUE(Has(Listing().ShownItems(), top.File(L"keep")));
  }
}

// The fault: renaming the folder a pane was in, or one above it, took the pane to the folder
// above the old name instead of keeping it in the renamed folder.
TEST_F(RealTrees, APaneInARenamedFolderFollowsItToItsNewName) {
  ASSERT_TRUE(master->Panes[1].Loaded);
  varnello::PaneList& otherTree = *master->List(1);
  varnello::PaneList& otherListing = *master->List(101);
  struct Case {
    const char* name;
    std::wstring expanded, shown;  // pane 0's tree level opened and the folder it is in
    short renamedFrom;              // the list the rename is asked in
    std::wstring renamed, newName;
    std::wstring after;  // where pane 0 is afterwards
  } cases[] = {
      {"F2 in the pane's own tree", top.Path(), top.File(L"a1"), 0, top.File(L"a1"), L"a1 new",
       top.File(L"a1 new")},
      {"from the other pane's listing of its parent", top.Path(), top.File(L"a2"), 101,
       top.File(L"a2"), L"a2 new", top.File(L"a2 new")},
      {"a folder above the pane's", top.File(L"a3"), top.File(L"a3\\inner"), 101, top.File(L"a3"),
       L"a3 new", top.File(L"a3 new\\inner")},
      // Its name starts the pane's folder's name.
      {"a folder beside the pane's", top.Path(), top.File(L"a4 beside"), 101, top.File(L"a4"),
       L"a4 new", top.File(L"a4 beside")},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(CreateDirectoryW(c.renamed.c_str(), nullptr));
    CreateDirectoryW(c.shown.c_str(), nullptr);
  }
  // The other pane lists the folder all of them are in.
  otherTree.RefreshList();
  otherTree.MakeItemActive(top.Path());
  ASSERT_EQ(otherListing.currentFolder(), top.Path() + L"\\");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree().ExpandFolder(top.Path(), zenlo::Expand);
    ASSERT_NO_FATAL_FAILURE(Show(c.expanded, c.shown));
    varnello::PaneList& asked = *master->List(c.renamedFrom);
    if (c.renamedFrom == 101) {
      otherListing.RefreshList();
      asked.MakeItemActive(c.renamed);
    }
    ASSERT_EQ(asked.GetActiveItemPath(), c.renamed);
    master->Options.ClickedPane = c.renamedFrom;
    {
      DialogAnswers answers({DialogAnswers::Type(L"txtDest", c.newName, L"cmdRename")});
      master->RenameItem(true);
    }
    const std::wstring renamedTo = top.File(c.newName);
    ASSERT_TRUE(IsFolderPath(renamedTo)) << "the rename did not happen";
    ExpectPaneOn(c.after);
    EXPECT_TRUE(Has(Tree().ShownItems(), renamedTo));
    EXPECT_FALSE(Has(Tree().ShownItems(), c.renamed));
  }
}

}  // namespace
