#pragma once
// Skin files: a version record and the 28 colours in the record syntax of the settings file,
// one file per skin in the program's "skins" folder, named after the skin.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/SkinColours.h"
#include "settings/SkinFileText.h"
#include "toolkit/SettingRecords.h"

namespace varnello {

// The 29 records of a skin file for `colours`, in file order.
std::vector<tk::SettingRecord> SkinFileRecords(const SkinColours& colours);
std::string SkinFileBytes(const SkinColours& colours);

// Takes the colour records of a skin file into `colours`, in file order; any other key, and
// any value that is not a colour, changes nothing. Returns how many records were taken.
int ApplySkinFile(std::string_view bytes, SkinColours& colours);

// The folder "skins" of the program folder. A program whose folder it may not write to has a
// second one in the user's own folder: the user's skins are written there and found ahead of
// the shipped skins of the same name.
class SkinFolder {
 public:
  explicit SkinFolder(const std::wstring& programFolder)
      : SkinFolder(programFolder, programFolder) {}
  SkinFolder(const std::wstring& ownFolder, const std::wstring& shippedFolder);
  // The folder skins are written to.
  const std::wstring& Path() const { return path_; }
  // The skins present, sorted without regard to case.
  std::vector<std::wstring> Names() const;
  // The file of skin `name`, found without regard to case; nothing when there is none or the
  // name is not a plain file name.
  std::optional<std::wstring> Find(const std::wstring& name) const;
  // The skin's file name as stored (its letter case), or nothing.
  std::optional<std::wstring> StoredName(const std::wstring& name) const;
  // The path a new skin of that name gets (in the long form where the folder needs it).
  std::wstring PathFor(const std::wstring& name) const;
  // Writes the skin through a temporary file (making the folder when needed); 0 or the
  // system's error number.
  unsigned long Write(const std::wstring& name, const SkinColours& colours) const;
  // Only the user's own skins: a shipped skin is where the user cannot write.
  unsigned long Remove(const std::wstring& name) const;
  // Never replaces another skin; a change of letter case alone is allowed.
  unsigned long Rename(const std::wstring& from, const std::wstring& to) const;

 private:
  bool HasShipped() const { return !shipped_.empty(); }

  std::wstring path_;
  std::wstring shipped_;  // empty when it is the same folder
};

}  // namespace varnello
