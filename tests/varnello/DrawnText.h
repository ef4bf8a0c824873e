#pragma once
// What a static text control draws: its own text in its own font (WM_GETFONT) with the flags
// its style gives, laid out at its client width. Drawn unclipped, so any ink past the client
// area is text the control cuts.
#include <windows.h>

#include <string>

namespace vtest {

struct DrawnText {
  std::wstring Text;
  SIZE Client{};    // the control's client area
  RECT Needs{};     // the text laid out at the client width (DT_CALCRECT)
  RECT Ink{};       // where the unclipped text puts ink; empty without ink
  bool Fits() const {
    return Needs.right <= Client.cx && Needs.bottom <= Client.cy && Ink.right <= Client.cx &&
           Ink.bottom <= Client.cy;
  }
};

DrawnText DrawnTextOf(HWND label);
// The same in `font`, for a control of another process (its font handle is not ours).
DrawnText DrawnTextOf(HWND label, HFONT font);
std::string Describe(const DrawnText& d);

}  // namespace vtest
