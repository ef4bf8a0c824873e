/*
 * Measures what a static text control draws, in layout and in pixels. DrawnTextOf reads the
 * control's text, client size and style, and FlagsOf turns the style into DrawText flags. The text
 * is then laid out with DT_CALCRECT, and painted unclipped in black on white into a top-down
 * 32-bit DIB larger than the client area. Scanning that bitmap for non-white pixels gives the ink
 * rectangle, so Fits can check both the layout and the real pixels against the client size.
 * Describe gives a one-line ASCII summary for failure messages.
 */
#include "DrawnText.h"

#include <algorithm>
#include <sstream>

namespace vtest {

namespace {

// The DrawText flags a static control of `style` draws its text with.
UINT FlagsOf(LONG style) {
  UINT flags = DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: flags |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: flags |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: break;
    // Plain assignment: a simple control draws one line and loses DT_EXPANDTABS too.
    case SS_SIMPLE: flags = DT_SINGLELINE; break;
    default: flags |= DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) flags |= DT_NOPREFIX;
  if ((style & SS_TYPEMASK) != SS_SIMPLE && (style & SS_EDITCONTROL)) flags |= DT_EDITCONTROL;
  return flags;
}

}  // namespace

DrawnText DrawnTextOf(HWND label) {
  return DrawnTextOf(label, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
}

DrawnText DrawnTextOf(HWND label, HFONT font) {
  DrawnText d;
  // One extra slot for the terminator GetWindowTextW writes, then a shrink to the count copied, so
  // Text has no trailing null.
  d.Text.resize(static_cast<size_t>(GetWindowTextLengthW(label)) + 1);
  d.Text.resize(static_cast<size_t>(
      GetWindowTextW(label, d.Text.data(), static_cast<int>(d.Text.size()))));
  RECT client{};
  GetClientRect(label, &client);
  d.Client = {client.right, client.bottom};
  const UINT flags = FlagsOf(GetWindowLongW(label, GWL_STYLE));
  if (!font) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  const int length = static_cast<int>(d.Text.size());

  HDC own = GetDC(label);
  HDC dc = CreateCompatibleDC(own);
  // Room around the client area for whatever the text would draw past it.
  const int roomX = client.right + 400, roomY = client.bottom + 400;
  BITMAPINFO info{};
  // The negative height makes the DIB top-down, so pixel row y is drawn row y, as the scan below
  // assumes.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), roomX, -roomY, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(own, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, font);
  // The width is fixed at the client width so DT_WORDBREAK wraps where the control would;
  // DT_CALCRECT sets the bottom and can widen the right for a word that cannot break.
  d.Needs = {0, 0, client.right, 0};
  DrawTextW(dc, d.Text.c_str(), length, &d.Needs, flags | DT_CALCRECT);
  RECT all{0, 0, roomX, roomY};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  RECT at = client;
  DrawTextW(dc, d.Text.c_str(), length, &at, flags | DT_NOCLIP);
  // Drawing is flushed before the bits are read directly.
  GdiFlush();
  const auto* pixel = static_cast<const DWORD*>(bits);
  // Inverted start, left at roomX and right at 0, so the first ink pixel sets all four sides.
  d.Ink = {roomX, roomY, 0, 0};
  for (int y = 0; y < roomY; ++y)
    for (int x = 0; x < roomX; ++x)
      if ((pixel[y * roomX + x] & 0xFFFFFF) != 0xFFFFFF) {
        d.Ink.left = std::min<LONG>(d.Ink.left, x);
        d.Ink.top = std::min<LONG>(d.Ink.top, y);
        d.Ink.right = std::max<LONG>(d.Ink.right, x + 1);
        d.Ink.bottom = std::max<LONG>(d.Ink.bottom, y + 1);
      }
  // A right still at 0 means no pixel was inked.
  if (d.Ink.right == 0) d.Ink = {};
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(label, own);
  return d;
}

std::string Describe(const DrawnText& d) {
  std::ostringstream s;
  s << "client " << d.Client.cx << "x" << d.Client.cy << ", laid out " << d.Needs.right << "x"
    << d.Needs.bottom << ", ink to " << d.Ink.right << "," << d.Ink.bottom << ": ";
  for (wchar_t c : d.Text) s << static_cast<char>(c < 128 ? c : '?');
  return s.str();
}

}  // namespace vtest
