/*
 * Writes the listing of the clicked pane's companion list (number pane + 100) as a .csv file the
 * user picks in the system's Save dialog. Run shows the hourglass, keeps the process's current
 * folder for restoring on exit, and turns any exception from Export into a general message. Export
 * proposes a timestamped name, starts in the remembered export folder or else Documents, and
 * centres the dialog on the main window through its hook. Once a file is chosen its folder is
 * stored in Options before the write, and dialog or write failures are reported through Master's
 * Message.
 */
#include "commands/ListingExport.h"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "commands/ArrivalCheck.h"
#include "commands/CommandLine.h"
#include "mainwindow/Master.h"
#include "toolkit/MousePointer.h"

namespace varnello {

namespace {

// Empty when the shell cannot give the folder; Export then passes no initial folder and the dialog
// picks its own.
std::wstring DocumentsFolder() {
  wchar_t path[MAX_PATH] = L"";
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
    return {};
  return path;
}

std::wstring CurrentFolder() {
  // The first call returns the size including the terminating null, the second the length without
  // it, so the resize drops the null; if the first call fails, n is 0 and the result is empty.
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(n, L'\0');
  folder.resize(GetCurrentDirectoryW(n, folder.data()));
  return folder;
}

// Puts the process's current folder back whatever way the export ends.
class KeepCurrentFolder {
 public:
  KeepCurrentFolder() : folder_(CurrentFolder()) {}
  // An empty folder means it could not be read at construction, so nothing is restored.
  ~KeepCurrentFolder() {
    if (!folder_.empty()) SetCurrentDirectoryW(folder_.c_str());
  }
  KeepCurrentFolder(const KeepCurrentFolder&) = delete;
  KeepCurrentFolder& operator=(const KeepCurrentFolder&) = delete;

 private:
  std::wstring folder_;
};

void CentreOn(HWND dialog, HWND owner) {
  RECT d{}, o{};
  if (!GetWindowRect(dialog, &d) || !owner || !GetWindowRect(owner, &o)) return;
  // Example: an owner spanning x 100..900 and a 400-wide dialog give a left edge of 100 + (800 -
  // 400) / 2 = 300.
  const int w = d.right - d.left, h = d.bottom - d.top;
  SetWindowPos(dialog, nullptr, o.left + (o.right - o.left - w) / 2,
               o.top + (o.bottom - o.top - h) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

std::wstring ListingExport::ProposedName(const SYSTEMTIME& now) {
  wchar_t text[64];
  // The year is cut to two digits with % 100 and every field is zero-padded to two.
  swprintf(text, 64, L"FileListing%02u-%02u-%02u-%02u%02u%02u.csv", now.wYear % 100u, now.wMonth,
           now.wDay, now.wHour, now.wMinute, now.wSecond);
  return text;
}

std::wstring ListingExport::FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return {};
  // Only a drive root keeps its backslash; "a\b" gives "a", and a name without a backslash gives
  // empty.
  if (slash == 2 && path[1] == L':') return path.substr(0, 3);
  return path.substr(0, slash);
}

UINT_PTR CALLBACK ListingExport::DialogHook(HWND child, UINT msg, WPARAM, LPARAM lParam) {
  if (msg != WM_NOTIFY) return 0;
  const auto* note = reinterpret_cast<const OFNOTIFYW*>(lParam);
  if (note->hdr.code != CDN_INITDONE) return 0;
  // The hook's window is the child dialog inside the Explorer-style box; its parent is the visible
  // dialog, centred once when CDN_INITDONE arrives.
  HWND dialog = GetParent(child);
  CentreOn(dialog, note->lpOFN->hwndOwner);
  return 0;
}

void ListingExport::Run() {
  tk::HourglassPointer hourglass;
  // The dialog changes the process's current folder as the user browses; nothing else of
  // the program expects it to move.
  KeepCurrentFolder keep;
  try {
    Export();
  } catch (...) {
    std::wstring text = L"An error occurred while exporting the file listing.";
    m_.Message(text, 0, L"Master");
  }
}

void ListingExport::Export() {
  const short pane = m_.ClickedPaneNumber();
  // With no companion list there is nothing to write.
  if (pane < 0 || !m_.List(static_cast<short>(pane + 100))) return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const std::wstring proposed = ProposedName(now);
  std::vector<wchar_t> file(32768, L'\0');
  // The rest of the 32768-character buffer stays zero, so the copied name is null-terminated.
  proposed.copy(file.data(), proposed.size());
  std::vector<wchar_t> title(515, L'\0');
  const std::wstring start =
      m_.Options.FolderFileListing.empty() ? DocumentsFolder() : m_.Options.FolderFileListing;

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = m_.Handle();
  ofn.lpstrFilter = L"File Listing\0*.csv\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrFileTitle = title.data();
  ofn.nMaxFileTitle = static_cast<DWORD>(title.size());
  ofn.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
  ofn.lpstrTitle = L"Export File Listing...";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_EXPLORER |
              OFN_LONGNAMES | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
  ofn.lpfnHook = &DialogHook;
  ofn.lpstrDefExt = L"csv";
  if (!GetSaveFileNameW(&ofn)) {
    // Zero is the user's cancel.
    if (const DWORD error = CommDlgExtendedError()) {
      std::wstring text = L"The Save dialog could not be shown (dialog error " +
                          std::to_wstring(error) + L").";
      m_.Message(text, 0, L"Master");
    }
    return;
  }
  const std::wstring path = CommandLine::Trimmed(file.data());
  // A path under three characters is given up without a message.
  if (path.size() < 3) return;
  const std::wstring folder = FolderOf(path);
  // Remembered even when the write fails: the next export starts where the user looked.
  if (!folder.empty()) m_.Options.FolderFileListing = folder;
  // The dialog may have run a read of the pane meanwhile; the list is asked for again.
  PaneList* list = m_.List(static_cast<short>(pane + 100));
  if (!list) return;
  // Cleared first so that the code read after a failed write comes from the write itself, or stays
  // zero.
  SetLastError(ERROR_SUCCESS);
  if (!list->WriteFileListing(path)) {
    const DWORD error = GetLastError();
    std::wstring text =
        L"There was a problem writing the folder / file listing to the specified file.";
    // A non-empty reason from WriteProblem is appended after a blank line.
    if (const std::wstring reason = WriteProblem(path, error); !reason.empty())
      text += L"\r\n\r\n" + reason;
    m_.Message(text, 0, L"Master");
  }
}

}  // namespace varnello
