#pragma once
// Under Wine the recycle bin is the trash in XDG_DATA_HOME. A test that recycles or empties the bin
// runs only when that points into the build folder or the temporary folder (ctest gives every test
// program a home of its own under build/), so it never touches the trash of the user running it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace vtest {

namespace private_trash {

inline std::wstring Variable(const wchar_t* name) {
  const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return {};
  std::wstring value(n, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), n));
  return value;
}

inline std::wstring FullPath(const std::wstring& path) {
  wchar_t full[MAX_PATH * 4];
  const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
  if (n == 0 || n >= MAX_PATH * 4) return {};
  std::wstring s(full, n);
  if (!s.empty() && s.back() != L'\\') s += L'\\';
  return s;
}

// The Windows form of a Unix path, as Wine maps it.
inline std::wstring DosForm(const std::wstring& unixPath) {
  using ToDos = WCHAR*(CDECL*)(LPCSTR);
  const auto toDos = reinterpret_cast<ToDos>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  if (!toDos) return unixPath;  // not under Wine: already a Windows path
  std::string narrow;
  for (wchar_t c : unixPath) narrow += static_cast<char>(c);
  WCHAR* dos = toDos(narrow.c_str());
  if (!dos) return {};
  std::wstring s(dos);
  HeapFree(GetProcessHeap(), 0, dos);
  return s;
}

inline bool Below(const std::wstring& path, const std::wstring& folder) {
  return !folder.empty() && path.size() > folder.size() &&
         CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                              static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace private_trash

inline testing::AssertionResult TrashIsPrivate() {
  using namespace private_trash;
  const std::wstring home = Variable(L"XDG_DATA_HOME");
  wchar_t exe[MAX_PATH * 4];
  const std::wstring program(exe, GetModuleFileNameW(nullptr, exe, MAX_PATH * 4));
  std::string name;
  for (wchar_t c : program.substr(program.find_last_of(L'\\') + 1)) name += static_cast<char>(c);
  if (name.size() > 4) name.resize(name.size() - 4);  // ".exe"
  const std::string how =
      " This test puts files into the recycle bin: run it through ctest (cd build && ctest -R " +
      name +
      "), which gives it a trash of its own, or set XDG_DATA_HOME to a folder under the build "
      "folder or the temporary folder.";
  if (home.empty()) return testing::AssertionFailure() << "XDG_DATA_HOME is not set." << how;
  const std::wstring where = FullPath(home.front() == L'/' ? DosForm(home) : home);
  std::wstring build = program;
  for (int up = 0; up < 2 && !build.empty(); ++up) build.resize(build.find_last_of(L'\\'));
  wchar_t temp[MAX_PATH + 1];
  const std::wstring windowsTemp(temp, GetTempPathW(MAX_PATH + 1, temp));
  for (const std::wstring& root : {FullPath(build), FullPath(windowsTemp),
                                   FullPath(DosForm(L"/tmp")), FullPath(DosForm(L"/var/tmp"))})
    if (Below(where, root)) return testing::AssertionSuccess();
  std::string shown;
  for (wchar_t c : home) shown += static_cast<char>(c < 128 ? c : '?');
  return testing::AssertionFailure() << "XDG_DATA_HOME (" << shown
                                     << ") is neither under the build folder nor under the "
                                        "temporary folder."
                                     << how;
}

// The trash in XDG_DATA_HOME as a Windows path: "files" holds what the bin took, "info" where each
// came from. Empty when XDG_DATA_HOME is not set.
inline std::wstring TrashFolder() {
  using namespace private_trash;
  const std::wstring home = Variable(L"XDG_DATA_HOME");
  if (home.empty()) return {};
  std::wstring where = home.front() == L'/' ? DosForm(home) : home;
  if (!where.empty() && where.back() != L'\\') where += L'\\';
  return where + L"Trash";
}

}  // namespace vtest
