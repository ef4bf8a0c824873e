#include "DesktopInput.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "Patience.h"
#include "ProgramRun.h"

namespace e2e {

namespace {

// When the last click went in: a press within the double-click time of it would be taken as
// the second half of a double click.
DWORD lastClick = 0;

// A mouse input at screen place (x, y): each press and release says where it happens.
INPUT MouseAt(LONG x, LONG y, DWORD flags) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>((x * 65535 + w / 2) / (w - 1));
  in.mi.dy = static_cast<LONG>((y * 65535 + h / 2) / (h - 1));
  in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return in;
}

// The buttons go in at (x, y) itself, not wherever the pointer is: on a busy display the
// pointer may be put back for a while to a place it had before.
void RealClick(int x, int y, DWORD down, DWORD up) {
  lastClick = GetTickCount();
  SetCursorPos(x, y);
  Sleep(50);  // pacing: the pointer rests before the press, as a hand's does
  INPUT in[2] = {MouseAt(x, y, down), MouseAt(x, y, up)};
  SendInput(2, in, sizeof(INPUT));
}

// A real move, as a mouse makes it: the program hears it as such.
void MoveTo(LONG x, LONG y) {
  INPUT in = MouseAt(x, y, 0);
  SendInput(1, &in, sizeof(INPUT));
}

}  // namespace

void RealMove(int x, int y) { MoveTo(x, y); }

void ParkPointerForPlacement() {
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

HWND WaitForPlacedMainWindow(const ProgramRun& run, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  HWND main = run.WaitForMainWindow(timeoutMs);
  const DWORD spent = GetTickCount() - start;
  if (!main || spent >= timeoutMs || !WaitForPlacedWindow(main, timeoutMs - spent)) return nullptr;
  return main;
}

bool PlacedByWindowManager(HWND window) {
  const LONG w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  // The manager's frame border keeps the window a pixel or two off the screen's edges.
  constexpr LONG kSlack = 3;
  RECT r{};
  return GetWindowRect(window, &r) && !IsZoomed(window) && !IsIconic(window) &&
         std::abs(r.right - w) <= kSlack && std::abs(r.bottom - h) <= kSlack;
}

bool WaitForPlacedWindow(HWND window, DWORD timeoutMs) {
  return WaitUntil([&] { return PlacedByWindowManager(window); }, timeoutMs);
}

std::vector<RECT> ListToolbars(HWND main) {
  struct Found {
    HWND main;
    std::vector<RECT> rects;
  } found{main, {}};
  EnumChildWindows(
      main,
      [](HWND w, LPARAM lp) -> BOOL {
        auto& f = *reinterpret_cast<Found*>(lp);
        wchar_t cls[64] = L"";
        GetClassNameW(w, cls, 64);
        if (std::wstring(cls) == L"ToolbarWindow32" && GetParent(w) != f.main &&
            IsWindowVisible(w)) {
          RECT r;
          GetWindowRect(w, &r);
          f.rects.push_back(r);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  std::sort(found.rects.begin(), found.rects.end(), [](const RECT& a, const RECT& b) {
    return a.left != b.left ? a.left < b.left : a.top < b.top;
  });
  return found.rects;
}

void RealLeftClick(int x, int y) { RealClick(x, y, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }

void RealDoubleClick(int x, int y) {
  SetCursorPos(x, y);
  Sleep(50);  // pacing: the pointer rests before the press, as a hand's does
  // Both clicks in one go: a busy machine may hold this thread back between two calls for
  // longer than the double-click time, and the program would hear two single clicks.
  INPUT in[4] = {MouseAt(x, y, MOUSEEVENTF_LEFTDOWN), MouseAt(x, y, MOUSEEVENTF_LEFTUP),
                 MouseAt(x, y, MOUSEEVENTF_LEFTDOWN), MouseAt(x, y, MOUSEEVENTF_LEFTUP)};
  SendInput(4, in, sizeof(INPUT));
  lastClick = GetTickCount();
}

void RealRightClick(int x, int y) { RealClick(x, y, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }

void RealKey(WORD key) {
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = key;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

void RealKeyWith(WORD modifier, WORD key) {
  INPUT in[4]{};
  for (INPUT& i : in) i.type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[3].ki.wVk = modifier;
  in[1].ki.wVk = in[2].ki.wVk = key;
  in[2].ki.dwFlags = in[3].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(4, in, sizeof(INPUT));
}

void RealText(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wScan = in[1].ki.wScan = c;
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    Sleep(10);  // pacing between keystrokes
  }
}

namespace {

// A drag in steps at a hand's pace; `settle` is called where the program must have taken what
// came before.
void Drag(POINT from, POINT to, bool holdShift, const std::function<void()>& settle) {
  auto button = [](DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof(INPUT));
  };
  auto shift = [](bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = VK_SHIFT;
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof(INPUT));
  };
  // Real moves, as a mouse makes them: the drag loop follows the input, not the cursor's place.
  auto move = [](LONG x, LONG y) { MoveTo(x, y); };
  move(from.x, from.y);
  settle();
  // Pacing: the press starts a drag of its own, not a double click with a click just before.
  const DWORD apart = GetDoubleClickTime() + 100, since = GetTickCount() - lastClick;
  if (since < apart) Sleep(apart - since);
  button(MOUSEEVENTF_LEFTDOWN);
  settle();
  for (int step = 1; step <= 20; ++step) {
    move(from.x + (to.x - from.x) * step / 20, from.y + (to.y - from.y) * step / 20);
    if (step == 4 && holdShift) shift(true);
    Sleep(50);  // pacing: a hand's drag, not a jump
  }
  settle();
  button(MOUSEEVENTF_LEFTUP);
  settle();
  if (holdShift) shift(false);
}

}  // namespace

// Without a run to ask: round trips through the queue of the window under the pointer, which
// return once its thread reads its queue again.
void RealDrag(POINT from, POINT to, bool holdShift) {
  Drag(from, to, holdShift, [] {
    for (int trip = 0; trip < 2; ++trip) {
      POINT at{};
      GetCursorPos(&at);
      if (HWND w = WindowFromPoint(at))
        SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, e2e::kPatience, nullptr);
    }
  });
}

void RealDrag(POINT from, POINT to, bool holdShift, const ProgramRun& run) {
  Drag(from, to, holdShift, [&run] { run.WaitUntilIdle(e2e::kPatience); });
}

void RealWheel(int notches) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  in.mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
  SendInput(1, &in, sizeof(INPUT));
}

bool ReportRect(const std::vector<std::wstring>& report, const std::wstring& tag,
                const std::wstring& name, RECT& r) {
  for (const auto& l : report) {
    if (l.rfind(tag + L" ", 0) != 0) continue;
    const wchar_t* p = l.c_str() + tag.size();
    wchar_t* end = nullptr;
    LONG* fields[] = {&r.left, &r.top, &r.right, &r.bottom};
    for (LONG* f : fields) {
      *f = std::wcstol(p, &end, 10);
      p = end;
    }
    if (*p == L' ' && std::wstring(p + 1).rfind(name, 0) == 0) return true;
  }
  return false;
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= timeoutMs) return done();
    Sleep(25);
  }
  return true;
}

bool WaitForFocusWithin(HWND top, DWORD timeoutMs) {
  const DWORD thread = GetWindowThreadProcessId(top, nullptr);
  return WaitUntil(
      [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!thread || !GetGUIThreadInfo(thread, &info)) return false;
        return info.hwndActive == top && info.hwndFocus &&
               (info.hwndFocus == top || IsChild(top, info.hwndFocus));
      },
      timeoutMs);
}

HWND WaitForShownWindow(const wchar_t* className, DWORD timeoutMs) {
  struct Search {
    const wchar_t* className;
    HWND found = nullptr;
  } search{className};
  const DWORD start = GetTickCount();
  for (;;) {
    EnumWindows(
        [](HWND w, LPARAM l) -> BOOL {
          auto& s = *reinterpret_cast<Search*>(l);
          wchar_t cls[64] = {};
          DWORD pid = 0;
          GetWindowThreadProcessId(w, &pid);
          GetClassNameW(w, cls, 64);
          if (pid == GetCurrentProcessId() && IsWindowVisible(w) && lstrcmpW(cls, s.className) == 0) {
            s.found = w;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found || GetTickCount() - start >= timeoutMs) return search.found;
    Sleep(25);
  }
}

}  // namespace e2e
