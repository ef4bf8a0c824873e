/*
 * Splits the decoded tip-file text into lines, one tip per line.
 */
#include "mainwindow/TipFile.h"

#include "toolkit/PlainText.h"

namespace varnello {

std::vector<std::wstring> ReadTips(const std::string& bytes) {
  const std::wstring text = tk::DecodeText(bytes);
  std::vector<std::wstring> tips;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    tips.push_back(text.substr(start, end - start));
    // A CR followed by LF ends one line, and a lone CR or LF also ends one: "a\r\n\r\nb" gives
    // "a", "" and "b", while "a\n" gives only "a".
    if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n')
      ++end;
    start = end + 1;
  }
  return tips;
}

}  // namespace varnello
