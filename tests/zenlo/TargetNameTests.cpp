// What the host's New Folder, Paste and Rename commands act on, typed paths made usable, and
// a start folder that falls back to a drive that is there.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/ControlFixture.h"
#include "support/FakeNetwork.h"
#include "support/ListingLookup.h"
#include "support/TempFolder.h"
#include "toolkit/InputBox.h"
#include "toolkit/Text.h"
#include "zenlo/ZFCombo.h"

using namespace zenlo;
using testsupport::ControlHolder;
using testsupport::FakeNetwork;
using testsupport::TempFolder;
using testsupport::IndexOf;

namespace {

struct Rename {
  std::wstring path, name;
  sTypes type = sOther;
};
// AskRename seeds path and name with "stale" so a test can tell whether ItemNameForRename wrote
// them: an empty result means the control cleared them. The type starts as sOther, so a type the
// control leaves alone reads back as sOther.
Rename AskRename(ZenloFileControl& c, bool useActive) {
  Rename r{L"stale", L"stale", sOther};
  c.ItemNameForRename(r.path, r.name, useActive, r.type);
  return r;
}

// Answers the input box and counts how often it was shown.
struct ScriptedInputBox {
  // The answer returned for every request; std::nullopt stands for a cancelled box.
  std::optional<std::wstring> answer;
  // Each request shown, in order, so a test can count the showings and check the title and prompt.
  std::vector<tk::InputBoxRequest> asked;
  // The seam captures this, so the box has to stay where it is while the control can ask. Each
  // loop case builds its own box, and the destructor clears the seam when that case ends.
  ScriptedInputBox() {
    tk::SetInputBoxSeam([this](const tk::InputBoxRequest& r) {
      asked.push_back(r);
      return answer;
    });
  }
  ~ScriptedInputBox() { tk::SetInputBoxSeam(nullptr); }
};

}  // namespace

// Folders and UNC paths pass unchanged. A "*:\Net\WORKGROUP\\ATLAS\..." path keeps only its part
// from "\\" on, and a level above a share gives "".
TEST(ValidatePath, KeepsFoldersAndRefusesNetworkLevels) {
  // Each pair is the given path, then what ValidatePath should return.
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"C:\\", L"C:\\"},
      {L"C:\\data\\x", L"C:\\data\\x"},
      {L"\\\\ATLAS\\public", L"\\\\ATLAS\\public"},
      {L"*:\\Net\\WORKGROUP\\\\ATLAS\\public", L"\\\\ATLAS\\public"},
      {L"*:\\Net\\WORKGROUP\\\\ATLAS\\public\\docs\\", L"\\\\ATLAS\\public\\docs\\"},
      {L"*:\\Net\\WORKGROUP\\\\ATLAS", L""},
      // A computer is no folder; after its "\" the path is in UNC form.
      {L"*:\\Net\\WORKGROUP\\\\ATLAS\\", L"\\\\ATLAS\\"},
      {L"*:\\Net\\WORKGROUP\\", L""},
      {L"*:\\Net", L""},
      {L"*:\\", L""},
  };
  ControlHolder c;
  // The path is turned into UTF-8 so a failing case names it in the message.
  for (const auto& [path, expected] : cases) EXPECT_EQ(c->ValidatePath(path), expected) << tk::ToUtf8(path);
}

TEST(TargetNames, AListingGivesItsFolderOrTheSubFolderActive) {
  TempFolder dir;
  dir.Folder(L"Sub");
  dir.File(L"a.txt", 3);
  ControlHolder c(fbFileAndFolder);
  ASSERT_TRUE(c->GetFolderContents(dir.Path(), true));
  // Both items must be listed, or the indexes below would point at nothing.
  const std::int32_t sub = IndexOf(*c, L"Sub"), file = IndexOf(*c, L"a.txt");
  ASSERT_TRUE(sub >= 0 && file >= 0);

  // With no active item, paste goes to the listed folder.
  EXPECT_EQ(c->CtrlVFolder(), dir.Path());  // nothing active
  // An active file holds nothing, so paste and New Folder still go to the listed folder. Rename
  // gets that folder as its path and the file's name, with type sFile.
  c->SetActiveItemNum(file);
  EXPECT_EQ(c->CtrlVFolder(), dir.Path());
  EXPECT_EQ(c->ItemNameForNewFolder(true, true), dir.Path());
  Rename r = AskRename(*c, true);
  EXPECT_EQ(r.path, dir.Path());
  EXPECT_EQ(r.name, L"a.txt");
  EXPECT_EQ(r.type, sFile);

  // An active subfolder becomes the paste target, and also the New Folder target when the second
  // argument is true. With false, New Folder goes back to the listed folder.
  c->SetActiveItemNum(sub);
  EXPECT_EQ(c->CtrlVFolder(), dir.Path() + L"Sub\\");
  EXPECT_EQ(c->ItemNameForNewFolder(true, true), dir.Path() + L"Sub\\");
  EXPECT_EQ(c->ItemNameForNewFolder(true, false), dir.Path());
  r = AskRename(*c, true);
  EXPECT_EQ(r.path, dir.Path());
  EXPECT_EQ(r.name, L"Sub");
  EXPECT_EQ(r.type, sFolder);

  // A right click on empty space names nothing to rename, and leaves the type alone.
  c->SetRightClickItem(-1);
  // Rename with useActive false follows the right click alone. With it set to -1, path and name
  // come back empty.
  r = AskRename(*c, false);
  EXPECT_EQ(r.path, L"");
  EXPECT_EQ(r.name, L"");
  EXPECT_EQ(r.type, sOther);
  // host.Messages() gathers what was shown to the user, so empty means no error was reported.
  EXPECT_TRUE(c.host.Messages().empty());
}

TEST(TargetNames, ATreeGivesItsActiveOrRightClickedFolderAndItsRootHasNoName) {
  TempFolder dir;
  dir.Folder(L"Alpha");
  dir.Folder(L"Beta");
  ControlHolder tree(fbFolder);
  ASSERT_TRUE(tree->GetFolderContents(dir.Path(), true));
  const std::int32_t beta = IndexOf(*tree, L"Beta");
  // Greater than 0 so Beta is not item 0, which this test treats as the root.
  ASSERT_GT(beta, 0);

  // Item 0 is the listed folder itself. Rename gets the folder as its path, an empty name and
  // sFolder.
  tree->SetActiveItemNum(0);
  Rename r = AskRename(*tree, true);
  EXPECT_EQ(r.name, L"");
  EXPECT_EQ(r.path, dir.Path());
  EXPECT_EQ(r.type, sFolder);
  EXPECT_EQ(tree->ItemNameForNewFolder(false, false), dir.Path());  // no right click: the root

  tree->SetActiveItemNum(beta);
  EXPECT_EQ(tree->ItemNameForNewFolder(true, false), dir.Path() + L"Beta\\");
  EXPECT_EQ(tree->CtrlVFolder(), dir.Path() + L"Beta\\");
  // A right click on Alpha while Beta stays active: right-click requests name Alpha, while paste
  // and the active request keep Beta.
  tree->SetRightClickItem(IndexOf(*tree, L"Alpha"));
  EXPECT_EQ(tree->ItemNameForNewFolder(false, true), dir.Path() + L"Alpha\\");
  r = AskRename(*tree, false);
  EXPECT_EQ(r.path, dir.Path());
  EXPECT_EQ(r.name, L"Alpha");
}

// F2 asks with UseActive: one marked item is the one the user chose, whichever item is active;
// with none or several marked the active item is meant. A right click's rename is not swayed.
TEST(TargetNames, TheKeyboardsRenameTakesTheOneMarkedItemElseTheActiveOne) {
  TempFolder dir;
  dir.Folder(L"Sub");
  for (const wchar_t* f : {L"a.txt", L"b.txt", L"c.txt"}) dir.File(f, 1);
  // One rename request: the list kind, the active item (nullptr for none), the items marked, the
  // flag passed to AskRename, an optional right-clicked item, and the name expected back.
  struct Case {
    const char* name;
    ListType type;
    const wchar_t* active;
    std::vector<const wchar_t*> marked;
    bool useActive;
    const wchar_t* rightClicked;
    const wchar_t* want;
  } cases[] = {
      {"nothing marked: the active file", fbFileAndFolder, L"b.txt", {}, true, nullptr, L"b.txt"},
      {"one other file marked: that one", fbFileAndFolder, L"b.txt", {L"a.txt"}, true, nullptr,
       L"a.txt"},
      {"a marked folder", fbFileAndFolder, L"b.txt", {L"Sub"}, true, nullptr, L"Sub"},
      {"two marked: the active file", fbFileAndFolder, L"b.txt", {L"a.txt", L"c.txt"}, true,
       nullptr, L"b.txt"},
      {"one marked and none active", fbFileAndFolder, nullptr, {L"c.txt"}, true, nullptr,
       L"c.txt"},
      {"the right-clicked item stays the right click's", fbFileAndFolder, L"b.txt", {L"a.txt"},
       false, L"c.txt", L"c.txt"},
      {"a files-only list", fbFile, L"a.txt", {L"c.txt"}, true, nullptr, L"c.txt"},
      // The folders a files-only list keeps hidden are not there to rename.
      {"a files-only list: a hidden folder marked", fbFile, L"b.txt", {L"Sub"}, true, nullptr,
       L"b.txt"},
      {"a files-only list: a hidden folder and one file marked", fbFile, L"a.txt",
       {L"Sub", L"c.txt"}, true, nullptr, L"c.txt"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh control per case, so marks and active items do not carry over.
    ControlHolder c(k.type);
    ASSERT_TRUE(c->GetFolderContents(dir.Path(), true));
    // -1 leaves no item active.
    c->SetActiveItemNum(k.active ? IndexOf(*c, k.active) : -1);
    // AddArrowToItem(index, 1) marks the item, and the case stops if marking fails.
    for (const wchar_t* m : k.marked) ASSERT_TRUE(c->AddArrowToItem(IndexOf(*c, m), 1));
    if (k.rightClicked) c->SetRightClickItem(IndexOf(*c, k.rightClicked));
    const Rename r = AskRename(*c, k.useActive);
    EXPECT_EQ(r.name, k.want);
    EXPECT_EQ(r.path, dir.Path());
  }

  // A tree: the one marked folder, not the active one (whose contents the listing shows).
  TempFolder treeDir;
  treeDir.Folder(L"Alpha");
  treeDir.Folder(L"Beta");
  ControlHolder tree(fbFolder);
  ASSERT_TRUE(tree->GetFolderContents(treeDir.Path(), true));
  tree->SetActiveItemNum(IndexOf(*tree, L"Beta"));
  // Alpha is marked while Beta is active, so the answer shows that the mark wins in a tree too.
  ASSERT_TRUE(tree->AddArrowToItem(IndexOf(*tree, L"Alpha"), 1));
  EXPECT_EQ(AskRename(*tree, true).name, L"Alpha");
}

TEST(TargetNames, TheRightClickedItemIsFoundByPathAfterARead) {
  TempFolder dir;
  dir.Folder(L"B");
  dir.Folder(L"C");
  ControlHolder tree(fbFolder);
  ASSERT_TRUE(tree->GetFolderContents(dir.Path(), true));
  const std::int32_t before = IndexOf(*tree, L"B");
  // The right click is taken by index, and the read below shifts that index.
  tree->SetRightClickItem(before);

  // A new folder sorts in before it: the index now names another folder.
  dir.Folder(L"A");
  // A second read after adding "A", which sorts before "B".
  ASSERT_TRUE(tree->GetFolderContents(dir.Path(), true));
  // The index must have moved, so a correct answer proves the item was found again by its path.
  ASSERT_NE(IndexOf(*tree, L"B"), before);
  // RightClickItem now points at B's new index.
  EXPECT_EQ(tree->RightClickItem(), IndexOf(*tree, L"B"));
  EXPECT_EQ(AskRename(*tree, false).name, L"B");
  EXPECT_EQ(tree->ItemNameForNewFolder(false, false), dir.Path() + L"B\\");

  // Once it is gone, nothing is named: neither another folder nor the root.
  RemoveDirectoryW((dir.Path() + L"B").c_str());
  ASSERT_TRUE(tree->GetFolderContents(dir.Path(), true));
  // With B removed, the right click becomes -1 rather than moving to a neighbour.
  EXPECT_EQ(tree->RightClickItem(), -1);
  EXPECT_EQ(AskRename(*tree, false).name, L"");
  // Unlike a tree with no right click, which gives its root, a right click whose item vanished
  // gives "" for New Folder.
  EXPECT_EQ(tree->ItemNameForNewFolder(false, false), L"");
}

TEST(TargetNames, NetworkListingsGiveSharesInUncFormAndNothingForOtherLevels) {
  ControlHolder c(fbFileAndFolder);
  // FakeNetwork stands in for network enumeration, so listing "*:\Fake Windows Network\..." paths
  // needs no real network.
  c->SetNetEnumerator(std::make_shared<FakeNetwork>());
  ASSERT_TRUE(c->GetFolderContents(L"*:\\Fake Windows Network\\WORKGROUP\\\\ATLAS", true));
  const std::int32_t share = IndexOf(*c, L"public");
  ASSERT_EQ(share, 0);
  EXPECT_EQ(c->CtrlVFolder(), L"");  // a computer is nowhere to paste
  EXPECT_EQ(c->ItemNameForNewFolder(true, true), L"");
  c->SetActiveItemNum(share);
  // An active share gives its UNC path, ending in "\".
  EXPECT_EQ(c->CtrlVFolder(), L"\\\\ATLAS\\public\\");
  c->SetRightClickItem(share);
  const Rename r = AskRename(*c, false);
  EXPECT_EQ(r.name, L"public");
  EXPECT_EQ(r.type, sShare);
  EXPECT_EQ(r.path, L"\\\\ATLAS\\");  // the share's folder is the computer, in UNC form

  // At the network's top level, the first item is no share, so paste has no target.
  ASSERT_TRUE(c->GetFolderContents(L"*:\\Fake Windows Network\\", true));
  c->SetActiveItemNum(0);
  EXPECT_EQ(c->CtrlVFolder(), L"");
}

TEST(ValidateFolder, FallsBackToADriveThatIsThere) {
  struct Case {
    const char* what;
    std::wstring given;
    // The probe answers true only for these exact strings.
    std::set<std::wstring> there;  // what the probe confirms
    // The box's answer: std::nullopt is a cancel, {} in a case where the box never shows.
    std::optional<std::wstring> answer;
    std::wstring expected;
    bool boxShown;
    // Measured by whether the host was asked for GetBookmark.
    bool driveChanged;  // the selector was filled for the new drive
  };
  // A typed answer is trimmed and keeps its case: " Z " gives "Z:\". Anything but one letter A-Z
  // (two letters, a digit, "", a path, "é") or a cancel leaves the folder as given, with the drive
  // unchanged. Network paths are never replaced by a drive.
  const Case cases[] = {
      {"a folder that is there", L"q:\\data", {L"q:\\data"}, {}, L"q:\\data", false, true},
      {"its drive root", L"q:\\gone", {L"q:\\"}, {}, L"q:\\", false, true},
      {"drive c", L"q:\\gone", {L"c:\\", L"d:\\"}, {}, L"c:\\", false, true},
      {"drive c for a short path", L"q", {L"c:\\"}, {}, L"c:\\", false, true},
      {"drive d", L"q:\\gone", {L"d:\\"}, {}, L"d:\\", false, true},
      {"the letter typed", L"q:\\gone", {}, L"z", L"z:\\", true, true},
      {"the letter typed with blanks", L"q:\\gone", {}, L" Z ", L"Z:\\", true, true},
      {"the box cancelled", L"q:\\gone", {}, std::nullopt, L"q:\\gone", true, false},
      {"two letters", L"q:\\gone", {}, L"zz", L"q:\\gone", true, false},
      {"a digit", L"q:\\gone", {}, L"1", L"q:\\gone", true, false},
      {"nothing typed", L"q:\\gone", {}, L"", L"q:\\gone", true, false},
      {"a path typed", L"q:\\gone", {}, L"z:\\", L"q:\\gone", true, false},
      {"a letter outside A-Z", L"q:\\gone", {}, L"\u00e9", L"q:\\gone", true, false},
      {"a computer", L"*:\\Net\\WORKGROUP\\\\ATLAS", {}, {}, L"*:\\Net\\WORKGROUP\\\\ATLAS", false, false},
      {"a share that is there", L"\\\\ATLAS\\public", {L"\\\\ATLAS\\public"}, {}, L"\\\\ATLAS\\public", false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ControlHolder c;
    std::vector<std::wstring> probed;
    c->SetFolderProbe([&](const std::wstring& p) {
      probed.push_back(p);
      return k.there.count(p) != 0;
    });
    ScriptedInputBox box;
    box.answer = k.answer;
    std::wstring folder = k.given;
    c->ValidateFolder(folder);
    EXPECT_EQ(folder, k.expected);
    // ASSERT rather than EXPECT, so asked[0] is only read when the box was shown.
    ASSERT_EQ(box.asked.size(), k.boxShown ? 1u : 0u);
    if (k.boxShown) {
      EXPECT_EQ(box.asked[0].Title, L"Select Folder...");
      EXPECT_EQ(box.asked[0].Prompt,
                L"Can't find drive c or d, please enter a single letter for the drive you want to see...");
    }
    EXPECT_EQ(c.host.Count(L"GetBookmark") > 0, k.driveChanged);
    EXPECT_TRUE(c.host.Messages().empty());
  }
}

TEST(ValidateFolder, AShareThatIsNotThereIsReportedAndKept) {
  ControlHolder c;
  // Every probe fails, so the share can never be confirmed.
  c->SetFolderProbe([](const std::wstring&) { return false; });
  std::wstring folder = L"*:\\Net\\WORKGROUP\\\\ATLAS\\public";
  c->ValidateFolder(folder);
  EXPECT_EQ(folder, L"*:\\Net\\WORKGROUP\\\\ATLAS\\public");
  // The user is told once, and the "*:\Net" form is left as it was given.
  EXPECT_EQ(c.host.Messages(),
            std::vector<std::wstring>{L"Sorry, that folder or drive isn't available right now."});
  // No drive was picked, so the selector is not refilled.
  EXPECT_EQ(c.host.Count(L"GetBookmark"), 0);
}

TEST(ValidateFolder, TheSameDriveAsTheSelectorsIsNotSetAgain) {
  ControlHolder c;
  c->SetFolderProbe([](const std::wstring& p) { return p == L"z:\\data"; });
  // The selector already shows drive Z.
  c->Selector().currDrive = L"Z:  Local";
  std::wstring folder = L"z:\\data";
  c->ValidateFolder(folder);
  EXPECT_EQ(folder, L"z:\\data");
  // "z:\data" is on the selector's drive despite the lower case, so no GetBookmark call is made to
  // refill it.
  EXPECT_EQ(c.host.Count(L"GetBookmark"), 0);
}
