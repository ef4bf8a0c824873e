#pragma once
// The shipped program run as a user meets it: its tip of the day off for the run (the user's
// option is put back afterwards) and its update check answered by a proxy on 127.0.0.1, so that
// nothing leaves this machine.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "ProgramRun.h"

namespace e2e {

class ShippedRun {
 public:
  ShippedRun();
  ~ShippedRun();
  ShippedRun(const ShippedRun&) = delete;
  ShippedRun& operator=(const ShippedRun&) = delete;

  // Starts Varnello.exe of `folder` and waits for its main window; null when none showed.
  HWND Start(const std::wstring& folder, DWORD timeoutMs = 60000);
  ProgramRun& Run() { return run_; }
  // Once start-up is over (the update check has asked the proxy, and a moment more for a box to
  // open): the titles of the windows the program shows besides its main window.
  std::vector<std::wstring> BoxesAfterStart(HWND main);
  // Waits for a shown window of the program with this title.
  HWND WaitForWindow(const std::wstring& title, DWORD timeoutMs) const;

 private:
  LoopbackServer proxy_;
  ProgramRun run_;
  std::unique_ptr<std::wstring> tipsBefore_;  // the option as it was; null when it was not set
};

// The child of `parent` of that class and, when given, that text.
HWND FindChild(HWND parent, const wchar_t* className, const wchar_t* text = nullptr);

}  // namespace e2e
