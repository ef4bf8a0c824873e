// What the readers ask of the platform, natively: UTF-16 units in each wchar_t as on Windows,
// the Windows-1252 code page for ANSI, and the C library's Unicode case for the user's locale.
#include <clocale>
#include <cwctype>
#include <locale.h>

#include "toolkit/PlainText.h"

namespace tk {

namespace {

// Windows-1252's 0x80-0x9F; the five bytes it leaves free map to the same code point, as
// MultiByteToWideChar does.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The locale is made once, on the first call, and kept for the rest of the run; newlocale gives 0
// when "C.UTF-8" cannot be made, and MapCase then leaves every unit from 0x80 up unchanged.
locale_t UnicodeLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

// ASCII letters are shifted by 32 without the locale, so 'a' (0x61) becomes 'A' (0x41) even where
// the locale is missing; any other ASCII unit comes back as it is.
wchar_t MapCase(wchar_t c, bool upper) {
  if (c < 0x80) {
    if (upper && c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - 32);
    if (!upper && c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c + 32);
    return c;
  }
  // A value above 0xFFFF is not one UTF-16 unit, and a surrogate half has no case of its own, so
  // both are returned unchanged.
  if (c > 0xFFFF || IsHighSurrogate(c) || IsLowSurrogate(c) || !UnicodeLocale()) return c;
  const auto wide = static_cast<wint_t>(c);
  const auto mapped = static_cast<wchar_t>(upper ? towupper_l(wide, UnicodeLocale())
                                                 : towlower_l(wide, UnicodeLocale()));
  // One unit for one unit, as the platform's simple case mapping.
  return mapped > 0 && mapped <= 0xFFFF && !IsHighSurrogate(mapped) && !IsLowSurrogate(mapped)
             ? mapped
             : c;
}

// From 0x10000 a code point takes a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving the
// high unit 0xD800 + 0x3D = 0xD83D and the low unit 0xDC00 + 0x200 = 0xDE00.
void AppendUnits(std::wstring& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<wchar_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (cp >> 10));
    out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
  }
}

// The length of the valid sequence at `at` (its code point in `cp`), or 0.
std::size_t Utf8Sequence(std::string_view b, std::size_t at, char32_t& cp) {
  // Needs `at` < b.size() for the lead byte; continuation bytes are read only after the length
  // check below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(b[at + k]); };
  const unsigned char lead = byte(0);
  std::size_t n;
  char32_t min;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, min = 0x80, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, min = 0x800, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, min = 0x10000, cp = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the input counts as invalid rather than being read past the
  // end.
  if (at + n > b.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(k) & 0x3F);
  }
  // Catches what the lead alone cannot: E0 80 80 builds cp 0, below the minimum 0x800, so it is
  // refused, as are F4 leads past U+10FFFF and encoded surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

// Compares unit by unit after upper-casing both sides, so the lengths must be equal: "Straße" and
// "STRASSE" differ in size and are never the same.
bool SameText(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (MapCase(a[i], true) != MapCase(b[i], true)) return false;
  return true;
}

wchar_t UpperChar(wchar_t c) { return MapCase(c, true); }

std::wstring UpperCase(const std::wstring& s) {
  std::wstring out(s);
  for (wchar_t& c : out) c = MapCase(c, true);
  return out;
}

std::wstring LowerCase(const std::wstring& s) {
  std::wstring out(s);
  for (wchar_t& c : out) c = MapCase(c, false);
  return out;
}

// The first invalid sequence makes the whole input fail, so the caller can fall back to another
// reading.
std::optional<std::wstring> WideOfUtf8(std::string_view bytes) {
  std::wstring out;
  for (std::size_t at = 0; at < bytes.size();) {
    char32_t cp = 0;
    const std::size_t n = Utf8Sequence(bytes, at, cp);
    if (n == 0) return std::nullopt;
    AppendUnits(out, cp);
    at += n;
  }
  return out;
}

// Only bytes 0x80-0x9F go through the table; every other byte becomes the code point of the same
// value, so 0xE9 gives U+00E9.
std::wstring WideOfAnsi(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out += static_cast<wchar_t>(c >= 0x80 && c < 0xA0 ? kHigh1252[c - 0x80] : c);
  }
  return out;
}

// Never fails: a byte that starts no valid sequence becomes U+FFFD and the scan goes on at the
// next byte, so C3 28 gives U+FFFD then '('.
std::wstring FromUtf8(const std::string& s) {
  std::wstring out;
  for (std::size_t at = 0; at < s.size();) {
    char32_t cp = 0;
    const std::size_t n = Utf8Sequence(s, at, cp);
    AppendUnits(out, n ? cp : 0xFFFD);
    at += n ? n : 1;
  }
  return out;
}

// A high unit followed by a low unit joins into one code point; a lone half becomes U+FFFD (EF BF
// BD), so no surrogate value is ever encoded.
std::string ToUtf8(const std::wstring& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = static_cast<char32_t>(s[i]) & 0xFFFF;
    if (IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the ++i steps past the low
      // half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + ((static_cast<char32_t>(s[++i]) & 0xFFFF) - 0xDC00);
    } else if (IsHighSurrogate(s[i]) || IsLowSurrogate(s[i])) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // Only a joined pair reaches the four-byte form, since a single unit is at most 0xFFFF.
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace tk
