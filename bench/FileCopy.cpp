// bench filecopy: a drop of 10,000 4-KB files (in ten folders) and one large file, copied by
// the main window's file operation (Master::FileOperate: its checks, the shell's copy, the
// refresh of the destination's list and the restarted watches) against the bare shell copy of
// the same tree in the same run. The lists are real: pane 1's listing shows the source, pane
// 2's the destination, and the destination's listing must show the copy afterwards. Every
// byte of the program's copy is checked after each run.
// The large file is 512 MB; VARNELLO_BENCH_BIG_MB makes it smaller where the disk is short.
// Reports; never fails on timing. Exits non-zero only when a result is wrong.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramBench.h"
#include "mainwindow/Master.h"
#include "mainwindow/ZenloPaneList.h"

namespace {

constexpr int kFolders = 10, kFilesPerFolder = 1000, kSmallBytes = 4096;
constexpr int kRuns = 2;
constexpr short kSourceList = 100, kDestList = 101;

bool WriteBytes(const std::wstring& path, const std::vector<char>& block, int blocks) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  for (int i = 0; i < blocks && ok; ++i) {
    DWORD wrote = 0;
    ok = WriteFile(h, block.data(), static_cast<DWORD>(block.size()), &wrote, nullptr) &&
         wrote == block.size();
  }
  CloseHandle(h);
  return ok;
}

// Whether the file holds exactly `blocks` copies of `block`.
bool HoldsBytes(const std::wstring& path, const std::vector<char>& block, int blocks) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::vector<char> got(block.size());
  bool ok = true;
  for (int i = 0; i < blocks && ok; ++i) {
    DWORD read = 0;
    ok = ReadFile(h, got.data(), static_cast<DWORD>(got.size()), &read, nullptr) &&
         read == got.size() && got == block;
  }
  DWORD extra = 0;
  char one;
  ok = ok && ReadFile(h, &one, 1, &extra, nullptr) && extra == 0;
  CloseHandle(h);
  return ok;
}

std::wstring SmallName(int i) {
  wchar_t name[32];
  std::swprintf(name, 32, L"f%06d.ext%d", i, i % 20);
  return name;
}

std::wstring PartName(int f) { return L"part" + std::to_wstring(f); }

// Every file of the drop in `folder`, byte for byte; says what is wrong.
bool CopyComplete(const std::wstring& folder, const std::vector<char>& small,
                  const std::vector<char>& mega, int bigMb) {
  for (int f = 0; f < kFolders; ++f)
    for (int i = 0; i < kFilesPerFolder; ++i) {
      const std::wstring path = folder + L"\\" + PartName(f) + L"\\" + SmallName(i);
      if (!HoldsBytes(path, small, 1)) {
        std::printf("error: %ls is missing or holds other bytes\n", path.c_str());
        return false;
      }
    }
  if (!HoldsBytes(folder + L"\\large.bin", mega, bigMb)) {
    std::printf("error: %ls\\large.bin is missing or holds other bytes\n", folder.c_str());
    return false;
  }
  return true;
}

int CountFiles(const std::wstring& folder) {
  int n = 0;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return 0;
  do {
    const std::wstring name = d.cFileName;
    if (name == L"." || name == L"..") continue;
    n += (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? CountFiles(folder + L"\\" + name) : 1;
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return n;
}

void RemoveWithShell(const std::wstring& path) {
  const std::wstring from = path + std::wstring(2, L'\0');
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  SHFileOperationW(&op);
}

// A work folder under %TEMP%, removed with everything in it.
class WorkFolder {
 public:
  WorkFolder() {
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    // Process ids come round again under Wine: a folder a killed run left keeps its name, and is
    // neither used nor removed here (it may be another run's).
    const std::wstring base =
        std::wstring(temp) + L"varnello-filecopy-" + std::to_wstring(GetCurrentProcessId());
    for (int n = 0; n < 100 && path_.empty(); ++n) {
      const std::wstring path = n == 0 ? base : base + L"-" + std::to_wstring(n);
      if (CreateDirectoryW(path.c_str(), nullptr)) {
        path_ = path;
      } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
        std::printf("error: could not make a work folder in %ls (error %lu)\n", temp,
                    GetLastError());
        return;
      }
    }
    if (path_.empty()) std::printf("error: every work folder name under %ls is taken\n", temp);
  }
  ~WorkFolder() {
    if (!path_.empty()) RemoveWithShell(path_);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  bool Ok() const { return !path_.empty(); }
  std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
};

bool Shows(varnello::PaneList& list, const std::wstring& folder, int items) {
  list.GetFolderContents(folder, true);
  if (list.ShownItemCount() == items) return true;
  std::printf("error: the list shows %d items of %ls, expected %d\n", list.ShownItemCount(),
              folder.c_str(), items);
  return false;
}

int Run() {
  const char* bigText = std::getenv("VARNELLO_BENCH_BIG_MB");
  const int bigMb = bigText ? std::max(1, std::atoi(bigText)) : 512;
  varnello::ZenloPaneListFactory factory(bench::ExeFolder());
  if (!bench::LibraryFound(factory)) return 1;
  const bench::ProgramFolder program(L"varnello-filecopy");
  WorkFolder work;
  if (!work.Ok()) return 1;
  const std::wstring source = work.File(L"drop");
  CreateDirectoryW(source.c_str(), nullptr);
  const std::vector<char> small(kSmallBytes, 's'), mega(1 << 20, 'b');
  std::wstring specs;
  for (int f = 0; f < kFolders; ++f) {
    const std::wstring folder = source + L"\\" + PartName(f);
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < kFilesPerFolder; ++i)
      if (!WriteBytes(folder + L"\\" + SmallName(i), small, 1)) {
        std::printf("error: could not make the small files\n");
        return 1;
      }
    specs += folder + L'\0';
  }
  if (!WriteBytes(source + L"\\large.bin", mega, bigMb)) {
    std::printf("error: could not make the large file\n");
    return 1;
  }
  specs += source + L"\\large.bin" + L'\0';
  specs += L'\0';
  const int expected = kFolders * kFilesPerFolder + 1, topItems = kFolders + 1;

  int status = 0;
  {
    varnello::Master master(program.Path(), factory);
    if (!bench::StartMaster(master)) return 1;
    varnello::PaneList* from = master.List(kSourceList);
    varnello::PaneList* to = master.List(kDestList);
    if (!from || !to || !Shows(*from, source, topItems)) return 1;
    double bare = 1e300, ours = 1e300;
    for (int run = 0; run < kRuns && status == 0; ++run) {
      const std::wstring bareTarget = work.File(L"bare" + std::to_wstring(run));
      CreateDirectoryW(bareTarget.c_str(), nullptr);
      const std::wstring bareTo = bareTarget + std::wstring(2, L'\0');
      SHFILEOPSTRUCTW op{};
      op.wFunc = FO_COPY;
      op.pFrom = specs.c_str();
      op.pTo = bareTo.c_str();
      op.fFlags = FOF_ALLOWUNDO | FOF_NOERRORUI;
      double t = bench::Seconds();
      const int bareResult = SHFileOperationW(&op);
      bare = std::min(bare, bench::Seconds() - t);

      const std::wstring target = work.File(L"program" + std::to_wstring(run));
      CreateDirectoryW(target.c_str(), nullptr);
      if (!Shows(*to, target, 0)) {
        status = 1;
        break;
      }
      bench::Pump();
      std::wstring word = L"copy", dest = target;
      short destIndex = kDestList;
      bool refreshChild = false;
      t = bench::Seconds();
      master.FileOperate(word, kSourceList, destIndex, dest, refreshChild, specs);
      ours = std::min(ours, bench::Seconds() - t);

      const int bareCount = CountFiles(bareTarget);
      if (bareResult != 0 || bareCount != expected) {
        std::printf("error: the bare shell copy is incomplete (result %d, %d files of %d)\n",
                    bareResult, bareCount, expected);
        status = 1;
      } else if (to->ShownItemCount() != topItems) {
        std::printf("error: after the copy the destination's list shows %d items, expected %d\n",
                    to->ShownItemCount(), topItems);
        status = 1;
      } else if (!CopyComplete(target, small, mega, bigMb)) {
        status = 1;
      }
      // The destination's list leaves the copy before it is removed.
      if (!Shows(*to, work.Path(), 3)) status = 1;  // drop, this bare and this program copy
      RemoveWithShell(bareTarget);
      RemoveWithShell(target);
      bench::Pump();
    }
    if (status == 0)
      std::printf("bench filecopy ratio=%.2f program=%.3fs bare=%.3fs files=%d large=%dMB\n",
                  ours / bare, ours, bare, expected, bigMb);
    master.RequestClose();
  }
  std::fflush(stdout);
  return status;
}

}  // namespace

int main() { return Run(); }
