/*
 * Measures how far text drawn with GDI really reaches, overhanging glyphs included, rather than
 * trusting DrawTextW's computed rectangle. Draw lays the text out with DT_CALCRECT, paints it
 * black on white into a 32-bit DIB section with slack around it, then scans the pixels for the
 * rightmost and lowest ink. WidestLine, At and FittingWidth all measure through Draw with the font
 * and flags fixed at construction. Without a device context in dc_, Draw returns a zero size.
 */
#include "toolkit/DrawnText.h"

#include <algorithm>

namespace tk {

DrawnText::DrawnText(HFONT font, UINT flags)
    : font_(font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))),
      flags_(flags & ~(DT_CALCRECT | DT_NOCLIP)) {}

DrawnText::~DrawnText() = default;

SIZE DrawnText::Draw(const std::wstring& text, int width, UINT flags) {
  if (text.empty() || !dc_.Get()) return {0, 0};
  SelectObjectScope font(dc_.Get(), font_);
  const int length = static_cast<int>(text.size());
  // A width of at least 1 keeps the rectangle valid when WidestLine passes 0.
  RECT laid{0, 0, std::max(width, 1), 0};
  DrawTextW(dc_.Get(), text.c_str(), length, &laid, flags | DT_CALCRECT);
  // Room past the laid-out area for glyphs that run over it.
  const int slackX = 16 + laid.right / 8, slackY = 16;
  const int w = std::max<int>(laid.right, width) + slackX, h = laid.bottom + slackY;
  BITMAPINFO info{};
  // The negative height makes the DIB top-down, so row y starts at pixel[y * w].
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  Bitmap bitmap(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap.Get() || !bits) return {laid.right, laid.bottom};
  SelectObjectScope surface(dc_.Get(), bitmap.Get());
  auto* pixel = static_cast<DWORD*>(bits);
  std::fill(pixel, pixel + static_cast<size_t>(w) * h, 0x00FFFFFFu);
  SetTextColor(dc_.Get(), RGB(0, 0, 0));
  SetBkMode(dc_.Get(), TRANSPARENT);
  RECT at{0, 0, std::max(width, 1), laid.bottom};
  DrawTextW(dc_.Get(), text.c_str(), length, &at, flags | DT_NOCLIP);
  // GDI must finish drawing before the bits are read.
  GdiFlush();
  SIZE reach{laid.right, laid.bottom};
  // Each row is scanned from the right only down to the current reach, so the result never falls
  // below the laid-out size and only ink past it widens it.
  for (int y = 0; y < h; ++y)
    for (int x = w - 1; x >= reach.cx; --x)
      if ((pixel[static_cast<size_t>(y) * w + x] & 0xFFFFFFu) != 0xFFFFFFu) {
        reach.cx = x + 1;
        reach.cy = std::max<LONG>(reach.cy, y + 1);
        break;
      }
  // Rows from the bottom up to the current reach; the first row with ink anywhere sets the height.
  for (int y = h - 1; y >= reach.cy; --y)
    for (int x = 0; x < w; ++x)
      if ((pixel[static_cast<size_t>(y) * w + x] & 0xFFFFFFu) != 0xFFFFFFu) {
        reach.cy = y + 1;
        break;
      }
  return reach;
}

int DrawnText::WidestLine(const std::wstring& text) {
  const UINT oneLine = (flags_ & ~(DT_WORDBREAK | DT_EDITCONTROL)) | DT_SINGLELINE;
  int widest = 0;
  // The bound includes text.size(), so a trailing newline adds an empty line, which measures 0.
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find(L'\n', at);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(at, end - at);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    widest = std::max<int>(widest, Draw(line, 0, oneLine).cx);
    at = end + 1;
  }
  return widest;
}

SIZE DrawnText::At(const std::wstring& text, int width) { return Draw(text, width, flags_); }

// Tries each width from width down to max(least, 1) and returns the first whose drawn reach fits
// in it, or width when none does.
int DrawnText::FittingWidth(const std::wstring& text, int width, int least) {
  for (int w = width; w >= std::max(least, 1); --w)
    if (At(text, w).cx <= w) return w;
  return width;
}

}  // namespace tk
