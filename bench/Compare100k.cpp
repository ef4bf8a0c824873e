// bench compare100k: Compare Folder Contents (by name, size and date) on two shown panes
// listing 100,000 files each, against one RefreshList of one of those listings, on the real
// lists in the main window. First two folders that differ (the compare100k set: by name number
// i % 21, 0 only left, 1 only right, 2 another size, 3 another date), with every item's mark
// checked; then two listings of the same folder as a second line, compare100k-identical.
// Reports; never fails on timing. Exits non-zero only when a result is wrong.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

#include "ProgramBench.h"
#include "mainwindow/Master.h"
#include "mainwindow/ZenloPaneList.h"
#include "toolkit/EventLoop.h"

namespace {

constexpr int kFiles = 100000;
constexpr int kRounds = 5;

// The number i of a name "f000123.ext3"; -1 for any other name.
int NumberOf(const std::wstring& path) {
  const size_t cut = path.find_last_of(L'\\');
  const wchar_t* name = path.c_str() + (cut == std::wstring::npos ? 0 : cut + 1);
  int i = -1;
  return std::swscanf(name, L"f%6d.ext", &i) == 1 ? i : -1;
}

// Whether each item of the list carries the mark `expected` gives its name; says the first
// that does not, and counts the matches.
template <typename Expected>
bool MarksAre(const varnello::PaneList& list, const wchar_t* side, Expected expected,
              int& matches) {
  matches = 0;
  for (const auto& [path, mark] : list.CompareMarks()) {
    const zenlo::CompareStatus want = expected(NumberOf(path));
    if (mark != want) {
      std::printf("error: %ls: %ls is marked %d, expected %d\n", side, path.c_str(),
                  static_cast<int>(mark), static_cast<int>(want));
      return false;
    }
    matches += mark == zenlo::IsMatch ? 1 : 0;
  }
  return true;
}

struct Figures {
  double Refresh = 1e300, Compare = 1e300;
  int LeftMatches = 0, RightMatches = 0;
};

// Compares the two listings kRounds times, each after a refresh of the left one (the
// reference); false when a mark is wrong.
template <typename Left, typename Right>
bool TimeCompares(varnello::Master& master, Left leftMark, Right rightMark, Figures& f) {
  varnello::PaneList* left = master.List(100);
  varnello::PaneList* right = master.List(101);
  master.List_SetLockedIndex(100);
  for (int round = 0; round < kRounds; ++round) {
    double t0 = bench::Seconds();
    left->RefreshList();
    f.Refresh = std::min(f.Refresh, bench::Seconds() - t0);
    tk::PumpPendingMessages();
    if (left->ShownItemCount() != kFiles) {
      std::printf("error: the refresh listed %d items, expected %d\n", left->ShownItemCount(),
                  kFiles);
      return false;
    }
    t0 = bench::Seconds();
    master.CompareFolders();
    f.Compare = std::min(f.Compare, bench::Seconds() - t0);
    tk::PumpPendingMessages();
    if (master.Options.CompareMode != zenlo::ByFileNameSizeDate) {
      std::printf("error: the compare ran in mode %d, expected by name, size and date\n",
                  static_cast<int>(master.Options.CompareMode));
      return false;
    }
    if (!MarksAre(*left, L"left", leftMark, f.LeftMatches) ||
        !MarksAre(*right, L"right", rightMark, f.RightMatches))
      return false;
  }
  return true;
}

bool ShowBoth(varnello::Master& master, const std::wstring& left, const std::wstring& right) {
  master.List(100)->GetFolderContents(left, true);
  master.List(101)->GetFolderContents(right, true);
  tk::PumpPendingMessages();
  const int l = master.List(100)->ShownItemCount(), r = master.List(101)->ShownItemCount();
  if (l == kFiles && r == kFiles) return true;
  std::printf("error: the panes listed %d and %d items, expected %d\n", l, r, kFiles);
  return false;
}

int Run() {
  const std::wstring differing = bench::BenchDataFolder(L"compare100k");
  const std::wstring same = bench::Flat100kFolder();
  if (differing.empty() || same.empty()) return 1;
  varnello::ZenloPaneListFactory factory(bench::ExeFolder());
  if (!bench::LibraryFound(factory)) return 1;
  const bench::ProgramFolder folder(L"varnello-compare100k");
  int status = 1;
  {
    varnello::Master master(folder.Path(), factory);
    if (!bench::StartMaster(master)) return 1;
    Figures d, s;
    // Name i % 21: 0 is only left, 1 only right, 2 and 3 differ in size or date.
    const auto leftMark = [](int i) {
      const int kind = i % 21;
      return i >= 0 && kind != 0 && kind != 2 && kind != 3 ? zenlo::IsMatch : zenlo::IsNotMatch;
    };
    const auto rightMark = [](int i) {
      const int kind = i % 21;
      return i >= 0 && kind != 1 && kind != 2 && kind != 3 ? zenlo::IsMatch : zenlo::IsNotMatch;
    };
    const auto all = [](int i) { return i >= 0 ? zenlo::IsMatch : zenlo::IsNotMatch; };
    if (ShowBoth(master, differing + L"\\left", differing + L"\\right") &&
        TimeCompares(master, leftMark, rightMark, d) && ShowBoth(master, same, same) &&
        TimeCompares(master, all, all, s)) {
      status = 0;
      std::printf("differing folders: refresh of %d files best %.1f ms, compare best %.1f ms "
                  "over %d; %d and %d items matched\n",
                  kFiles, 1000 * d.Refresh, 1000 * d.Compare, kRounds, d.LeftMatches,
                  d.RightMatches);
      std::printf("identical folders: refresh best %.1f ms, compare best %.1f ms\n",
                  1000 * s.Refresh, 1000 * s.Compare);
      std::printf("bench compare100k ratio=%.3f more=%.1f matched=%d\n", d.Compare / d.Refresh,
                  1000 * d.Compare, d.LeftMatches);
      std::printf("bench compare100k-identical ratio=%.3f more=%.1f\n", s.Compare / s.Refresh,
                  1000 * s.Compare);
    }
    master.RequestClose();
  }
  std::fflush(stdout);
  return status;
}

}  // namespace

int main() { return Run(); }
