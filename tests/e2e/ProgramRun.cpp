/*
 * Starts the program from a program folder and watches it from outside. MakeProgramFolder copies
 * the files into a folder named for this process and the time, Start sets the tips option in the
 * registry and launches Varnello.exe there, and the queries find the run's windows by process id,
 * title and menu bar. DescribePanes and WaitUntilIdle ask the test build's message-only report
 * window through WM_COPYDATA; the report sends its pane description back to a short-lived reader
 * window. Every query needs Start to have succeeded first, since process_ stays zeroed until then;
 * the destructor removes the registry store and ends a program still running.
 */
#include "ProgramRun.h"

#include <cwchar>

#include "DesktopInput.h"
#include "Patience.h"
#include "StateReport.h"

namespace e2e {

namespace {

// Receives the report's answer while the request is being sent.
LRESULT CALLBACK ReaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Only a WM_COPYDATA carrying the answer tag is taken, and only while DescribePanes has stored
  // its string's address in GWLP_USERDATA; cbData counts bytes, so 20 bytes become 10 characters.
  if (msg != WM_COPYDATA) return DefWindowProcW(hwnd, msg, wParam, lParam);
  auto* text = reinterpret_cast<std::wstring*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!text || !data || data->dwData != varnello::kDescribePanesAnswer) return FALSE;
  // The data is copied here because WM_COPYDATA's buffer is only valid while this message is
  // handled.
  text->assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
  return TRUE;
}

}  // namespace

HWND FindTopWindow(const wchar_t* className, const wchar_t* title,
                   const std::function<bool(HWND)>& wanted) {
  // The desktop's windows as one list taken at once. A walk with FindWindowEx goes on from the
  // window it was given, and answers null once that window is on its way out (a box that was
  // just hidden), as if no window followed it. Title and class are looked at first, one
  // question each, as FindWindowEx asks them.
  struct Search {
    const wchar_t* className;
    const wchar_t* title;
    const std::function<bool(HWND)>& wanted;
    HWND found = nullptr;
  } search{className, title, wanted};
  EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(lp);
        wchar_t text[256] = L"";
        // The comma operator first fills `text` and then compares it; a title longer than 255
        // characters is compared cut short.
        if (s.title && (GetWindowTextW(w, text, 256), _wcsicmp(text, s.title) != 0)) return TRUE;
        if (s.className && (GetClassNameW(w, text, 256), _wcsicmp(text, s.className) != 0))
          return TRUE;
        if (!s.wanted(w)) return TRUE;
        s.found = w;
        // FALSE stops EnumWindows at the first match, so `found` holds the first one in z-order.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring TempBase() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  std::wstring b = base;
  while (!b.empty() && b.back() == L'\\') b.pop_back();
  return b;
}

std::wstring BinFolder() {
  wchar_t value[MAX_PATH] = L"";
  if (GetEnvironmentVariableW(L"VARNELLO_BIN", value, MAX_PATH)) return value;
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p = path;
  // Drops the executable's name: "C:\b\tests.exe" gives "C:\b".
  p = p.substr(0, p.find_last_of(L'\\'));
  if (GetFileAttributesW((p + L"\\Varnello.exe").c_str()) != INVALID_FILE_ATTRIBUTES) return p;
  return p + L"\\..\\e2e-bin";  // a tool in build/<dir> beside build/e2e-bin
}

std::wstring ReleaseBinFolder() {
  wchar_t value[MAX_PATH] = L"";
  if (GetEnvironmentVariableW(L"VARNELLO_RELEASE_BIN", value, MAX_PATH)) return value;
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p = path;
  return p.substr(0, p.find_last_of(L'\\')) + L"\\..\\bin";
}

bool CopyFolderFiles(const std::wstring& from, const std::wstring& to) {
  // CreateDirectoryW fails on a folder that exists, so `to` must be new; "." and ".." and any
  // subfolders are skipped as directories.
  if (!CreateDirectoryW(to.c_str(), nullptr)) return false;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW((from + L"\\*").c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      ok = CopyFileW((from + L"\\" + d.cFileName).c_str(), (to + L"\\" + d.cFileName).c_str(),
                     FALSE) && ok;
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return ok;
}

std::wstring MakeProgramFolder(const std::wstring& bin, const std::wstring& parent) {
  // For example, process 4120 at tick 987654 gives "varnello-run-4120-987654"; a folder already
  // there makes CreateDirectoryW fail and the result empty.
  const std::wstring folder =
      parent + L"\\varnello-run-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
      std::to_wstring(GetTickCount());
  if (!CreateDirectoryW(folder.c_str(), nullptr)) return {};
  for (const wchar_t* name : {L"Varnello.exe", L"Zenlo.dll", L"ring6full.gif", L"CHIME.WAV",
                            L"TIPOFDAY.TXT"})
    if (!CopyFileW((bin + L"\\" + name).c_str(), (folder + L"\\" + name).c_str(), FALSE))
      return {};
  if (!CopyFolderFiles(bin + L"\\skins", folder + L"\\skins")) return {};
  return folder;
}

void RemoveProgramFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &d);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = d.cFileName;
      // Files are deleted, and only the skins subfolder is descended into.
      if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileW((folder + L"\\" + name).c_str());
      else if (name == L"skins")
        RemoveProgramFolder(folder + L"\\" + name);
    } while (FindNextFileW(h, &d));
    FindClose(h);
  }
  RemoveDirectoryW(folder.c_str());
}

ProgramRun::~ProgramRun() {
  // The store holds the Options key that Start wrote, so the option lasts no longer than the run.
  const std::wstring store = std::wstring(L"Software\\") + varnello::kReportingStoreName;
  RegDeleteTreeW(HKEY_CURRENT_USER, store.c_str());
  RegDeleteKeyW(HKEY_CURRENT_USER, store.c_str());
  if (process_.hProcess) {
    // A program still running is ended with code 99 and given five seconds to go before its
    // handles are closed.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);
      WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
}

bool ProgramRun::Start(const std::wstring& folder) {
  // Where the window manager will put the main window follows from the pointer's place.
  ParkPointerForPlacement();
  const std::wstring options = std::wstring(L"Software\\") + varnello::kReportingStoreName + L"\\Options";
  const wchar_t* show = ShowTips ? L"1" : L"0";
  // The size is two characters, "1" or "0" and its terminator, which makes 4 bytes.
  RegSetKeyValueW(HKEY_CURRENT_USER, options.c_str(), L"Show Tips at Startup", REG_SZ, show,
                  sizeof(wchar_t) * 2);
  // The quotes keep a folder with spaces as one argument; CreateProcessW may write into the
  // command buffer, so it must not be const.
  std::wstring command = L"\"" + folder + L"\\Varnello.exe\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  // The working directory is the program folder, so relative file names resolve there.
  return CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &si, &process_) != FALSE;
}

HWND ProgramRun::FindWindowOf(bool main) const {
  // Only the windows titled so are looked at: polling every window of the desktop loads the
  // server the program under test is waiting on.
  return FindTopWindow(nullptr, L"Varnello", [&](HWND w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != process_.dwProcessId || !IsWindowVisible(w)) return false;
    wchar_t title[64] = L"";
    GetWindowTextW(w, title, 64);
    // FindTopWindow matched the title without case; this check asks for "Varnello" exactly, and
    // the menu bar tells the main window from the splash.
    return std::wstring(title) == L"Varnello" && (GetMenu(w) != nullptr) == main;
  });
}

HWND ProgramRun::MainWindow() const { return FindWindowOf(true); }
HWND ProgramRun::SplashWindow() const { return FindWindowOf(false); }

HWND ProgramRun::WaitForMainWindow(DWORD timeoutMs) const {
  const DWORD start = GetTickCount();
  for (;;) {
    if (HWND w = MainWindow()) return w;
    // A program that has already ended can show no window, so the wait stops at once.
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_TIMEOUT) return nullptr;
    // Unsigned subtraction keeps the elapsed time right across a wrap of the tick count.
    if (GetTickCount() - start > timeoutMs) return nullptr;
    Sleep(10);
  }
}

HWND ProgramRun::ReportWindow() const {
  // The report window is message-only, so it is searched for under HWND_MESSAGE, and the first one
  // this process owns is taken.
  for (HWND w = nullptr;
       (w = FindWindowExW(HWND_MESSAGE, w, varnello::kStateReportClass, nullptr)) != nullptr;) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == process_.dwProcessId) return w;
  }
  return nullptr;
}

std::vector<std::wstring> ProgramRun::DescribePanes() const {
  HWND report = ReportWindow();
  if (!report) return {};
  static const wchar_t kReader[] = L"VarnelloReportReader";
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &ReaderProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kReader;
  RegisterClassExW(&wc);  // fails harmlessly once registered
  HWND reader = CreateWindowExW(0, kReader, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                wc.hInstance, nullptr);
  if (!reader) return {};
  std::wstring text;
  // The local string stays valid for the answer because the send is synchronous and the reader is
  // destroyed before `text` goes out of scope.
  SetWindowLongPtrW(reader, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&text));
  COPYDATASTRUCT request{};
  request.dwData = varnello::kDescribePanesRequest;
  DWORD_PTR result = 0;
  // The reader's handle in wParam tells the report where to send its answer; a time-out or a zero
  // result counts as no answer.
  const bool answered =
      SendMessageTimeoutW(report, WM_COPYDATA, reinterpret_cast<WPARAM>(reader),
                          reinterpret_cast<LPARAM>(&request), SMTO_NORMAL, e2e::kPatience, &result) &&
      result;
  DestroyWindow(reader);
  if (!answered) return {};
  std::vector<std::wstring> lines;
  size_t start = 0;
  // Splits on '\n' only: "a\nb\nc" gives "a" and "b", because text after the last newline is
  // dropped.
  for (size_t nl; (nl = text.find(L'\n', start)) != std::wstring::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

bool ProgramRun::WaitUntilIdle(DWORD timeoutMs) const {
  const DWORD start = GetTickCount();
  int emptyInARow = 0;
  // Two empty answers in a row are needed; any answer that is not empty resets the count.
  while (emptyInARow < 2) {
    if (!Running()) return false;
    if (GetTickCount() - start > timeoutMs) return false;
    DWORD_PTR empty = 0;
    if (HWND report = ReportWindow()) {
      COPYDATASTRUCT request{};
      request.dwData = varnello::kQueueEmptyRequest;
      if (!SendMessageTimeoutW(report, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&request),
                               SMTO_NORMAL, timeoutMs, &empty))
        empty = 0;
    } else if (HWND main = MainWindow()) {
      // No way to look into the shipped program's queue: the round trip returns once its thread
      // reads its queue, and input idle once it waits with no input left.
      empty = SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, nullptr) &&
              WaitForInputIdle(process_.hProcess, timeoutMs) == 0;
    }
    emptyInARow = empty ? emptyInARow + 1 : 0;
    // Between the two looks the program's own timers and threads may queue what follows.
    if (emptyInARow < 2) Sleep(emptyInARow ? 30 : 10);
  }
  return true;
}

long ProgramRun::Close(DWORD timeoutMs) {
  // Without a main window nothing is posted, and the wait only sees whether the program ends by
  // itself; a time-out or failed wait gives -1.
  if (HWND main = MainWindow()) PostMessageW(main, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return static_cast<long>(code);
}

}  // namespace e2e
