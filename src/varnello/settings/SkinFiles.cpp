/*
 * Stores skins as files named after the skin with the ".vrk" extension, in an own folder the user
 * may write to and, optionally, a shipped folder that is only searched. Colours become bytes
 * through SkinFileRecords and the record formatter, and come back through ReadSkinColours and
 * SkinColours::ByKey. Every lookup lists the folder and matches names without regard to case,
 * trying the own folder before the shipped one. Write, Remove and Rename only touch files in the
 * own folder.
 */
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

// Ties the last system colour a skin may name to the platform's COLOR_MENUBAR, so the two values
// cannot differ.
static_assert(kLastSystemColour == COLOR_MENUBAR);

// Empty when the name does not end in ".vrk" (case-blind), and for ".vrk" alone because the size
// must exceed 4: "Roxy.VRK" gives "Roxy".
std::wstring WithoutExtension(const std::wstring& fileName) {
  return fileName.size() > 4 && tk::SameText(fileName.substr(fileName.size() - 4), kExtension)
             ? fileName.substr(0, fileName.size() - 4)
             : std::wstring();
}

}  // namespace

std::vector<SettingRecord> SkinFileRecords(const SkinColours& colours) {
  // The copy gives a non-const object to call ByKey on; ByKey must find each of the 28 file keys,
  // because its result is dereferenced directly.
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
  // A key repeated in the file is written again and counted again, so the last value wins and the
  // count can exceed 28.
  for (const SkinColourRecord& r : ReadSkinColours(bytes)) {
    if (COLORREF* target = colours.ByKey(r.Key)) {
      *target = static_cast<COLORREF>(r.Value);
      ++taken;
    }
  }
  return taken;
}

namespace {

// Trailing backslashes are removed first, so "C:\Prog\" and "C:\Prog" both give "C:\Prog\skins".
std::wstring SkinsIn(std::wstring folder) {
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return folder + L"\\skins";
}

// The skins of one folder, in the order the search finds them.
void AppendNames(const std::wstring& folder, std::vector<std::wstring>& names) {
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW(tk::LongPathForm(folder + L"\\*.vrk").c_str(), &d);
  // Nothing is appended when the folder is missing or nothing matches.
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // The search also matches short names: keep only files whose own name ends so.
    std::wstring name = WithoutExtension(d.cFileName);
    if (!name.empty()) names.push_back(std::move(name));
  } while (FindNextFileW(h, &d));
  FindClose(h);
}

// Lists the whole folder on each call and returns the first case-blind match in its stored
// spelling.
std::optional<std::wstring> StoredIn(const std::wstring& folder, const std::wstring& name) {
  std::vector<std::wstring> names;
  AppendNames(folder, names);
  for (const std::wstring& n : names)
    if (tk::SameText(n, name)) return n;
  return std::nullopt;
}

std::wstring FileIn(const std::wstring& folder, const std::wstring& name) {
  return tk::LongPathForm(folder + L"\\" + name + kExtension);
}

}  // namespace

SkinFolder::SkinFolder(const std::wstring& ownFolder, const std::wstring& shippedFolder)
    : path_(SkinsIn(ownFolder)), shipped_(SkinsIn(shippedFolder)) {
  // When both folders are the same, the shipped one is dropped so it is neither listed nor
  // searched twice; the one-argument constructor always ends here.
  if (tk::SameText(shipped_, path_)) shipped_.clear();
}

std::vector<std::wstring> SkinFolder::Names() const {
  std::vector<std::wstring> found;
  // Own skins are listed before shipped ones, so the de-duplication below keeps the user's skin
  // and its spelling.
  AppendNames(path_, found);
  if (HasShipped()) AppendNames(shipped_, found);
  // A user's skin hides the shipped one of the same name.
  std::vector<std::wstring> names;
  for (std::wstring& n : found) {
    bool seen = false;
    for (const std::wstring& k : names) seen = seen || tk::SameText(k, n);
    if (!seen) names.push_back(std::move(n));
  }
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return tk::CompareText(a, b) < 0;
  });
  return names;
}

std::optional<std::wstring> SkinFolder::StoredName(const std::wstring& name) const {
  // A name that is not a plain file name is never searched for.
  if (!IsPlainFileName(name)) return std::nullopt;
  if (auto own = StoredIn(path_, name)) return own;
  if (HasShipped()) return StoredIn(shipped_, name);
  return std::nullopt;
}

std::optional<std::wstring> SkinFolder::Find(const std::wstring& name) const {
  if (!IsPlainFileName(name)) return std::nullopt;
  if (const auto own = StoredIn(path_, name)) return FileIn(path_, *own);
  if (!HasShipped()) return std::nullopt;
  if (const auto shipped = StoredIn(shipped_, name)) return FileIn(shipped_, *shipped);
  return std::nullopt;
}

std::wstring SkinFolder::PathFor(const std::wstring& name) const { return FileIn(path_, name); }

unsigned long SkinFolder::Write(const std::wstring& name, const SkinColours& colours) const {
  if (!IsPlainFileName(name)) return ERROR_INVALID_NAME;
  // A folder that already exists is fine; the error number of any other failure is returned.
  if (!CreateDirectoryW(tk::LongPathForm(path_).c_str(), nullptr) &&
      GetLastError() != ERROR_ALREADY_EXISTS)
    return GetLastError();
  // An own skin of that name keeps its letter case; a shipped one is not written over.
  const auto own = StoredIn(path_, name);
  // Only the own folder is written: a skin present only in the shipped folder gets a new own file
  // of that name, which then hides the shipped one.
  return tk::ReplaceFileContents(PathFor(own.value_or(name)), SkinFileBytes(colours));
}

unsigned long SkinFolder::Remove(const std::wstring& name) const {
  const auto own = IsPlainFileName(name) ? StoredIn(path_, name) : std::nullopt;
  // An invalid name reaches Find, which returns nothing, so it reports not found; a skin present
  // only in the shipped folder reports access denied.
  if (!own) return Find(name) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
  return DeleteFileW(PathFor(*own).c_str()) ? 0 : GetLastError();
}

unsigned long SkinFolder::Rename(const std::wstring& from, const std::wstring& to) const {
  const auto own = IsPlainFileName(from) ? StoredIn(path_, from) : std::nullopt;
  if (!own) return Find(from) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
  const std::wstring source = PathFor(*own);
  // The source is checked first, so a missing source reports not found even when `to` is not a
  // plain file name.
  if (!IsPlainFileName(to)) return ERROR_INVALID_NAME;
  if (!tk::SameText(from, to)) {
    // Find searches both folders, so the name of a shipped skin is refused too; flags of 0 make
    // the move fail rather than replace an existing file.
    if (Find(to)) return ERROR_ALREADY_EXISTS;
    return MoveFileExW(source.c_str(), PathFor(to).c_str(), 0) ? 0 : GetLastError();
  }
  // A change of letter case alone goes through another name: a case-blind file system may
  // take a move onto the same name as nothing to do.
  const std::wstring step =
      tk::LongPathForm(path_ + L"\\~rename-" + std::to_wstring(GetCurrentProcessId()) + L".tmp");
  // Example: "roxy2" to "Roxy2" moves the file to ~rename-<process id>.tmp and then to Roxy2.vrk;
  // the process id keeps two running copies from using the same step name.
  if (!MoveFileExW(source.c_str(), step.c_str(), 0)) return GetLastError();
  if (MoveFileExW(step.c_str(), PathFor(to).c_str(), 0)) return 0;
  const DWORD error = GetLastError();
  // If the second move fails, the file goes back to its old name and the second move's error is
  // returned.
  MoveFileExW(step.c_str(), source.c_str(), 0);
  return error;
}

}  // namespace varnello
