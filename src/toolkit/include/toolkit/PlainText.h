#pragma once
// Text helpers the readers of outside files need, without the platform's headers. Text is
// UTF-16 in std::wstring whatever the size of wchar_t: a native build keeps one UTF-16 unit in
// each element, so the readers never depend on that size. The functions marked "platform" are
// Windows calls in Text.cpp; a native build (the fuzz targets) brings its own.
#include <optional>
#include <string>
#include <string_view>

namespace tk {

// Platform: equal without regard to case, character by character as file systems compare
// names (never equal just because the locale's collation ignores a hyphen or an accent).
bool SameText(std::wstring_view a, std::wstring_view b);
// Platform: the user's locale's case, one unit for one unit.
std::wstring UpperCase(const std::wstring& s);
std::wstring LowerCase(const std::wstring& s);
wchar_t UpperChar(wchar_t c);

// Platform: strict UTF-8; nothing for bytes that are not valid UTF-8.
std::optional<std::wstring> WideOfUtf8(std::string_view bytes);
// Platform: the bytes in the ANSI code page.
std::wstring WideOfAnsi(std::string_view bytes);
// Platform: lenient conversions (an invalid sequence or a lone surrogate becomes U+FFFD).
std::wstring FromUtf8(const std::string& s);
std::string ToUtf8(const std::wstring& s);

std::wstring Trim(const std::wstring& s);  // leading and trailing blanks only

// A text file's bytes: UTF-8 (with or without its mark) when they are valid UTF-8, otherwise
// the ANSI code page.
std::wstring DecodeText(std::string_view bytes);

constexpr bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace tk
