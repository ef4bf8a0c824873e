/*
 * Stands in for the library's pane lists: each RecordingList answers the calls a pane list
 * receives from fields a test sets, and writes each call as "index:call" text into one CallLog
 * shared by all lists, but only while that log's Recording flag is on. RecordingFactory builds the
 * lists, keeps a non-owning pointer to each in Lists, and can refuse chosen indexes. Tests then
 * read the log through For or Has. TempDir gives each test a uniquely named folder that is deleted
 * with its contents when the object goes, and ExeFolder finds the running program's folder.
 */
#include "RecordingLists.h"

#include "toolkit/Error.h"

#include <shellapi.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace vtest {

namespace {
std::wstring Bool(bool v) { return v ? L"1" : L"0"; }

// Formats a variant for the log: bool as 1 or 0, both integer sizes in decimal, text in double
// quotes, and anything else, such as monostate, as "empty".
std::wstring VariantText(const zenlo::Variant& v) {
  if (auto b = std::get_if<bool>(&v)) return Bool(*b);
  if (auto s = std::get_if<std::int16_t>(&v)) return std::to_wstring(*s);
  if (auto l = std::get_if<std::int32_t>(&v)) return std::to_wstring(*l);
  if (auto t = std::get_if<std::wstring>(&v)) return L"\"" + *t + L"\"";
  return L"empty";
}
}  // namespace

// The colon in the prefix keeps indexes apart: For(1) on {"1:SortReset", "101:SortReset"} gives
// only {"SortReset"}, since "101:" does not start with "1:".
std::vector<std::wstring> CallLog::For(short index) const {
  const std::wstring prefix = std::to_wstring(index) + L":";
  std::vector<std::wstring> out;
  for (const auto& c : Calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c.substr(prefix.size()));
  return out;
}

// Compares whole entries, so the call must include its "index:" prefix.
bool CallLog::Has(const std::wstring& call) const {
  for (const auto& c : Calls)
    if (c == call) return true;
  return false;
}

// Sorts has 101 slots so that sort levels 0 to 100, the range SetSortOrder and GetSortOrder
// accept, index it directly.
RecordingList::RecordingList(short index, HWND parent, varnello::PaneListEvents& events,
                             CallLog& log)
    : Sorts(101), index_(index), events_(events), log_(log) {
  // The headings a fresh control has: keys, widths, order and the columns shown.
  const wchar_t* keys[11] = {L"sColor", L"sName", L"sDateLastModified", L"sSize", L"sExt",
                             L"sDateCreated", L"sDateLastAccessed", L"sAttributes", L"sComments",
                             L"sFileType", L"sFiller"};
  // One row per heading h: width 1000 + 15h, shown for h below 4 and for h 10, and a menu name
  // only from h 2 on; keys[h] + 1 drops the leading 's', so h 3 gives Width 1045, Caption "Size"
  // and MenuName "mnuHeadingSize".
  for (int h = 0; h < 11; ++h)
    HeadingTable.push_back({{L"key", std::wstring(keys[h])},
                            {L"Width", std::int32_t{1000 + h * 15}},
                            {L"Index", static_cast<std::int16_t>(h)},
                            {L"active", h < 4 || h == 10},
                            {L"MenuName", h < 2 ? std::wstring() : L"mnuHeading" + std::wstring(keys[h] + 1)},
                            {L"Caption", std::wstring(keys[h] + 1)},
                            {L"ToolTip", L"Tip " + std::to_wstring(h)}});
  // A hidden STATIC child (no WS_VISIBLE) gives the list a real window under the parent; the
  // destructor destroys it.
  window_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr,
                            nullptr);
}

RecordingList::~RecordingList() {
  if (window_) DestroyWindow(window_);
}

void RecordingList::KeyUpDownPressed(short& keyCode, bool& spaceKeyDown) {
  Log(L"KeyUpDownPressed(" + std::to_wstring(keyCode) + L"," + Bool(spaceKeyDown) + L")");
}
void RecordingList::MimimMouseScroll(bool rollUp) {
  Log(L"MimimMouseScroll(" + Bool(rollUp) + L")");
}
void RecordingList::SetSkipScrollEvent(bool v) { Log(L"SkipScrollEvent=" + Bool(v)); }
void RecordingList::SetSkipMoveEvent(bool v) { Log(L"SkipMoveEvent=" + Bool(v)); }
void RecordingList::SetMouseLocked(bool v) { Log(L"MouseLocked=" + Bool(v)); }
void RecordingList::ExpandFolder(const std::wstring& name, zenlo::ExpandType flag) {
  Log(L"ExpandFolder(" + name + L"," + std::to_wstring(static_cast<int>(flag)) + L")");
}
void RecordingList::TestSound() {
  Log(L"TestSound");
  // Logs before throwing, so a test sees that the sound was tried even when it fails.
  if (SoundFails) throw std::runtime_error("no sound device");
}
// Rebuilds Specs as the marked paths, each ending in a null, and counts those that are folders on
// disk. The result is empty when nothing is marked, the full path for one folder, only the name
// for one file, and otherwise counts: a folder and a file marked give "1 folders 1 files".
std::wstring RecordingList::GetFileSpecs() {
  Log(L"GetFileSpecs");
  Specs.clear();
  size_t folders = 0;
  for (const auto& p : Marked) {
    Specs += p + L'\0';
    const DWORD a = GetFileAttributesW(p.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) ++folders;
  }
  // The second null closes the list, so Specs ends in two nulls after the last path.
  if (!Marked.empty()) Specs += L'\0';
  if (Marked.empty()) return {};
  if (Marked.size() == 1)
    return folders ? Marked[0] : Marked[0].substr(Marked[0].find_last_of(L'\\') + 1);
  return std::to_wstring(folders) + L" folders " + std::to_wstring(Marked.size() - folders) +
         L" files";
}
std::wstring RecordingList::DropDestination() {
  Log(L"DropDestination");
  return DropFolder;
}
void RecordingList::SetDroppedOnActiveItem(bool v) {
  Log(L"DroppedOnActiveItem=" + Bool(v));
  DroppedOnActive = v;
}
std::wstring RecordingList::ItemNameForNewFolder(bool useActiveFolder, bool useChildFolder) {
  Log(L"ItemNameForNewFolder(" + Bool(useActiveFolder) + (useChildFolder ? L",1" : L"") + L")");
  return NewFolderPlace;
}
// With no item under the pointer nothing changes, item included; otherwise a pointer item outside
// the marking replaces the whole marking, and item becomes 0.
void RecordingList::PreDragCheck(std::int32_t& item) {
  Log(L"PreDragCheck");
  if (PointerItem.empty()) return;
  if (std::find(Marked.begin(), Marked.end(), PointerItem) == Marked.end())
    Marked.assign(1, PointerItem);
  item = 0;
}
// Keeps an existing marking and falls back on the pointer item only when nothing is marked; the
// result says whether anything is marked now.
bool RecordingList::PreDragCheckKeepSelected(std::int32_t& item) {
  Log(L"PreDragCheckKeepSelected(" + std::to_wstring(item) + L")");
  if (Marked.empty() && !PointerItem.empty()) Marked.assign(1, PointerItem);
  item = 0;
  return !Marked.empty();
}
// Sets the cursor GetFileSpecsExternal hands out from: after SetLastListItem(0) the first call
// returns Marked[0] and moves the cursor to 1.
void RecordingList::SetLastListItem(std::int32_t item) {
  Log(L"LastListItem=" + std::to_wstring(item));
  NextExternal = item;
}
// Returns "end" once the cursor leaves the marking, and on every call after that.
std::wstring RecordingList::GetFileSpecsExternal() {
  if (NextExternal < 0 || NextExternal >= static_cast<std::int32_t>(Marked.size())) return L"end";
  return Marked[static_cast<size_t>(NextExternal++)];
}
bool RecordingList::HandedOutDetails(varnello::ListedDetails& details) const {
  // at is meaningless while the cursor is below 1, but the first test catches that before at is
  // used; otherwise it names the item handed out last.
  const size_t at = static_cast<size_t>(NextExternal - 1);
  if (NextExternal < 1 || at >= MarkedDetails.size() || !MarkedDetails[at]) return false;
  details = *MarkedDetails[at];
  return true;
}
// Starts at position (negative counts as 0), skips items without details and leaves position one
// past the item found, so repeated calls walk the marking: with details only for item 1, position
// 0 gives Marked[1] and position 2.
bool RecordingList::NextMarkedItem(std::int32_t& position, const std::wstring*& path,
                                   varnello::ListedDetails& details) const {
  for (size_t i = static_cast<size_t>(std::max(0, position)); i < Marked.size(); ++i) {
    if (i >= MarkedDetails.size() || !MarkedDetails[i]) continue;
    position = static_cast<std::int32_t>(i + 1);
    path = &Marked[i];
    details = *MarkedDetails[i];
    return true;
  }
  return false;
}
void RecordingList::ColorFiles(const std::wstring& color, std::int32_t& total) {
  Log(L"ColorFiles(" + color + L")");
  total = FileCount;
}
void RecordingList::ItemNameForRename(std::wstring& path, std::wstring& oldName, bool useActive,
                                      zenlo::sTypes& type) {
  Log(L"ItemNameForRename(" + Bool(useActive) + L")");
  path = RenamePath;
  oldName = RenameName;
  type = RenameType;
}

// Logs the call, then throws error 5 when SetupFails is set.
void RecordingList::LoadSetup() {
  Log(L"LoadSetup");
  if (SetupFails) throw tk::RuntimeError(5, L"Invalid procedure call or argument");
}
// A column missing from Headings counts as false.
bool RecordingList::GetHeadingValue(const std::wstring& column) const {
  Log(L"GetHeadingValue(" + column + L")");
  const auto it = Headings.find(column);
  return it != Headings.end() && it->second;
}

// Every entry gets the list's index and a colon in front; with Recording off, nothing is kept.
void RecordingList::Log(const std::wstring& call) const {
  if (log_.Recording) log_.Calls.push_back(std::to_wstring(index_) + L":" + call);
}

// Logs before checking the level, so a level outside 0 to 100 still shows in the log before
// out_of_range is thrown.
void RecordingList::SetSortOrder(short i, const std::wstring& k, const std::wstring& o) {
  if (log_.Recording)
    Log(L"SetSortOrder(" + std::to_wstring(i) + L"," + k + L"," + o + L")");
  if (i < 0 || i > 100) throw std::out_of_range("sort level");
  Sorts[static_cast<size_t>(i)] = {k, o};
}
// Out of range this returns a static empty string rather than throwing, and the reference stays
// valid after the call.
const std::wstring& RecordingList::GetExpandedFolderString(std::int32_t i) const {
  static const std::wstring kNone;
  return i >= 0 && i < static_cast<std::int32_t>(Expanded.size()) ? Expanded[static_cast<size_t>(i)]
                                                                 : kNone;
}
void RecordingList::AddToExpandedFolderString(const std::wstring& path) {
  if (log_.Recording)
    Log(L"AddToExpandedFolderString(" + path + L")");
  Expanded.push_back(path);
}
// Removes every remembered folder whose first letter matches the drive's, ignoring case: drive "q"
// removes "Q:\Kept\".
void RecordingList::ExpandFolderRemove(const std::wstring& drive) {
  Log(L"ExpandFolderRemove(" + drive + L")");
  std::erase_if(Expanded, [&](const std::wstring& p) {
    return !p.empty() && !drive.empty() && towupper(p[0]) == towupper(drive[0]);
  });
}
void RecordingList::GetActiveFolderInfo(std::int32_t item, std::wstring& drive,
                                        std::wstring& folder) const {
  drive.clear();
  folder.clear();
  if (item < 0 || item >= static_cast<std::int32_t>(Places.size())) return;
  drive = Places[static_cast<size_t>(item)].first;
  folder = Places[static_cast<size_t>(item)].second;
}
// The first folder stored for a drive stays: after ("C", "X") a call with ("c", "Y") changes
// nothing.
void RecordingList::AddToActiveFolderInfo(const std::wstring& drive, const std::wstring& folder) {
  if (log_.Recording)
    Log(L"AddToActiveFolderInfo(" + drive + L"," + folder + L")");
  // Drive keys compare without regard to case, as the control's place memory does.
  for (const auto& p : Places)
    if (_wcsicmp(p.first.c_str(), drive.c_str()) == 0) return;
  Places.emplace_back(drive, folder);
}
void RecordingList::ActiveFolderRemove(const std::wstring& drive) {
  Log(L"ActiveFolderRemove(" + drive + L")");
  std::erase_if(Places, [&](const auto& p) { return _wcsicmp(p.first.c_str(), drive.c_str()) == 0; });
}
// Tries the exact property name first, then one differing only in case; an unknown name gives
// monostate, which VariantText logs as "empty".
zenlo::Variant RecordingList::GetHeadingProperty(short heading, const std::wstring& property) {
  if (heading < 0 || heading > 10) throw std::out_of_range("heading");
  const auto& row = HeadingTable[static_cast<size_t>(heading)];
  if (const auto exact = row.find(property); exact != row.end()) return exact->second;
  for (const auto& [name, value] : row)
    if (_wcsicmp(name.c_str(), property.c_str()) == 0) return value;
  return std::monostate{};
}
// Logs before the heading check; a property name the row lacks, even ignoring case, is not added.
void RecordingList::SetHeadingProperty(short heading, const std::wstring& property,
                                       const zenlo::Variant& value) {
  if (log_.Recording)
    Log(L"SetHeadingProperty(" + std::to_wstring(heading) + L"," + property + L"," +
        VariantText(value) + L")");
  if (heading < 0 || heading > 10) throw std::out_of_range("heading");
  auto& row = HeadingTable[static_cast<size_t>(heading)];
  if (const auto exact = row.find(property); exact != row.end()) {
    exact->second = value;
    return;
  }
  for (auto& [name, v] : row)
    if (_wcsicmp(name.c_str(), property.c_str()) == 0) v = value;
}
// Counts levels from 0 up to the first empty key, so with levels 0, 1 and 3 set the count is 2.
short RecordingList::GetNumberOfSorts() const {
  short n = 0;
  while (n < static_cast<short>(Sorts.size()) && !Sorts[static_cast<size_t>(n)].first.empty()) ++n;
  return n;
}
// Outside 0 to 100 this returns false and leaves key and order as they were.
bool RecordingList::GetSortOrder(short i, std::wstring& key, std::wstring& order) {
  if (i < 0 || i > 100) return false;
  key = Sorts[static_cast<size_t>(i)].first;
  order = Sorts[static_cast<size_t>(i)].second;
  return true;
}
void RecordingList::SortReset() {
  Log(L"SortReset");
  for (auto& s : Sorts) s = {};
}
void RecordingList::SetActiveItemNum(std::int32_t item) {
  Log(L"SetActiveItemNum(" + std::to_wstring(item) + L")");
  ActiveItem = item;
}
void RecordingList::SetDoDrawing(bool v) {
  Log(L"SetDoDrawing(" + Bool(v) + L")");
  DoDrawing = v;
}
void RecordingList::SetIsWin9X(bool v) { Log(L"IsWin9X=" + Bool(v)); }
void RecordingList::SetListType(zenlo::ListType t) {
  Type = t;
  Log(L"ltFolderListType=" + std::to_wstring(static_cast<int>(t)));
}
void RecordingList::SetListMode(zenlo::EnumListMode m) {
  Mode = m;
  Log(L"ListMode=" + std::to_wstring(static_cast<int>(m)));
}
void RecordingList::ApplyProperty(const std::wstring& n, const zenlo::Variant& v) {
  Properties[n] = v;
  // Colours are many and alike: the log keeps their names only.
  if (n.rfind(L"Color", 0) == 0)
    Log(L"ApplyProperty(" + n + L")");
  else
    Log(L"ApplyProperty(" + n + L"," + VariantText(v) + L")");
}
void RecordingList::SetShowHiddenItems(bool v) { Log(L"ShowHiddenItems=" + Bool(v)); }
void RecordingList::SetShowSystemItems(bool v) { Log(L"ShowSystemItems=" + Bool(v)); }
std::wstring RecordingList::GetActiveFolder(std::wstring& drive) {
  Log(L"GetActiveFolder(" + drive + L")");
  return ActiveFolderAnswer;
}
std::wstring RecordingList::GetActiveFolder() {
  Log(L"GetActiveFolder()");
  return ActiveFolderAnswer;
}
bool RecordingList::CheckFolderAccess(const std::wstring& p) {
  Log(L"CheckFolderAccess(" + p + L")");
  return AccessAnswer;
}
// Overwrites the one answer both GetActiveFolder forms return, whatever the drive.
void RecordingList::StoreActiveFolder(const std::wstring& d, const std::wstring& f) {
  Log(L"StoreActiveFolder(" + d + L"," + f + L")");
  ActiveFolderAnswer = f;
}
// The current folder comes from the last stored folder; with RaiseDriveClick set, List_DriveClick
// runs inside this call, before it returns.
void RecordingList::SetFolder(std::wstring& d, bool m) {
  Log(L"SetFolder(" + d + L"," + Bool(m) + L")");
  Drive = d;
  Current = ActiveFolderAnswer;
  if (RaiseDriveClick) events_.List_DriveClick(index_);
}
// ReadingNow is true only while the hook runs; the hook is copied first so it stays alive if it
// replaces OnGetFolderContents.
void RecordingList::GetFolderContents(const std::wstring& f, bool first) {
  Log(L"GetFolderContents(" + f + L"," + Bool(first) + L")");
  if (OnGetFolderContents) {
    ReadingNow = true;
    auto hook = OnGetFolderContents;
    hook(f);
    ReadingNow = false;
  }
}
void RecordingList::SetCancelled(bool v) { Log(L"IsCancelled=" + Bool(v)); }
void RecordingList::StopOD() {
  Stopped = true;
  Log(L"StopOD");
}

// Each name gets the same size "1" and date, and no match yet.
std::vector<zenlo::TypeFolderContents> RecordingList::FileArrayForCompare() const {
  Log(L"FileArrayForCompare");
  std::vector<zenlo::TypeFolderContents> contents;
  for (const auto& n : CompareNames) contents.push_back({n, L"1", L"2001-01-01  00:00", false});
  return contents;
}
// Marks as matched every entry whose name is in MatchNames, and logs all names, separated by
// spaces, with the mode number.
void RecordingList::CompareFolder(std::vector<zenlo::TypeFolderContents>& contents,
                                  zenlo::EnumCompareMode mode) {
  std::wstring names;
  for (auto& c : contents) {
    names += (names.empty() ? L"" : L" ") + c.TheFileName;
    for (const auto& m : MatchNames)
      if (m == c.TheFileName) c.MatchMade = true;
  }
  Log(L"CompareFolder(" + names + L"," + std::to_wstring(static_cast<int>(mode)) + L")");
}
// Logs only the names marked as matched.
void RecordingList::CompareResultsUpdate(const std::vector<zenlo::TypeFolderContents>& contents) {
  std::wstring matched;
  for (const auto& c : contents)
    if (c.MatchMade) matched += (matched.empty() ? L"" : L" ") + c.TheFileName;
  Log(L"CompareResultsUpdate(" + matched + L")");
}
bool RecordingList::WriteFileListing(const std::wstring& path) {
  Log(L"WriteFileListing(" + path + L")");
  return WriteAnswer;
}

// Returns null for an index in FailIndexes; the caller owns the list, Lists keeps a plain pointer,
// and OnCreate can preset fields before the list is returned.
std::unique_ptr<varnello::PaneList> RecordingFactory::Create(short index, HWND parent,
                                                             varnello::PaneListEvents& events) {
  for (short f : FailIndexes)
    if (f == index) return nullptr;
  auto list = std::make_unique<RecordingList>(index, parent, events, Log);
  Lists[index] = list.get();
  if (OnCreate) OnCreate(*list);
  return list;
}

namespace {
std::wstring TempBase() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  return base;
}
}  // namespace

TempDir::TempDir() : TempDir(TempBase()) {}

// The process id and a counter shared by all instances keep names apart: base "C:\" gives
// "C:\vtest1234_1", then "C:\vtest1234_2". The base must end in a backslash, and a failed
// CreateDirectoryW goes unreported.
TempDir::TempDir(const std::wstring& base) {
  static unsigned counter = 0;
  path_ = base + L"vtest" + std::to_wstring(GetCurrentProcessId()) + L"_" +
          std::to_wstring(++counter);
  CreateDirectoryW(path_.c_str(), nullptr);
}

// pFrom must end in two nulls: the string holds one and c_str adds the other. The whole tree is
// deleted with no prompts, progress or error boxes.
TempDir::~TempDir() {
  std::wstring from = path_ + std::wstring(1, L'\0');
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  SHFileOperationW(&op);
}

// Writes the bytes unchanged, replacing any file of that name.
void TempDir::Write(const std::wstring& name, const std::string& bytes) const {
  std::ofstream out(File(name).c_str(), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool TempDir::Exists(const std::wstring& name) const {
  return GetFileAttributesW(File(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Cuts the path at the last backslash, so the folder has no backslash at its end.
std::wstring ExeFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p = path;
  return p.substr(0, p.find_last_of(L'\\'));
}

}  // namespace vtest
