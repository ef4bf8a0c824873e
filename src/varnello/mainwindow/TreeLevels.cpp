#include "mainwindow/TreeLevels.h"

#include <windows.h>

#include <algorithm>

#include "commands/FileOperations.h"
#include "mainwindow/Master.h"
#include "toolkit/PathText.h"
#include "toolkit/Text.h"

namespace varnello {

namespace {

bool SameFolder(const std::wstring& a, const std::wstring& b) {
  return tk::SameText(RemoveRightSlash(a), RemoveRightSlash(b));
}

bool Shows(const std::vector<std::wstring>& shown, const std::wstring& folder) {
  return std::any_of(shown.begin(), shown.end(),
                     [&](const std::wstring& s) { return SameFolder(s, folder); });
}

// A folder path that names nothing any more (or a file now). Places that are no folder path
// (the network's own levels) are never gone.
bool Gone(const std::wstring& path) {
  if (path.size() < 2 || path[0] == L'*') return false;
  std::wstring folder = path;
  if (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  const DWORD attributes = GetFileAttributesW(tk::LongPathForm(folder).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// "C:\a\b" -> "C:\a\"; "C:\a" -> "C:\"; empty above a root.
std::wstring Above(const std::wstring& path) {
  const std::wstring above = GetFolderPath(RemoveRightSlash(path));
  return above.size() < path.size() && !SameFolder(above, path) ? above : std::wstring();
}

// `path` under the name `to` when it is `from` or inside it ("C:\a\b", "C:\a", "C:\z" ->
// "C:\z\b"); empty otherwise.
std::wstring Moved(const std::wstring& path, const std::wstring& from, const std::wstring& to) {
  const std::wstring p = RemoveRightSlash(path), f = RemoveRightSlash(from);
  if (p.size() < f.size() || !tk::SameText(p.substr(0, f.size()), f)) return {};
  if (p.size() > f.size() && p[f.size()] != L'\\') return {};
  return RemoveRightSlash(to) + p.substr(f.size());
}

}  // namespace

std::vector<std::wstring> TreeLevelsTouched(const std::vector<std::wstring>& items, bool parents,
                                            const std::wstring& into) {
  std::vector<std::wstring> levels;
  auto add = [&](const std::wstring& folder) {
    if (folder.empty()) return;
    for (const auto& l : levels)
      if (SameFolder(l, folder)) return;
    levels.push_back(folder);
  };
  bool anyFolder = false;
  const std::vector<bool> folders = AreFolders(items);
  for (size_t i = 0; i < items.size(); ++i) {
    if (!folders[i]) continue;
    anyFolder = true;
    if (parents) add(Above(items[i]));
  }
  if (anyFolder) add(into);
  return levels;
}

bool TreeLevels::Live(short pane) const {
  return m_.Panes[pane].Loaded && m_.Panes[pane].Status == 0 && m_.List(pane);
}

void TreeLevels::Changed(const std::vector<std::wstring>& folders) {
  if (folders.empty()) return;
  for (short i = 0; i < kPaneCount; ++i) {
    if (!Live(i)) continue;
    PaneList* tree = m_.List(i);
    const std::vector<std::wstring> shown = tree->ShownItems();
    const bool touched = std::any_of(folders.begin(), folders.end(),
                                     [&](const std::wstring& f) { return Shows(shown, f); });
    if (touched || Gone(tree->GetActiveItemPath())) Reread(i);
  }
}

void TreeLevels::Reread(short pane) {
  PaneList* tree = m_.List(pane);
  if (!tree) return;
  const std::wstring active = tree->GetActiveItemPath();
  if (Gone(active)) {
    // Left to itself the tree would fall back to its root and take the pane there.
    const std::vector<std::wstring> shown = tree->ShownItems();
    for (std::wstring up = Above(active); !up.empty(); up = Above(up)) {
      if (Gone(up) || !Shows(shown, up)) continue;
      tree->MakeItemActive(up);
      break;
    }
    tree = m_.List(pane);
    if (!tree) return;
  }
  tree->RefreshList();
}

void TreeLevels::Renamed(const std::wstring& from, const std::wstring& to) {
  std::vector<bool> followed(kPaneCount, false);
  for (short i = 0; i < kPaneCount; ++i) {
    if (!Live(i)) continue;
    // The tree's active folder, or the listing's own when it went where the tree does not reach.
    std::wstring now = Moved(m_.List(i)->GetActiveItemPath(), from, to);
    if (now.empty()) now = Moved(m_.Panes[i].CurrentFolder, from, to);
    if (now.empty()) continue;
    Follow(i, now);
    followed[i] = true;
  }
  const std::wstring level = Above(from);
  for (short i = 0; i < kPaneCount; ++i)
    if (!followed[i] && Live(i) && Shows(m_.List(i)->ShownItems(), level)) Reread(i);
}

void TreeLevels::Follow(short pane, const std::wstring& folder) {
  // The old name is gone: the tree steps up to a folder it still has and reads its levels.
  Reread(pane);
  PaneList* tree = m_.List(pane);
  if (!tree) return;
  // Opened level by level from the nearest folder the tree shows.
  std::vector<std::wstring> chain;
  for (std::wstring up = Above(folder); !up.empty(); up = Above(up)) {
    chain.push_back(up);
    if (Shows(tree->ShownItems(), up)) break;
  }
  for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
    tree = m_.List(pane);
    if (!tree) return;
    tree->ExpandFolder(RemoveRightSlash(*level), zenlo::Expand);
  }
  tree = m_.List(pane);
  if (!tree) return;
  if (Shows(tree->ShownItems(), folder)) {
    tree->MakeItemActive(folder);
    return;
  }
  // Out of the tree's reach: the listing follows alone.
  m_.Panes[pane].CurrentFolder = tk::AddTrailingBackslash(folder);
  m_.UpdateChildPane(pane);
}

void TreeLevels::Open(short pane, const std::wstring& folder, const std::wstring& parent) {
  PaneList* tree = m_.List(pane);
  PaneList* listing = m_.List(static_cast<short>(pane + 100));
  if (!tree || !listing) return;
  if (Gone(tree->GetActiveItemPath())) {
    Reread(pane);
    // The pane followed its tree to the folder asked for: nothing more to open.
    if (SameFolder(tree->GetActiveItemPath(), folder) &&
        SameFolder(listing->currentFolder(), folder) &&
        SameFolder(m_.Panes[pane].CurrentFolder, folder))
      return;
  }
  tree->ExpandFolder(parent, zenlo::Expand);
  if (!Shows(tree->ShownItems(), folder)) {
    // Made after the tree last read that level: the level is read again.
    tree->RefreshList();
    tree->ExpandFolder(parent, zenlo::Expand);
  }
  if (Shows(tree->ShownItems(), folder)) {
    tree->MakeItemActive(folder);
    return;
  }
  // Out of the tree's reach (a place the listing chose itself): the listing opens it alone.
  m_.Panes[pane].CurrentFolder = tk::AddTrailingBackslash(folder);
  m_.UpdateChildPane(pane);
}

}  // namespace varnello
