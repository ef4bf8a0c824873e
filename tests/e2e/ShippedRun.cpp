#include "ShippedRun.h"
#include "Patience.h"

namespace e2e {

namespace {

// The shipped program keeps its options under its executable's name.
const wchar_t kOptions[] = L"Software\\Varnello\\Options";
const wchar_t kShowTips[] = L"Show Tips at Startup";

std::wstring TitleOf(HWND w) {
  // Titles longer than 255 characters come back cut short.
  wchar_t title[256] = L"";
  GetWindowTextW(w, title, 256);
  return title;
}

struct Shown {
  DWORD pid;
  std::vector<HWND> windows;
};

// The program's visible top-level windows with a title bar: forms and boxes, not tool tips.
BOOL CALLBACK CollectShown(HWND w, LPARAM lParam) {
  auto* s = reinterpret_cast<Shown*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  // WS_CAPTION combines WS_BORDER and WS_DLGFRAME, so both bits must be set.
  if (pid == s->pid && IsWindowVisible(w) &&
      (GetWindowLongW(w, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
    s->windows.push_back(w);
  return TRUE;
}

}  // namespace

ShippedRun::ShippedRun() {
  wchar_t value[16] = L"";
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kOptions, kShowTips, RRF_RT_REG_SZ, nullptr, value,
                   &size) == ERROR_SUCCESS)
    tipsBefore_ = std::make_unique<std::wstring>(value);
  // The byte count covers "0" and its terminating null.
  RegSetKeyValueW(HKEY_CURRENT_USER, kOptions, kShowTips, REG_SZ, L"0", sizeof(wchar_t) * 2);
}

ShippedRun::~ShippedRun() {
  if (run_.Running()) run_.Close(e2e::kPatience);
  if (tipsBefore_) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kOptions, kShowTips, REG_SZ, tipsBefore_->c_str(),
                    static_cast<DWORD>((tipsBefore_->size() + 1) * sizeof(wchar_t)));
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kOptions, kShowTips);
  }
}

HWND ShippedRun::Start(const std::wstring& folder, DWORD timeoutMs) {
  if (!proxy_.Listening()) return nullptr;
  const std::wstring proxy = L"http://127.0.0.1:" + std::to_wstring(proxy_.Port());
  // Set only for the span of run_.Start and removed right after, so later code in this test
  // process runs without it.
  SetEnvironmentVariableW(L"http_proxy", proxy.c_str());
  const bool started = run_.Start(folder);
  SetEnvironmentVariableW(L"http_proxy", nullptr);
  return started ? run_.WaitForMainWindow(timeoutMs) : nullptr;
}

std::vector<std::wstring> ShippedRun::BoxesAfterStart(HWND main) {
  // Waits up to kPatience for the update check's first request, and goes on even if none arrives.
  for (DWORD t = GetTickCount(); proxy_.Requests().empty() && GetTickCount() - t < e2e::kPatience;)
    Sleep(50);
  // A box the start-up raises opens on the same tick as the update check, or soon after.
  Sleep(1500);
  Shown shown{run_.ProcessId(), {}};
  EnumWindows(&CollectShown, reinterpret_cast<LPARAM>(&shown));
  std::vector<std::wstring> titles;
  for (HWND w : shown.windows)
    if (w != main) titles.push_back(TitleOf(w));
  return titles;
}

HWND ShippedRun::WaitForWindow(const std::wstring& title, DWORD timeoutMs) const {
  const DWORD start = GetTickCount();
  do {
    Shown shown{run_.ProcessId(), {}};
    EnumWindows(&CollectShown, reinterpret_cast<LPARAM>(&shown));
    for (HWND w : shown.windows)
      if (TitleOf(w) == title) return w;
    Sleep(50);
  } while (GetTickCount() - start < timeoutMs && run_.Running());
  return nullptr;
}

HWND FindChild(HWND parent, const wchar_t* className, const wchar_t* text) {
  struct Want {
    const wchar_t* cls;
    const wchar_t* text;
    HWND found;
  } want{className, text, nullptr};
  EnumChildWindows(
      parent,
      [](HWND w, LPARAM lParam) -> BOOL {
        auto* want = reinterpret_cast<Want*>(lParam);
        wchar_t cls[64] = L"";
        GetClassNameW(w, cls, 64);
        // Class names match case-insensitively, and a null text matches any text; returning FALSE
        // below stops at the first match.
        if (_wcsicmp(cls, want->cls) != 0) return TRUE;
        if (want->text && TitleOf(w) != want->text) return TRUE;
        want->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&want));
  return want.found;
}

}  // namespace e2e
