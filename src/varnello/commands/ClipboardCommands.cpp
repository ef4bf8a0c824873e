#include "commands/ClipboardCommands.h"

#include "commands/CommandItems.h"
#include "commands/FileOperations.h"
#include "mainwindow/Master.h"
#include "toolkit/FileDropList.h"
#include "toolkit/PathText.h"

namespace varnello {

namespace {

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(tk::LongPathForm(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::wstring PasteFolder(const std::wstring& place) {
  return IsDriveRoot(place) ? place : RemoveRightSlash(place);
}

void ClipboardCommands::RunPaneVerb(short verbMode) {
  PaneList* list = m_.List(m_.Options.ClickedPane);
  if (!list) return;
  m_.RightClickItemPath.clear();
  switch (verbMode) {
    case 1:
    case 2:
      ClipboardCopy(CollectCommandItems(*list, L"", L"").Paths, verbMode == 2);
      break;
    case 3: {
      const std::wstring place = list->ItemNameForNewFolder(true, true);
      if (!place.empty()) ClipboardPaste(PasteFolder(place));
      break;
    }
    case 4:
      m_.FileCommands().DeleteItems(false);
      break;
    default:
      break;
  }
}

void ClipboardCommands::ClipboardCopy(const std::vector<std::wstring>& paths, bool cut) {
  if (paths.empty()) {
    // The user meant to move something else: an earlier cut of ours must not be the one the
    // next paste moves.
    if (cut) ForgetOwnCut();
    return;
  }
  ShellClipboard::Contents contents;
  contents.Cut = cut;
  for (const auto& p : paths) contents.Paths.push_back(PasteFolder(p));  // as other programs list it
  std::wstring error;
  if (!ShellClipboard(m_.Handle()).Put(contents.Paths, cut, error)) {
    std::wstring text = L"Sorry, the files could not be put on the clipboard.\r\n\r\n" + error;
    m_.Message(text, 0, L"");
    return;
  }
  put_ = contents;
  ShellClipSourcePane = m_.LockedPane;
}

void ClipboardCommands::ForgetOwnCut() {
  if (!put_.Cut) return;
  ShellClipboard(m_.Handle()).ClearIfHolding(put_);
  put_ = {};
  ShellClipSourcePane = -1;
}

void ClipboardCommands::ClipboardPaste(const std::wstring& folder) {
  const ShellClipboard clipboard(m_.Handle());
  const ShellClipboard::Contents contents = clipboard.Read();
  if (contents.Paths.empty()) return;

  // While the clipboard still holds our own cut, whatever came between, the list it was cut
  // from loses the items: the move refreshes it too.
  const bool ourCut = contents.Cut && put_.Cut && put_.Paths == contents.Paths &&
                      ShellClipSourcePane >= 0;
  const short source = ourCut ? ShellClipSourcePane : short{-2};  // -2: outside our lists
  const std::wstring specs = tk::DoubleNulList(contents.Paths);
  // An item gone before the paste (deleted elsewhere) was not moved by it: only what this paste
  // took away counts, so a cancelled paste leaves the cut on the clipboard to be pasted again.
  std::vector<bool> there;
  for (const auto& p : contents.Paths) there.push_back(Exists(p));
  std::wstring word = contents.Cut ? L"move" : L"copy";
  std::wstring destFolder = folder;
  short dest = m_.Options.ClickedPane;
  bool refreshChild = false;
  m_.FileOperate(word, source, dest, destFolder, refreshChild, specs);

  if (contents.Cut) {
    // Moved files are gone from where the clipboard names them: pasting again would fail.
    bool anyMoved = false;
    for (size_t i = 0; i < contents.Paths.size(); ++i)
      anyMoved |= there[i] && !Exists(contents.Paths[i]);
    if (anyMoved) {
      clipboard.ClearIfHolding(contents);
      if (ourCut) ShellClipSourcePane = -1;
    }
  }
}

// ---- Master's members ----

void Master::RunPaneVerb(short verbMode) { clipboard_->RunPaneVerb(verbMode); }

void Master::ClipboardCopy(const std::vector<std::wstring>& paths, bool cut) {
  clipboard_->ClipboardCopy(paths, cut);
}

void Master::ClipboardPaste(const std::wstring& folder) { clipboard_->ClipboardPaste(folder); }

}  // namespace varnello
