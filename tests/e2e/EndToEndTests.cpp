// Varnello.exe started for real from a temporary program folder: the splash, the main window
// with pane 0 on its default folder, and a clean close.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <map>
#include <string>

#include "DesktopInput.h"
#include "LoopbackServer.h"
#include "PaneRows.h"
#include "Patience.h"
#include "ProgramRun.h"
#include "StateReport.h"
#include "TestFiles.h"

namespace {

std::string WholeFile(const std::wstring& path) {
  std::string bytes;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  char buffer[1 << 16];
  DWORD got = 0;
  while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got) bytes.append(buffer, got);
  CloseHandle(h);
  return bytes;
}

std::string Ascii(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// What a listing of `folder` shows: its entries that are neither hidden nor system.
std::vector<std::wstring> ShownEntries(const std::wstring& folder, bool foldersOnly) {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW((folder + L"*").c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::wstring name = d.cFileName;
    if (name == L"." || name == L"..") continue;
    if (d.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
    if (foldersOnly && !(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    out.push_back(folder + name);
  } while (FindNextFileW(h, &d));
  FindClose(h);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::wstring> Lines(const std::vector<std::wstring>& report, const std::wstring& tag) {
  std::vector<std::wstring> out;
  for (const auto& l : report)
    if (l.rfind(tag, 0) == 0) out.push_back(l.substr(tag.size()));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(EndToEnd, StartsShowsPaneZeroOnItsFolderAndClosesCleanly) {
  const std::wstring folder = e2e::MakeProgramFolder(e2e::BinFolder(), e2e::TempBase());
  ASSERT_FALSE(folder.empty()) << "could not lay out a program folder";
  e2e::ProgramRun run;
  ASSERT_TRUE(run.Start(folder));

  // The splash comes first, the main window after it.
  bool sawSplash = false;
  const DWORD start = GetTickCount();
  while (!run.MainWindow() && GetTickCount() - start < e2e::kPatience) {
    if (run.SplashWindow()) sawSplash = true;
    Sleep(5);
  }
  HWND main = run.WaitForMainWindow(1000);
  ASSERT_NE(main, nullptr) << "no main window";
  EXPECT_TRUE(sawSplash);
  EXPECT_TRUE(e2e::Exists(folder + L"\\run.txt"));

  // Pane 0 (and pane 1) show drive C's top folder: the tree its folders, the listing all of
  // what a user may see there.
  std::vector<std::wstring> report = run.DescribePanes();
  ASSERT_FALSE(report.empty()) << "the main window gave no report";
  EXPECT_EQ(report[0], L"pane 0 C:\\");
  std::vector<std::wstring> pane0;
  for (size_t i = 1; i < report.size() && report[i].rfind(L"pane ", 0) != 0; ++i)
    pane0.push_back(report[i]);
  const std::vector<std::wstring> expectedList = ShownEntries(L"C:\\", false);
  ASSERT_FALSE(expectedList.empty());
  EXPECT_EQ(Lines(pane0, L"list "), expectedList);
  std::vector<std::wstring> tree = Lines(pane0, L"tree ");
  for (const auto& f : ShownEntries(L"C:\\", true))
    EXPECT_TRUE(std::find(tree.begin(), tree.end(), f) != tree.end())
        << "tree lacks " << std::string(f.begin(), f.end());

  EXPECT_EQ(run.Close(e2e::kPatience), 0);
  EXPECT_FALSE(e2e::Exists(folder + L"\\run.txt"));
  e2e::RemoveProgramFolder(folder);
}

// The shipped program answers no outside request: it has no report window, no trace of one in
// its files, and its main window turns down the report's request (a WM_COPYDATA naming a file).
TEST(EndToEnd, TheShippedProgramIgnoresACopyDataNamingAPath) {
  const std::wstring folder = e2e::MakeProgramFolder(e2e::ReleaseBinFolder(), e2e::TempBase());
  ASSERT_FALSE(folder.empty()) << "could not lay out a program folder";
  // The shipped program's update check asks the product's site: a proxy of our own on
  // 127.0.0.1 takes the request, so that it never leaves this machine.
  e2e::LoopbackServer proxy;
  ASSERT_TRUE(proxy.Listening());
  const std::wstring proxyAddress = L"http://127.0.0.1:" + std::to_wstring(proxy.Port());
  SetEnvironmentVariableW(L"http_proxy", proxyAddress.c_str());
  e2e::ProgramRun run;
  const bool started = run.Start(folder);
  SetEnvironmentVariableW(L"http_proxy", nullptr);
  ASSERT_TRUE(started);
  HWND main = run.WaitForMainWindow(e2e::kPatience);
  ASSERT_NE(main, nullptr) << "no main window";
  for (DWORD t = GetTickCount(); proxy.Requests().empty() && GetTickCount() - t < e2e::kPatience;) Sleep(50);
  const auto asked = proxy.Requests();
  ASSERT_EQ(asked.size(), 1u) << "the automatic update check asked nothing";
  EXPECT_NE(asked[0].find("www.varnello.example"), std::string::npos) << asked[0];
  const std::wstring target = folder + L"\\named-by-another-process.txt";
  COPYDATASTRUCT data{};
  data.dwData = varnello::kDescribePanesRequest;
  data.cbData = static_cast<DWORD>((target.size() + 1) * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(target.c_str());
  DWORD_PTR result = 1;
  EXPECT_TRUE(SendMessageTimeoutW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                  SMTO_ABORTIFHUNG, e2e::kPatience, &result));
  EXPECT_EQ(result, 0u) << "the main window took the request";
  EXPECT_EQ(run.ReportWindow(), nullptr);
  EXPECT_TRUE(run.DescribePanes().empty());
  // The report's class name is nowhere in the shipped files: no part of it was built in.
  for (const wchar_t* name : {L"Varnello.exe", L"Zenlo.dll"}) {
    const std::string bytes = WholeFile(folder + L"\\" + name);
    ASSERT_GT(bytes.size(), 1000u) << "could not read " << Ascii(name);
    const std::wstring wide = varnello::kStateReportClass;
    const std::string narrow(wide.begin(), wide.end());
    const std::string utf16(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    EXPECT_EQ(bytes.find(narrow), std::string::npos) << Ascii(name);
    EXPECT_EQ(bytes.find(utf16), std::string::npos) << Ascii(name);
  }
  EXPECT_EQ(run.Close(e2e::kPatience), 0);
  e2e::RemoveProgramFolder(folder);
}

// The names of the DLLs an executable's import table binds when it starts, upper-cased.
std::vector<std::string> StartImports(const std::wstring& exe) {
  std::vector<std::string> names;
  HANDLE file = CreateFileW(exe.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return names;
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD got = 0;
  const bool read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(file);
  if (!read || got != bytes.size()) return names;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(bytes.data() + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(nt);
  auto at = [&](DWORD rva) -> const char* {
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
      const IMAGE_SECTION_HEADER& s = sections[i];
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData)
        return bytes.data() + (rva - s.VirtualAddress + s.PointerToRawData);
    }
    return nullptr;
  };
  const DWORD first = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(first)); d && d->Name; ++d) {
    std::string name = at(d->Name);
    for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    names.push_back(name);
  }
  return names;
}

// The shipped program starts with what its splash needs: the list library and the DLLs only
// the main window uses load while the splash plays (the start above shows they still do).
TEST(EndToEnd, TheShippedProgramStartsWithoutTheDllsOnlyTheMainWindowUses) {
  const std::vector<std::string> imports =
      StartImports(e2e::ReleaseBinFolder() + L"\\Varnello.exe");
  ASSERT_FALSE(imports.empty()) << "no import table read";
  EXPECT_NE(std::find(imports.begin(), imports.end(), "USER32.DLL"), imports.end());
  for (const char* late : {"ZENLO.DLL", "COMCTL32.DLL", "SHELL32.DLL", "COMDLG32.DLL",
                           "WININET.DLL", "MPR.DLL"})
    EXPECT_EQ(std::find(imports.begin(), imports.end(), late), imports.end()) << late;
}

// Panes 0 and 1 stacked, each listing right of its tree: the listings' toolbars, top to bottom.
// Empty unless exactly two pane pairs show.
std::vector<RECT> ListingToolbars(HWND main) {
  std::vector<RECT> bars = e2e::ListToolbars(main);
  if (bars.size() != 4) return {};
  std::sort(bars.begin(), bars.end(), [](const RECT& a, const RECT& b) { return a.left > b.left; });
  bars.resize(2);
  std::sort(bars.begin(), bars.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
  return bars;
}

std::vector<std::wstring> StateLines(const e2e::ProgramRun& run) {
  std::vector<std::wstring> out;
  for (const auto& l : run.DescribePanes())
    if (l.rfind(L"active ", 0) == 0 || l.rfind(L"clicked ", 0) == 0 || l.rfind(L"title ", 0) == 0)
      out.push_back(l);
  return out;
}

// After a press on a list: the report names it the clicked list, and the program has taken the
// rest of the press (the hover item set) before the test goes on.
void WaitClicked(const e2e::ProgramRun& run, const std::wstring& list) {
  const std::wstring want = L"clicked " + list;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        const auto state = StateLines(run);
        return std::find(state.begin(), state.end(), want) != state.end();
      },
      e2e::kPatience))
      << "the press did not reach list " << std::string(list.begin(), list.end());
  EXPECT_TRUE(run.WaitUntilIdle(e2e::kPatience));
}

// Varnello started from a temporary program folder with two pane pairs showing; closed, and
// whatever the test made removed, at the end.
class TwoPaneProgram : public ::testing::Test {
 protected:
  // Starts the program and finds its listings' toolbars, top to bottom.
  void Start() {
    folder = e2e::MakeProgramFolder(e2e::BinFolder(), e2e::TempBase());
    ASSERT_FALSE(folder.empty()) << "could not lay out a program folder";
    ASSERT_TRUE(run.Start(folder));
    HWND main = e2e::WaitForPlacedMainWindow(run, e2e::kPatience);
    ASSERT_NE(main, nullptr) << "no main window";
    started = true;
    // The second pane's lists are laid out after the window shows; a loaded machine takes longer.
    for (DWORD waited = 0; waited < e2e::kPatience; waited += 100) {
      listings = ListingToolbars(main);
      if (listings.size() == 2u) break;
      Sleep(100);
    }
    // The lists read and painted before the test clicks them.
    EXPECT_TRUE(e2e::WaitUntil(
        [&] {
          const auto report = run.DescribePanes();
          return !report.empty() && std::none_of(report.begin(), report.end(), [](const std::wstring& l) {
            return l.rfind(L"reading ", 0) == 0;
          });
        },
        e2e::kPatience)) << "the lists are still being read";
    EXPECT_TRUE(run.WaitUntilIdle(e2e::kPatience)) << "the program did not settle";
    listings = ListingToolbars(main);
    ASSERT_EQ(listings.size(), 2u) << "expected the toolbars of two pane pairs";
  }
  void TearDown() override {
    if (started) {
      EXPECT_EQ(run.Close(e2e::kPatience), 0);
    }
    if (!folder.empty()) e2e::RemoveProgramFolder(folder);
    for (const auto& m : madeFolders) RemoveDirectoryW(m.c_str());
  }

  std::wstring folder;
  e2e::ProgramRun run;
  bool started = false;
  std::vector<RECT> listings;
  std::vector<std::wstring> madeFolders;
};

TEST_F(TwoPaneProgram, PressingAPanesListingMovesTheHighlightToIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const RECT listing0 = listings[0], listing1 = listings[1];
  ASSERT_LT(listing0.top, listing1.top);

  struct Step {
    RECT bar;
    std::vector<std::wstring> want;
  } steps[] = {
      {listing1, {L"clicked 101", L"title 1"}},
      {listing0, {L"clicked 100", L"title 0"}},
  };
  for (const Step& s : steps) {
    // The empty end of the toolbar: a press there presses no button.
    e2e::RealRightClick(s.bar.right - 4, (s.bar.top + s.bar.bottom) / 2);
    std::vector<std::wstring> state;
    const DWORD start = GetTickCount();
    do {
      Sleep(100);
      state = StateLines(run);
    } while (std::find(state.begin(), state.end(), s.want[0]) == state.end() &&
             GetTickCount() - start < e2e::kPatience);
    std::vector<std::wstring> got;
    for (const auto& l : state)
      if (l.rfind(L"active ", 0) != 0) got.push_back(l);
    EXPECT_EQ(got, s.want);
  }
}

// Panes > Show Pane 2 chosen with the mouse closes the second pane and, chosen again, opens it.
TEST_F(TwoPaneProgram, ClickingShowPaneTwoInThePanesMenuClosesAndOpensThePane) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto paneShown = [&] {
    for (const auto& l : run.DescribePanes())
      if (l.rfind(L"pane 1 ", 0) == 0) return true;
    return false;
  };
  auto choose = [&] {
    RECT bar{};
    ASSERT_TRUE(e2e::ReportRect(run.DescribePanes(), L"menu", L"&Panes", bar));
    e2e::RealLeftClick((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2);
    RECT item{};
    const DWORD start = GetTickCount();
    while (!(e2e::ReportRect(run.DescribePanes(), L"item", L"Show Pane &2", item) &&
             item.top >= bar.bottom) &&
           GetTickCount() - start < e2e::kPatience)
      Sleep(100);
    ASSERT_GE(item.top, bar.bottom) << "the Panes menu did not open";
    e2e::RealLeftClick((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  };
  ASSERT_TRUE(paneShown());
  for (const bool wantShown : {false, true}) {
    SCOPED_TRACE(wantShown ? "opening" : "closing");
    ASSERT_NO_FATAL_FAILURE(choose());
    const DWORD start = GetTickCount();
    while (paneShown() != wantShown && GetTickCount() - start < e2e::kPatience) Sleep(100);
    EXPECT_EQ(paneShown(), wantShown);
    EXPECT_EQ(e2e::ListToolbars(run.MainWindow()).size(), wantShown ? 4u : 2u);
  }
}

// Keys and the wheel reach the listing the user is working in: Down moves its hover item to the
// next row, the wheel scrolls it by a row (the hover item moving with the rows), and Space marks
// whatever the hover item then is.
TEST_F(TwoPaneProgram, DownKeyAndWheelMoveTheActiveListingsHoverItem) {
  // Enough folders at the top of drive C that the listing scrolls.
  for (int i = 0; i < 40; ++i) {
    wchar_t name[64];
    swprintf(name, 64, L"C:\\e2e keys %02d", i);
    if (CreateDirectoryW(name, nullptr)) madeFolders.push_back(name);
  }
  ASSERT_EQ(madeFolders.size(), 40u);
  ASSERT_NO_FATAL_FAILURE(Start());
  const RECT listing0 = listings[0];

  // The marked items of pane 0's listing, as rows of that listing.
  auto markedRows = [&] {
    std::vector<std::wstring> lines = run.DescribePanes();
    std::vector<std::wstring> rows;
    std::vector<int> marked;
    bool inPane0 = false;
    for (const auto& l : lines) {
      if (l.rfind(L"pane ", 0) == 0) inPane0 = l.rfind(L"pane 0 ", 0) == 0;
      if (!inPane0) continue;
      if (l.rfind(L"list ", 0) == 0) rows.push_back(l.substr(5));
      if (l.rfind(L"mark ", 0) == 0) {
        const auto at = std::find(rows.begin(), rows.end(), l.substr(5));
        marked.push_back(at == rows.end() ? -1 : static_cast<int>(at - rows.begin()));
      }
    }
    return marked;
  };
  // Space turns the hover item's mark over: the marks change, whatever they become.
  auto space = [&] {
    const std::vector<int> before = markedRows();
    e2e::RealKey(VK_SPACE);
    std::vector<int> after = before;
    e2e::WaitUntil([&] { return (after = markedRows()) != before; }, e2e::kPatience);
    return after;
  };

  // A press on a row of the listing: the pane becomes the one keys go to, the row the hover item.
  // (Rows start below the heading strip; a few rows down lies well inside the list.)
  e2e::RealLeftClick((listing0.left + listing0.right) / 2, listing0.bottom + 80);
  ASSERT_NO_FATAL_FAILURE(WaitClicked(run, L"100"));
  const std::vector<int> first = space();
  ASSERT_EQ(first.size(), 1u) << "Space marked nothing in the clicked listing";
  const int row = first[0];
  ASSERT_GE(row, 0);
  EXPECT_TRUE(space().empty()) << "a second Space unmarks the row";

  e2e::RealKey(VK_DOWN);
  EXPECT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  EXPECT_EQ(space(), std::vector<int>{row + 1}) << "Down moves the hover item one row on";
  EXPECT_TRUE(space().empty());

  e2e::RealWheel(-1);  // towards the user: the list scrolls down by a row
  EXPECT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  EXPECT_EQ(space(), std::vector<int>{row + 2}) << "the wheel scrolls the hover item with the rows";
}

// ---------------------------------------------------------------------------------------------
// File operations by real input: drags between the panes' listings, the copy-or-move question,
// the listing's New Folder button and Shift+Delete.

bool Listed(const std::vector<std::wstring>& report, short pane, const std::wstring& path) {
  return e2e::Places(report, pane, L"row").count(path) > 0;
}

// Two files and a folder at the top of drive C, where both panes' listings start.
class FileOperationsProgram : public TwoPaneProgram {
 protected:
  void SetUp() override {
    const std::wstring tag = std::to_wstring(GetCurrentProcessId());
    target = L"C:\\00 fo " + tag + L" target";  // the first row, in view in both listings
    one = L"C:\\zz fo " + tag + L" a.txt";
    two = L"C:\\zz fo " + tag + L" b.txt";
    ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
    madeFolders.push_back(target);
    for (const auto& f : {one, two}) {
      HANDLE h = CreateFileW(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      ASSERT_NE(h, INVALID_HANDLE_VALUE);
      const std::string text = "text of " + std::to_string(f.size());
      DWORD wrote = 0;
      WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr);
      CloseHandle(h);
    }
  }
  void TearDown() override {
    TwoPaneProgram::TearDown();
    for (const auto& f : {one, two}) {
      DeleteFileW(f.c_str());
      DeleteFileW((target + f.substr(2)).c_str());
    }
    RemoveDirectoryW(target.c_str());
  }
  // Marks the two files in pane 0's listing: a press on the first, Space, Down, Space.
  void MarkBothInPaneZero() {
    const auto rows = e2e::Places(run.DescribePanes(), 0, L"row");
    ASSERT_TRUE(rows.count(one) && rows.count(two)) << "pane 0 does not show the files";
    const RECT first = rows.at(one);
    e2e::RealLeftClick(first.left + 60, (first.top + first.bottom) / 2);
    ASSERT_NO_FATAL_FAILURE(WaitClicked(run, L"100"));
    e2e::RealKey(VK_SPACE);
    ASSERT_TRUE(e2e::WaitUntil(
        [&] { return Lines(run.DescribePanes(), L"mark ") == std::vector<std::wstring>{one}; },
        e2e::kPatience))
        << "Space did not mark the pressed file";
    e2e::RealKey(VK_DOWN);
    EXPECT_TRUE(run.WaitUntilIdle(e2e::kPatience));
    e2e::RealKey(VK_SPACE);
    std::vector<std::wstring> marks;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
          marks = Lines(run.DescribePanes(), L"mark ");
          return marks.size() == 2;
        },
        e2e::kPatience));
    EXPECT_EQ(marks, (std::vector<std::wstring>{one, two}));
  }
  // Drags from the first marked file onto the target folder in pane 1's listing.
  void DragOntoTarget(bool holdShift) {
    const auto report = run.DescribePanes();
    const auto from = e2e::Places(report, 0, L"row"), to = e2e::Places(report, 1, L"row");
    ASSERT_TRUE(from.count(one) && to.count(target)) << "the rows are not in view";
    const RECT a = from.at(one), b = to.at(target);
    e2e::RealDrag({a.left + 60, (a.top + a.bottom) / 2}, {b.left + 60, (b.top + b.bottom) / 2},
                  holdShift, run);
  }
  std::wstring In(const std::wstring& file) const { return target + file.substr(2); }

  std::wstring target, one, two;
};

TEST_F(FileOperationsProgram, DraggingTwoMarkedFilesOntoAFolderOfTheOtherPaneCopiesThem) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MarkBothInPaneZero());
  const std::string textOne = e2e::FileBytes(one), textTwo = e2e::FileBytes(two);
  ASSERT_NO_FATAL_FAILURE(DragOntoTarget(false));
  EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::FileBytes(In(two)) == textTwo; }, e2e::kPatience));
  EXPECT_EQ(e2e::FileBytes(In(one)), textOne);
  EXPECT_EQ(e2e::FileBytes(one), textOne);
  EXPECT_EQ(e2e::FileBytes(two), textTwo);
  // No question was asked, and both panes still show the files at the top of C.
  EXPECT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  EXPECT_EQ(e2e::ProgramWindow(run, L"File Operation...", 0), nullptr);
  const auto report = run.DescribePanes();
  EXPECT_TRUE(Listed(report, 0, one) && Listed(report, 0, two));
  EXPECT_TRUE(Listed(report, 1, target));
}

// Disabled: under Wine the drop of a real Shift-drag arrives as a copy (the drag loop does not
// pass Shift on); the Shift road is covered through the drop targets in the library tests.
TEST_F(FileOperationsProgram, DISABLED_AShiftDragAsksCopyOrMoveAndMoveMovesTheFiles) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MarkBothInPaneZero());
  const std::string textOne = e2e::FileBytes(one), textTwo = e2e::FileBytes(two);
  ASSERT_NO_FATAL_FAILURE(DragOntoTarget(true));
  HWND dialog = e2e::ProgramWindow(run, L"File Operation...", e2e::kPatience);
  ASSERT_NE(dialog, nullptr) << "the copy-or-move question did not come; the drop "
                             << (e2e::Exists(In(one)) ? "copied" : "did nothing");
  ASSERT_TRUE(e2e::ClickButtonOf(dialog, L"&Move Here", run)) << "no button";
  EXPECT_TRUE(e2e::WaitUntil(
      [&] { return e2e::FileBytes(In(two)) == textTwo && e2e::FileBytes(two) == "<missing>"; },
      e2e::kPatience));
  EXPECT_EQ(e2e::FileBytes(In(one)), textOne);
  EXPECT_EQ(e2e::FileBytes(one), "<missing>");
  // The source listing was read again: the files are gone from pane 0.
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        const auto report = run.DescribePanes();
        return !Listed(report, 0, one) && !Listed(report, 0, two);
      },
      e2e::kPatience));
}

TEST_F(FileOperationsProgram, TheListingsNewFolderButtonAsksANameAndListsTheFolder) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto buttons = e2e::Places(run.DescribePanes(), 0, L"button");
  ASSERT_TRUE(buttons.count(L"newfolder"));
  const RECT b = buttons.at(L"newfolder");
  e2e::RealLeftClick((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  HWND dialog = e2e::ProgramWindow(run, L"New Folder...", e2e::kPatience);
  ASSERT_NE(dialog, nullptr) << "the New Folder dialog did not come";
  const std::wstring name = L"zz fo " + std::to_wstring(GetCurrentProcessId()) + L" new";
  madeFolders.push_back(L"C:\\" + name);
  ASSERT_TRUE(e2e::WaitForFocusWithin(dialog, e2e::kPatience)) << "the New Folder dialog has no focus";
  EXPECT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  e2e::RealText(name);
  e2e::RealKey(VK_RETURN);
  EXPECT_TRUE(
      e2e::WaitUntil([&] { return Listed(run.DescribePanes(), 0, L"C:\\" + name); }, e2e::kPatience));
  const DWORD attributes = GetFileAttributesW((L"C:\\" + name).c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(FileOperationsProgram, ShiftDeleteAnsweredDeleteRemovesTheFileForGood) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto rows = e2e::Places(run.DescribePanes(), 0, L"row");
  ASSERT_TRUE(rows.count(one));
  const RECT r = rows.at(one);
  e2e::RealLeftClick(r.left + 60, (r.top + r.bottom) / 2);
  ASSERT_NO_FATAL_FAILURE(WaitClicked(run, L"100"));
  e2e::RealKey(VK_SPACE);
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return Lines(run.DescribePanes(), L"mark ") == std::vector<std::wstring>{one}; },
      e2e::kPatience));
  e2e::RealKeyWith(VK_SHIFT, VK_DELETE);
  HWND dialog = e2e::ProgramWindow(run, L"File Operation...", e2e::kPatience);
  ASSERT_NE(dialog, nullptr) << "Shift+Delete asked nothing";
  EXPECT_NE(FindWindowExW(dialog, nullptr, L"STATIC", L"Permanently Delete?"), nullptr);
  ASSERT_TRUE(e2e::ClickButtonOf(dialog, L"&Delete", run)) << "no button";
  EXPECT_TRUE(e2e::WaitUntil([&] { return !e2e::Exists(one); }, e2e::kPatience));
  EXPECT_TRUE(e2e::Exists(two));
  EXPECT_TRUE(e2e::WaitUntil([&] { return !Listed(run.DescribePanes(), 0, one); }, e2e::kPatience));
}

std::vector<std::wstring> Tagged(const std::vector<std::wstring>& report, const std::wstring& tag);

void RealDoubleClick(const RECT& r) { e2e::RealDoubleClick(r.left + 60, (r.top + r.bottom) / 2); }

TEST_F(FileOperationsProgram, CtrlCOnMarkedFilesThenCtrlVInTheOtherPanesListingCopiesThemThere) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MarkBothInPaneZero());
  const std::string textOne = e2e::FileBytes(one), textTwo = e2e::FileBytes(two);
  e2e::RealKeyWith(VK_CONTROL, 'C');
  // Any other program reads them there, as files to copy.
  DWORD effect = 0;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        return e2e::ClipboardFiles(&effect) == std::vector<std::wstring>{one, two};
      },
      e2e::kPatience));
  EXPECT_EQ(effect, 1u);  // DROPEFFECT_COPY

  // Pane 1's listing opens the target folder (a double click on it), then takes a click.
  const auto rows = e2e::Places(run.DescribePanes(), 1, L"row");
  ASSERT_TRUE(rows.count(target)) << "pane 1 does not show the target folder";
  RealDoubleClick(rows.at(target));
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        const auto report = run.DescribePanes();
        return std::find(report.begin(), report.end(), L"pane 1 " + target + L"\\") !=
               report.end();
      },
      e2e::kPatience))
      << "pane 1's listing did not open the target folder";
  e2e::RealLeftClick((listings[1].left + listings[1].right) / 2, listings[1].bottom + 80);
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return Tagged(run.DescribePanes(), L"clicked ") == std::vector<std::wstring>{L"101"}; },
      e2e::kPatience));
  e2e::RealKeyWith(VK_CONTROL, 'V');
  EXPECT_TRUE(e2e::WaitUntil(
      [&] { return e2e::FileBytes(In(one)) == textOne && e2e::FileBytes(In(two)) == textTwo; },
      e2e::kPatience));
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        const auto report = run.DescribePanes();
        return Listed(report, 1, In(one)) && Listed(report, 1, In(two));
      },
      e2e::kPatience));
  EXPECT_EQ(e2e::FileBytes(one), textOne);
  EXPECT_EQ(e2e::FileBytes(two), textTwo);
}

// Wine's own exact form of a path: files made through it skip the case-blind scan of the whole
// folder that makes filling a big folder quadratic.
std::wstring ExactForm(const std::wstring& path) {
  using UnixNameOf = char*(CDECL*)(LPCWSTR);
  auto unixNameOf = reinterpret_cast<UnixNameOf>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixNameOf) return path;
  char* unixName = unixNameOf(path.c_str());
  if (!unixName) return path;
  const int n = MultiByteToWideChar(CP_UTF8, 0, unixName, -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n - 1 : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, unixName, -1, wide.data(), n);
  HeapFree(GetProcessHeap(), 0, unixName);
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  return L"\\\\?\\unix" + wide;
}

// A folder of 100,000 empty files at the top of drive C, removed at the end.
class BigFolder {
 public:
  static constexpr int kFiles = 100000;
  BigFolder() : path_(L"C:\\00 esc " + std::to_wstring(GetCurrentProcessId())) {
    if (!CreateDirectoryW(path_.c_str(), nullptr)) return;
    exact_ = ExactForm(path_);
    for (int i = 0; i < kFiles; ++i) {
      HANDLE h = CreateFileW(Name(i).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      if (h == INVALID_HANDLE_VALUE) return;
      CloseHandle(h);
      made_ = i + 1;
    }
  }
  ~BigFolder() {
    for (int i = 0; i < made_; ++i) DeleteFileW(Name(i).c_str());
    RemoveDirectoryW(path_.c_str());
  }
  bool Ok() const { return made_ == kFiles; }
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring Name(int i) const {
    wchar_t name[32];
    swprintf(name, 32, L"\\f%06d.txt", i);
    return exact_ + name;
  }
  std::wstring path_, exact_;
  int made_ = 0;
};

TEST_F(TwoPaneProgram, EscDuringTheReadOfAHundredThousandFilesStopsIt) {
  BigFolder big;
  ASSERT_TRUE(big.Ok()) << "could not make the big folder";
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto rows = e2e::Places(run.DescribePanes(), 1, L"row");
  ASSERT_TRUE(rows.count(big.Path())) << "pane 1 does not show the big folder";
  RealDoubleClick(rows.at(big.Path()));
  // A report of a busy program may not come in time: only an answer tells.
  std::vector<std::wstring> report;
  const auto reading = [&] {
    const auto lines = Tagged(report, L"reading ");
    return std::find(lines.begin(), lines.end(), L"101") != lines.end();
  };
  ASSERT_TRUE(e2e::WaitUntil([&] { return report = run.DescribePanes(), reading(); }, e2e::kPatience))
      << "pane 1's listing never started the read";
  e2e::RealKey(VK_ESCAPE);
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return report = run.DescribePanes(), !report.empty() && !reading(); }, e2e::kPatience))
      << "the read did not stop";
  EXPECT_NE(std::find(report.begin(), report.end(), L"pane 1 " + big.Path() + L"\\"),
            report.end());
  // Esc ends the read with what it has.
  size_t listed = 0;
  for (const auto& l : report)
    if (l.rfind(L"list " + big.Path() + L"\\", 0) == 0) ++listed;
  EXPECT_LT(listed, static_cast<size_t>(BigFolder::kFiles));
}

// The report's lines that start with `tag`, without it, in report order.
std::vector<std::wstring> Tagged(const std::vector<std::wstring>& report, const std::wstring& tag) {
  std::vector<std::wstring> out;
  for (const auto& l : report)
    if (l.rfind(tag, 0) == 0) out.push_back(l.substr(tag.size()));
  return out;
}

// Headings > Size acts on the list clicked last: a press on the second pane's title bar makes
// its tree the clicked list, and the menu entry chosen with the mouse shows or hides that list's
// Size column and no other list's.
TEST_F(TwoPaneProgram, HeadingsSizeActsOnThePaneWhoseTitleBarWasPressed) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::vector<std::wstring> before = run.DescribePanes();
  RECT title{};
  ASSERT_TRUE(e2e::ReportRect(before, L"place", L"titlebar 1", title));
  e2e::RealLeftClick((title.left + title.right) / 2, (title.top + title.bottom) / 2);
  const DWORD start = GetTickCount();
  while (Tagged(run.DescribePanes(), L"clicked ") != std::vector<std::wstring>{L"1"} &&
         GetTickCount() - start < e2e::kPatience)
    Sleep(100);
  ASSERT_EQ(Tagged(run.DescribePanes(), L"clicked "), std::vector<std::wstring>{L"1"});
  before = run.DescribePanes();
  const auto hasSize = [](const std::vector<std::wstring>& report, const wchar_t* list) {
    const auto columns = Tagged(report, L"column ");
    return std::find(columns.begin(), columns.end(), std::wstring(list) + L" Size") !=
           columns.end();
  };

  RECT bar{};
  ASSERT_TRUE(e2e::ReportRect(before, L"menu", L"&Headings", bar));
  e2e::RealLeftClick((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2);
  RECT item{};
  const DWORD opened = GetTickCount();
  while (!(e2e::ReportRect(run.DescribePanes(), L"item", L"Si&ze", item) && item.top >= bar.bottom) &&
         GetTickCount() - opened < e2e::kPatience)
    Sleep(100);
  ASSERT_GE(item.top, bar.bottom) << "the Headings menu did not open";
  e2e::RealLeftClick((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  std::vector<std::wstring> after;
  const DWORD chosen = GetTickCount();
  do {
    Sleep(100);
    after = run.DescribePanes();
  } while (hasSize(after, L"1") == hasSize(before, L"1") && GetTickCount() - chosen < e2e::kPatience);
  EXPECT_NE(hasSize(after, L"1"), hasSize(before, L"1"));
  for (const wchar_t* other : {L"0", L"100", L"101"})
    EXPECT_EQ(hasSize(after, other), hasSize(before, other)) << other;
}

// The compare button on two panes showing the same folder marks every item of both listings as
// matched.
TEST_F(TwoPaneProgram, TheCompareButtonMarksBothListings) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::vector<std::wstring> report = run.DescribePanes();
  ASSERT_TRUE(Tagged(report, L"match ").empty());
  RECT button{};
  // Only the button keyed "compare" itself, not "compare_size" or "compare_date".
  std::vector<std::wstring> compareLine;
  for (const auto& l : report)
    if (l.size() > 8 && l.compare(l.size() - 8, 8, L" compare") == 0) compareLine.push_back(l);
  ASSERT_TRUE(e2e::ReportRect(compareLine, L"button", L"compare", button));
  e2e::RealLeftClick((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  const DWORD start = GetTickCount();
  do {
    Sleep(100);
    report = run.DescribePanes();
  } while (Tagged(report, L"match ").empty() && GetTickCount() - start < e2e::kPatience);
  std::vector<std::wstring> listed = Tagged(report, L"list ");
  std::vector<std::wstring> matched = Tagged(report, L"match ");
  ASSERT_FALSE(listed.empty());
  std::sort(listed.begin(), listed.end());
  std::sort(matched.begin(), matched.end());
  EXPECT_EQ(matched, listed);  // both panes list C:\ and every item of both is marked
  EXPECT_TRUE(Tagged(report, L"nomatch ").empty());
}

}  // namespace
