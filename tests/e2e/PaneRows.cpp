/*
 * Reads the program's pane report, a list of text lines, and the desktop around the program, for
 * end-to-end tests. PaneLines splits the report into each pane's tagged lines, and PaneLine,
 * Places and Has build on what it returns. WaitForStillPlaces and ProgramWindow poll through
 * WaitUntil until the report settles or a window shows. ClickButtonOf, ClipboardFiles and
 * EmptyTheClipboard act on real windows and the system clipboard.
 */
#include "PaneRows.h"

#include <shlobj.h>

#include <algorithm>
#include <cwchar>

#include "DesktopInput.h"
#include "Patience.h"
#include "ProgramRun.h"

namespace e2e {

// A "pane N " line opens pane N's section, and it lasts until the next "pane " or "active " line.
// The trailing blank keeps pane 1 from matching "pane 10". Each kept line loses its tag and blank:
// tag "row" turns "row 4 20 300 38 C:\a" into "4 20 300 38 C:\a".
std::vector<std::wstring> PaneLines(const std::vector<std::wstring>& report, short pane,
                                    const std::wstring& tag) {
  std::vector<std::wstring> out;
  bool inPane = false;
  for (const auto& l : report) {
    if (l.rfind(L"pane ", 0) == 0)
      inPane = l.rfind(L"pane " + std::to_wstring(pane) + L" ", 0) == 0;
    else if (l.rfind(L"active ", 0) == 0)
      inPane = false;  // past the panes: the main toolbar's buttons belong to no pane
    if (inPane && l.rfind(tag + L" ", 0) == 0) out.push_back(l.substr(tag.size() + 1));
  }
  return out;
}

std::wstring PaneLine(const std::vector<std::wstring>& report, short pane,
                      const std::wstring& tag) {
  const auto lines = PaneLines(report, pane, tag);
  return lines.empty() ? L"<none>" : lines.front();
}

// Each line gives left, top, right and bottom, then a blank and the key: "4 20 300 38 C:\x\a.txt"
// maps "C:\x\a.txt" to {4,20,300,38}. If a key repeats, the later line wins.
std::map<std::wstring, RECT> Places(const std::vector<std::wstring>& report, short pane,
                                    const std::wstring& tag) {
  std::map<std::wstring, RECT> out;
  for (const auto& l : PaneLines(report, pane, tag)) {
    RECT r{};
    const wchar_t* p = l.c_str();
    wchar_t* end = nullptr;
    for (LONG* f : {&r.left, &r.top, &r.right, &r.bottom}) {
      *f = std::wcstol(p, &end, 10);
      p = end;
    }
    // A line whose fourth number is not followed by a blank is dropped.
    if (*p == L' ') out[p + 1] = r;
  }
  return out;
}

bool Has(const std::vector<std::wstring>& lines, const std::wstring& value) {
  return std::find(lines.begin(), lines.end(), value) != lines.end();
}

// The places are still once the main window has four toolbars and its rows, tree rows and headings
// match before and after the program goes idle.
bool WaitForStillPlaces(const ProgramRun& run, DWORD timeoutMs) {
  const auto places = [&run] {
    std::vector<std::wstring> out;
    for (const auto& l : run.DescribePanes())
      if (l.rfind(L"row ", 0) == 0 || l.rfind(L"treerow ", 0) == 0 || l.rfind(L"heading ", 0) == 0)
        out.push_back(l);
    return out;
  };
  const DWORD start = GetTickCount();
  return WaitUntil(
      [&] {
        if (ListToolbars(run.MainWindow()).size() != 4) return false;
        const auto before = places();
        // The min keeps the unsigned subtraction from wrapping once the time is spent, and the max
        // of 1 keeps the idle wait from being zero.
        const DWORD left = timeoutMs - std::min(timeoutMs, GetTickCount() - start);
        return !before.empty() && run.WaitUntilIdle(std::max<DWORD>(left, 1)) && places() == before;
      },
      timeoutMs);
}

// Message boxes and dialogs are looked for with WithMenu::No, because unlike the main window they
// have no menu; nullptr comes back if none shows in time.
HWND ProgramWindow(const ProgramRun& run, const std::wstring& caption, DWORD timeoutMs,
                   WithMenu menu) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        found = FindTopWindow(nullptr, caption.c_str(), [&](HWND w) {
          DWORD pid = 0;
          GetWindowThreadProcessId(w, &pid);
          const bool hasMenu = GetMenu(w) != nullptr;
          return pid == run.ProcessId() && IsWindowVisible(w) &&
                 (menu == WithMenu::Any || hasMenu == (menu == WithMenu::Yes));
        });
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

std::wstring TextOf(HWND control) {
  wchar_t text[8192] = L"";
  DWORD_PTR got = 0;
  SendMessageTimeoutW(control, WM_GETTEXT, 8192, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, e2e::kPatience,
                      &got);
  return text;
}

// The result is true once the button exists, whether or not a click closed the window.
bool ClickButtonOf(HWND window, const std::wstring& caption, const ProgramRun& run) {
  HWND button = FindWindowExW(window, nullptr, L"BUTTON", caption.c_str());
  if (!button) return false;
  // A box just shown may not take clicks yet: it takes them once it holds the focus.
  WaitForFocusWithin(window, e2e::kPatience);
  for (int attempt = 0; attempt < 3; ++attempt) {
    RECT r{};
    if (!GetWindowRect(button, &r)) break;  // the box is gone
    RealLeftClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    run.WaitUntilIdle(e2e::kPatience);
    if (!IsWindow(window) || !IsWindowVisible(window)) break;
  }
  return true;
}

// CF_HDROP data is a DROPFILES header, followed at offset pFiles by wide names, each null-ended,
// with an empty name ending the list.
std::vector<std::wstring> ClipboardFiles(DWORD* effect) {
  std::vector<std::wstring> files;
  if (effect) *effect = 0;
  if (!OpenClipboard(nullptr)) return files;
  if (HANDLE h = GetClipboardData(CF_HDROP)) {
    const auto* header = static_cast<const DROPFILES*>(GlobalLock(h));
    const auto* p =
        reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(header) + header->pFiles);
    for (; *p; p += wcslen(p) + 1) files.emplace_back(p);
    GlobalUnlock(h);
  }
  if (effect)
    if (HANDLE h = GetClipboardData(RegisterClipboardFormatW(L"Preferred DropEffect"))) {
      *effect = *static_cast<const DWORD*>(GlobalLock(h));
      GlobalUnlock(h);
    }
  CloseClipboard();
  return files;
}

// If the clipboard cannot be opened, nothing is emptied.
void EmptyTheClipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

}  // namespace e2e
