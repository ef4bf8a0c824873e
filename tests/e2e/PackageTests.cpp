// The packaged zip unpacked into a fresh folder, as a user takes it to a Windows machine: the
// program starts from there without a box and, its folder being writable, keeps its settings
// beside it. Run by tests/e2e/package-zip, which names the folder in VARNELLO_PACKAGE_FOLDER.
#include <gtest/gtest.h>

#include <string>

#include "Patience.h"
#include "ShippedRun.h"

namespace {

TEST(PackagedProgram, StartsFromAFreshFolderWithoutABoxAndKeepsItsSettingsThere) {
  wchar_t folder[MAX_PATH] = L"";
  ASSERT_TRUE(GetEnvironmentVariableW(L"VARNELLO_PACKAGE_FOLDER", folder, MAX_PATH))
      << "no unpacked folder named: run this test through tests/e2e/package-zip";
  const std::wstring program = folder;
  for (const wchar_t* shipped : {L"Varnello.exe", L"Zenlo.dll", L"TIPOFDAY.TXT", L"CHIME.WAV",
                                 L"ring6full.gif", L"skins\\Cloud 9.vrk"})
    EXPECT_NE(GetFileAttributesW((program + L"\\" + shipped).c_str()), INVALID_FILE_ATTRIBUTES)
        << "not in the package: " << std::string(shipped, shipped + wcslen(shipped));
  e2e::ShippedRun shipped;
  HWND main = shipped.Start(program);
  ASSERT_NE(main, nullptr) << "no main window";
  EXPECT_EQ(shipped.BoxesAfterStart(main), std::vector<std::wstring>{});
  EXPECT_NE(GetFileAttributesW((program + L"\\run.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(shipped.Run().Close(e2e::kPatience), 0);
  EXPECT_NE(GetFileAttributesW((program + L"\\user.usr").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW((program + L"\\run.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
