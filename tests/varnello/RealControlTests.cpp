// The main window with real lists from Zenlo.dll on a temporary folder tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "MasterFixture.h"
#include "mainwindow/ZenloPaneList.h"
#include "toolkit/Gdi.h"
#include "toolkit/SettingRecords.h"
#include "zenlo/ZenloFileControl.h"

namespace {

TEST(RealLists, PaneZeroListsTheFolderItsTreeShows) {
  varnello::ZenloPaneListFactory factory(vtest::ExeFolder());
  ASSERT_TRUE(factory.Loaded());
  vtest::TempDir program;
  // At the top of drive C, so the drive's tree shows it without expanding anything.
  vtest::TempDir tree(L"C:\\");
  CreateDirectoryW(tree.File(L"alpha").c_str(), nullptr);
  CreateDirectoryW(tree.File(L"beta").c_str(), nullptr);
  tree.Write(L"one.txt", "1");
  tree.Write(L"two.dat", "22");
  vtest::Reporter reporter;
  varnello::Master master(vtest::WithShippedSkins(program.Path()), factory);
  master.Form_Load(reporter);
  ASSERT_TRUE(reporter.Loaded);
  ASSERT_TRUE(master.Panes[0].Loaded);
  ASSERT_TRUE(master.Panes[1].Loaded);
  EXPECT_EQ(master.TitleBarText(0), L"C:\\");
  EXPECT_EQ(master.List(100)->currentFolder(), L"C:\\");

  // Point pane 0's tree at the temporary folder as its active folder on drive C.
  master.List(0)->StoreActiveFolder(L"C", tree.Path());
  master.LoadFolders(0);
  EXPECT_EQ(master.TitleBarText(0), tree.Path() + L"\\");
  std::vector<std::wstring> items = master.List(100)->ShownItems();
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::wstring>{tree.File(L"alpha"), tree.File(L"beta"),
                                              tree.File(L"one.txt"), tree.File(L"two.dat")}));
  EXPECT_EQ(master.List(100)->currentFolder(), tree.Path() + L"\\");
  // Pane 1 still lists drive C.
  EXPECT_EQ(master.List(101)->currentFolder(), L"C:\\");

  master.RequestClose();
  EXPECT_TRUE(master.Unloaded());
  EXPECT_FALSE(program.Exists(L"run.txt"));
}

// The settings keep the folders a real tree remembers as expanded, in order and as the tree
// tells them, whether they are gathered as records or straight into the file's bytes.
TEST(RealLists, TheSettingsKeepTheExpandedFoldersATreeRemembers) {
  varnello::ZenloPaneListFactory factory(vtest::ExeFolder());
  ASSERT_TRUE(factory.Loaded());
  vtest::TempDir program;
  vtest::Reporter reporter;
  varnello::Master master(vtest::WithShippedSkins(program.Path()), factory);
  master.Form_Load(reporter);
  ASSERT_TRUE(reporter.Loaded);
  varnello::PaneList* tree = master.List(0);
  ASSERT_TRUE(tree);
  const std::vector<std::wstring> remembered = {L"Q:\\Kept\\", L"q:\\KEPT\\", L"Q:\\Caf\u00e9\\",
                                                L"q:\\CAF\u00c9\\", L"Q:\\Kept\\Below\\",
                                                L"Q:\\Later\\"};
  for (const std::wstring& folder : remembered) tree->AddToExpandedFolderString(folder);

  auto onDriveQ = [](const std::vector<tk::SettingRecord>& records) {
    std::vector<std::wstring> folders;
    for (const tk::SettingRecord& r : records) {
      const std::wstring* text = r.Values[1].TextOrNull();
      if (r.Key == L"Expanded" && r.Values[0].AsWhole() == 0 && text && text->size() > 2 &&
          ((*text)[0] == L'Q' || (*text)[0] == L'q') && (*text)[1] == L':')
        folders.push_back(*text);
    }
    return folders;
  };
  const std::vector<std::wstring> expected = {L"Q:\\Kept\\", L"Q:\\Caf\u00e9\\",
                                              L"Q:\\Kept\\Below\\", L"Q:\\Later\\"};
  // What the control itself tells of its table.
  std::vector<tk::SettingRecord> told;
  const zenlo::ZenloFileControl& control = *tree->Control();
  for (std::int32_t n = 0; n <= control.ExpandedCount; ++n) {
    tk::SettingRecord r;
    r.Key = L"Expanded";
    r.Values[0] = tk::SettingValue::Whole(0);
    r.Values[1] = tk::SettingValue::Text(control.GetExpandedFolderString(n));
    told.push_back(std::move(r));
  }
  ASSERT_EQ(onDriveQ(told), expected);
  EXPECT_EQ(onDriveQ(master.Settings().SettingsRecords()), expected);
  std::string bytes;
  master.Settings().WriteSettingsBytes(bytes);
  EXPECT_EQ(onDriveQ(tk::ParseSettingRecords(bytes)), expected);
  // A second gathering gives the same: nothing was taken from the tree.
  EXPECT_EQ(onDriveQ(master.Settings().SettingsRecords()), expected);

  master.RequestClose();
  EXPECT_TRUE(master.Unloaded());
}

}  // namespace

namespace {

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The main window's client area as it stands on the screen.
std::vector<std::uint32_t> ScreenPixels(HWND main, int& width, int& height) {
  RECT client{};
  GetClientRect(main, &client);
  width = client.right;
  height = client.bottom;
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof bi.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(main);
  tk::Bitmap copy(CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  {
    tk::MemoryDc dc(screen);
    tk::SelectObjectScope select(dc.Get(), copy.Get());
    BitBlt(dc.Get(), 0, 0, width, height, screen, 0, 0, SRCCOPY);
    GdiFlush();
  }
  ReleaseDC(main, screen);
  const auto* p = static_cast<const std::uint32_t*>(bits);
  return {p, p + static_cast<std::size_t>(width) * static_cast<std::size_t>(height)};
}

// Runs the queue until no shown window of `main` waits to be painted.
bool PaintedWithin(HWND main, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    Pump();
    bool waiting = GetUpdateRect(main, nullptr, FALSE) != FALSE;
    EnumChildWindows(
        main,
        [](HWND w, LPARAM found) -> BOOL {
          if (IsWindowVisible(w) && GetUpdateRect(w, nullptr, FALSE))
            *reinterpret_cast<bool*>(found) = true;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&waiting));
    if (!waiting) return true;
    if (GetTickCount64() > deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

// Every combo box shown in the main window still has room to drop its list: a layout that
// gives one only its closed height leaves a list a few pixels tall.
void ExpectCombosDropTheirLists(HWND main) {
  EnumChildWindows(
      main,
      [](HWND w, LPARAM) -> BOOL {
        wchar_t cls[16] = L"";
        GetClassNameW(w, cls, 16);
        if (_wcsicmp(cls, L"ComboBox") != 0 || !IsWindowVisible(w)) return TRUE;
        RECT closed{}, dropped{};
        GetWindowRect(w, &closed);
        SendMessageW(w, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        EXPECT_GT(dropped.bottom - dropped.top, 3 * (closed.bottom - closed.top))
            << "combo box at " << vtest::Describe(closed);
        return TRUE;
      },
      0);
}

TEST(RealLists, FivePanesResizedStandWhereTheArrangementSaysAndPaintAgain) {
  // The resize moves the lists that stay shown instead of hiding them, and holds their
  // painting meanwhile: afterwards each must stand where the arrangement says, be visible
  // exactly when it fits, and have the parts inside it on screen.
  varnello::ZenloPaneListFactory factory(vtest::ExeFolder());
  ASSERT_TRUE(factory.Loaded());
  vtest::TempDir program;
  vtest::Reporter reporter;
  varnello::Master master(vtest::WithShippedSkins(program.Path()), factory);
  master.Form_Load(reporter);
  ASSERT_TRUE(reporter.Loaded);
  master.Show();
  Pump();
  // The first layout ran before the window showed: the shown lists already stand where the
  // arrangement says, and have painted.
  vtest::ExpectChildrenWhereArranged(master);
  ExpectCombosDropTheirLists(master.Handle());
  for (short index : {0, 100, 1, 101}) {
    const HWND list = master.List(index)->Window();
    EXPECT_TRUE(IsWindowVisible(list)) << index;
    EXPECT_FALSE(GetUpdateRect(list, nullptr, FALSE)) << index;
  }
  for (short pane : {2, 3, 4}) master.ChangePanes(pane);
  ASSERT_EQ(master.Options.ShownPaneCount, 5);
  const struct {
    const wchar_t* layout;
    int width, height;
  } steps[] = {{L"vertical", 1260, 860}, {L"vertical", 1200, 820}, {L"horizontal", 1260, 900},
               {L"horizontal", 900, 640}, {L"vertical", 1000, 700}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.layout << " " << step.width << "x" << step.height);
    master.SwitchLayout(step.layout);
    SetWindowPos(master.Handle(), nullptr, 0, 0, step.width, step.height,
                 SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    vtest::ExpectChildrenWhereArranged(master);
    ExpectCombosDropTheirLists(master.Handle());
    for (short i = 0; i < varnello::kPaneCount; ++i) {
      for (short index : {i, static_cast<short>(i + 100)}) {
        const HWND list = master.List(index)->Window();
        if (!IsWindowVisible(list)) continue;
        // Its own parts were laid out in the new height: none reaches below the list's edge
        // (across, the filter box may run past a narrow listing's edge, clipped by it).
        RECT outer{};
        GetClientRect(list, &outer);
        int shownParts = 0;
        for (HWND part = GetWindow(list, GW_CHILD); part; part = GetWindow(part, GW_HWNDNEXT)) {
          if (!IsWindowVisible(part)) continue;
          ++shownParts;
          const RECT r = tk::RectInParent(part);
          EXPECT_LE(r.bottom, outer.bottom + 1) << index << " " << vtest::Describe(r);
        }
        EXPECT_GT(shownParts, 3) << index;
        // Nothing is left waiting to be painted once the queue is empty.
        EXPECT_FALSE(GetUpdateRect(list, nullptr, FALSE)) << index;
      }
    }
  }
  master.RequestClose();
  EXPECT_TRUE(master.Unloaded());
}

TEST(RealLists, AResizedWindowShowsWhatAWholeRepaintWouldShow) {
  // A resize moves the windows without drawing and repaints once, only what it must: whatever
  // changed size or place shows on the screen exactly as if every window painted afresh.
  varnello::ZenloPaneListFactory factory(vtest::ExeFolder());
  ASSERT_TRUE(factory.Loaded());
  vtest::TempDir program;
  vtest::Reporter reporter;
  varnello::Master master(vtest::WithShippedSkins(program.Path()), factory);
  master.Form_Load(reporter);
  ASSERT_TRUE(reporter.Loaded);
  master.Show();
  for (short pane : {2, 3, 4}) master.ChangePanes(pane);
  ASSERT_EQ(master.Options.ShownPaneCount, 5);
  const struct {
    const wchar_t* layout;
    int width, height;
  } steps[] = {{L"vertical", 1260, 860}, {L"vertical", 1200, 820}, {L"vertical", 1230, 700},
               {L"horizontal", 1260, 900}, {L"horizontal", 1000, 400},
               {L"horizontal", 1000, 860}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.layout << " " << step.width << "x" << step.height);
    master.SwitchLayout(step.layout);
    SetWindowPos(master.Handle(), nullptr, 0, 0, step.width, step.height,
                 SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(PaintedWithin(master.Handle(), 20000)) << "the resize never finished painting";
    vtest::ExpectChildrenWhereArranged(master);
    HideCaret(nullptr);  // a blinking caret is no stale drawing
    int width = 0, height = 0;
    const std::vector<std::uint32_t> resized = ScreenPixels(master.Handle(), width, height);
    RedrawWindow(master.Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ASSERT_TRUE(PaintedWithin(master.Handle(), 20000)) << "the whole repaint never finished";
    HideCaret(nullptr);
    const std::vector<std::uint32_t> whole = ScreenPixels(master.Handle(), width, height);
    ASSERT_EQ(resized.size(), whole.size());
    long stale = 0;
    RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        if (resized[i] == whole[i]) continue;
        ++stale;
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
               std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
      }
    EXPECT_EQ(stale, 0) << "pixels left stale within " << vtest::Describe(box);
  }
  master.RequestClose();
  EXPECT_TRUE(master.Unloaded());
}

}  // namespace
