// The shipped program started from a program folder on a read-only file system, as installed
// under Program Files: it starts without a box, keeps its settings and the user's skins in the
// user's own folder, and comes back with them. Run by tests/e2e/read-only-program-folder, which
// mounts the folder read-only and names it in VARNELLO_READONLY_FOLDER.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <fstream>
#include <sstream>
#include <string>

#include "commands/MainMenu.h"
#include "Patience.h"
#include "ShippedRun.h"

namespace {

const wchar_t kSkin[] = L"Read only test skin";

std::wstring Env(const wchar_t* name) {
  wchar_t value[MAX_PATH] = L"";
  return GetEnvironmentVariableW(name, value, MAX_PATH) ? value : L"";
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Bytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::wstring UserFolder() {
  PWSTR path = nullptr;
  std::wstring out;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path)))
    out = std::wstring(path) + L"\\Varnello";
  CoTaskMemFree(path);
  return out;
}

bool WaitForFile(const std::wstring& path, DWORD timeoutMs) {
  for (DWORD t = GetTickCount(); GetTickCount() - t < timeoutMs; Sleep(50))
    if (Exists(path)) return true;
  return false;
}

class ReadOnlyProgramFolder : public testing::Test {
 protected:
  void SetUp() override {
    folder = Env(L"VARNELLO_READONLY_FOLDER");
    ASSERT_FALSE(folder.empty())
        << "no program folder named: run this test through tests/e2e/read-only-program-folder "
           "(as root), which mounts one read-only";
    // Truly read-only, for root too.
    const std::wstring probe = folder + L"\\probe.tmp";
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    ASSERT_EQ(h, INVALID_HANDLE_VALUE) << "the program folder can be written to";
    user = UserFolder();
    ASSERT_FALSE(user.empty());
    Clean();
  }
  void TearDown() override { Clean(); }
  // What the program writes in the user's folder; this build's own Wine prefix holds it.
  void Clean() {
    for (const wchar_t* name : {L"user.usr", L"run.txt", L"arbr.ist"})
      DeleteFileW((user + L"\\" + name).c_str());
    DeleteFileW((user + L"\\skins\\" + kSkin + L".vrk").c_str());
    RemoveDirectoryW((user + L"\\skins").c_str());
    RemoveDirectoryW(user.c_str());
  }
  std::wstring folder;
  std::wstring user;
};

TEST_F(ReadOnlyProgramFolder, StartsWithoutABoxAndKeepsTheUsersSettingsAndSkinsInTheirFolder) {
  {
    e2e::ShippedRun shipped;
    HWND main = shipped.Start(folder);
    ASSERT_NE(main, nullptr) << "no main window";
    EXPECT_EQ(shipped.BoxesAfterStart(main), std::vector<std::wstring>{});
    EXPECT_TRUE(Exists(user + L"\\run.txt"));

    // The user maximises the window, then saves the colours as a skin of their own.
    PostMessageW(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    for (DWORD t = GetTickCount(); !IsZoomed(main) && GetTickCount() - t < e2e::kPatience;) Sleep(50);
    ASSERT_TRUE(IsZoomed(main));
    PostMessageW(main, WM_COMMAND, varnello::mnuChooseSkin, 0);
    HWND chooser = shipped.WaitForWindow(L"Skin Chooser...", e2e::kPatience);
    ASSERT_NE(chooser, nullptr) << "the skin chooser did not open";
    HWND save = e2e::FindChild(chooser, L"Button", L"Save");
    ASSERT_NE(save, nullptr);
    PostMessageW(save, BM_CLICK, 0, 0);
    HWND ask = shipped.WaitForWindow(L"Save Current Skin", e2e::kPatience);
    ASSERT_NE(ask, nullptr) << "no name was asked";
    HWND name = e2e::FindChild(ask, L"Edit");
    ASSERT_NE(name, nullptr);
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kSkin));
    PostMessageW(ask, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(WaitForFile(user + L"\\skins\\" + kSkin + L".vrk", e2e::kPatience))
        << "the skin was not saved in the user's folder";
    EXPECT_EQ(shipped.BoxesAfterStart(main), std::vector<std::wstring>{L"Skin Chooser..."});
    PostMessageW(chooser, WM_CLOSE, 0, 0);
    EXPECT_EQ(shipped.Run().Close(e2e::kPatience), 0);
  }
  const std::string settings = Bytes(user + L"\\user.usr");
  EXPECT_EQ(settings.rfind("\"ProgramPosition\",\"max\",", 0), 0u) << settings.substr(0, 80);
  EXPECT_NE(settings.find("\"SkinName\",\"Read only test skin\""), std::string::npos);
  EXPECT_FALSE(Exists(user + L"\\run.txt"));  // a clean exit
  for (const wchar_t* name : {L"user.usr", L"run.txt", L"skins\\Read only test skin.vrk"})
    EXPECT_FALSE(Exists(folder + L"\\" + name)) << name;

  // The next start comes back maximised, in the user's skin: a skin not found would be told
  // in a box. The window is looked at as soon as it shows: this display's window manager
  // un-maximises a newly mapped window by itself a moment later.
  e2e::ShippedRun shipped;
  HWND main = shipped.Start(folder);
  ASSERT_NE(main, nullptr) << "no main window at the second start";
  EXPECT_TRUE(IsZoomed(main));
  EXPECT_EQ(shipped.BoxesAfterStart(main), std::vector<std::wstring>{});
  EXPECT_EQ(shipped.Run().Close(e2e::kPatience), 0);
}

}  // namespace
