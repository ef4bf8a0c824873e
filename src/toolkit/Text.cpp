/*
 * Wraps Win32 text services for case-insensitive comparison, case mapping, digit grouping,
 * fixed-width date text and UTF-8 or ANSI conversion. The case helpers map code units below 0x80
 * themselves and call the system only for the rest. Date text is exactly 17 characters,
 * "YYYY-MM-DD  HH:MM". LocalDateTexts takes the UTC-to-local offset once at construction, so each
 * Format skips the conversion call unless that offset could not be read.
 */
#include "toolkit/Text.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace tk {

int CompareText(const std::wstring& a, const std::wstring& b) {
  int r = CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, a.c_str(),
                          static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                          nullptr, nullptr, 0);
  if (r == 0) {  // invalid input: fall back to ordinal without case
    r = CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                             static_cast<int>(b.size()), TRUE);
  }
  // The compare calls return CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN (1, 2, 3), so
  // subtracting CSTR_EQUAL gives -1, 0 or 1.
  return r - CSTR_EQUAL;
}

extern "C" WCHAR NTAPI RtlUpcaseUnicodeChar(WCHAR c);

// The ordinal comparison's own upper case (the file system's table), not the locale's.
wchar_t SameTextChar(wchar_t c) {
  // ASCII needs no call: 'a' (0x61) minus 32 is 'A' (0x41), and every other unit below 0x80 stays
  // as it is.
  if (c < 0x80) return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
  return RtlUpcaseUnicodeChar(c);
}

std::wstring SameTextKey(std::wstring_view s) {
  std::wstring key(s);
  // Each unit maps on its own, so the key always has the length of s.
  for (wchar_t& c : key) c = SameTextChar(c);
  return key;
}

// Views: a literal on either side costs no string of its own.
bool SameText(std::wstring_view a, std::wstring_view b) {
  // The ordinal compare matches unit by unit, so strings of different lengths can never be equal
  // and need no call.
  if (a.size() != b.size()) return false;
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

static std::wstring MapCase(const std::wstring& s, DWORD flag) {
  if (s.empty()) return s;
  // Plain ASCII maps the same in every locale without linguistic casing: no call needed.
  if (std::all_of(s.begin(), s.end(), [](wchar_t c) { return c < 0x80; })) {
    std::wstring out(s);
    for (wchar_t& c : out) {
      if (flag == LCMAP_UPPERCASE && c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
      if (flag == LCMAP_LOWERCASE && c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
    }
    return out;
  }
  std::wstring out(s);
  // In place, same length: simple case mapping keeps indexes stable.
  int n = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flag, s.c_str(), static_cast<int>(s.size()),
                        out.data(), static_cast<int>(out.size()), nullptr, nullptr, 0);
  // The call returns the count of units written; 0 (failure) or any other length leads to the
  // plain character-buffer mapping below.
  if (n == static_cast<int>(s.size())) return out;
  // The failed call may have left out partly written, so the mapping starts again from s.
  out = s;
  if (flag == LCMAP_UPPERCASE)
    CharUpperBuffW(out.data(), static_cast<DWORD>(out.size()));
  else
    CharLowerBuffW(out.data(), static_cast<DWORD>(out.size()));
  return out;
}

std::wstring UpperCase(const std::wstring& s) { return MapCase(s, LCMAP_UPPERCASE); }
std::wstring LowerCase(const std::wstring& s) { return MapCase(s, LCMAP_LOWERCASE); }

wchar_t UpperChar(wchar_t c) {
  if (c < 0x80) return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
  wchar_t out = c;
  // A result of anything but exactly one unit leaves c unchanged.
  if (LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE, &c, 1, &out, 1, nullptr, nullptr,
                    0) != 1)
    return c;
  return out;
}

static std::wstring ThousandsSeparator() {
  wchar_t buf[8] = {};
  // buf holds 8 units, terminator included; a failed read or an empty separator gives ",".
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, buf, 8) > 0 && buf[0])
    return buf;
  return L",";
}

std::wstring GroupedNumber(std::uint64_t value) {
  std::wstring out;
  GroupedNumberInto(value, out);
  return out;
}

void GroupedNumberInto(std::uint64_t value, std::wstring& out) {
  // Static: the separator is read once, on the first call, and later locale changes are not seen.
  static const std::wstring sep = ThousandsSeparator();
  // 20 digits hold the largest uint64, 18446744073709551615.
  wchar_t digits[20];
  std::size_t n = 0;
  // The do-while emits one digit even for 0, so 0 gives "0".
  do {
    digits[n++] = static_cast<wchar_t>(L'0' + value % 10);
    value /= 10;
  } while (value != 0);
  out.clear();
  out.reserve(n + n / 3 * sep.size());
  // Digits are stored lowest first. For 1234567, n is 7: i=6 writes '1' and then a separator, i=3
  // writes '4' and a separator, and i=0 writes '7', giving "1,234,567".
  for (std::size_t i = n; i-- > 0;) {
    out += digits[i];
    if (i > 0 && i % 3 == 0) out += sep;
  }
}

namespace {
// 10 date units, 2 spaces and 5 time units, with no terminator: each copy passes this length
// explicitly.
constexpr std::size_t kDateTextLength = 17;
constexpr wchar_t kZeroDateText[] = L"1899-12-30  00:00";

void WriteDateText(const SYSTEMTIME& t, wchar_t (&text)[kDateTextLength]) {
  auto two = [&](int at, unsigned v) {
    text[at] = static_cast<wchar_t>(L'0' + v / 10 % 10);
    text[at + 1] = static_cast<wchar_t>(L'0' + v % 10);
  };
  // The year goes out as two pairs: 1234 gives "12" then "34". The lambda's %10 keeps each pair to
  // two digits.
  two(0, t.wYear / 100u);
  two(2, t.wYear % 100u);
  text[4] = L'-';
  two(5, t.wMonth);
  text[7] = L'-';
  two(8, t.wDay);
  text[10] = text[11] = L' ';
  two(12, t.wHour);
  text[14] = L':';
  two(15, t.wMinute);
}

FILETIME AsFileTime(std::uint64_t t) {
  return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
}

std::uint64_t AsNumber(const FILETIME& t) {
  return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}
}  // namespace

std::wstring SystemTimeToDateText(const SYSTEMTIME& t) {
  // Built by hand: a read formats three dates per item.
  wchar_t text[kDateTextLength];
  WriteDateText(t, text);
  return std::wstring(text, kDateTextLength);
}

std::wstring FileTimeToDateText(const FILETIME& utc) {
  FILETIME local{};
  SYSTEMTIME st{};
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st))
    return kZeroDateText;
  return SystemTimeToDateText(st);
}

LocalDateTexts::LocalDateTexts() {
  FILETIME now, local;
  GetSystemTimeAsFileTime(&now);
  if (!FileTimeToLocalFileTime(&now, &local)) return;
  // Unsigned subtraction: a negative offset wraps, and adding it back in Format wraps again to the
  // right local value. A bias change after construction is not picked up.
  offset_ = AsNumber(local) - AsNumber(now);
  offsetKnown_ = true;
}

void LocalDateTexts::Format(std::uint64_t utc, std::wstring& out) const {
  // Computed first; the fallback below overwrites it when no offset is known.
  FILETIME local = AsFileTime(utc + offset_);
  if (!offsetKnown_) {
    const FILETIME given = AsFileTime(utc);
    if (!FileTimeToLocalFileTime(&given, &local)) {
      out.assign(kZeroDateText);
      return;
    }
  }
  SYSTEMTIME st{};
  if (!FileTimeToSystemTime(&local, &st)) {
    out.assign(kZeroDateText);
    return;
  }
  wchar_t text[kDateTextLength];
  WriteDateText(st, text);
  out.assign(text, kDateTextLength);
}

std::wstring FromUtf8(const std::string& s) {
  if (s.empty()) return {};
  // The first call only sizes the result; the second fills it.
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

// Nothing when the bytes do not convert (with MB_ERR_INVALID_CHARS: are not valid).
static std::optional<std::wstring> WideOf(std::string_view bytes, UINT codePage, DWORD flags) {
  // Empty input counts as a successful conversion.
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
  // With MB_ERR_INVALID_CHARS, invalid bytes make the sizing call return 0.
  if (n <= 0) return std::nullopt;
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, flags, bytes.data(), size, out.data(), n);
  return out;
}

std::optional<std::wstring> WideOfUtf8(std::string_view bytes) {
  return WideOf(bytes, CP_UTF8, MB_ERR_INVALID_CHARS);
}

std::wstring WideOfAnsi(std::string_view bytes) {
  // Any failure to convert becomes an empty string.
  return WideOf(bytes, CP_ACP, 0).value_or(std::wstring());
}

std::string ToUtf8(const std::wstring& s) {
  if (s.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

}  // namespace tk
