// The harness's search for a program's windows, which every e2e test leans on to find, and
// close, the main window.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ProgramRun.h"

namespace {

// A box that is destroyed just as the search passes it (here the check itself destroys it)
// hides none of the windows behind it: the search does not end at the window that went.
TEST(WindowSearch, AWindowDestroyedAsTheSearchPassesItHidesNoneBehindIt) {
  const std::wstring title = L"window search " + std::to_wstring(GetCurrentProcessId());
  HWND made[2] = {};
  for (HWND& w : made) {
    w = CreateWindowExW(0, L"STATIC", title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                        nullptr, nullptr);
    ASSERT_NE(w, nullptr);
  }
  HWND destroyed = nullptr;
  const HWND found = e2e::FindTopWindow(nullptr, title.c_str(), [&](HWND w) {
    if (destroyed) return true;
    destroyed = w;
    DestroyWindow(w);
    return false;
  });
  ASSERT_NE(destroyed, nullptr);
  EXPECT_EQ(found, destroyed == made[0] ? made[1] : made[0]);
  for (HWND w : made)
    if (IsWindow(w)) DestroyWindow(w);
}

}  // namespace
