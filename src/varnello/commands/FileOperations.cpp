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

// The files below `folder` (and the empty folders) whose path, or whose path under `target`, is
// past the shell's limit, each with that reason. Never through a link. Returns whether the folder
// holds anything.
bool TooDeepBelow(const std::wstring& folder, const std::wstring& target,
                  std::vector<MissedItem>& out) {
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileExW(tk::LongPathForm(folder + L"\\*").c_str(), FindExInfoBasic, &d,
                              FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool any = false;
  do {
    const std::wstring name = d.cFileName;
    if (name == L"." || name == L"..") continue;
    any = true;
    const std::wstring path = folder + L"\\" + name;
    const std::wstring there = target.empty() ? target : target + L"\\" + name;
    const bool tooLong = std::max(path.size(), there.size()) >= MAX_PATH;
    const bool walked = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                        !IsLink(d.dwFileAttributes) && TooDeepBelow(path, there, out);
    if (tooLong && !walked) out.push_back({path, kPathTooLong});
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return any;
}

// Why the shell cannot be given this item, empty when it can. Its file operation works on paths
// shorter than MAX_PATH only (some versions even act on the wrong files past it), and Windows drops
// a last dot or blank from every path it is given: the shell reaches another item, or none.
std::wstring ShellCannotTake(const std::wstring& item, const std::wstring& target, bool folder) {
  const std::wstring source = RemoveRightSlash(item);
  if (std::wstring reason = NameTheShellRefuses(NameOf(source)); !reason.empty()) return reason;
  if (!target.empty())
    if (std::wstring reason = NameTheShellRefuses(NameOf(target)); !reason.empty()) return reason;
  if (std::max(source.size(), target.size()) >= MAX_PATH) return kPathTooLong;
  if (!folder) return {};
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

std::vector<bool> AreFolders(const std::vector<std::wstring>& paths) {
  // Below this many items in one folder, asking for each costs less than listing the folder.
  constexpr size_t kListFrom = 64;
  std::vector<bool> folders(paths.size(), false);
  std::unordered_map<std::wstring, std::vector<size_t>> byFolder;  // blind to case
  std::vector<std::wstring> names(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::wstring p = RemoveRightSlash(paths[i]);
    const size_t cut = p.find_last_of(L'\\');
    if (cut == std::wstring::npos || cut < 2 || cut + 1 >= p.size()) {
      folders[i] = IsFolder(paths[i]);
      continue;
    }
    names[i] = tk::SameTextKey(std::wstring_view(p).substr(cut + 1));
    byFolder[tk::SameTextKey(std::wstring_view(p).substr(0, cut))].push_back(i);
  }
  for (const auto& [key, items] : byFolder) {
    if (items.size() < kListFrom) {
      for (size_t i : items) folders[i] = IsFolder(paths[i]);
      continue;
    }
    const std::wstring p = RemoveRightSlash(paths[items.front()]);
    const std::wstring folder = p.substr(0, p.find_last_of(L'\\'));
    std::unordered_set<std::wstring> inside;  // the folders in it, by name blind to case
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileExW(tk::LongPathForm(folder + L"\\*").c_str(), FindExInfoBasic, &d,
                                FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE) {
      for (size_t i : items) folders[i] = IsFolder(paths[i]);
      continue;
    }
    do {
      if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) inside.insert(tk::SameTextKey(d.cFileName));
    } while (FindNextFileW(h, &d));
    FindClose(h);
    // A short form ("PROGRA~1") is not what the listing gives: asked for itself.
    for (size_t i : items)
      folders[i] = inside.count(names[i]) != 0 ||
                   (names[i].find(L'~') != std::wstring::npos && IsFolder(paths[i]));
  }
  return folders;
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
    if (const Undone undone = RunDelete(sources, flags);
        !undone.Failed.empty() || !undone.NotReached.empty())
      ReportShellFailure(operation, undone);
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
      Undone undone;
      if (!plan.Items.empty()) {
        undone = RunTransfer(move, plan.Items);
        // A move that merged folders leaves their emptied shells behind.
        for (const auto& merged : plan.MergedAway)
          RemoveDirectoryW(tk::LongPathForm(merged).c_str());
      }
      if (!plan.Refused.empty() || !undone.Failed.empty() || !undone.NotReached.empty())
        ReportShellFailure(word, undone, plan.Refused);
      return;
    }
    CollisionQuestion question(m_);
    answer = question.Ask(m_.Handle(), planner.Facts(fresh));
    if (answer == CollisionAnswer::Cancel) return;  // the user's own answer: nothing to report
    askedAbout.insert(askedAbout.end(), fresh.begin(), fresh.end());
  }
}

void FileOperations::Undone::Add(ShellBatch&& batch, std::vector<MissedItem>&& failed) {
  AnyDone = AnyDone || batch.AnyDone;
  Declined = Declined || batch.Declined;
  Stopped = Stopped || batch.Declined || !batch.NotReached.empty();
  for (MissedItem& m : batch.LeftOut) Failed.push_back(std::move(m));
  for (MissedItem& m : failed) Failed.push_back(std::move(m));
  for (std::wstring& p : batch.NotReached) NotReached.push_back(std::move(p));
}

void FileOperations::Undone::Add(Undone&& inner) {
  AnyDone = AnyDone || inner.AnyDone;
  Declined = Declined || inner.Declined;
  Stopped = Stopped || inner.Stopped;
  for (MissedItem& m : inner.Failed) Failed.push_back(std::move(m));
  for (std::wstring& p : inner.NotReached) NotReached.push_back(std::move(p));
}

namespace {

constexpr wchar_t kLinkNotCopied[] =
    L"It is a link to a folder: the link is not copied, nor what it leads to.";
constexpr wchar_t kLinkNotMoved[] =
    L"It is a link to a folder, and cannot be moved to another drive.";
constexpr wchar_t kNoFolderMade[] = L"The folder could not be made in the destination.";
constexpr wchar_t kLinkNotRemoved[] =
    L"It is a link to a folder, and the link could not be removed (what it leads to was left "
    L"alone).";

std::wstring VolumeOf(const std::wstring& path) {
  wchar_t volume[MAX_PATH] = {};
  return GetVolumePathNameW(tk::LongPathForm(path).c_str(), volume, MAX_PATH)
             ? tk::SameTextKey(volume)
             : std::wstring();
}

// Whether the shell would copy the item's contents, walking any folder link in it: a copy, or a
// move to another drive (a move on one drive renames, links and all).
bool ShellWouldWalk(const std::wstring& source, const std::wstring& target, bool move) {
  if (!move) return true;
  const std::wstring from = VolumeOf(source), to = VolumeOf(GetFolderPath(target));
  return from.empty() || from != to;
}

// Removes a folder link itself; what it leads to is never touched.
bool RemoveLink(const std::wstring& link) {
  return RemoveDirectoryW(tk::LongPathForm(link).c_str()) != FALSE;
}

// The names in a folder as full paths, links among them as items.
std::vector<std::wstring> ItemsIn(const std::wstring& folder) {
  std::vector<std::wstring> inside = NamesIn(folder);
  for (std::wstring& name : inside) name = folder + L"\\" + name;
  return inside;
}

// The room a copy of each file takes on its drive, kept as the items are handed over: a replace
// that cannot fit is refused before the shell cuts the old file short.
class RoomLedger {
 public:
  // Whether `adding` more bytes fit on the drive of `folder`; when they do, they are counted.
  bool Take(const std::wstring& folder, ULONGLONG adding) {
    std::wstring key = VolumeOf(folder);
    if (key.empty()) key = tk::SameTextKey(folder);
    auto [at, fresh] = free_.try_emplace(key, 0);
    if (fresh) at->second = FreeBytes(folder);
    if (adding > at->second) return false;
    at->second -= adding;
    return true;
  }

 private:
  std::unordered_map<std::wstring, ULONGLONG> free_;
};

ULONGLONG FileSize(const std::wstring& path, bool& isFile) {
  WIN32_FILE_ATTRIBUTE_DATA d{};
  isFile = GetFileAttributesExW(tk::LongPathForm(path).c_str(), GetFileExInfoStandard, &d) &&
           !(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  return isFile ? (static_cast<ULONGLONG>(d.nFileSizeHigh) << 32) | d.nFileSizeLow : 0;
}

}  // namespace

FileOperations::Undone FileOperations::RunTransfer(bool move,
                                                   const std::vector<PlannedItem>& items) {
  Undone undone;
  RoomLedger room;
  const ShellWork work = move ? ShellWork::Move : ShellWork::Copy;
  // In runs of items that replace and items that do not, in the plan's order: the shell's
  // confirmation is off only for targets the user said to replace.
  for (size_t at = 0; at < items.size();) {
    // A No or Cancel ends the work: what was not handed over yet stays as it is.
    if (undone.Stopped) {
      if (!undone.Declined)
        for (; at < items.size(); ++at)
          undone.NotReached.push_back(RemoveRightSlash(items[at].Source));
      break;
    }
    const bool replaces = items[at].Replaces;
    std::vector<std::wstring> from, to;
    for (; at < items.size() && items[at].Replaces == replaces && !undone.Stopped; ++at) {
      const std::wstring source = RemoveRightSlash(items[at].Source);
      const std::wstring& target = items[at].Target;
      bool sourceIsFile = false, targetIsFile = false;
      const ULONGLONG size = FileSize(source, sourceIsFile);
      const ULONGLONG oldSize = replaces ? FileSize(target, targetIsFile) : 0;
      // A name taken since the plan was made is never handed over to be written on.
      if (!replaces && Exists(target)) {
        undone.Failed.push_back({source, L"Its name in the destination was taken meanwhile."});
        continue;
      }
      // The shell's copy goes through folder links: a link is one item, never walked.
      if (!sourceIsFile && ShellWouldWalk(source, target, move)) {
        if (IsLink(source)) {
          undone.Failed.push_back({source, move ? kLinkNotMoved : kLinkNotCopied});
          continue;
        }
        if (IsFolder(source) && HoldsLink(source)) {
          if (std::optional<Undone> inner = TransferFolderItemByItem(source, target, move))
            undone.Add(std::move(*inner));
          else if (std::wstring problem = FolderProblem(GetFolderPath(target), 0); !problem.empty())
            undone.Failed.push_back({source, std::move(problem)});
          else
            undone.Failed.push_back({source, kNoFolderMade});
          continue;
        }
      }
      // A replace needs room for the new file beside the old until the shell is done with it.
      if (sourceIsFile && !room.Take(GetFolderPath(target), size > oldSize ? size - oldSize : 0) &&
          replaces && targetIsFile) {
        undone.Failed.push_back({source, kDiskFull});
        continue;
      }
      from.push_back(source);
      to.push_back(target);
    }
    if (from.empty()) continue;
    WORD flags = FOF_NOERRORUI | FOF_ALLOWUNDO;  // failures are reported here, once
    if (replaces) flags |= FOF_NOCONFIRMATION;
    ShellBatch batch = RunBatch(move ? FO_MOVE : FO_COPY, from, to, flags);
    std::vector<ItemVerdict> verdicts = std::move(batch.Verdicts);
    std::vector<MissedItem> failed;
    // Past a No or Cancel, seen or perhaps unseen, nothing more is tried.
    const bool goOn = !batch.Declined && batch.NotReached.empty();
    // A folder the shell gave up for one file in it (it takes away what it made of it): the rest
    // of it goes item by item, and only that file stays behind.
    if (move && goOn) {
      std::vector<size_t> givenUp;
      for (const ItemVerdict& v : verdicts)
        if (v.Fault && (givenUp.empty() || givenUp.back() != v.Item) && IsFolder(from[v.Item]) &&
            !Exists(to[v.Item]))
          givenUp.push_back(v.Item);
      for (size_t item : givenUp) {
        std::optional<Undone> inner = TransferFolderItemByItem(from[item], to[item], true);
        if (!inner) continue;
        std::erase_if(verdicts, [&](const ItemVerdict& v) { return v.Item == item; });
        undone.Add(std::move(*inner));
        if (undone.Stopped) break;
      }
    }
    // Files the full drive stopped are tried once more when the clean-up made room for them.
    for (MissedItem& m : CleanUp(work, verdicts, batch.MadeFolders))
      failed.push_back(std::move(m));
    std::vector<std::wstring> retryFrom, retryTo;
    RoomLedger roomNow;
    for (const ItemVerdict& v : verdicts) {
      if (!v.DiskFull || v.Folder || !goOn || undone.Stopped ||
          !IsFolder(GetFolderPath(v.Target)) || !SourceProblem(v.Path, move).empty())
        continue;
      // Only onto what it was handed for: nothing, or the old file the user said to replace.
      bool isFile = false, targetIsFile = false;
      const ULONGLONG oldSize = FileSize(v.Target, targetIsFile);
      if (Exists(v.Target) && !(replaces && targetIsFile && v.Untouched)) continue;
      const ULONGLONG size = FileSize(v.Path, isFile);
      if (isFile && roomNow.Take(GetFolderPath(v.Target), size > oldSize ? size - oldSize : 0)) {
        retryFrom.push_back(v.Path);
        retryTo.push_back(v.Target);
      }
    }
    if (!retryFrom.empty()) {
      std::erase_if(failed, [&](const MissedItem& m) {
        return std::find(retryFrom.begin(), retryFrom.end(), m.Path) != retryFrom.end();
      });
      ShellBatch again = RunBatch(move ? FO_MOVE : FO_COPY, retryFrom, retryTo, flags);
      std::vector<MissedItem> stillFailed =
          CleanUp(work, std::move(again.Verdicts), again.MadeFolders);
      undone.Add(std::move(again), std::move(stillFailed));
    }
    undone.Add(std::move(batch), std::move(failed));
  }
  return undone;
}

std::optional<FileOperations::Undone> FileOperations::TransferFolderItemByItem(
    const std::wstring& source, const std::wstring& target, bool move) {
  Undone undone;
  WIN32_FILE_ATTRIBUTE_DATA before{};
  if (!GetFileAttributesExW(tk::LongPathForm(source).c_str(), GetFileExInfoStandard, &before) ||
      !(before.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IsLink(before.dwFileAttributes))
    return std::nullopt;
  // Made as the shell's own copy or move would leave it: the source folder's attributes and times.
  if (!CreateDirectoryExW(tk::LongPathForm(source).c_str(), tk::LongPathForm(target).c_str(),
                          nullptr))
    return std::nullopt;
  std::vector<PlannedItem> inside;
  for (std::wstring& item : ItemsIn(source))
    inside.push_back({item, target + item.substr(source.size()), false});
  if (!inside.empty()) undone = RunTransfer(move, inside);
  if (move) {
    // Only a folder this emptied goes; one that held nothing was never this move's to take.
    if (!inside.empty() && RemoveDirectoryW(tk::LongPathForm(source).c_str())) undone.AnyDone = true;
    // Nothing arrived: nothing of it is left there.
    if (Exists(source)) RemoveDirectoryW(tk::LongPathForm(target).c_str());
  } else {
    undone.AnyDone = true;  // the folder itself was copied
  }
  if (IsFolder(target)) {
    const HANDLE folder = CreateFileW(tk::LongPathForm(target).c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder != INVALID_HANDLE_VALUE) {
      SetFileTime(folder, &before.ftCreationTime, &before.ftLastAccessTime,
                  &before.ftLastWriteTime);
      CloseHandle(folder);
    }
  }
  return undone;
}

FileOperations::Undone FileOperations::DeleteFolderItemByItem(const std::wstring& folder,
                                                              WORD flags) {
  Undone undone;
  const std::vector<std::wstring> all = ItemsIn(folder);
  // Links and the folders holding them are taken apart here: the shell would delete through them.
  std::vector<std::wstring> inside;
  for (const std::wstring& item : all) {
    if (undone.Stopped) {
      if (!undone.Declined) undone.NotReached.push_back(item);
    } else if (IsLink(item)) {
      if (RemoveLink(item))
        undone.AnyDone = true;
      else
        undone.Failed.push_back({item, kLinkNotRemoved});
    } else if (IsFolder(item) && HoldsLink(item)) {
      undone.Add(DeleteFolderItemByItem(item, flags));
      if (RemoveDirectoryW(tk::LongPathForm(item).c_str())) undone.AnyDone = true;
    } else {
      inside.push_back(item);
    }
  }
  if (inside.empty() || undone.Stopped) {
    if (!undone.Declined && undone.Stopped)
      for (const std::wstring& item : inside) undone.NotReached.push_back(item);
    return undone;
  }
  ShellBatch batch = RunBatch(FO_DELETE, inside, {}, flags);
  std::vector<MissedItem> failed;
  std::vector<ItemVerdict> verdicts = std::move(batch.Verdicts);
  if (!batch.Declined && batch.NotReached.empty()) {
    std::vector<size_t> stopped;
    for (const ItemVerdict& v : verdicts)
      if (v.Fault && (stopped.empty() || stopped.back() != v.Item) && IsFolder(inside[v.Item]))
        stopped.push_back(v.Item);
    for (size_t item : stopped) {
      std::erase_if(verdicts, [&](const ItemVerdict& v) { return v.Item == item; });
      undone.Add(DeleteFolderItemByItem(inside[item], flags));
      // What is left of the folder holds what could not go.
      RemoveDirectoryW(tk::LongPathForm(inside[item]).c_str());
      if (undone.Stopped) break;
    }
  }
  for (MissedItem& m : CleanUp(ShellWork::Delete, std::move(verdicts))) failed.push_back(std::move(m));
  undone.Add(std::move(batch), std::move(failed));
  return undone;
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

FileOperations::ShellBatch FileOperations::RunBatch(UINT code,
                                                   const std::vector<std::wstring>& sources,
                                                   const std::vector<std::wstring>& targets,
                                                   WORD flags) {
  ShellBatch batch;
  const ShellWork work = code == FO_DELETE ? ShellWork::Delete
                         : code == FO_MOVE ? ShellWork::Move
                                           : ShellWork::Copy;
  // What the shell cannot take is left out, and only that: the rest goes.
  std::vector<size_t> todo;  // indices into `sources`
  const std::vector<bool> folders = AreFolders(sources);
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::wstring target = i < targets.size() ? targets[i] : std::wstring();
    std::wstring reason = ShellCannotTake(sources[i], target, folders[i]);
    if (reason.empty()) {
      todo.push_back(i);
      continue;
    }
    const std::wstring source = RemoveRightSlash(sources[i]);
    batch.LeftOut.push_back({source, std::move(reason)});
    // The items in it too deep for the shell are named too: they are why.
    if (folders[i] && !IsLink(source))
      TooDeepBelow(source, target.empty() ? target : RemoveRightSlash(target), batch.LeftOut);
  }
  flags = WithNukeWarning(flags);
  while (!todo.empty()) {
    ShellRequest request;
    request.Code = code;
    request.Flags = code == FO_DELETE ? flags : static_cast<WORD>(flags | FOF_MULTIDESTFILES);
    for (size_t i : todo) {
      request.From.push_back(sources[i]);
      if (code != FO_DELETE) request.To.push_back(targets[i]);
    }
    // Noted right before the call: what stands at a target now was not made by it.
    const ArrivalCheck check(work, request.From, request.To);
    const ShellOutcome outcome = shell_->Run(m_.Handle(), request);
    if (batch.Result == 0) batch.Result = outcome.Result;
    // The user's own answer ends the work; what it left undone is not theirs to be told about.
    if (outcome.Declined) {
      batch.Declined = true;
      break;
    }
    const std::vector<size_t> notDone = check.NotDone();
    if (notDone.size() < todo.size()) batch.AnyDone = true;
    if (outcome.Asked || batch.AnyDone) batch.YesKnown = true;
    for (auto& folder : check.MadeFolders()) batch.MadeFolders.push_back(std::move(folder));
    if (notDone.empty()) break;
    const bool clean = outcome.Result == 0 && !outcome.Aborted;
    // The shell stops at the first item it cannot do: a fault found there explains the stop.
    std::vector<ItemVerdict> atStop = check.Judge(outcome.Result, notDone.front());
    const bool explained = std::any_of(atStop.begin(), atStop.end(),
                                       [](const ItemVerdict& v) { return v.Fault; });
    // A full drive is not tried again until what this call left cut short is cleaned up.
    const bool full = std::any_of(atStop.begin(), atStop.end(),
                                  [](const ItemVerdict& v) { return v.DiskFull; });
    if (!clean && !explained && !outcome.Asked) {
      // Nothing explains it: it may be a Cancel or No the program could not see. Nothing more
      // is tried, and nothing is named as failed.
      for (size_t k : notDone) batch.NotReached.push_back(RemoveRightSlash(sources[todo[k]]));
      break;
    }
    std::vector<size_t> again;
    for (size_t k : notDone) {
      // Past a stop a fault explains, what the shell never reached goes again: the user agreed
      // to it when the command began.
      if (!clean && explained && k != notDone.front() && check.Untouched(k)) {
        if (!full) {
          again.push_back(todo[k]);
          continue;
        }
        ItemVerdict v;
        v.Item = todo[k];
        v.Path = RemoveRightSlash(sources[todo[k]]);
        v.Target = k < request.To.size() ? RemoveRightSlash(request.To[k]) : std::wstring();
        v.Folder = IsFolder(v.Path);
        v.Reason = NotTriedOnFullDisk(work);
        v.Fault = v.Untouched = v.DiskFull = true;
        batch.Verdicts.push_back(std::move(v));
        continue;
      }
      std::vector<ItemVerdict> verdicts =
          k == notDone.front() ? std::move(atStop) : check.Judge(outcome.Result, k);
      for (ItemVerdict& v : verdicts) {
        v.Item = todo[k];
        batch.Verdicts.push_back(std::move(v));
      }
    }
    // The recycle bin's question covered every item, but its yes is known only when it was
    // seen answered, or something went: else the shell asks again.
    if (code == FO_DELETE && batch.YesKnown) flags |= FOF_NOCONFIRMATION;
    todo = std::move(again);
  }
  return batch;
}

void FileOperations::ReportShellFailure(const std::wstring& word, const Undone& undone,
                                        const std::vector<RefusedItem>& refused) {
  const std::wstring done = PastTense(FileOperationWords(word));
  const bool failed = !refused.empty() || !undone.Failed.empty();
  std::wstring text;
  auto lines = [](const auto& items) {
    std::vector<std::wstring> out;
    for (const auto& i : items) out.push_back(i.Path + L" - " + i.Reason);
    return ShortList(out);
  };
  if (failed) {
    text = undone.AnyDone ? L"Sorry, not everything could be " + done + L"."
                          : L"Sorry, nothing could be " + done + L".";
    if (!refused.empty()) text += L"\r\n\r\nThese items were left out:\r\n" + lines(refused);
    if (!undone.Failed.empty())
      text += L"\r\n\r\nThese items were not " + done + L":\r\n" + lines(undone.Failed);
  }
  if (!undone.NotReached.empty()) {
    if (!text.empty()) text += L"\r\n\r\n";
    text += L"The operation stopped before these items were " + done +
            L" (it was cancelled, or stopped without giving a reason):" +
            ShortList(undone.NotReached);
  }
  // The shell's own code is not added: it speaks of the item it stopped at, which is named with
  // its reason above (and an item no fault explains carries the code's text as its reason).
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
  // A No to the shell's own question is the user's answer, not a failure.
  if (const Undone undone = RunDelete(sources, flags);
      !undone.Failed.empty() || !undone.NotReached.empty())
    ReportShellFailure(L"delete", undone);
  if (clicked >= 100) {
    list->RefreshList();
  } else if (ActiveFolderAmong(clicked, sources) && !Exists(list->GetActiveFolder())) {
    m_.MoveFocusUpOneFolder(clicked);
  }
  m_.FolderLevelsChanged(levels);
}

FileOperations::Undone FileOperations::RunDelete(const std::vector<std::wstring>& sources,
                                                 WORD flags) {
  Undone undone;
  RemovalCheck removal;
  const bool forGood = !(flags & FOF_ALLOWUNDO);
  std::vector<std::wstring> handed;
  for (const auto& s : sources) {
    std::wstring problem = forGood ? std::wstring() : removal.Problem(s);
    if (!problem.empty()) {
      undone.Failed.push_back({RemoveRightSlash(s), std::move(problem)});
      continue;
    }
    // The shell's delete goes through folder links, removing what lies outside the item: a link
    // is removed itself, and a folder holding one is taken apart here. (Into the bin, the items
    // are moved whole, links and all.)
    const std::wstring item = RemoveRightSlash(s);
    if (forGood && IsLink(item)) {
      if (RemoveLink(item))
        undone.AnyDone = true;
      else
        undone.Failed.push_back({item, kLinkNotRemoved});
    } else if (forGood && IsFolder(item) && HoldsLink(item)) {
      undone.Add(DeleteFolderItemByItem(item, static_cast<WORD>(flags | FOF_NOCONFIRMATION)));
      if (RemoveDirectoryW(tk::LongPathForm(item).c_str())) undone.AnyDone = true;
      if (undone.Stopped) return undone;
    } else {
      handed.push_back(s);
    }
  }
  if (handed.empty()) return undone;
  ShellBatch batch = RunBatch(FO_DELETE, handed, {}, flags);
  std::vector<ItemVerdict> verdicts = std::move(batch.Verdicts);
  std::vector<MissedItem> failed;
  // A folder the user said yes to whose delete stopped at one file in it: the rest of it goes.
  // Only where that yes is known: the program's own question, or the shell's seen answered.
  const bool agreed = (flags & FOF_NOCONFIRMATION) || batch.YesKnown;
  if (!batch.Declined && batch.NotReached.empty() && agreed) {
    const WORD inner = static_cast<WORD>(flags | FOF_NOCONFIRMATION);
    std::vector<size_t> stopped;
    for (const ItemVerdict& v : verdicts)
      if (v.Fault && (stopped.empty() || stopped.back() != v.Item) && IsFolder(handed[v.Item]))
        stopped.push_back(v.Item);
    for (size_t item : stopped) {
      std::erase_if(verdicts, [&](const ItemVerdict& v) { return v.Item == item; });
      undone.Add(DeleteFolderItemByItem(RemoveRightSlash(handed[item]), inner));
      // Emptied after all (a held file let go meanwhile): the folder goes as the user said.
      RemoveDirectoryW(tk::LongPathForm(handed[item]).c_str());
      if (undone.Stopped) break;
    }
  }
  for (MissedItem& m : CleanUp(ShellWork::Delete, std::move(verdicts))) failed.push_back(std::move(m));
  undone.Add(std::move(batch), std::move(failed));
  return undone;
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
      ShellBatch run = RunBatch(FO_COPY, {RemoveRightSlash(path)}, {target},
                                FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOERRORUI);
      std::vector<MissedItem> missed = std::move(run.LeftOut);
      for (MissedItem& m : CleanUp(ShellWork::Copy, std::move(run.Verdicts)))
        missed.push_back(std::move(m));
      for (const auto& p : run.NotReached)
        missed.push_back({p, L"The copy was stopped before it was made."});
      for (const MissedItem& m : missed) failures += m.Path + L" - " + m.Reason + L"\r\n";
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

