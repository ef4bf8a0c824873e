// Which items the keys act on, driven with real input: Ctrl+C, F2 and Ctrl+A after a click on a
// row, and a message box that opens under the pointer over a column heading.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DesktopInput.h"
#include "PaneRows.h"
#include "Patience.h"
#include "ProgramRun.h"
#include "TestFiles.h"

namespace {

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

std::vector<std::wstring> Sorted(std::vector<std::wstring> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// A shown window of the run that `main` owns, with this caption: a box or a dialog.
HWND OwnedWindow(const e2e::ProgramRun& run, HWND main, const std::wstring& caption) {
  struct Search {
    DWORD pid;
    HWND main;
    const std::wstring* caption;
    HWND found = nullptr;
  } s{run.ProcessId(), main, &caption};
  EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        wchar_t title[64] = L"";
        GetWindowTextW(w, title, 64);
        if (pid != s.pid || w == s.main || !IsWindowVisible(w) || *s.caption != title ||
            GetWindow(w, GW_OWNER) != s.main)
          return TRUE;
        s.found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&s));
  return s.found;
}

POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Varnello on a fresh program folder with two files of its own at the top of drive C, where
// both panes' listings start; closed and cleaned up at the end.
class ChosenItemsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring tag = std::to_wstring(GetCurrentProcessId());
    x = L"C:\\zz ci " + tag + L" x.txt";
    y = L"C:\\zz ci " + tag + L" y.txt";
    for (const auto& f : {x, y}) {
      HANDLE h = CreateFileW(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      ASSERT_NE(h, INVALID_HANDLE_VALUE);
      CloseHandle(h);
    }
  }
  void TearDown() override {
    if (started) {
      EXPECT_EQ(run.Close(e2e::kPatience), 0);
    }
    if (!folder.empty()) e2e::RemoveProgramFolder(folder);
    DeleteFileW(x.c_str());
    DeleteFileW(y.c_str());
    if (!sub.empty()) {
      // What a paste left there.
      for (const auto& f : {x, y}) DeleteFileW((sub + f.substr(2)).c_str());
      RemoveDirectoryW(sub.c_str());
    }
  }
  void Start() {
    folder = e2e::MakeProgramFolder(e2e::BinFolder(), e2e::TempBase());
    ASSERT_FALSE(folder.empty()) << "could not lay out a program folder";
    ASSERT_TRUE(run.Start(folder));
    main = e2e::WaitForPlacedMainWindow(run, e2e::kPatience);
    ASSERT_NE(main, nullptr) << "no main window";
    started = true;
    ASSERT_TRUE(e2e::WaitUntil([&] { return RowsInView(0); }, e2e::kPatience))
        << "pane 0's listing does not show the test's files";
    // Both panes laid out, and their places still: the second pane is laid out after the
    // window shows.
    ASSERT_TRUE(e2e::WaitForStillPlaces(run, e2e::kPatience)) << "the panes did not settle";
  }
  bool RowsInView(short pane) {
    const auto rows = e2e::Places(run.DescribePanes(), pane, L"row");
    return rows.count(x) && rows.count(y);
  }
  // A click on the name of `file` in pane `pane`'s listing: the file becomes the active item.
  void ClickName(const std::wstring& file, short pane = 0) {
    const auto rows = e2e::Places(run.DescribePanes(), pane, L"row");
    ASSERT_TRUE(rows.count(file)) << Narrow(file) << " is not in view in pane " << pane;
    const RECT r = rows.at(file);
    // On the name, clear of the mark's zone at the row's start; in the row's upper part,
    // which the listing's hit test counts as this row.
    e2e::RealLeftClick(r.left + 60, r.top + 4);
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
          return e2e::PaneLines(run.DescribePanes(), pane, L"chosen") ==
                 std::vector<std::wstring>{file};
        },
        e2e::kPatience))
        << "the click did not choose " << Narrow(file) << "; chosen: "
        << Narrow(e2e::PaneLine(run.DescribePanes(), pane, L"chosen"));
  }
  std::vector<std::wstring> Marks(short pane) {
    return e2e::PaneLines(run.DescribePanes(), pane, L"mark");
  }
  // The screen place of `path`'s row in pane `pane`'s listing (a folder's path may end in a
  // backslash); false when it is not in view.
  bool RowOf(short pane, const std::wstring& path, RECT& r) {
    const auto rows = e2e::Places(run.DescribePanes(), pane, L"row");
    for (const auto& key : {path, path + L"\\"})
      if (rows.count(key)) {
        r = rows.at(key);
        return true;
      }
    return false;
  }
  // The pointer brought over `path`'s row in pane `pane`'s listing, by a real move, once the
  // program has taken the move and its panes stand still.
  void PointAt(short pane, const std::wstring& path) {
    RECT r{};
    ASSERT_TRUE(RowOf(pane, path, r)) << Narrow(path) << " is not in view in pane " << pane;
    e2e::RealMove(r.left + 60, r.top + 4);
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
    ASSERT_TRUE(e2e::WaitForStillPlaces(run, e2e::kPatience)) << "the panes did not settle";
  }
  // The pointer brought over the first row in view of pane `pane`'s listing, whatever folder
  // it shows.
  void PointAtListing(short pane) {
    const auto rows = e2e::Places(run.DescribePanes(), pane, L"row");
    ASSERT_FALSE(rows.empty()) << "pane " << pane << "'s listing shows no row";
    ASSERT_NO_FATAL_FAILURE(PointAt(pane, rows.begin()->first));
  }
  // Switches auto-expand on with the main toolbar's button.
  void AutoExpandOn() {
    RECT button{};
    ASSERT_TRUE(e2e::ReportRect(run.DescribePanes(), L"button", L"layoutautoexpand", button))
        << "the toolbar shows no auto-expand button";
    e2e::RealLeftClick((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  }
  RECT TitleBarPlace(short pane) {
    RECT r{};
    e2e::ReportRect(run.DescribePanes(), L"place", L"titlebar " + std::to_wstring(pane), r);
    return r;
  }
  // The text the open Rename box offers as the old name; the box is closed with Esc.
  std::wstring RenameOffer() {
    HWND dialog = nullptr;
    if (!e2e::WaitUntil(
            [&] { return (dialog = OwnedWindow(run, main, L"Rename...")) != nullptr; }, e2e::kPatience)) {
      ADD_FAILURE() << "F2 showed no rename box";
      return {};
    }
    std::wstring offered;
    EXPECT_TRUE(e2e::WaitUntil(
        [&] {
          HWND oldName = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
          return oldName && !(offered = e2e::TextOf(oldName)).empty();
        },
        e2e::kPatience));
    e2e::RealKey(VK_ESCAPE);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindowVisible(dialog); }, e2e::kPatience))
        << "the box stays";
    return offered;
  }
  std::vector<std::wstring> CopiedWithCtrlC() {
    e2e::EmptyTheClipboard();
    e2e::RealKeyWith(VK_CONTROL, 'C');
    std::vector<std::wstring> copied;
    e2e::WaitUntil([&] { return !(copied = e2e::ClipboardFiles()).empty(); }, e2e::kPatience);
    return copied;
  }

  std::wstring x, y, folder;
  std::wstring sub;  // a folder of the test's own, made by the tests that need one
  e2e::ProgramRun run;
  HWND main = nullptr;
  bool started = false;
};

TEST_F(ChosenItemsProgram, CtrlCAfterAClickOnAFilesNameCopiesThatFile) {
  ASSERT_NO_FATAL_FAILURE(Start());
  e2e::EmptyTheClipboard();
  ASSERT_NO_FATAL_FAILURE(ClickName(y));
  e2e::RealKeyWith(VK_CONTROL, 'C');
  std::vector<std::wstring> copied;
  EXPECT_TRUE(e2e::WaitUntil([&] { return !(copied = e2e::ClipboardFiles()).empty(); }, e2e::kPatience))
      << "nothing was copied";
  EXPECT_EQ(copied, std::vector<std::wstring>{y});
  EXPECT_EQ(Marks(0), std::vector<std::wstring>{y});
}

// With auto-expand on, the pointer passing over the other pane gives that pane the room, but
// the commands and the highlight stay with the list pressed last.
TEST_F(ChosenItemsProgram, CtrlCWithAutoExpandCopiesFromTheListPressedNotTheOnePointedAt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(AutoExpandOn());
  ASSERT_NO_FATAL_FAILURE(PointAt(0, y));
  ASSERT_NO_FATAL_FAILURE(ClickName(y));
  ASSERT_TRUE(e2e::Has(run.DescribePanes(), L"clicked 100"));
  const RECT titleWhilePane0Big = TitleBarPlace(1);
  ASSERT_NO_FATAL_FAILURE(PointAtListing(1));
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        const RECT now = TitleBarPlace(1);
        return e2e::Has(run.DescribePanes(), L"active 101") && !EqualRect(&now, &titleWhilePane0Big);
      },
      e2e::kPatience))
      << "the pointer over pane 2's listing did not give that pane the room";
  const auto report = run.DescribePanes();
  EXPECT_TRUE(e2e::Has(report, L"clicked 100"));
  EXPECT_TRUE(e2e::Has(report, L"title 0"));
  EXPECT_FALSE(e2e::Has(report, L"title 1"));
  EXPECT_EQ(CopiedWithCtrlC(), std::vector<std::wstring>{y});
}

// With auto-expand on, a pane grows when the pointer comes into its listing, also straight
// from another pane's title bar, which had just taken the room.
TEST_F(ChosenItemsProgram, WithAutoExpandAListingEnteredFromATitleBarGrowsItsPane) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(AutoExpandOn());
  ASSERT_NO_FATAL_FAILURE(PointAtListing(1));
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::Has(run.DescribePanes(), L"active 101"); }, e2e::kPatience));
  const RECT titleWhilePane1Big = TitleBarPlace(1);
  const RECT title0 = TitleBarPlace(0);
  ASSERT_GT(title0.right, title0.left) << "pane 1 shows no title bar";
  e2e::RealMove((title0.left + title0.right) / 2, (title0.top + title0.bottom) / 2);
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        const RECT now = TitleBarPlace(1);
        return !EqualRect(&now, &titleWhilePane1Big);
      },
      e2e::kPatience))
      << "the title bar of pane 1 did not give it the room";
  ASSERT_TRUE(e2e::WaitForStillPlaces(run, e2e::kPatience));
  ASSERT_NO_FATAL_FAILURE(PointAtListing(1));
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        const RECT now = TitleBarPlace(1);
        return EqualRect(&now, &titleWhilePane1Big) && e2e::Has(run.DescribePanes(), L"active 101");
      },
      e2e::kPatience))
      << "the pointer in pane 2's listing did not give that pane the room again";
}

// A sort by a double click on a heading leaves the keys working: F2 and Ctrl+C with the pointer
// on the list act on the listing's active item.
TEST_F(ChosenItemsProgram, KeysActOnTheListingAfterASortByItsHeading) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ClickName(x));
  const auto headings = e2e::Places(run.DescribePanes(), 0, L"heading");
  ASSERT_FALSE(headings.empty()) << "pane 0's listing shows no heading";
  const auto heading = headings.count(L"Size") ? headings.find(L"Size") : headings.begin();
  const POINT at = Middle(heading->second);
  e2e::RealLeftClick(at.x, at.y);
  e2e::RealLeftClick(at.x, at.y);
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  ASSERT_TRUE(e2e::WaitForStillPlaces(run, e2e::kPatience));
  ASSERT_NO_FATAL_FAILURE(PointAt(0, y));
  ASSERT_EQ(e2e::PaneLine(run.DescribePanes(), 0, L"chosen"), x);
  e2e::RealKey(VK_F2);
  EXPECT_EQ(RenameOffer(), x.substr(3));
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  EXPECT_EQ(CopiedWithCtrlC(), std::vector<std::wstring>{x});
}

// A folder marked and then hidden with the listing's folder button is not acted on: F2 and
// Ctrl+C take the file clicked.
TEST_F(ChosenItemsProgram, AMarkedFolderHiddenByTheFolderButtonIsNotActedOn) {
  sub = L"C:\\zz ci " + std::to_wstring(GetCurrentProcessId()) + L" sub";
  ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_NO_FATAL_FAILURE(Start());
  RECT row{};
  ASSERT_TRUE(e2e::WaitUntil([&] { return RowOf(0, sub, row); }, e2e::kPatience))
      << "pane 0's listing does not show the test's folder";
  e2e::RealLeftClick(row.left + 60, row.top + 4);
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  e2e::RealKey(VK_SPACE);
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        const auto marks = Marks(0);
        return marks.size() == 1 && marks[0].rfind(sub, 0) == 0;
      },
      e2e::kPatience))
      << "the folder was not marked alone";

  const auto buttons = e2e::Places(run.DescribePanes(), 0, L"button");
  ASSERT_TRUE(buttons.count(L"showfolders")) << "pane 0's listing has no folder button";
  const POINT button = Middle(buttons.at(L"showfolders"));
  e2e::RealLeftClick(button.x, button.y);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !RowOf(0, sub, row) && RowsInView(0); }, e2e::kPatience))
      << "the folders stay in pane 0's listing";
  ASSERT_TRUE(e2e::WaitForStillPlaces(run, e2e::kPatience));
  ASSERT_NO_FATAL_FAILURE(ClickName(x));
  e2e::RealKey(VK_F2);
  EXPECT_EQ(RenameOffer(), x.substr(3));
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  EXPECT_EQ(CopiedWithCtrlC(), std::vector<std::wstring>{x});
  EXPECT_NE(GetFileAttributesW(sub.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ChosenItemsProgram, F2WithOneOtherFileMarkedOffersThatFileToRename) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Y active by a click on its name; X, the row above, marked with Up and Space.
  ASSERT_NO_FATAL_FAILURE(ClickName(y));
  e2e::RealKey(VK_UP);
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  e2e::RealKey(VK_SPACE);
  ASSERT_TRUE(e2e::WaitUntil([&] { return Marks(0) == std::vector<std::wstring>{x}; }, e2e::kPatience))
      << "the file above was not marked alone";
  e2e::RealKey(VK_F2);
  HWND dialog = nullptr;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return (dialog = OwnedWindow(run, main, L"Rename...")) != nullptr; }, e2e::kPatience))
      << "F2 showed no rename box";
  // The box's first text box shows the old name, once the box is filled.
  std::wstring offered;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        HWND oldName = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
        return oldName && !(offered = e2e::TextOf(oldName)).empty();
      },
      e2e::kPatience));
  e2e::RealKey(VK_ESCAPE);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindowVisible(dialog); }, e2e::kPatience)) << "the box stays";
  EXPECT_EQ(offered, x.substr(3)) << "the box offered " << Narrow(offered);
  EXPECT_NE(GetFileAttributesW(x.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW(y.c_str()), INVALID_FILE_ATTRIBUTES);
}

// An earlier cut left unpasted, then Ctrl+X on a file of the other listing whose name was
// clicked (the active item, not marked), then Ctrl+V in an empty folder: the file clicked moves
// and the one cut first stays. Ctrl+X on a tree's root cuts nothing and says so, and the next
// Ctrl+V finds no earlier cut to move.
TEST_F(ChosenItemsProgram, CtrlXCutsTheClickedFileAndACutOfNothingLeavesNoEarlierCut) {
  const std::string xBytes = "cut first, never pasted", yBytes = "clicked, cut and pasted";
  ASSERT_TRUE(e2e::WriteBytes(x, xBytes));
  ASSERT_TRUE(e2e::WriteBytes(y, yBytes));
  sub = L"C:\\zz ci " + std::to_wstring(GetCurrentProcessId()) + L" sub";
  ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  const std::wstring xMoved = sub + x.substr(2), yMoved = sub + y.substr(2);
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto cutOnClipboard = [](const std::vector<std::wstring>& files) {
    return e2e::WaitUntil(
        [&] {
          DWORD effect = 0;
          return e2e::ClipboardFiles(&effect) == files && effect == DROPEFFECT_MOVE;
        },
        e2e::kPatience);
  };

  // X marked in pane 0's listing and cut.
  ASSERT_NO_FATAL_FAILURE(ClickName(x, 0));
  e2e::RealKey(VK_SPACE);
  ASSERT_TRUE(e2e::WaitUntil([&] { return Marks(0) == std::vector<std::wstring>{x}; },
                             e2e::kPatience))
      << "the file was not marked alone";
  e2e::EmptyTheClipboard();
  e2e::RealKeyWith(VK_CONTROL, 'X');
  ASSERT_TRUE(cutOnClipboard({x})) << "Ctrl+X did not cut the marked file";

  // Pane 1's listing is short: its folders hidden with its folder button, the files come
  // into view.
  const auto buttons = e2e::Places(run.DescribePanes(), 1, L"button");
  ASSERT_TRUE(buttons.count(L"showfolders")) << "pane 1's listing has no folder button";
  const POINT button = Middle(buttons.at(L"showfolders"));
  e2e::RealLeftClick(button.x, button.y);
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        const auto rows = e2e::Places(run.DescribePanes(), 1, L"row");
        return rows.count(x) && rows.count(y) && !rows.count(sub) && !rows.count(sub + L"\\");
      },
      e2e::kPatience))
      << "the folders stay in pane 1's listing";
  ASSERT_TRUE(e2e::WaitForStillPlaces(run, e2e::kPatience));

  // Y's name clicked in pane 1's listing, which marks nothing, and Ctrl+X.
  ASSERT_NO_FATAL_FAILURE(ClickName(y, 1));
  ASSERT_TRUE(Marks(1).empty());
  e2e::RealKeyWith(VK_CONTROL, 'X');
  EXPECT_TRUE(cutOnClipboard({y})) << "Ctrl+X did not cut the active file";

  // The empty folder chosen in pane 0's tree, a click in its listing, and Ctrl+V.
  const auto treeRows = e2e::Places(run.DescribePanes(), 0, L"treerow");
  ASSERT_TRUE(treeRows.count(sub)) << "pane 0's tree does not show the test's folder";
  const RECT row = treeRows.at(sub);
  e2e::RealLeftClick(row.left + 40, row.top + 4);
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        const auto report = run.DescribePanes();
        return report[0] == L"pane 0 " + sub + L"\\" && e2e::PaneLines(report, 0, L"list").empty();
      },
      e2e::kPatience))
      << "pane 0's listing did not show the empty folder";
  ASSERT_TRUE(e2e::WaitForStillPlaces(run, e2e::kPatience));
  const auto pasteInSub = [&] {
    const auto headings = e2e::Places(run.DescribePanes(), 0, L"heading");
    ASSERT_FALSE(headings.empty()) << "pane 0's listing shows no heading";
    const RECT h = headings.begin()->second;
    // Below the rows a paste may have added.
    e2e::RealLeftClick(h.left + 30, h.bottom + 80);
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::Has(run.DescribePanes(), L"clicked 100"); },
                               e2e::kPatience))
        << "the click did not reach pane 0's listing";
    e2e::RealKeyWith(VK_CONTROL, 'V');
  };
  ASSERT_NO_FATAL_FAILURE(pasteInSub());
  EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::FileBytes(yMoved) == yBytes && !e2e::Exists(y); },
                             e2e::kPatience))
      << "the file clicked did not move: " << e2e::FileBytes(yMoved);
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  EXPECT_EQ(e2e::FileBytes(x), xBytes);
  EXPECT_FALSE(e2e::Exists(xMoved)) << "the earlier cut was pasted";

  // X cut again, from pane 1, and then Ctrl+X on pane 1's tree, whose root is its chosen
  // folder: a box says there is nothing to cut, and the clipboard no longer holds X.
  ASSERT_NO_FATAL_FAILURE(ClickName(x, 1));
  e2e::RealKeyWith(VK_CONTROL, 'X');
  ASSERT_TRUE(cutOnClipboard({x})) << "Ctrl+X did not cut the active file";
  const auto treeRows1 = e2e::Places(run.DescribePanes(), 1, L"treerow");
  ASSERT_TRUE(treeRows1.count(L"C:\\")) << "pane 1's tree does not show its root";
  const RECT root = treeRows1.at(L"C:\\");
  e2e::RealLeftClick(root.left + 40, root.top + 4);
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::Has(run.DescribePanes(), L"clicked 1"); },
                             e2e::kPatience))
      << "the click did not reach the tree";
  e2e::RealKeyWith(VK_CONTROL, 'X');
  HWND box = nullptr;
  ASSERT_TRUE(e2e::WaitUntil([&] { return (box = OwnedWindow(run, main, L"Varnello")) != nullptr; },
                             e2e::kPatience))
      << "Ctrl+X of nothing said nothing";
  HWND text = FindWindowExW(box, nullptr, L"Static", nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(e2e::TextOf(text), L"Please select an item that is not the root folder.");
  ASSERT_TRUE(e2e::ClickButtonOf(box, L"OK", run));
  ASSERT_TRUE(e2e::WaitUntil([&] { return OwnedWindow(run, main, L"Varnello") == nullptr; },
                             e2e::kPatience));
  EXPECT_TRUE(e2e::WaitUntil([] { return e2e::ClipboardFiles().empty(); }, e2e::kPatience))
      << "the earlier cut stays on the clipboard";
  ASSERT_NO_FATAL_FAILURE(pasteInSub());
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  EXPECT_EQ(e2e::FileBytes(x), xBytes);
  EXPECT_FALSE(e2e::Exists(xMoved)) << "the earlier cut was pasted";
  EXPECT_EQ(e2e::FileBytes(yMoved), yBytes);
}

// Ctrl+A marks every item of the listing clicked last, also after an earlier Ctrl+A whose marks
// went with a read of another folder.
TEST_F(ChosenItemsProgram, CtrlAAfterAClickOnARowMarksEveryItemOfThatListing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto allMarked = [&](short pane, size_t& marked, size_t& listed) {
    const auto report = run.DescribePanes();
    const auto l = e2e::PaneLines(report, pane, L"list"), m = e2e::PaneLines(report, pane, L"mark");
    marked = m.size();
    listed = l.size();
    return !l.empty() && Sorted(l) == Sorted(m);
  };
  size_t marked = 0, listed = 0;
  ASSERT_NO_FATAL_FAILURE(ClickName(x));
  e2e::RealKeyWith(VK_CONTROL, 'A');
  EXPECT_TRUE(e2e::WaitUntil([&] { return allMarked(0, marked, listed); }, e2e::kPatience))
      << marked << " of " << listed << " items marked";

  // Another folder, then drive C again, chosen in the tree: the listing is read anew, unmarked.
  const auto treeRows = e2e::Places(run.DescribePanes(), 0, L"treerow");
  ASSERT_TRUE(treeRows.count(L"C:\\") && treeRows.size() > 1) << "pane 0's tree shows no folder";
  const auto other = std::next(treeRows.begin(), treeRows.begin()->first == L"C:\\" ? 1 : 0);
  e2e::RealLeftClick(other->second.left + 40, other->second.top + 4);
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return run.DescribePanes()[0] == L"pane 0 " + other->first + L"\\"; }, e2e::kPatience))
      << "the listing did not show " << Narrow(other->first);
  const RECT root = treeRows.at(L"C:\\");
  e2e::RealLeftClick(root.left + 40, root.top + 4);
  ASSERT_TRUE(e2e::WaitUntil([&] { return RowsInView(0) && Marks(0).empty(); }, e2e::kPatience))
      << "the listing did not show drive C unmarked";

  ASSERT_NO_FATAL_FAILURE(ClickName(x));
  e2e::RealKeyWith(VK_CONTROL, 'A');
  EXPECT_TRUE(e2e::WaitUntil([&] { return allMarked(0, marked, listed); }, e2e::kPatience))
      << marked << " of " << listed << " items marked";
  EXPECT_TRUE(e2e::PaneLines(run.DescribePanes(), 1, L"mark").empty())
      << "the other pane took marks";
}

// Ctrl+C in a tree whose chosen folder is its root opens the box "Please select an item that
// is not the root folder.". Where the box lands is the desktop's choice (a window manager may
// place it by the pointer): the test first finds the pointer place at which the box's OK
// comes under the pointer, then moves the main window so that a column heading lies there.
// The pointer rests on that heading as the box opens over it; the real click on OK must close
// the box.
TEST_F(ChosenItemsProgram, AMessageBoxOpenedOverAColumnHeadingTakesTheClickOnItsOk) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // A click on the root of the lower pane's tree makes that tree the clicked list, with its
  // root still its chosen folder.
  const auto rows = e2e::Places(run.DescribePanes(), 1, L"treerow");
  ASSERT_TRUE(rows.count(L"C:\\")) << "pane 1's tree does not show its root";
  const RECT root = rows.at(L"C:\\");
  e2e::RealLeftClick(root.left + 40, root.top + 4);
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        const auto report = run.DescribePanes();
        return std::find(report.begin(), report.end(), L"clicked 1") != report.end();
      },
      e2e::kPatience))
      << "the click did not reach the tree";

  const auto boxShown = [&] { return OwnedWindow(run, main, L"Varnello"); };
  auto okOf = [](HWND box) {
    RECT r{};
    GetWindowRect(FindWindowExW(box, nullptr, L"BUTTON", L"OK"), &r);
    return r;
  };
  // Opens the box with the pointer resting at `at`; the box is left open, once the window
  // manager has placed it: the box shows where the program puts it and the manager moves it a
  // moment later, late on a busy machine. Placed once it moved from where it showed, or once it
  // stayed there over a few looks with the program idle between them (the manager may put it
  // where it already was).
  auto openBox = [&](POINT at, HWND& box) {
    e2e::RealMove(at.x, at.y);
    run.WaitUntilIdle(e2e::kPatience);
    e2e::RealKeyWith(VK_CONTROL, 'C');
    if (!e2e::WaitUntil([&] { return (box = boxShown()) != nullptr; }, e2e::kPatience))
      return false;
    const RECT shown = okOf(box);
    int still = 0;
    return e2e::WaitUntil(
        [&] {
          run.WaitUntilIdle(e2e::kPatience);
          const RECT now = okOf(box);
          if (!EqualRect(&now, &shown)) {
            // Moved: one more idle look, the manager's move may come in steps.
            run.WaitUntilIdle(e2e::kPatience);
            const RECT then = okOf(box);
            return EqualRect(&now, &then) != FALSE;
          }
          return ++still >= 8;
        },
        e2e::kPatience);
  };
  auto closeBox = [&] {
    e2e::RealKey(VK_RETURN);
    return e2e::WaitUntil([&] { return boxShown() == nullptr; }, e2e::kPatience);
  };

  // The pointer place whose box has its OK under the pointer: where the OK lands follows the
  // pointer in a straight line on each axis, so a secant step from the last two tries finds it.
  POINT spot{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
  POINT lastSpot{}, lastOk{};
  bool found = false;
  std::string tried;
  for (int step = 0; step < 6 && !found; ++step) {
    HWND box = nullptr;
    ASSERT_TRUE(openBox(spot, box)) << "no box came";
    HWND text = FindWindowExW(box, nullptr, L"Static", nullptr);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(e2e::TextOf(text), L"Please select an item that is not the root folder.");
    const POINT ok = Middle(okOf(box));
    ASSERT_TRUE(closeBox()) << "Enter did not close the box";
    tried += " " + std::to_string(spot.x) + "," + std::to_string(spot.y) + "->" +
             std::to_string(ok.x) + "," + std::to_string(ok.y);
    found = std::abs(ok.x - spot.x) <= 2 && std::abs(ok.y - spot.y) <= 2;
    if (found) break;
    auto next = [&](LONG p0, LONG o0, LONG p1, LONG o1) -> LONG {
      // o = a p + b; the place where o = p.
      if (step == 0 || p1 == p0) return o1;
      const double a = double(o1 - o0) / double(p1 - p0);
      if (a >= 1) return o1;
      return static_cast<LONG>(std::lround((o1 - a * p1) / (1 - a)));
    };
    const POINT now = spot;
    spot = {next(lastSpot.x, lastOk.x, now.x, ok.x), next(lastSpot.y, lastOk.y, now.y, ok.y)};
    lastSpot = now;
    lastOk = ok;
  }
  ASSERT_TRUE(found) << "the box's OK never came under the pointer:" << tried;

  // A column heading of the lower pane's listing brought to that place.
  std::map<std::wstring, RECT> headings = e2e::Places(run.DescribePanes(), 1, L"heading");
  ASSERT_FALSE(headings.empty()) << "pane 1's listing shows no heading";
  // The window manager keeps a window on the screen: of the headings, the one whose move leaves
  // the window least past the screen's edges.
  RECT window{};
  GetWindowRect(main, &window);
  const LONG screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  auto overflow = [&](const RECT& heading) {
    const LONG left = window.left + spot.x - Middle(heading).x;
    const LONG top = window.top + spot.y - Middle(heading).y;
    const LONG w = window.right - window.left, h = window.bottom - window.top;
    return std::max(0L, -left) + std::max(0L, left + w - screenW) + std::max(0L, -top) +
           std::max(0L, top + h - screenH);
  };
  auto best = headings.begin();
  for (auto it = headings.begin(); it != headings.end(); ++it)
    if (overflow(it->second) < overflow(best->second)) best = it;
  const RECT first = best->second;
  const POINT shift{spot.x - Middle(first).x, spot.y - Middle(first).y};
  SetWindowPos(main, nullptr, window.left + shift.x, window.top + shift.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const std::wstring caption = best->first;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        headings = e2e::Places(run.DescribePanes(), 1, L"heading");
        if (!headings.count(caption)) return false;
        const RECT r = headings.at(caption);
        return spot.x >= r.left + 2 && spot.x < r.right - 2 && spot.y >= r.top + 2 &&
               spot.y < r.bottom - 2;
      },
      e2e::kPatience))
      << "the heading did not come under the box's OK: spot " << spot.x << "," << spot.y
      << " overflow " << overflow(first) << " window asked " << window.left + shift.x << "," << window.top + shift.y << " heading "
      << (headings.count(caption) ? headings.at(caption).left : -1) << ","
      << (headings.count(caption) ? headings.at(caption).top : -1) << " window now "
      << [&] { RECT w{}; GetWindowRect(main, &w); return std::to_string(w.left) + "," + std::to_string(w.top); }();

  // The pointer rests on the heading as the box opens over it.
  HWND box = nullptr;
  ASSERT_TRUE(openBox(spot, box)) << "no box came over the heading";
  // The manager puts it where it put the box for this spot before.
  RECT ok{};
  if (!e2e::WaitUntil([&] { return PtInRect(&(ok = okOf(box)), spot) != FALSE; }, e2e::kPatience)) {
    closeBox();
    FAIL() << "the box opened elsewhere: OK at " << ok.left << "," << ok.top;
  }
  e2e::RealLeftClick(spot.x, spot.y);
  const bool closed = e2e::WaitUntil([&] { return boxShown() == nullptr; }, e2e::kPatience);
  if (!closed) closeBox();  // the keys still reach it: the run can end
  EXPECT_TRUE(closed) << "the click on OK did not reach the box";
}

// The program's message box answers Enter with its default button however the user handled it
// first: a click on its text, Tab, or a click on the main window behind it. Its OK holds the
// focus as it opens, and its text takes no caret.
TEST_F(ChosenItemsProgram, TheMessageBoxAnswersEnterWithItsDefaultButton) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto rows = e2e::Places(run.DescribePanes(), 1, L"treerow");
  ASSERT_TRUE(rows.count(L"C:\\")) << "pane 1's tree does not show its root";
  const RECT root = rows.at(L"C:\\");
  const auto boxShown = [&] { return OwnedWindow(run, main, L"Varnello"); };
  const auto focusOf = [&](HWND box) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info);
    return info;
  };
  const struct {
    const char* first;
    std::function<void(HWND box)> act;
  } rounds[] = {
      {"nothing", [](HWND) {}},
      {"a click on the text",
       [](HWND box) {
         // The text, whatever control shows it.
         HWND text = FindWindowExW(box, nullptr, L"Static", nullptr);
         if (!text) text = FindWindowExW(box, nullptr, L"Edit", nullptr);
         RECT r{};
         ASSERT_TRUE(text && GetWindowRect(text, &r)) << "the box shows no text";
         e2e::RealLeftClick(r.left + 20, r.top + 8);
       }},
      {"Tab", [](HWND) { e2e::RealKey(VK_TAB); }},
      {"a click on the main window",
       [&](HWND) {
         RECT r{};
         GetWindowRect(main, &r);
         e2e::RealLeftClick(r.left + 40, r.bottom - 10);
       }},
  };
  for (const auto& round : rounds) {
    SCOPED_TRACE(round.first);
    // A press on the tree's root, then Ctrl+C: "Please select an item that is not the root
    // folder."
    e2e::RealLeftClick(root.left + 40, root.top + 4);
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
    e2e::RealKeyWith(VK_CONTROL, 'C');
    HWND box = nullptr;
    ASSERT_TRUE(e2e::WaitUntil([&] { return (box = boxShown()) != nullptr; }, e2e::kPatience))
        << "no box came";
    ASSERT_TRUE(e2e::WaitForFocusWithin(box, e2e::kPatience)) << "the box does not hold the keys";
    HWND ok = FindWindowExW(box, nullptr, L"BUTTON", L"OK");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(e2e::WaitUntil([&] { return focusOf(box).hwndFocus == ok; }, e2e::kPatience))
        << "OK does not hold the focus as the box opens";
    round.act(box);
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
    const GUITHREADINFO after = focusOf(box);
    EXPECT_TRUE(after.hwndCaret == nullptr || !IsChild(box, after.hwndCaret))
        << "the text took a caret";
    e2e::RealKey(VK_RETURN);
    const bool closed = e2e::WaitUntil([&] { return boxShown() == nullptr; }, e2e::kPatience);
    if (!closed) {
      // The box goes with a click on OK, so that the next round opens its own.
      ASSERT_TRUE(e2e::ClickButtonOf(box, L"OK", run));
      e2e::WaitUntil([&] { return boxShown() == nullptr; }, e2e::kPatience);
    }
    EXPECT_TRUE(closed) << "Enter did not answer the box";
  }
}

}  // namespace
