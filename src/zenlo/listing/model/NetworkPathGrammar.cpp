// The network path grammar on text alone, apart from the enumeration it is walked in.
#include "listing/model/NetworkPaths.h"

#include "toolkit/PlainText.h"

namespace zenlo {

namespace {
bool StartsWithStar(const std::wstring& path) { return !path.empty() && path[0] == L'*'; }

std::wstring WithoutOneTrailingBackslash(std::wstring path) {
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}
}  // namespace

sTypes NetworkObjectType(const std::wstring& path) {
  // The entire-network forms are checked first; after them the first test that matches decides,
  // and a path that matches none is sDefault.
  if (tk::SameText(path, L"*:\\") || tk::SameText(path, L"*:")) return sEntireNetwork;
  if (IsComputerPath(path)) return sComputer;
  if (IsDomainPath(path)) return sDomain;
  if (IsNetworkPath(path)) return sNetwork;
  return sDefault;
}

bool IsComputerPath(const std::wstring& path) {
  const auto unc = path.find(L"\\\\");
  // When the path holds a double backslash, only the part from there on is judged.
  const std::wstring text = unc == std::wstring::npos ? path : path.substr(unc);
  if (!path.empty() && path.back() == L'\\') {
    if (text.size() < 3) return false;
    const std::wstring inner = text.substr(2, text.size() - 3);
    return !inner.empty() && inner.find(L'\\') == std::wstring::npos;
  }
  return text.rfind(L"\\\\", 0) == 0 && text.find(L'\\', 2) == std::wstring::npos;
}

bool IsDomainPath(const std::wstring& path) {
  if (!StartsWithStar(path) || path.size() < 4) return false;
  std::wstring text = path.substr(3);
  const auto slash = text.find(L'\\');
  if (slash == std::wstring::npos) return false;
  text = text.substr(slash + 1);
  if (text.empty()) return false;
  for (int k = 0; k < 2 && !text.empty() && text.back() == L'\\'; ++k) text.pop_back();
  return text.find(L'\\') == std::wstring::npos;
}

bool IsNetworkPath(const std::wstring& path) {
  if (!StartsWithStar(path)) return false;
  std::wstring text = path.size() > 3 ? path.substr(3) : std::wstring();
  // No backslash after the head means a bare network name, such as *:\net.
  if (text.find(L'\\') == std::wstring::npos) return true;
  text.pop_back();
  return text.find(L'\\') == std::wstring::npos;
}

std::wstring SplitNetworkPath(const std::wstring& path, sTypes level) {
  if (!StartsWithStar(path)) return {};
  auto upToSlash = [](const std::wstring& text) { return text.substr(0, text.find(L'\\')); };
  const std::wstring after = path.size() > 3 ? path.substr(3) : std::wstring();
  // Example: for *:\net\dom\\pc the network level gives net, the domain level dom and the computer
  // level pc; any other level, or a path not starting with a star, gives empty text.
  switch (level) {
    case sNetwork:
      return upToSlash(after);
    case sDomain: {
      const auto slash = after.find(L'\\');
      return slash == std::wstring::npos ? std::wstring() : upToSlash(after.substr(slash + 1));
    }
    case sComputer: {
      const auto unc = path.find(L"\\\\");
      return unc == std::wstring::npos ? std::wstring() : upToSlash(path.substr(unc + 2));
    }
    default:
      return {};
  }
}

std::vector<std::wstring> NetworkPathSegments(const std::wstring& path) {
  std::vector<std::wstring> segments;
  const std::wstring text = WithoutOneTrailingBackslash(path);
  const auto first = text.find(L'\\');
  // A path with no backslash, once one trailing backslash is dropped, has no segments.
  if (first == std::wstring::npos) return segments;
  std::wstring segment;
  bool afterSeparator = true;
  for (std::size_t i = first + 1; i < text.size(); ++i) {
    const wchar_t ch = text[i];
    // A backslash at the start of a segment is kept in it, so a double backslash counts as one
    // separator plus a leading backslash: *:\net\dom\\pc splits into net, dom and \pc.
    if (ch == L'\\' && !(afterSeparator && segment.empty())) {
      segments.push_back(segment);
      segment.clear();
      afterSeparator = true;
      continue;
    }
    segment += ch;
    afterSeparator = false;
  }
  segments.push_back(segment);
  return segments;
}

bool IsProviderNeverListed(const std::wstring& remoteName) {
  const std::wstring upper = tk::UpperCase(remoteName);
  // Compared in upper case, so the match ignores case; only these two provider names count as
  // never listed.
  return upper == L"MICROSOFT TERMINAL SERVICES" || upper == L"WEB CLIENT NETWORK";
}

}  // namespace zenlo
