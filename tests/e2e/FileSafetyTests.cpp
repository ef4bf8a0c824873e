// Varnello.exe started for real and driven with real input: files cut or copied onto a name the
// destination already holds are replaced, kept beside it or left alone as the user answers the
// program's question (the bytes of both files checked each time), and a cut whose paste was
// cancelled pastes again, naming a file deleted meanwhile; a folder holding names the
// shell cannot take is copied but for those, which the box names with the reason; a Move Here
// into the items' own folder leaves them as they were.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "DesktopInput.h"
#include "DrawnText.h"
#include "PaneRows.h"
#include "Patience.h"
#include "ProgramRun.h"
#include "TestFiles.h"

namespace {

std::string Narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s += static_cast<char>(c < 128 ? c : '?');
  return s;
}

// The "\\?\" form: names ending in a dot are made and removed through it.
std::wstring Exact(const std::wstring& path) { return L"\\\\?\\" + path; }

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  return e2e::WriteBytes(Exact(path), bytes);
}

std::string Bytes(const std::wstring& path) { return e2e::FileBytes(Exact(path)); }

// The names in a folder with their bytes.
std::map<std::wstring, std::string> Folder(const std::wstring& folder) {
  std::map<std::wstring, std::string> out;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW(Exact(folder + L"\\*").c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::wstring name = d.cFileName;
    if (name != L"." && name != L"..") out[name] = Bytes(folder + L"\\" + name);
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return out;
}

void EmptyFolder(const std::wstring& folder) {
  for (const auto& [name, bytes] : Folder(folder)) DeleteFileW(Exact(folder + L"\\" + name).c_str());
}

// The program's message box, if one shows within `timeoutMs`.
HWND MessageBoxOf(const e2e::ProgramRun& run, DWORD timeoutMs) {
  return e2e::ProgramWindow(run, L"Varnello", timeoutMs, e2e::WithMenu::No);
}

// The program's dialog with this caption, if one shows within `timeoutMs`.
HWND DialogOf(const e2e::ProgramRun& run, const std::wstring& caption, DWORD timeoutMs) {
  return e2e::ProgramWindow(run, caption, timeoutMs, e2e::WithMenu::No);
}

// Files on the clipboard, all of them in `folder`.
bool ClipboardHoldsFrom(const std::wstring& folder) {
  const auto files = e2e::ClipboardFiles();
  return !files.empty() && std::all_of(files.begin(), files.end(), [&](const auto& f) {
    return f.rfind(folder + L"\\", 0) == 0;
  });
}

// Varnello with its two panes' listings opened on two folders of its own at the top of drive C.
class FileSafetyProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring tag = std::to_wstring(GetCurrentProcessId());
    source = L"C:\\00 fs " + tag + L" source";
    target = L"C:\\00 fs " + tag + L" target";
    ASSERT_TRUE(CreateDirectoryW(source.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
  }
  void TearDown() override {
    if (started) {
      EXPECT_EQ(run.Close(e2e::kPatience), 0);
    }
    if (!programFolder.empty()) e2e::RemoveProgramFolder(programFolder);
    for (const auto& f : {source, target}) {
      EmptyFolder(f);
      RemoveDirectoryW(f.c_str());
    }
    // The pointer rests out of the way of the next program's lists.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    // The files the test put on the clipboard are gone: the next program finds it empty.
    e2e::EmptyTheClipboard();
  }

  // Starts the program and opens `source` in pane 0's listing and `target` in pane 1's.
  void Start() {
    programFolder = e2e::MakeProgramFolder(e2e::BinFolder(), e2e::TempBase());
    ASSERT_FALSE(programFolder.empty()) << "could not lay out a program folder";
    ASSERT_TRUE(run.Start(programFolder));
    ASSERT_NE(e2e::WaitForPlacedMainWindow(run, e2e::kPatience), nullptr) << "no main window";
    started = true;
    for (short pane : {short{0}, short{1}}) {
      const std::wstring folder = pane == 0 ? source : target;
      // A double click on its row, once the rows stand still; the first press may only bring
      // the window forward.
      for (int attempt = 0; attempt < 3 && !Shows(pane, folder); ++attempt) {
        RECT row{};
        ASSERT_TRUE(e2e::WaitUntil([&] { return StillRow(pane, folder, row); }, e2e::kPatience))
            << "pane " << pane << " does not show " << Narrow(folder);
        // The upper part of the row: the report places rows a few pixels lower than the
        // listing's hit test does.
        e2e::RealDoubleClick(row.left + 60, row.top + 3);
        e2e::WaitUntil([&] { return Shows(pane, folder); }, e2e::kPatience);
      }
      ASSERT_TRUE(Shows(pane, folder)) << "pane " << pane << "'s listing did not open "
                                       << Narrow(folder);
    }
  }
  // The place of `path`'s row in pane `pane`'s listing, when it is the same before and after the
  // program went idle.
  bool StillRow(short pane, const std::wstring& path, RECT& row) const {
    auto place = [&](RECT& r) {
      const auto rows = e2e::Places(run.DescribePanes(), pane, L"row");
      if (!rows.count(path)) return false;
      r = rows.at(path);
      return true;
    };
    RECT again{};
    return place(row) && run.WaitUntilIdle(e2e::kPatience) && place(again) && EqualRect(&row, &again);
  }
  bool Shows(short pane, const std::wstring& folder) const {
    const auto report = run.DescribePanes();
    return std::find(report.begin(), report.end(),
                     L"pane " + std::to_wstring(pane) + L" " + folder + L"\\") != report.end();
  }
  // A press on pane `pane`'s listing below its rows: it becomes the list keys act on.
  void PressListingOf(short pane) {
    // The listing lists what the test wrote to its folder a moment ago.
    std::map<std::wstring, RECT> rows;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] { return !(rows = e2e::Places(run.DescribePanes(), pane, L"row")).empty(); }, e2e::kPatience))
        << "pane " << pane << " shows no rows";
    LONG below = 0, left = 0, right = 0;
    for (const auto& [path, r] : rows) {
      below = std::max(below, r.bottom);
      left = r.left;
      right = r.right;
    }
    e2e::RealLeftClick((left + right) / 2, below + 60);
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
          const auto report = run.DescribePanes();
          return std::find(report.begin(), report.end(),
                           L"clicked " + std::to_wstring(100 + pane)) != report.end();
        },
        e2e::kPatience))
        << "pane " << pane << "'s listing did not take the press";
  }
  // Marks exactly `path` in pane 0's listing: a press on its row, then Space unless it is marked.
  void MarkOnly(const std::wstring& path) {
    RECT row{};
    ASSERT_TRUE(e2e::WaitUntil([&] { return StillRow(0, path, row); }, e2e::kPatience))
        << "pane 0 does not list " << Narrow(path);
    e2e::RealLeftClick(row.left + 60, row.top + 3);
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience)) << "the program did not take the click";
    if (!e2e::Has(e2e::PaneLines(run.DescribePanes(), 0, L"mark"), path)) e2e::RealKey(VK_SPACE);
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
          const auto marks = e2e::PaneLines(run.DescribePanes(), 0, L"mark");
          return marks == std::vector<std::wstring>{path};
        },
        e2e::kPatience))
        << "could not mark " << Narrow(path);
  }

  std::wstring source, target, programFolder;
  e2e::ProgramRun run;
  bool started = false;
};

// Ctrl+X or Ctrl+C on a file, Ctrl+V into a folder holding a file of its name: the program asks,
// and each answer does what it says to the bytes of both files; a cancel shows no box.
TEST_F(FileSafetyProgram, CutAndCopyPastedOntoAnExistingNameAskAndDoWhatTheAnswerSays) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::wstring moved = source + L"\\clash.txt", there = target + L"\\clash.txt";
  struct Round {
    bool cut;
    const wchar_t* button;
    std::map<std::wstring, std::string> source, target;  // afterwards
  } rounds[] = {
      {true, L"&Replace", {}, {{L"clash.txt", "new 0"}}},
      {true, L"&Keep Both", {}, {{L"clash.txt", "old 1"}, {L"clash (2).txt", "new 1"}}},
      {true, L"Ca&ncel", {{L"clash.txt", "new 2"}}, {{L"clash.txt", "old 2"}}},
      {false, L"&Replace", {{L"clash.txt", "new 3"}}, {{L"clash.txt", "new 3"}}},
      {false, L"&Keep Both", {{L"clash.txt", "new 4"}},
       {{L"clash.txt", "old 4"}, {L"clash (2).txt", "new 4"}}},
      {false, L"Ca&ncel", {{L"clash.txt", "new 5"}}, {{L"clash.txt", "old 5"}}},
  };
  int n = 0;
  for (const Round& r : rounds) {
    const std::string round = std::to_string(n++);
    SCOPED_TRACE((r.cut ? "cut, " : "copy, ") + Narrow(r.button));
    EmptyFolder(source);
    EmptyFolder(target);
    ASSERT_TRUE(WriteBytes(moved, "new " + round));
    ASSERT_TRUE(WriteBytes(there, "old " + round));
    ASSERT_NO_FATAL_FAILURE(MarkOnly(moved));
    e2e::EmptyTheClipboard();  // the last round's file is the same name
    e2e::RealKeyWith(VK_CONTROL, r.cut ? 'X' : 'C');
    ASSERT_TRUE(e2e::WaitUntil(
        [&] { return e2e::ClipboardFiles() == std::vector<std::wstring>{moved}; }, e2e::kPatience))
        << "the file did not reach the clipboard";
    ASSERT_NO_FATAL_FAILURE(PressListingOf(1));
    e2e::RealKeyWith(VK_CONTROL, 'V');
    HWND question = DialogOf(run, L"Replace...", e2e::kPatience);
    ASSERT_NE(question, nullptr) << "no question came; the target holds \"" << Bytes(there) << "\"";
    ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience)) << "the question did not settle";
    HWND text = FindWindowExW(question, nullptr, L"STATIC", nullptr);
    const std::wstring asked = text ? e2e::TextOf(text) : L"";
    EXPECT_NE(asked.find(L"\"clash.txt\""), std::wstring::npos) << Narrow(asked);
    EXPECT_EQ(Bytes(there), "old " + round) << "replaced before the answer";
    ASSERT_TRUE(e2e::ClickButtonOf(question, r.button, run)) << "no button " << Narrow(r.button);
    EXPECT_TRUE(e2e::WaitUntil(
        [&] { return Folder(target) == r.target && Folder(source) == r.source; }, e2e::kPatience))
        << "source holds " << Folder(source).size() << ", target " << Folder(target).size();
    EXPECT_TRUE(run.WaitUntilIdle(e2e::kPatience));
    EXPECT_EQ(MessageBoxOf(run, 0), nullptr) << "a box was shown";
  }
}

// Ctrl+A, Ctrl+X, one of the cut files deleted from outside, Ctrl+V onto a name the destination
// holds and Cancel: nothing moves and the cut stays on the clipboard. The next Ctrl+V asks again;
// answered Keep Both, the rest move and one box names the deleted file as gone.
TEST_F(FileSafetyProgram, ACancelledPasteOfACutWithAFileGoneAsksAgainOnTheNextCtrlV) {
  ASSERT_TRUE(WriteBytes(source + L"\\a.txt", "a"));
  ASSERT_TRUE(WriteBytes(source + L"\\clash.txt", "new"));
  ASSERT_TRUE(WriteBytes(source + L"\\gone.txt", "gone"));
  ASSERT_TRUE(WriteBytes(target + L"\\clash.txt", "old"));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return e2e::Places(run.DescribePanes(), 0, L"row").size() == 3; }, e2e::kPatience));
  ASSERT_NO_FATAL_FAILURE(PressListingOf(0));
  e2e::RealKeyWith(VK_CONTROL, 'A');
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return e2e::PaneLines(run.DescribePanes(), 0, L"mark").size() == 3; }, e2e::kPatience));
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  e2e::EmptyTheClipboard();
  e2e::RealKeyWith(VK_CONTROL, 'X');
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ClipboardFiles().size() == 3; }, e2e::kPatience))
      << "Ctrl+X put " << e2e::ClipboardFiles().size() << " files on the clipboard";
  const std::vector<std::wstring> cut = e2e::ClipboardFiles();
  ASSERT_TRUE(DeleteFileW((source + L"\\gone.txt").c_str()));
  const std::map<std::wstring, std::string> sourceLeft = {{L"a.txt", "a"}, {L"clash.txt", "new"}};

  ASSERT_NO_FATAL_FAILURE(PressListingOf(1));
  e2e::RealKeyWith(VK_CONTROL, 'V');
  HWND question = DialogOf(run, L"Replace...", e2e::kPatience);
  ASSERT_NE(question, nullptr) << "no question came";
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience)) << "the question did not settle";
  ASSERT_TRUE(e2e::ClickButtonOf(question, L"Ca&ncel", run));
  ASSERT_TRUE(e2e::WaitUntil([&] { return DialogOf(run, L"Replace...", 0) == nullptr; },
                             e2e::kPatience));
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  EXPECT_EQ(MessageBoxOf(run, 0), nullptr) << "a box was shown after Cancel";
  EXPECT_EQ(e2e::ClipboardFiles(), cut) << "the cancelled cut left the clipboard";
  EXPECT_EQ(Folder(source), sourceLeft);
  EXPECT_EQ(Folder(target), (std::map<std::wstring, std::string>{{L"clash.txt", "old"}}));

  e2e::RealKeyWith(VK_CONTROL, 'V');
  question = DialogOf(run, L"Replace...", e2e::kPatience);
  ASSERT_NE(question, nullptr) << "the second Ctrl+V asked nothing";
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience)) << "the question did not settle";
  ASSERT_TRUE(e2e::ClickButtonOf(question, L"&Keep Both", run));
  HWND box = MessageBoxOf(run, e2e::kPatience);
  ASSERT_NE(box, nullptr) << "no box named the file that is gone";
  const std::wstring said = e2e::TextOf(FindWindowExW(box, nullptr, L"Static", nullptr));
  EXPECT_NE(said.find(source + L"\\gone.txt - It is no longer there."), std::wstring::npos)
      << Narrow(said);
  EXPECT_EQ(said.find(L"a.txt"), std::wstring::npos) << Narrow(said);
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        return Folder(target) == std::map<std::wstring, std::string>{
                                     {L"a.txt", "a"}, {L"clash.txt", "old"},
                                     {L"clash (2).txt", "new"}};
      },
      e2e::kPatience))
      << "the target holds " << Folder(target).size() << " files";
  e2e::RealKey(VK_RETURN);  // the box's OK has the focus
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, e2e::kPatience));
  EXPECT_TRUE(Folder(source).empty());
  EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ClipboardFiles().empty(); }, e2e::kPatience))
      << "the moved cut is still on the clipboard";
}

// Ctrl+A, Ctrl+C in a folder holding names the shell cannot take beside ordinary files, Ctrl+V
// in another: the ordinary files are copied, and one box names the others with the reason.
TEST_F(FileSafetyProgram, CopyingAFolderWithOddNamesCopiesTheRestAndNamesThemWithTheReason) {
  const std::vector<std::wstring> odd = {L"trailing dot.", L"dots..."};
  for (const auto& name : odd) ASSERT_TRUE(WriteBytes(source + L"\\" + name, "odd"));
  ASSERT_TRUE(WriteBytes(source + L"\\plain one.txt", "one"));
  ASSERT_TRUE(WriteBytes(source + L"\\plain two.txt", "two"));
  ASSERT_EQ(Folder(source).size(), 4u) << "the odd names could not be made";
  ASSERT_TRUE(WriteBytes(target + L"\\already.txt", "there"));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return e2e::Places(run.DescribePanes(), 0, L"row").size() == 4; }, e2e::kPatience));
  ASSERT_NO_FATAL_FAILURE(PressListingOf(0));
  e2e::RealKeyWith(VK_CONTROL, 'A');
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return e2e::PaneLines(run.DescribePanes(), 0, L"mark").size() == 4; }, e2e::kPatience))
      << "Ctrl+A marked " << e2e::PaneLines(run.DescribePanes(), 0, L"mark").size() << " items";
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  e2e::EmptyTheClipboard();
  e2e::RealKeyWith(VK_CONTROL, 'C');
  ASSERT_TRUE(e2e::WaitUntil([&] { return ClipboardHoldsFrom(source); }, e2e::kPatience))
      << "Ctrl+C put " << e2e::ClipboardFiles().size() << " files on the clipboard";
  ASSERT_NO_FATAL_FAILURE(PressListingOf(1));
  e2e::RealKeyWith(VK_CONTROL, 'V');
  HWND box = MessageBoxOf(run, e2e::kPatience);
  ASSERT_NE(box, nullptr) << "no box named what was left out";
  const std::wstring said = e2e::TextOf(FindWindowExW(box, nullptr, L"Static", nullptr));
  for (const auto& name : odd)
    EXPECT_NE(said.find(source + L"\\" + name + L" - Its name ends with a dot or a blank"),
              std::wstring::npos)
        << Narrow(said);
  EXPECT_EQ(said.find(L"plain"), std::wstring::npos) << Narrow(said);
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        return Folder(target) == std::map<std::wstring, std::string>{
                                     {L"already.txt", "there"},
                                     {L"plain one.txt", "one"},
                                     {L"plain two.txt", "two"}};
      },
      e2e::kPatience));
  e2e::RealKey(VK_RETURN);  // the box's OK has the focus
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, e2e::kPatience));
  EXPECT_EQ(Folder(source).size(), 4u);
}

// A Shift-drag of a file onto its own listing's empty space, answered Move Here: nothing moves,
// no copy named "(2)" appears, and nothing is reported.
// Disabled: under Wine the drop of a real Shift-drag arrives as a copy (Shift held from before
// the press or from within the drag alike), so the question never comes; the drop's Move Here
// into the own folder is covered on real files by CollisionTest.AMoveIntoTheItemsOwnFolderDoesNothing.
TEST_F(FileSafetyProgram, DISABLED_MoveHereIntoTheItemsOwnFolderLeavesItAsItWas) {
  ASSERT_TRUE(WriteBytes(source + L"\\stay.txt", "stay"));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MarkOnly(source + L"\\stay.txt"));
  const auto rows = e2e::Places(run.DescribePanes(), 0, L"row");
  const RECT r = rows.at(source + L"\\stay.txt");
  e2e::RealDrag({r.left + 60, (r.top + r.bottom) / 2}, {r.left + 60, r.bottom + 80}, true, run);
  HWND dialog = DialogOf(run, L"File Operation...", e2e::kPatience);
  ASSERT_NE(dialog, nullptr) << "the copy-or-move question did not come; the folder holds "
                             << Folder(source).size() << " files";
  ASSERT_TRUE(e2e::ClickButtonOf(dialog, L"&Move Here", run)) << "no button " << Narrow(L"&Move Here");
  EXPECT_TRUE(
      e2e::WaitUntil([&] { return DialogOf(run, L"File Operation...", 0) == nullptr; }, e2e::kPatience));
  EXPECT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  EXPECT_EQ(MessageBoxOf(run, 0), nullptr) << "a box was shown";
  EXPECT_EQ(DialogOf(run, L"Replace...", 0), nullptr) << "the program asked to replace";
  EXPECT_EQ(Folder(source), (std::map<std::wstring, std::string>{{L"stay.txt", "stay"}}));
}

// A paste of a file and a folder onto names the destination holds asks its question with the
// whole text in view: the text lies inside the question's window and has the room its lines
// need in the question's font (Arial 9 pt), the merge sentence and every full stop included.
TEST_F(FileSafetyProgram, TheCollisionQuestionShowsItsWholeText) {
  for (const auto& folder : {source, target}) {
    ASSERT_TRUE(WriteBytes(folder + L"\\clash.txt", "x"));
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\same name").c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(folder + L"\\same name\\inner.txt", "x"));
  }
  struct Tidy {
    std::wstring a, b;
    ~Tidy() {
      for (const auto& f : {a, b}) {
        DeleteFileW((f + L"\\same name\\inner.txt").c_str());
        RemoveDirectoryW((f + L"\\same name").c_str());
      }
    }
  } tidy{source, target};
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return e2e::Places(run.DescribePanes(), 0, L"row").size() == 2; }, e2e::kPatience));
  ASSERT_NO_FATAL_FAILURE(PressListingOf(0));
  e2e::RealKeyWith(VK_CONTROL, 'A');
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return e2e::PaneLines(run.DescribePanes(), 0, L"mark").size() == 2; }, e2e::kPatience));
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience));
  e2e::EmptyTheClipboard();
  e2e::RealKeyWith(VK_CONTROL, 'C');
  ASSERT_TRUE(e2e::WaitUntil([&] { return ClipboardHoldsFrom(source); }, e2e::kPatience));
  ASSERT_NO_FATAL_FAILURE(PressListingOf(1));
  e2e::RealKeyWith(VK_CONTROL, 'V');
  HWND question = DialogOf(run, L"Replace...", e2e::kPatience);
  ASSERT_NE(question, nullptr) << "no question came";
  ASSERT_TRUE(run.WaitUntilIdle(e2e::kPatience)) << "the question did not settle";
  HWND label = FindWindowExW(question, nullptr, L"Static", nullptr);
  ASSERT_NE(label, nullptr);
  const std::wstring text = e2e::TextOf(label);
  EXPECT_NE(text.find(L"that have the same names are replaced."), std::wstring::npos)
      << Narrow(text);
  RECT client{}, shown{};
  GetClientRect(question, &client);
  MapWindowPoints(question, nullptr, reinterpret_cast<POINT*>(&client), 2);
  GetWindowRect(label, &shown);
  EXPECT_TRUE(shown.left >= client.left && shown.right <= client.right &&
              shown.top >= client.top && shown.bottom <= client.bottom)
      << "the text runs out of the window: text " << shown.left << "," << shown.top << "-"
      << shown.right << "," << shown.bottom << ", window " << client.left << "," << client.top
      << "-" << client.right << "," << client.bottom;
  // The label's font is the program's: made here as the program makes it, and drawn unclipped
  // with the label's own flags at its width, nothing may fall outside it.
  HFONT font = CreateFontW(-MulDiv(9, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                           0, 0, L"Arial");
  const vtest::DrawnText drawn = vtest::DrawnTextOf(label, font);
  DeleteObject(font);
  EXPECT_TRUE(drawn.Fits()) << "the text is cut: " << vtest::Describe(drawn);
  ASSERT_TRUE(e2e::ClickButtonOf(question, L"Ca&ncel", run));
  EXPECT_TRUE(
      e2e::WaitUntil([&] { return DialogOf(run, L"Replace...", 0) == nullptr; }, e2e::kPatience));
}

}  // namespace
