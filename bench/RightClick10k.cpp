// bench rightclick10k: a right click on the first of 10,000 marked files of a 100,000-file
// listing until its menu is ready to show (the pop-up seam is asked and dismisses it), on the
// real lists in the main window, against the shell's own part for the same items:
// GetUIObjectOf(IContextMenu) and QueryContextMenu with the item ids made beforehand. Each
// round marks afresh through the road a user's Shift-clicks take (nothing kept from an earlier
// round), lets the program go idle as it does while the user moves to the item, then clicks:
// the program makes the ids ahead in idle time. The cold figure, a click straight after the
// marking (the ids made at the click in one pass), is its own line, rightclick10k-cold. The
// menu shown must end with the shell's entries of the reference for the same items. Where the
// time goes is shown beside the figures, each part timed on the road the click takes.
// Reports; never fails on timing. Exits non-zero only when a result is wrong.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ProgramBench.h"
#include "mainwindow/Master.h"
#include "commands/MarkedItemIds.h"
#include "commands/ShellIds.h"
#include "mainwindow/ZenloPaneList.h"
#include "settings/SkinFiles.h"
#include "toolkit/EventLoop.h"
#include "toolkit/PopupMenu.h"
#include "zenlo/ZenloFileControl.h"

namespace {

constexpr int kFiles = 100000;
constexpr int kMarked = 10000;
constexpr int kRounds = 5;

// The find data of one item handed to a parse, as the program hands the listing's.
class FindData final : public IFileSystemBindData {
 public:
  WIN32_FIND_DATAW Data{};
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = iid == IID_IUnknown || iid == IID_IFileSystemBindData
               ? static_cast<IFileSystemBindData*>(this)
               : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  // Lives on the stack of the one measurement that uses it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SetFindData(const WIN32_FIND_DATAW* d) override {
    Data = *d;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetFindData(WIN32_FIND_DATAW* d) override {
    *d = Data;
    return S_OK;
  }
};

// The shell making the ids from find data held beforehand (the listing's, in the program):
// the folder bound once, each name parsed with its data. Both parts in seconds; Ok false when a
// step failed.
struct IdsMade {
  double Bind = 0, Parse = 0;
  bool Ok = false;
};

IdsMade IdsFromData(const std::wstring& folder, const std::vector<std::wstring>& names,
                    const std::vector<WIN32_FIND_DATAW>& data) {
  IdsMade made;
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop))) return made;
  LPITEMIDLIST folderId = nullptr;
  IShellFolder* parent = nullptr;
  IBindCtx* context = nullptr;
  FindData find;
  std::vector<LPITEMIDLIST> ids;
  BIND_OPTS options{};
  options.cbStruct = sizeof options;
  options.grfMode = STGM_CREATE;
  const double t0 = bench::Seconds();
  const bool bound =
      SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, const_cast<wchar_t*>(folder.c_str()),
                                          nullptr, &folderId, nullptr)) &&
      SUCCEEDED(desktop->BindToObject(folderId, nullptr, IID_IShellFolder,
                                      reinterpret_cast<void**>(&parent)));
  const double t1 = bench::Seconds();
  if (bound && SUCCEEDED(CreateBindCtx(0, &context)) && SUCCEEDED(context->SetBindOptions(&options)) &&
      SUCCEEDED(context->RegisterObjectParam(const_cast<wchar_t*>(STR_FILE_SYS_BIND_DATA), &find))) {
    for (size_t i = 0; i < names.size(); ++i) {
      find.Data = data[i];
      LPITEMIDLIST id = nullptr;
      if (FAILED(parent->ParseDisplayName(nullptr, context, const_cast<wchar_t*>(names[i].c_str()),
                                          nullptr, &id, nullptr)))
        break;
      ids.push_back(id);
    }
  }
  made.Bind = t1 - t0;
  made.Parse = bench::Seconds() - t1;
  made.Ok = bound && ids.size() == names.size();
  for (LPITEMIDLIST id : ids) CoTaskMemFree(id);
  if (context) context->Release();
  CoTaskMemFree(folderId);
  if (parent) parent->Release();
  desktop->Release();
  return made;
}

// The captions of a menu's entries from `from` on, in order.
std::vector<std::wstring> Captions(HMENU menu, int from = 0) {
  std::vector<std::wstring> captions;
  for (int i = from; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[256] = L"";
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    captions.push_back(text);
  }
  return captions;
}

// The shell alone: the folder bound once, each name parsed in it (timed apart), then the menu
// object and its entries for all of them.
struct ShellReference {
  double Ids = 0, Menu = 0;
  int Entries = 0;
  std::vector<std::wstring> Captions;
  bool Ok = false;
};

ShellReference MeasureShell(const std::wstring& folder, const std::vector<std::wstring>& names) {
  ShellReference r;
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop))) return r;
  LPITEMIDLIST folderId = nullptr;
  IShellFolder* parent = nullptr;
  std::vector<LPITEMIDLIST> ids;
  double t0 = bench::Seconds();
  if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, const_cast<wchar_t*>(folder.c_str()),
                                          nullptr, &folderId, nullptr)) &&
      SUCCEEDED(desktop->BindToObject(folderId, nullptr, IID_IShellFolder,
                                      reinterpret_cast<void**>(&parent)))) {
    for (const auto& n : names) {
      LPITEMIDLIST id = nullptr;
      if (FAILED(parent->ParseDisplayName(nullptr, nullptr, const_cast<wchar_t*>(n.c_str()),
                                          nullptr, &id, nullptr)))
        break;
      ids.push_back(id);
    }
  }
  r.Ids = bench::Seconds() - t0;
  if (ids.size() == names.size()) {
    std::vector<LPCITEMIDLIST> children(ids.begin(), ids.end());
    t0 = bench::Seconds();
    IContextMenu* menu = nullptr;
    HMENU popup = CreatePopupMenu();
    if (SUCCEEDED(parent->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()),
                                        children.data(), IID_IContextMenu, nullptr,
                                        reinterpret_cast<void**>(&menu))) &&
        SUCCEEDED(menu->QueryContextMenu(popup, 0, 1, 0x6FFF, CMF_EXPLORE))) {
      r.Menu = bench::Seconds() - t0;
      r.Entries = GetMenuItemCount(popup);
      r.Captions = Captions(popup);
      r.Ok = r.Entries > 0;
    }
    if (menu) menu->Release();
    DestroyMenu(popup);
  }
  for (LPITEMIDLIST id : ids) CoTaskMemFree(id);
  CoTaskMemFree(folderId);
  if (parent) parent->Release();
  desktop->Release();
  return r;
}

// A fresh marking of the first kMarked items through the road a user's two Shift-clicks take:
// each press is heard by the main window (the control hands its SetLockedIndex to it), each
// release marks. Before it, a press on the pane's tree and the listing's marks cleared: whatever
// was kept for the listing is dropped, so no round takes what an earlier one made. False, with
// the reason said, when something was still kept.
bool FreshMarking(varnello::Master& master, zenlo::ZenloFileControl& control) {
  master.List_SetLockedIndex(0);
  control.SelectAll(L"none");
  if (master.KeptItemIds().Count() != 0) {
    std::printf("error: %d ids were still kept after a press on another list\n",
                static_cast<int>(master.KeptItemIds().Count()));
    return false;
  }
  master.List_SetLockedIndex(100);
  control.AddArrowToItem(0, 0);
  master.List_SetLockedIndex(100);
  control.AddArrowToRange(kMarked - 1, 0);
  return true;
}

int Run() {
  const std::wstring data = bench::Flat100kFolder();
  if (data.empty()) return 1;
  OleInitialize(nullptr);
  varnello::ZenloPaneListFactory factory(bench::ExeFolder());
  if (!bench::LibraryFound(factory)) return 1;
  const bench::ProgramFolder folder(L"varnello-rightclick10k");
  const std::wstring& program = folder.Path();
  int status = 0;
  {
    varnello::Master master(program, factory);
    if (!bench::StartMaster(master)) return 1;
    varnello::PaneList* listing = master.List(100);
    listing->GetFolderContents(data, true);
    auto* control = const_cast<zenlo::ZenloFileControl*>(listing->Control());
    if (listing->ShownItemCount() != kFiles || !control) {
      std::printf("error: the pane listed %d items, expected %d\n", listing->ShownItemCount(),
                  kFiles);
      status = 1;
    } else {
      if (!FreshMarking(master, *control)) status = 1;
      const std::vector<std::wstring> marked = listing->MarkedItems();
      std::vector<std::wstring> names;
      for (const auto& p : marked) names.push_back(p.substr(p.find_last_of(L'\\') + 1));
      if (static_cast<int>(marked.size()) != kMarked) {
        std::printf("error: %d items marked, expected %d\n", static_cast<int>(marked.size()),
                    kMarked);
        status = 1;
      }
      double menuAt = 0;
      int menus = 0, entries = 0;
      std::vector<std::wstring> shown;
      tk::SetPopupMenuSeam([&](const tk::PopupMenuRequest& r) -> UINT {
        menuAt = bench::Seconds();
        ++menus;
        entries = GetMenuItemCount(r.Menu);
        shown = Captions(r.Menu);
        return 0;
      });
      // The right button's press, then its release raising the right click on the first marked
      // item; seconds until the menu was ready, or a negative number when something was wrong.
      const auto rightClick = [&]() -> double {
        std::wstring folder = data + L"\\", parent, item = marked[0], name = names[0];
        const int before = menus;
        master.List_SetLockedIndex(100);
        const double t0 = bench::Seconds();
        master.List_FBRightClick(100, 2, 0, 300, 300, folder, parent, item, name, false,
                                 zenlo::sFile);
        if (menus != before + 1) {
          std::printf("error: the right click showed no menu\n");
          return -1;
        }
        if (listing->MarkedItems() != marked) {
          std::printf("error: the right click changed the marks\n");
          return -1;
        }
        return menuAt - t0;
      };
      double warm = 1e300, cold = 1e300, idle = 1e300;
      size_t kept = 0, keptBytes = 0;
      ShellReference shell;
      double shellMenu = 1e300, shellIds = 1e300;
      // A fresh marking, then the right click: after the program went idle (as it does while
      // the user moves to the item: what it makes ahead then is made before the click), or
      // straight after. Seconds, or a negative number when something was wrong.
      const auto markAndClick = [&](bool idleFirst) -> double {
        if (!FreshMarking(master, *control)) return -1;
        if (idleFirst) {
          const double i0 = bench::Seconds();
          if (!tk::PumpUntil([&] { return !master.KeptItemIds().Pending(); }, 30000)) {
            std::printf("error: the program did not go idle after the marking\n");
            return -1;
          }
          idle = std::min(idle, bench::Seconds() - i0);
          kept = master.KeptItemIds().Count();
          keptBytes = master.KeptItemIds().Bytes();
        }
        const double t = rightClick();
        tk::PumpPendingMessages();
        return t;
      };
      for (int round = 0; round < kRounds && status == 0; ++round) {
        const double w = markAndClick(true);
        const double c = w < 0 ? -1 : markAndClick(false);
        if (c < 0) {
          status = 1;
          break;
        }
        warm = std::min(warm, w);
        cold = std::min(cold, c);
        shell = MeasureShell(data, names);
        if (!shell.Ok) {
          std::printf("error: the shell gave no menu for the items\n");
          status = 1;
          break;
        }
        shellMenu = std::min(shellMenu, shell.Menu);
        shellIds = std::min(shellIds, shell.Ids);
        // The menu shown ends with the shell's own entries for the same 10,000 items (a menu
        // for fewer items or none would differ from the reference there).
        if (shown.size() < shell.Captions.size() ||
            !std::equal(shell.Captions.begin(), shell.Captions.end(),
                        shown.end() - static_cast<std::ptrdiff_t>(shell.Captions.size()))) {
          std::printf("error: the menu shown does not end with the shell's entries for the "
                      "%d marked items\n",
                      kMarked);
          status = 1;
          break;
        }
      }
      tk::SetPopupMenuSeam(nullptr);
      // Parts of our time, for the report: the marked items handed out by the listing with
      // what it holds of each, and the shell making the ids from that.
      std::vector<WIN32_FIND_DATAW> found;
      found.reserve(kMarked + 1);
      double collect = 1e300;
      int handed = 0, known = 0;
      for (int round = 0; round < kRounds; ++round) {
        found.clear();
        handed = known = 0;
        const double t0 = bench::Seconds();
        listing->SetLastListItem(0);
        varnello::ListedDetails details;
        while (listing->GetFileSpecsExternal() != L"end") {
          ++handed;
          known += listing->HandedOutDetails(details) ? 1 : 0;
          WIN32_FIND_DATAW d{};
          d.dwFileAttributes = details.Attributes;
          d.nFileSizeLow = static_cast<DWORD>(details.Size);
          d.nFileSizeHigh = static_cast<DWORD>(details.Size >> 32);
          d.ftLastWriteTime = {static_cast<DWORD>(details.Written),
                               static_cast<DWORD>(details.Written >> 32)};
          found.push_back(d);
        }
        collect = std::min(collect, bench::Seconds() - t0);
      }
      for (size_t i = 0; i < found.size() && i < names.size(); ++i)
        names[i].copy(found[i].cFileName, std::min<size_t>(names[i].size(), MAX_PATH - 1));
      if (status == 0 && (handed != kMarked || known != kMarked)) {
        std::printf("error: the listing handed out %d marked items, %d with their details; "
                    "expected %d\n",
                    handed, known, kMarked);
        status = 1;
      }
      IdsMade fromData;
      fromData.Bind = fromData.Parse = 1e300;
      for (int round = 0; round < kRounds && status == 0; ++round) {
        const IdsMade m = IdsFromData(data, names, found);
        if (!m.Ok) {
          std::printf("error: the shell made no ids from the listing's data\n");
          status = 1;
          break;
        }
        fromData.Bind = std::min(fromData.Bind, m.Bind);
        fromData.Parse = std::min(fromData.Parse, m.Parse);
      }
      // The program's parts of a click, timed on the roads the click takes: the marked ids
      // taken (after idle: kept whole; straight after a marking: made in one pass over the
      // listing's data), the item clicked parsed anew and put first.
      auto& keptIds = const_cast<varnello::MarkedItemIds&>(master.KeptItemIds());
      const auto takeIds = [&]() -> double {
        std::uint32_t at = 0;
        varnello::ShellItems items;
        const double t0 = bench::Seconds();
        auto all = keptIds.TakeMarked(100, *listing, marked[0], at);
        const bool ok = all && items.ResolveKept(master.Handle(), all, at, marked[0]) &&
                        items.Count() == static_cast<size_t>(kMarked);
        const double t = bench::Seconds() - t0;
        if (!ok) std::printf("error: the marked items' ids were not taken whole\n");
        return ok ? t : -1;
      };
      double takeWarm = 1e300, takeCold = 1e300;
      for (int round = 0; round < kRounds && status == 0; ++round) {
        if (!FreshMarking(master, *control)) status = 1;
        const double c = status == 0 ? takeIds() : -1;
        if (c >= 0 && !tk::PumpUntil([&] { return !master.KeptItemIds().Pending(); }, 30000))
          status = 1;
        const double w = c < 0 ? -1 : takeIds();
        if (c < 0 || w < 0) {
          status = 1;
          break;
        }
        takeCold = std::min(takeCold, c);
        takeWarm = std::min(takeWarm, w);
      }
      if (status == 0) {
        std::printf("of which: the marked items' ids taken as kept, the item clicked parsed "
                    "anew %.2f ms, the shell's menu %.1f ms, the rest (the program's own "
                    "entries, the marks, watches) %.1f ms; made ahead while the program was "
                    "idle, not at the click: the ids from the listing's data %.1f ms (%d ids "
                    "kept, %d KiB, idle after the marking until done %.0f ms); bound once "
                    "after the folder was read, not at the click: the folder %.1f ms; not on "
                    "this road: the listing handing out %d marked items with their details "
                    "%.1f ms\n",
                    1000 * takeWarm, 1000 * shellMenu, 1000 * (warm - takeWarm - shellMenu),
                    1000 * fromData.Parse, static_cast<int>(kept),
                    static_cast<int>(keptBytes / 1024), 1000 * idle, 1000 * fromData.Bind,
                    handed, 1000 * collect);
        std::printf("cold, a right click straight after the marking, best: %.1f ms over %d; of "
                    "which the ids made in one pass over the listing's data %.1f ms (the "
                    "shell's parse from that data alone %.1f ms), the shell's menu %.1f ms, the "
                    "rest %.1f ms\n",
                    1000 * cold, kRounds, 1000 * takeCold, 1000 * fromData.Parse,
                    1000 * shellMenu, 1000 * (cold - takeCold - shellMenu));
        std::printf("right click to menu ready after the program went idle, %d of %d files "
                    "marked afresh each round, best: %.1f ms over %d (%d entries)\n",
                    kMarked, kFiles, 1000 * warm, kRounds, entries);
        std::printf("shell alone, GetUIObjectOf + QueryContextMenu best: %.1f ms (%d entries)\n",
                    1000 * shellMenu, shell.Entries);
        std::printf("shell alone, making the %d item ids by a plain parse (not in the "
                    "reference) best: %.1f ms\n",
                    kMarked, 1000 * shellIds);
        std::printf("against the shell making its ids as well: ratio %.3f\n",
                    warm / (shellMenu + shellIds));
        std::printf("bench rightclick10k ratio=%.3f more=%.1f\n", warm / shellMenu, 1000 * warm);
        std::printf("bench rightclick10k-cold ratio=%.3f more=%.1f\n", cold / shellMenu,
                    1000 * cold);
      }
    }
    master.RequestClose();
  }
  std::fflush(stdout);
  OleUninitialize();
  return status;
}

}  // namespace

int main() { return Run(); }
