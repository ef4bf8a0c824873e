// Copies, moves and deletes to the recycle bin where the disk cannot do them, on real file
// systems: folders on read-only mounts and a drive too small for a file. Run by
// tests/e2e/disk-faults as root, which makes them and names them in VARNELLO_READONLY_DEST,
// VARNELLO_READONLY_SOURCE and VARNELLO_SMALL_DRIVE (ctest gives the run a recycle bin of its own
// in XDG_DATA_HOME). What did not arrive is named with its real reason, no part of a file passes
// for the file, and the sources keep every byte.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "DialogAnswers.h"
#include "FolderSnapshot.h"
#include "FileOperationFixture.h"
#include "MasterFixture.h"
#include "PrivateTrash.h"
#include "RealCommandFixture.h"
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

std::wstring Place(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return {};
  return std::wstring(value, value + strlen(value));
}

constexpr char kHowToRun[] =
    " is not set: run these tests through "
    "tests/e2e/disk-faults <build folder> as root (it "
    "mounts the read-only folder and the small drive "
    "they need); ctest runs it as disk_faults";

class DiskFaultTest : public vtest::FileOperationTest {};

// Both files of the read-only source are named with the reason their folder gives.
void ExpectReadOnlySourceNamed(const std::wstring& said, const std::wstring& folder) {
  for (const wchar_t* item : {L"a.txt", L"F\\b.txt"})
    EXPECT_NE(said.find(folder + L"\\" + item + L" - The folder it is in cannot be written to."),
              std::wstring::npos)
        << Narrow(said);
}

// Into a folder nothing can be written to: each item is named with that reason, never as the user's
// cancel, and the sources are kept whole.
TEST_F(DiskFaultTest, AReadOnlyDestinationIsNamedAndTheSourcesKept) {
  const std::wstring folder = Place("VARNELLO_READONLY_DEST");
  ASSERT_FALSE(folder.empty()) << "VARNELLO_READONLY_DEST" << kHowToRun;
  for (const wchar_t* operation : {L"copy", L"move"}) {
    SCOPED_TRACE(Narrow(operation));
    TempDir src;
    src.Write(L"a.txt", "alpha");
    CreateDirectoryW(src.File(L"f").c_str(), nullptr);
    src.Write(L"f\\b.txt", "beta");
    const Tree before = Snapshot(src.Path());
    BoxAnswers boxes({BoxAnswers::Press(1)});
    Operate(operation, {src.File(L"a.txt"), src.File(L"f")}, folder);
    EXPECT_TRUE(Snapshot(folder).empty());
    EXPECT_EQ(Snapshot(src.Path()), before);
    ASSERT_EQ(boxes.Seen.size(), 1u) << "nothing was said";
    const std::wstring& said = boxes.Seen[0].Text;
    // Nothing went: never "not everything".
    EXPECT_EQ(said.rfind(L"Sorry, nothing could be " +
                             std::wstring(operation == std::wstring(L"copy") ? L"copied." : L"moved."),
                         0),
              0u)
        << Narrow(said);
    for (const wchar_t* item : {L"a.txt", L"f\\b.txt"})
      EXPECT_NE(said.find(src.File(item) + L" - The destination folder cannot be written to."),
                std::wstring::npos)
          << Narrow(said);
    EXPECT_EQ(said.find(L"canceled by user"), std::wstring::npos) << Narrow(said);
  }
}

// Out of a folder that cannot give its items up, to a folder of the same drive and to another
// drive: each item stays where it was and is named with that reason, and no copy of it is left in
// the destination, where it would pass for moved.
TEST_F(DiskFaultTest, AMoveOutOfAReadOnlyFolderLeavesEverythingWhereItWas) {
  const std::wstring folder = Place("VARNELLO_READONLY_SOURCE");
  ASSERT_FALSE(folder.empty()) << "VARNELLO_READONLY_SOURCE" << kHowToRun;
  const std::wstring drive = Place("VARNELLO_SMALL_DRIVE");
  ASSERT_FALSE(drive.empty()) << "VARNELLO_SMALL_DRIVE" << kHowToRun;
  const Tree before = Snapshot(folder);
  ASSERT_EQ(before, (Tree{{L"a.txt", "alpha"}, {L"F", "<dir>"}, {L"F\\b.txt", "beta"}}))
      << "the read-only source is made by tests/e2e/disk-faults";
  for (const std::wstring& base : {std::wstring(), drive}) {
    SCOPED_TRACE(base.empty() ? "a folder of the same drive" : "another drive");
    const TempDir dest = base.empty() ? TempDir() : TempDir(base);
    BoxAnswers boxes({BoxAnswers::Press(1)});
    Operate(L"move", {folder + L"\\a.txt", folder + L"\\F"}, dest.Path());
    EXPECT_EQ(Snapshot(dest.Path()), Tree{});
    EXPECT_EQ(Snapshot(folder), before);
    ASSERT_EQ(boxes.Seen.size(), 1u) << "nothing was said";
    const std::wstring& said = boxes.Seen[0].Text;
    ExpectReadOnlySourceNamed(said, folder);
    EXPECT_EQ(said.find(L"canceled by user"), std::wstring::npos) << Narrow(said);
  }
}

// Into the recycle bin out of a folder that cannot give its items up: the bin would copy each in
// and then fail to take it away, leaving a copy that offers to restore a file never deleted. Those
// items are named with that reason and nothing of them reaches the bin, while a file of a writable
// folder deleted with them does.
TEST_F(DiskFaultTest, ARecycleOutOfAReadOnlyFolderPutsNothingOfItInTheBin) {
  ASSERT_TRUE(vtest::TrashIsPrivate());
  const std::wstring folder = Place("VARNELLO_READONLY_SOURCE");
  ASSERT_FALSE(folder.empty()) << "VARNELLO_READONLY_SOURCE" << kHowToRun;
  const Tree before = Snapshot(folder);
  ASSERT_EQ(before, (Tree{{L"a.txt", "alpha"}, {L"F", "<dir>"}, {L"F\\b.txt", "beta"}}))
      << "the read-only source is made by tests/e2e/disk-faults";
  const std::wstring trash = vtest::TrashFolder();
  const Tree binBefore = Snapshot(trash);
  TempDir src;
  src.Write(L"w.txt", "writable");
  master->Options.ClickedPane = 100;
  lists[100].Marked = {folder + L"\\a.txt", folder + L"\\F\\b.txt", src.File(L"w.txt")};
  BoxAnswers boxes({BoxAnswers::Press(1)});
  {
    vtest::ShellAnswers yes(L"Confirm", IDYES);
    master->DeleteItems(false);
  }
  EXPECT_EQ(Snapshot(folder), before);
  EXPECT_FALSE(src.Exists(L"w.txt"));
  // What the bin gained: the writable file alone.
  Tree gained;
  for (const auto& [rel, bytes] : Snapshot(trash))
    if (!binBefore.count(rel)) gained[rel] = bytes;
  std::vector<std::string> files;
  for (const auto& [rel, bytes] : gained)
    if (rel.rfind(L"files\\", 0) == 0) files.push_back(bytes);
  EXPECT_EQ(files, std::vector<std::string>{"writable"}) << "the bin gained " << gained.size()
                                                         << " entries";
  ASSERT_EQ(boxes.Seen.size(), 1u) << "nothing was said";
  const std::wstring& said = boxes.Seen[0].Text;
  ExpectReadOnlySourceNamed(said, folder);
  EXPECT_EQ(said.find(L"w.txt"), std::wstring::npos) << Narrow(said);
  EXPECT_EQ(said.find(L"recycle bin"), std::wstring::npos) << Narrow(said);
}

// A 3 MB file onto a drive of 2 MB: the part that fitted is not left under its name, the file is
// named as not copied because the disk is full, the small file beside it arrives, and the source
// keeps every byte.
TEST_F(DiskFaultTest, AFullDriveLeavesNoPartOfAFileAndSaysSo) {
  const std::wstring drive = Place("VARNELLO_SMALL_DRIVE");
  ASSERT_FALSE(drive.empty()) << "VARNELLO_SMALL_DRIVE" << kHowToRun;
  ULARGE_INTEGER free{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(drive.c_str(), &free, nullptr, nullptr));
  ASSERT_LT(free.QuadPart, 3u << 20) << "the small drive has room for the big file";
  std::string big(3u << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  for (const wchar_t* operation : {L"copy", L"move"}) {
    SCOPED_TRACE(Narrow(operation));
    TempDir src, dest(drive);
    src.Write(L"small.txt", "small");
    src.Write(L"big.bin", big);
    const Tree before = Snapshot(src.Path());
    BoxAnswers boxes({BoxAnswers::Press(1)});
    Operate(operation, {src.File(L"small.txt"), src.File(L"big.bin")}, dest.Path());
    EXPECT_EQ(Snapshot(dest.Path()), (Tree{{L"small.txt", "small"}}));
    Tree kept = before;
    if (operation == std::wstring(L"move")) kept.erase(L"small.txt");
    EXPECT_EQ(Snapshot(src.Path()), kept);
    ASSERT_EQ(boxes.Seen.size(), 1u) << "nothing was said";
    const std::wstring& said = boxes.Seen[0].Text;
    EXPECT_NE(said.find(src.File(L"big.bin") + L" - The disk is full."), std::wstring::npos)
        << Narrow(said);
    EXPECT_EQ(said.find(L"small.txt"), std::wstring::npos) << Narrow(said);
    EXPECT_EQ(said.find(L"canceled by user"), std::wstring::npos) << Narrow(said);
  }
}

// A folder whose files together do not fit, copied or moved onto the small drive: every file that
// did not arrive whole is named as not there because the disk is full (the files beside the big
// one fit once its cut-short copy is removed, and are tried again). No part of a file is left, and
// the sources keep every byte.
TEST_F(DiskFaultTest, EveryFileOfAFolderThatDidNotFitIsNamedAsNotFitting) {
  const std::wstring drive = Place("VARNELLO_SMALL_DRIVE");
  ASSERT_FALSE(drive.empty()) << "VARNELLO_SMALL_DRIVE" << kHowToRun;
  ULARGE_INTEGER free{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(drive.c_str(), &free, nullptr, nullptr));
  ASSERT_LT(free.QuadPart, 3u << 20) << "the small drive has room for the big file";
  std::string huge(3u << 20, '\0'), mid(300u << 10, '\0');
  for (size_t i = 0; i < huge.size(); ++i) huge[i] = static_cast<char>(i * 7 + i / 4096);
  for (size_t i = 0; i < mid.size(); ++i) mid[i] = static_cast<char>(i * 13 + i / 512);
  for (const wchar_t* operation : {L"copy", L"move"}) {
    SCOPED_TRACE(Narrow(operation));
    TempDir src, dest(drive);
    CreateDirectoryW(src.File(L"F").c_str(), nullptr);
    src.Write(L"F\\mid.bin", mid);
    src.Write(L"F\\z.txt", "zzzz");
    src.Write(L"F\\huge.bin", huge);
    const Tree before = Snapshot(src.Path());
    BoxAnswers boxes({BoxAnswers::Press(1)});
    Operate(operation, {src.File(L"F")}, dest.Path());
    const Tree there = Snapshot(dest.Path()), left = Snapshot(src.Path());
    ASSERT_EQ(boxes.Seen.size(), 1u) << "nothing was said";
    const std::wstring& said = boxes.Seen[0].Text;
    for (const wchar_t* name : {L"F\\mid.bin", L"F\\z.txt", L"F\\huge.bin"}) {
      SCOPED_TRACE(Narrow(name));
      const std::string& bytes = before.at(name);
      const bool arrived = there.count(name) != 0;
      if (arrived) {
        EXPECT_EQ(there.at(name), bytes) << "a part of the file is left under its name";
      }
      // A copy keeps its source; a move keeps what did not arrive.
      if (operation == std::wstring(L"copy") || !arrived) {
        EXPECT_EQ(left.count(name) ? left.at(name) : "", bytes);
      }
      const bool named = said.find(src.File(name) + L" - ") != std::wstring::npos;
      EXPECT_NE(named, arrived) << Narrow(said);
      if (named) {
        EXPECT_NE(said.find(src.File(name) + L" - The disk is full."), std::wstring::npos)
            << Narrow(said);
      }
    }
    EXPECT_EQ(there.count(L"F\\huge.bin"), 0u);
    EXPECT_EQ(said.find(L"gave no reason"), std::wstring::npos) << Narrow(said);
    EXPECT_EQ(said.find(L"canceled by user"), std::wstring::npos) << Narrow(said);
  }
}

// Bytes that differ along the file, so a part of one never passes for another.
std::string Pattern(size_t size, int seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * seed + i / 4096);
  return bytes;
}

// A folder whose two big files cannot both fit, copied and moved with Replace onto the small
// drive: a file that arrived whole is never named, the small file beside them fits and arrives,
// and the one that did not fit is named as not fitting, with no part of it left there.
TEST_F(DiskFaultTest, EachReasonAfterTheDriveFilledIsReadFromWhatHappenedToThatFile) {
  const std::wstring drive = Place("VARNELLO_SMALL_DRIVE");
  ASSERT_FALSE(drive.empty()) << "VARNELLO_SMALL_DRIVE" << kHowToRun;
  const size_t bigSize = 1200u << 10;
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move with Replace" : "copy");
    TempDir src, dest(drive);
    CreateDirectoryW(src.File(L"big").c_str(), nullptr);
    src.Write(L"big\\big1.bin", Pattern(bigSize, 7));
    src.Write(L"big\\big2.bin", Pattern(bigSize, 11));
    src.Write(L"big\\small.txt", std::string(100, 's'));
    // A folder of its name there already: the move merges into it, after the question.
    if (move) {
      CreateDirectoryW(dest.File(L"big").c_str(), nullptr);
      dest.Write(L"big\\other.txt", "other");
    }
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(dest.Path().c_str(), &free, nullptr, nullptr));
    ASSERT_LT(free.QuadPart, 2 * bigSize) << "the small drive has room for both big files";
    const Tree before = Snapshot(src.Path());
    DialogAnswers dialogs({DialogAnswers::Click(L"cmdReplace")});
    BoxAnswers boxes({BoxAnswers::Press(1)});
    Operate(move ? L"move" : L"copy", {src.File(L"big")}, dest.Path());
    EXPECT_EQ(dialogs.Seen.size(), move ? 1u : 0u);
    const Tree there = Snapshot(dest.Path()), left = Snapshot(src.Path());
    ASSERT_EQ(boxes.Seen.size(), 1u) << "nothing was said";
    const std::wstring& said = boxes.Seen[0].Text;
    int arrivedBig = 0;
    for (const wchar_t* name : {L"big\\big1.bin", L"big\\big2.bin", L"big\\small.txt"}) {
      SCOPED_TRACE(Narrow(name));
      const std::string& bytes = before.at(name);
      const bool arrived = there.count(name) && there.at(name) == bytes;
      const bool named = said.find(src.File(name) + L" - ") != std::wstring::npos;
      EXPECT_NE(named, arrived) << Narrow(said);
      if (arrived && std::wstring(name) != L"big\\small.txt") ++arrivedBig;
      if (!arrived) {
        EXPECT_NE(said.find(src.File(name) + L" - The disk is full."), std::wstring::npos)
            << Narrow(said);
        EXPECT_EQ(left.count(name) ? left.at(name) : "", bytes) << "the source lost bytes";
        EXPECT_EQ(there.count(name), 0u) << "a part of the file is left under its name";
      } else if (move) {
        EXPECT_EQ(left.count(name), 0u);
      }
    }
    EXPECT_EQ(arrivedBig, 1);
    EXPECT_TRUE(there.count(L"big\\small.txt") && there.at(L"big\\small.txt") == std::string(100, 's'))
        << "the small file fits once the cut-short copy is gone: " << Narrow(said);
    EXPECT_EQ(said.find(L"canceled by user"), std::wstring::npos) << Narrow(said);
  }
}

// Replace onto a drive without room for the new file: the old file is kept whole and the user is
// told the disk is full, never left with the first part of the new one under its name.
TEST_F(DiskFaultTest, AReplaceThatCannotFitKeepsTheOldFile) {
  const std::wstring drive = Place("VARNELLO_SMALL_DRIVE");
  ASSERT_FALSE(drive.empty()) << "VARNELLO_SMALL_DRIVE" << kHowToRun;
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    TempDir src, dest(drive);
    const std::string oldBytes = Pattern(1u << 20, 5), newBytes = Pattern(3u << 20, 13);
    dest.Write(L"old.bin", oldBytes);
    src.Write(L"old.bin", newBytes);
    DialogAnswers dialogs({DialogAnswers::Click(L"cmdReplace")});
    BoxAnswers boxes({BoxAnswers::Press(1)});
    Operate(move ? L"move" : L"copy", {src.File(L"old.bin")}, dest.Path());
    ASSERT_EQ(dialogs.Seen.size(), 1u) << "the collision question was not asked";
    EXPECT_EQ(Snapshot(dest.Path()), (Tree{{L"old.bin", oldBytes}}));
    EXPECT_EQ(Snapshot(src.Path()), (Tree{{L"old.bin", newBytes}}));
    ASSERT_EQ(boxes.Seen.size(), 1u) << "nothing was said";
    EXPECT_NE(boxes.Seen[0].Text.find(src.File(L"old.bin") + L" - The disk is full."),
              std::wstring::npos)
        << Narrow(boxes.Seen[0].Text);
  }
}

// A folder moved to another drive while a file inside it is held open: the shell gives up on the
// whole folder and takes away what it made there. Nothing is lost, the other files arrive, and
// every file that did not is named with a true reason: the held one as in use, none as a
// destination that was gone, for the drive was there all along.
TEST_F(DiskFaultTest, AFolderMovedToAnotherDriveWithAHeldFileNamesEachItemTruly) {
  const std::wstring drive = Place("VARNELLO_SMALL_DRIVE");
  ASSERT_FALSE(drive.empty()) << "VARNELLO_SMALL_DRIVE" << kHowToRun;
  TempDir src, dest(drive);
  CreateDirectoryW(src.File(L"G").c_str(), nullptr);
  src.Write(L"G\\a.bin", "alpha");
  src.Write(L"G\\b.bin", "beta");
  src.Write(L"G\\c.bin", "gamma");
  const Tree before = Snapshot(src.Path());
  // A day back, so a folder made now cannot pass for one that took the source's time.
  WIN32_FILE_ATTRIBUTE_DATA source{};
  {
    const HANDLE g = CreateFileW(src.File(L"G").c_str(), FILE_WRITE_ATTRIBUTES, 7, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(g, INVALID_HANDLE_VALUE);
    const FILETIME dayBack{0x2A69C000u, 0x01DB0000u};
    EXPECT_TRUE(SetFileTime(g, nullptr, nullptr, &dayBack));
    CloseHandle(g);
    ASSERT_TRUE(GetFileAttributesExW(src.File(L"G").c_str(), GetFileExInfoStandard, &source));
  }
  BoxAnswers boxes({BoxAnswers::Press(1)});
  {
    const HANDLE held = CreateFileW(src.File(L"G\\b.bin").c_str(), GENERIC_READ | GENERIC_WRITE,
                                    0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Operate(L"move", {src.File(L"G")}, dest.Path());
    CloseHandle(held);
  }
  const Tree there = Snapshot(dest.Path()), left = Snapshot(src.Path());
  // Every file is whole on one side or the other, never on neither.
  for (const auto& [rel, bytes] : before) {
    if (bytes == "<dir>") continue;
    const bool arrived = there.count(rel) && there.at(rel) == bytes;
    const bool stayed = left.count(rel) && left.at(rel) == bytes;
    EXPECT_TRUE(arrived || stayed) << "the bytes of " << Narrow(rel) << " are gone";
  }
  EXPECT_EQ(left.count(L"G\\b.bin") ? left.at(L"G\\b.bin") : "", "beta");
  // The folder made for what went one by one carries the source folder's time, as a move would.
  WIN32_FILE_ATTRIBUTE_DATA made{};
  ASSERT_TRUE(GetFileAttributesExW(dest.File(L"G").c_str(), GetFileExInfoStandard, &made));
  EXPECT_EQ(made.ftLastWriteTime.dwHighDateTime, source.ftLastWriteTime.dwHighDateTime);
  EXPECT_EQ(made.ftLastWriteTime.dwLowDateTime, source.ftLastWriteTime.dwLowDateTime);
  // The files the shell could take arrive, as they do when the folder stays on its drive.
  EXPECT_EQ(there.count(L"G\\a.bin") ? there.at(L"G\\a.bin") : "", "alpha");
  EXPECT_EQ(there.count(L"G\\c.bin") ? there.at(L"G\\c.bin") : "", "gamma");
  ASSERT_EQ(boxes.Seen.size(), 1u) << "nothing was said";
  const std::wstring& said = boxes.Seen[0].Text;
  EXPECT_NE(said.find(src.File(L"G\\b.bin") + L" - It is in use by another program."),
            std::wstring::npos)
      << Narrow(said);
  EXPECT_EQ(said.find(L"no longer there"), std::wstring::npos) << Narrow(said);
  // A file that stayed behind is named; one that arrived is not.
  for (const wchar_t* name : {L"G\\a.bin", L"G\\c.bin"}) {
    const bool named = said.find(src.File(name) + L" - ") != std::wstring::npos;
    EXPECT_EQ(named, left.count(name) != 0) << Narrow(name) << ": " << Narrow(said);
  }
}

// Fills the drive of `folder` but for `room` bytes; the drive has its room back afterwards.
class DriveFiller {
 public:
  DriveFiller(const TempDir& folder, size_t room)
      : folder_(folder),
        file_(CreateFileW(folder.File(L"filler").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          0, nullptr)) {
    folder.Write(L"room", std::string(room, 'r'));
    const std::string chunk(64u << 10, 'f');
    DWORD written = 0;
    // Big steps, then the size of a page, until nothing more fits.
    for (DWORD step : {static_cast<DWORD>(chunk.size()), 4096ul})
      while (file_ != INVALID_HANDLE_VALUE &&
             WriteFile(file_, chunk.data(), step, &written, nullptr) && written == step) {
      }
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    DeleteFileW(folder.File(L"room").c_str());
  }
  ~DriveFiller() { DeleteFileW(folder_.File(L"filler").c_str()); }
  DriveFiller(const DriveFiller&) = delete;
  DriveFiller& operator=(const DriveFiller&) = delete;
  bool Made() const { return file_ != INVALID_HANDLE_VALUE; }

 private:
  const TempDir& folder_;
  HANDLE file_;
};

class DiskFaultExportTest : public vtest::ExportTest {};

// The listing exported into a folder nothing can be written to, and onto a drive with room left
// but less than the listing needs: no part of it is left, and the box says why.
TEST_F(DiskFaultExportTest, AListingThatCannotBeWrittenSaysWhy) {
  const std::wstring readOnly = Place("VARNELLO_READONLY_DEST");
  ASSERT_FALSE(readOnly.empty()) << "VARNELLO_READONLY_DEST" << kHowToRun;
  const std::wstring drive = Place("VARNELLO_SMALL_DRIVE");
  ASSERT_FALSE(drive.empty()) << "VARNELLO_SMALL_DRIVE" << kHowToRun;
  // A listing of some size: every line names its file's whole path.
  for (int i = 0; i < 200; ++i)
    folder.Write(L"a file with a long name to fill the listing " + std::to_wstring(i) + L".txt",
                 "x");
  ASSERT_NO_FATAL_FAILURE(ShowFolder(0, folder.Path()));
  constexpr size_t kRoom = 8192;
  ASSERT_TRUE(ExportTo(target.File(L"whole.csv")).empty());
  WIN32_FILE_ATTRIBUTE_DATA whole{};
  ASSERT_TRUE(GetFileAttributesExW(target.File(L"whole.csv").c_str(), GetFileExInfoStandard, &whole));
  ASSERT_GT(whole.nFileSizeLow, 2 * kRoom) << "the listing would fit into the room left";

  TempDir onDrive(drive);
  DriveFiller filler(onDrive, kRoom);
  ASSERT_TRUE(filler.Made());
  ULARGE_INTEGER free{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(drive.c_str(), &free, nullptr, nullptr));
  ASSERT_GE(free.QuadPart, kRoom) << "the room was not given back";
  ASSERT_LT(free.QuadPart, whole.nFileSizeLow);
  struct Case {
    const char* name;
    std::wstring folder;
    const wchar_t* reason;
  } cases[] = {
      {"a read-only folder", readOnly, L"The destination folder cannot be written to."},
      {"a drive without room enough", onDrive.Path(), L"The disk is full."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Tree before = Snapshot(k.folder);
    EXPECT_EQ(ExportTo(k.folder + L"\\listing.csv"),
              std::vector<std::wstring>{vtest::ExportFailure(k.reason)});
    EXPECT_EQ(Snapshot(k.folder), before) << "a part of the listing is left";
  }
}

}  // namespace
