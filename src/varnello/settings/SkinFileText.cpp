/*
 * Turns 28 colour values into the records of a skin file and back, and judges the names a skin or
 * its file may take. Writing puts a version record first, then one record per colour in
 * kFileOrder. Reading parses the records and keeps those whose key matches kFileOrder (letter case
 * of ASCII aside) and whose first value is a number in colour range. The name checks stand alone:
 * SkinNameProblem tests a name the user types, and IsPlainFileName tests a name that must stay one
 * file in the skin folder.
 */
#include "settings/SkinFileText.h"

#include <algorithm>

#include "mainwindow/ProgramVersion.h"
#include "toolkit/PlainText.h"

namespace varnello {

namespace {

using tk::SettingRecord;
using tk::SettingValue;

// The file's order, which is not the order of the colours in memory.
constexpr std::array<const wchar_t*, 28> kFileOrder{
    L"ColorProgramBackground",   L"ColorPaneBackground",    L"ColorListBackground",
    L"ColorListText",            L"ColorMainToolbar",       L"ColorMinorToolbar",
    L"ColorActiveListOutline",   L"ColorInActiveListOutline", L"ColorActiveTitle",
    L"ColorInactiveTitle",       L"ColorActiveTitleText",   L"ColorInactiveTitleText",
    L"ColorDriveList",           L"ColorDriveText",         L"ColorActiveHeading",
    L"ColorInactiveHeading",     L"ColorActiveHeadingText", L"ColorInactiveHeadingText",
    L"ColorHeadingHoverText",    L"ColorStatusBackground",  L"ColorStatusText",
    L"ColorActiveItemOutline",   L"ColorActiveItemUnderline", L"ColorCurrentFolderText",
    L"ColorCommandLineList",     L"ColorCommandLineText",   L"ColorMainMenu",
    L"ColorTextSecondary"};

// Held in upper case because IsProtectedSkin upper-cases the name before comparing, so "Roxy" and
// "roxy" both match.
constexpr std::array<const wchar_t*, 5> kProtected{L"CLOUD 9", L"TRADITIONAL", L"EARL GREY",
                                                   L"GRASSHOPPER", L"ROXY"};

// Longest skin name: the folder and the extension must still fit the platform's path limit.
constexpr std::size_t kMaxNameLength = 100;

// True for the platform's reserved device names, without regard to case; SkinNameProblem refuses
// every '.', so the whole name is what is compared here.
bool IsDeviceName(const std::wstring& name) {
  const std::wstring upper = tk::UpperCase(name);
  for (const wchar_t* d : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
    if (upper == d) return true;
  // COM or LPT with one digit: "com7" becomes "COM7" and matches, while "COM10" has five
  // characters and does not.
  if (upper.size() == 4 && (upper.rfind(L"COM", 0) == 0 || upper.rfind(L"LPT", 0) == 0) &&
      upper[3] >= L'0' && upper[3] <= L'9')
    return true;
  return false;
}

// Keys compare as the colour table does: letter case of ASCII letters aside.
bool SameAscii(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    // Adding 32 turns 'A'..'Z' into 'a'..'z'; every other character, non-ASCII letters included,
    // must match exactly.
    if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x + 32);
    if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Major, minor and revision packed into one number: version 3.12.7 gives 300000000 + 120000 + 7 =
// 300120007, so minor and revision each keep four decimal digits.
std::int64_t SkinVersionNumber() {
  return static_cast<std::int64_t>(kVersionMajor) * 100000000 +
         static_cast<std::int64_t>(kVersionMinor) * 10000 + kVersionRevision;
}

const std::array<const wchar_t*, 28>& SkinFileKeys() { return kFileOrder; }

std::vector<SettingRecord> SkinFileRecords(const std::array<std::uint32_t, 28>& values) {
  const SettingValue zero = SettingValue::Whole(0);
  std::vector<SettingRecord> out;
  // The version record comes first, with the program's number and a text tag; the three zeros pad
  // it to five values, as the colour records are padded.
  out.push_back({L"Version",
                 {SettingValue::Whole(SkinVersionNumber()),
                  SettingValue::Text(L"Varnello Skin"), zero, zero, zero}});
  for (std::size_t k = 0; k < kFileOrder.size(); ++k) {
    // Through int32 a system colour becomes a negative Long: 0x8000000F is written as -2147483633,
    // the form IsSkinColourValue accepts on reading.
    const auto value = static_cast<std::int32_t>(values[k]);
    out.push_back({kFileOrder[k], {SettingValue::Whole(value), zero, zero, zero, zero}});
  }
  return out;
}

bool IsSkinColourValue(std::int64_t value) {
  if (value >= 0 && value <= 0xFFFFFF) return true;
  // Example: -2147483643 has the bits 0x80000005, so its high part is 0x80000000 and its index is
  // 5, which is at most kLastSystemColour, so it is accepted; index 31 would not be.
  const auto bits = static_cast<std::uint32_t>(value);
  // System colours as a signed 32-bit Long: 0x80000000 plus an index the system knows.
  return value < 0 && value >= INT32_MIN && (bits & 0xFFFFFF00u) == 0x80000000u &&
         (bits & 0xFFu) <= kLastSystemColour;
}

std::vector<SkinColourRecord> ReadSkinColours(std::string_view bytes) {
  std::vector<SkinColourRecord> colours;
  for (const SettingRecord& r : tk::ParseSettingRecords(bytes)) {
    // The key kept is kFileOrder's own string, so the record carries that spelling whatever letter
    // case the file used.
    const auto key = std::find_if(kFileOrder.begin(), kFileOrder.end(),
                                  [&](const wchar_t* k) { return SameAscii(k, r.Key); });
    if (key == kFileOrder.end()) continue;
    // Only whole numbers: a text or a truth value that happens to convert is no colour.
    if (r.Values[0].GetKind() != SettingValue::Kind::Whole &&
        r.Values[0].GetKind() != SettingValue::Kind::Real)
      continue;
    // A Real is taken only if AsWhole yields a number, and that number must still lie in colour
    // range.
    const auto value = r.Values[0].AsWhole();
    if (!value || !IsSkinColourValue(*value)) continue;
    // A key repeated in the file gives repeated records, in the order they were read.
    colours.push_back({*key, static_cast<std::uint32_t>(*value)});
  }
  return colours;
}

bool IsProtectedSkin(const std::wstring& name) {
  const std::wstring upper = tk::UpperCase(name);
  return std::find(kProtected.begin(), kProtected.end(), upper) != kProtected.end();
}

std::optional<std::wstring> SkinNameProblem(const std::wstring& name) {
  // Checks run in order and the first failure's sentence is returned: " CON" is refused for its
  // leading blank before the device check is reached.
  if (name.empty()) return L"Please provide a name for this skin.";
  for (const wchar_t c : name)
    if (c < 32 || std::wstring_view(L".?'\"\\/<>:|*").find(c) != std::wstring_view::npos)
      return L"Please don't use unusual punctuation in the skin name.";
  if (name.front() == L' ' || name.back() == L' ')
    return L"Please don't begin or end the skin name with a blank.";
  // Counts UTF-16 units: a name of 101 units is refused.
  if (name.size() > kMaxNameLength)
    return L"Please use a skin name of at most " + std::to_wstring(kMaxNameLength) +
           L" characters.";
  if (IsDeviceName(name))
    return L"Windows keeps the name " + name + L" for a device. Please use a different name.";
  return std::nullopt;
}

bool IsPlainFileName(const std::wstring& name) {
  // Unlike SkinNameProblem, dots are allowed except in the two names that mean a folder; no
  // separator or drive colon passes, so the name cannot lead out of the skin folder.
  if (name.empty() || name == L"." || name == L".." || name.size() > 240) return false;
  for (const wchar_t c : name)
    if (c < 32 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
      return false;
  return true;
}

}  // namespace varnello
