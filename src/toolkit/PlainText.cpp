/*
 * Trims spaces and decodes file bytes into wide text: a UTF-8 byte-order mark is dropped, and
 * bytes that UTF-8 decoding rejects are read in the ANSI code page.
 */
#include "toolkit/PlainText.h"

namespace tk {

std::wstring Trim(const std::wstring& s) {
  auto first = s.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  auto last = s.find_last_not_of(L' ');
  return s.substr(first, last - first + 1);
}

std::wstring DecodeText(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (bytes.empty()) return {};
  if (auto text = WideOfUtf8(bytes)) return std::move(*text);
  return WideOfAnsi(bytes);
}

}  // namespace tk
