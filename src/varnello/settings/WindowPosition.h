#pragma once
// The main window's place in the settings file: its restored rectangle in twips and whether it
// was maximised. A minimised window is kept by its restored place.
#include <windows.h>

#include <optional>

#include "toolkit/SettingRecords.h"

namespace varnello {

struct WindowPlace {
  double Top = 0;
  double Left = 0;
  std::optional<double> Width;  // twips; none keeps the window's own size
  std::optional<double> Height;
  bool Maximised = false;
};

// Whether a stored Top (twips) is where the system parks a minimised window (-32000 pixels), or
// the value older files wrote for it (-48000 twips). Any other Top, negative too, is a place:
// a window may stand partly above the screen or on a monitor above the main one.
bool IsMinimisedTop(double topTwips);

// The "ProgramPosition" record of the window as it stands; a window not shown (not yet, or no
// longer: hidden in the tray) is maximised when `showMaximised` says it will be.
tk::SettingRecord WindowPositionRecord(HWND window, bool showMaximised);

// Gives the window its restored rectangle (never smaller than the window allows, never off
// every monitor). A hidden window keeps its state; `showMaximised` says how to show it.
void PlaceWindow(HWND window, const WindowPlace& place, bool& showMaximised);

}  // namespace varnello
