/*
 * Checks the toolkit's text helpers against fixed expected results: digit grouping, date text from
 * local and UTC times, case-insensitive comparison and its key, trimming, a keyed collection whose
 * keys ignore case, and error messages and exception mapping.
 */
#include <gtest/gtest.h>

#include "toolkit/Error.h"
#include "toolkit/KeyedCollection.h"
#include "toolkit/Text.h"

namespace {

TEST(GroupedNumber, GroupsDigitsByThrees) {
  struct Case {
    std::uint64_t value;
    const wchar_t* text;
  } cases[] = {
      {0, L"0"},
      {999, L"999"},
      {1000, L"1,000"},
      {999999, L"999,999"},
      {1000000, L"1,000,000"},
      {3000000000ULL, L"3,000,000,000"},  // beyond 32 bits, never negative
      {18446744073709551615ULL, L"18,446,744,073,709,551,615"},
  };
  // Starts longer than any result, so GroupedNumberInto must replace the whole string rather than
  // append or leave a tail; each case's result is also the next case's starting text.
  std::wstring into = L"a longer text before: 123,456,789,012";
  for (const auto& c : cases) {
    EXPECT_EQ(tk::GroupedNumber(c.value), c.text) << c.value;
    tk::GroupedNumberInto(c.value, into);
    EXPECT_EQ(into, c.text) << c.value;
  }
}

TEST(DateText, FormatsLocalTimeWithTwoBlanks) {
  // Fields are year, month, day of week, day, hour, minute, second, milliseconds; at 07:08:59 the
  // text still reads 07:08, so seconds are dropped, not rounded.
  SYSTEMTIME local{2023, 4, 0, 5, 7, 8, 59, 0};
  EXPECT_EQ(tk::SystemTimeToDateText(local), L"2023-04-05  07:08");

  FILETIME lft, utc;
  // Turning the local time into UTC means FileTimeToDateText must convert back to local time to
  // give the same text.
  ASSERT_TRUE(SystemTimeToFileTime(&local, &lft));
  ASSERT_TRUE(LocalFileTimeToFileTime(&lft, &utc));
  EXPECT_EQ(tk::FileTimeToDateText(utc), L"2023-04-05  07:08");
}

TEST(DateText, UnconvertibleTimeGivesTheZeroDate) {
  FILETIME bad{0xFFFFFFFFu, 0xFFFFFFFFu};
  EXPECT_EQ(tk::FileTimeToDateText(bad), L"1899-12-30  00:00");
}

TEST(DateText, ManyInARowGiveTheTextsOfOneAtATime) {
  // One date in winter and one in summer, so any daylight-saving offset of the local zone differs
  // between them.
  SYSTEMTIME winter{2023, 1, 0, 15, 23, 59, 30, 0}, summer{2023, 7, 0, 1, 0, 0, 0, 0};
  FILETIME w, s;
  ASSERT_TRUE(SystemTimeToFileTime(&winter, &w));
  ASSERT_TRUE(SystemTimeToFileTime(&summer, &s));
  auto number = [](const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  // Besides real dates, the list holds 0, 1 and values at and past the top bit, so Format must
  // match FileTimeToDateText also where conversion fails.
  const std::uint64_t times[] = {0,          1,          number(w),          number(s),
                                 0x7FFFFFFFFFFFFFFFull,  0x8000000000000000ull,
                                 0xFFFFFFFFFFFFFFFFull};
  // A single const instance serves every time, so Format must work on a const object and carry
  // nothing wrong from one call to the next.
  const tk::LocalDateTexts dates;
  std::wstring text = L"an earlier, longer text that the next one must replace whole";
  for (const std::uint64_t t : times) {
    // Splits t back into low and high halves, the reverse of `number`.
    const FILETIME ft{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
    dates.Format(t, text);
    EXPECT_EQ(text, tk::FileTimeToDateText(ft)) << t;
  }
}

TEST(CompareText, IgnoresCaseIncludingBeyondAscii) {
  EXPECT_EQ(tk::CompareText(L"readme.TXT", L"README.txt"), 0);
  EXPECT_EQ(tk::CompareText(L"\u00e9t\u00e9", L"\u00c9T\u00c9"), 0);
  // Case is ignored in ordering: "apple" sorts before "Banana" although 'a' (0x61) is above 'B'
  // (0x42) in code order.
  EXPECT_LT(tk::CompareText(L"apple", L"Banana"), 0);
  EXPECT_GT(tk::CompareText(L"b", L"A"), 0);
  EXPECT_EQ(tk::UpperCase(L"c:\\my files\\\u00e9"), L"C:\\MY FILES\\\u00c9");
}

TEST(SameText, EqualOnlyWhenEveryCharacterMatchesIgnoringCase) {
  EXPECT_TRUE(tk::SameText(L"C:\\Program Files\\", L"c:\\PROGRAM FILES\\"));
  EXPECT_TRUE(tk::SameText(L"\u00e9t\u00e9", L"\u00c9T\u00c9"));
  // Names that a locale's collation might treat alike are still different names.
  EXPECT_FALSE(tk::SameText(L"co-op", L"coop"));
  EXPECT_FALSE(tk::SameText(L"resume", L"r\u00e9sum\u00e9"));
  // A trailing blank makes the texts differ; nothing is trimmed.
  EXPECT_FALSE(tk::SameText(L"a", L"a "));
}

// The key stands for the comparison: equal keys exactly where SameText is true, beyond ASCII
// too (letters whose upper case is plain ASCII, Greek, Cyrillic, a sharp s without a capital).
TEST(SameText, KeysAreEqualExactlyWhenTheTextsAre) {
  const std::wstring texts[] = {
      L"C:\\Files\\a.TXT", L"c:\\files\\A.txt", L"\u00e9t\u00e9", L"\u00c9T\u00c9",
      L"\u0131", L"i", L"I", L"\u0130", L"\u017f", L"s", L"S", L"\u00df", L"SS",
      L"\u03c3", L"\u03a3", L"\u03c2", L"\u0436", L"\u0416", L"\u212a", L"k", L"K",
      L"co-op", L"coop", L"a", L"a ", L"dots.", L"DOTS.", L"", L"\u00ff", L"\u0178"};
  // Every ordered pair, each text with itself included, so the key must agree with SameText in
  // both directions.
  for (const auto& a : texts)
    for (const auto& b : texts)
      EXPECT_EQ(tk::SameText(a, b), tk::SameTextKey(a) == tk::SameTextKey(b))
          << tk::ToUtf8(a) << " / " << tk::ToUtf8(b);
}

TEST(Trim, RemovesOnlyOuterBlanks) {
  EXPECT_EQ(tk::Trim(L"  a b  "), L"a b");
  EXPECT_EQ(tk::Trim(L"   "), L"");
  // The tab stays: only spaces count as outer blanks here.
  EXPECT_EQ(tk::Trim(L"\tx"), L"\tx");
}

TEST(KeyedCollection, KeysIgnoreCaseAndKeepOrder) {
  tk::KeyedCollection<int> c;
  EXPECT_TRUE(c.Add(L"txt", 1));
  EXPECT_TRUE(c.Add(L"Exe", 2));
  EXPECT_FALSE(c.Add(L"TXT", 3));  // present already: nothing changes
  ASSERT_EQ(c.Count(), 2u);
  EXPECT_EQ(*c.Find(L"EXE"), 2);
  EXPECT_EQ(*c.Find(L"Txt"), 1);
  EXPECT_EQ(c.Find(L"zip"), nullptr);
  // The first spelling added is the one kept, and items keep the order they were added in.
  EXPECT_EQ(c.Items()[0].first, L"txt");
}

TEST(ErrorMessages, AppendNumberAndDescription) {
  tk::ErrorInfo err{53, L"File not found"};
  // The description's label is passed in; number and description each follow a blank line made of
  // two CRLF pairs.
  EXPECT_EQ(tk::MessageWithError(L"An unknown error has occurred.", err, L"Error Description: "),
            L"An unknown error has occurred.\r\n\r\nError Number: 53\r\n\r\n"
            L"Error Description: File not found");
}

TEST(ErrorMessages, CurrentErrorMapsExceptions) {
  auto capture = [](auto thrower) {
    try {
      thrower();
    } catch (...) {
      return tk::CurrentError();
    }
    // Reached only when the thrower did not throw, giving a default ErrorInfo.
    return tk::ErrorInfo{};
  };
  EXPECT_EQ(capture([] { throw tk::RuntimeError(76, L"Path not found"); }).Number, 76);
  EXPECT_EQ(capture([] { throw std::bad_alloc(); }).Number, tk::kErrOutOfMemory);
  // A toolkit RuntimeError keeps its own number; standard exceptions map to the toolkit's error
  // constants.
  EXPECT_EQ(capture([] { throw std::out_of_range("x"); }).Number, tk::kErrSubscript);
}

}  // namespace
