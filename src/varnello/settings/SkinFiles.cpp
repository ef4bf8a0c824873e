#include "settings/SkinFiles.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "mainwindow/ProgramVersion.h"
#include "toolkit/PathText.h"
#include "toolkit/Text.h"

namespace varnello {

namespace {

using tk::SettingRecord;
using tk::SettingValue;

const wchar_t kExtension[] = L".vrk";

static_assert(kLastSystemColour == COLOR_MENUBAR);

std::wstring WithoutExtension(const std::wstring& fileName) {
  return fileName.size() > 4 && tk::SameText(fileName.substr(fileName.size() - 4), kExtension)
             ? fileName.substr(0, fileName.size() - 4)
             : std::wstring();
}

}  // namespace

std::vector<SettingRecord> SkinFileRecords(const SkinColours& colours) {
  SkinColours copy = colours;
  std::array<std::uint32_t, 28> values{};
  for (std::size_t k = 0; k < values.size(); ++k)
    values[k] = static_cast<std::uint32_t>(*copy.ByKey(SkinFileKeys()[k]));
  return SkinFileRecords(values);
}

std::string SkinFileBytes(const SkinColours& colours) {
  return tk::FormatSettingRecords(SkinFileRecords(colours));
}

int ApplySkinFile(std::string_view bytes, SkinColours& colours) {
  int taken = 0;
  for (const SkinColourRecord& r : ReadSkinColours(bytes)) {
    if (COLORREF* target = colours.ByKey(r.Key)) {
      *target = static_cast<COLORREF>(r.Value);
      ++taken;
    }
  }
  return taken;
}

SkinFolder::SkinFolder(std::wstring programFolder) : path_(std::move(programFolder)) {
  while (!path_.empty() && path_.back() == L'\\') path_.pop_back();
  path_ += L"\\skins";
}

std::vector<std::wstring> SkinFolder::Names() const {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW(tk::LongPathForm(path_ + L"\\*.vrk").c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // The search also matches short names: keep only files whose own name ends so.
    std::wstring name = WithoutExtension(d.cFileName);
    if (!name.empty()) names.push_back(std::move(name));
  } while (FindNextFileW(h, &d));
  FindClose(h);
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return tk::CompareText(a, b) < 0;
  });
  return names;
}

std::optional<std::wstring> SkinFolder::StoredName(const std::wstring& name) const {
  if (!IsPlainFileName(name)) return std::nullopt;
  for (const std::wstring& n : Names())
    if (tk::SameText(n, name)) return n;
  return std::nullopt;
}

std::optional<std::wstring> SkinFolder::Find(const std::wstring& name) const {
  if (const auto stored = StoredName(name)) return PathFor(*stored);
  return std::nullopt;
}

std::wstring SkinFolder::PathFor(const std::wstring& name) const {
  return tk::LongPathForm(path_ + L"\\" + name + kExtension);
}

unsigned long SkinFolder::Write(const std::wstring& name, const SkinColours& colours) const {
  if (!IsPlainFileName(name)) return ERROR_INVALID_NAME;
  if (!CreateDirectoryW(tk::LongPathForm(path_).c_str(), nullptr) &&
      GetLastError() != ERROR_ALREADY_EXISTS)
    return GetLastError();
  return tk::ReplaceFileContents(Find(name).value_or(PathFor(name)), SkinFileBytes(colours));
}

unsigned long SkinFolder::Remove(const std::wstring& name) const {
  const auto path = Find(name);
  if (!path) return ERROR_FILE_NOT_FOUND;
  return DeleteFileW(path->c_str()) ? 0 : GetLastError();
}

unsigned long SkinFolder::Rename(const std::wstring& from, const std::wstring& to) const {
  const auto source = Find(from);
  if (!source) return ERROR_FILE_NOT_FOUND;
  if (!IsPlainFileName(to)) return ERROR_INVALID_NAME;
  if (!tk::SameText(from, to)) {
    if (Find(to)) return ERROR_ALREADY_EXISTS;
    return MoveFileExW(source->c_str(), PathFor(to).c_str(), 0) ? 0 : GetLastError();
  }
  // A change of letter case alone goes through another name: a case-blind file system may
  // take a move onto the same name as nothing to do.
  const std::wstring step =
      tk::LongPathForm(path_ + L"\\~rename-" + std::to_wstring(GetCurrentProcessId()) + L".tmp");
  if (!MoveFileExW(source->c_str(), step.c_str(), 0)) return GetLastError();
  if (MoveFileExW(step.c_str(), PathFor(to).c_str(), 0)) return 0;
  const DWORD error = GetLastError();
  MoveFileExW(step.c_str(), source->c_str(), 0);
  return error;
}

}  // namespace varnello
