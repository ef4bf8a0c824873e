// The panes' trees, titles and path box follow folders that change, by real input on the real
// program: a folder made from outside opens from the listing and takes a paste, a folder
// deleted in a tree leaves that tree, a pane whose folder is removed names the folder above,
// and a pane whose folder is renamed stays in it under the new name.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "DesktopInput.h"
#include "PaneRows.h"
#include "Patience.h"
#include "ProgramRun.h"
#include "TestFiles.h"

namespace {

void ClickRow(const RECT& r) { e2e::RealLeftClick(r.left + 60, (r.top + r.bottom) / 2); }

void DoubleClickRow(const RECT& r) { e2e::RealDoubleClick(r.left + 60, (r.top + r.bottom) / 2); }

// Puts `file` on the clipboard to be copied, as another program's Copy does.
bool ClipboardHolds(const std::wstring& file) {
  const size_t bytes = sizeof(DROPFILES) + (file.size() + 2) * sizeof(wchar_t);
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  HGLOBAL effect = GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD));
  if (!drop || !effect) return false;
  auto* header = static_cast<DROPFILES*>(GlobalLock(drop));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::copy(file.begin(), file.end(), reinterpret_cast<wchar_t*>(header + 1));
  GlobalUnlock(drop);
  *static_cast<DWORD*>(GlobalLock(effect)) = DROPEFFECT_COPY;
  GlobalUnlock(effect);
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  const bool ok = SetClipboardData(CF_HDROP, drop) &&
                  SetClipboardData(RegisterClipboardFormatW(L"Preferred DropEffect"), effect);
  CloseClipboard();
  return ok;
}

// Varnello with its two default panes on drive C, and folders at the top of drive C that the
// test names (their names sort first, so their rows are in view); all removed at the end.
class TreeSync : public ::testing::Test {
 protected:
  std::wstring Top(const std::wstring& name) const {
    return L"C:\\00 ts " + std::to_wstring(GetCurrentProcessId()) + L" " + name;
  }
  void Make(const std::wstring& folder) {
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << "could not make a test folder";
    made.push_back(folder);
  }
  void Start() {
    folder = e2e::MakeProgramFolder(e2e::BinFolder(), e2e::TempBase());
    ASSERT_FALSE(folder.empty()) << "could not lay out a program folder";
    ASSERT_TRUE(run.Start(folder));
    ASSERT_NE(e2e::WaitForPlacedMainWindow(run, e2e::kPatience), nullptr) << "no main window";
    started = true;
    // Both panes listing drive C, laid out and their rows standing still: what the test clicks.
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
          const auto report = run.DescribePanes();
          return e2e::Has(report, L"pane 0 C:\\") && e2e::Has(report, L"pane 1 C:\\");
        },
        e2e::kPatience));
    ASSERT_TRUE(e2e::WaitForStillPlaces(run, e2e::kPatience)) << "the panes did not settle";
  }
  // Waits until pane `pane` shows `path` (a folder, with its backslash) in its listing.
  bool PaneShows(short pane, const std::wstring& path, DWORD timeoutMs = e2e::kPatience) {
    return e2e::WaitUntil(
        [&] {
          return e2e::Has(run.DescribePanes(), L"pane " + std::to_wstring(pane) + L" " + path);
        },
        timeoutMs);
  }
  void TearDown() override {
    if (started) {
      EXPECT_EQ(run.Close(e2e::kPatience), 0);
    }
    if (!folder.empty()) e2e::RemoveProgramFolder(folder);
    for (const auto& f : extraFiles) DeleteFileW(f.c_str());
    for (auto m = made.rbegin(); m != made.rend(); ++m) RemoveDirectoryW(m->c_str());
  }

  std::wstring folder;
  e2e::ProgramRun run;
  bool started = false;
  std::vector<std::wstring> made, extraFiles;
};

// The fault: the listing lists a folder its tree never read; a double click on it did nothing,
// and the next paste landed in the folder above while the user thought the new one was open.
TEST_F(TreeSync, AFolderMadeOutsideOpensByDoubleClickAndAPasteLandsInIt) {
  const std::wstring a = Top(L"a"), made = Top(L"made");
  ASSERT_NO_FATAL_FAILURE(Make(a));
  ASSERT_NO_FATAL_FAILURE(Start());
  // Pane 0 opens a: its tree now watches a, not drive C's top folder.
  const auto rows = e2e::Places(run.DescribePanes(), 0, L"row");
  ASSERT_TRUE(rows.count(a)) << "pane 0 does not show the test folder";
  DoubleClickRow(rows.at(a));
  ASSERT_TRUE(PaneShows(0, a + L"\\")) << "pane 0 did not open the test folder";
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return e2e::PaneLine(run.DescribePanes(), 0, L"treeactive") == a; }, e2e::kPatience));

  ASSERT_NO_FATAL_FAILURE(Make(made));
  // Up one folder with the listing's button: the listing reads drive C's top folder again.
  const auto buttons = e2e::Places(run.DescribePanes(), 0, L"button");
  ASSERT_TRUE(buttons.count(L"upfolder"));
  const RECT up = buttons.at(L"upfolder");
  e2e::RealLeftClick((up.left + up.right) / 2, (up.top + up.bottom) / 2);
  ASSERT_TRUE(PaneShows(0, L"C:\\"));
  std::vector<std::wstring> report;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return report = run.DescribePanes(), e2e::Places(report, 0, L"row").count(made); },
      e2e::kPatience))
      << "the listing does not show the folder made outside";
  ASSERT_FALSE(e2e::Has(e2e::PaneLines(report, 0, L"tree"), made))
      << "the tree read the new folder by itself: the test shows nothing";

  DoubleClickRow(e2e::Places(report, 0, L"row").at(made));
  EXPECT_TRUE(PaneShows(0, made + L"\\")) << "the double click did not open the folder";
  report = run.DescribePanes();
  EXPECT_EQ(e2e::PaneLine(report, 0, L"treeactive"), made);
  EXPECT_EQ(e2e::PaneLine(report, 0, L"titletext"), made + L"\\");

  // Another program's Copy, then Ctrl+V in the listing that now shows the folder.
  const std::wstring source =
      e2e::TempBase() + L"\\ts " + std::to_wstring(GetCurrentProcessId()) + L" payload.bin";
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7 + 3);
  ASSERT_TRUE(e2e::WriteBytes(source, bytes));
  extraFiles = {source, made + L"\\" + source.substr(source.find_last_of(L'\\') + 1),
                L"C:\\" + source.substr(source.find_last_of(L'\\') + 1)};
  ASSERT_TRUE(ClipboardHolds(source));
  // Pane 0's listing: the upper of the two toolbars on the right; a press below it, on no item.
  std::vector<RECT> bars = e2e::ListToolbars(run.MainWindow());
  ASSERT_EQ(bars.size(), 4u);
  std::sort(bars.begin(), bars.end(), [](const RECT& x, const RECT& y) { return x.left > y.left; });
  const RECT listing0 = bars[0].top < bars[1].top ? bars[0] : bars[1];
  e2e::RealLeftClick((listing0.left + listing0.right) / 2, listing0.bottom + 80);
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::Has(run.DescribePanes(), L"clicked 100"); }, e2e::kPatience));
  e2e::RealKeyWith(VK_CONTROL, 'V');
  EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::FileBytes(extraFiles[1]) == bytes; }, e2e::kPatience))
      << "the paste did not land in the opened folder";
  EXPECT_FALSE(e2e::Exists(extraFiles[2])) << "the paste landed in the folder above";
  EXPECT_EQ(e2e::FileBytes(source), bytes);
}

// The fault: Delete in a tree refreshed only a listing, so a folder deleted there stayed on
// screen unless it was the tree's active folder (whose own watch sees its sub-folders go).
TEST_F(TreeSync, ShiftDeleteOfAFolderThatIsNotTheTreesActiveOneRemovesItFromTheTree) {
  const std::wstring parent = Top(L"p"), doomed = parent + L"\\doomed", kept = parent + L"\\kept",
                     other = Top(L"q");
  for (const auto& f : {parent, doomed, kept, other}) ASSERT_NO_FATAL_FAILURE(Make(f));
  ASSERT_NO_FATAL_FAILURE(Start());
  // The parent opened in pane 0's tree (a double click expands it), then another folder made
  // the active one.
  auto treeRows = e2e::Places(run.DescribePanes(), 0, L"treerow");
  ASSERT_TRUE(treeRows.count(parent) && treeRows.count(other))
      << "the tree does not show the folders";
  DoubleClickRow(treeRows.at(parent));
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return e2e::Places(run.DescribePanes(), 0, L"treerow").count(doomed) > 0; }, e2e::kPatience))
      << "the double click did not expand the folder";
  ClickRow(e2e::Places(run.DescribePanes(), 0, L"treerow").at(other));
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return e2e::PaneLine(run.DescribePanes(), 0, L"treeactive") == other; }, e2e::kPatience));

  // Marked with Space under the pointer, deleted with Shift+Delete and the program's question.
  ASSERT_TRUE(e2e::WaitForStillPlaces(run, e2e::kPatience)) << "the tree did not settle";
  const RECT row = e2e::Places(run.DescribePanes(), 0, L"treerow").at(doomed);
  // Moved twice, so that the tree hears a move onto the row.
  e2e::RealMove(row.left + 64, (row.top + row.bottom) / 2);
  e2e::RealMove(row.left + 60, (row.top + row.bottom) / 2);
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  e2e::RealKey(VK_SPACE);
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        return e2e::PaneLines(run.DescribePanes(), 0, L"treemark") ==
               std::vector<std::wstring>{doomed};
      },
      e2e::kPatience))
      << "Space did not mark the folder in the tree";
  e2e::RealKeyWith(VK_SHIFT, VK_DELETE);
  HWND dialog = e2e::ProgramWindow(run, L"File Operation...", e2e::kPatience);
  ASSERT_NE(dialog, nullptr) << "Shift+Delete asked nothing";
  ASSERT_TRUE(e2e::ClickButtonOf(dialog, L"&Delete", run)) << "no button";
  ASSERT_TRUE(e2e::WaitUntil([&] { return !e2e::Exists(doomed); }, e2e::kPatience))
      << "the folder was not deleted";

  EXPECT_TRUE(e2e::WaitUntil(
      [&] { return !e2e::Has(e2e::PaneLines(run.DescribePanes(), 0, L"tree"), doomed); }, e2e::kPatience))
      << "the deleted folder stays in the tree";
  const auto report = run.DescribePanes();
  EXPECT_TRUE(e2e::Has(e2e::PaneLines(report, 0, L"tree"), kept));
  EXPECT_EQ(e2e::PaneLine(report, 0, L"treeactive"), other);
  EXPECT_TRUE(e2e::Has(report, L"pane 0 " + other + L"\\"));
}

// The fault: the listing left a folder removed from outside for the one above, but the pane's
// title, the path box and the tree went on naming the removed one.
TEST_F(TreeSync, APaneWhoseFolderIsRemovedFromOutsideNamesTheFolderAboveEverywhere) {
  const std::wstring parent = Top(L"r"), doomed = parent + L"\\doomed", kept = parent + L"\\kept";
  for (const auto& f : {parent, doomed, kept}) ASSERT_NO_FATAL_FAILURE(Make(f));
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto rows = e2e::Places(run.DescribePanes(), 0, L"row");
  ASSERT_TRUE(rows.count(parent));
  DoubleClickRow(rows.at(parent));
  ASSERT_TRUE(PaneShows(0, parent + L"\\"));
  std::map<std::wstring, RECT> inside;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return (inside = e2e::Places(run.DescribePanes(), 0, L"row")).count(doomed) > 0; },
      e2e::kPatience));
  DoubleClickRow(inside.at(doomed));
  ASSERT_TRUE(PaneShows(0, doomed + L"\\"));
  std::vector<std::wstring> report;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        report = run.DescribePanes();
        return e2e::PaneLine(report, 0, L"titletext") == doomed + L"\\" &&
               e2e::PaneLine(report, 0, L"treeactive") == doomed;
      },
      e2e::kPatience));

  // Taken away as a recycle bin takes it: under Wine a folder removed for good stays until the
  // last watch on it lets go, and the pane's two lists both watch it. The move is tried until
  // the lists' reads of the folder let it go.
  const std::wstring away = Top(L"recycled");
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  DWORD moveError = 0;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        if (MoveFileW(doomed.c_str(), away.c_str())) return true;
        moveError = GetLastError();
        return false;
      },
      e2e::kPatience))
      << moveError;
  made.insert(made.begin(), away);
  EXPECT_TRUE(PaneShows(0, parent + L"\\")) << "the listing stayed on the removed folder";
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        report = run.DescribePanes();
        return e2e::PaneLine(report, 0, L"titletext") == parent + L"\\" &&
               e2e::PaneLine(report, 0, L"treeactive") == parent &&
               !e2e::Has(e2e::PaneLines(report, 0, L"tree"), doomed) &&
               e2e::Has(e2e::PaneLines(report, 0, L"list"), kept);
      },
      e2e::kPatience))
      << "title " << testing::PrintToString(e2e::PaneLine(report, 0, L"titletext")) << ", tree on "
      << testing::PrintToString(e2e::PaneLine(report, 0, L"treeactive"));
  EXPECT_TRUE(e2e::Has(e2e::PaneLines(report, 0, L"tree"), kept));
  EXPECT_TRUE(e2e::Has(e2e::PaneLines(report, 0, L"list"), kept));
  EXPECT_TRUE(e2e::Has(report, L"pathtext " + parent + L"\\"));
}

// The fault: F2 on the folder the pane was in renamed it, and the pane went up to the folder
// above instead of staying in the folder under its new name.
TEST_F(TreeSync, F2InTheTreeRenamesThePanesFolderAndThePaneStaysInIt) {
  const std::wstring old = Top(L"old"), renamed = Top(L"renamed");
  for (const auto& f : {old, old + L"\\kept"}) ASSERT_NO_FATAL_FAILURE(Make(f));
  made.push_back(renamed);
  made.push_back(renamed + L"\\kept");
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto treeRows = e2e::Places(run.DescribePanes(), 0, L"treerow");
  ASSERT_TRUE(treeRows.count(old)) << "the tree does not show the folder";
  ClickRow(treeRows.at(old));
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        const auto report = run.DescribePanes();
        return e2e::PaneLine(report, 0, L"treeactive") == old &&
               e2e::PaneLine(report, 0, L"titletext") == old + L"\\";
      },
      e2e::kPatience))
      << "the click did not open the folder";

  e2e::ParkPointerForPlacement();
  e2e::RealKey(VK_F2);
  HWND dialog = e2e::ProgramWindow(run, L"Rename...", e2e::kPatience);
  ASSERT_NE(dialog, nullptr) << "F2 asked no new name";
  // Typed into once the window manager has placed it: its late move takes the keys elsewhere.
  ASSERT_TRUE(e2e::WaitForPlacedWindow(dialog, e2e::kPatience)) << "the box was not placed";
  // The name box has the keys (its old text marked, so typing replaces it).
  ASSERT_TRUE(e2e::WaitUntil(
                  [&] {
                    GUITHREADINFO info{};
                    info.cbSize = sizeof info;
                    wchar_t cls[16] = L"";
                    return GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) &&
                           info.hwndFocus && GetClassNameW(info.hwndFocus, cls, 16) &&
                           _wcsicmp(cls, L"Edit") == 0 && GetParent(info.hwndFocus) == dialog;
                  },
                  e2e::kPatience) &&
              e2e::WaitForFocusWithin(dialog, e2e::kPatience))
      << "the name box did not take the keys";
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience)) << "the box did not settle";
  const std::wstring name = renamed.substr(3);
  e2e::RealText(name);
  // Enter once the typed name stands in the box.
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) &&
               info.hwndFocus && e2e::TextOf(info.hwndFocus) == name;
      },
      e2e::kPatience))
      << "the name box does not hold the typed name";
  e2e::RealKey(VK_RETURN);
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::Exists(renamed) && !e2e::Exists(old); }, e2e::kPatience))
      << "the folder was not renamed";

  std::vector<std::wstring> report;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        report = run.DescribePanes();
        return e2e::PaneLine(report, 0, L"titletext") == renamed + L"\\" &&
               e2e::PaneLine(report, 0, L"treeactive") == renamed &&
               e2e::Has(report, L"pane 0 " + renamed + L"\\") &&
               e2e::Has(e2e::PaneLines(report, 0, L"list"), renamed + L"\\kept");
      },
      e2e::kPatience))
      << "title " << testing::PrintToString(e2e::PaneLine(report, 0, L"titletext")) << ", tree on "
      << testing::PrintToString(e2e::PaneLine(report, 0, L"treeactive"));
  EXPECT_TRUE(e2e::Has(e2e::PaneLines(report, 0, L"list"), renamed + L"\\kept"));
  EXPECT_TRUE(e2e::Has(e2e::PaneLines(report, 0, L"tree"), renamed));
  EXPECT_FALSE(e2e::Has(e2e::PaneLines(report, 0, L"tree"), old));
  EXPECT_TRUE(e2e::Has(report, L"pathtext " + renamed + L"\\"));
}

}  // namespace
