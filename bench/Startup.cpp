// bench startup: time from launching the shipped Varnello.exe, from the program folder that
// scripts/run lays out (build/program; scripts/bench lays it out the same way and names it in
// VARNELLO_PROGRAM), until its main window has painted and answers input, against the splash's
// own first cycle: one 40 ms tick per frame of the shipped animation, the timer re-armed on
// each tick as the splash does, measured here in the same run. The median of three starts;
// also when the splash first showed (ms) and the reference (ms). The files the program writes
// there (its settings, its run marker) are set aside for the runs and put back after. The
// update check asks a proxy of our own on loopback, so it never leaves this machine. A second
// line, startup-testbuild, times the test build (build/e2e-bin) from a temporary folder.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "ProgramRun.h"

namespace {

// The splash cuts its animation at each graphic control block: one frame per block. A file
// that is not a GIF plays 24 ticks all the same.
int SplashFrames(const std::wstring& bin) {
  std::string bytes;
  HANDLE file = CreateFileW((bin + L"\\ring6full.gif").c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
  }
  if (bytes.rfind("GIF", 0) != 0) return 24;
  int frames = 0;
  for (size_t at = 0; (at = bytes.find("\x21\xF9\x04", at)) != std::string::npos; at += 3) ++frames;
  return std::max(frames, 1);
}

int ticksLeft = 0;
UINT_PTR cycleTimer = 0;

void CALLBACK CycleTick(HWND, UINT, UINT_PTR, DWORD) {
  // Re-armed on every tick, as the splash does.
  if (--ticksLeft > 0) SetTimer(nullptr, cycleTimer, 40, &CycleTick);
}

// The splash loads the main window on the tick that completes its first cycle: one tick per
// frame.
double FirstCycleMs(int ticks) {
  ticksLeft = ticks;
  LARGE_INTEGER f, t0, t1;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  cycleTimer = SetTimer(nullptr, 0, 40, &CycleTick);
  MSG msg;
  while (ticksLeft > 0 && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  KillTimer(nullptr, cycleTimer);
  QueryPerformanceCounter(&t1);
  return 1000.0 * static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(f.QuadPart);
}

BOOL CALLBACK FindPending(HWND w, LPARAM pending) {
  if (!IsWindowVisible(w) || !GetUpdateRect(w, nullptr, FALSE)) return TRUE;
  *reinterpret_cast<bool*>(pending) = true;
  return FALSE;
}

// The window and every visible window in it have painted what they were asked to.
bool Painted(HWND main) {
  if (GetUpdateRect(main, nullptr, FALSE)) return false;
  bool pending = false;
  EnumChildWindows(main, &FindPending, reinterpret_cast<LPARAM>(&pending));
  return !pending;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The files the program writes into its folder, set aside while the bench runs and put back
// after, so that a user's own settings there survive the bench.
class SetAside {
 public:
  explicit SetAside(const std::wstring& folder) {
    for (const wchar_t* name : {L"run.txt", L"user.usr", L"arbr.ist"}) {
      const std::wstring path = folder + L"\\" + name, kept = path + L".bench-kept";
      if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        made_.push_back(path);
      } else if (MoveFileExW(path.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        kept_.push_back(path);
      } else {
        ok_ = false;
      }
    }
  }
  ~SetAside() {
    for (const auto& path : made_) DeleteFileW(path.c_str());
    for (const auto& path : kept_)
      MoveFileExW((path + L".bench-kept").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  SetAside(const SetAside&) = delete;
  SetAside& operator=(const SetAside&) = delete;
  bool Ok() const { return ok_; }

 private:
  std::vector<std::wstring> made_, kept_;
  bool ok_ = true;
};

struct Starts {
  double Median = 0, Splash = 0, Cycle = 0;
  bool Ok = false;
};

// Three starts of folder\Varnello.exe, each timed until its main window has painted and
// answers, with the splash cycle measured before each; says why when one fails.
Starts TimeStarts(const std::wstring& folder, int frames) {
  Starts out;
  std::vector<double> times, splash, cycles;
  for (int run = 0; run < 3; ++run) {
    cycles.push_back(FirstCycleMs(frames));
    e2e::LoopbackServer proxy;
    const std::wstring proxyAddress = L"http://127.0.0.1:" + std::to_wstring(proxy.Port());
    if (proxy.Listening()) SetEnvironmentVariableW(L"http_proxy", proxyAddress.c_str());
    e2e::ProgramRun program;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    const bool started = program.Start(folder);
    SetEnvironmentVariableW(L"http_proxy", nullptr);
    if (!started) {
      std::printf("error: %ls\\Varnello.exe could not be started\n", folder.c_str());
      return out;
    }
    LARGE_INTEGER ts{};
    const DWORD began = GetTickCount();
    HWND main = nullptr;
    for (;;) {
      if (!main && !ts.QuadPart && program.SplashWindow()) QueryPerformanceCounter(&ts);
      if (!main) main = program.MainWindow();
      if (main) {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result) &&
            Painted(main))
          break;
      }
      if (GetTickCount() - began > 60000 || !program.Running()) {
        std::printf("error: no main window painted and answering\n");
        return out;
      }
      // Every look is asked of the server the program waits on too; the painted check asks it
      // about each window, so it looks less often (the figure may be late by up to 4 ms).
      Sleep(main ? 4 : 10);
    }
    QueryPerformanceCounter(&t1);
    splash.push_back(ts.QuadPart ? 1000.0 * static_cast<double>(ts.QuadPart - t0.QuadPart) /
                                       static_cast<double>(f.QuadPart)
                                 : 0.0);
    times.push_back(1000.0 * static_cast<double>(t1.QuadPart - t0.QuadPart) /
                    static_cast<double>(f.QuadPart));
    if (program.Close(30000) != 0) {
      std::printf("error: the program did not close cleanly\n");
      return out;
    }
  }
  out.Median = Median(times);
  out.Splash = Median(splash);
  out.Cycle = Median(cycles);
  out.Ok = true;
  return out;
}

int Run() {
  wchar_t shipped[MAX_PATH] = L"";
  const DWORD n = GetEnvironmentVariableW(L"VARNELLO_PROGRAM", shipped, MAX_PATH);
  if (n == 0 || n >= MAX_PATH ||
      GetFileAttributesW((std::wstring(shipped) + L"\\Varnello.exe").c_str()) ==
          INVALID_FILE_ATTRIBUTES) {
    std::printf("error: no shipped program folder: run this through scripts/bench, which lays "
                "out build/program as scripts/run does and names it in VARNELLO_PROGRAM\n");
    return 1;
  }
  const int frames = SplashFrames(shipped);
  {
    SetAside aside(shipped);
    if (!aside.Ok()) {
      std::printf("error: the program's own files in %ls could not be set aside\n", shipped);
      return 1;
    }
    const Starts s = TimeStarts(shipped, frames);
    if (!s.Ok) return 1;
    std::printf("bench startup ratio=%.2f more=%.0f splash=%.0f cycle=%.0f frames=%d "
                "program=build/program/Varnello.exe\n",
                s.Median / s.Cycle, s.Median, s.Splash, s.Cycle, frames);
  }
  std::fflush(stdout);

  const std::wstring bin = e2e::BinFolder();
  const std::wstring folder = e2e::MakeProgramFolder(bin, e2e::TempBase());
  if (folder.empty()) {
    std::printf("error: could not lay out a program folder of the test build\n");
    return 1;
  }
  const Starts t = TimeStarts(folder, SplashFrames(bin));
  e2e::RemoveProgramFolder(folder);
  if (!t.Ok) return 1;
  std::printf("bench startup-testbuild ratio=%.2f more=%.0f splash=%.0f cycle=%.0f "
              "program=build/e2e-bin/Varnello.exe\n",
              t.Median / t.Cycle, t.Median, t.Splash, t.Cycle);
  return 0;
}

}  // namespace

int main() {
  const int status = Run();
  std::fflush(stdout);
  return status;
}
