// The main window's start-up phases, its failure message and the program defaults.
#include <gtest/gtest.h>

#include <functional>

#include "MasterFixture.h"
#include "commands/MainMenu.h"
#include "mainwindow/OsVersion.h"

namespace {

using vtest::BoxAnswers;
using vtest::MasterTest;

// The status texts start-up reports, in the order the reporter must record them. PhaseFailure
// indexes this list, so its eighteen entries and the test range below must stay in step.
const std::vector<std::wstring> kPhases = {
    L"setting up menus...",
    L"creating menu links...",
    L"assigning images...",
    L"detecting environment...",
    L"creating toolbars...",
    L"setting intial properties...",
    L"checking for proper shut down...",
    L"getting last settings used...",
    L"getting program defaults...",
    L"loading initial pane defaults...",
    L"arranging setup...",
    L"loading initial pane...",
    L"loading pane 2...",
    L"loading skin...",
    L"storing start up information...",
    L"preparing initial views...",
    L"getting mouse information...",
    L"highlighting active list...",
};

// Builds the exact text of the fatal box for a given stage name. Only the stage varies; the
// surrounding text, including its CR-LF pairs, must match the program's message character for
// character.
std::wstring FailureText(const std::wstring& stage) {
  return L"An error has occurred while starting Varnello.\r\n\r\nThe error occurred during this "
         L"stage: " +
         stage +
         L"\r\n\r\nPlease send an e-mail to support@varnello.example regarding possible fixes "
         L"to this issue and quote error number: VR0101. Varnello must now close.";
}

// A clean start-up with no leftover files announces every phase in order, does not shut down, and
// leaves the running marker behind.
TEST_F(MasterTest, PhasesAreAnnouncedInOrder) {
  StartUp();
  EXPECT_EQ(reporter.Statuses, kPhases);
  EXPECT_FALSE(reporter.ShutDown);
  EXPECT_TRUE(dir.Exists(L"run.txt"));
}

// The parameter is an index into kPhases, naming the phase the reporter is told to fail.
class PhaseFailure : public testing::TestWithParam<size_t> {};

// Builds its own folder, list factory and Master so that FailingPhase can be set before Form_Load
// runs.
TEST_P(PhaseFailure, NamesTheStageAndEndsTheProgram) {
  const std::wstring phase = kPhases[GetParam()];
  vtest::TempDir dir;
  vtest::RecordingFactory lists;
  vtest::Reporter reporter;
  varnello::Master master(vtest::WithShippedSkins(dir.Path()), lists);
  reporter.FailingPhase = phase;
  // Press(1) answers the single box; with only an OK button, that is OK.
  BoxAnswers boxes({BoxAnswers::Press(1)});
  master.Form_Load(reporter);
  // One failure gives one box; later phases must not raise a second one.
  ASSERT_EQ(boxes.Seen.size(), 1u);
  EXPECT_EQ(boxes.Seen[0].Text, FailureText(phase));
  EXPECT_EQ(boxes.Seen[0].Buttons, std::vector<std::wstring>{L"OK"});
  EXPECT_TRUE(reporter.ShutDown);
  // After a failed phase the program shuts down and never reports itself loaded.
  EXPECT_FALSE(reporter.Loaded);
  // The marker is written in its own phase; a failure before it leaves none behind.
  const bool markerWritten = GetParam() > 14;
  // For example, failing index 14, "storing start up information...", expects no marker; failing
  // index 15, "preparing initial views...", expects one.
  EXPECT_EQ(dir.Exists(L"run.txt"), markerWritten);
}

// Range is half-open, so it yields 0 to 17, one run for each entry of kPhases.
INSTANTIATE_TEST_SUITE_P(EveryPhase, PhaseFailure, testing::Range<size_t>(0, 18));

// FailIndexes makes the recording factory fail to create the list with that index.
TEST(ListCreation, AListThatCannotBeMadeFailsItsPane) {
  // Pane 0's lists are made with the window; a missing library shows up when the pane is set up.
  const std::pair<short, const wchar_t*> cases[] = {{0, L"loading initial pane..."},
                                                    {100, L"loading initial pane..."},
                                                    {101, L"loading pane 2..."}};
  // Each case gets a fresh folder, factory and Master, so one case's failure cannot leak into the
  // next.
  for (const auto& [index, stage] : cases) {
    SCOPED_TRACE(index);
    vtest::TempDir dir;
    vtest::RecordingFactory lists;
    lists.FailIndexes = {index};
    vtest::Reporter reporter;
    varnello::Master master(vtest::WithShippedSkins(dir.Path()), lists);
    BoxAnswers boxes({BoxAnswers::Press(1)});
    master.Form_Load(reporter);
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_EQ(boxes.Seen[0].Text, FailureText(stage));
    EXPECT_TRUE(reporter.ShutDown);
  }
}

// A leftover run.txt makes start-up ask whether to reset. Press(2) is the second button, Yes, and
// only Yes deletes user.usr. No, or closing the box, keeps the settings, and start-up completes in
// every case.
TEST_F(MasterTest, RunningMarkerOffersTheReset) {
  struct Case {
    const char* name;
    BoxAnswers::Action answer;
    bool settingsKept;
  } cases[] = {{"yes", BoxAnswers::Press(2), false},
               {"no", BoxAnswers::Press(1), true},
               {"closed", BoxAnswers::Close(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtest::TempDir folder;
    vtest::RecordingFactory factory;
    vtest::Reporter rep;
    varnello::Master m(vtest::WithShippedSkins(folder.Path()), factory);
    // The marker and a settings file must both exist before Form_Load, so the question has
    // something to reset.
    folder.Write(L"run.txt", "");
    folder.Write(L"user.usr", "\"SkinName\",\"roxy\",0,0,0,0\r\n");
    BoxAnswers boxes({c.answer});
    m.Form_Load(rep);
    EXPECT_TRUE(rep.Loaded);
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_EQ(boxes.Seen[0].Text,
              L"It appears as though Varnello did not shut down properly or another copy is "
              L"already running.\r\n\r\nDo you want to reset to all of Varnello's default "
              L"settings?");
    EXPECT_EQ(boxes.Seen[0].Buttons, (std::vector<std::wstring>{L"Yes", L"No"}));
    EXPECT_EQ(folder.Exists(L"user.usr"), c.settingsKept);
  }
}

// The defaults after a start-up with no settings file. Panes 0 and 1 are shown (Status 0) and
// loaded, splitting the height 0.65 and 0.35. Panes 2 to 4 stay hidden (Status 1) with no list.
TEST_F(MasterTest, TheDefaultPaneTable) {
  StartUp();
  struct Want {
    long status;
    float width, heightH;
    bool loaded;
  } want[5] = {{0, 0.5f, 0.65f, true},
               {0, 0.5f, 0.35f, true},
               {1, 0, 0, false},
               {1, 0, 0, false},
               {1, 0, 0, false}};
  // Order runs one ahead of the index and ControlGroup equals it. The toolbar's pane button and
  // the menu's pane check are on only for the two shown panes.
  for (short i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const varnello::PaneRecord& p = master->Panes[i];
    EXPECT_EQ(p.InitialDrive, L"C");
    EXPECT_EQ(p.Status, want[i].status);
    EXPECT_FLOAT_EQ(p.PercentWidth, want[i].width);
    EXPECT_FLOAT_EQ(p.PercentHeight, 0);
    EXPECT_FLOAT_EQ(p.PercentWidthH, 0);
    EXPECT_FLOAT_EQ(p.PercentHeightH, want[i].heightH);
    EXPECT_EQ(p.Order, i + 1);
    EXPECT_EQ(p.ControlGroup, i);
    EXPECT_EQ(p.Width, 0);
    EXPECT_EQ(p.WidthH, 4100);
    EXPECT_EQ(p.Height, 4000);
    EXPECT_EQ(p.HeightH, 0);
    EXPECT_EQ(p.Left, 0);
    EXPECT_EQ(p.Loaded, want[i].loaded);
    EXPECT_EQ(p.FolderSet, want[i].loaded);
    // Only loaded panes get a current folder, the root of drive C; hidden panes keep an empty one.
    EXPECT_EQ(p.CurrentFolder, want[i].loaded ? L"C:\\" : L"");
    EXPECT_EQ(master->List(i) != nullptr, want[i].loaded);
    EXPECT_EQ(master->Toolbar1().Value(L"pane" + std::to_wstring(i)), i < 2);
    EXPECT_EQ(varnello::MenuChecked(master->MenuBar(), varnello::mnuPane0 + static_cast<UINT>(i)),
              i < 2);
  }
  const varnello::ProgramOptions& o = master->Options;
  EXPECT_EQ(o.SkinName, L"CLOUD 9");
  EXPECT_EQ(o.StartPane, 0);
  EXPECT_EQ(o.ActivePane, 0);
  EXPECT_EQ(o.ClickedPane, 0);
  EXPECT_EQ(o.DragSourceIndex, -2);
  EXPECT_EQ(o.FileCountMax, 50);
  EXPECT_TRUE(o.ShowFileIcons);
  EXPECT_FALSE(o.ShowFolderIcons);
  EXPECT_TRUE(o.MinimizeToTaskBar);
  EXPECT_EQ(o.CompareMode, 3);
  EXPECT_EQ(o.Layout, 1);
  EXPECT_FALSE(o.ColorCodingOn);
  EXPECT_FALSE(varnello::MenuChecked(master->MenuBar(), varnello::mnuColorOn));
  EXPECT_TRUE(varnello::MenuChecked(master->MenuBar(), varnello::mnuColorOff));
  EXPECT_EQ(o.ShownPaneCount, 2);
  // The initial form properties: keys armed, the copy cursor loaded from the resources.
  EXPECT_TRUE(master->KeyRearmed);
  EXPECT_NE(master->CopyCursorPicture(), nullptr);
  EXPECT_TRUE(o.FirstRun);
  // No settings means every bookmark slot holds the "(empty)" text for both its path and its
  // display path.
  for (const auto& b : o.BookMarks) {
    EXPECT_EQ(b.Path, L"(empty)");
    EXPECT_EQ(b.DisplayPath, L"(empty)");
  }
  // Pressed states of the toolbar toggles that start-up sets from the defaults. The menu checks
  // after this list must agree with them.
  const std::pair<const wchar_t*, bool> buttons[] = {
      {L"compare_size", true},   {L"compare_date", true},     {L"layoutvertical", false},
      {L"layouthorizontal", true}, {L"showcommandline", false}, {L"layoutautoexpand", false},
      {L"showcolor", false}};
  for (const auto& [key, pressed] : buttons) EXPECT_EQ(master->Toolbar1().Value(key), pressed) << key;
  HMENU menu = master->MenuBar();
  EXPECT_TRUE(varnello::MenuChecked(menu, varnello::mnuCompareSize));
  EXPECT_TRUE(varnello::MenuChecked(menu, varnello::mnuCompareDate));
  EXPECT_FALSE(varnello::MenuChecked(menu, varnello::mnuHidden));
  EXPECT_FALSE(varnello::MenuChecked(menu, varnello::mnuSystem));
  EXPECT_TRUE(varnello::MenuChecked(menu, varnello::mnuCommandOff));
  EXPECT_FALSE(varnello::MenuChecked(menu, varnello::mnuCommandOn));
  EXPECT_TRUE(varnello::MenuChecked(menu, varnello::mnuAutoExpandOff));
  EXPECT_FALSE(varnello::MenuChecked(menu, varnello::mnuAutoExpandOn));
}

// ChooseStartPane never leaves every pane hidden. With all statuses 1 it shows pane 0 and makes it
// both start and active pane.
TEST_F(MasterTest, EveryPaneHiddenStillShowsPaneZero) {
  for (auto& p : master->Panes) p.Status = 1;
  master->ChooseStartPane();
  EXPECT_EQ(master->Panes[0].Status, 0);
  EXPECT_EQ(master->Options.StartPane, 0);
  EXPECT_EQ(master->Options.ActivePane, 0);
  EXPECT_TRUE(master->Toolbar1().Value(L"pane0"));
  // Pane 2 alone shown: it starts, pane 0 stays hidden.
  for (auto& p : master->Panes) p.Status = 1;
  // When some pane is shown, that pane starts and pane 0 is left hidden, not forced on.
  master->Panes[2].Status = 0;
  master->ChooseStartPane();
  EXPECT_EQ(master->Panes[0].Status, 1);
  EXPECT_EQ(master->Options.StartPane, 2);
  EXPECT_EQ(master->Options.ActivePane, 2);
}

// The phases the start-up may run while the splash plays, run as its idle ticks run them.
void LoadAhead(varnello::Master& m) {
  // Drives Master::LoadAhead until it returns false. The assertion fails the test once it returns
  // true more than 100 times, so a loop that never ends is reported instead of hanging; ASSERT
  // only leaves this helper.
  for (int calls = 0; m.LoadAhead(); ++calls) ASSERT_LT(calls, 100) << "never ends";
}

// A one-line settings file naming the skin "roxy"; it reads back as "ROXY".
const char kRoxy[] = "\"SkinName\",\"roxy\",0,0,0,0\r\n";

// Running the phases ahead applies the settings and loads panes 0 and 1 while the window stays
// hidden. It reports no status and writes no marker; StartUp then announces every phase and writes
// the marker.
TEST_F(MasterTest, PhasesRunAheadAreAnnouncedAtLoadAndTheMarkerWaitsForIt) {
  dir.Write(L"user.usr", kRoxy);
  LoadAhead(*master);
  // The settings were read and the panes set up, out of sight and announced to no one.
  EXPECT_EQ(master->Options.SkinName, L"ROXY");
  EXPECT_TRUE(master->Panes[0].Loaded);
  EXPECT_TRUE(master->Panes[1].Loaded);
  EXPECT_FALSE(IsWindowVisible(master->Handle()));
  EXPECT_TRUE(reporter.Statuses.empty());
  EXPECT_FALSE(dir.Exists(L"run.txt"));
  EXPECT_FALSE(master->AheadStale());
  StartUp();
  EXPECT_EQ(reporter.Statuses, kPhases);
  EXPECT_TRUE(dir.Exists(L"run.txt"));
  EXPECT_EQ(master->Options.SkinName, L"ROXY");
}

// AheadStale compares the files to the run-ahead. A settings file deleted, rewritten or newly
// created, or a new running marker, makes the ahead work stale; no change leaves it usable.
TEST(StartupAhead, WhatChangedSinceMakesItStale) {
  struct Case {
    const char* name;
    bool settingsBefore;
    std::function<void(vtest::TempDir&)> change;
    bool stale;
  } cases[] = {
      {"nothing", true, [](vtest::TempDir&) {}, false},
      {"no settings, none since", false, [](vtest::TempDir&) {}, false},
      {"settings deleted, as the reset question's Yes does", true,
       [](vtest::TempDir& d) { DeleteFileW(d.File(L"user.usr").c_str()); }, true},
      {"settings written since", true,
       [](vtest::TempDir& d) { d.Write(L"user.usr", "\"SkinName\",\"Cloud 9\",0,0,0,0\r\n"); },
       true},
      {"settings where there were none", false,
       [](vtest::TempDir& d) { d.Write(L"user.usr", kRoxy); }, true},
      {"a running marker since", true, [](vtest::TempDir& d) { d.Write(L"run.txt", ""); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtest::TempDir dir;
    vtest::RecordingFactory lists;
    varnello::Master master(vtest::WithShippedSkins(dir.Path()), lists);
    // Settings exist before the run-ahead only when settingsBefore is set, so the "where there
    // were none" case starts without them.
    if (c.settingsBefore) dir.Write(L"user.usr", kRoxy);
    LoadAhead(master);
    ASSERT_TRUE(master.Panes[0].Loaded);
    c.change(dir);
    EXPECT_EQ(master.AheadStale(), c.stale);
  }
}

// The first block covers a leftover marker: the run-ahead neither asks nor loads pane 0 and is not
// stale. Form_Load then asks, Yes deletes user.usr, and the skin falls back to "CLOUD 9".
TEST(StartupAhead, WhatAsksOrSaysSomethingWaitsForTheLoad) {
  // A running marker's question is the start-up's own: nothing is read before it is asked.
  {
    vtest::TempDir dir;
    vtest::RecordingFactory lists;
    vtest::Reporter reporter;
    varnello::Master master(vtest::WithShippedSkins(dir.Path()), lists);
    dir.Write(L"run.txt", "");
    dir.Write(L"user.usr", kRoxy);
    BoxAnswers none({});
    LoadAhead(master);
    EXPECT_TRUE(none.Seen.empty());
    EXPECT_FALSE(master.Panes[0].Loaded);
    EXPECT_FALSE(master.AheadStale());
    BoxAnswers yes({BoxAnswers::Press(2)});
    master.Form_Load(reporter);
    ASSERT_EQ(yes.Seen.size(), 1u);
    EXPECT_TRUE(reporter.Loaded);
    EXPECT_EQ(reporter.Statuses, kPhases);
    EXPECT_FALSE(dir.Exists(L"user.usr"));
    EXPECT_EQ(master.Options.SkinName, L"CLOUD 9");
  }
  // A phase with something to say stops there, silent; the start-up runs again on a new
  // window and says it in its phase.
  {
    vtest::TempDir dir;
    vtest::RecordingFactory lists;
    varnello::Master master(vtest::WithShippedSkins(dir.Path()), lists);
    // An unknown skin name makes the run-ahead stop without showing a box and mark itself stale,
    // so the start-up must run again.
    dir.Write(L"user.usr", "\"SkinName\",\"no such skin\",0,0,0,0\r\n");
    BoxAnswers none({});
    LoadAhead(master);
    EXPECT_TRUE(none.Seen.empty());
    EXPECT_TRUE(master.AheadStale());
  }
}

// OldWindowsName maps platform 1 by its minor number: below 10 gives Windows 95, 10 to 89 gives
// Windows 98, and 90 or more gives Windows Me. Platform 2 gives an empty name at either bound.
TEST(OsVersion, OldSystemsAndNullTrimming) {
  struct Case {
    long platform, minor;
    const wchar_t* name;
  } cases[] = {{1, 0, L"Windows 95"},  {1, 9, L"Windows 95"},  {1, 10, L"Windows 98"},
               {1, 89, L"Windows 98"}, {1, 90, L"Windows Me"}, {2, 0, L""},
               {2, 90, L""}};
  for (const Case& c : cases)
    EXPECT_EQ(varnello::OldWindowsName(c.platform, c.minor), c.name) << c.platform << "." << c.minor;
  // The machine running these tests is none of the three old systems.
  EXPECT_FALSE(varnello::IsWin95() || varnello::IsWin98() || varnello::IsWinME());
  using namespace std::string_literals;
  EXPECT_EQ(varnello::TrimAtNull2(L"Service Pack 3\0junk"s), L"Service Pack 3");
  EXPECT_EQ(varnello::TrimAtNull2(L"\0junk"s), L"");
  // TrimAtNull2 keeps what precedes the first NUL; a string with no NUL yields empty, not itself.
  EXPECT_EQ(varnello::TrimAtNull2(L"no nul"), L"");
}

}  // namespace
