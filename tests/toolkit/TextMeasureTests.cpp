#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/DrawnText.h"
#include "toolkit/Gdi.h"
#include "toolkit/TextMeasure.h"

namespace {

// The cached widths must agree with GDI's own measurement of the same text.
TEST(TextMeasure, AgreesWithGdiForEveryKindOfText) {
  tk::Font font(CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                            DEFAULT_PITCH, L"Arial"));
  tk::TextMeasure measure;
  measure.SetFont(font.Get());
  tk::MemoryDc dc;
  tk::SelectObjectScope use(dc.Get(), font.Get());
  const std::wstring texts[] = {L"",
                                L"notes.txt",
                                L"3,000,000,000",
                                L"WWW iii MMM",
                                L"\u00fcml\u00e4ut \u00e9t\u00e9",
                                L"e\u0301 combining",
                                L"\u6587\u4ef6.txt",
                                L"emoji \U0001F600"};
  for (const auto& t : texts) {
    SIZE size{};
    GetTextExtentPoint32W(dc.Get(), t.c_str(), static_cast<int>(t.size()), &size);
    EXPECT_EQ(measure.Width(t), size.cx) << t.size();
    EXPECT_EQ(measure.Width(t), size.cx) << "cached " << t.size();
  }
}

}  // namespace

namespace {

// Where ExtTextOut puts ink for `text` drawn at x = 0: one past its rightmost inked column.
int InkRight(HFONT font, const std::wstring& text) {
  constexpr int kW = 2000, kH = 60;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kW, -kH, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  tk::MemoryDc dc;
  tk::Bitmap bitmap(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  tk::SelectObjectScope surface(dc.Get(), bitmap.Get());
  tk::SelectObjectScope use(dc.Get(), font);
  auto* pixel = static_cast<DWORD*>(bits);
  std::fill(pixel, pixel + kW * kH, 0x00FFFFFFu);
  SetBkMode(dc.Get(), TRANSPARENT);
  TextOutW(dc.Get(), 0, 0, text.c_str(), static_cast<int>(text.size()));
  GdiFlush();
  int right = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = kW - 1; x >= right; --x)
      if ((pixel[y * kW + x] & 0xFFFFFFu) != 0xFFFFFFu) {
        right = x + 1;
        break;
      }
  return right;
}

// A line is as wide as what is drawn of it, wherever the drawn glyphs run past the widths the
// font reports; a wrapped text gets a width at which all it draws stays inside.
TEST(DrawnText, MeasuresWhatIsDrawn) {
  tk::Font font(CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH, L"Arial"));
  const UINT flags = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
  tk::DrawnText drawn(font.Get(), flags);
  const std::wstring lines[] = {
      L"mmmmmmmmmmmmmmmmmmmm", L"Do you wish to save these changes now? (Choose 'No' to lose your changes.)",
      L"Folders of the same name are merged, and the files in them that have the same names are "
      L"replaced.",
      L"iiiiiiii lllll"};
  for (const auto& line : lines) {
    EXPECT_GE(drawn.WidestLine(line), InkRight(font.Get(), line)) << line.size();
    // A word broken inside is laid out by the reported widths on every line: no width holds it.
    if (line.find(L' ') == std::wstring::npos) continue;
    const std::wstring text = line + L"\r\n\r\n" + line + L" " + line;
    const int width = drawn.WidestLine(line) * 3 / 4;
    const int fits = drawn.FittingWidth(text, width, width - width / 10);
    EXPECT_LE(fits, width);
    EXPECT_LE(drawn.At(text, fits).cx, fits) << line.size();
  }
}

}  // namespace
