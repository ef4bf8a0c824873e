#pragma once
// Folder links made the way the disk's own system makes them (a symbolic link from Linux, run
// through Wine's loader), for tests of what the program does with a link it finds: Win32 under
// Wine cannot make one. Each link is removed again, itself only, when the holder goes.
#include <windows.h>

#include <string>
#include <vector>

namespace vtest {

class NativeLinks {
 public:
  NativeLinks() = default;
  ~NativeLinks() {
    for (const std::wstring& link : made_) Run(L"/bin/rm -f \"" + UnixPath(link) + L"\"", link, false);
  }
  NativeLinks(const NativeLinks&) = delete;
  NativeLinks& operator=(const NativeLinks&) = delete;

  // Makes `link` a symbolic link to `target` (as the link will read it, e.g. ".."). False when
  // it could not be made: the platform runs no native programs.
  bool Make(const std::wstring& link, const std::wstring& target) {
    if (UnixPath(link).empty()) return false;
    made_.push_back(link);
    return Run(L"/bin/ln -s \"" + target + L"\" \"" + UnixPath(link) + L"\"", link, true);
  }

  // A link made here that the test moved to `path`: removed there too.
  void Also(const std::wstring& path) { made_.push_back(path); }

  // The Linux path of a Windows path; empty when not under Wine.
  static std::wstring UnixPath(const std::wstring& path) {
    using UnixNameOf = char*(CDECL*)(LPCWSTR);
    auto unixNameOf = reinterpret_cast<UnixNameOf>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixNameOf) return {};
    char* unixName = unixNameOf(path.c_str());
    if (!unixName) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, unixName, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, unixName, -1, wide.data(), n);
    HeapFree(GetProcessHeap(), 0, unixName);
    return wide;
  }

 private:
  // Runs a native command and waits, with a deadline, until `path` is a link (or none).
  static bool Run(std::wstring command, const std::wstring& path, bool wantLink) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &si, &pi))
      return false;
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // The native program's end is not always seen as the process's: wait for the disk.
    for (const ULONGLONG deadline = GetTickCount64() + 10000;; Sleep(20)) {
      const DWORD a = GetFileAttributesW(path.c_str());
      const bool isLink = a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
      if (isLink == wantLink) return true;
      if (GetTickCount64() > deadline) return false;
    }
  }
  std::vector<std::wstring> made_;
};

}  // namespace vtest
