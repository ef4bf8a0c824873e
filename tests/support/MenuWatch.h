#pragma once
// Watches a real pop-up menu from inside its own loop (run `Tick` on a timer): whether the
// toolbar's tip showed while the menu was up; closes the menu after a while.
#include <windows.h>

struct MenuWatch {
  static inline HWND tips = nullptr;
  static inline int ticks = 0;
  static inline bool menuSeen = false;
  static inline bool tipOverMenu = false;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    menuSeen = true;
    tipOverMenu |= IsWindowVisible(tips) != FALSE;
    if (++ticks == 15) EndMenu();
  }
};
