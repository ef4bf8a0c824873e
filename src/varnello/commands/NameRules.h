#pragma once
// The names the user may give a new folder or a renamed item.
#include <string>

namespace varnello {

// Why `name` cannot name a new folder or a renamed item; empty when it can.
std::wstring NameProblem(const std::wstring& name);

}  // namespace varnello
