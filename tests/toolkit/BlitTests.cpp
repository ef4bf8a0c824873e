/*
 * Checks the toolkit's colour-keyed drawing routines pixel by pixel: CreateMaskBitmap, ChromaBlt,
 * TransBlt, DrawTransparentScaled and KeyedPicture. Pictures and expected results are grids of
 * letters that kPalette maps to colours. Canvas paints a grid into a bitmap selected in a memory
 * DC, and Pixels reads it back as a grid, so a blended or unknown colour shows up as '?'. Most
 * drawing tests repeat over 32-bit and 24-bit DIB sections and a screen-compatible bitmap, and run
 * ChromaBlt both with and without its buffer. They also check that the source and the DC's colours
 * and stretch mode come back unchanged. The last test counts GDI objects to show that no call
 * keeps one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/Gdi.h"
#include "toolkit/TransparentBlt.h"

namespace {

using Rows = std::vector<std::string>;

// This key is near white; a source pixel must match it in all three channels to count as
// transparent.
constexpr COLORREF kIconKey = RGB(253, 254, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// One letter per colour, so that pictures and expected results read as small grids.
struct PaletteEntry {
  char letter;
  COLORREF colour;
};
// Every colour here must be distinct, since Letter returns the first entry whose colour matches.
constexpr PaletteEntry kPalette[] = {
    {'k', kIconKey},            // the icon key
    {'n', RGB(253, 254, 254)},  // one step off the icon key: opaque
    {'g', kGreen},              // the picture key
    {'R', RGB(255, 0, 0)},      {'B', RGB(0, 0, 255)},     {'W', RGB(255, 255, 255)},
    {'X', RGB(0, 0, 0)},        {'Y', RGB(200, 180, 20)},  {'m', RGB(255, 0, 255)},
    {'C', RGB(0, 255, 255)},    {'y', RGB(255, 255, 0)},
    // destination colours
    {'a', RGB(10, 20, 30)},     {'b', RGB(90, 60, 30)},    {'c', RGB(30, 120, 200)},
};

COLORREF Colour(char letter) {
  for (const auto& e : kPalette)
    if (e.letter == letter) return e.colour;
  // An unknown letter fails the test and paints black instead of stopping the test.
  ADD_FAILURE() << "no colour for '" << letter << "'";
  return 0;
}

char Letter(COLORREF colour) {
  for (const auto& e : kPalette)
    if (e.colour == colour) return e.letter;
  // Returns '?' for any colour outside the palette, such as a mix of two entries.
  return '?';
}

enum class Format { Dib32, Dib24, ScreenDdb };

const char* Name(Format f) {
  switch (f) {
    case Format::Dib32: return "32-bit DIB";
    case Format::Dib24: return "24-bit DIB";
    case Format::ScreenDdb: return "screen bitmap";
  }
  return "?";
}

tk::Bitmap MakeBitmap(int width, int height, Format format) {
  if (format == Format::ScreenDdb) {
    HDC screen = GetDC(nullptr);
    // A screen-compatible bitmap takes the screen's format, whatever depth that is.
    tk::Bitmap bitmap(CreateCompatibleBitmap(screen, width, height));
    ReleaseDC(nullptr, screen);
    return bitmap;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so row 0 of a grid is the top row.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = format == Format::Dib32 ? 32 : 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return tk::Bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

void Paint(HDC dc, const Rows& rows) {
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) SetPixel(dc, x, y, Colour(rows[y][x]));
}

Rows Read(HDC dc, int width, int height) {
  Rows rows(height, std::string(width, '?'));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rows[y][x] = Letter(GetPixel(dc, x, y));
  return rows;
}

// A picture in a bitmap that is selected nowhere.
tk::Bitmap Picture(const Rows& rows, Format format = Format::Dib32) {
  // The width comes from the first row, so all rows are expected to be that long.
  tk::Bitmap bitmap = MakeBitmap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), format);
  tk::MemoryDc dc;
  // Locals are destroyed in reverse order, so `select` ends before `dc` does and before the bitmap
  // is handed back, which leaves the bitmap selected nowhere.
  tk::SelectObjectScope select(dc.Get(), bitmap.Get());
  Paint(dc.Get(), rows);
  return bitmap;
}

Rows ReadPicture(HBITMAP picture) {
  BITMAP info{};
  // GetObjectW supplies only the size; the pixels are read through a DC the bitmap is selected
  // into.
  GetObjectW(picture, sizeof info, &info);
  tk::MemoryDc dc;
  tk::SelectObjectScope select(dc.Get(), picture);
  return Read(dc.Get(), info.bmWidth, info.bmHeight);
}

// A picture in a memory DC, drawn from a grid of colour letters.
class Canvas {
 public:
  // Members are built in declaration order. dc_ is default-made before bitmap_, and select_ needs
  // both, so it comes last. Destruction runs the other way, so the bitmap is deselected before it
  // and the DC are deleted.
  explicit Canvas(const Rows& rows, Format format = Format::Dib32)
      : width_(static_cast<int>(rows[0].size())),
        height_(static_cast<int>(rows.size())),
        bitmap_(MakeBitmap(width_, height_, format)),
        select_(dc_.Get(), bitmap_.Get()) {
    // Uses EXPECT because a constructor cannot return early; a failed select is reported, and the
    // reads that follow it mean nothing.
    EXPECT_TRUE(select_.Ok()) << Name(format);
    Paint(dc_.Get(), rows);
  }
  HDC Dc() const { return dc_.Get(); }
  Rows Pixels() const { return Read(dc_.Get(), width_, height_); }

 private:
  int width_;
  int height_;
  tk::MemoryDc dc_;
  tk::Bitmap bitmap_;
  tk::SelectObjectScope select_;
};

// The bits of a 1-bit bitmap as '1' and '0', rows top to bottom.
Rows MaskBits(HBITMAP mask) {
  BITMAP info{};
  // Anything other than a 1-bit bitmap yields a one-line grid that cannot equal any expected mask.
  if (!GetObjectW(mask, sizeof info, &info) || info.bmBitsPixel != 1) return {"not a 1-bit bitmap"};
  std::vector<unsigned char> bits(static_cast<size_t>(info.bmWidthBytes) * info.bmHeight);
  GetBitmapBits(mask, static_cast<LONG>(bits.size()), bits.data());
  Rows rows(info.bmHeight, std::string(info.bmWidth, '0'));
  // Each row is bmWidthBytes long, and bits run most significant first: pixel 9 of a row is byte
  // 1, bit 0x40.
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x)
      if (bits[y * info.bmWidthBytes + x / 8] & (0x80 >> (x % 8))) rows[y][x] = '1';
  return rows;
}

// Each row shifts the a-b-c pattern by one, so a pixel drawn one place off shows as a wrong
// letter.
const Rows kDest6x5 = {"abcabc", "bcabca", "cabcab", "abcabc", "bcabca"};

// ---------------------------------------------------------------------------------------------

TEST(BlitMask, MarksExactlyTheKeyPixelsOfTheArea) {
  const Rows source = {"kRnBk", "XkWkY", "kkRkk"};
  struct Case {
    const char* name;
    int x, y, width, height;
    COLORREF key;
    Rows expected;
  };
  // A 1 marks a key pixel: source row 0 "kRnBk" gives "10001", because 'n' is one step off the
  // key. The inner 3 x 2 area from (1, 1) holds "kWk" and "kRk", both giving "101". With black as
  // the key, the 2 x 2 area from (0, 1) holds "Xk" and "kk", giving "10" and "00".
  const Case cases[] = {
      {"whole source, icon key", 0, 0, 5, 3, kIconKey, {"10001", "01010", "11011"}},
      {"inner area", 1, 1, 3, 2, kIconKey, {"101", "101"}},
      {"black key", 0, 1, 2, 2, RGB(0, 0, 0), {"10", "00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas src(source);
    // A distinct background colour, checked below, shows whether the routine leaves it changed.
    SetBkColor(src.Dc(), RGB(7, 8, 9));
    tk::Bitmap mask(tk::CreateMaskBitmap(src.Dc(), c.x, c.y, c.width, c.height, c.key));
    ASSERT_TRUE(mask);
    BITMAP info{};
    GetObjectW(mask.Get(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    EXPECT_EQ(MaskBits(mask.Get()), c.expected);
    EXPECT_EQ(GetBkColor(src.Dc()), RGB(7, 8, 9)) << "source background colour not restored";
    // The caller gets a mask that is selected nowhere.
    tk::MemoryDc dc;
    tk::SelectObjectScope select(dc.Get(), mask.Get());
    EXPECT_TRUE(select.Ok());
  }
}

TEST(BlitMask, NoMaskForAnEmptySizeOrWithoutASource) {
  Canvas src({"kRk", "RkR"});
  // Each size is zero or negative in at least one dimension.
  const int sizes[][2] = {{0, 2}, {3, 0}, {0, 0}, {-1, 2}, {3, -2}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s[0] << " x " << s[1]);
    EXPECT_EQ(tk::CreateMaskBitmap(src.Dc(), 0, 0, s[0], s[1], kIconKey), nullptr);
  }
  EXPECT_EQ(tk::CreateMaskBitmap(nullptr, 0, 0, 3, 2, kIconKey), nullptr);
}

// ---------------------------------------------------------------------------------------------

struct ChromaCase {
  const char* name;
  Rows source;
  int xSrc, ySrc, widthSrc, heightSrc;
  Rows dest;
  int xDest, yDest, widthDest, heightDest;
  COLORREF key;
  Rows expected;
};

// In the first case, source row 0 "kRnk" lands on destination row 1 "bcabca" from column 1. The
// two k pixels keep 'c' and 'c', giving "bcRnca". With black as the key, the X pixel keeps the
// destination and k is drawn. Stretching 3 x 2 to 6 x 4 doubles each pixel, so "kRk" over "abcabc"
// gives "abRRbc".
const ChromaCase kChromaCases[] = {
    {"same size at an offset",
     {"kRnk", "XkWY", "kkBk"}, 0, 0, 4, 3,
     kDest6x5, 1, 1, 4, 3, kIconKey,
     {"abcabc", "bcRnca", "cXbWYb", "abcBbc", "bcabca"}},
    {"from inside the source",
     {"WWWWW", "WkRkW", "WBkXW"}, 1, 1, 3, 2,
     {"abca", "bcab", "cabc"}, 1, 0, 3, 2, kIconKey,
     {"abRa", "bBaX", "cabc"}},
    {"black as the key",
     {"kRnk", "XkWY", "kkBk"}, 0, 0, 4, 3,
     kDest6x5, 1, 1, 4, 3, RGB(0, 0, 0),
     {"abcabc", "bkRnka", "cakWYb", "akkBkc", "bcabca"}},
    {"stretched twice the size",
     {"kRk", "BkX"}, 0, 0, 3, 2,
     {"abcabc", "bcabca", "cabcab", "abcabc"}, 0, 0, 6, 4, kIconKey,
     {"abRRbc", "bcRRca", "BBbcXX", "BBcaXX"}},
};

TEST(BlitChroma, KeyPixelsKeepTheDestinationOthersTakeTheSource) {
  for (const Format format : {Format::Dib32, Format::Dib24, Format::ScreenDdb}) {
    for (const bool useBuffer : {false, true}) {
      for (const auto& c : kChromaCases) {
        SCOPED_TRACE(testing::Message() << c.name << ", " << Name(format) << (useBuffer ? ", buffered" : ""));
        Canvas src(c.source, format);
        Canvas dest(c.dest, format);
        ASSERT_TRUE(tk::ChromaBlt(dest.Dc(), c.xDest, c.yDest, c.widthDest, c.heightDest, src.Dc(), c.xSrc,
                                  c.ySrc, c.widthSrc, c.heightSrc, c.key, useBuffer));
        EXPECT_EQ(dest.Pixels(), c.expected);
        EXPECT_EQ(src.Pixels(), c.source) << "the source was changed";
      }
    }
  }
}

// The destination's own text and background colours must not colour the mask.
TEST(BlitChroma, PutsBackTheColoursAndStretchModeItChanged) {
  struct Case {
    int widthDest;
    Rows expected;
  };
  // Width 8 doubles each column: "kRnk" becomes "kkRRnnkk", which over "abcabcab" gives
  // "abRRnnab".
  const Case cases[] = {{4, {"aRnabcab", "XcWYcabc"}}, {8, {"abRRnnab", "XXabWWYY"}}};
  for (const bool useBuffer : {false, true}) {
    for (const auto& [widthDest, expected] : cases) {
      SCOPED_TRACE(testing::Message() << "width " << widthDest << (useBuffer ? ", buffered" : ""));
      Canvas src({"kRnk", "XkWY"});
      Canvas dest({"abcabcab", "bcabcabc"});
      // Unusual text and background colours and HALFTONE are set on the destination, and a
      // background colour on the source; each is checked to come back after the draw.
      SetTextColor(dest.Dc(), RGB(1, 2, 3));
      SetBkColor(dest.Dc(), RGB(4, 5, 6));
      SetStretchBltMode(dest.Dc(), HALFTONE);
      SetBkColor(src.Dc(), RGB(7, 8, 9));
      ASSERT_TRUE(tk::ChromaBlt(dest.Dc(), 0, 0, widthDest, 2, src.Dc(), 0, 0, 4, 2, kIconKey, useBuffer));
      EXPECT_EQ(dest.Pixels(), expected);
      EXPECT_EQ(GetTextColor(dest.Dc()), RGB(1, 2, 3));
      EXPECT_EQ(GetBkColor(dest.Dc()), RGB(4, 5, 6));
      EXPECT_EQ(GetStretchBltMode(dest.Dc()), HALFTONE);
      EXPECT_EQ(GetBkColor(src.Dc()), RGB(7, 8, 9));
    }
  }
}

// Shrinking merges source pixels. Whatever stretch mode the destination has, each pixel must end
// up as the destination's or as one of the opaque source pixels it covers, never a mix.
TEST(BlitChroma, ShrinkingShowsOnlySourceOrDestinationColours) {
  // Each destination pixel covers a 2 x 2 source block. Pixel 0 covers "kR" over "Rk", so 'a' or
  // 'R' is allowed. Pixel 2 covers only key pixels, so only its own 'c' is allowed.
  const Rows source = {"kRkRkkRR", "RkRkkkBB"};
  const std::string dest = "abca";
  for (const int mode : {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR, HALFTONE}) {
    for (const bool useBuffer : {false, true}) {
      SCOPED_TRACE(testing::Message() << "stretch mode " << mode << (useBuffer ? ", buffered" : ""));
      Canvas src(source);
      Canvas dst({dest});
      SetStretchBltMode(dst.Dc(), mode);
      ASSERT_TRUE(tk::ChromaBlt(dst.Dc(), 0, 0, 4, 1, src.Dc(), 0, 0, 8, 2, kIconKey, useBuffer));
      const std::string got = dst.Pixels()[0];
      for (int i = 0; i < 4; ++i) {
        std::string allowed(1, dest[i]);
        for (const auto& row : source)
          for (int x = 2 * i; x < 2 * i + 2; ++x)
            if (row[x] != 'k') allowed += row[x];
        EXPECT_NE(allowed.find(got[i]), std::string::npos)
            << "pixel " << i << " is '" << got[i] << "', not one of \"" << allowed << '"';
      }
      EXPECT_EQ(GetStretchBltMode(dst.Dc()), mode);
    }
  }
}

TEST(BlitChroma, FailsAndDrawsNothingForAnEmptySize) {
  struct Case {
    const char* name;
    int widthDest, heightDest, widthSrc, heightSrc;
    bool buffered;
  };
  // Bad source sizes are tried both ways, while bad destination sizes are tried only with the
  // buffer.
  const Case cases[] = {
      {"no source width", 4, 2, 0, 2, false},   {"no source width", 4, 2, 0, 2, true},
      {"negative source height", 4, 2, 4, -2, false}, {"negative source height", 4, 2, 4, -2, true},
      {"no destination width", 0, 2, 4, 2, true},     {"negative destination height", 4, -1, 4, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.buffered ? ", buffered" : ""));
    Canvas src({"RRRR", "RRRR"});
    Canvas dest({"abca", "bcab"});
    SetTextColor(dest.Dc(), RGB(1, 2, 3));
    SetBkColor(dest.Dc(), RGB(4, 5, 6));
    EXPECT_FALSE(tk::ChromaBlt(dest.Dc(), 0, 0, c.widthDest, c.heightDest, src.Dc(), 0, 0, c.widthSrc,
                               c.heightSrc, kIconKey, c.buffered));
    // A failed call must leave the pixels and the DC's colours as they were.
    EXPECT_EQ(dest.Pixels(), (Rows{"abca", "bcab"}));
    EXPECT_EQ(GetTextColor(dest.Dc()), RGB(1, 2, 3));
    EXPECT_EQ(GetBkColor(dest.Dc()), RGB(4, 5, 6));
  }
}

TEST(BlitChroma, FailsWithoutASourceOrADestination) {
  for (const bool useBuffer : {false, true}) {
    SCOPED_TRACE(useBuffer ? "buffered" : "direct");
    Canvas src({"RkR"});
    Canvas dest({"abc"});
    EXPECT_FALSE(tk::ChromaBlt(nullptr, 0, 0, 3, 1, src.Dc(), 0, 0, 3, 1, kIconKey, useBuffer));
    EXPECT_FALSE(tk::ChromaBlt(dest.Dc(), 0, 0, 3, 1, nullptr, 0, 0, 3, 1, kIconKey, useBuffer));
    EXPECT_EQ(dest.Pixels(), (Rows{"abc"}));
  }
}

// ---------------------------------------------------------------------------------------------

TEST(BlitTrans, KeyPixelsKeepTheDestinationOthersTakeTheSource) {
  // TransBlt takes the source from (0, 0) and draws it at (1, 1), 4 x 2, so row 0 "kWXR" over
  // "bcabc" gives "bcWXR". With white as the key, the k pixels become opaque and show, while W
  // keeps the destination.
  const Rows source = {"kWXR", "XkBW"};
  const Rows dest = {"abcab", "bcabc", "cabca"};
  struct Case {
    const char* name;
    COLORREF key;
    Rows expected;
  };
  const Case cases[] = {
      {"icon key", kIconKey, {"abcab", "bcWXR", "cXbBW"}},
      {"white key", RGB(255, 255, 255), {"abcab", "bkaXR", "cXkBa"}},
      {"black key", RGB(0, 0, 0), {"abcab", "bkWbR", "cakBW"}},
  };
  for (const Format format : {Format::Dib32, Format::Dib24, Format::ScreenDdb}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << Name(format));
      Canvas src(source, format);
      Canvas dst(dest, format);
      // The key is copied because TransBlt takes it by reference and `c` is const.
      COLORREF key = c.key;
      tk::TransBlt(dst.Dc(), src.Dc(), 1, 1, 4, 2, key);
      EXPECT_EQ(dst.Pixels(), c.expected);
      EXPECT_EQ(src.Pixels(), source) << "the source was changed";
    }
  }
}

// The key variable gets back the key the source held, not the source's old background colour,
// so it can be passed again unchanged.
TEST(BlitTrans, KeyComesBackUnchangedAndSourceKeepsItsBackground) {
  Canvas src({"kR", "Rk"});
  SetBkColor(src.Dc(), RGB(7, 8, 9));
  COLORREF key = kIconKey;
  // Both passes use the same variable, so the key handed back must work as the key again.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(testing::Message() << "pass " << pass);
    Canvas dst({"ab", "ca"});
    tk::TransBlt(dst.Dc(), src.Dc(), 0, 0, 2, 2, key);
    EXPECT_EQ(key, kIconKey);
    EXPECT_EQ(GetBkColor(src.Dc()), RGB(7, 8, 9));
    EXPECT_EQ(dst.Pixels(), (Rows{"aR", "Ra"}));
  }
}

TEST(BlitTrans, EmptySizeOrNoSourceDrawsNothing) {
  Canvas src({"RR", "RR"});
  Canvas dst({"ab", "ca"});
  // Each size has a zero or negative width or height.
  const int sizes[][2] = {{0, 2}, {2, 0}, {-2, 2}, {2, -1}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s[0] << " x " << s[1]);
    COLORREF key = kIconKey;
    tk::TransBlt(dst.Dc(), src.Dc(), 0, 0, s[0], s[1], key);
    EXPECT_EQ(dst.Pixels(), (Rows{"ab", "ca"}));
    EXPECT_EQ(key, kIconKey);
  }
  COLORREF key = kIconKey;
  // A null source draws nothing either.
  tk::TransBlt(dst.Dc(), nullptr, 0, 0, 2, 2, key);
  EXPECT_EQ(dst.Pixels(), (Rows{"ab", "ca"}));
}

// ---------------------------------------------------------------------------------------------

TEST(BlitPicture, AtItsOwnSizeGreenShowsTheDestination) {
  const Rows picture = {"gRgB", "XggW", "RBgg"};
  // Drawn at (2, 1), picture row 0 "gRgB" over "bcabca" gives "bcaRcB", with the g pixels keeping
  // 'a' and 'c'.
  const Rows expected = {"abcabc", "bcaRcB", "caXcaW", "abRBbc", "bcabca"};
  // A zero width or height means the picture's own size in that dimension, so all four sizes draw
  // the same 4 x 3.
  const int sizes[][2] = {{0, 0}, {4, 3}, {0, 3}, {4, 0}};
  for (const Format format : {Format::Dib32, Format::ScreenDdb}) {
    for (const auto& s : sizes) {
      SCOPED_TRACE(testing::Message() << s[0] << " x " << s[1] << ", " << Name(format));
      tk::Bitmap pic = Picture(picture, format);
      Canvas dest(kDest6x5, format);
      ASSERT_TRUE(tk::DrawTransparentScaled(pic.Get(), dest.Dc(), 2, 1, s[0], s[1], SRCCOPY));
      EXPECT_EQ(dest.Pixels(), expected);
      // Reading it back selects it into another DC, which fails while it is still selected.
      EXPECT_EQ(ReadPicture(pic.Get()), picture);
    }
  }
}

// Made ready once and drawn again and again, in two places: the same pixels as a single draw,
// the destination kept under the green, and the picture left as it was.
TEST(BlitPicture, AKeyedPictureDrawsWhatADrawAtItsOwnSizeDraws) {
  const Rows picture = {"gRgB", "XggW", "RBgg"};
  const Rows expected = {"abcabc", "bcaRcB", "caXcaW", "abRBbc", "bcabca"};
  for (const Format format : {Format::Dib32, Format::ScreenDdb}) {
    SCOPED_TRACE(Name(format));
    tk::Bitmap pic = Picture(picture, format);
    Canvas dest(kDest6x5, format);
    tk::KeyedPicture keyed;
    // Prepare reads the picture once, and the picture itself must stay unchanged.
    ASSERT_TRUE(keyed.Prepare(pic.Get(), dest.Dc()));
    EXPECT_EQ(ReadPicture(pic.Get()), picture);
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(keyed.Draw(dest.Dc(), 2, 1));
      EXPECT_EQ(dest.Pixels(), expected);
    }
    Canvas other(kDest6x5, format);
    ASSERT_TRUE(keyed.Draw(other.Dc(), 0, 2));
    // At (0, 2) the same rows land lower: "gRgB" over "cabcab" gives "cRbBab".
    EXPECT_EQ(other.Pixels(), (Rows{"abcabc", "bcabca", "cRbBab", "XbcWbc", "RBabca"}));
  }
  tk::KeyedPicture none;
  // Preparing from null fails, and Draw on an unprepared KeyedPicture fails and leaves the
  // destination alone.
  EXPECT_FALSE(none.Prepare(nullptr));
  Canvas dest({"abc", "bca"});
  EXPECT_FALSE(none.Draw(dest.Dc(), 0, 0));
  EXPECT_EQ(dest.Pixels(), (Rows{"abc", "bca"}));
}

TEST(BlitPicture, AtAnotherSizeStretchesAllOfItWithTheRasterOperation) {
  const Rows picture = {"gR", "BX"};
  struct Case {
    const char* name;
    int width, height;
    DWORD rop;
    Rows expected;
  };
  // At a size other than its own, every pixel goes through the raster operation, green included.
  // Copied, g shows as 'g'. With NOTSRCCOPY, green, red, blue and black turn magenta, cyan, yellow
  // and white. A height of 0 keeps the picture's own 2 rows.
  const Case cases[] = {
      {"twice, copied", 4, 4, SRCCOPY, {"abcabc", "bggRRa", "cggRRb", "aBBXXc", "bBBXXa"}},
      {"twice, inverted", 4, 4, NOTSRCCOPY, {"abcabc", "bmmCCa", "cmmCCb", "ayyWWc", "byyWWa"}},
      {"twice as wide", 4, 0, SRCCOPY, {"abcabc", "bggRRa", "cBBXXb", "abcabc", "bcabca"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tk::Bitmap pic = Picture(picture);
    Canvas dest(kDest6x5);
    // An uncommon stretch mode is set here, and it is checked below to be put back.
    SetStretchBltMode(dest.Dc(), BLACKONWHITE);
    ASSERT_TRUE(tk::DrawTransparentScaled(pic.Get(), dest.Dc(), 1, 1, c.width, c.height, c.rop));
    EXPECT_EQ(dest.Pixels(), c.expected);
    EXPECT_EQ(GetStretchBltMode(dest.Dc()), BLACKONWHITE);
    EXPECT_EQ(ReadPicture(pic.Get()), picture);
  }
}

TEST(BlitPicture, FailsWithoutAUsablePicture) {
  Canvas dest({"abc", "bca"});
  EXPECT_FALSE(tk::DrawTransparentScaled(nullptr, dest.Dc(), 0, 0, 0, 0, SRCCOPY));

  tk::Brush brush(CreateSolidBrush(RGB(1, 2, 3)));
  // A brush handle passed as a bitmap must be rejected.
  EXPECT_FALSE(tk::DrawTransparentScaled(reinterpret_cast<HBITMAP>(brush.Get()), dest.Dc(), 0, 0, 0, 0,
                                         SRCCOPY));

  // A bitmap can be selected into one DC at a time: one that is in use cannot be drawn.
  tk::Bitmap pic = Picture({"RB", "BR"});
  {
    tk::MemoryDc holder;
    tk::SelectObjectScope held(holder.Get(), pic.Get());
    ASSERT_TRUE(held.Ok());
    // Both the own-size path and the stretching path refuse a bitmap that is still selected
    // elsewhere.
    EXPECT_FALSE(tk::DrawTransparentScaled(pic.Get(), dest.Dc(), 0, 0, 0, 0, SRCCOPY));
    EXPECT_FALSE(tk::DrawTransparentScaled(pic.Get(), dest.Dc(), 0, 0, 3, 2, SRCCOPY));
  }
  EXPECT_EQ(dest.Pixels(), (Rows{"abc", "bca"}));
}

// ---------------------------------------------------------------------------------------------

// GDI objects held by this process. Wine's GetGuiResources answers 0 (not implemented); there
// the count is taken from the other side: how many brushes can still be made before GDI's handle
// table is full. Either way the difference of two readings is the number of objects kept.
long GdiObjectsHeld() {
  // A nonzero answer from GetGuiResources is used as it is.
  if (const DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return static_cast<long>(n);
  std::vector<HBRUSH> brushes;
  while (HBRUSH b = CreateSolidBrush(RGB(1, 2, 3))) brushes.push_back(b);
  for (HBRUSH b : brushes) DeleteObject(b);
  // The count is negative so that differences keep their sign. If 5000 brushes could be made,
  // keeping one more object leaves room for 4999, and -4999 - -5000 = 1.
  return -static_cast<long>(brushes.size());
}

TEST(BlitResources, NoPathKeepsAGdiObject) {
  Canvas src({"kRnk", "XkWY", "kkBk"});
  Canvas dest(kDest6x5);
  tk::Bitmap pic = Picture({"gRgB", "XggW", "RBgg"});
  tk::MemoryDc holder;  // holds `inUse`, which then cannot be drawn

  tk::Bitmap inUse = Picture({"gR"});
  tk::SelectObjectScope held(holder.Get(), inUse.Get());
  ASSERT_TRUE(held.Ok());

  // The reading must see a single kept object, or it proves nothing.
  {
    const long before = GdiObjectsHeld();
    tk::Brush kept(CreateSolidBrush(RGB(9, 9, 9)));
    ASSERT_EQ(GdiObjectsHeld() - before, 1);
  }

  struct Routine {
    const char* name;
    std::function<void()> call;
  };
  // Each routine mixes calls that succeed with calls that fail, so both paths are checked for kept
  // objects.
  const Routine routines[] = {
      {"CreateMaskBitmap",
       [&] {
         tk::Bitmap mask(tk::CreateMaskBitmap(src.Dc(), 0, 0, 4, 3, kIconKey));
         EXPECT_TRUE(mask);
         EXPECT_EQ(tk::CreateMaskBitmap(src.Dc(), 0, 0, 0, 3, kIconKey), nullptr);
         EXPECT_EQ(tk::CreateMaskBitmap(nullptr, 0, 0, 4, 3, kIconKey), nullptr);
       }},
      {"ChromaBlt",
       [&] {
         for (const bool useBuffer : {false, true}) {
           EXPECT_TRUE(tk::ChromaBlt(dest.Dc(), 1, 1, 4, 3, src.Dc(), 0, 0, 4, 3, kIconKey, useBuffer));
           EXPECT_TRUE(tk::ChromaBlt(dest.Dc(), 0, 0, 6, 5, src.Dc(), 0, 0, 4, 3, kIconKey, useBuffer));
           EXPECT_FALSE(tk::ChromaBlt(dest.Dc(), 0, 0, 4, 3, src.Dc(), 0, 0, -4, 3, kIconKey, useBuffer));
           EXPECT_FALSE(tk::ChromaBlt(nullptr, 0, 0, 4, 3, src.Dc(), 0, 0, 4, 3, kIconKey, useBuffer));
           EXPECT_FALSE(tk::ChromaBlt(dest.Dc(), 0, 0, 4, 3, nullptr, 0, 0, 4, 3, kIconKey, useBuffer));
         }
       }},
      {"TransBlt",
       [&] {
         COLORREF key = kIconKey;
         tk::TransBlt(dest.Dc(), src.Dc(), 1, 1, 4, 3, key);
         tk::TransBlt(dest.Dc(), src.Dc(), 0, 0, 0, 3, key);
         tk::TransBlt(dest.Dc(), nullptr, 0, 0, 4, 3, key);
       }},
      {"DrawTransparentScaled",
       [&] {
         EXPECT_TRUE(tk::DrawTransparentScaled(pic.Get(), dest.Dc(), 1, 1, 0, 0, SRCCOPY));
         EXPECT_TRUE(tk::DrawTransparentScaled(pic.Get(), dest.Dc(), 0, 0, 6, 5, SRCCOPY));
         EXPECT_FALSE(tk::DrawTransparentScaled(inUse.Get(), dest.Dc(), 0, 0, 0, 0, SRCCOPY));
         EXPECT_FALSE(tk::DrawTransparentScaled(nullptr, dest.Dc(), 0, 0, 0, 0, SRCCOPY));
       }},
  };
  for (const auto& r : routines) {
    SCOPED_TRACE(r.name);
    r.call();  // first-use allocations inside GDI are not ours
    const long before = GdiObjectsHeld();
    // With 200 rounds, even one kept object per call shows as a difference of 200; the loop stops
    // at the first failure.
    for (int i = 0; i < 200 && !HasFailure(); ++i) r.call();
    EXPECT_EQ(GdiObjectsHeld() - before, 0);
  }
}

}  // namespace
