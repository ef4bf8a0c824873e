#pragma once
// Every file and folder below a root, by path relative to it: what a file operation left on disk.
#include <windows.h>

#include <functional>
#include <map>
#include <string>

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
    if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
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
