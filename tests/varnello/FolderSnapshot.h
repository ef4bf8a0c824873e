#pragma once
// Every file and folder below a root, by path relative to it: what a file operation left on disk.
#include <windows.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "toolkit/PathText.h"

using FolderSnapshotTree = std::map<std::wstring, std::string>;

// Files are entered as `fileValue` gives them from their full path, folders as `folderMark`.
inline FolderSnapshotTree SnapshotFolder(
    const std::wstring& root, const std::function<std::string(const std::wstring&)>& fileValue,
    const std::string& folderMark, const std::wstring& rel = L"") {
  FolderSnapshotTree out;
  WIN32_FIND_DATAW d;
  const std::wstring folder = root + (rel.empty() ? L"" : L"\\" + rel);
  HANDLE h = FindFirstFileW(tk::LongPathForm(folder + L"\\*", 0).c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::wstring name = d.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring r = rel.empty() ? name : rel + L"\\" + name;
    if (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      out[r] = "<link>";  // never walked: it may lead back up the tree
    } else if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      out[r] = folderMark;
      FolderSnapshotTree below = SnapshotFolder(root, fileValue, folderMark, r);
      out.insert(below.begin(), below.end());
    } else {
      out[r] = fileValue(root + L"\\" + r);
    }
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return out;
}

namespace vtest {

// Every file's bytes below a root, folders as "<dir>": compared before and after an operation.
inline FolderSnapshotTree Snapshot(const std::wstring& root) {
  return SnapshotFolder(
      root,
      [](const std::wstring& path) {
        std::ifstream in(tk::LongPathForm(path, 0).c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
      },
      "<dir>");
}

// Paths as the commands take them: each ended by a null, the list by another.
inline std::wstring Specs(const std::vector<std::wstring>& paths) {
  std::wstring s;
  for (const auto& p : paths) s += p + L'\0';
  return s + L'\0';
}

// A name for a failure message; what is not ASCII shows as '?'.
inline std::string Narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s += static_cast<char>(c < 128 ? c : '?');
  return s;
}

}  // namespace vtest
