#pragma once
// What every target shares: the input as bytes or as text, and a failed property as a crash
// that libFuzzer keeps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "toolkit/PlainText.h"

namespace fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Input text as a user could type it: UTF-8, or one character a byte where the bytes are not
// UTF-8. A first byte 0xFE takes the rest as UTF-16 units (little-endian), lone surrogates
// included.
inline std::wstring Text(std::string_view bytes) {
  if (!bytes.empty() && static_cast<unsigned char>(bytes[0]) == 0xFE) {
    std::wstring units;
    for (std::size_t i = 1; i + 1 < bytes.size(); i += 2)
      units += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                    static_cast<unsigned char>(bytes[i + 1]) << 8);
    return units;
  }
  if (auto utf8 = tk::WideOfUtf8(bytes)) return *utf8;
  std::wstring latin;
  for (char c : bytes) latin += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return latin;
}

// UTF-16 units shown as \uXXXX where they are not printable ASCII.
inline std::string Shown(const std::wstring& s) {
  std::string out;
  for (wchar_t c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c) & 0xFFFF);
      out += buf;
    }
  }
  return out;
}

[[noreturn]] inline void Fail(const char* property, const std::string& detail = {}) {
  std::fprintf(stderr, "property failed: %s\n%s\n", property, detail.c_str());
  std::abort();
}

inline void Check(bool holds, const char* property, const std::string& detail = {}) {
  if (!holds) Fail(property, detail);
}

}  // namespace fuzz
