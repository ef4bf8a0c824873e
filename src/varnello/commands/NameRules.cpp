/*
 * Checks a proposed name for a new folder or a renamed item against the platform's naming rules,
 * and returns the first rule it breaks as a sentence for the user, or empty text when it breaks
 * none.
 */
#include "commands/NameRules.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "toolkit/PlainText.h"

namespace varnello {

std::wstring NameProblem(const std::wstring& name) {
  if (tk::Trim(name).empty()) return L"A name cannot be empty.";
  if (name == L"." || name == L"..") return L"The names \".\" and \"..\" are reserved.";
  for (wchar_t c : name)
    if (c < 32 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
      return L"A name cannot contain any of these characters: \\ / : * ? \" < > |";
  // The name is not empty here, because an empty or all-blank name already returned, so back() has
  // a character to read.
  if (name.back() == L'.' || name.back() == L' ')
    return L"A name cannot end with a dot or a blank.";
  if (name.size() > 255) return L"A name cannot be longer than 255 characters.";
  // Device names stay devices with any extension: "con.txt" is the console.
  std::wstring stem = tk::UpperCase(name.substr(0, name.find(L'.')));
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL"};
  bool device = std::find(std::begin(kDevices), std::end(kDevices), stem) != std::end(kDevices);
  // COM and LPT count as devices only with one digit from 1 to 9, so "COM0" and "COM10" are
  // allowed.
  if (stem.size() == 4 && (stem.rfind(L"COM", 0) == 0 || stem.rfind(L"LPT", 0) == 0) &&
      stem[3] >= L'1' && stem[3] <= L'9')
    device = true;
  if (device) return L"\"" + stem + L"\" is the name of a device.";
  return {};
}

}  // namespace varnello
