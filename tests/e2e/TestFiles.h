#pragma once
// The files the e2e tests lay out and check, read and written as another program would.
#include <windows.h>

#include <string>

namespace e2e {

bool Exists(const std::wstring& path);
// All the bytes of a file, or "<missing>" when it cannot be opened.
std::string FileBytes(const std::wstring& path);
// Writes the file anew with these bytes; false when not all of them were written.
bool WriteBytes(const std::wstring& path, const std::string& bytes);

}  // namespace e2e
