#pragma once
// A main window on the library's real lists, and the listing export through the real Save
// dialog, answered as a user would.
#include <gtest/gtest.h>
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <memory>
#include <string>
#include <vector>

#include "MasterFixture.h"
#include "ShownWindows.h"
#include "commands/MainMenu.h"
#include "mainwindow/ZenloPaneList.h"

namespace vtest {

// Varnello on the library's real lists, panes 0 and 1 shown.
class RealCommandTest : public testing::Test {
 protected:
  RealCommandTest() : factory(ExeFolder()) {}
  void SetUp() override {
    ASSERT_TRUE(factory.Loaded());
    master = std::make_unique<varnello::Master>(WithShippedSkins(program.Path()), factory);
    master->Form_Load(reporter);
    ASSERT_TRUE(reporter.Loaded);
    master->Show();
  }
  void TearDown() override {
    if (master) master->RequestClose();
  }
  // Shows pane `pane` on `folder` (a folder at the top of drive C).
  void ShowFolder(short pane, const std::wstring& folder) {
    if (master->Panes[pane].Status != 0) master->ChangePanes(pane);
    master->List(pane)->StoreActiveFolder(L"C", folder);
    master->LoadFolders(pane);
    ASSERT_EQ(master->List(static_cast<short>(pane + 100))->currentFolder(), folder + L"\\");
  }
  // Name -> compare mark of the items list `index` shows.
  std::map<std::wstring, zenlo::CompareStatus> MarksOf(short index) const {
    std::map<std::wstring, zenlo::CompareStatus> marks;
    for (const auto& [path, mark] : master->List(index)->CompareMarks())
      marks[path.substr(path.find_last_of(L'\\') + 1)] = mark;
    return marks;
  }
  varnello::ZenloPaneListFactory factory;
  TempDir program;
  Reporter reporter;
  std::unique_ptr<varnello::Master> master;
};

// Exports pane 0's listing of `folder`; the Save dialog is answered as a user would.
class ExportTest : public RealCommandTest {
 protected:
  void SetUp() override {
    RealCommandTest::SetUp();
    folder.Write(L"one.txt", "1");
    folder.Write(L"two, with comma.txt", "22");
    ASSERT_NO_FATAL_FAILURE(ShowFolder(0, folder.Path()));
    master->List_SetLockedIndex(100);
    SetCurrentDirectoryW(program.Path().c_str());
  }
  void TearDown() override {
    AnswerShownWindows(L"save dialog", nullptr);
    AnswerShownWindows(L"replace question", nullptr);
    RealCommandTest::TearDown();
  }
  // Answers the next Save dialog with `name` (empty: Cancel); records where it started. The
  // dialog's question whether to replace a file there is answered Yes.
  void Answer(const std::wstring& name) {
    AnswerShownWindows(L"replace question", [](HWND box) {
      if (!IsQuestion(box)) return false;
      PostMessageW(box, WM_COMMAND, IDYES, 0);
      return true;
    });
    AnswerShownWindows(L"save dialog", [this, name](HWND dialog) {
      wchar_t cls[16] = L"";
      GetClassNameW(dialog, cls, 16);
      if (std::wstring(cls) != L"#32770" || IsQuestion(dialog)) return false;
      wchar_t start[MAX_PATH] = L"";
      SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(start));
      started.push_back(start);
      wchar_t proposed[MAX_PATH] = L"";
      SendMessageW(dialog, CDM_GETSPEC, MAX_PATH, reinterpret_cast<LPARAM>(proposed));
      proposals.push_back(proposed);
      if (name.empty()) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return true;
      }
      SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(name.c_str()));
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      return true;
    });
  }
  // Exports to `file`, saying Yes to replacing it; what the program then said.
  std::vector<std::wstring> ExportTo(const std::wstring& file) {
    Answer(file);
    BoxAnswers boxes({BoxAnswers::Press(1)});
    master->OnCommand(varnello::mnuSaveFileListing);
    std::vector<std::wstring> said;
    for (const auto& box : boxes.Seen) said.push_back(box.Text);
    return said;
  }
  static bool IsQuestion(HWND box) { return GetDlgItem(box, IDYES) != nullptr; }

  TempDir folder{L"C:\\"}, target;
  std::vector<std::wstring> started, proposals;
};

// The box an export that could not be written shows, with the reason the disk gives.
inline std::wstring ExportFailure(const std::wstring& reason) {
  return L"There was a problem writing the folder / file listing to the specified file.\r\n\r\n" +
         reason;
}

}  // namespace vtest
