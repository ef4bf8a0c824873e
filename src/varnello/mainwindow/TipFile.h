#pragma once
// The tip file's text: one tip a line.
#include <string>
#include <vector>

namespace varnello {

// The tips of a tip file's bytes, one a line (UTF-8, else the ANSI code page). Empty lines are
// tips too, but the line end that closes the last line starts none.
std::vector<std::wstring> ReadTips(const std::string& bytes);

}  // namespace varnello
