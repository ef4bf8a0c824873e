#include "commands/CommandItems.h"

#include "commands/FileOperations.h"
#include "mainwindow/PaneList.h"

namespace varnello {

CommandItems CollectCommandItems(PaneList& list, const std::wstring& folderPath,
                                 const std::wstring& itemPath) {
  CommandItems items;
  if (!folderPath.empty()) {
    std::wstring path = ValidatePath(folderPath);
    if (!path.empty()) {
      // A listing of a drive's top folder: the drive itself, which is neither renamed nor
      // copied whole.
      items.DriveRoot = IsDriveRoot(path);
      items.Paths.push_back(std::move(path));
      items.Details.emplace_back();
    }
    return items;
  }
  std::wstring first;
  if (!itemPath.empty() && itemPath[0] == L'*') {
    first = ValidatePath(itemPath);
    if (first.empty()) return items;
  } else if (IsDriveRoot(itemPath)) {
    items.Paths.push_back(itemPath);
    items.Details.emplace_back();
    items.DriveRoot = true;
    return items;
  } else {
    first = RemoveRightSlash(itemPath);
  }
  if (!first.empty()) {
    items.Paths.push_back(first);
    items.Details.emplace_back();
  }
  list.SetLastListItem(0);
  ListedDetails details;
  for (std::wstring item = list.GetFileSpecsExternal(); item != L"end";
       item = list.GetFileSpecsExternal()) {
    // A marked folder that a files-only list keeps hidden: not acted on.
    if (item.empty()) continue;
    const bool known = list.HandedOutDetails(details);
    if (item == first) {
      if (known) items.Details.front() = details;
      continue;
    }
    items.Paths.push_back(std::move(item));
    items.Details.push_back(known ? std::optional<ListedDetails>(details) : std::nullopt);
  }
  return items;
}

}  // namespace varnello
