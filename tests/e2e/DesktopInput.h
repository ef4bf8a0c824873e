#pragma once
// What the e2e tests do and see as a user at the desktop: real input through SendInput and the
// on-screen places of the program's lists.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

class ProgramRun;

// Asks `done` until it holds or `timeoutMs` passed; its last answer.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs);

// Waits until the keyboard focus of the thread owning `top` lies in `top` (the window itself or
// one of its children) and that window is the active one: what keys typed next reach.
bool WaitForFocusWithin(HWND top, DWORD timeoutMs);

// The toolbars of the lists in `main` as screen rectangles, left to right and top to bottom:
// with the panes stacked, the trees' come first (the main window's own is left out).
std::vector<RECT> ListToolbars(HWND main);

// The screen rectangle of a state report line "<tag> left top right bottom <name>" whose name
// starts with `name`.
bool ReportRect(const std::vector<std::wstring>& report, const std::wstring& tag,
                const std::wstring& name, RECT& r);

// This display's window manager (evilwm) moves every newly mapped window itself, some time
// after the program showed it, in proportion to where the pointer is: with the pointer parked in
// the bottom right corner it moves the window into that corner, and a maximised one comes back
// at its normal size. A test that moves, sizes or minimises a window first waits for that
// move, or the manager's late move undoes what the test did.
void ParkPointerForPlacement();
// Whether the window manager has placed `window` after ParkPointerForPlacement. A window of
// the test's own thread is placed only while the thread reads its messages.
bool PlacedByWindowManager(HWND window);
// Waits until the window manager has placed `window` of another thread or program; false after
// `timeoutMs`.
bool WaitForPlacedWindow(HWND window, DWORD timeoutMs);
// The run's main window once the window manager has placed it (every run starts with the
// pointer parked); null after `timeoutMs`.
HWND WaitForPlacedMainWindow(const ProgramRun& run, DWORD timeoutMs);

// The first visible window of class `className` of this process; null after `timeoutMs`.
HWND WaitForShownWindow(const wchar_t* className, DWORD timeoutMs);

// Moves the pointer to (x, y) as the mouse would.
void RealMove(int x, int y);
void RealLeftClick(int x, int y);
void RealDoubleClick(int x, int y);
void RealRightClick(int x, int y);
void RealKey(WORD key);
// The key pressed while `modifier` (VK_SHIFT, VK_CONTROL) is held.
void RealKeyWith(WORD modifier, WORD key);
// Types the text as the keyboard would, character by character.
void RealText(const std::wstring& text);
// Presses the left button at `from`, moves to `to` in steps and releases it there; with
// `holdShift` Shift goes down once the drag has started and up after the release.
void RealDrag(POINT from, POINT to, bool holdShift);
// The same drag, each step taken once `run` has handled the input before it (the press before
// the moves, the moves before the release, the drop before Shift comes up).
void RealDrag(POINT from, POINT to, bool holdShift, const ProgramRun& run);
// Positive notches roll away from the user.
void RealWheel(int notches);

}  // namespace e2e
