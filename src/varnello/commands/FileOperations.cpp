#include "commands/FileOperations.h"

#include <shellapi.h>

#include <algorithm>
#include <cwctype>
#include <unordered_map>
#include <unordered_set>

#include "commands/ArrivalCheck.h"
#include "commands/CollisionQuestion.h"
#include "commands/FileDialogs.h"
#include "commands/TransferPlan.h"
#include "mainwindow/Master.h"
#include "toolkit/Error.h"
#include "toolkit/FileDropList.h"
#include "toolkit/MousePointer.h"
#include "toolkit/PathText.h"
#include "toolkit/Text.h"

namespace varnello {

namespace {

constexpr UINT kRunPastes = WM_APP + 61;
constexpr UINT kRunDeletes = WM_APP + 62;

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(tk::LongPathForm(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A path as the file system names it: full, long names, no trailing backslash.
std::wstring Normalised(const std::wstring& path) {
  std::wstring p = tk::LongPathForm(tk::OrdinaryPathForm(path));
  wchar_t small[MAX_PATH];
  DWORD n = GetFullPathNameW(p.c_str(), MAX_PATH, small, nullptr);
  std::wstring full = n > 0 && n < MAX_PATH ? std::wstring(small, n) : p;
  if (n >= MAX_PATH) {
    std::wstring big(n, L'\0');
    n = GetFullPathNameW(p.c_str(), n, big.data(), nullptr);
    big.resize(n);
    full = big;
  }
  n = GetLongPathNameW(full.c_str(), nullptr, 0);
  if (n > 0) {
    std::wstring longer(n, L'\0');
    n = GetLongPathNameW(full.c_str(), longer.data(), n);
    longer.resize(n);
    if (n > 0) full = longer;
  }
  full = tk::OrdinaryPathForm(full);
  // A drive root keeps its backslash: "C:" alone is the drive's current folder.
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return full;
}

// The length of the longest path below `folder` (its own when it holds nothing).
size_t LongestPathBelow(const std::wstring& folder) {
  size_t longest = folder.size();
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileExW(tk::LongPathForm(folder + L"\\*").c_str(), FindExInfoBasic, &d,
                              FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return longest;
  do {
    const std::wstring name = d.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    const bool isFolder = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                          (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    longest = std::max(longest, isFolder ? LongestPathBelow(path) : path.size());
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return longest;
}

// Why the shell cannot be given this item, empty when it can. Its file operation works on paths
// shorter than MAX_PATH only (some versions even act on the wrong files past it), and Windows drops
// a last dot or blank from every path it is given: the shell reaches another item, or none.
std::wstring ShellCannotTake(const std::wstring& item, const std::wstring& target) {
  const std::wstring source = RemoveRightSlash(item);
  if (std::wstring reason = NameTheShellRefuses(NameOf(source)); !reason.empty()) return reason;
  if (!target.empty())
    if (std::wstring reason = NameTheShellRefuses(NameOf(target)); !reason.empty()) return reason;
  if (std::max(source.size(), target.size()) >= MAX_PATH) return kPathTooLong;
  if (!IsFolder(source)) return {};
  const size_t below = LongestPathBelow(source) - source.size();
  if (std::max(source.size(), target.size()) + below >= MAX_PATH)
    return L"A path in it is, or would become, too long.";
  return {};
}

bool IsAbsoluteFolderPath(const std::wstring& path) {
  if (path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\')
    return true;
  // A share: "\\server\share\"
  if (path.rfind(L"\\\\", 0) != 0) return false;
  const size_t slash = path.find(L'\\', 2);
  return slash != std::wstring::npos && slash > 2 && slash + 1 < path.size();
}

const wchar_t* PastTense(UINT code) {
  switch (code) {
    case FO_MOVE:
      return L"moved";
    case FO_COPY:
      return L"copied";
    default:
      return L"deleted";
  }
}

// Renames without ever replacing another item. A change of case alone goes through a free
// name first: some file systems take a rename to the same name in other case as done already.
bool RenameOnDisk(const std::wstring& from, const std::wstring& to) {
  const std::wstring a = tk::LongPathForm(from), b = tk::LongPathForm(to);
  if (!tk::SameText(from, to)) return MoveFileW(a.c_str(), b.c_str()) != FALSE;
  const std::wstring folder = GetFolderPath(from);
  const std::wstring step = tk::LongPathForm(folder + FreeName(folder, NameOf(to) + L".rename",
                                                               false));
  if (!MoveFileW(a.c_str(), step.c_str())) return false;
  if (MoveFileW(step.c_str(), b.c_str())) return true;
  const DWORD error = GetLastError();
  MoveFileW(step.c_str(), a.c_str());
  SetLastError(error);
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Words and paths

UINT FileOperationWords(const std::wstring& word) {
  if (word == L"move") return FO_MOVE;
  if (word == L"copy") return FO_COPY;
  if (word == L"delete") return FO_DELETE;
  return 0;
}

std::wstring GetFolderPath(const std::wstring& FullPath) {
  const size_t slash = FullPath.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : FullPath.substr(0, slash + 1);
}

std::wstring RemoveRightSlash(std::wstring str) {
  if (!str.empty() && str.back() == L'\\') str.pop_back();
  return str;
}

bool IsFolder(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(tk::LongPathForm(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring NameOf(const std::wstring& path) {
  std::wstring p = RemoveRightSlash(path);
  const size_t slash = p.rfind(L'\\');
  return slash == std::wstring::npos ? p : p.substr(slash + 1);
}

bool IsDriveRoot(const std::wstring& path) {
  const size_t colon = path.find(L':');
  return colon != std::wstring::npos && path.compare(colon, std::wstring::npos, L":\\") == 0;
}

std::wstring ValidatePath(const std::wstring& Path) {
  const size_t p = Path.find(L"\\\\");
  if (p == std::wstring::npos) return Path;
  const size_t q = Path.find(L'\\', p + 2);
  if (q == std::wstring::npos || q + 1 >= Path.size()) return {};
  return Path.substr(p);
}

std::vector<std::wstring> SplitFileSpecs(const std::wstring& specs) {
  std::vector<std::wstring> paths;
  size_t at = 0;
  while (at < specs.size()) {
    const size_t end = specs.find(L'\0', at);
    if (end == at) break;  // the closing NUL
    paths.push_back(specs.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at));
    if (end == std::wstring::npos) break;
    at = end + 1;
  }
  return paths;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return tk::SameText(Normalised(a), Normalised(b));
}

bool IsSameOrBelow(const std::wstring& folder, const std::wstring& path) {
  const std::wstring f = Normalised(folder), p = Normalised(path);
  if (tk::SameText(f, p)) return true;
  const size_t n = f.back() == L'\\' ? f.size() - 1 : f.size();
  return p.size() > n + 1 && p[n] == L'\\' && tk::SameText(std::wstring_view(p).substr(0, n),
                                                           std::wstring_view(f).substr(0, n));
}

std::wstring FreeName(const std::wstring& folder, const std::wstring& name, bool isFolder,
                      const std::vector<std::wstring>& taken) {
  return FreeNameAmong(name, isFolder, [&](const std::wstring& candidate) {
    for (const auto& t : taken)
      if (tk::SameText(t, candidate)) return true;
    return Exists(tk::AddTrailingBackslash(folder) + candidate);
  });
}

std::wstring DuplicateStamp(const SYSTEMTIME& t) {
  wchar_t text[32];
  swprintf(text, 32, L"%02u%02u%02u-%02u%02u%02u", t.wYear % 100u, t.wMonth, t.wDay, t.wHour,
           t.wMinute, t.wSecond);
  return text;
}

std::wstring DuplicatePath(const std::wstring& path, const std::wstring& stamp) {
  const std::wstring trimmed = RemoveRightSlash(path);
  const size_t nameStart = trimmed.rfind(L'\\') + 1;  // 0 without a backslash
  const size_t dot = trimmed.rfind(L'.');
  // A dot in a folder part, or the leading dot of a name, starts no extension.
  if (dot == std::wstring::npos || dot <= nameStart) return trimmed + stamp;
  return trimmed.substr(0, dot) + stamp + trimmed.substr(dot);
}

std::wstring ShellResultText(int result) {
  // The shell's own codes from its older days, which no system message describes.
  static const std::pair<int, const wchar_t*> kShellCodes[] = {
      {0x71, L"The source and the destination are the same file."},
      {0x72, L"Several sources were given but only one destination."},
      {0x73, L"A rename cannot move an item to another folder."},
      {0x74, L"A drive's top folder cannot be moved or renamed."},
      {0x75, L"The operation was cancelled."},
      {0x76, L"The destination lies inside the source folder."},
      {0x78, L"Access to the source was denied."},
      {0x79, L"A path is, or would become, too long."},
      {0x7A, L"The operation had more destinations than it could handle."},
      {0x7C, L"A source or destination path is not valid."},
      {0x7D, L"The source and the destination are in the same folder."},
      {0x7E, L"The destination is an existing file, not a folder."},
      {0x80, L"The destination is an existing folder, not a file."},
      {0x81, L"A file name is too long."},
      {0x85, L"A file is too large for the destination."},
      {0xB7, L"A path became too long during the operation."},
      {0x402, L"A source or destination could not be found."},
      {0x10000, L"An error occurred at the destination."},
  };
  for (const auto& [code, text] : kShellCodes)
    if (code == result) return text;
  std::wstring text = tk::SystemErrorText(static_cast<unsigned long>(result));
  return text.empty() ? L"Error " + std::to_wstring(result) + L"." : text;
}

std::wstring ShortList(const std::vector<std::wstring>& lines, size_t most) {
  std::wstring text;
  const size_t shown = lines.size() > most ? most - 1 : lines.size();
  for (size_t i = 0; i < shown; ++i) text += L"\r\n" + lines[i];
  if (shown < lines.size())
    text += L"\r\n... and " + std::to_wstring(lines.size() - shown) + L" more";
  return text;
}

namespace {

// What tells one item from another: its normalised path, blind to case. A command's items
// mostly share one folder, and asking the file system for the long form of each whole path
// costs far more than the names: a plain name (nothing the file system would lengthen, trim or
// resolve) is joined to its folder's normal form, made once per folder.
class ItemKeys {
 public:
  std::wstring KeyOf(const std::wstring& path) {
    std::wstring p = tk::OrdinaryPathForm(path);
    while (p.size() > 3 && p.back() == L'\\') p.pop_back();
    const size_t cut = p.find_last_of(L"\\/");
    if (cut == std::wstring::npos || cut < 2 || !Plain(std::wstring_view(p).substr(cut + 1)))
      return tk::SameTextKey(Normalised(path));
    // With its backslash: "C:" alone is the drive's current folder, not its top.
    const std::wstring folder = p.substr(0, cut + 1);
    auto it = folders_.find(folder);
    if (it == folders_.end()) {
      std::wstring normal = Normalised(folder);
      if (normal.back() != L'\\') normal += L'\\';
      it = folders_.emplace(folder, tk::SameTextKey(normal)).first;
    }
    return it->second + tk::SameTextKey(std::wstring_view(p).substr(cut + 1));
  }

 private:
  static bool Plain(std::wstring_view name) {
    return !name.empty() && name != L"." && name != L".." && name.back() != L'.' &&
           name.back() != L' ' && name.find(L'~') == std::wstring_view::npos &&
           name.find(L':') == std::wstring_view::npos;
  }
  std::unordered_map<std::wstring, std::wstring> folders_;
};

// The file a path names on disk: its volume and its index there. Two paths whose keys are equal
// still name two files where a folder tells case apart.
struct DiskIdentity {
  bool Known = false;  // the path could be opened
  DWORD Volume = 0;
  ULONGLONG Index = 0;

  explicit DiskIdentity(const std::wstring& path) {
    // Opened for nothing but its identity: an item another program holds opens too, and a link
    // is itself, not what it leads to.
    const HANDLE h = CreateFileW(tk::LongPathForm(path).c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                 nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(h, &info)) {
      Known = true;
      Volume = info.dwVolumeSerialNumber;
      Index = (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    CloseHandle(h);
  }
  // Paths of one key name one item unless both are read and differ, or only one names an item.
  bool SameItemAs(const DiskIdentity& other) const {
    if (Known != other.Known) return false;
    return !Known || (Volume == other.Volume && Index == other.Index);
  }
};

}  // namespace

std::vector<std::wstring> DistinctItems(const std::vector<std::wstring>& paths) {
  std::vector<std::wstring> distinct;
  // Hashed: a delete of 10,000 marked items must not compare each path with every other. The
  // disk is asked only when two keys meet.
  std::unordered_multimap<std::wstring, size_t> seen;  // key -> index in `distinct`
  seen.reserve(paths.size());
  ItemKeys keys;
  for (const auto& p : paths) {
    std::wstring key = keys.KeyOf(p);
    const auto [from, to] = seen.equal_range(key);
    if (from != to) {
      const DiskIdentity id(p);
      if (std::any_of(from, to, [&](const auto& s) {
            return DiskIdentity(distinct[s.second]).SameItemAs(id);
          }))
        continue;
    }
    seen.emplace(std::move(key), distinct.size());
    distinct.push_back(p);
  }
  return distinct;
}

// ---------------------------------------------------------------------------------------------
// The commands

FileOperations::FileOperations(Master& master) : m_(master) {
  poster_.Create(HWND_MESSAGE, 0, [this](UINT msg, WPARAM, LPARAM, LRESULT& result) {
    if (msg != kRunPastes && msg != kRunDeletes) return false;
    result = OnPosted(msg);
    return true;
  });
}

FileOperations::~FileOperations() = default;

LRESULT FileOperations::OnPosted(UINT msg) {
  if (msg == kRunPastes) {
    RunPendingPastes();
    return 0;
  }
  while (!pendingDeletes_.empty()) {
    const bool permanent = pendingDeletes_.front();
    pendingDeletes_.pop_front();
    DeleteItems(permanent);
  }
  return 0;
}

void FileOperations::Tell(std::wstring text) { m_.Message(text, 0, L""); }

void FileOperations::FileOperate(std::wstring& operation, short SourceListIndex,
                                 short& DestListIndex, std::wstring& DestFolder,
                                 bool& RefreshChild, const std::wstring& SourceFileSpecs) {
  if (SourceListIndex == -1) return;
  Master::BusyScope busy(m_);
  m_.WatchStopPanes();
  // Whatever way this ends before the lists refresh, the watches it stopped run again.
  struct ResumeUnlessDone {
    Master& m;
    bool done = false;
    ~ResumeUnlessDone() {
      if (!done) m.WatchResumePanesAll();
    }
  } resume{m_};

  const UINT code = FileOperationWords(operation);
  if (operation == L"cancel") return;
  std::wstring specs = SourceFileSpecs;
  if (specs.empty())
    if (PaneList* source = m_.List(SourceListIndex)) specs = source->FileSpecs();
  const std::vector<std::wstring> sources = DistinctItems(SplitFileSpecs(specs));
  if (sources.empty()) {
    Tell(L"No files selected for this operation.");
    return;
  }
  const std::vector<std::wstring> levels =
      TreeLevelsTouched(sources, code == FO_MOVE || code == FO_DELETE,
                        code == FO_MOVE || code == FO_COPY ? DestFolder : std::wstring());
  const bool activeDeleted = code == FO_DELETE && SourceListIndex >= 0 &&
                             SourceListIndex < 100 && ActiveFolderAmong(SourceListIndex, sources);
  if (code == FO_MOVE || code == FO_COPY) {
    DestFolder = tk::AddTrailingBackslash(DestFolder);
    if (!DestinationAllowed(operation, DestFolder, sources)) return;
    Transfer(operation, sources, DestFolder);
  } else if (code == FO_DELETE) {
    WORD flags = FOF_NOERRORUI | FOF_NOCONFIRMATION;  // failures are reported here, once
    if (m_.SendToRecycleBin) flags |= FOF_ALLOWUNDO;
    if (const DeleteRun run = RunDelete(sources, flags); !run.Missed.empty())
      ReportShellFailure(operation, run.Run.Result, run.Missed);
  }

  PaneList* dest = nullptr;
  if (code != FO_DELETE) {
    if (SourceListIndex >= 0 && SourceListIndex < 100 && DestListIndex < 100)
      if (PaneList* tree = m_.List(DestListIndex)) tree->SetExpandedFolder();
  } else {
    DestListIndex = SourceListIndex;
  }
  if (activeDeleted)
    if (PaneList* tree = m_.List(SourceListIndex); tree && !Exists(tree->GetActiveFolder()))
      m_.MoveFocusUpOneFolder(SourceListIndex);
  dest = m_.List(DestListIndex);
  if (dest) dest->RefreshList();
  if (!RefreshChild && dest) RefreshChild = dest->DroppedOnActiveItem();
  if (RefreshChild && DestListIndex >= 0 && DestListIndex < 100) {
    if (PaneList* child = m_.List(static_cast<short>(DestListIndex + 100))) {
      child->RefreshList();
      child->WatchStart();
    }
  }
  if (dest) dest->SetDroppedOnActiveItem(false);
  PaneList* source = SourceListIndex >= 0 ? m_.List(SourceListIndex) : nullptr;
  if (code == FO_MOVE && source) source->RefreshList();

  resume.done = true;
  if (code != FO_MOVE) {
    m_.WatchResumePanes(DestListIndex, -1);
    if (dest) dest->WatchStart();
  } else {
    m_.WatchResumePanes(DestListIndex, SourceListIndex);
    if (dest) dest->WatchStart();
    if (source) source->WatchStart();
  }
  m_.FolderLevelsChanged(levels);
}

void FileOperations::Transfer(const std::wstring& word, const std::vector<std::wstring>& sources,
                              const std::wstring& folder) {
  const bool move = FileOperationWords(word) == FO_MOVE;
  // Nothing collides: every answer plans the same.
  CollisionAnswer answer = CollisionAnswer::KeepBoth;
  std::vector<std::wstring> askedAbout;
  auto asked = [&](const std::wstring& source) {
    return std::any_of(askedAbout.begin(), askedAbout.end(),
                       [&](const std::wstring& a) { return tk::SameText(a, source); });
  };
  // The destination is read again after each answer: a name another program took while the
  // question was open is asked about too (under keep both it simply gets a free name).
  for (bool first = true;; first = false) {
    const TransferPlanner planner(DiskProbe(), move, folder, sources);
    std::vector<std::wstring> fresh;
    if (first || answer == CollisionAnswer::Replace)
      for (const auto& c : planner.Collisions())
        if (!asked(c)) fresh.push_back(c);
    if (fresh.empty()) {
      const TransferPlan plan = planner.Plan(answer);
      int result = 0;
      std::vector<MissedItem> undone;
      if (!plan.Items.empty()) {
        undone = RunTransfer(move, plan.Items, result);
        // A move that merged folders leaves their emptied shells behind.
        for (const auto& merged : plan.MergedAway)
          RemoveDirectoryW(tk::LongPathForm(merged).c_str());
      }
      if (!plan.Refused.empty() || !undone.empty())
        ReportShellFailure(word, result, undone, plan.Refused);
      return;
    }
    CollisionQuestion question(m_);
    answer = question.Ask(m_.Handle(),
                          CollisionQuestionText(move, folder, fresh, planner.MergesFolders()));
    if (answer == CollisionAnswer::Cancel) return;  // the user's own answer: nothing to report
    askedAbout.insert(askedAbout.end(), fresh.begin(), fresh.end());
  }
}

std::vector<MissedItem> FileOperations::RunTransfer(bool move,
                                                    const std::vector<PlannedItem>& items,
                                                    int& shellResult) {
  std::vector<MissedItem> undone;
  // In runs of items that replace and items that do not, in the plan's order: the shell's
  // confirmation is off only for targets the user said to replace.
  for (size_t at = 0; at < items.size();) {
    const bool replaces = items[at].Replaces;
    std::vector<std::wstring> from, to;
    for (; at < items.size() && items[at].Replaces == replaces; ++at) {
      // A name taken since the plan was made is never handed over to be written on.
      if (!replaces && Exists(items[at].Target)) {
        undone.push_back({RemoveRightSlash(items[at].Source),
                          L"Its name in the destination was taken meanwhile."});
        continue;
      }
      from.push_back(RemoveRightSlash(items[at].Source));
      to.push_back(items[at].Target);
    }
    if (from.empty()) continue;
    WORD flags = FOF_NOERRORUI | FOF_ALLOWUNDO;  // failures are reported here, once
    if (replaces) flags |= FOF_NOCONFIRMATION;
    const ArrivalCheck check(move ? ShellWork::Move : ShellWork::Copy, from, to);
    const ShellRun run = RunShellThrough(move ? FO_MOVE : FO_COPY, from, to, flags);
    if (run.Result != 0) shellResult = run.Result;
    // Judged by the disk: the shell may give a folder up and still call the move done.
    std::unordered_map<std::wstring, std::wstring> byItem;  // case-blind path -> reason
    if (move && !(run.Asked && run.Aborted))
      for (size_t i = 0; i < from.size(); ++i)
        for (MissedItem& inner : MoveFolderItemByItem(from[i], to[i]))
          byItem[tk::SameTextKey(inner.Path)] = std::move(inner.Reason);
    for (MissedItem& m : check.Missed(run.Result, run.LeftOut)) {
      // Only a question the shell really put can have been answered no: the item is where it
      // was, and nothing is said about it.
      if (run.Asked && run.Aborted && Exists(m.Path) && SourceProblem(m.Path, move).empty())
        continue;
      // Moved one by one, an item's reason was read as that move left the disk; by now its
      // cut-short copy, and with it the room it took, may be gone.
      if (!byItem.empty())
        if (const auto inner = byItem.find(tk::SameTextKey(m.Path)); inner != byItem.end())
          m.Reason = inner->second;
      undone.push_back(std::move(m));
    }
  }
  return undone;
}

std::vector<MissedItem> FileOperations::MoveFolderItemByItem(const std::wstring& source,
                                                             const std::wstring& target) {
  // Moved to another drive, a folder holding one file the shell cannot take is given up as a whole:
  // the shell takes away what it made of it. Item by item, that file alone stays behind.
  if (!IsFolder(source) || Exists(target)) return {};
  if (!CreateDirectoryW(tk::LongPathForm(target).c_str(), nullptr)) return {};
  std::vector<PlannedItem> inside;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileExW(tk::LongPathForm(source + L"\\*").c_str(), FindExInfoBasic, &d,
                              FindExSearchNameMatch, nullptr, 0);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = d.cFileName;
      if (name != L"." && name != L"..")
        inside.push_back({source + L"\\" + name, target + L"\\" + name, false});
    } while (FindNextFileW(h, &d));
    FindClose(h);
  }
  int result = 0;
  // Judged again by the caller's own check; these reasons are what that check cannot read anymore.
  std::vector<MissedItem> missed;
  if (!inside.empty()) missed = RunTransfer(true, inside, result);
  // Emptied, the folder has gone; nothing arrived, nothing is left of it there.
  RemoveDirectoryW(tk::LongPathForm(source).c_str());
  RemoveDirectoryW(tk::LongPathForm(target).c_str());
  return missed;
}

bool FileOperations::DestinationAllowed(const std::wstring& word, const std::wstring& folder,
                                        const std::vector<std::wstring>& sources) {
  if (!IsAbsoluteFolderPath(folder) || !IsFolder(folder)) {
    Tell(L"Sorry, the destination is not an existing folder:\r\n\r\n" + folder);
    return false;
  }
  for (const auto& s : sources) {
    if (IsFolder(s) && IsSameOrBelow(s, folder)) {
      Tell(L"Sorry, a folder cannot be " + std::wstring(PastTense(FileOperationWords(word))) +
           L" into itself or into a folder inside it:\r\n\r\n" + s);
      return false;
    }
  }
  return true;
}

FileOperations::ShellRun FileOperations::RunShell(UINT code, const std::vector<std::wstring>& sources,
                                                  const std::vector<std::wstring>& targets,
                                                  WORD flags) {
  ShellRun run;
  // What the shell cannot take is left out, and only that: the rest goes.
  std::vector<std::wstring> handedFrom, handedTo;
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::wstring target = i < targets.size() ? targets[i] : std::wstring();
    if (std::wstring reason = ShellCannotTake(sources[i], target); !reason.empty()) {
      run.LeftOut.push_back({RemoveRightSlash(sources[i]), std::move(reason)});
      continue;
    }
    handedFrom.push_back(sources[i]);
    if (i < targets.size()) handedTo.push_back(targets[i]);
  }
  if (handedFrom.empty()) {
    run.Refused = true;
    return run;
  }
  const std::wstring from = tk::DoubleNulList(handedFrom);
  const std::wstring to =
      code == FO_DELETE ? std::wstring(2, L'\0') : tk::DoubleNulList(handedTo);
  SHFILEOPSTRUCTW op{};
  op.hwnd = m_.Handle();  // the shell's windows keep the program's window disabled meanwhile
  op.wFunc = code;
  op.fFlags = flags;
  op.pFrom = from.c_str();
  op.pTo = to.c_str();
  if (code != FO_DELETE) op.fFlags |= FOF_MULTIDESTFILES;
  const ShellQuestionWatch watch;
  run.Result = SHFileOperationW(&op);
  run.Aborted = op.fAnyOperationsAborted != FALSE;
  run.Asked = watch.Asked();
  return run;
}

FileOperations::ShellRun FileOperations::RunShellThrough(UINT code,
                                                         const std::vector<std::wstring>& sources,
                                                         const std::vector<std::wstring>& targets,
                                                         WORD flags) {
  // What is at each target before: an item the shell never began leaves it as it was.
  auto state = [](const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA d{};
    if (!GetFileAttributesExW(tk::LongPathForm(path).c_str(), GetFileExInfoStandard, &d))
      return std::wstring();
    wchar_t text[96];
    swprintf(text, 96, L"%lx %lx %lx %lx %lx", d.dwFileAttributes, d.nFileSizeHigh,
             d.nFileSizeLow, d.ftLastWriteTime.dwHighDateTime, d.ftLastWriteTime.dwLowDateTime);
    return std::wstring(text);
  };
  std::vector<std::wstring> before;
  for (const auto& t : targets) before.push_back(state(t));
  ShellRun run = RunShell(code, sources, targets, flags);
  // Nothing stopped, a single item, or the user's own "no": nothing more to try.
  if ((run.Result == 0 && !run.Aborted) || run.Refused ||
      sources.size() < run.LeftOut.size() + 2 || (run.Asked && run.Aborted))
    return run;
  auto leftOut = [&](const std::wstring& source) {
    return std::any_of(run.LeftOut.begin(), run.LeftOut.end(), [&](const MissedItem& l) {
      return tk::SameText(l.Path, RemoveRightSlash(source));
    });
  };
  for (size_t i = 0; i < sources.size(); ++i) {
    if (!Exists(sources[i]) || leftOut(sources[i])) continue;
    if (code != FO_DELETE && (i >= targets.size() || state(targets[i]) != before[i])) continue;
    const std::vector<std::wstring> target =
        code == FO_DELETE ? std::vector<std::wstring>{} : std::vector<std::wstring>{targets[i]};
    // A delete the user said yes to is not asked about again.
    const ShellRun again = RunShell(code, {sources[i]}, target,
                                    code == FO_DELETE ? flags | FOF_NOCONFIRMATION : flags);
    if (run.Result == 0) run.Result = again.Result;
  }
  return run;
}

void FileOperations::ReportShellFailure(const std::wstring& word, int shellResult,
                                        const std::vector<MissedItem>& undone,
                                        const std::vector<RefusedItem>& refused) {
  const std::wstring done = PastTense(FileOperationWords(word));
  std::wstring text = L"Sorry, not everything could be " + done + L".";
  auto lines = [](const auto& items) {
    std::vector<std::wstring> out;
    for (const auto& i : items) out.push_back(i.Path + L" - " + i.Reason);
    return ShortList(out);
  };
  if (!refused.empty()) text += L"\r\n\r\nThese items were left out:\r\n" + lines(refused);
  if (!undone.empty())
    text += L"\r\n\r\nThese items were not " + done + L":\r\n" + lines(undone);
  // The shell's own code, when it gave one: its "cancelled" is said for faults too.
  if (!undone.empty() && shellResult != 0 && shellResult != static_cast<int>(ERROR_CANCELLED) &&
      shellResult != 0x75)
    text += L"\r\n\r\nThe system returned the following message:\r\n\r\n" +
            ShellResultText(shellResult);
  Tell(text);
}

bool FileOperations::ActiveFolderAmong(short treeIndex, const std::vector<std::wstring>& sources) {
  PaneList* tree = m_.List(treeIndex);
  if (!tree) return false;
  std::wstring active = tree->GetActiveFolder();
  if (!active.empty() && active[0] == L'*') {
    const size_t unc = active.find(L"\\\\");
    active = unc == std::wstring::npos ? std::wstring() : active.substr(unc);
  }
  if (active.empty()) return false;
  for (const auto& s : sources)
    if (tk::SameText(RemoveRightSlash(s), RemoveRightSlash(active))) return true;
  return false;
}

void FileOperations::DeleteItems(bool Permanent) {
  Master::BusyScope busy(m_);
  const short clicked = m_.Options.ClickedPane;
  PaneList* list = m_.List(clicked);
  if (!list) return;
  std::wstring summary = list->GetFileSpecs();
  if (summary.empty() || summary.back() == L':') return;  // nothing, or a drive
  if (summary.find(L'\\') != std::wstring::npos) summary = L"Folder: " + NameOf(summary);
  m_.currOperation.clear();
  const std::vector<std::wstring> sources = DistinctItems(SplitFileSpecs(list->FileSpecs()));
  if (sources.empty()) return;
  const std::vector<std::wstring> levels = TreeLevelsTouched(sources, true);
  // To the recycle bin after the shell's own question, or for good after ours.
  WORD flags = FOF_ALLOWUNDO | FOF_NOERRORUI;
  if (Permanent) {
    m_.currOperation = L"cancel";
    popDelete dialog(m_);
    dialog.Show(m_.Handle(), summary, true);
    if (m_.currOperation != L"delete") return;
    flags = FOF_NOCONFIRMATION | FOF_NOERRORUI;
  }
  const DeleteRun run = RunDelete(sources, flags);
  // A "no" to the shell's own question is the user's answer, not a failure; the shell's
  // "aborted" alone is no answer.
  const bool declined = !Permanent && run.Run.Asked && run.Run.Aborted &&
                        std::all_of(run.Handed.begin(), run.Handed.end(),
                                    [](const auto& s) { return Exists(s); });
  // The "no" covers what the shell asked about, not what it was never given.
  std::vector<MissedItem> missed;
  for (const MissedItem& m : run.Missed)
    if (!declined || !run.Asked(m.Path)) missed.push_back(m);
  if (!missed.empty()) ReportShellFailure(L"delete", run.Run.Result, missed);
  if (clicked >= 100) {
    list->RefreshList();
  } else if (ActiveFolderAmong(clicked, sources) && !Exists(list->GetActiveFolder())) {
    m_.MoveFocusUpOneFolder(clicked);
  }
  m_.FolderLevelsChanged(levels);
}

FileOperations::DeleteRun FileOperations::RunDelete(const std::vector<std::wstring>& sources,
                                                    WORD flags) {
  DeleteRun run;
  RemovalCheck removal;
  for (const auto& s : sources) {
    std::wstring problem = (flags & FOF_ALLOWUNDO) ? removal.Problem(s) : std::wstring();
    if (problem.empty())
      run.Handed.push_back(s);
    else
      run.Missed.push_back({RemoveRightSlash(s), std::move(problem)});
  }
  if (run.Handed.empty()) return run;
  const ArrivalCheck check(ShellWork::Delete, run.Handed);
  run.Run = RunShellThrough(FO_DELETE, run.Handed, {}, flags);
  for (MissedItem& m : check.Missed(run.Run.Result, run.Run.LeftOut))
    run.Missed.push_back(std::move(m));
  return run;
}

bool FileOperations::DeleteRun::Asked(const std::wstring& path) const {
  const auto within = [&](const auto& items, const auto& pathOf) {
    return std::any_of(items.begin(), items.end(),
                       [&](const auto& i) { return IsSameOrBelow(pathOf(i), path); });
  };
  return within(Handed, [](const std::wstring& h) -> const std::wstring& { return h; }) &&
         !within(Run.LeftOut, [](const MissedItem& l) -> const std::wstring& { return l.Path; });
}

void FileOperations::RequestDelete(bool Permanent) {
  pendingDeletes_.push_back(Permanent);
  PostMessageW(poster_.Handle(), kRunDeletes, 0, 0);
}

void FileOperations::PasteItems(short index, const std::wstring& strSource,
                                const std::wstring& strSourceText, const std::wstring& operation) {
  try {
    m_.splitter_.Finish();
    m_.currOperation.clear();
    const short sourceIndex = m_.Options.DragSourceIndex;
    m_.Options.DragSourceIndex = -2;
    PaneList* list = m_.List(index);
    if (!list) return;
    std::wstring target = list->DropDestination();
    if (target.empty()) return;
    // The dragging program waits until the drop returns: the question and the work come after.
    pending_.push_back({index, sourceIndex, target, strSource, strSourceText, operation});
    PostMessageW(poster_.Handle(), kRunPastes, 0, 0);
  } catch (...) {
    Tell(L"An error occurred while pasting the items.");
  }
}

void FileOperations::RunPendingPastes() {
  while (!pending_.empty()) {
    const PendingPaste paste = pending_.front();
    pending_.pop_front();
    RunPaste(paste);
  }
}

void FileOperations::RunPaste(const PendingPaste& paste) {
  Master::BusyScope busy(m_);
  try {
    std::wstring target = paste.Target;
    const size_t unc = target.find(L"\\\\");
    if (unc != std::wstring::npos) target = target.substr(unc);
    target = tk::AddTrailingBackslash(target);
    if (paste.Operation.empty()) {
      m_.currOperation.clear();
      popCopyMove dialog(m_);
      dialog.Show(m_.Handle(), paste.SourceText, target, m_.Options.DefaultActionMove);
      target = m_.DestinationFolder;
    } else {
      m_.currOperation = paste.Operation;
    }
    std::wstring word = m_.currOperation;
    short dest = paste.Index;
    bool refreshChild = false;
    FileOperate(word, paste.SourceIndex, dest, target, refreshChild, paste.Source);
  } catch (...) {
    Tell(L"An error occurred while pasting the items.");
  }
}

void FileOperations::DuplicateItems(const std::vector<std::wstring>& asPaths) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  DuplicateItems(asPaths, DuplicateStamp(now));
}

void FileOperations::DuplicateItems(const std::vector<std::wstring>& asPaths,
                                    const std::wstring& stamp) {
  Master::BusyScope busy(m_);
  tk::HourglassPointer hourglass;
  try {
    const std::vector<std::wstring> levels = TreeLevelsTouched(asPaths, true);
    std::wstring failures;
    for (const auto& path : asPaths) {
      std::wstring target = DuplicatePath(path, stamp);
      // A second duplicate within the same second finds the first one there.
      target = GetFolderPath(target) + FreeName(GetFolderPath(target), NameOf(target), IsFolder(path));
      const ArrivalCheck check(ShellWork::Copy, {RemoveRightSlash(path)}, {target});
      const ShellRun run = RunShell(FO_COPY, {RemoveRightSlash(path)}, {target},
                                    FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOERRORUI);
      for (const MissedItem& m : check.Missed(run.Result, run.LeftOut))
        failures += m.Path + L" - " + m.Reason + L"\r\n";
    }
    m_.FolderLevelsChanged(levels);
    if (!failures.empty())
      Tell(L"There was an error duplicating the following items:\r\n\r\n" + failures);
  } catch (...) {
    Tell(L"An unexpected error occurred while duplicating the items.");
  }
}

void FileOperations::CreateNewFolder(bool UseActiveFolder) {
  Master::BusyScope busy(m_);
  m_.currOperation.clear();
  PaneList* list = m_.List(m_.Options.ClickedPane);
  if (!list) return;
  try {
    const std::wstring folder = list->ItemNameForNewFolder(UseActiveFolder, false);
    if (folder.empty()) {
      Tell(L"Sorry, you cannot make a new folder here.");
    } else {
      popNewFolder dialog(m_);
      dialog.Show(m_.Handle(), folder);
      // Only Create makes a folder: "cancel" typed as a name is a name.
      if (dialog.Pressed() == L"cmdCopy") {
        const std::wstring name = dialog.Typed();
        const std::wstring problem = NameProblem(name);
        if (!problem.empty()) {
          Tell(L"Sorry, you cannot make a new folder with this name.\r\n\r\n" + problem);
        } else {
          list->WatchStop();
          if (!CreateDirectoryW(tk::LongPathForm(folder + name).c_str(), nullptr)) {
            Tell(L"Sorry, you cannot make a new folder here.\r\n\r\nThe system returned the "
                 L"following message:\r\n\r\n     " +
                 tk::SystemErrorText(GetLastError()));
          } else {
            m_.FolderLevelsChanged({folder});
          }
        }
      }
    }
  } catch (...) {
    Tell(L"Sorry, you cannot make a new folder here.");
  }
  list->RefreshList();
  list->WatchStart();
}

void FileOperations::RenameItem(bool UseActive) {
  Master::BusyScope busy(m_);
  m_.currOperation.clear();
  PaneList* list = m_.List(m_.Options.ClickedPane);
  if (!list) return;
  try {
    std::wstring path, oldName;
    zenlo::sTypes type = zenlo::sDefault;
    list->ItemNameForRename(path, oldName, UseActive, type);
    const bool driveRoot = oldName.size() <= 3 && oldName.size() >= 2 && oldName[1] == L':';
    if (type == zenlo::sShare || path.empty() || oldName.empty() || driveRoot) return;
    popRename dialog(m_);
    dialog.Show(m_.Handle(), oldName);
    const std::wstring name = dialog.Typed();
    if (dialog.Pressed() == L"cmdRename" && name != oldName) {
      const std::wstring problem = NameProblem(name);
      if (!problem.empty()) {
        Tell(L"Sorry, the renaming could not be performed.\r\n\r\n" + problem);
      } else {
        list->WatchStop();
        if (RenameOnDisk(path + oldName, path + name)) {
          if (IsFolder(path + name)) m_.FolderRenamed(path + oldName, path + name);
          list->RefreshList();
        } else {
          Tell(L"Sorry, the renaming could not be performed.\r\n\r\nThe system returned the "
               L"following message: \r\n\r\n" +
               tk::SystemErrorText(GetLastError()));
        }
      }
    }
  } catch (...) {
    Tell(L"Sorry, the renaming could not be performed.");
  }
  list->WatchStart();
}

}  // namespace varnello
