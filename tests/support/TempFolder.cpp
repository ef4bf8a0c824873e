/*
 * TempFolder makes a uniquely named folder under the temp path when it is constructed and removes
 * it with RemoveTree when it is destroyed. File, Folder and NumberedFiles fill the folder, with
 * MakeParents creating any missing parents. File, Folder, RemoveTree and ReadAll pass their paths
 * through LongPathForm, which is how names keep a trailing dot or blank and paths get past
 * MAX_PATH. The free helpers read files back, find prepared test data and set write times.
 */
#include "support/TempFolder.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "toolkit/PathText.h"

namespace testsupport {

using tk::LongPathForm;

TempFolder::TempFolder() {
  // The counter is shared by every TempFolder in the process, so two folders made in the same tick
  // still get different names.
  static std::atomic<int> counter{0};
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + L"zenlo-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(++counter) + L"\\";
  // Throws rather than going on, because every path a test builds is rooted in path_.
  if (!CreateDirectoryW(path_.c_str(), nullptr)) throw std::runtime_error("temp folder");
}

TempFolder::~TempFolder() { RemoveTree(path_); }

static void MakeParents(const std::wstring& full) {
  // Searching from index 3 skips the backslash of a drive root such as "C:\". For "C:\t\a\f.txt"
  // this creates "C:\t" and "C:\t\a" but not the file name, which has no backslash after it.
  // Folders that already exist make CreateDirectoryW fail, and that failure is ignored.
  for (std::size_t pos = full.find(L'\\', 3); pos != std::wstring::npos;
       pos = full.find(L'\\', pos + 1))
    CreateDirectoryW(LongPathForm(full.substr(0, pos)).c_str(), nullptr);
}

std::wstring TempFolder::File(const std::wstring& relative, std::size_t bytes, DWORD attributes) {
  std::wstring full = path_ + relative;
  MakeParents(full);
  HANDLE h = CreateFileW(LongPathForm(full).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("create file");
  if (bytes) {
    LARGE_INTEGER size;
    // Moving the end of the file to `bytes` and setting it there gives the file its size without
    // writing any data.
    size.QuadPart = static_cast<LONGLONG>(bytes);
    SetFilePointerEx(h, size, nullptr, FILE_BEGIN);
    SetEndOfFile(h);
  }
  CloseHandle(h);
  // Attributes are applied after the handle is closed; FILE_ATTRIBUTE_NORMAL needs no call.
  if (attributes != FILE_ATTRIBUTE_NORMAL)
    SetFileAttributesW(LongPathForm(full).c_str(), attributes);
  return full;
}

namespace {
std::wstring ExactLookupForm(const std::wstring& folder) {
  using UnixNameOf = char*(CDECL*)(LPCWSTR);
  auto unixNameOf = reinterpret_cast<UnixNameOf>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* unixName = unixNameOf ? unixNameOf(folder.c_str()) : nullptr;
  if (!unixName) return {};
  std::wstring out;
  const int n = MultiByteToWideChar(CP_UTF8, 0, unixName, -1, nullptr, 0);
  // n counts the terminating null, so 1 means an empty name. The string is sized n - 1, and the
  // null lands in the std::wstring's own terminator slot.
  if (n > 1) {
    std::wstring wide(static_cast<std::size_t>(n - 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, unixName, -1, wide.data(), n);
    for (wchar_t& c : wide)
      if (c == L'/') c = L'\\';
    out = L"\\\\?\\unix" + wide;
  }
  HeapFree(GetProcessHeap(), 0, unixName);
  return out;
}
}  // namespace

std::wstring TempFolder::NumberedName(int i) {
  wchar_t name[32];
  swprintf(name, 32, L"f%06d.txt", i);
  return name;
}

void TempFolder::NumberedFiles(int count) {
  // The trailing backslash is dropped before the lookup and put back after it; outside Wine the
  // plain path_ is used.
  std::wstring at = ExactLookupForm(path_.substr(0, path_.size() - 1));
  at = at.empty() ? path_ : at + L"\\";
  for (int i = 0; i < count; ++i) {
    // CREATE_NEW makes an existing name an error, so a second call over the same numbers throws.
    HANDLE h = CreateFileW((at + NumberedName(i)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("create file");
    CloseHandle(h);
  }
}

std::wstring TempFolder::Folder(const std::wstring& relative, DWORD attributes) {
  std::wstring full = path_ + relative;
  // The added backslash makes MakeParents create `full` itself as well as its parents; any
  // attributes are ORed with the folder flag.
  MakeParents(full + L"\\");
  if (attributes)
    SetFileAttributesW(LongPathForm(full).c_str(), attributes | FILE_ATTRIBUTE_DIRECTORY);
  return full;
}

std::wstring TempFolder::DeepRelative(std::size_t length) const {
  // Each step adds 41 characters. With a 40-character path_ and a length of 270, six steps give 40
  // + 246 = 286. The result is empty when path_ is already long enough.
  std::wstring deep;
  while (path_.size() + deep.size() < length) deep += std::wstring(40, L'd') + L"\\";
  return deep;
}

void RemoveTree(const std::wstring& path) {
  std::wstring dir = path;
  // Removing the trailing backslash means joined names get exactly one separator.
  if (!dir.empty() && dir.back() == L'\\') dir.pop_back();
  WIN32_FIND_DATAW e;
  HANDLE h = FindFirstFileW((LongPathForm(dir + L"\\") + L"*").c_str(), &e);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = e.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring full = dir + L"\\" + name;
      // Attributes are cleared first so that read-only items can be deleted; failures anywhere in
      // the walk are ignored.
      SetFileAttributesW(LongPathForm(full).c_str(), FILE_ATTRIBUTE_NORMAL);
      if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(full);
      else
        DeleteFileW(LongPathForm(full).c_str());
    } while (FindNextFileW(h, &e));
    FindClose(h);
  }
  // The folder itself goes last, once its entries are gone.
  SetFileAttributesW(LongPathForm(dir).c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryW(LongPathForm(dir).c_str());
}

std::string ReadAll(const std::wstring& path) {
  HANDLE h = CreateFileW(LongPathForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  // The string is sized from the low 32 bits of the file's length; any bytes ReadFile does not
  // fill stay '\0'.
  std::string text(GetFileSize(h, nullptr), '\0');
  DWORD got = 0;
  ReadFile(h, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
  CloseHandle(h);
  return text;
}

std::wstring TestDataFolder(const std::wstring& name) {
  wchar_t root[1024];
  DWORD n = GetEnvironmentVariableW(L"ZENLO_TEST_DATA", root, 1024);
  // When the value does not fit, n is the needed buffer size, so 1024 or more gives empty, just as
  // an unset variable does.
  if (n == 0 || n >= 1024) return {};
  return std::wstring(root) + L"\\" + name + L"\\";
}

void SetLastWriteLocal(const std::wstring& path, WORD y, WORD mo, WORD d, WORD h, WORD mi) {
  // The day of week is 0, which SystemTimeToFileTime does not use; the local time is converted to
  // UTC before it is stored.
  SYSTEMTIME local{y, mo, 0, d, h, mi, 0, 0};
  FILETIME lft, utc;
  SystemTimeToFileTime(&local, &lft);
  LocalFileTimeToFileTime(&lft, &utc);
  // FILE_FLAG_BACKUP_SEMANTICS lets the same call open folders as well as files.
  HANDLE f = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // Only the last-write time is set; the null arguments leave the creation and access times as
  // they were.
  SetFileTime(f, nullptr, nullptr, &utc);
  CloseHandle(f);
}

}  // namespace testsupport
