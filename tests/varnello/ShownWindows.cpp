#include "ShownWindows.h"

#include <map>

namespace vtest {

namespace {

const wchar_t kOldProc[] = L"vtest.ShownWindows.proc";

struct Watch {
  HHOOK hook = nullptr;
  UINT offer = RegisterWindowMessageW(L"vtest.ShownWindows.offer");
  std::map<std::wstring, ShownWindowAnswer> answers;
};

Watch& TheWatch() {
  static Watch watch;
  return watch;
}

void Offer(HWND hwnd) {
  // Copies: an answer may replace the answers while it runs, or open the next window.
  const auto answers = TheWatch().answers;
  for (const auto& [kind, answer] : answers)
    if (answer(hwnd)) break;
}

// Stands before the window's own procedure from its activation until the offer it posted comes
// back through the window's loop.
LRESULT CALLBACK OfferOnReturn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto old = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOldProc));
  if (msg == TheWatch().offer || msg == WM_NCDESTROY) {
    // Stepped aside only when nothing stood in front of it since; else it keeps forwarding.
    if (GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(OfferOnReturn)) {
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      RemovePropW(hwnd, kOldProc);
    }
    if (msg == TheWatch().offer) {
      if (IsWindowVisible(hwnd)) Offer(hwnd);
      return 0;
    }
  }
  return CallWindowProcW(old, hwnd, msg, wParam, lParam);
}

// Activation rather than every message sent: a hook on each message slows every test and bench
// under Wine. A shown box or dialog is activated as it comes up.
LRESULT CALLBACK SeeShown(int code, WPARAM wParam, LPARAM lParam) {
  const auto hwnd = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_ACTIVATE && !(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) &&
      !GetPropW(hwnd, kOldProc)) {
    const LONG_PTR old =
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OfferOnReturn));
    SetPropW(hwnd, kOldProc, reinterpret_cast<HANDLE>(old));
    // Behind what showing it queued: the window is up and has its focus when it is answered.
    PostMessageW(hwnd, TheWatch().offer, 0, 0);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void AnswerShownWindows(const std::wstring& kind, ShownWindowAnswer answer) {
  Watch& w = TheWatch();
  if (answer)
    w.answers[kind] = std::move(answer);
  else
    w.answers.erase(kind);
  if (!w.hook)
    w.hook = SetWindowsHookExW(WH_CBT, SeeShown, nullptr, GetCurrentThreadId());
}

}  // namespace vtest
