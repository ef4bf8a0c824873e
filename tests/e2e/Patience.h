#pragma once
// How long a test waits for what it expects to see. A busy machine may take many seconds to
// show a window or answer a message; every wait ends as soon as its condition holds, so only a
// wrong result costs this long.
#include <windows.h>

namespace e2e {

constexpr DWORD kPatience = 60000;

}  // namespace e2e
