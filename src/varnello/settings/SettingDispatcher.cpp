/*
 * Applies one settings record to the running program. ApplySetting puts the key in capitals and
 * sends it either to ProgramWide, which sets options, pane records, colours, menus, toolbar
 * buttons and the window, or to PerPane, which sets one pane's tree or listing. The conversion
 * helpers throw Refused when a value will not convert or is out of range. ApplySetting catches
 * this and returns false, and any field already written stays written. Tables of member pointers
 * map keys to fields, so adding a key is mostly a table row. EqualiseShares is a separate pass
 * that repairs pane shares after records are read.
 */
#include "settings/SettingDispatcher.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "commands/MainMenu.h"
#include "mainwindow/Master.h"
#include "settings/FileCountLimit.h"
#include "settings/WindowPosition.h"
#include "toolkit/Text.h"

namespace varnello {

namespace {

using namespace std::string_view_literals;
using PaneField = float PaneRecord::*;
using PaneLong = long PaneRecord::*;
using PaneShort = short PaneRecord::*;

// The heading keys a list can be sorted by; the filler has nothing to sort by.
const std::wstring_view kSortableKeys[] = {
    L"sColor", L"sName", L"sDateLastModified", L"sSize", L"sExt", L"sDateCreated",
    L"sDateLastAccessed", L"sAttributes", L"sComments", L"sFileType"};

// Compared without regard to case. sFiller is not in the table, so Heading has to accept it
// separately.
bool Sortable(const std::wstring& key) {
  for (const std::wstring_view k : kSortableKeys)
    if (tk::SameText(key, k)) return true;
  return false;
}

// A colour as the skins store it: red + 256 green + 65536 blue, or a system colour.
bool ValidColour(std::int32_t v) {
  // Plain RGB fits in 24 bits. Otherwise the value must be a system colour: top bit set and a
  // COLOR_ index in the low byte. For example, 0x8000000F passes (index 15), while -1 (0xFFFFFFFF)
  // fails the mask.
  if (v >= 0 && v <= 0xFFFFFF) return true;
  const auto u = static_cast<std::uint32_t>(v);
  return (u & 0xFFFFFF00u) == 0x80000000u && (u & 0xFFu) <= COLOR_MENUBAR;
}

std::wstring PaneKey(short pane) { return L"pane" + std::to_wstring(pane); }

}  // namespace

// Each converter throws Refused when the value has no such reading. The throw unwinds to
// ApplySetting, which turns it into a false result.
bool SettingDispatcher::Truth(const tk::SettingValue& v) {
  auto t = v.AsTruth();
  if (!t) throw Refused{};
  return *t;
}

std::int32_t SettingDispatcher::Whole(const tk::SettingValue& v) {
  auto w = v.AsWhole();
  if (!w) throw Refused{};
  return *w;
}

short SettingDispatcher::Short(const tk::SettingValue& v) {
  auto s = v.AsShort();
  if (!s) throw Refused{};
  return *s;
}

std::wstring SettingDispatcher::Text(const tk::SettingValue& v) {
  auto t = v.AsText();
  if (!t) throw Refused{};
  return std::move(*t);
}

// The reference points into `v` or into `converted`, so the caller must keep `converted` alive for
// as long as it uses the result.
const std::wstring& SettingDispatcher::Text(const tk::SettingValue& v, std::wstring& converted) {
  if (const std::wstring* text = v.TextOrNull()) return *text;
  converted = Text(v);
  return converted;
}

float SettingDispatcher::Share(const tk::SettingValue& v) {
  auto r = v.AsReal();
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too.
  if (!r || !(*r >= 0.0 && *r <= 1.0)) throw Refused{};
  return static_cast<float>(*r);
}

std::int32_t SettingDispatcher::FileCountLimit(const tk::SettingValue& v) {
  // A quoted value is read as the options box reads what is typed; a number as the reader read
  // it, exponent form included.
  using Kind = tk::SettingValue::Kind;
  std::optional<std::int32_t> n;
  if (const std::wstring* text = v.TextOrNull()) {
    n = ReadFileCountLimit(*text);
  } else if (v.GetKind() == Kind::Whole || v.GetKind() == Kind::Real) {
    // A negative real is refused before rounding, so -0.5 cannot round to 0. A value that fails to
    // convert becomes -1 and is refused as well.
    if (v.AsReal().value_or(-1) >= 0) n = v.AsWhole();
  }
  if (!n) throw Refused{};
  return *n;
}

bool SettingDispatcher::ApplySetting(const std::wstring& currProperty, const SettingValues& values,
                                     short paneNum) {
  // Refused thrown anywhere below lands here.
  try {
    // Every key the program knows is short ASCII: such a key is put in capitals on the stack,
    // any other the locale's way.
    wchar_t ascii[32];
    std::wstring mapped;
    std::wstring_view key;
    // Keys of at most 32 ASCII characters fit the buffer. No terminator is needed, because the
    // view carries its own length.
    if (currProperty.size() <= std::size(ascii) &&
        std::all_of(currProperty.begin(), currProperty.end(), [](wchar_t c) { return c < 0x80; })) {
      std::transform(currProperty.begin(), currProperty.end(), ascii, [](wchar_t c) {
        // Only a to z are shifted, so "showHidden" becomes "SHOWHIDDEN".
        return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c;
      });
      // The view points into `ascii` on this stack frame, so the handlers below must not keep it.
      key = std::wstring_view(ascii, currProperty.size());
    } else {
      mapped = tk::UpperCase(currProperty);
      key = mapped;
    }
    // Any value other than -1 goes to PerPane, which ignores pane numbers outside the pane range.
    if (paneNum == -1)
      ProgramWide(key, values);
    else
      PerPane(key, values, paneNum);
    return true;
  } catch (const Refused&) {
    return false;
  }
}

void SettingDispatcher::ProgramWide(std::wstring_view key, const SettingValues& v) {
  ProgramOptions& o = m_.Options;
  HMENU menu = m_.MenuBar();
  struct TruthKey {
    std::wstring_view key;
    bool ProgramOptions::*field;
  };
  static const TruthKey kTruths[] = {
      {L"SHOWFILEICONS", &ProgramOptions::ShowFileIcons},
      {L"SHOWFOLDERICONS", &ProgramOptions::ShowFolderIcons},
      {L"TRACKFOLDCHANGES", &ProgramOptions::TrackFoldChanges},
      {L"TRACKFILECHANGES", &ProgramOptions::TrackFileChanges},
      {L"TRACKCHIME", &ProgramOptions::TrackChime},
      {L"DEFAULTACTIONMOVE", &ProgramOptions::DefaultActionMove},
      {L"MINIMIZETOTASKBAR", &ProgramOptions::MinimizeToTaskBar},
      {L"FIRSTCOLOREVER", &ProgramOptions::FirstColorEver},
      {L"SKIPWIN9XWARNINGPANES", &ProgramOptions::SkipWin9XWarningPanes},
      {L"ISFIRSTCOLORCODINGOVERMAX", &ProgramOptions::IsFirstColorCodingOverMax},
      {L"USEENHANCEDMODE", &ProgramOptions::UseEnhancedMode},
  };
  // The first matching key stores its field through the member pointer. These keys have no other
  // effect.
  for (const TruthKey& t : kTruths)
    if (key == t.key) {
      o.*t.field = Truth(v[0]);
      return;
    }

  struct PaneKeyRow {
    std::wstring_view key;
    PaneField share;
    PaneLong whole;
    PaneShort shortValue;
  };
  static const PaneKeyRow kPaneRows[] = {
      {L"PERCENTWIDTH", &PaneRecord::PercentWidth, nullptr, nullptr},
      {L"PERCENTHEIGHT", &PaneRecord::PercentHeight, nullptr, nullptr},
      {L"PERCENTWIDTHH", &PaneRecord::PercentWidthH, nullptr, nullptr},
      {L"PERCENTHEIGHTH", &PaneRecord::PercentHeightH, nullptr, nullptr},
      {L"ORDER", nullptr, nullptr, &PaneRecord::Order},
      {L"CONTROLGROUP", nullptr, nullptr, &PaneRecord::ControlGroup},
      {L"WIDTH", nullptr, &PaneRecord::Width, nullptr},
      {L"HEIGHT", nullptr, &PaneRecord::Height, nullptr},
      {L"WIDTHH", nullptr, &PaneRecord::WidthH, nullptr},
      {L"HEIGHTH", nullptr, &PaneRecord::HeightH, nullptr},
      {L"LEFT", nullptr, &PaneRecord::Left, nullptr},
  };
  // Each row sets exactly one non-null member, and pane k's value is read from v[k].
  for (const PaneKeyRow& row : kPaneRows) {
    if (key != row.key) continue;
    // Values are taken pane by pane: a refused one leaves the later panes as they were.
    for (short k = 0; k < kPaneCount; ++k) {
      PaneRecord& p = m_.Panes[k];
      if (row.share) p.*row.share = Share(v[k]);
      if (row.whole) p.*row.whole = Whole(v[k]);
      if (row.shortValue) p.*row.shortValue = Short(v[k]);
    }
    return;
  }

  // A key that matches nothing, including a COLOR key the skin does not know, falls through
  // unchanged and still counts as applied.
  if (key == L"SHOWCOLOR"sv) {
    m_.ShowColor(Truth(v[0]));
  } else if (key == L"FILECOUNTMAX"sv) {
    o.FileCountMax = FileCountLimit(v[0]);
  } else if (key == L"FOLDERFILELISTING"sv) {
    // Older files write 0 for "no folder".
    const std::wstring folder = Text(v[0]);
    o.FolderFileListing = folder == L"0" ? std::wstring() : folder;
  } else if (key == L"BOOKMARK"sv) {
    const std::int32_t slot = Whole(v[0]);
    // The slot is checked against the bookmark table before indexing. v[1] is the path.
    if (slot < 0 || slot >= static_cast<std::int32_t>(o.BookMarks.size())) throw Refused{};
    o.BookMarks[static_cast<std::size_t>(slot)].Path = Text(v[1]);
  } else if (key == L"SHOWCOMMANDLINE"sv) {
    m_.ShowCommandLine(Truth(v[0]), true);
  } else if (key == L"SKINNAME"sv) {
    o.SkinName = Text(v[0]);
  } else if (key == L"PROGRAMPOSITION"sv) {
    ProgramPosition(v);
  } else if (key == L"SHOWHIDDEN"sv) {
    o.ShowHidden = Truth(v[0]);
    // The menu tick follows the stored option.
    SetMenuCheck(menu, mnuHidden, o.ShowHidden);
  } else if (key == L"SHOWSYSTEM"sv) {
    o.ShowSystem = Truth(v[0]);
    SetMenuCheck(menu, mnuSystem, o.ShowSystem);
  } else if (key == L"LAYOUT"sv) {
    Layout(v);
  } else if (key == L"COMPAREMODE"sv) {
    CompareMode(v);
  } else if (key == L"LAYOUTAUTOEXPAND"sv) {
    m_.SwitchAutoExpand(Truth(v[0]));
  } else if (key == L"ONLINEVERSION"sv) {
    auto r = v[0].AsReal();
    if (!r) throw Refused{};
    o.OnlineVersion = *r;
  } else if (key == L"STATUS"sv) {
    Status(v);
  } else if (key == L"INITIALDRIVE"sv) {
    const std::wstring drive = Text(v[1]);
    // An empty drive skips the record without refusing it, and the pane number is then never
    // checked.
    if (drive.empty()) return;
    const std::int32_t pane = Whole(v[0]);
    if (pane < 0 || pane >= kPaneCount) throw Refused{};
    m_.Panes[static_cast<std::size_t>(pane)].InitialDrive = drive;
  } else if (COLORREF* colour =
                 key.substr(0, 5) == L"COLOR"sv ? m_.Skin.ByKey(std::wstring(key)) : nullptr) {
    // Only keys that start like a colour's are looked up among the 28 colours.
    const std::int32_t value = Whole(v[0]);
    // Only plain RGB values or system colours reach the skin.
    if (!ValidColour(value)) throw Refused{};
    *colour = static_cast<COLORREF>(value);
  }
}

void SettingDispatcher::ProgramPosition(const SettingValues& v) {
  // Cleared first, and it stays cleared even if a later value is refused.
  m_.ResizeAllowed = false;
  WindowPlace place;
  auto real = [](const tk::SettingValue& x) {
    auto r = x.AsReal();
    if (!r) throw Refused{};
    return *r;
  };
  const auto first = v[0].AsText();
  // Three layouts are accepted: "max", top, left with an optional width and height; a minimised
  // top; or top, left, width, height.
  if (first && tk::SameText(*first, L"max"sv)) {
    place.Top = real(v[1]);
    place.Left = real(v[2]);
    // Newer files also keep the size the window is restored to.
    const auto w = v[3].AsReal(), h = v[4].AsReal();
    // Width and height are set only when both are positive reals. Otherwise the place keeps its
    // defaults.
    if (w && h && *w > 0 && *h > 0) place.Width = *w, place.Height = *h;
    place.Maximised = true;
  } else if (IsMinimisedTop(real(v[0]))) {
    // A file written while the window was minimised: its numbers are no place.
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    // The restored rectangle is in pixels, and the file works in twips. For example, with 15 twips
    // per pixel, a top of 100 pixels becomes 1500.
    GetWindowPlacement(m_.Handle(), &wp);
    place.Top = static_cast<double>(wp.rcNormalPosition.top) * tk::TwipsPerPixelY();
    place.Left = static_cast<double>(wp.rcNormalPosition.left) * tk::TwipsPerPixelX();
    place.Maximised = true;
  } else {
    place.Top = real(v[0]);
    place.Left = real(v[1]);
    place.Width = real(v[2]);
    place.Height = real(v[3]);
  }
  PlaceWindow(m_.Handle(), place, m_.StartMaximised);
}

void SettingDispatcher::Layout(const SettingValues& v) {
  // Any nonzero whole means horizontal. It is stored as 1 or 0.
  const bool horizontal = Whole(v[0]) != 0;
  m_.Options.Layout = horizontal ? 1 : 0;
  const wchar_t* on = horizontal ? L"layouthorizontal" : L"layoutvertical";
  const wchar_t* off = horizontal ? L"layoutvertical" : L"layouthorizontal";
  // Both toolbar buttons are set so that exactly one ends up pressed.
  if (!m_.MenuIconsFailed) m_.MenuIcons().SetImage(mnuOrientation, m_.ImageList1().IndexOf(on));
  m_.Toolbar1().SetValue(on, true);
  m_.Toolbar1().SetValue(off, false);
}

void SettingDispatcher::CompareMode(const SettingValues& v) {
  const std::int32_t mode = Whole(v[0]);
  // Decoded as 0 none, 1 size, 2 date, and anything else both. Mode 5 gives size and date, so 3 is
  // stored.
  const bool size = mode != 0 && mode != 2, date = mode != 0 && mode != 1;
  m_.Toolbar1().SetValue(L"compare_size", size);
  m_.Toolbar1().SetValue(L"compare_date", date);
  // What the buttons were just given, not read back from them: each toolbar message is slow.
  m_.Options.CompareMode = (size ? 1 : 0) + (date ? 2 : 0);
  SetMenuCheck(m_.MenuBar(), mnuCompareSize, size);
  SetMenuCheck(m_.MenuBar(), mnuCompareDate, date);
}

void SettingDispatcher::Status(const SettingValues& v) {
  // The count is rebuilt from zero. A refused value partway through leaves later panes unchanged
  // and the count covering only the earlier ones.
  m_.Options.ShownPaneCount = 0;
  for (short k = 0; k < kPaneCount; ++k) {
    // Anything but 0 is a hidden pane.
    const bool shown = Whole(v[k]) == 0;
    m_.Panes[k].Status = shown ? 0 : 1;
    m_.Toolbar1().SetValue(PaneKey(k), shown);
    // The pane menu items are taken to be consecutive from mnuPane0.
    SetMenuCheck(m_.MenuBar(), mnuPane0 + static_cast<UINT>(k), shown);
    if (shown) ++m_.Options.ShownPaneCount;
  }
}

void SettingDispatcher::PerPane(std::wstring_view key, const SettingValues& v, short pane) {
  // These early returns ignore the record but still report success; only the value checks below
  // refuse.
  if (pane < 0 || pane >= kPaneCount || v[0].IsNull()) return;
  const bool heading = key == L"HEADING"sv, sorting = key == L"SORTING"sv;
  const bool expanded = key == L"EXPANDED"sv, active = key == L"ACTIVE"sv;
  const bool listType = key == L"LISTTYPE"sv, listMode = key == L"LISTMODE"sv;
  if (!heading && !sorting && !expanded && !active && !listType && !listMode) return;
  const auto target = v[0].AsWhole();
  if (!target) return;
  // For pane 2, target 2 is the tree and target 102 is the listing.
  const bool tree = *target == pane, listing = *target == pane + 100;
  // Headings and sorting fit either list, folder state fits only the tree, and list type and mode
  // fit only the listing.
  if ((heading || sorting) && !tree && !listing) return;
  if ((expanded || active) && !tree) return;
  if ((listType || listMode) && !listing) return;
  PaneList* list = m_.List(static_cast<short>(*target));
  if (!list) return;
  if (heading) {
    Heading(*list, v);
  } else if (sorting) {
    Sorting(*list, v);
  } else if (expanded) {
    std::wstring converted;
    const std::wstring& path = Text(v[1], converted);
    // An empty path is refused rather than added.
    if (path.empty()) throw Refused{};
    list->AddToExpandedFolderString(path);
  } else if (active) {
    const std::wstring drive = Text(v[1]);
    const std::wstring folder = Text(v[2]);
    if (drive.empty()) throw Refused{};
    list->AddToActiveFolderInfo(drive, folder);
  } else {
    // A listing shows files, or files and folders; it is details (0) or list (2).
    const std::int32_t value = Whole(v[1]);
    // Only 0 and 2 are allowed to reach the enum casts.
    if (value != 0 && value != 2) throw Refused{};
    if (listType)
      list->SetListType(static_cast<zenlo::ListType>(value));
    else
      list->SetListMode(static_cast<zenlo::EnumListMode>(value));
  }
}

void SettingDispatcher::Heading(PaneList& list, const SettingValues& v) {
  const short h = Short(v[1]);
  // Heading numbers run from 0 to 10. The property name is matched without case and passed on as
  // written.
  if (h < 0 || h > 10) throw Refused{};
  std::wstring converted;
  const std::wstring& property = Text(v[2], converted);
  zenlo::Variant value;
  if (tk::SameText(property, L"key"sv)) {
    std::wstring key = Text(v[3]);
    if (!Sortable(key) && !tk::SameText(key, L"sFiller"sv)) throw Refused{};
    value = std::move(key);
  } else if (tk::SameText(property, L"MenuName"sv) || tk::SameText(property, L"Caption"sv) ||
             tk::SameText(property, L"ToolTip"sv)) {
    value = Text(v[3]);
  } else if (tk::SameText(property, L"Width"sv)) {
    const std::int32_t width = Whole(v[3]);
    // Widths must not be negative.
    if (width < 0) throw Refused{};
    value = width;
  } else if (tk::SameText(property, L"Index"sv)) {
    const short index = Short(v[3]);
    if (index < 0 || index > 10) throw Refused{};
    // Index values share the heading range and are stored as a 16-bit whole.
    value = static_cast<std::int16_t>(index);
  } else if (tk::SameText(property, L"active"sv)) {
    value = Truth(v[3]);
  } else {
    throw Refused{};
  }
  list.SetHeadingProperty(h, property, value);
}

void SettingDispatcher::Sorting(PaneList& list, const SettingValues& v) {
  const short level = Short(v[1]);
  // Sort levels run from 0 to 100. The order word is checked without case and lowercased before
  // use.
  if (level < 0 || level > 100) throw Refused{};
  const std::wstring key = Text(v[2]);
  const std::wstring order = Text(v[3]);
  if (!tk::SameText(order, L"asc"sv) && !tk::SameText(order, L"des"sv)) throw Refused{};
  if (!Sortable(key)) throw Refused{};
  // Only a heading the list has; a list whose headings are not set up yet gets every heading.
  bool has = false, any = false;
  // The loop stops at the first heading with the key. If headings are sName and sSize, sExt is
  // refused; if every key is empty, anything sortable passes.
  for (short h = 0; h <= 10 && !has; ++h) {
    const zenlo::Variant k = list.GetHeadingProperty(h, L"key");
    if (const auto* text = std::get_if<std::wstring>(&k); text && !text->empty()) {
      any = true;
      has = tk::SameText(*text, key);
    }
  }
  if (any && !has) throw Refused{};
  list.SetSortOrder(level, key, tk::LowerCase(order));
}

// Only shown panes (Status 0) are counted, and only PercentWidth and PercentHeightH are repaired.
void SettingDispatcher::EqualiseShares() {
  short shown = 0;
  for (const PaneRecord& p : m_.Panes) shown += p.Status == 0 ? 1 : 0;
  // With no shown pane there is nothing to share, and dividing by zero is avoided.
  if (shown == 0) return;
  for (PaneField field : {&PaneRecord::PercentWidth, &PaneRecord::PercentHeightH}) {
    double sum = 0;
    bool everyOneHasRoom = true;
    for (const PaneRecord& p : m_.Panes) {
      if (p.Status != 0) continue;
      sum += p.*field;
      everyOneHasRoom = everyOneHasRoom && p.*field > 0;
    }
    // A shown pane without a share would come up with no room at all.
    if (everyOneHasRoom && std::fabs(sum - 1.0) <= 0.01) continue;
    for (PaneRecord& p : m_.Panes)
      if (p.Status == 0) p.*field = 1.0f / static_cast<float>(shown);
  }
}

}  // namespace varnello
