#include "commands/ArrivalCheck.h"

#include <shellapi.h>

#include <algorithm>
#include <unordered_set>

#include "commands/FileOperations.h"
#include "toolkit/Error.h"
#include "toolkit/PathText.h"
#include "toolkit/Text.h"

namespace varnello {

const wchar_t kPathTooLong[] = L"A path is, or would become, too long.";
const wchar_t kDiskFull[] = L"The disk is full.";

namespace {

constexpr wchar_t kGone[] = L"It is no longer there.";
constexpr wchar_t kInUse[] = L"It is in use by another program.";
constexpr wchar_t kNotWritable[] = L"The destination folder cannot be written to.";
constexpr wchar_t kItsFolderNotWritable[] = L"The folder it is in cannot be written to.";
constexpr const wchar_t* kFull = kDiskFull;
constexpr wchar_t kNoReason[] = L"The system gave no reason.";
constexpr wchar_t kTargetInUse[] = L"The file it would replace is in use by another program.";

struct Found {
  bool There = false;
  bool Folder = false;
  bool Link = false;
  ULONGLONG Size = 0;
  ULONGLONG Written = 0;  // last-write time, 100 ns units
};

Found Look(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA d{};
  Found f;
  if (!GetFileAttributesExW(tk::LongPathForm(path).c_str(), GetFileExInfoStandard, &d)) return f;
  f.There = true;
  f.Folder = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  f.Link = IsLink(d.dwFileAttributes);
  f.Size = (static_cast<ULONGLONG>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
  f.Written = (static_cast<ULONGLONG>(d.ftLastWriteTime.dwHighDateTime) << 32) |
              d.ftLastWriteTime.dwLowDateTime;
  return f;
}

// FAT keeps last-write times to 2 s only.
constexpr ULONGLONG kCoarseWriteTime = 2 * 10'000'000ULL + 1;

bool Near(ULONGLONG a, ULONGLONG b) { return (a > b ? a - b : b - a) <= kCoarseWriteTime; }

// A file opened for reading, shared with everyone, closed with this.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::wstring& path)
      : h_(CreateFileW(tk::LongPathForm(path).c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {}
  ~ReadOnlyFile() {
    if (Valid()) CloseHandle(h_);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
  bool Read(char* into, DWORD want, DWORD& got) const {
    return ReadFile(h_, into, want, &got, nullptr) != FALSE;
  }

 private:
  HANDLE h_;
};

// The first `count` bytes of both files are the same; false when either cannot be read.
bool StartsTheSame(const std::wstring& a, const std::wstring& b, ULONGLONG count) {
  const ReadOnlyFile fa(a), fb(b);
  if (!fa.Valid() || !fb.Valid()) return false;
  std::vector<char> ba(1 << 16), bb(1 << 16);
  while (count > 0) {
    const DWORD want = static_cast<DWORD>(std::min<ULONGLONG>(count, ba.size()));
    DWORD na = 0, nb = 0;
    if (!fa.Read(ba.data(), want, na) || !fb.Read(bb.data(), want, nb) || na != want ||
        nb != want ||
        memcmp(ba.data(), bb.data(), want) != 0)
      return false;
    count -= want;
  }
  return true;
}

// Both files hold the same bytes; false when either cannot be read.
bool SameBytes(const std::wstring& a, const std::wstring& b) {
  const Found fa = Look(a), fb = Look(b);
  return fa.There && fb.There && fa.Size == fb.Size && StartsTheSame(a, b, fa.Size);
}

// The shell's codes for "cancelled": said by it for faults too, so never taken as a reason.
bool MeansCancelled(int result) {
  return result == static_cast<int>(ERROR_CANCELLED) || result == 0x75 || result == 0;
}

}  // namespace

std::vector<std::wstring> NamesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileExW(tk::LongPathForm(folder + L"\\*").c_str(), FindExInfoBasic, &d,
                              FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = d.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return names;
}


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
    NoteTree(i, RemoveRightSlash(sources[i]),
             i < targets.size() ? RemoveRightSlash(targets[i]) : std::wstring());
}

void ArrivalCheck::NoteTree(size_t item, const std::wstring& source, const std::wstring& target) {
  Note note;
  note.Item = item;
  note.Source = source;
  note.Target = target;
  // A delete is judged by what is still there afterwards: nothing need be read before.
  if (work_ == ShellWork::Delete) {
    note.SourceWasThere = true;
    notes_.push_back(note);
    return;
  }
  const Found s = Look(source);
  note.Folder = s.Folder && !s.Link;
  note.Link = s.Link;
  note.SourceWasThere = s.There;
  const Found t = target.empty() ? Found() : Look(target);
  note.TargetWasThere = t.There;
  note.Size = s.Size;
  note.Written = s.Written;
  note.OldTargetSize = t.Size;
  note.OldTargetWritten = t.Written;
  notes_.push_back(note);
  if (!note.Folder) return;
  for (const auto& name : NamesIn(source))
    NoteTree(item, source + L"\\" + name, target.empty() ? target : target + L"\\" + name);
}

bool ArrivalCheck::Arrived(const Note& note) const {
  if (!note.SourceWasThere) return false;
  const Found source = Look(note.Source);
  if (work_ == ShellWork::Delete) return !source.There;
  const Found target = Look(note.Target);
  if (!target.There) return false;
  if (note.Link) return work_ != ShellWork::Move || !source.There;
  if (target.Folder != note.Folder) return false;
  if (note.Folder) return true;  // its files are judged one by one
  // Whole: the size the source had when chosen, or the size it has now (it may have grown).
  if (target.Size != note.Size && !(source.There && !source.Folder && target.Size == source.Size))
    return false;
  if (work_ == ShellWork::Move) return !source.There;
  if (!note.TargetWasThere) return true;
  // A copy keeps the source's last-write time, so a replaced file is judged by that, not by reading
  // both files whole.
  if (target.Written == note.Written || (source.There && target.Written == source.Written))
    return true;
  if (!Near(target.Written, note.Written)) return false;
  // Near it, as FAT rounds it: new when the call changed the file. An untouched old file that
  // already looked like this one is told apart only by its bytes.
  if (target.Size != note.OldTargetSize || target.Written != note.OldTargetWritten) return true;
  return SameBytes(note.Source, note.Target);
}

bool ArrivalCheck::Untouched(const Note& note) const {
  if (!note.SourceWasThere) return false;
  // Nothing was read before a delete: an item still there past the one the shell stopped at was
  // never reached (it works in order and stops at its first failure).
  if (work_ == ShellWork::Delete) return Look(note.Source).There;
  const Found source = Look(note.Source);
  if (!source.There || (!note.Folder && (source.Size != note.Size || source.Written != note.Written)))
    return false;
  const Found target = Look(note.Target);
  if (target.There != note.TargetWasThere) return false;
  return !target.There || target.Folder ||
         (target.Size == note.OldTargetSize && target.Written == note.OldTargetWritten);
}

Leftover ArrivalCheck::LeftAt(const Note& note) const {
  if (work_ == ShellWork::Delete || note.Folder || note.Link) return Leftover::None;
  const Found target = Look(note.Target);
  const Found source = Look(note.Source);
  if (!target.There || target.Folder || !source.There || source.Folder) return Leftover::None;
  if (note.TargetWasThere) {
    // The old file still stands: nothing of this call's is there.
    if (target.Size == note.OldTargetSize && target.Written == note.OldTargetWritten)
      return Leftover::None;
    return target.Size < source.Size && StartsTheSame(note.Target, note.Source, target.Size)
               ? Leftover::ReplacedPart
               : Leftover::None;
  }
  // Nothing stood there before the call; what stands now is this call's only when it is the
  // source's own bytes (another program's file, or one the user kept, is not).
  if (target.Size < source.Size)
    return StartsTheSame(note.Target, note.Source, target.Size) ? Leftover::CutShort
                                                                 : Leftover::None;
  if (work_ == ShellWork::Move && target.Size == source.Size && source.Written == note.Written &&
      SameBytes(note.Source, note.Target))
    return Leftover::SecondCopy;
  return Leftover::None;
}

std::wstring ArrivalCheck::Reason(const Note& note, int shellResult, FolderProbe& folders,
                                  bool& fault) const {
  fault = true;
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
    if (std::wstring gaveUp = FolderGivenUp(folder, folders); !gaveUp.empty()) return gaveUp;
  if (std::wstring problem =
          folders.Problem(folder, work_ == ShellWork::Delete || note.Folder ? 0 : note.Size);
      !problem.empty()) {
    if (work_ == ShellWork::Delete && problem == kNotWritable) return kItsFolderNotWritable;
    // Never begun: the drive filled with what went before it.
    if (problem == kFull && Untouched(note)) return NotTriedOnFullDisk(work_);
    return problem;
  }
  if (!inTheWay.empty()) return inTheWay;
  if (removing && work_ == ShellWork::Move)
    if (!folders.Problem(GetFolderPath(note.Source), 0).empty()) return kItsFolderNotWritable;
  fault = false;
  return MeansCancelled(shellResult) ? kNoReason : ShellResultText(shellResult);
}

std::wstring ArrivalCheck::FolderGivenUp(const std::wstring& target, FolderProbe& folders) const {
  // A folder this call was to make is missing while the destination above it is there: the shell
  // gave the folder up (it takes away what it made of it), usually for one file in it.
  const Note* folder = nullptr;
  for (const Note& n : notes_)
    if (n.Folder && !n.TargetWasThere && tk::SameText(n.Target, RemoveRightSlash(target)))
      folder = &n;
  if (!folder || !folders.Problem(GetFolderPath(RemoveRightSlash(target)), 0).empty()) return {};
  const std::wstring verb = work_ == ShellWork::Move ? L"move" : L"copy";
  for (const Note& n : notes_)
    if (!n.Folder && n.Source.size() > folder->Source.size() &&
        n.Source[folder->Source.size()] == L'\\' &&
        tk::SameText(std::wstring_view(n.Source).substr(0, folder->Source.size()), folder->Source) &&
        !SourceProblem(n.Source, work_ == ShellWork::Move).empty())
      return L"The " + verb + L" of its folder stopped at " + n.Source + L".";
  return L"Its folder did not arrive in the destination.";
}

void ArrivalCheck::StillThere(const Note& folder, std::vector<Note>& found) const {
  for (const auto& name : NamesIn(folder.Source)) {
    Note inner;
    inner.Item = folder.Item;
    inner.Source = folder.Source + L"\\" + name;
    inner.SourceWasThere = true;
    const Found f = Look(inner.Source);
    inner.Folder = f.Folder && !f.Link;
    found.push_back(inner);
    if (inner.Folder) StillThere(inner, found);
  }
}

std::vector<ItemVerdict> ArrivalCheck::Judge(int shellResult, std::optional<size_t> only) const {
  // Every reason is read from the disk as the shell left it: nothing is removed here.
  FolderProbe folders;
  auto verdictOf = [&](const Note& note) {
    ItemVerdict v;
    v.Item = note.Item;
    v.Path = note.Source;
    v.Target = note.Target;
    v.Folder = note.Folder;
    v.Untouched = Untouched(note);
    v.Reason = Reason(note, shellResult, folders, v.Fault);
    v.DiskFull = v.Reason == kFull || (v.Untouched && v.Reason == NotTriedOnFullDisk(work_));
    if (!note.Folder) v.Left = LeftAt(note);
    return v;
  };
  std::vector<Note> judged;  // what did not arrive, in order
  std::vector<const Note*> folderNotes;
  std::vector<Note> stillThere;
  for (const Note& note : notes_) {
    if (only && note.Item != *only) continue;
    if (Arrived(note)) continue;
    if (work_ == ShellWork::Delete) {
      const Found f = Look(note.Source);
      if (f.Folder && !f.Link) {
        // Named through the files still in it, or itself when it holds none.
        stillThere.clear();
        Note folder = note;
        folder.Folder = true;
        StillThere(folder, stillThere);
        bool anyFile = false;
        for (const Note& inner : stillThere)
          if (!inner.Folder) {
            judged.push_back(inner);
            anyFile = true;
          }
        if (!anyFile) judged.push_back(folder);
        continue;
      }
      judged.push_back(note);
      continue;
    }
    // A folder that did not go is named through the files in it that did not; a folder that
    // holds none of them is named itself.
    if (note.Folder && note.SourceWasThere) {
      folderNotes.push_back(&note);
      continue;
    }
    judged.push_back(note);
  }
  std::vector<ItemVerdict> verdicts;
  std::unordered_set<std::wstring> holdsJudged;  // folders a judged item lies in, blind to case
  for (const Note& note : judged) {
    verdicts.push_back(verdictOf(note));
    for (std::wstring path = note.Source;;) {
      const size_t slash = path.rfind(L'\\');
      if (slash == std::wstring::npos || slash < 3) break;
      path.resize(slash);
      if (!holdsJudged.insert(tk::SameTextKey(path)).second) break;
    }
  }
  for (const Note* folder : folderNotes)
    if (!holdsJudged.count(tk::SameTextKey(folder->Source))) verdicts.push_back(verdictOf(*folder));
  return verdicts;
}

std::vector<size_t> ArrivalCheck::NotDone() const {
  std::vector<size_t> items;
  for (const Note& note : notes_)
    if ((items.empty() || items.back() != note.Item) && !Arrived(note)) items.push_back(note.Item);
  return items;
}

bool ArrivalCheck::Untouched(size_t item) const {
  return std::all_of(notes_.begin(), notes_.end(),
                     [&](const Note& n) { return n.Item != item || Untouched(n); });
}

std::vector<std::wstring> ArrivalCheck::MadeFolders() const {
  std::vector<std::wstring> made;
  if (work_ != ShellWork::Move) return made;
  // Inner folders first: the notes list a folder before what is in it.
  for (auto it = notes_.rbegin(); it != notes_.rend(); ++it)
    if (it->Folder && it->SourceWasThere && !it->TargetWasThere && Look(it->Source).There &&
        Look(it->Target).Folder)
      made.push_back(it->Target);
  return made;
}

std::vector<MissedItem> CleanUp(ShellWork work, std::vector<ItemVerdict> verdicts,
                                const std::vector<std::wstring>& madeFolders) {
  std::vector<MissedItem> missed;
  missed.reserve(verdicts.size());
  for (ItemVerdict& v : verdicts) {
    const std::wstring target = tk::LongPathForm(v.Target);
    switch (v.Left) {
      case Leftover::None:
        break;
      case Leftover::CutShort:
        // What arrived must not pass for the file.
        v.Reason += DeleteFileW(target.c_str()) ? L" The incomplete copy was removed."
                                                : L" An incomplete copy is left at " + v.Target;
        break;
      case Leftover::SecondCopy:
        // A move that could not take its source away leaves no second copy to pass for moved.
        if (!DeleteFileW(target.c_str())) v.Reason += L" A copy of it is left at " + v.Target;
        break;
      case Leftover::ReplacedPart:
        v.Reason += L" The file it was to replace is gone, and " + v.Target +
                    L" holds only the first part of it: that file is incomplete.";
        break;
    }
    missed.push_back({std::move(v.Path), std::move(v.Reason)});
  }
  // A folder this move made for items that stayed goes once nothing is in it; one that holds
  // what did arrive stays.
  if (work == ShellWork::Move)
    for (const auto& folder : madeFolders) RemoveDirectoryW(tk::LongPathForm(folder).c_str());
  return missed;
}

std::wstring FolderProbe::Problem(const std::wstring& folder, ULONGLONG needed) {
  auto [at, fresh] = folders_.try_emplace(tk::SameTextKey(folder));
  State& state = at->second;
  if (fresh) state.Problem = FolderProblem(folder, 0);
  if (!state.Problem.empty() || needed == 0) return state.Problem;
  if (!state.FreeKnown) {
    state.Free = FreeBytes(folder);
    state.FreeKnown = true;
  }
  return state.Free < needed ? kFull : std::wstring();
}

ULONGLONG FreeBytes(const std::wstring& folder) {
  ULARGE_INTEGER free{};
  if (!GetDiskFreeSpaceExW(tk::LongPathForm(tk::AddTrailingBackslash(folder)).c_str(), &free,
                           nullptr, nullptr))
    return 0;
  return free.QuadPart;
}

std::wstring NotTriedOnFullDisk(ShellWork work) {
  return std::wstring(L"It was not tried: the ") + (work == ShellWork::Move ? L"move" : L"copy") +
         L" stopped when the disk was full.";
}

bool IsLink(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool IsLink(const std::wstring& path) {
  return IsLink(GetFileAttributesW(tk::LongPathForm(path).c_str()));
}

bool HoldsLink(const std::wstring& folder) {
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileExW(tk::LongPathForm(folder + L"\\*").c_str(), FindExInfoBasic, &d,
                              FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::vector<std::wstring> folders;
  bool found = false;
  do {
    const std::wstring name = d.cFileName;
    if (name == L"." || name == L"..") continue;
    if (IsLink(d.dwFileAttributes)) {
      found = true;
      break;
    }
    if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.push_back(folder + L"\\" + name);
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return found || std::any_of(folders.begin(), folders.end(),
                              [](const std::wstring& f) { return HoldsLink(f); });
}

}  // namespace varnello
