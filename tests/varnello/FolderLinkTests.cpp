// Folders holding Linux links to themselves, as a user profile holds links to its own folders,
// copied and moved on the real disk: each link is one item, the plan is made in bounded time, a
// merge plans nothing through a link, and the program's merge leaves what lies behind a link
// where it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DialogAnswers.h"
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
using Tree = std::map<std::wstring, std::string>;  // relative path -> bytes, "<dir>", "<link>"

const std::wstring kLinkThere =
    L"The item of this name that is already there is a link to a folder, which is neither "
    L"replaced nor merged with.";

void Write(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every item below `root` by relative path, a link as "<link>" and never walked through.
Tree SnapshotStoppingAtLinks(const std::wstring& root, const std::wstring& rel = L"") {
  Tree out;
  WIN32_FIND_DATAW d;
  const std::wstring folder = rel.empty() ? root : root + L"\\" + rel;
  HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::wstring name = d.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring r = rel.empty() ? name : rel + L"\\" + name;
    if (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      out[r] = "<link>";
    } else if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      out[r] = "<dir>";
      const Tree below = SnapshotStoppingAtLinks(root, r);
      out.insert(below.begin(), below.end());
    } else {
      std::ifstream in((root + L"\\" + r).c_str(), std::ios::binary);
      out[r] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return out;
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
    EXPECT_EQ(SnapshotStoppingAtLinks(root.Path()), Joined(Joined(kDest, arrived), source));
  }
}

}  // namespace
