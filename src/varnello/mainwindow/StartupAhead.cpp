/*
 * Reads a file's size and last-write time into a FileStamp, so a later stamp can be compared with
 * it.
 */
#include "mainwindow/StartupAhead.h"

namespace varnello {

FileStamp FileStamp::Of(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return {};
  // Each pair of 32-bit halves becomes one 64-bit value, with the high half shifted up.
  return {true, (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
          (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) |
              data.ftLastWriteTime.dwLowDateTime};
}

}  // namespace varnello
