#pragma once
// What the e2e tests read off a running program: its state report split by pane, the screen
// places the report gives, its windows by caption, and the clipboard another program sees.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace e2e {

class ProgramRun;

// The lines "<tag> ..." of pane `pane`'s part of the report, without the tag, in report order.
std::vector<std::wstring> PaneLines(const std::vector<std::wstring>& report, short pane,
                                    const std::wstring& tag);
// The first of PaneLines, or "<none>".
std::wstring PaneLine(const std::vector<std::wstring>& report, short pane, const std::wstring& tag);
// The screen places of pane `pane`'s "<tag> <left> <top> <right> <bottom> <name>" lines, by name
// ("row" and "treerow" by path, "button" by key, "heading" by caption).
std::map<std::wstring, RECT> Places(const std::vector<std::wstring>& report, short pane,
                                    const std::wstring& tag);
bool Has(const std::vector<std::wstring>& lines, const std::wstring& value);

// Waits until both panes are laid out and the report's screen places (rows, tree rows,
// headings) are the same before and after the program went idle: what a click may aim at.
bool WaitForStillPlaces(const ProgramRun& run, DWORD timeoutMs);

enum class WithMenu { Any, Yes, No };
// A visible top-level window of the run with this caption, once one shows within `timeoutMs`;
// `menu` tells the main window (which has one) from a box or dialog (which has none).
HWND ProgramWindow(const ProgramRun& run, const std::wstring& caption, DWORD timeoutMs,
                   WithMenu menu = WithMenu::Any);

// A control's text in another process, asked of the control itself (GetWindowText gives only
// a caption there).
std::wstring TextOf(HWND control);
// A real click on the middle of the button `caption` of `window`, a button that closes it, once
// the window holds the focus; false when it has no such button. A window manager may still move
// a window just shown: a click that `run` took while the window stayed open goes again, at the
// button's place now.
bool ClickButtonOf(HWND window, const std::wstring& caption, const ProgramRun& run);

// The files another program finds on the clipboard; `effect` takes its drop effect (0 for none).
std::vector<std::wstring> ClipboardFiles(DWORD* effect = nullptr);
void EmptyTheClipboard();

}  // namespace e2e
