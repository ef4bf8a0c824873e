/*
 * Converts to UTF-8 first, then quotes byte by byte; no multibyte UTF-8 sequence contains a quote
 * byte.
 */
#include "listing/model/CsvFields.h"

#include "toolkit/PlainText.h"

namespace zenlo {

void AppendCsvField(std::string& out, const std::wstring& text) {
  out += '"';
  for (char c : tk::ToUtf8(text)) {
    if (c == '"') out += '"';
    out += c;
  }
  out += "\",";
}

}  // namespace zenlo
