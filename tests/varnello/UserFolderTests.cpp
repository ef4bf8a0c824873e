// A program folder the program may only read (installed under Program Files): everything the
// program writes goes to the user's own folder, and what was shipped is still read where it is.
#include <gtest/gtest.h>

#include <algorithm>

#include "MasterFixture.h"
#include "settings/SettingsLocation.h"
#include "settings/SkinFiles.h"
#include "toolkit/PathText.h"
#include "toolkit/SettingRecords.h"
#include "toolkit/Text.h"

namespace {

using varnello::SettingsLocation;
using vtest::BoxAnswers;

std::string Bytes(const std::wstring& path) { return tk::ReadFileBytes(path).value_or(""); }

TEST(ProgramPlaces, TheProgramFolderWhenWritableElseTheUsersOwn) {
  const struct {
    const char* Name;
    bool Writable;
    const wchar_t* AppData;
    const wchar_t* Written;
  } cases[] = {
      {"writable", true, L"C:\\Users\\u\\AppData", L"C:\\Prog"},
      {"read only", false, L"C:\\Users\\u\\AppData\\", L"C:\\Users\\u\\AppData\\Varnello"},
      {"read only, no application-data folder", false, L"", L"C:\\Prog"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const SettingsLocation places(L"C:\\Prog\\", c.AppData, c.Writable);
    const std::wstring written = c.Written;
    EXPECT_EQ(places.ProgramFolder(), L"C:\\Prog");
    EXPECT_EQ(places.WriteFolder(), written);
    EXPECT_EQ(places.SettingsFile(), written + L"\\user.usr");
    EXPECT_EQ(places.RunMarker(), written + L"\\run.txt");
    EXPECT_EQ(places.UpdateMarker(), written + L"\\arbr.ist");
    EXPECT_EQ(places.Skins().Path(), written + L"\\skins");
    // Shipped files stay where they were shipped.
    EXPECT_EQ(places.Shipped(L"TIPOFDAY.TXT"), L"C:\\Prog\\TIPOFDAY.TXT");
  }

  // What is read: the user's own file once there is one, until then the program folder's.
  vtest::TempDir program, appData;
  const SettingsLocation places(program.Path(), appData.Path(), false);
  EXPECT_EQ(places.SettingsToRead(), program.File(L"user.usr"));
  EXPECT_EQ(places.UpdateMarkerToRead(), program.File(L"arbr.ist"));
  ASSERT_TRUE(CreateDirectoryW(appData.File(L"Varnello").c_str(), nullptr));
  appData.Write(L"Varnello\\user.usr", "");
  appData.Write(L"Varnello\\arbr.ist", "");
  EXPECT_EQ(places.SettingsToRead(), appData.File(L"Varnello\\user.usr"));
  EXPECT_EQ(places.UpdateMarkerToRead(), appData.File(L"Varnello\\arbr.ist"));

  // Locating probes the folder itself, and makes the user's folder when it is needed.
  EXPECT_TRUE(varnello::FolderWritable(program.Path()));
  EXPECT_FALSE(varnello::FolderWritable(program.File(L"no such folder")));
  EXPECT_EQ(SettingsLocation::Locate(program.Path(), appData.Path()).WriteFolder(),
            program.Path());
  vtest::TempDir freshAppData;
  const auto unwritable = SettingsLocation::Locate(program.File(L"no such folder"),
                                                   freshAppData.Path());
  EXPECT_EQ(unwritable.WriteFolder(), freshAppData.File(L"Varnello"));
  EXPECT_TRUE(freshAppData.Exists(L"Varnello"));
}

class ReadOnlyProgramFolder : public vtest::MasterTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryW(appData.File(L"Varnello").c_str(), nullptr));
    UsePlaces();
  }
  void UsePlaces() {
    master->Settings().SetLocation(SettingsLocation(dir.Path(), appData.Path(), false));
  }
  std::wstring Own(const std::wstring& name) const { return appData.File(L"Varnello\\" + name); }
  bool OwnExists(const std::wstring& name) const {
    return GetFileAttributesW(Own(name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  void Restart() {
    master.reset();
    lists.Lists.clear();
    lists.Log.Calls.clear();
    reporter = vtest::Reporter{};
    master = std::make_unique<varnello::Master>(dir.Path(), lists);
    UsePlaces();
  }
  vtest::TempDir appData;
};

TEST_F(ReadOnlyProgramFolder, TheRunMarkerAndTheSettingsAreTheUsersOwn) {
  // Settings an administrator left in the program folder start the user's first run.
  const std::string shipped = "\"Layout\",0,0,0,0,0\r\n";
  dir.Write(L"user.usr", shipped);
  {
    BoxAnswers none({BoxAnswers::Press(1)});
    StartUp();
    EXPECT_TRUE(none.Seen.empty());
  }
  EXPECT_EQ(master->Options.Layout, 0);
  EXPECT_TRUE(OwnExists(L"run.txt"));
  EXPECT_FALSE(dir.Exists(L"run.txt"));
  master->Options.Layout = 1;
  master->RequestClose();
  ASSERT_TRUE(master->Unloaded());
  EXPECT_FALSE(OwnExists(L"run.txt"));  // a clean exit
  EXPECT_NE(Bytes(Own(L"user.usr")).find("\"Layout\",1,"), std::string::npos);
  EXPECT_EQ(Bytes(dir.File(L"user.usr")), shipped);

  // The next start reads the user's file, with no question.
  Restart();
  {
    BoxAnswers none({BoxAnswers::Press(1)});
    StartUp();
    EXPECT_TRUE(none.Seen.empty());
  }
  EXPECT_EQ(master->Options.Layout, 1);
}

TEST_F(ReadOnlyProgramFolder, TheResetAfterAnImproperShutdownDeletesTheUsersFile) {
  const std::string settings = "\"SkinName\",\"roxy\",0,0,0,0\r\n";
  dir.Write(L"user.usr", settings);
  appData.Write(L"Varnello\\user.usr", settings);
  appData.Write(L"Varnello\\run.txt", "");  // the last run did not end cleanly
  BoxAnswers boxes({BoxAnswers::Press(2)});  // Yes
  StartUp();
  ASSERT_EQ(boxes.Seen.size(), 1u);
  EXPECT_EQ(boxes.Seen[0].Buttons, (std::vector<std::wstring>{L"Yes", L"No"}));
  EXPECT_FALSE(OwnExists(L"user.usr"));
  EXPECT_EQ(Bytes(dir.File(L"user.usr")), settings);  // not the program's to delete
}

TEST_F(ReadOnlyProgramFolder, TheUsersSkinsAreWrittenThereAndFoundBeforeTheShippedOnes) {
  const varnello::SkinFolder skins = master->Places().Skins();
  ASSERT_TRUE(dir.Exists(L"skins\\ROXY.vrk"));
  varnello::SkinColours colours;
  colours.ColorListBackground = RGB(1, 2, 3);
  ASSERT_EQ(skins.Write(L"Mine", colours), 0u);
  EXPECT_TRUE(OwnExists(L"skins\\Mine.vrk"));
  EXPECT_FALSE(dir.Exists(L"skins\\Mine.vrk"));
  // A user's skin of a shipped skin's name is the one found, and listed once.
  CreateDirectoryW(Own(L"skins").c_str(), nullptr);
  CopyFileW(Own(L"skins\\Mine.vrk").c_str(), Own(L"skins\\roxy.vrk").c_str(), FALSE);
  const auto names = skins.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), L"Mine"), 1);
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::wstring& n) { return tk::SameText(n, L"ROXY"); }),
            1);
  EXPECT_EQ(std::count(names.begin(), names.end(), L"Cloud 9"), 1);
  EXPECT_EQ(skins.Find(L"ROXY").value_or(L""), tk::LongPathForm(Own(L"skins\\roxy.vrk")));
  EXPECT_EQ(skins.Find(L"cloud 9").value_or(L""),
            tk::LongPathForm(dir.File(L"skins\\Cloud 9.vrk")));

  // Shipped skins are not the program's to change; the user's own are.
  EXPECT_EQ(skins.Remove(L"Cloud 9"), static_cast<unsigned long>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(skins.Rename(L"earl grey", L"Tea"), static_cast<unsigned long>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(dir.Exists(L"skins\\Cloud 9.vrk"));
  EXPECT_TRUE(dir.Exists(L"skins\\earl grey.vrk"));
  EXPECT_EQ(skins.Rename(L"Mine", L"earl grey"),
            static_cast<unsigned long>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(skins.Rename(L"Mine", L"Yours"), 0u);
  EXPECT_TRUE(OwnExists(L"skins\\Yours.vrk"));
  // Removing the user's ROXY brings the shipped one back.
  EXPECT_EQ(skins.Remove(L"roxy"), 0u);
  EXPECT_EQ(skins.Find(L"ROXY").value_or(L""), tk::LongPathForm(dir.File(L"skins\\ROXY.vrk")));

  // The program loads the user's skin by name, with no box.
  StartUp();
  BoxAnswers none({BoxAnswers::Press(1)});
  master->LoadSkin(L"Yours");
  EXPECT_TRUE(none.Seen.empty());
  EXPECT_EQ(master->Skin.ColorListBackground, RGB(1, 2, 3));
}

}  // namespace
