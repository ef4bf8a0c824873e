/*
 * Fills and clears the ten bookmark slots, and runs a command prompt or the Properties sheet for
 * the item last right-clicked. GetClickedFolder is shared by slot filling and the command prompt;
 * it asks the clicked list for the item's path, name and kind.
 */
#include "commands/Bookmarks.h"

#include "commands/FileOperations.h"
#include "mainwindow/Master.h"

namespace varnello {

void BookmarkCommands::AddRemoveBookMark(long index, const std::wstring& flag) {
  // An index outside the slot array is ignored without a word.
  if (index < 0 || index >= static_cast<long>(m_.Options.BookMarks.size())) return;
  Bookmark& slot = m_.Options.BookMarks[static_cast<size_t>(index)];
  if (flag == L"CLEAR SLOT") {
    // A cleared slot shows "(empty)" as both its path and its display path.
    slot.Path = slot.DisplayPath = L"(empty)";
  } else {
    const std::wstring folder = GetClickedFolder();
    if (!folder.empty()) slot.Path = slot.DisplayPath = folder;
  }
  // Display paths are rebuilt after every call, even when no clicked folder was found and the slot
  // is unchanged.
  m_.MakeBookmarkDisplayPaths();
}

std::wstring BookmarkCommands::GetClickedFolder() {
  PaneList* list = m_.ClickedList();
  if (!list) return {};
  try {
    std::wstring path, name;
    zenlo::sTypes type = zenlo::sDefault;
    list->ItemNameForRename(path, name, false, type);
    // Both empty means nothing was under the pointer.
    if (path.empty() && name.empty()) return {};
    switch (type) {
      case zenlo::sFile:
        // For a file, the path alone is its folder and the name is dropped.
        return path;
      case zenlo::sFolder:
      case zenlo::sShare:
        return path + name;
      default:
        return {};
    }
  } catch (...) {
    std::wstring text = L"An error occurred while getting the folder name that was clicked on.";
    m_.Message(text, 0, L"Master");
    return {};
  }
}

void BookmarkCommands::OpenCommandLine() {
  // With no clicked folder the prompt opens in the shell's default folder.
  m_.Shell().Run(m_.Handle(), L"", L"cmd", L"", GetClickedFolder());
}

void BookmarkCommands::ShowItemProperties() {
  // A network item as the list names it ("*...") is asked for by its UNC path.
  const std::wstring path = ValidatePath(m_.RightClickItemPath);
  const INT_PTR result = path.empty() ? 0 : m_.Shell().ShowFileProperties(path, m_.Handle());
  // An empty path gives 0, so it also reaches the box.
  if (result < 33) {
    std::wstring text = L" Properties not available for this object.";
    m_.Message(text, 0, L"Master");
  }
}

}  // namespace varnello
