#pragma once
// The fields of the comma-separated file listing.
#include <string>

namespace zenlo {

// Appends the text as a quoted UTF-8 field and its comma; a quote inside it is doubled, so
// that a reader does not end the field there.
void AppendCsvField(std::string& out, const std::wstring& text);

}  // namespace zenlo
