#pragma once
// Measures text as DrawText draws it in one font. The glyphs drawn can run wider than the
// widths the font reports (Wine draws a run of "m" a tenth wider than it measures), so each
// measure also draws the text, unclipped, and takes where its ink ends.
#include <windows.h>

#include <string>

#include "toolkit/Gdi.h"

namespace tk {

class DrawnText {
 public:
  // `flags`: the DrawText flags the control showing the text draws with.
  DrawnText(HFONT font, UINT flags);
  ~DrawnText();
  DrawnText(const DrawnText&) = delete;
  DrawnText& operator=(const DrawnText&) = delete;

  // The widest line of `text`, drawn unwrapped.
  int WidestLine(const std::wstring& text);
  // `text` laid out at `width`: how wide and high it reaches, ink included.
  SIZE At(const std::wstring& text, int width);
  // The greatest width from `width` down to `least` at which `text` drawn stays inside it;
  // `width` when none does.
  int FittingWidth(const std::wstring& text, int width, int least);

 private:
  SIZE Draw(const std::wstring& text, int width, UINT flags);
  MemoryDc dc_;
  HFONT font_;
  UINT flags_;
};

}  // namespace tk
