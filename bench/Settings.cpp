// bench settings: saving user.usr for five loaded panes (about 2,000 records), reading it back
// and replaying every pane into its real lists, as start-up does, against writing and reading
// the same bytes the same way (temporary file, flush, replace). The five pane pairs are real
// lists from Zenlo.dll on real folders: each tree, on the drive start-up gave it, remembers 220
// folders of the tree2000 set as expanded; each listing shows a folder of that set. The settings
// layer's own text work (records gathered into the file's bytes, then parsed) is reported
// beside it.
// The best of several runs, the program's and the reference's taken in turn in each. The disk
// flush of a write swings by milliseconds on a busy machine, on both sides, so there are enough
// runs for each side to meet a quiet one. Reports; never fails on timing. Exits non-zero only
// when a result is wrong: the state read back must be the state saved.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ProgramBench.h"
#include "mainwindow/Master.h"
#include "mainwindow/ZenloPaneList.h"
#include "toolkit/SettingRecords.h"

namespace {

constexpr int kRuns = 21;
constexpr int kExpanded = 220;
// tree2000: outer00..outer39, each holding inner00..inner48 and 20 files.
constexpr int kOuter = 40, kInner = 49, kFilesPerFolder = 20;

std::wstring Outer(const std::wstring& data, int o) {
  wchar_t name[16];
  std::swprintf(name, 16, L"\\outer%02d", o);
  return data + name;
}

// The n-th folder a tree remembers as expanded: the outer folders, then inner ones.
std::wstring ExpandedFolder(const std::wstring& data, int n) {
  if (n < kOuter) return Outer(data, n) + L"\\";
  const int k = n - kOuter;
  wchar_t name[16];
  std::swprintf(name, 16, L"\\inner%02d\\", k % kInner);
  return Outer(data, k / kInner) + name;
}

// Puts pane `p` on the folder set: its tree (on its drive, as start-up left it) remembers
// kExpanded folders of the set, its listing shows outer0p.
bool LoadPane(varnello::Master& master, short p, const std::wstring& data) {
  varnello::PaneList* tree = master.List(p);
  varnello::PaneList* listing = master.List(static_cast<short>(100 + p));
  if (!tree || !listing) return false;
  for (int n = 0; n < kExpanded; ++n) tree->AddToExpandedFolderString(ExpandedFolder(data, n));
  listing->GetFolderContents(Outer(data, p), true);
  const int shown = listing->ShownItemCount();
  if (shown != kInner + kFilesPerFolder || tree->ExpandedCount() + 1 < kExpanded) {
    std::printf("error: pane %d lists %d items of %ls (expected %d of %ls) and remembers %d "
                "expanded folders (expected %d)\n",
                p, shown, listing->currentFolder().c_str(), kInner + kFilesPerFolder,
                Outer(data, p).c_str(), tree->ExpandedCount() + 1, kExpanded);
    return false;
  }
  return true;
}

int Run() {
  const std::wstring data = bench::BenchDataFolder(L"tree2000");
  if (data.empty()) return 1;
  varnello::ZenloPaneListFactory factory(bench::ExeFolder());
  if (!bench::LibraryFound(factory)) return 1;
  const bench::ProgramFolder folder(L"varnello-settings");
  int status = 0;
  {
    varnello::Master master(folder.Path(), factory);
    // Loaded, not shown: start-up replays the settings before the main window shows.
    bench::QuietReporter reporter;
    master.Form_Load(reporter);
    if (!reporter.Loaded) {
      std::printf("error: the main window did not load\n");
      return 1;
    }
    for (short pane = 2; pane < varnello::kPaneCount; ++pane) master.ChangePanes(pane);
    bench::Pump();
    if (master.Options.ShownPaneCount != varnello::kPaneCount) {
      std::printf("error: five panes could not be opened\n");
      return 1;
    }
    for (short p = 0; p < varnello::kPaneCount; ++p)
      if (!LoadPane(master, p, data)) return 1;
    bench::Pump();

    varnello::SettingsStore& settings = master.Settings();
    const std::wstring file = folder.Path() + L"\\user.usr";
    master.SaveSettings();
    const std::string bytes = tk::ReadFileBytes(file).value_or("");
    const std::vector<tk::SettingRecord> saved = settings.SettingsRecords();
    if (bytes.empty() || saved.size() < static_cast<size_t>(varnello::kPaneCount * kExpanded)) {
      std::printf("error: the settings file holds %zu records, expected over %d\n", saved.size(),
                  varnello::kPaneCount * kExpanded);
      return 1;
    }

    double best = 1e300, reference = 1e300, layer = 1e300, save = 1e300, read = 1e300,
           replay = 1e300;
    std::vector<tk::SettingRecord> parsed;
    std::string text;
    for (int run = 0; run < kRuns && status == 0; ++run) {
      double t0 = bench::Seconds();
      master.SaveSettings();
      const double t1 = bench::Seconds();
      short all = -1;
      settings.CacheUserSettings(all);
      const double t2 = bench::Seconds();
      for (short p = 0; p < varnello::kPaneCount; ++p) settings.ReplayCachedSettings(p);
      const double t3 = bench::Seconds();
      best = std::min(best, t3 - t0);
      save = std::min(save, t1 - t0);
      read = std::min(read, t2 - t1);
      replay = std::min(replay, t3 - t2);

      t0 = bench::Seconds();
      if (tk::ReplaceFileContents(file, bytes) != 0) {
        std::printf("error: the reference could not write %ls\n", file.c_str());
        status = 1;
      }
      const auto back = tk::ReadFileBytes(file);
      reference = std::min(reference, bench::Seconds() - t0);
      if (!back || *back != bytes) {
        std::printf("error: the reference read back other bytes\n");
        status = 1;
      }

      // The settings layer alone, as a save and a read run it: the records gathered from the
      // lists straight into the file's bytes, and those bytes parsed.
      t0 = bench::Seconds();
      settings.WriteSettingsBytes(text);
      tk::ParseSettingRecords(text, parsed);
      layer = std::min(layer, bench::Seconds() - t0);
      if (text != bytes || parsed.size() != saved.size()) {
        std::printf("error: the state replayed into the lists saves other records "
                    "(%zu bytes, %zu records; expected %zu, %zu)\n",
                    text.size(), parsed.size(), bytes.size(), saved.size());
        status = 1;
      }
    }
    // Where the replay goes: the trees taking back the folders they remember as expanded, the
    // same calls the replay makes for those records.
    double expanding = 1e300;
    for (int run = 0; run < kRuns; ++run) {
      const double t0 = bench::Seconds();
      for (short p = 0; p < varnello::kPaneCount; ++p)
        for (int n = 0; n < kExpanded; ++n)
          master.List(p)->AddToExpandedFolderString(ExpandedFolder(data, n));
      expanding = std::min(expanding, bench::Seconds() - t0);
    }
    if (status == 0 && settings.SettingsRecords() != saved) {
      std::printf("error: the lists' state changed over the runs\n");
      status = 1;
    }
    if (status == 0) {
      std::printf("save %.2f ms, read %.2f ms, replay into five real pane pairs %.2f ms "
                  "(best of %d: %.2f ms in all); the same bytes written and read %.2f ms\n",
                  1000 * save, 1000 * read, 1000 * replay, kRuns, 1000 * best,
                  1000 * reference);
      std::printf("of the replay, the five trees taking back their %d expanded folders each: "
                  "%.2f ms\n",
                  kExpanded, 1000 * expanding);
      std::printf("the settings layer's own text work (records gathered into bytes, parsed): "
                  "%.2f ms, %.0f%% of the whole\n",
                  1000 * layer, 100 * layer / best);
      std::printf("bench settings ratio=%.2f more=%zu layer=%.2f bytes=%zu\n", best / reference,
                  saved.size(), layer / reference, bytes.size());
    }
    master.RequestClose();
  }
  std::fflush(stdout);
  return status;
}

}  // namespace

int main() { return Run(); }
