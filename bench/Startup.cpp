// bench startup: time from launching Varnello.exe until its main window has painted and answers
// input, against the splash's own first cycle: one 40 ms tick per frame of the shipped
// animation, the timer re-armed on each tick as the splash does, measured here in the same run.
// The median of three starts; also when the splash first showed (ms) and the reference (ms).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

}  // namespace

int main() {
  const std::wstring bin = e2e::BinFolder();
  const std::wstring folder = e2e::MakeProgramFolder(bin, e2e::TempBase());
  if (folder.empty()) {
    std::fprintf(stderr, "startup: could not lay out a program folder\n");
    return 1;
  }
  const int frames = SplashFrames(bin);
  std::vector<double> times, splash, cycles;
  for (int run = 0; run < 3; ++run) {
    cycles.push_back(FirstCycleMs(frames));
    e2e::ProgramRun program;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    if (!program.Start(folder)) return 1;
    LARGE_INTEGER ts{};
    const DWORD started = GetTickCount();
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
      if (GetTickCount() - started > 60000 || !program.Running()) {
        std::fprintf(stderr, "startup: no main window painted and answering\n");
        return 1;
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
      std::fprintf(stderr, "startup: the program did not close cleanly\n");
      return 1;
    }
  }
  e2e::RemoveProgramFolder(folder);
  const double median = Median(times), cycle = Median(cycles);
  std::printf("bench startup ratio=%.2f more=%.0f splash=%.0f cycle=%.0f frames=%d\n",
              median / cycle, median, Median(splash), cycle, frames);
  return 0;
}
