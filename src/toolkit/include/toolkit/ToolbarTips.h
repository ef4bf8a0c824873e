#pragma once
// A toolbar's tips kept out of the way of a menu: a top-most tip would be drawn over its entries.
#include <windows.h>

namespace tk {

// Quiet: the tip shown goes and none shows until the toolbar is quiet no more.
void SetToolbarTipsQuiet(HWND toolbar, bool quiet);

// Keeps a toolbar's tips quiet for the life of a menu opened from it.
class QuietToolbarTips {
 public:
  explicit QuietToolbarTips(HWND toolbar) : toolbar_(toolbar) {
    SetToolbarTipsQuiet(toolbar_, true);
  }
  ~QuietToolbarTips() {
    if (toolbar_ && IsWindow(toolbar_)) SetToolbarTipsQuiet(toolbar_, false);
  }
  QuietToolbarTips(const QuietToolbarTips&) = delete;
  QuietToolbarTips& operator=(const QuietToolbarTips&) = delete;

 private:
  HWND toolbar_;
};

}  // namespace tk
