#pragma once
// A toolbar's tips kept out of the way of a menu: a top-most tip would be drawn over its entries.
#include <windows.h>

namespace tk {

// Quiet: the tip shown goes and none shows until the toolbar is quiet no more.
void SetToolbarTipsQuiet(HWND toolbar, bool quiet);

}  // namespace tk
