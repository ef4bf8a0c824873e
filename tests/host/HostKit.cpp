/*
 * Gives host tests a window to hold the file control, a control made through the library's own
 * class factory, long-path helpers for scratch files and folders, and ways to drive the control's
 * filter box. SetUpControl is the one path to a ready control: factory, events, initialize, list
 * type, frame, size, saved setup, then layout. ScratchFolder owns a per-process temp folder that
 * RemoveTree clears when it is made and when it goes. The filter-box helpers find the combo box by
 * its first entry and send the messages a user's typing or choice would.
 */
#include "HostKit.h"

#include <objbase.h>

#include "zenlo/ZenloClassIds.h"

namespace hostkit {

HWND MakeHostWindow() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ZenloHeaderHost";
  RegisterClassExW(&wc);  // fails harmlessly once the class exists
  HWND w = CreateWindowExW(0, L"ZenloHeaderHost", L"Host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                           30, 30, 900, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(w, SW_SHOW);
  return w;
}

// GetModuleHandleW only finds a library already loaded, so this is null unless Zenlo.dll is in the
// process, and CreateThroughTheFactory then returns null.
GetClassObject LibraryClassObject() {
  return reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"Zenlo.dll"), "DllGetClassObject")));
}

zenlo::ZenloFileControl* CreateThroughTheFactory() {
  GetClassObject getClassObject = LibraryClassObject();
  if (!getClassObject) return nullptr;
  IClassFactory* factory = nullptr;
  if (getClassObject(zenlo::CLSID_ZenloFileControl, IID_IClassFactory,
                     reinterpret_cast<void**>(&factory)) != S_OK)
    return nullptr;
  IUnknown* unknown = nullptr;
  // The HRESULT is not read: failure shows as `unknown` staying null.
  factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&unknown));
  factory->Release();
  if (!unknown) return nullptr;
  zenlo::ZenloFileControl* control = nullptr;
  const HRESULT hr =
      unknown->QueryInterface(zenlo::IID_ZenloFileControl, reinterpret_cast<void**>(&control));
  unknown->Release();
  // Every reference taken on the way is released; the caller owns the one returned and must
  // Release it.
  return hr == S_OK ? control : nullptr;
}

// Events are attached before Initialize and the list type is set before CreateFrame; when the
// frame fails the control is released, so a null return leaves nothing to free.
zenlo::ZenloFileControl* SetUpControl(HWND window, Host& host, zenlo::ListType type) {
  zenlo::ZenloFileControl* c = CreateThroughTheFactory();
  if (!c) return nullptr;
  c->AttachEvents(&host);
  c->Initialize();
  c->ltFolderListType = type;
  if (!c->CreateFrame(window)) {
    c->Release();
    return nullptr;
  }
  MoveWindow(c->Window(), 0, 0, 860, 540, TRUE);
  c->LoadSetup();
  c->ResizeControl(zenlo::vertical);
  return c;
}

std::wstring Long(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\", 0) == 0) return path;
  return L"\\\\?\\" + path;
}

bool MakeFolder(const std::wstring& path) {
  return CreateDirectoryW(Long(path).c_str(), nullptr) != 0;
}

// The file reaches its size by moving the pointer and setting its end, with nothing written; 0
// bytes gives an empty file.
bool MakeFile(const std::wstring& path, std::uint64_t bytes) {
  HANDLE f = CreateFileW(Long(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(bytes);
  const bool ok = SetFilePointerEx(f, at, nullptr, FILE_BEGIN) && SetEndOfFile(f);
  CloseHandle(f);
  return ok;
}

// `path` must end in a backslash, since the wildcard is appended directly; failures are ignored,
// and a missing folder only makes the last removal fail.
void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW entry;
  HANDLE h = FindFirstFileW((Long(path) + L"*").c_str(), &entry);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path + name + L"\\");
      else
        DeleteFileW(Long(path + name).c_str());
    } while (FindNextFileW(h, &entry));
    FindClose(h);
  }
  std::wstring folder = path;
  if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  RemoveDirectoryW(Long(folder).c_str());
}

// Returns ZENLO_HOST_DATA\part, or an empty string with the reason in `missing`; a result equal to
// or above the buffer size means the value did not fit and counts as unset.
std::wstring HostData(const std::wstring& part, std::string& missing) {
  wchar_t root[1024] = L"";
  const DWORD n = GetEnvironmentVariableW(L"ZENLO_HOST_DATA", root, 1024);
  // ctest names the command with the data's place; run by hand, the place the build uses.
  char maker[2048] = "";
  const DWORD m = GetEnvironmentVariableA("ZENLO_HOST_DATA_MAKER", maker, sizeof maker);
  const std::string command = m && m < sizeof maker
                                  ? maker
                                  : "tests/host/make-odd-names build/testdata/host (or ctest -R "
                                    "make_host_data in build/)";
  if (n == 0 || n >= 1024) {
    missing = "ZENLO_HOST_DATA is not set: make the data with " + command +
              " and set ZENLO_HOST_DATA to its folder";
    return {};
  }
  const std::wstring folder = std::wstring(root) + L"\\" + part;
  if (!Exists(folder)) {
    missing = "the test data is missing: make it with " + command;
    return {};
  }
  return folder;
}

bool Exists(const std::wstring& path) {
  std::wstring p = path;
  if (p.size() > 3 && p.back() == L'\\') p.pop_back();
  return GetFileAttributesW(Long(p).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Gives -1 for a missing path or a folder; otherwise the two 32-bit halves joined into one size.
std::int64_t FileSizeOnDisk(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Long(path).c_str(), GetFileExInfoStandard, &data)) return -1;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                   data.nFileSizeLow);
}

ScratchFolder::ScratchFolder(const std::wstring& tag) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The path ends in a backslash, as RemoveTree needs; the folder itself is made without it.
  path_ = std::wstring(temp) + L"zenlo-host-" + tag + L"-" +
          std::to_wstring(GetCurrentProcessId()) + L"\\";
  RemoveTree(path_);  // left over from a run that crashed
  MakeFolder(path_.substr(0, path_.size() - 1));
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

namespace {
struct BoxSearch {
  HWND found = nullptr;
};

// Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK FindFilterBox(HWND child, LPARAM data) {
  wchar_t cls[32];
  GetClassNameW(child, cls, 32);
  if (lstrcmpiW(cls, L"ComboBox") != 0) return TRUE;
  // The filter box is the combo box whose first entry is "All".
  const std::vector<std::wstring> entries = FilterBoxEntries(child);
  if (!entries.empty() && entries[0] == L"All") {
    reinterpret_cast<BoxSearch*>(data)->found = child;
    return FALSE;
  }
  return TRUE;
}
}  // namespace

// Null when no child combo box starts with "All".
HWND FilterBox(zenlo::ZenloFileControl& control) {
  BoxSearch search;
  EnumChildWindows(control.Window(), &FindFilterBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<std::wstring> FilterBoxEntries(HWND box) {
  std::vector<std::wstring> entries;
  const LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length == CB_ERR) continue;
    // One extra character holds the terminator CB_GETLBTEXT writes, then is trimmed away.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    entries.push_back(text);
  }
  return entries;
}

void TypeIntoFilterBox(HWND box, const std::wstring& text) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(box, &info);
  SetWindowTextW(info.hwndItem, text.c_str());
  // The text is set in the combo box's edit child and Return is sent to it, as typing and Enter
  // would.
  SendMessageW(info.hwndItem, WM_KEYDOWN, VK_RETURN, 0);
}

void ChooseInFilterBox(HWND box, const std::wstring& entry) {
  const LRESULT index =
      SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry.c_str()));
  SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // CB_SETCURSEL sends no notification, so CBN_SELCHANGE is sent to the parent as a user's choice
  // would.
  SendMessageW(GetParent(box), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

std::vector<std::wstring> ShownNames(const zenlo::ZenloFileControl& control) {
  std::vector<std::wstring> names;
  // Names from the first item through LastShownItem, never past ItemCount.
  for (std::int32_t i = 0; i <= control.LastShownItem() && i < control.ItemCount(); ++i)
    names.push_back(control.ListItems()[static_cast<std::size_t>(i)].Name);
  return names;
}

// A high surrogate must be followed by a low one, and a low one must not stand alone. Example:
// U+1F600 is D83D DE00 and passes; text cut after D83D returns true.
bool HasBrokenCharacter(const std::wstring& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return true;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

// A comma goes before each digit whose count of digits to its right is a multiple of three.
// Example: 1234567 has seven digits; commas land before index 1 and index 4, giving 1,234,567; 999
// gets none.
std::wstring Grouped(std::uint64_t n) {
  std::wstring digits = std::to_wstring(n);
  std::wstring out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += L',';
    out += digits[i];
  }
  return out;
}

}  // namespace hostkit
