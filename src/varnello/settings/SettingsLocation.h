#pragma once
// Where the program's files are. A program folder the program may write to keeps everything (a
// program carried on a stick keeps its settings with it). One it may not write to (installed
// under Program Files) is only read: every file the program writes goes to the user's own
// folder in their application-data folder, and shipped files are still read where they were
// shipped. Nothing else builds a path for writing.
#include <string>

#include "settings/SkinFiles.h"

namespace varnello {

class SettingsLocation {
 public:
  // The places for `programFolder` as it is now (the user's folder is made when it is used);
  // `appDataFolder` empty asks the system for the user's application-data folder.
  static SettingsLocation Locate(const std::wstring& programFolder,
                                 const std::wstring& appDataFolder = L"");
  // The choice alone, given whether the program folder takes new files. Without an
  // application-data folder everything stays in the program folder.
  SettingsLocation(std::wstring programFolder, const std::wstring& appDataFolder,
                   bool programFolderWritable);

  const std::wstring& ProgramFolder() const { return program_; }
  // Where every file the program writes goes: the program folder, or the user's own.
  const std::wstring& WriteFolder() const { return write_; }
  bool WritesInProgramFolder() const { return write_ == program_; }

  // user.usr as written, and deleted by a reset.
  std::wstring SettingsFile() const;
  // The settings read at start-up: the written file, or the program folder's while the user
  // has none of their own yet.
  std::wstring SettingsToRead() const;
  // run.txt, the running marker.
  std::wstring RunMarker() const;
  // arbr.ist as rewritten, and as read: the user's own once rewritten, else the one the setup
  // placed beside the program.
  std::wstring UpdateMarker() const;
  std::wstring UpdateMarkerToRead() const;
  // The user's skins, written and found first, over the skins shipped with the program.
  SkinFolder Skins() const;
  // A file shipped beside the program (tips, the animation), read where it was shipped.
  std::wstring Shipped(const wchar_t* name) const;

 private:
  std::wstring Written(const wchar_t* name) const;
  std::wstring OwnOrShipped(const wchar_t* name) const;

  std::wstring program_;
  std::wstring write_;
};

// A file can be created in `folder`.
bool FolderWritable(const std::wstring& folder);

}  // namespace varnello
