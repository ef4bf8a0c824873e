/*
 * Decides where the program's files are read and written, and builds their paths. Locate tests the
 * program folder by creating a probe file there. If the probe succeeds, every path stays in the
 * program folder. Otherwise writes go to a Varnello folder under the roaming application-data
 * folder, which Locate creates. Files the user may not have yet fall back through OwnOrShipped to
 * the copy beside the program.
 */
#include "settings/SettingsLocation.h"

#include <windows.h>
#include <shlobj.h>

#include "toolkit/PathText.h"

namespace varnello {

namespace {

std::wstring Joined(const std::wstring& folder, const wchar_t* name) {
  if (folder.empty() || folder.back() == L'\\') return folder + name;
  return folder + L"\\" + name;
}

// Returns empty when the shell call fails. The buffer is freed whether or not the call succeeded,
// as the shell API requires. KF_FLAG_CREATE makes the folder if it is missing.
std::wstring UserAppData() {
  PWSTR path = nullptr;
  std::wstring out;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path)))
    out = path;
  CoTaskMemFree(path);
  return out;
}

bool Exists(const std::wstring& path) {
  // Any attributes at all count, so a folder of that name also exists.
  return GetFileAttributesW(tk::LongPathForm(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Trimming makes equal folders compare equal in WritesInProgramFolder: "C:\Prog\\" becomes
// "C:\Prog", and "C:\" keeps its length of 3.
std::wstring WithoutTrailingBackslash(std::wstring folder) {
  // A drive's root keeps its backslash: "C:" alone is the drive's current folder.
  while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  return folder;
}

}  // namespace

// The probe name carries the process id, for example "~varnello1234.tmp", so two running copies do
// not collide. CREATE_NEW fails on a file already there, which also reads as not writable.
// FILE_FLAG_DELETE_ON_CLOSE removes the probe at CloseHandle.
bool FolderWritable(const std::wstring& folder) {
  const std::wstring probe =
      Joined(folder, (L"~varnello" + std::to_wstring(GetCurrentProcessId()) + L".tmp").c_str());
  HANDLE h = CreateFileW(tk::LongPathForm(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

SettingsLocation::SettingsLocation(std::wstring programFolder, const std::wstring& appDataFolder,
                                   bool programFolderWritable)
    : program_(WithoutTrailingBackslash(std::move(programFolder))) {
  write_ = programFolderWritable || appDataFolder.empty()
               ? program_
               : Joined(WithoutTrailingBackslash(appDataFolder), L"Varnello");
}

SettingsLocation SettingsLocation::Locate(const std::wstring& programFolder,
                                          const std::wstring& appDataFolder) {
  // The system's application-data folder is only asked for when the probe fails.
  if (FolderWritable(programFolder)) return SettingsLocation(programFolder, L"", true);
  SettingsLocation places(programFolder, appDataFolder.empty() ? UserAppData() : appDataFolder,
                          false);
  // A folder already there makes the call fail, which leaves nothing to do.
  if (!places.WritesInProgramFolder())
    CreateDirectoryW(tk::LongPathForm(places.write_).c_str(), nullptr);
  return places;
}

std::wstring SettingsLocation::Written(const wchar_t* name) const { return Joined(write_, name); }

std::wstring SettingsLocation::OwnOrShipped(const wchar_t* name) const {
  const std::wstring own = Written(name);
  // When writing in the program folder, own and shipped name the same file, so no existence check
  // is made.
  return WritesInProgramFolder() || Exists(own) ? own : Shipped(name);
}

std::wstring SettingsLocation::SettingsFile() const { return Written(L"user.usr"); }
std::wstring SettingsLocation::SettingsToRead() const { return OwnOrShipped(L"user.usr"); }
std::wstring SettingsLocation::RunMarker() const { return Written(L"run.txt"); }
std::wstring SettingsLocation::UpdateMarker() const { return Written(L"arbr.ist"); }
std::wstring SettingsLocation::UpdateMarkerToRead() const { return OwnOrShipped(L"arbr.ist"); }
std::wstring SettingsLocation::Shipped(const wchar_t* name) const { return Joined(program_, name); }

SkinFolder SettingsLocation::Skins() const { return SkinFolder(write_, program_); }

}  // namespace varnello
