// The right-click menu driven for real: a right click on a file row of a listing, an entry
// chosen with the keyboard, and what the listing shows afterwards.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdio>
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

// The screen place of the row of `path` in pane `pane`'s listing.
bool RowOf(const std::vector<std::wstring>& report, short pane, const std::wstring& path, RECT& r) {
  const auto rows = e2e::Places(report, pane, L"row");
  const auto row = rows.find(path);
  if (row == rows.end()) return false;
  r = row->second;
  return true;
}

// A pop-up menu of the program on the screen.
bool MenuShown(const e2e::ProgramRun& run) {
  return e2e::FindTopWindow(L"#32768", nullptr, [&](HWND w) {
           DWORD pid = 0;
           GetWindowThreadProcessId(w, &pid);
           return pid == run.ProcessId() && IsWindowVisible(w);
         }) != nullptr;
}

std::string State(const e2e::ProgramRun& run) {
  std::string out;
  for (const auto& l : run.DescribePanes())
    if (l.rfind(L"clicked", 0) == 0 || l.rfind(L"mark", 0) == 0 || l.rfind(L"active", 0) == 0)
      out += " [" + std::string(l.begin(), l.end()) + "]";
  return out;
}

// The program's top-level windows, for a failure's message.
std::string Windows(const e2e::ProgramRun& run) {
  struct Seen {
    DWORD pid;
    std::string text;
  } seen{run.ProcessId(), ""};
  EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        auto& s = *reinterpret_cast<Seen*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        char cls[64] = "";
        GetClassNameA(w, cls, 64);
        if (pid == s.pid) s.text += std::string(" ") + cls + (IsWindowVisible(w) ? "+" : "-");
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  return seen.text;
}

std::vector<std::wstring> FilesLike(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW((folder + pattern).c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return out;
  do out.push_back(folder + d.cFileName);
  while (FindNextFileW(h, &d));
  FindClose(h);
  return out;
}

class RightClickMenuProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    stem = L"zz rc " + std::to_wstring(GetCurrentProcessId()) + L" a";
    file = L"C:\\" + stem + L".txt";
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD wrote = 0;
    WriteFile(h, "duplicate me", 12, &wrote, nullptr);
    CloseHandle(h);
  }
  void TearDown() override {
    if (started) {
      EXPECT_EQ(run.Close(e2e::kPatience), 0);
    }
    if (!folder.empty()) e2e::RemoveProgramFolder(folder);
    for (const auto& f : FilesLike(L"C:\\", stem + L"*")) DeleteFileW(f.c_str());
  }

  void StartProgram() {
    folder = e2e::MakeProgramFolder(e2e::BinFolder(), e2e::TempBase());
    ASSERT_FALSE(folder.empty()) << "could not lay out a program folder";
    ASSERT_TRUE(run.Start(folder));
    ASSERT_NE(e2e::WaitForPlacedMainWindow(run, e2e::kPatience), nullptr) << "no main window";
    started = true;
  }

  // A right click on the file's row in pane 0, its menu shown. The right click marks the row
  // it lands on. When the listing moved under the pointer (a change elsewhere in the folder),
  // the menu is closed and the click made again.
  void RightClickTheFile() {
    // The second pane is laid out after the window shows: the rows stand still once both
    // panes' lists are there and the program going idle moved none of them.
    ASSERT_TRUE(e2e::WaitForStillPlaces(run, e2e::kPatience)) << "the panes did not settle";
    bool onFile = false;
    for (int attempt = 0; attempt < 3 && !onFile; ++attempt) {
      RECT row{};
      ASSERT_TRUE(e2e::WaitUntil([&] { return RowOf(run.DescribePanes(), 0, file, row); }, e2e::kPatience))
          << "pane 0's listing does not show the file";
      // The upper part of the row: the report places rows a few pixels lower than the listing's
      // hit test does, and the lower part of a row can count as the next one.
      e2e::RealRightClick(row.left + 60, row.top + 3);
      ASSERT_TRUE(e2e::WaitUntil([&] { return MenuShown(run); }, e2e::kPatience))
          << "no menu came" << Windows(run) << State(run);
      run.WaitIdle(e2e::kPatience);
      const auto marks = e2e::PaneLines(run.DescribePanes(), 0, L"mark");
      onFile = marks.size() == 1 && marks[0] == file;
      if (!onFile) {
        e2e::RealKey(VK_ESCAPE);
        ASSERT_TRUE(e2e::WaitUntil([&] { return !MenuShown(run); }, e2e::kPatience)) << "the menu stays";
      }
    }
    ASSERT_TRUE(onFile) << "the right click never landed on the file:" << State(run);
  }

  std::wstring stem, file, folder;
  e2e::ProgramRun run;
  bool started = false;
};

TEST_F(RightClickMenuProgram, DuplicateChosenWithDownAndEnterListsTheCopy) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(RightClickTheFile());
  // New Folder, (a separator,) Rename, Duplicate; each key once the menu's loop waits for it,
  // so that none arrives before the menu takes keys.
  for (int i = 0; i < 3; ++i) {
    e2e::RealKey(VK_DOWN);
    run.WaitIdle(2000);
  }
  e2e::RealKey(VK_RETURN);

  std::wstring copy;
  const bool listed = e2e::WaitUntil(
      [&] {
        for (const auto& p : e2e::PaneLines(run.DescribePanes(), 0, L"list"))
          if (p != file && p.rfind(L"C:\\" + stem, 0) == 0) {
            copy = p;
            return true;
          }
        return false;
      },
      e2e::kPatience);
  ASSERT_TRUE(listed) << "the listing shows no copy; on disk: "
                      << FilesLike(L"C:\\", stem + L"*").size() << " file(s)";
  EXPECT_FALSE(MenuShown(run));
  EXPECT_EQ(copy.substr(copy.size() - 4), L".txt");
  HANDLE h = CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << "the listed copy is not on disk";
  char text[32] = "";
  DWORD got = 0;
  ReadFile(h, text, sizeof text, &got, nullptr);
  CloseHandle(h);
  EXPECT_EQ(std::string(text, got), "duplicate me");
  EXPECT_EQ(FilesLike(L"C:\\", stem + L"*").size(), 2u);
}

// The file's line in the user's colour records: its key and colour word, or empty.
std::string RecordOf(const std::wstring& records, const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  if (!known) return {};
  char key[40];
  std::snprintf(key, sizeof key, "%08lx %08lx%08lx\t", info.dwVolumeSerialNumber,
                info.nFileIndexHigh, info.nFileIndexLow);
  const std::string text = e2e::FileBytes(records);
  const std::size_t at = text.find(key);
  return at == std::string::npos ? std::string() : text.substr(at, text.find('\r', at) - at);
}

// A colour chosen on the right-click menu is written to the user's records on the pooled
// thread, and the program still ends when closed: a thread of its own kept for the writes was
// waited for after the system had ended it, and the program never ended.
TEST_F(RightClickMenuProgram, AColourChosenIsRecordedAndTheProgramStillEnds) {
  PWSTR local = nullptr;
  ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local)));
  const std::wstring records = std::wstring(local) + L"\\Varnello\\properties";
  CoTaskMemFree(local);
  // The prefix's records are put back as they were when the run ends.
  const bool existed = GetFileAttributesW(records.c_str()) != INVALID_FILE_ATTRIBUTES;
  const std::string before = existed ? e2e::FileBytes(records) : std::string();
  struct PutBack {
    const std::wstring& path;
    bool existed;
    const std::string& bytes;
    ~PutBack() {
      if (existed)
        e2e::WriteBytes(path, bytes);
      else
        DeleteFileW(path.c_str());
    }
  } putBack{records, existed, before};

  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(RightClickTheFile());
  // New Folder, Rename, Duplicate, Command Line, Properties, Bookmarks, Colour Code; its menu
  // opens on Default, the next is Black.
  for (int i = 0; i < 7; ++i) {
    e2e::RealKey(VK_DOWN);
    run.WaitIdle(2000);
  }
  e2e::RealKey(VK_RIGHT);
  run.WaitIdle(2000);
  e2e::RealKey(VK_DOWN);
  run.WaitIdle(2000);
  e2e::RealKey(VK_RETURN);
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        const std::string line = RecordOf(records, file);
        return line.find("VarnelloColor\tblack") != std::string::npos;
      },
      e2e::kPatience))
      << "the records hold no black for the file: " << RecordOf(records, file);
  // The note of a first colour coding is answered; then only the main window is left.
  const auto others = [&] {
    struct Seen {
      DWORD pid;
      HWND main;
      int count = 0;
    } seen{run.ProcessId(), run.MainWindow()};
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
          auto& s = *reinterpret_cast<Seen*>(lp);
          DWORD pid = 0;
          GetWindowThreadProcessId(w, &pid);
          if (pid == s.pid && w != s.main && IsWindowVisible(w)) ++s.count;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    return seen.count;
  };
  if (e2e::WaitUntil([&] { return others() > 0; }, 5000)) {
    run.WaitIdle(2000);
    e2e::RealKey(VK_RETURN);
    ASSERT_TRUE(e2e::WaitUntil([&] { return others() == 0; }, e2e::kPatience))
        << "a box stays open" << Windows(run);
  }
  started = false;
  EXPECT_EQ(run.Close(e2e::kPatience), 0) << "the program did not end";
}

// Properties chosen on a file's menu with the keyboard. Wine's shell opens no Properties sheet
// for a file this way, so the program's box says there is none, and OK closes it.
TEST_F(RightClickMenuProgram, PropertiesSayTheresNoSheetWhereTheShellHasNone) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(RightClickTheFile());
  // New Folder, Rename, Duplicate, Command Line, Properties.
  for (int i = 0; i < 5; ++i) {
    e2e::RealKey(VK_DOWN);
    run.WaitIdle(2000);
  }
  e2e::RealKey(VK_RETURN);
  HWND box = e2e::ProgramWindow(run, L"Varnello", e2e::kPatience, e2e::WithMenu::No);
  ASSERT_NE(box, nullptr) << "no box came" << Windows(run);
  EXPECT_FALSE(MenuShown(run));
  EXPECT_EQ(e2e::TextOf(FindWindowExW(box, nullptr, L"Static", nullptr)),
            L" Properties not available for this object.");
  run.WaitIdle(2000);
  e2e::RealKey(VK_RETURN);  // the box's OK has the focus
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); },
                             e2e::kPatience))
      << "the box stays open";
}

}  // namespace
