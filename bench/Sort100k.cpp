// Sorting a listing of 100,000 read items by name, by size and by date, against the time of
// reading them in the same run. Each sort is a user's request (DoSorting), the redraw and the
// active item included; a three-level sort (size, date, name) is shown beside it. The items
// are the sort100k set of scripts/make-bench-data: names in several shapes, sizes up to past
// 4 GiB and dates over years, with runs of equal sizes and dates for the later levels; the
// bench checks it read that set and stops when it is missing.
// Reports; never fails on timing. Exits non-zero only when a sort leaves a wrong order or the
// data is not what it should be.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

#include "BenchSupport.h"
#include "listing/view/ViewState.h"
#include "toolkit/Text.h"

namespace {

constexpr int kFiles = 100000;
constexpr int kRuns = 3;
constexpr std::uint64_t kTicksPerMinute = 600000000ULL;

// What scripts/make-bench-data gives file i of the set: its size, and its date in minutes.
std::uint64_t SizeOf(int i) {
  if (i % 997 == 0) return 4ULL * 1024 * 1024 * 1024 + static_cast<std::uint64_t>(i);
  return i % 4 ? static_cast<std::uint64_t>(i) * 104729 % 5000 : 0;
}
constexpr int kDates = 9000;

// The read found the set's sizes and dates: their sum, the count past 4 GiB and the number of
// different dates all match.
bool ReadTheSet(const zenlo::ZenloFileControl& c) {
  std::uint64_t expectedSum = 0, sum = 0;
  int expectedHuge = 0, huge = 0;
  for (int i = 0; i < kFiles; ++i) {
    expectedSum += SizeOf(i);
    expectedHuge += SizeOf(i) > 0xFFFFFFFFULL ? 1 : 0;
  }
  std::set<std::uint64_t> minutes;
  for (std::int32_t i = 0; i < c.ItemCount(); ++i) {
    const zenlo::TypeListItem& it = c.ListItems()[static_cast<std::size_t>(i)];
    sum += it.Size();
    huge += it.Size() > 0xFFFFFFFFULL ? 1 : 0;
    minutes.insert(it.LastWriteTime() / kTicksPerMinute);
  }
  if (sum == expectedSum && huge == expectedHuge && minutes.size() == kDates) return true;
  std::printf("error: the listing is not the sort100k set: sizes add up to %llu (expected %llu), "
              "%d past 4 GiB (expected %d), %zu dates (expected %d); remove build/benchdata/"
              "sort100k.complete and run scripts/bench again\n",
              static_cast<unsigned long long>(sum), static_cast<unsigned long long>(expectedSum),
              huge, expectedHuge, minutes.size(), kDates);
  return false;
}

void Request(zenlo::ZenloFileControl& c, const wchar_t* key, const wchar_t* order) {
  zenlo::HeadingsTable& headings = c.View().Headings;
  headings.ActiveHeadingIndex = static_cast<std::int16_t>(headings.SlotOfKey(key));
  c.DoSorting(order);
}

// -1, 0 or 1 as a is before, level with or after b on one heading: names without regard to
// case, sizes, dates to the minute as the listing shows them.
int Compare(const zenlo::TypeListItem& a, const zenlo::TypeListItem& b, const std::wstring& key) {
  if (key == L"sName") {
    const int c = tk::CompareText(a.Name, b.Name);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  const std::uint64_t x = key == L"sSize" ? a.Size() : a.LastWriteTime() / kTicksPerMinute;
  const std::uint64_t y = key == L"sSize" ? b.Size() : b.LastWriteTime() / kTicksPerMinute;
  return x < y ? -1 : x > y ? 1 : 0;
}

// Adjacent items in the order the headings ask for, the first deciding, each later one only
// where the earlier ones are level.
bool Ordered(const zenlo::ZenloFileControl& c, std::initializer_list<const wchar_t*> keys) {
  const auto& items = c.ListItems();
  for (std::int32_t i = 1; i < c.ItemCount(); ++i) {
    const zenlo::TypeListItem& a = items[static_cast<std::size_t>(i - 1)];
    const zenlo::TypeListItem& b = items[static_cast<std::size_t>(i)];
    for (const wchar_t* key : keys) {
      const int order = Compare(a, b, key);
      if (order < 0) break;
      if (order > 0) {
        std::printf("error: items %d (%ls) and %d (%ls) are out of order by %ls\n", i - 1,
                    a.Name.c_str(), i, b.Name.c_str(), key);
        return false;
      }
    }
  }
  return true;
}

int Run() {
  bench::SetUpProcess();
  const std::wstring folder = bench::SharedDataSet(L"sort100k");
  if (folder.empty()) return 1;
  bench::QuietHost host;
  bench::ControlPtr control = bench::NewControl(host, zenlo::fbFileAndFolder);
  control->SetHeadingsDefaults();

  bench::Best read, byName, bySize, byDate, threeLevels;
  for (int run = 0; run < kRuns; ++run) {
    control->SortReset();
    const double r0 = bench::Now();
    control->GetFolderContents(folder, true);
    const double r = bench::Now() - r0;
    if (control->ItemCount() != kFiles || host.QuitAsked || host.Messages) {
      std::printf("error: the control listed %d items, expected %d\n", control->ItemCount(), kFiles);
      return 1;
    }
    read.Add(r);
    if (!ReadTheSet(*control)) return 1;
    struct Timed {
      const wchar_t* key;
      bench::Best* best;
      double seconds;
    } timed[] = {{L"sName", &byName, 0}, {L"sSize", &bySize, 0}, {L"sDateLastModified", &byDate, 0}};
    for (Timed& t : timed) {
      const double s0 = bench::Now();
      Request(*control, t.key, L"asc");
      t.seconds = bench::Now() - s0;
      t.best->Add(t.seconds);
      if (!Ordered(*control, {t.key})) return 1;
    }
    const double m0 = bench::Now();
    Request(*control, L"sSize", L"asc");
    Request(*control, L"sDateLastModified", L"ascadd");
    Request(*control, L"sName", L"ascadd");
    const double m = bench::Now() - m0;
    threeLevels.Add(m);
    if (control->GetNumberOfSorts() != 3 || host.Messages) {
      std::printf("error: the three-level sort did not keep three levels\n");
      return 1;
    }
    if (!Ordered(*control, {L"sSize", L"sDateLastModified", L"sName"})) return 1;
    std::printf("run %d: read %.3f s; sort by name %.3f s, size %.3f s, date %.3f s; "
                "three levels %.3f s\n",
                run + 1, r, timed[0].seconds, timed[1].seconds, timed[2].seconds, m);
  }
  control.reset();
  const double sorts = byName.Value() + bySize.Value() + byDate.Value();
  std::printf("best read %.3f s; best sorts: name %.3f, size %.3f, date %.3f (sum %.3f); "
              "three levels %.3f\n",
              read.Value(), byName.Value(), bySize.Value(), byDate.Value(), sorts,
              threeLevels.Value());
  bench::Summary("bench sort100k ratio=%.2f", sorts / read.Value());
  return 0;
}

}  // namespace

int main() { return bench::Main(Run); }
