// The file listing's CSV quoting: any texts (UTF-16 units, lone surrogates included) written
// as a line of fields parse back, with a plain CSV reader, as the same fields in UTF-8.
#include <optional>
#include <vector>

#include "FuzzText.h"
#include "listing/model/CsvFields.h"

namespace {

// One record of RFC 4180 text: its fields, and where the record ends (past its CR LF).
std::optional<std::vector<std::string>> ParseRecord(const std::string& s, std::size_t& at) {
  std::vector<std::string> fields;
  for (;;) {
    std::string field;
    if (at < s.size() && s[at] == '"') {
      ++at;
      for (;;) {
        if (at >= s.size()) return std::nullopt;  // unclosed quote
        if (s[at] == '"') {
          if (at + 1 < s.size() && s[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += s[at++];
      }
    } else {
      while (at < s.size() && s[at] != ',' && s[at] != '\r' && s[at] != '\n') {
        if (s[at] == '"') return std::nullopt;  // a quote inside an unquoted field
        field += s[at++];
      }
    }
    fields.push_back(field);
    if (at < s.size() && s[at] == ',') {
      ++at;
      continue;
    }
    if (s.compare(at, 2, "\r\n") != 0) return std::nullopt;
    at += 2;
    return fields;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Fields are separated by the unit U+001F in the input.
  std::vector<std::wstring> texts(1);
  for (wchar_t c : fuzz::Text(fuzz::Bytes(data, size))) {
    if (c == 0x1F)
      texts.emplace_back();
    else
      texts.back() += c;
  }
  std::string line;
  for (const std::wstring& t : texts) zenlo::AppendCsvField(line, t);
  line += "7\r\n";  // the listing ends each line with the folder level
  std::size_t at = 0;
  const auto fields = ParseRecord(line, at);
  fuzz::Check(fields.has_value(), "the line parses as CSV", line);
  fuzz::Check(at == line.size(), "the line is one record", line);
  fuzz::Check(fields->size() == texts.size() + 1, "the line has one field per text", line);
  for (std::size_t i = 0; i < texts.size(); ++i)
    fuzz::Check((*fields)[i] == tk::ToUtf8(texts[i]), "a field parses back as its text", line);
  fuzz::Check(fields->back() == "7", "the level parses back", line);
  return 0;
}
