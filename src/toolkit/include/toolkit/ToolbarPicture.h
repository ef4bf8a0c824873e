#pragma once
// The picture a toolbar drew, kept while nothing it shows has changed.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "toolkit/Gdi.h"

namespace tk {

// The platform's toolbar takes milliseconds per paint under Wine, and a layout repaints every
// toolbar though its buttons stay as they were. The toolbar paints into a picture that is kept
// until a message that may change its buttons reaches it, or the background behind them
// changes; a wider or narrower bar shows the same buttons on the background it has now.
class ToolbarPicture {
 public:
  ToolbarPicture() = default;
  ToolbarPicture(const ToolbarPicture&) = delete;
  ToolbarPicture& operator=(const ToolbarPicture&) = delete;
  // `original` is the toolbar's own procedure, which draws the buttons.
  void Attach(HWND toolbar, WNDPROC original);
  // Every message of the toolbar passes here first (through the toolkit's own procedure, not
  // the platform's subclassing, which under Wine asks the window system for each message);
  // true when it was answered here.
  bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Something no message shows changed (the images behind an image list's indexes).
  void Forget() { kept_ = false; }

 private:
  LRESULT Original(UINT msg, WPARAM wParam, LPARAM lParam) const;
  void Paint();
  bool MakeSurfaces(int width, int height);
  bool KeptFits() const;

  HWND toolbar_ = nullptr;
  WNDPROC original_ = nullptr;
  MemoryDc backDc_, faceDc_;
  Bitmap back_, face_;  // the background alone, and with the buttons drawn over it
  std::uint32_t* backBits_ = nullptr;
  std::uint32_t* faceBits_ = nullptr;
  int width_ = 0, height_ = 0;
  // The last picture drawn: its background, the buttons over it, and how far right they reach.
  std::vector<std::uint32_t> keptBack_, keptFace_;
  int keptWidth_ = 0, keptHeight_ = 0, buttonsRight_ = 0;
  bool kept_ = false;
};

}  // namespace tk
