// Folders holding Linux links to themselves or their parent, as a user profile holds links to its
// own folders, copied, moved and deleted on the real disk through the real shell: each link is one
// item, the plan and the work end in bounded time, a merge plans nothing through a link, and
// nothing behind a link is copied, moved or deleted.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DialogAnswers.h"
#include "FileOperationFixture.h"
#include "FolderSnapshot.h"
#include "LinuxSide.h"
#include "MasterFixture.h"
#include "commands/FileOperations.h"
#include "commands/TransferPlan.h"
#include "toolkit/PathText.h"

namespace {

using varnello::CollisionAnswer;
using vtest::BoxAnswers;
using vtest::DialogAnswers;
using vtest::Narrow;
using vtest::TempDir;
using Tree = FolderSnapshotTree;  // relative path -> bytes, "<dir>", "<link>"

const std::wstring kLinkThere =
    L"The item of this name that is already there is a link to a folder, which is neither "
    L"replaced nor merged with.";

void Write(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// s\f (a.txt, sub\b.txt) and d\f (old.txt), each holding `up`, a link to itself.
const Tree kSource = {{L"s", "<dir>"},     {L"s\\f", "<dir>"},           {L"s\\f\\a.txt", "a"},
                      {L"s\\f\\sub", "<dir>"}, {L"s\\f\\sub\\b.txt", "b"}, {L"s\\f\\up", "<link>"}};
const Tree kDest = {{L"d", "<dir>"}, {L"d\\f", "<dir>"}, {L"d\\f\\old.txt", "old"},
                    {L"d\\f\\up", "<link>"}};

void Make(const TempDir& root, const Tree& tree) {
  for (const auto& [rel, bytes] : tree)
    if (bytes == "<dir>")
      CreateDirectoryW(root.File(rel).c_str(), nullptr);
    else if (bytes != "<link>")
      Write(root.File(rel), bytes);
}

Tree Joined(Tree a, const Tree& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST(FolderLinks, APlanTakesALinkAsOneItemAndGoesNoFurther) {
  TempDir root;
  Make(root, Joined(kSource, kDest));
  const vtest::NativeLink sourceUp(root.File(L"s\\f\\up"), root.File(L"s\\f"));
  const vtest::NativeLink destUp(root.File(L"d\\f\\up"), root.File(L"d\\f"));
  ASSERT_TRUE(sourceUp.Made()) << sourceUp.Problem();
  ASSERT_TRUE(destUp.Made()) << destUp.Problem();
  EXPECT_EQ(varnello::DiskProbe().Kind(root.File(L"s\\f\\up")), varnello::ItemKind::Link);

  const std::wstring s = root.File(L"s\\f"), d = root.File(L"d\\f");
  for (const bool move : {true, false}) {
    SCOPED_TRACE(move ? "moved" : "copied");
    const ULONGLONG start = GetTickCount64();
    const varnello::TransferPlanner planner(varnello::DiskProbe(), move, root.File(L"d"), {s});
    const varnello::TransferPlan replace = planner.Plan(CollisionAnswer::Replace);
    const varnello::TransferPlan keepBoth = planner.Plan(CollisionAnswer::KeepBoth);
    const ULONGLONG took = GetTickCount64() - start;
    EXPECT_EQ(planner.Collisions(), std::vector<std::wstring>{s});
    std::vector<std::wstring> items, refused;
    for (const auto& i : replace.Items) items.push_back(i.Source + L" > " + i.Target);
    for (const auto& r : replace.Refused) refused.push_back(r.Path + L": " + r.Reason);
    std::sort(items.begin(), items.end());  // in the disk's order
    EXPECT_EQ(items, (std::vector<std::wstring>{s + L"\\a.txt > " + d + L"\\a.txt",
                                                s + L"\\sub > " + d + L"\\sub"}));
    EXPECT_EQ(refused, std::vector<std::wstring>{s + L"\\up: " + kLinkThere});
    ASSERT_EQ(keepBoth.Items.size(), 1u);
    EXPECT_EQ(keepBoth.Items[0].Target, d + L" (2)");
    // Here a few milliseconds; followed, the links made it a walk 40 folders deep.
    EXPECT_LT(took, 5000u);

    // Where its name is free, the folder goes whole, its link inside it.
    const varnello::TransferPlanner whole(varnello::DiskProbe(), move, root.Path(), {s});
    ASSERT_EQ(whole.Plan(CollisionAnswer::Replace).Items.size(), 1u);
    EXPECT_EQ(whole.Plan(CollisionAnswer::Replace).Items[0].Target, root.File(L"f"));
  }
}

class FolderLinkTest : public vtest::MasterTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartUp()); }
};

// Merged by the program with Replace: the files beside the link arrive, the link is named as
// left out, and neither link is walked: nothing behind one is copied, moved or replaced.
TEST_F(FolderLinkTest, AMergeLeavesWhatLiesBehindALinkAlone) {
  for (const bool move : {true, false}) {
    SCOPED_TRACE(move ? "moved" : "copied");
    TempDir root;
    Make(root, Joined(kSource, kDest));
    const vtest::NativeLink sourceUp(root.File(L"s\\f\\up"), root.File(L"s\\f"));
    const vtest::NativeLink destUp(root.File(L"d\\f\\up"), root.File(L"d\\f"));
    ASSERT_TRUE(sourceUp.Made()) << sourceUp.Problem();
    ASSERT_TRUE(destUp.Made()) << destUp.Problem();
    DialogAnswers dialogs({DialogAnswers::Click(L"cmdReplace")});
    BoxAnswers boxes({BoxAnswers::Press(1)});
    std::wstring word = move ? L"move" : L"copy", folder = root.File(L"d");
    short destIndex = 101;
    bool refreshChild = false;
    master->FileOperate(word, 100, destIndex, folder, refreshChild,
                        vtest::Specs({root.File(L"s\\f")}));

    ASSERT_EQ(dialogs.Seen.size(), 1u);
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_NE(boxes.Seen[0].Text.find(root.File(L"s\\f\\up") + L" - " + kLinkThere),
              std::wstring::npos)
        << Narrow(boxes.Seen[0].Text);
    const Tree arrived = {{L"d\\f\\a.txt", "a"}, {L"d\\f\\sub", "<dir>"},
                          {L"d\\f\\sub\\b.txt", "b"}};
    const Tree source =
        move ? Tree{{L"s", "<dir>"}, {L"s\\f", "<dir>"}, {L"s\\f\\up", "<link>"}} : kSource;
    EXPECT_EQ(vtest::Snapshot(root.Path()), Joined(Joined(kDest, arrived), source));
  }
}

class FolderLinkOperationTest : public vtest::FileOperationTest {};

// A folder holding two links to its parent (a walk through them grows without end), copied,
// moved on one drive and to another, and deleted for good.
TEST_F(FolderLinkOperationTest, ALinkToTheParentIsOneItemForEveryOperation) {
  struct Case {
    const char* name;
    const wchar_t* word;
    bool otherDrive;
  };
  const Case cases[] = {
      {"copy", L"copy", false},
      {"move on one drive", L"move", false},
      {"move to another drive", L"move", true},
      {"delete for good", L"delete", false},
  };
  const Tree files = {{L"f", "<dir>"}, {L"f\\b.txt", "bee"}, {L"f\\sub", "<dir>"},
                      {L"f\\sub\\c.txt", "sea"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir src, dest = c.otherDrive ? TempDir(L"Z:\\tmp\\") : TempDir();
    const std::wstring parent = src.File(L"parent");
    ASSERT_TRUE(CreateDirectoryW(parent.c_str(), nullptr));
    src.Write(L"parent\\keep.txt", "keep");
    for (const auto& [rel, bytes] : files)
      bytes == "<dir>" ? void(CreateDirectoryW((parent + L"\\" + rel).c_str(), nullptr))
                       : src.Write(L"parent\\" + rel, bytes);
    const std::wstring up = parent + L"\\f\\up", loop = parent + L"\\f\\sub\\loop";
    const vtest::NativeLink upLink(up, parent), loopLink(loop, parent);
    ASSERT_TRUE(upLink.Made()) << upLink.Problem();
    ASSERT_TRUE(loopLink.Made()) << loopLink.Problem();
    // Moved whole, the links are removed where they went, before the shell clears the folders.
    struct MovedLinks {
      std::wstring up, loop;
      ~MovedLinks() {
        vtest::NativeLink::Remove(up);
        vtest::NativeLink::Remove(loop);
      }
    } moved{dest.File(L"f\\up"), dest.File(L"f\\sub\\loop")};
    const Tree before = vtest::Snapshot(src.Path());

    DialogAnswers dialogs({DialogAnswers::Click(L"cmdDelete")});
    BoxAnswers boxes({BoxAnswers::Press(1)});
    const ULONGLONG start = GetTickCount64();
    const std::wstring word = c.word;
    if (word == L"delete") {
      master->Options.ClickedPane = 100;
      lists[100].Marked = {parent + L"\\f"};
      master->DeleteItems(true);
    } else {
      Operate(word, {parent + L"\\f"}, dest.Path());
    }
    EXPECT_LT(GetTickCount64() - start, 20000u) << "the operation walked through a link";

    // Nothing outside the chosen folder was touched.
    const Tree left = vtest::Snapshot(src.Path());
    EXPECT_EQ(left.count(L"parent\\keep.txt") ? left.at(L"parent\\keep.txt") : "", "keep");
    const std::wstring said = boxes.Seen.empty() ? L"" : boxes.Seen[0].Text;
    const Tree linksLeft = {{L"parent", "<dir>"},
                            {L"parent\\keep.txt", "keep"},
                            {L"parent\\f", "<dir>"},
                            {L"parent\\f\\up", "<link>"},
                            {L"parent\\f\\sub", "<dir>"},
                            {L"parent\\f\\sub\\loop", "<link>"}};
    if (word == L"copy") {
      EXPECT_EQ(vtest::Snapshot(dest.Path()), files);
      EXPECT_EQ(left, before);
    } else if (word == L"move" && !c.otherDrive) {
      // Renamed whole, its links with it.
      Tree whole = files;
      whole[L"f\\up"] = whole[L"f\\sub\\loop"] = "<link>";
      EXPECT_EQ(vtest::Snapshot(dest.Path()), whole);
      EXPECT_EQ(left, (Tree{{L"parent", "<dir>"}, {L"parent\\keep.txt", "keep"}}));
      EXPECT_TRUE(boxes.Seen.empty()) << Narrow(said);
    } else if (word == L"move") {
      EXPECT_EQ(vtest::Snapshot(dest.Path()), files);
      EXPECT_EQ(left, linksLeft);
    }
    // A link not done is named as a link, with nothing said about what it leads to.
    const wchar_t* reason = word == L"copy" ? L"It is a link to a folder: the link is not copied"
                            : word == L"move" ? L"It is a link to a folder, and cannot be moved"
                                              : L"It is a link to a folder, and the link could not "
                                                L"be removed";
    for (const std::wstring& link : {up, loop}) {
      const bool stayed = GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
      const bool named = said.find(link + L" - " + reason) != std::wstring::npos;
      if (word != L"move" || c.otherDrive) {
        EXPECT_EQ(named, stayed) << Narrow(link) << ": " << Narrow(said);
      }
    }
    if (word == L"delete") {
      // The files in it are gone; where the platform cannot remove a link, it and the folders
      // above it stay, and only the links are named.
      for (const wchar_t* gone : {L"parent\\f\\b.txt", L"parent\\f\\sub\\c.txt"})
        EXPECT_EQ(left.count(gone), 0u) << Narrow(gone);
      EXPECT_EQ(said.find(L"keep.txt"), std::wstring::npos) << Narrow(said);
      EXPECT_EQ(said.find(L"b.txt"), std::wstring::npos) << Narrow(said);
    }
  }
}

}  // namespace
