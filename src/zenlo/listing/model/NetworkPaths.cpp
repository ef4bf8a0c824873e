/*
 * Checks whether a network path names a resource that can actually be reached. It walks a tree of
 * network resources one segment at a time. The access check first finds the path's provider among
 * the root's children and then walks to the named node. The file-control members pass straight to
 * the path classifiers.
 */
#include "listing/model/NetworkPaths.h"

#include "listing/model/NetResource.h"
#include "toolkit/Text.h"
#include "zenlo/ZenloFileControl.h"

namespace zenlo {

NetResource* WalkNetworkPath(NetResource& root, const std::wstring& path) {
  NetResource* at = &root;
  for (const std::wstring& segment : NetworkPathSegments(path)) {
    // A node without a type name sends the walk back to the root.
    if (at->ResourceTypeName().empty()) at = &root;
    if (segment.empty()) break;
    const std::wstring kind = at->ResourceTypeName();
    if (tk::SameText(kind, L"generic") || tk::SameText(kind, L"network")) {
      at = at->Child(segment);
      if (!at) return nullptr;
    } else if (tk::SameText(kind, L"domain")) {
      // Below a domain, the segment is looked up with a leading backslash and the walk stops, so
      // any later segments are ignored.
      return at->Child(L"\\" + segment);
    }
  }
  return at;
}

bool CheckNetworkPathAccess(const std::wstring& path, std::shared_ptr<NetEnumerator> enumerator) {
  const sTypes level = NetworkObjectType(path);
  if (level != sNetwork && level != sDomain && level != sComputer) return false;
  const std::wstring provider = SplitNetworkPath(path, sNetwork);
  const std::wstring name = SplitNetworkPath(path, level);
  try {
    NetResource root(std::move(enumerator));
    for (const auto& candidate : root.Children()) {
      if (!tk::SameText(candidate->RemoteName(), provider)) continue;
      // A provider is confirmed by its name alone, without walking below it.
      if (level == sNetwork) return true;
      if (IsProviderNeverListed(candidate->RemoteName())) return false;
      NetResource* found = WalkNetworkPath(root, path);
      // The first child whose name matches the provider settles the result. The check passes only
      // if the walk's end node has the name the path gives at its level.
      return found && !name.empty() && tk::SameText(found->ShortName(), name);
    }
  } catch (...) {
    // A check that cannot finish has not found the path.
  }
  return false;
}

sTypes ZenloFileControl::GetObjectType(const std::wstring& strPath) const {
  return NetworkObjectType(strPath);
}
bool ZenloFileControl::IsComputer(const std::wstring& strPath) const {
  return IsComputerPath(strPath);
}
bool ZenloFileControl::IsDomain(const std::wstring& strPath) const { return IsDomainPath(strPath); }
bool ZenloFileControl::IsNetwork(const std::wstring& strPath) const {
  return IsNetworkPath(strPath);
}

}  // namespace zenlo
