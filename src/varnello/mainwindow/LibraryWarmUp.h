#pragma once
// The libraries the main window binds on its first call into them, loaded on a thread of their
// own while the splash plays: the program starts with only what the splash needs, and neither
// the splash's ticks nor the tick that loads the main window wait for a library to load.
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace varnello {

class LibraryWarmUp {
 public:
  // Starts loading `libraries` (names or full paths), then asks the shell its first question
  // about a file, which builds its type and icon tables. A library that cannot load is left to
  // the call that needs it, which reports it.
  explicit LibraryWarmUp(std::vector<std::wstring> libraries);
  // Waits for the thread, then lets the libraries go; whatever is in use stays loaded.
  ~LibraryWarmUp();
  LibraryWarmUp(const LibraryWarmUp&) = delete;
  LibraryWarmUp& operator=(const LibraryWarmUp&) = delete;

  bool Done() const { return done_.load(std::memory_order_acquire); }

 private:
  void Run();

  std::vector<std::wstring> libraries_;
  std::vector<HMODULE> modules_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace varnello
