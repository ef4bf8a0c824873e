#include "commands/ArrivalCheck.h"

#include <shellapi.h>

#include <algorithm>

#include "commands/FileOperations.h"
#include "toolkit/Error.h"
#include "toolkit/PathText.h"
#include "toolkit/Text.h"

namespace varnello {

const wchar_t kPathTooLong[] = L"A path is, or would become, too long.";

namespace {

constexpr wchar_t kGone[] = L"It is no longer there.";
constexpr wchar_t kInUse[] = L"It is in use by another program.";
constexpr wchar_t kNotWritable[] = L"The destination folder cannot be written to.";
constexpr wchar_t kItsFolderNotWritable[] = L"The folder it is in cannot be written to.";
constexpr wchar_t kFull[] = L"The disk is full.";
constexpr wchar_t kNoReason[] = L"The system gave no reason.";
constexpr wchar_t kTargetInUse[] = L"The file it would replace is in use by another program.";

struct Found {
  bool There = false;
  bool Folder = false;
  ULONGLONG Size = 0;
  ULONGLONG Written = 0;  // last-write time, 100 ns units
};

Found Look(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA d{};
  Found f;
  if (!GetFileAttributesExW(tk::LongPathForm(path).c_str(), GetFileExInfoStandard, &d)) return f;
  f.There = true;
  f.Folder = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  f.Size = (static_cast<ULONGLONG>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
  f.Written = (static_cast<ULONGLONG>(d.ftLastWriteTime.dwHighDateTime) << 32) |
              d.ftLastWriteTime.dwLowDateTime;
  return f;
}

// FAT keeps last-write times to 2 s only.
constexpr ULONGLONG kCoarseWriteTime = 2 * 10'000'000ULL + 1;

bool Near(ULONGLONG a, ULONGLONG b) { return (a > b ? a - b : b - a) <= kCoarseWriteTime; }

// Both files hold the same bytes; false when either cannot be read.
bool SameBytes(const std::wstring& a, const std::wstring& b) {
  auto open = [](const std::wstring& p) {
    return CreateFileW(tk::LongPathForm(p).c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  };
  HANDLE ha = open(a);
  if (ha == INVALID_HANDLE_VALUE) return false;
  HANDLE hb = open(b);
  if (hb == INVALID_HANDLE_VALUE) {
    CloseHandle(ha);
    return false;
  }
  std::vector<char> ba(1 << 16), bb(1 << 16);
  bool same = true;
  for (;;) {
    DWORD na = 0, nb = 0;
    if (!ReadFile(ha, ba.data(), static_cast<DWORD>(ba.size()), &na, nullptr) ||
        !ReadFile(hb, bb.data(), static_cast<DWORD>(bb.size()), &nb, nullptr) || na != nb ||
        memcmp(ba.data(), bb.data(), na) != 0) {
      same = false;
      break;
    }
    if (na == 0) break;
  }
  CloseHandle(ha);
  CloseHandle(hb);
  return same;
}

// The shell's codes for "cancelled": said by it for faults too, so never taken as a reason.
bool MeansCancelled(int result) {
  return result == static_cast<int>(ERROR_CANCELLED) || result == 0x75 || result == 0;
}

}  // namespace

std::wstring SourceProblem(const std::wstring& path, bool removing) {
  const Found f = Look(path);
  if (!f.There) return kGone;
  if (f.Folder) return {};
  HANDLE h = CreateFileW(tk::LongPathForm(path).c_str(), GENERIC_READ | (removing ? DELETE : 0),
                         FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return {};
  }
  switch (const DWORD error = GetLastError()) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kInUse;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return kGone;
    default:
      return tk::SystemErrorText(error);
  }
}

std::wstring ReplacedProblem(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(tk::LongPathForm(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  // Opened as a replace would: another program's handle that shares nothing stops it.
  HANDLE h = CreateFileW(tk::LongPathForm(path).c_str(), GENERIC_WRITE | DELETE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  const DWORD error = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
    return kTargetInUse;
  // Tested by its mark, not by the open: an administrator's open passes it.
  if (attributes & FILE_ATTRIBUTE_READONLY) return L"The file it would replace is read-only.";
  return {};
}

std::wstring FolderProblem(const std::wstring& folder, ULONGLONG needed) {
  // A folder the shell could not make is judged by the nearest one there is above it.
  if (!Look(RemoveRightSlash(folder)).There && folder.size() > 3) {
    const std::wstring parent = GetFolderPath(RemoveRightSlash(folder));
    if (parent.empty() || parent.size() >= folder.size())
      return L"The destination folder is no longer there.";
    const std::wstring above = FolderProblem(parent, needed);
    return above.empty() ? L"The destination folder is no longer there." : above;
  }
  const std::wstring base = tk::AddTrailingBackslash(folder);
  const std::wstring probe = base + L"~varnello-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                             std::to_wstring(GetTickCount64()) + L".tmp";
  HANDLE h = CreateFileW(tk::LongPathForm(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return kFull;
    if (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND)
      return L"The destination folder is no longer there.";
    return kNotWritable;
  }
  CloseHandle(h);
  DeleteFileW(tk::LongPathForm(probe).c_str());
  ULARGE_INTEGER free{};
  if (GetDiskFreeSpaceExW(tk::LongPathForm(base).c_str(), &free, nullptr, nullptr) &&
      free.QuadPart < needed)
    return kFull;
  return {};
}

std::wstring WriteProblem(const std::wstring& path, DWORD error) {
  // The part written is gone again: the disk may show room that was not enough.
  if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return kFull;
  if (std::wstring problem = ReplacedProblem(path); !problem.empty()) return problem;
  if (std::wstring problem = FolderProblem(GetFolderPath(path), 0); !problem.empty())
    return problem;
  return error == ERROR_SUCCESS ? std::wstring() : tk::SystemErrorText(error);
}

std::wstring RemovalCheck::Problem(const std::wstring& item) {
  const std::wstring folder = GetFolderPath(RemoveRightSlash(item));
  if (folder.empty()) return {};
  auto [at, fresh] = writable_.try_emplace(tk::SameTextKey(folder), true);
  // A full disk still lets a file go; a folder that is gone leaves the item to be named gone.
  if (fresh) at->second = FolderProblem(folder, 0) != kNotWritable;
  return at->second ? std::wstring() : kItsFolderNotWritable;
}

ArrivalCheck::ArrivalCheck(ShellWork work, const std::vector<std::wstring>& sources,
                           const std::vector<std::wstring>& targets)
    : work_(work) {
  for (size_t i = 0; i < sources.size(); ++i)
    NoteTree(RemoveRightSlash(sources[i]),
             i < targets.size() ? RemoveRightSlash(targets[i]) : std::wstring());
}

void ArrivalCheck::NoteTree(const std::wstring& source, const std::wstring& target) {
  const Found s = Look(source);
  Note note;
  note.Source = source;
  note.Target = target;
  note.Folder = s.Folder;
  note.SourceWasThere = s.There;
  const Found t = target.empty() ? Found() : Look(target);
  note.TargetWasThere = t.There;
  note.Size = s.Size;
  note.Written = s.Written;
  note.OldTargetSize = t.Size;
  note.OldTargetWritten = t.Written;
  notes_.push_back(note);
  if (!s.Folder) return;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileExW(tk::LongPathForm(source + L"\\*").c_str(), FindExInfoBasic, &d,
                              FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return;
  std::vector<std::wstring> names;
  do {
    const std::wstring name = d.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(h, &d));
  FindClose(h);
  for (const auto& name : names)
    NoteTree(source + L"\\" + name, target.empty() ? target : target + L"\\" + name);
}

bool ArrivalCheck::Arrived(const Note& note) const {
  if (!note.SourceWasThere) return false;
  const Found source = Look(note.Source);
  if (work_ == ShellWork::Delete) return !source.There;
  const Found target = Look(note.Target);
  if (!target.There || target.Folder != note.Folder) return false;
  if (note.Folder) return true;  // its files are judged one by one
  if (target.Size != note.Size) return false;
  if (work_ == ShellWork::Move) return !source.There;
  if (!note.TargetWasThere) return true;
  // A copy keeps the source's last-write time, so a replaced file is judged by that, not by reading
  // both files whole.
  if (target.Written == note.Written) return true;
  if (!Near(target.Written, note.Written)) return false;
  // Near it, as FAT rounds it: new when the call changed the file. An untouched old file that
  // already looked like this one is told apart only by its bytes.
  if (target.Size != note.OldTargetSize || target.Written != note.OldTargetWritten) return true;
  return SameBytes(note.Source, note.Target);
}

std::wstring ArrivalCheck::Reason(const Note& note, int shellResult) const {
  if (!note.SourceWasThere) return kGone;
  // The shell was never given it (or gave it up): whatever the folder checks below would find.
  if (note.Source.size() >= MAX_PATH || note.Target.size() >= MAX_PATH) return kPathTooLong;
  const bool removing = work_ != ShellWork::Copy;
  // Gone from where it was, and not whole where it went: said plainly, never as "gone".
  if (work_ == ShellWork::Move && !Look(note.Source).There && Look(note.Target).There)
    return L"Only part of it arrived, at " + note.Target;
  if (std::wstring problem = SourceProblem(note.Source, removing); !problem.empty()) return problem;
  // The file it was to replace: held open it surely stopped the replace; its read-only mark only
  // may have (a replace the user agreed to can clear it), so that is named after the folder's own.
  const std::wstring inTheWay = work_ != ShellWork::Delete && note.TargetWasThere && !note.Folder
                                    ? ReplacedProblem(note.Target)
                                    : std::wstring();
  if (inTheWay == kTargetInUse) return inTheWay;
  const std::wstring folder =
      work_ == ShellWork::Delete ? GetFolderPath(note.Source) : GetFolderPath(note.Target);
  if (work_ != ShellWork::Delete && !Look(folder).There)
    if (std::wstring gaveUp = FolderGivenUp(folder); !gaveUp.empty()) return gaveUp;
  if (std::wstring problem = FolderProblem(folder, work_ == ShellWork::Delete ? 0 : note.Size);
      !problem.empty())
    return work_ == ShellWork::Delete && problem == kNotWritable
               ? kItsFolderNotWritable
               : problem;
  if (!inTheWay.empty()) return inTheWay;
  if (removing && work_ == ShellWork::Move)
    if (std::wstring problem = FolderProblem(GetFolderPath(note.Source), 0); !problem.empty())
      return kItsFolderNotWritable;
  return MeansCancelled(shellResult) ? kNoReason : ShellResultText(shellResult);
}

std::wstring ArrivalCheck::FolderGivenUp(const std::wstring& target) const {
  // A folder this call was to make is missing while the destination above it is there: the shell
  // gave the folder up (it takes away what it made of it), usually for one file in it.
  const Note* folder = nullptr;
  for (const Note& n : notes_)
    if (n.Folder && !n.TargetWasThere && tk::SameText(n.Target, RemoveRightSlash(target)))
      folder = &n;
  if (!folder || !FolderProblem(GetFolderPath(RemoveRightSlash(target)), 0).empty()) return {};
  const std::wstring verb = work_ == ShellWork::Move ? L"move" : L"copy";
  for (const Note& n : notes_)
    if (!n.Folder && n.Source.size() > folder->Source.size() &&
        n.Source[folder->Source.size()] == L'\\' &&
        tk::SameText(std::wstring_view(n.Source).substr(0, folder->Source.size()), folder->Source) &&
        !SourceProblem(n.Source, work_ == ShellWork::Move).empty())
      return L"The " + verb + L" of its folder stopped at " + n.Source + L".";
  return L"Its folder did not arrive in the destination.";
}

std::vector<MissedItem> ArrivalCheck::Missed(int shellResult,
                                             const std::vector<MissedItem>& leftOut) const {
  // Every reason is read from the disk as the shell left it, before any cut-short copy is removed:
  // the room one frees would otherwise pass the "is there room" test for the items judged after it.
  struct Judged {
    const Note* Item;
    std::wstring Reason;
  };
  // The item left out that the note is (Inside false) or lies in.
  struct LeftOut {
    const MissedItem* Item = nullptr;
    bool Inside = false;
  };
  auto leftOutOf = [&](const Note& note) {
    LeftOut found;
    for (const MissedItem& l : leftOut) {
      const std::wstring path = RemoveRightSlash(l.Path);
      if (tk::SameText(path, note.Source)) return LeftOut{&l, false};
      if (note.Source.size() > path.size() && note.Source[path.size()] == L'\\' &&
          tk::SameText(std::wstring_view(note.Source).substr(0, path.size()), path))
        found = {&l, true};
    }
    return found;
  };
  auto reasonOf = [&](const Note& note, const LeftOut& left) {
    if (!left.Item || !note.SourceWasThere) return Reason(note, shellResult);
    if (!left.Inside) return left.Item->Reason;
    // Its own path too long is its own reason; else it only shared its folder's fate.
    if (note.Source.size() >= MAX_PATH || note.Target.size() >= MAX_PATH)
      return std::wstring(kPathTooLong);
    return L"It was left out with " + RemoveRightSlash(left.Item->Path) + L".";
  };
  std::vector<Judged> judged;
  std::vector<const Note*> folders;
  for (const Note& note : notes_) {
    if (Arrived(note)) continue;
    const LeftOut left = leftOutOf(note);
    // A folder that did not go is named through the files in it that did not; a folder that holds
    // none of them is named itself, and so is one left out (beside its deep files).
    if (note.Folder && note.SourceWasThere && !(left.Item && !left.Inside)) {
      folders.push_back(&note);
      continue;
    }
    judged.push_back({&note, reasonOf(note, left)});
  }
  for (const Note* folder : folders) {
    const size_t n = folder->Source.size();
    const bool inside = std::any_of(judged.begin(), judged.end(), [&](const Judged& j) {
      const std::wstring& path = j.Item->Source;
      return path.size() > n && path[n] == L'\\' &&
             tk::SameText(std::wstring_view(path).substr(0, n), folder->Source);
    });
    if (!inside) judged.push_back({folder, reasonOf(*folder, leftOutOf(*folder))});
  }
  std::vector<MissedItem> missed;
  for (const auto& [note, reason] : judged)
    missed.push_back({note->Source, reason + RemoveLeftCopy(*note)});
  if (work_ == ShellWork::Move) RemoveLeftFolders();
  return missed;
}

std::wstring ArrivalCheck::RemoveLeftCopy(const Note& note) const {
  if (work_ == ShellWork::Delete || note.TargetWasThere) return {};
  const Found source = Look(note.Source);
  if (!source.There) return {};
  const Found target = Look(note.Target);
  if (!target.There || target.Folder) return {};
  if (target.Size == note.Size) {
    // A move that could not take its source away (a folder that cannot be written to, a file
    // held open) leaves no second copy behind to pass for moved, while the source is as it was.
    if (work_ != ShellWork::Move || source.Folder || source.Size != note.Size ||
        source.Written != note.Written)
      return {};
    if (DeleteFileW(tk::LongPathForm(note.Target).c_str())) return {};
    return L" A copy of it is left at " + note.Target;
  }
  // Cut short: what arrived must not pass for the file.
  if (DeleteFileW(tk::LongPathForm(note.Target).c_str()))
    return L" The incomplete copy was removed.";
  return L" An incomplete copy is left at " + note.Target;
}

void ArrivalCheck::RemoveLeftFolders() const {
  // Inner folders first: the notes list a folder before what is in it. A folder this move made
  // while its source stayed is taken away again once nothing is in it; one that holds what did
  // arrive stays.
  for (auto it = notes_.rbegin(); it != notes_.rend(); ++it)
    if (it->Folder && it->SourceWasThere && !it->TargetWasThere && Look(it->Source).There &&
        Look(it->Target).Folder)
      RemoveDirectoryW(tk::LongPathForm(it->Target).c_str());
}

// ---------------------------------------------------------------------------------------------

namespace {
thread_local ShellQuestionWatch* watching = nullptr;
}

ShellQuestionWatch::ShellQuestionWatch() : outer_(watching) {
  watching = this;
  hook_ = SetWindowsHookExW(WH_CBT, &ShellQuestionWatch::OnHook, nullptr, GetCurrentThreadId());
}

ShellQuestionWatch::~ShellQuestionWatch() {
  if (hook_) UnhookWindowsHookEx(hook_);
  watching = outer_;
}

LRESULT CALLBACK ShellQuestionWatch::OnHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && watching) {
    const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
    const HWND window = reinterpret_cast<HWND>(wParam);
    wchar_t cls[16] = {};
    // A "No" button: a progress window has Cancel alone.
    if ((create->lpcs->style & WS_CHILD) != 0 &&
        reinterpret_cast<INT_PTR>(create->lpcs->hMenu) == IDNO &&
        GetClassNameW(window, cls, 16) > 0 && tk::SameText(cls, L"Button"))
      watching->asked_ = true;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace varnello
