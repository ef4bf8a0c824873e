#pragma once
// What a Linux disk holds that Win32 under Wine cannot make: names that differ in case alone in
// one folder (made through Wine's exact path form) and links to folders (made by Linux's own
// `ln`). Wine starts a Linux program from CreateProcessW but hands back no process to wait on, so
// the link's arrival and its removal are waited for on disk.
#include <windows.h>

#include <string>
#include <utility>

#include "toolkit/EventLoop.h"

namespace vtest {

// The Linux path of a Windows path, in UTF-8; empty outside Wine.
inline std::string UnixPathOf(const std::wstring& path) {
  using UnixNameOf = char*(CDECL*)(LPCWSTR);
  auto unixNameOf = reinterpret_cast<UnixNameOf>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixNameOf) return {};
  char* unixName = unixNameOf(path.c_str());
  if (!unixName) return {};
  std::string out = unixName;
  HeapFree(GetProcessHeap(), 0, unixName);
  return out;
}

// Wine's exact form of an existing folder's path: a name made through it is made as given, even
// beside one that differs in case alone. Empty outside Wine.
inline std::wstring ExactForm(const std::wstring& folder) {
  const std::string unix = UnixPathOf(folder);
  if (unix.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, unix.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n - 1 : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, unix.c_str(), -1, wide.data(), n);
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  return L"\\\\?\\unix" + wide;
}

// A Linux symbolic link to a folder, removed (the link alone, never what it leads to) when it
// goes out of scope.
class NativeLink {
 public:
  NativeLink(std::wstring link, const std::wstring& target) : link_(std::move(link)) {
    const size_t slash = link_.rfind(L'\\');
    const std::string folder = UnixPathOf(link_.substr(0, slash));
    const std::string to = UnixPathOf(target);
    if (folder.empty() || to.empty()) {
      problem_ = "not under Wine: Linux paths are not known";
      return;
    }
    const std::wstring name = link_.substr(slash + 1);
    std::string nameUtf8(static_cast<size_t>(WideCharToMultiByte(
                             CP_UTF8, 0, name.c_str(), static_cast<int>(name.size()), nullptr, 0,
                             nullptr, nullptr)),
                         '\0');
    WideCharToMultiByte(CP_UTF8, 0, name.c_str(), static_cast<int>(name.size()), nameUtf8.data(),
                        static_cast<int>(nameUtf8.size()), nullptr, nullptr);
    if (!RunLinux(L"ln", "-s -- \"" + to + "\" \"" + folder + "/" + nameUtf8 + "\"")) {
      problem_ = "Linux's ln could not be started from Wine (Z:\\bin\\ln)";
      return;
    }
    made_ = tk::PumpUntil([&] { return IsLink(); }, 10000);
    if (!made_) problem_ = "ln -s made no link at " + folder + "/" + nameUtf8 + " within 10 s";
  }
  ~NativeLink() {
    if (made_) Remove(link_);
  }
  // Removes a link (the link alone) wherever it went, as one a test moved; nothing when none
  // is there.
  static void Remove(const std::wstring& link) {
    const DWORD a = GetFileAttributesW(link.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT)) return;
    std::string path = UnixPathOf(link);
    if (path.empty() || !RunLinux(L"rm", "-f -- \"" + path + "\"")) return;
    tk::PumpUntil([&] { return GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; },
                  10000);
  }
  NativeLink(const NativeLink&) = delete;
  NativeLink& operator=(const NativeLink&) = delete;

  bool Made() const { return made_; }
  // Why the link is not there, and how a machine gets what it needs.
  std::string Problem() const { return problem_ + " (the tests run under Wine on Linux)"; }

 private:
  bool IsLink() const {
    const DWORD a = GetFileAttributesW(link_.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  }
  // Starts /bin/`program`; the Linux paths in `arguments` are UTF-8, widened for the command
  // line.
  static bool RunLinux(const std::wstring& program, const std::string& arguments) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, arguments.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, arguments.c_str(), -1, wide.data(), n);
    const std::wstring exe = L"Z:\\bin\\" + program;
    std::wstring line = program + L" " + wide;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
      return false;
    if (pi.hProcess) CloseHandle(pi.hProcess);
    if (pi.hThread) CloseHandle(pi.hThread);
    return true;
  }

  std::wstring link_;
  bool made_ = false;
  std::string problem_;
};

}  // namespace vtest
