// bench deleteno10k: a delete of 10,000 marked files answered No, through the main window's
// Delete command on the real listing, against one bare enumeration of their folder in the same
// run. The shell's part is played by a stand-in that answers No as the shell's own question does
// on the program's thread, so what is timed is the program's own work around the shell call: the
// items made distinct, the folders' checks, the request, and what it reads of the disk after the
// answer. The listing's refresh, which the command ends with whatever the answer, is timed alone
// and taken out; it is printed beside. Every file must still be there afterwards.
// Reports; never fails on timing. Exits non-zero only when a result is wrong.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ProgramBench.h"
#include "commands/FileOperations.h"
#include "commands/ShellFileOperation.h"
#include "mainwindow/Master.h"
#include "mainwindow/ZenloPaneList.h"
#include "zenlo/ZenloFileControl.h"

namespace {

constexpr int kMarked = 10000;
constexpr int kRounds = 5;

// The shell's question answered No, seen as the program sees it where the shell asks on its thread.
class AnsweredNo final : public varnello::ShellFileOperation {
 public:
  varnello::ShellOutcome Run(HWND, const varnello::ShellRequest& r) override {
    In = bench::Seconds();
    ++Calls;
    Items = r.From.size();
    varnello::ShellOutcome o;
    o.Result = static_cast<int>(ERROR_CANCELLED);
    o.Aborted = true;
    o.Asked = true;
    o.Declined = true;
    Out = bench::Seconds();
    return o;
  }
  double In = 0, Out = 0;
  int Calls = 0;
  size_t Items = 0;
};

bool MarkAll(varnello::Master& master, zenlo::ZenloFileControl& control) {
  master.List_SetLockedIndex(0);
  control.SelectAll(L"none");
  master.List_SetLockedIndex(100);
  control.AddArrowToItem(0, 0);
  master.List_SetLockedIndex(100);
  control.AddArrowToRange(kMarked - 1, 0);
  return true;
}

int Run() {
  varnello::ZenloPaneListFactory factory(bench::ExeFolder());
  if (!bench::LibraryFound(factory)) return 1;
  bench::BenchFolder data(L"varnello-deleteno10k");
  if (!data.Ok() || !data.AddFiles(L"", kMarked, [](int i) {
        return bench::NumberedFileName(i, 20);
      }))
    return 1;
  const bench::ProgramFolder program(L"varnello-deleteno10k");
  int status = 0;
  {
    varnello::Master master(program.Path(), factory);
    if (!bench::StartMaster(master)) return 1;
    varnello::PaneList* listing = master.List(100);
    listing->GetFolderContents(data.Path(), true);
    auto* control = const_cast<zenlo::ZenloFileControl*>(listing->Control());
    if (!control || listing->ShownItemCount() != kMarked) {
      std::printf("error: the pane listed %d items, expected %d\n", listing->ShownItemCount(),
                  kMarked);
      return 1;
    }
    auto shell = std::make_unique<AnsweredNo>();
    AnsweredNo* no = shell.get();
    master.FileCommands().SetShell(std::move(shell));
    master.SendToRecycleBin = true;
    bench::Best around, bare, refresh;
    for (int round = 0; round < kRounds && status == 0; ++round) {
      MarkAll(master, *control);
      if (static_cast<int>(listing->MarkedItems().size()) != kMarked) {
        std::printf("error: %d items marked, expected %d\n",
                    static_cast<int>(listing->MarkedItems().size()), kMarked);
        status = 1;
        break;
      }
      bench::Pump();
      double t = bench::Seconds();
      const bench::Counts counts = bench::BareEnumeration(data.Path());
      bare.Add(bench::Seconds() - t);
      if (!counts.ok || counts.files != kMarked) {
        std::printf("error: the bare enumeration found %lld files, expected %d\n",
                    static_cast<long long>(counts.files), kMarked);
        status = 1;
        break;
      }
      t = bench::Seconds();
      listing->RefreshList();
      const double refreshed = bench::Seconds() - t;
      refresh.Add(refreshed);
      bench::Pump();
      MarkAll(master, *control);
      master.Options.ClickedPane = 100;
      const int callsBefore = no->Calls;
      t = bench::Seconds();
      master.DeleteItems(false);
      const double end = bench::Seconds();
      if (no->Calls != callsBefore + 1 || no->Items != static_cast<size_t>(kMarked)) {
        std::printf("error: the shell was called %d times with %d items, expected once with %d\n",
                    no->Calls - callsBefore, static_cast<int>(no->Items), kMarked);
        status = 1;
        break;
      }
      around.Add(std::max(0.0, (no->In - t) + (end - no->Out) - refreshed));
      const bench::Counts after = bench::BareEnumeration(data.Path());
      if (after.files != kMarked) {
        std::printf("error: %lld files are left after a No, expected %d\n",
                    static_cast<long long>(after.files), kMarked);
        status = 1;
      }
      bench::Pump();
    }
    if (status == 0)
      std::printf("bench deleteno10k ratio=%.2f program=%.1fms bare=%.1fms refresh=%.1fms "
                  "items=%d\n",
                  around.Value() / bare.Value(), 1000 * around.Value(), 1000 * bare.Value(),
                  1000 * refresh.Value(), kMarked);
    master.RequestClose();
  }
  std::fflush(stdout);
  return status;
}

}  // namespace

int main() { return Run(); }
