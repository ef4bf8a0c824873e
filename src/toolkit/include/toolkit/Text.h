#pragma once
// Text helpers shared by the library and the program. Text is always std::wstring.
#include <cstdint>
#include <string>
#include <string_view>
#include <windows.h>

#include "toolkit/PlainText.h"

namespace tk {

// Orders in the user's locale without regard to case: <0, 0 or >0.
int CompareText(const std::wstring& a, const std::wstring& b);

// What SameText compares: two texts are SameText exactly when their keys are equal, so
// thousands of names can be told apart by hashing instead of comparing each with each.
std::wstring SameTextKey(std::wstring_view s);
// One unit of that key.
wchar_t SameTextChar(wchar_t c);

// Whole number with its digits grouped by threes with the locale's thousands separator
// ("3,000,000,000"); Wine's default grouping is wrong, so the grouping is ours.
std::wstring GroupedNumber(std::uint64_t value);
// The same text written over `out`, its room reused.
void GroupedNumberInto(std::uint64_t value, std::wstring& out);

// A file time (UTC) as local "YYYY-MM-DD  HH:MM". A time that cannot be converted gives the
// zero date "1899-12-30  00:00".
std::wstring FileTimeToDateText(const FILETIME& utc);
std::wstring SystemTimeToDateText(const SYSTEMTIME& local);

// FileTimeToDateText for many times in a row. The platform makes a local time by adding the
// zone's current offset, which it asks for anew on every call: here it is taken once.
class LocalDateTexts {
 public:
  LocalDateTexts();
  // FileTimeToDateText's text of `utc`, written over `out` (its room reused).
  void Format(std::uint64_t utc, std::wstring& out) const;

 private:
  std::uint64_t offset_ = 0;  // local minus UTC, added as the platform adds it
  bool offsetKnown_ = false;
};

}  // namespace tk
