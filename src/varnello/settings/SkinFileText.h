#pragma once
// The skin file's text and the names a skin may have, apart from the skin folder: a version
// record and the 28 colours in the record syntax of the settings file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/SettingRecords.h"

namespace varnello {

// The highest system colour index a skin may name (the platform's COLOR_MENUBAR).
inline constexpr std::uint32_t kLastSystemColour = 30;

// The program version as a skin file records it: major, minor in four digits, revision in four.
std::int64_t SkinVersionNumber();

// The 28 colour keys in file order, which is not the order of the colours in memory.
const std::array<const wchar_t*, 28>& SkinFileKeys();

// The 29 records of a skin file for the colours given in file order.
std::vector<tk::SettingRecord> SkinFileRecords(const std::array<std::uint32_t, 28>& values);

// An RGB colour or one of the system's colours (0x80000000 + its index).
bool IsSkinColourValue(std::int64_t value);

struct SkinColourRecord {
  const wchar_t* Key;  // one of SkinFileKeys()
  std::uint32_t Value;
};
// The colour records of a skin file, in file order; any other key, and any value that is not
// a colour, is left out.
std::vector<SkinColourRecord> ReadSkinColours(std::string_view bytes);

// The skins the program protects from being changed, renamed or deleted (case-blind).
bool IsProtectedSkin(const std::wstring& name);

// Why `name` cannot name a new skin file, as a sentence for the user; nothing when it can.
std::optional<std::wstring> SkinNameProblem(const std::wstring& name);

// A name that stands for one file in the skin folder and nowhere else.
bool IsPlainFileName(const std::wstring& name);

}  // namespace varnello
