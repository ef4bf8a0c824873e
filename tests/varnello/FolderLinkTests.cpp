// A folder holding links back to its own parent (as a user's profile folder does), copied, moved
// and deleted for good through the real shell: each link is one item, never walked, so the work
// ends in bounded time and nothing outside the chosen folder is copied, moved or deleted.
#include <gtest/gtest.h>
#include <windows.h>

#include "DialogAnswers.h"
#include "FileOperationFixture.h"
#include "FolderSnapshot.h"
#include "NativeLinks.h"

namespace {

using vtest::BoxAnswers;
using vtest::DialogAnswers;
using vtest::Narrow;
using vtest::Snapshot;
using vtest::TempDir;
using Tree = FolderSnapshotTree;

class FolderLinkTest : public vtest::FileOperationTest {};

TEST_F(FolderLinkTest, ALinkToTheParentIsOneItemForEveryOperation) {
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
    // Two links to the parent: a walk through them grows without end.
    vtest::NativeLinks links;
    const std::wstring up = parent + L"\\f\\up", loop = parent + L"\\f\\sub\\loop";
    ASSERT_TRUE(links.Make(up, vtest::NativeLinks::UnixPath(parent)) &&
                links.Make(loop, vtest::NativeLinks::UnixPath(parent)))
        << "no native link could be made: these tests need Wine's loader to run /bin/ln";
    links.Also(dest.File(L"f\\up"));
    links.Also(dest.File(L"f\\sub\\loop"));
    const Tree before = Snapshot(src.Path());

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
    const Tree left = Snapshot(src.Path());
    EXPECT_EQ(left.count(L"parent\\keep.txt") ? left.at(L"parent\\keep.txt") : "", "keep");
    const std::wstring said = boxes.Seen.empty() ? L"" : boxes.Seen[0].Text;
    const Tree linksLeft = {{L"parent", "<dir>"},
                            {L"parent\\keep.txt", "keep"},
                            {L"parent\\f", "<dir>"},
                            {L"parent\\f\\up", "<link>"},
                            {L"parent\\f\\sub", "<dir>"},
                            {L"parent\\f\\sub\\loop", "<link>"}};
    if (word == L"copy") {
      EXPECT_EQ(Snapshot(dest.Path()), files);
      EXPECT_EQ(left, before);
    } else if (word == L"move" && !c.otherDrive) {
      // Renamed whole, its links with it.
      Tree moved = files;
      moved[L"f\\up"] = moved[L"f\\sub\\loop"] = "<link>";
      EXPECT_EQ(Snapshot(dest.Path()), moved);
      EXPECT_EQ(left, (Tree{{L"parent", "<dir>"}, {L"parent\\keep.txt", "keep"}}));
      EXPECT_TRUE(boxes.Seen.empty()) << Narrow(said);
    } else if (word == L"move") {
      EXPECT_EQ(Snapshot(dest.Path()), files);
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
