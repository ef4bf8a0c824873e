// Items whose names differ in case alone in one folder, as a Linux disk (or a Windows folder
// that tells case apart) holds them: two items, each kept, copied and moved with its own bytes,
// the second under a free name where the destination takes both names for one. Paths that name
// one item in other case are still one item, and a drive's top folder is not its current one.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "DialogAnswers.h"
#include "FolderSnapshot.h"
#include "LinuxSide.h"
#include "MasterFixture.h"
#include "commands/FileOperations.h"

namespace {

using vtest::BoxAnswers;
using vtest::DialogAnswers;
using vtest::Narrow;
using vtest::Snapshot;
using vtest::TempDir;
using Tree = FolderSnapshotTree;  // relative path -> bytes ("<dir>" for folders)

void Write(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Twin.txt ("upper") and twin.txt ("lower") in `dir`, the second made through Wine's exact form.
::testing::AssertionResult MakeTwins(const TempDir& dir) {
  Write(dir.File(L"Twin.txt"), "upper");
  const std::wstring exact = vtest::ExactForm(dir.Path());
  if (exact.empty()) return ::testing::AssertionFailure() << "not under Wine: no exact path form";
  Write(exact + L"\\twin.txt", "lower");
  const Tree want = {{L"Twin.txt", "upper"}, {L"twin.txt", "lower"}};
  if (Snapshot(dir.Path()) != want)
    return ::testing::AssertionFailure()
           << "twin.txt could not be made beside Twin.txt through Wine's exact path form";
  return ::testing::AssertionSuccess();
}

TEST(CaseTwins, DistinctItemsTellsItemsApartByWhatTheyNameOnDisk) {
  TempDir dir;
  ASSERT_TRUE(MakeTwins(dir));
  Write(dir.File(L"solo.txt"), "solo");
  ASSERT_TRUE(CreateDirectoryW(dir.File(L"Sub").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((vtest::ExactForm(dir.Path()) + L"\\sub").c_str(), nullptr))
      << "sub could not be made beside Sub through Wine's exact path form";
  const std::wstring upper = dir.File(L"Twin.txt"), lower = dir.File(L"twin.txt");
  struct Case {
    const char* name;
    std::vector<std::wstring> given;
    std::vector<size_t> kept;  // indexes into `given`
  } cases[] = {
      {"two files whose names differ in case alone", {upper, lower}, {0, 1}},
      {"two such folders", {dir.File(L"Sub"), dir.File(L"sub\\")}, {0, 1}},
      {"each given again in its own case", {lower, upper, lower, upper}, {0, 1}},
      {"one file named in other cases", {dir.File(L"solo.txt"), dir.File(L"SOLO.TXT"),
                                         dir.File(L"Solo.Txt")},
       {0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<std::wstring> want;
    for (size_t i : k.kept) want.push_back(k.given[i]);
    EXPECT_EQ(varnello::DistinctItems(k.given), want);
  }

  // "C:\name" is the name in the drive's top folder, never in the drive's current folder.
  ASSERT_EQ(dir.Path().compare(1, 2, L":\\"), 0) << Narrow(dir.Path());
  wchar_t current[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(dir.Path().c_str()));
  const std::wstring name = L"gone-" + std::to_wstring(GetCurrentProcessId());
  const std::vector<std::wstring> twoPlaces = {dir.Path().substr(0, 3) + name, dir.File(name)};
  const std::vector<std::wstring> distinct = varnello::DistinctItems(twoPlaces);
  SetCurrentDirectoryW(current);
  EXPECT_EQ(distinct, twoPlaces);
}

class CaseTwinTest : public vtest::MasterTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartUp()); }
};

// Both on the clipboard and pasted into an empty folder, which takes the two names for one: the
// second is asked about, and Keep Both gives it a free name, each file with its own bytes.
TEST_F(CaseTwinTest, BothArePastedWithTheirOwnBytes) {
  for (const bool move : {false, true})
    for (const wchar_t* button : {L"cmdKeepBoth", L"cmdCancel"}) {
      SCOPED_TRACE(testing::Message() << (move ? "cut, " : "copied, ") << Narrow(button));
      TempDir src, dest;
      ASSERT_TRUE(MakeTwins(src));
      std::wstring question;
      DialogAnswers dialogs({[&](varnello::FileDialog& d) {
        question = d.Text(L"lblQuestion");
        d.Click(button);
      }});
      BoxAnswers boxes({});  // nothing to report
      master->ClipboardCopy({src.File(L"Twin.txt"), src.File(L"twin.txt")}, move);
      master->ClipboardPaste(dest.Path());

      ASSERT_EQ(dialogs.Seen.size(), 1u) << "no question about the second name";
      EXPECT_NE(question.find(L"\"twin.txt\""), std::wstring::npos) << Narrow(question);
      const bool kept = std::wstring(button) == L"cmdKeepBoth";
      const Tree twins = {{L"Twin.txt", "upper"}, {L"twin.txt", "lower"}};
      const Tree arrived = {{L"Twin.txt", "upper"}, {L"twin (2).txt", "lower"}};
      EXPECT_EQ(Snapshot(dest.Path()), kept ? arrived : Tree{});
      EXPECT_EQ(Snapshot(src.Path()), kept && move ? Tree{} : twins);
    }
}

}  // namespace
