#include "settings/SettingsStore.h"

#include "mainwindow/Master.h"
#include "mainwindow/ProgramMessageBox.h"
#include "commands/MainMenu.h"
#include "settings/WindowPosition.h"
#include "toolkit/Error.h"
#include "toolkit/PathText.h"
#include "toolkit/Text.h"

#include <string_view>
#include <type_traits>

namespace varnello {

namespace {

using namespace std::string_view_literals;
using tk::SettingRecord;
using tk::SettingValue;

const SettingValue kZero = SettingValue::Whole(0);

SettingValue Truth(bool v) { return SettingValue::Truth(v); }
SettingValue Whole(std::int64_t v) { return SettingValue::Whole(v); }
SettingValue Text(std::wstring v) { return SettingValue::Text(std::move(v)); }
SettingValue Single(float v) { return SettingValue::Real(v, true); }

SettingValue FromVariant(zenlo::Variant&& v) {
  if (const auto* b = std::get_if<bool>(&v)) return Truth(*b);
  if (const auto* s = std::get_if<std::int16_t>(&v)) return Whole(*s);
  if (const auto* l = std::get_if<std::int32_t>(&v)) return Whole(*l);
  if (auto* t = std::get_if<std::wstring>(&v)) return Text(std::move(*t));
  return SettingValue::Null();
}

// The keys that describe one pane's lists.
bool PaneKey(const std::wstring& upperKey) {
  for (const wchar_t* k : {L"LISTTYPE", L"LISTMODE", L"INITIALDRIVE", L"EXPANDED", L"ACTIVE",
                           L"HEADING", L"SORTING"})
    if (upperKey == k) return true;
  return false;
}

// Keys only a pane's lists act on, matched without a case-mapping call: the program-wide
// dispatch passes them by, so the start-up read need not upper-case and compare each of them.
// A key that only maps to one of these through other letters still goes the long way.
bool ListOnlyKey(const std::wstring& key) {
  for (std::wstring_view k : {L"LISTTYPE", L"LISTMODE", L"EXPANDED", L"ACTIVE", L"HEADING",
                              L"SORTING"}) {
    if (key.size() != k.size()) continue;
    bool same = true;
    for (std::size_t n = 0; same && n < k.size(); ++n) {
      const wchar_t c = key[n];
      same = (c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c) == k[n];
    }
    if (same) return true;
  }
  return false;
}

// The pane whose tree (0-4) or listing (100-104) a record's first value names.
std::optional<std::int32_t> NamedPane(const SettingValue& v) {
  const auto n = v.AsWhole();
  if (n && *n >= 0 && *n < kPaneCount) return *n;
  if (n && *n >= 100 && *n < 100 + kPaneCount) return *n - 100;
  return std::nullopt;
}

// Made once, not for each of the 770 heading records of a save.
const std::wstring kHeadingProperties[] = {L"key",      L"Width",   L"Index",  L"active",
                                           L"MenuName", L"Caption", L"ToolTip"};

}  // namespace

// Where the records of the program's state go as they are gathered.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void Put(const SettingRecord& record) = 0;
  // A record of `key` and the values given, the rest 0. The values are taken.
  template <typename... Fields>
  void Put(std::wstring_view key, Fields&&... fields) {
    static_assert(sizeof...(Fields) >= 1 && sizeof...(Fields) <= 5);
    static_assert((std::is_same_v<Fields, SettingValue> && ...), "values are given as temporaries");
    SettingValue* values[] = {&fields...};
    Take(key, values, sizeof...(Fields));
  }

 protected:
  virtual void Take(std::wstring_view key, SettingValue* const* values, std::size_t count) = 0;
};

namespace {

// Keeps the records.
class RecordList final : public RecordSink {
 public:
  explicit RecordList(std::vector<SettingRecord>& records) : records_(records) {}
  void Put(const SettingRecord& record) override { records_.push_back(record); }

 private:
  void Take(std::wstring_view key, SettingValue* const* values, std::size_t count) override {
    SettingRecord& r = records_.emplace_back();
    r.Key.assign(key);
    std::size_t k = 0;
    for (; k < count; ++k) r.Values[k] = std::move(*values[k]);
    for (; k < r.Values.size(); ++k) r.Values[k] = kZero;
  }

  std::vector<SettingRecord>& records_;
};

// Writes each record straight into the file's bytes, as FormatSettingRecords would write the
// records kept.
class RecordBytes final : public RecordSink {
 public:
  explicit RecordBytes(std::string& bytes) : bytes_(bytes) {}
  void Put(const SettingRecord& record) override { tk::AppendSettingRecord(record, bytes_); }

 private:
  void Take(std::wstring_view key, SettingValue* const* values, std::size_t count) override {
    std::array<const SettingValue*, 5> line;
    for (std::size_t k = 0; k < line.size(); ++k) line[k] = k < count ? values[k] : &kZero;
    tk::AppendSettingRecord(key, line, bytes_);
  }

  std::string& bytes_;
};

}  // namespace

const SettingsLocation& SettingsStore::Location() {
  if (!location_) location_ = SettingsLocation::Locate(m_.ProgramFolder());
  return *location_;
}

std::vector<SettingRecord> SettingsStore::SettingsRecords() const {
  std::vector<SettingRecord> out;
  RecordList sink(out);
  WriteSettingsRecords(sink);
  return out;
}

void SettingsStore::WriteSettingsRecords(RecordSink& out) const {
  const ProgramOptions& o = m_.Options;
  HMENU menu = m_.MenuBar();
  out.Put(WindowPositionRecord(m_.Handle(), m_.HiddenShowsMaximised()));
  out.Put(L"FolderFileListing", o.FolderFileListing.empty() ? Whole(0) : Text(o.FolderFileListing));
  out.Put(L"SkipWin9XWarningPanes", Truth(o.SkipWin9XWarningPanes));
  out.Put(L"SkinName", Text(o.SkinName));
  out.Put(L"Layout", Whole(o.Layout));
  out.Put(L"CompareMode", Whole(o.CompareMode));
  out.Put(L"UseEnhancedMode", Truth(o.UseEnhancedMode));
  const bool commandLine = MenuChecked(menu, mnuCommandOn);
  out.Put(L"ShowCommandLine", Truth(commandLine));
  out.Put(L"ShowColor", Truth(m_.ColorMenuOn()));
  out.Put(L"ShowFileIcons", Truth(o.ShowFileIcons));
  out.Put(L"ShowFolderIcons", Truth(o.ShowFolderIcons));
  out.Put(L"FileCountMax", Whole(o.FileCountMax));
  out.Put(L"MinimizeToTaskBar", Truth(o.MinimizeToTaskBar));
  out.Put(L"TrackFoldChanges", Truth(o.TrackFoldChanges));
  out.Put(L"TrackFileChanges", Truth(o.TrackFileChanges));
  out.Put(L"TrackChime", Truth(o.TrackChime));
  out.Put(L"DefaultActionMove", Truth(o.DefaultActionMove));
  out.Put(L"IsFirstColorCodingOverMax", Truth(o.IsFirstColorCodingOverMax));
  out.Put(L"FirstColorEver", Truth(o.FirstColorEver));
  out.Put(L"ShowCommandLine", Truth(commandLine));
  out.Put(L"LayoutAutoExpand", Truth(MenuChecked(menu, mnuAutoExpandOn)));
  out.Put(L"OnlineVersion", SettingValue::Real(o.OnlineVersion));

  const PaneRecords& p = m_.Panes;
  static_assert(kPaneCount == 5, "a record holds one value for each pane");
  auto paneRow = [&](const wchar_t* key, auto field) {
    out.Put(key, field(p[0]), field(p[1]), field(p[2]), field(p[3]), field(p[4]));
  };
  paneRow(L"PercentWidth", [](const PaneRecord& r) { return Single(r.PercentWidth); });
  paneRow(L"PercentHeight", [](const PaneRecord& r) { return Single(r.PercentHeight); });
  paneRow(L"PercentWidthH", [](const PaneRecord& r) { return Single(r.PercentWidthH); });
  paneRow(L"PercentHeightH", [](const PaneRecord& r) { return Single(r.PercentHeightH); });
  paneRow(L"Status", [](const PaneRecord& r) { return Whole(r.Status); });
  paneRow(L"Order", [](const PaneRecord& r) { return Whole(r.Order); });
  paneRow(L"ControlGroup", [](const PaneRecord& r) { return Whole(r.ControlGroup); });
  paneRow(L"Width", [](const PaneRecord& r) { return Whole(r.Width); });
  paneRow(L"Height", [](const PaneRecord& r) { return Whole(r.Height); });
  paneRow(L"WidthH", [](const PaneRecord& r) { return Whole(r.WidthH); });
  paneRow(L"HeightH", [](const PaneRecord& r) { return Whole(r.HeightH); });
  paneRow(L"Left", [](const PaneRecord& r) { return Whole(r.Left); });

  out.Put(L"ShowHidden", Truth(MenuChecked(menu, mnuHidden)));
  out.Put(L"ShowSystem", Truth(MenuChecked(menu, mnuSystem)));
  for (std::size_t n = 0; n < o.BookMarks.size(); ++n)
    out.Put(L"BookMark", Whole(static_cast<std::int64_t>(n)), Text(o.BookMarks[n].Path));
  for (short i = 0; i < kPaneCount; ++i) WritePaneBlock(i, out);
  out.Put(L"End", Whole(0));
}

void SettingsStore::WritePaneBlock(short i, RecordSink& out) const {
  PaneList* tree = m_.List(i);
  PaneList* listing = m_.List(static_cast<short>(i + 100));
  if (!m_.Panes[i].Loaded || !tree || !listing) {
    // A pane not shown since start-up keeps its stored view as it was read.
    for (const std::uint32_t n : paneRecords_[static_cast<std::size_t>(i)])
      if (PaneKey(tk::UpperCase(cache_[n].Key))) out.Put(cache_[n]);
    return;
  }
  const short child = static_cast<short>(i + 100);
  out.Put(L"ListType", Whole(child), Whole(listing->FolderListType()));
  out.Put(L"InitialDrive", Whole(i), Text(tree->CurrentDriveLetter()));
  out.Put(L"ListMode", Whole(child), Whole(listing->GetListMode()));
  // One value carries every folder in turn; a sink that keeps records takes its text.
  SettingValue folderText;
  for (std::int32_t n = 0; n <= tree->ExpandedCount(); ++n) {
    const std::wstring& folder = tree->GetExpandedFolderString(n);
    if (folder.empty()) continue;
    folderText.AssignText(folder);
    out.Put(L"Expanded", Whole(i), std::move(folderText));
  }
  // Counted once: the count walks the tree's whole table of places.
  const std::int32_t activeCount = tree->GetActiveFolderCount();
  for (std::int32_t n = 0; n <= activeCount; ++n) {
    std::wstring drive, folder;
    tree->GetActiveFolderInfo(n, drive, folder);
    if (!folder.empty()) out.Put(L"Active", Whole(i), Text(drive), Text(std::move(folder)));
  }
  const std::pair<PaneList*, short> lists[] = {{tree, i}, {listing, child}};
  for (const auto& [list, number] : lists)
    for (short h = 0; h <= 10; ++h)
      for (const std::wstring& property : kHeadingProperties)
        out.Put(L"Heading", Whole(number), Whole(h), Text(property),
                FromVariant(list->GetHeadingProperty(h, property)));
  for (const auto& [list, number] : lists) {
    const short sorts = list->GetNumberOfSorts();
    for (short s = 0; s < sorts; ++s) {
      std::wstring key, order;
      list->GetSortOrder(s, key, order);
      out.Put(L"SORTING", Whole(number), Whole(s), Text(std::move(key)), Text(std::move(order)));
    }
  }
}

void SettingsStore::WriteSettingsBytes(std::string& bytes) const {
  bytes.clear();
  RecordBytes sink(bytes);
  WriteSettingsRecords(sink);
}

bool SettingsStore::SaveSettings(bool quiet) {
  const SettingsLocation& where = Location();
  // Gathered straight into the bytes, over the last save's storage.
  WriteSettingsBytes(lastWritten_);
  const unsigned long error =
      tk::ReplaceFileContents(tk::LongPathForm(where.SettingsFile()), lastWritten_);
  if (error == 0) return true;
  if (!quiet && !failureReported_) {
    failureReported_ = true;
    std::wstring text = L"Varnello could not save its settings in " + where.SettingsFile() +
                        L". The settings file was left as it was, so changes made in this "
                        L"session will not be there at the next start.";
    m_.Message(text, 0, L"", static_cast<long>(error), tk::SystemErrorText(error));
  }
  return false;
}

void SettingsStore::CacheUserSettings(short& paneNum) {
  if (paneNum == -1) {
    // The old cache's records are read over: their texts' storage is used again.
    read_.swap(cache_);
    cache_.clear();
    for (auto& records : paneRecords_) records.clear();
    positionFound_ = false;
  }
  const auto bytes = tk::ReadFileBytes(tk::LongPathForm(Location().SettingsToRead()));
  if (!bytes) return;  // no file: the defaults stand
  tk::ParseSettingRecords(*bytes, read_);
  for (std::uint32_t n = 0; n < read_.size(); ++n) {
    const SettingRecord& r = read_[n];
    m_.Options.FirstRun = false;
    if (r.Key == L"ProgramPosition"sv) positionFound_ = true;
    if (!r.Values[0].IsNull() && !(paneNum == -1 && ListOnlyKey(r.Key)))
      dispatcher_.ApplySetting(r.Key, r.Values, paneNum);
    if (paneNum == -1 && !r.Key.empty())
      if (const auto pane = NamedPane(r.Values[0]))
        paneRecords_[static_cast<std::size_t>(*pane)].push_back(n);
  }
  // The records become the cache whole.
  if (paneNum == -1)
    cache_.swap(read_);
  else
    read_.clear();
}

void SettingsStore::ReplayCachedSettings(short paneNum) {
  // A record a list refuses ends only that record: the pane gets every other one. Only records
  // naming one of the pane's lists can act on it; the others are not dispatched at all.
  if (paneNum < 0 || paneNum >= kPaneCount) return;
  for (const std::uint32_t n : paneRecords_[static_cast<std::size_t>(paneNum)]) {
    const SettingRecord& r = cache_[n];
    dispatcher_.ApplySetting(r.Key, r.Values, paneNum);
  }
}

void SettingsStore::ResetStartItems() {
  for (short i = 0; i < kPaneCount; ++i) {
    if (!m_.Panes[i].Loaded) continue;
    if (PaneList* l = m_.List(i)) l->ResetStartItem();
    if (PaneList* l = m_.List(static_cast<short>(i + 100))) l->ResetStartItem();
  }
}

}  // namespace varnello
