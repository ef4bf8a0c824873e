/*
 * Applies the marking rules to an ItemArray. SetItem changes one item and records in RangeClears
 * whether that change unmarked, and SetRange gives a whole run that state. The tree passes unmark
 * relatives so that no folder stays marked with its parent. Every change goes through Mark, so the
 * Changed callback hears only of items whose marked state really flipped. FileSpecs and the two
 * NextFileSpec overloads read the marks back as host paths, cut at lastShown.
 */
#include "listing/model/Marking.h"

#include <algorithm>

#include "listing/model/MarkIndex.h"
#include "toolkit/Text.h"

namespace zenlo {

namespace {

// Stores 1 or -1 in Selected; since only 1 counts as marked, turning a 0 into -1 is no change and
// the callback is not called.
void Mark(ItemArray& items, std::int32_t i, bool marked,
          const Marking::Changed& changed) {
  TypeListItem& item = items[static_cast<std::size_t>(i)];
  const bool was = Marking::IsMarked(item);
  item.Selected = marked ? 1 : -1;
  if (was != marked && changed) changed(i, marked);
}

bool Markable(const TypeListItem& item) {
  return item.ItemType == sFile || item.ItemType == sFolder;
}

// Items beyond lastShown or the array's end are never read; an empty array gives -1, so loops up
// to it do nothing.
std::int32_t LastIndex(const ItemArray& items, std::int32_t lastShown) {
  return std::min(lastShown, static_cast<std::int32_t>(items.size()) - 1);
}

std::wstring CountText(std::int32_t n, const wchar_t* word) {
  // Example: 1 and L"folder" give "1 folder", 3 and L"file" give "3 files".
  return std::to_wstring(n) + L" " + word + (n > 1 ? L"s" : L"");
}

}  // namespace

std::wstring SpecPath(const std::wstring& fullPath) {
  const auto unc = fullPath.find(L"\\\\");
  // A double backslash at the start, or none at all, keeps the path whole; one found later cuts
  // off the text before it, so abc\\srv\share gives \\srv\share.
  return unc == std::wstring::npos || unc == 0 ? fullPath : fullPath.substr(unc);
}

void Marking::SetItem(ItemArray& items, std::int32_t index, std::int32_t force,
                      const Changed& changed) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
  bool marked;
  if (force == 0)
    marked = !IsMarked(items[static_cast<std::size_t>(index)]);
  else if (force == 1 || force == -1)
    marked = force == 1;
  else
    return;
  Mark(items, index, marked, changed);
  // Remembered for SetRange: after toggling a marked item off, RangeClears is 1 and the next range
  // unmarks the whole run. Out-of-range indexes and other force values return earlier and leave it
  // as it was.
  RangeClears = marked ? 0 : 1;
}

void Marking::UnmarkTreeRelatives(ItemArray& items, std::int32_t index,
                                  std::int32_t lastShown, const Changed& changed) {
  const std::int32_t last = LastIndex(items, lastShown);
  if (index < 0 || index > last) return;
  const std::int32_t indent = items[static_cast<std::size_t>(index)].IndentX;
  // Descendants are the unbroken run below the item with a deeper IndentX; the item itself is left
  // as it is.
  for (std::int32_t i = index + 1; i <= last && items[static_cast<std::size_t>(i)].IndentX > indent; ++i)
    Mark(items, i, false, changed);
  std::int32_t ancestorIndent = indent;
  // Each shallower indent met on the way up is the next ancestor. Example: indents 0,10,20,10,20
  // and index 4 unmark rows 3 and 0, not row 1, whose indent is no smaller than row 3's.
  for (std::int32_t i = index - 1; i >= 0; --i) {
    const std::int32_t d = items[static_cast<std::size_t>(i)].IndentX;
    if (d < ancestorIndent) {
      Mark(items, i, false, changed);
      ancestorIndent = d;
    }
  }
}

void Marking::SetRange(ItemArray& items, std::int32_t from, std::int32_t to,
                       const Changed& changed) const {
  const std::int32_t last = static_cast<std::int32_t>(items.size()) - 1;
  // Ends outside the array are clamped, so from -5 to 3 covers 0 to 3; unlike the other passes the
  // run may go past lastShown.
  const std::int32_t lo = std::max(0, std::min(from, to)), hi = std::min(last, std::max(from, to));
  const bool marked = RangeClears != 1;
  for (std::int32_t i = lo; i <= hi; ++i) Mark(items, i, marked, changed);
}

void Marking::DeselectOtherLevels(ItemArray& items, std::int32_t lastShown,
                                  bool selectAndDrag, const Changed& changed) {
  const std::int32_t last = LastIndex(items, lastShown);
  if (last < 0) return;
  std::int32_t prevIndent = items[static_cast<std::size_t>(last)].IndentX;
  // 1: the group just passed is all marked, -1 none of it, 0 mixed.
  int group = IsMarked(items[static_cast<std::size_t>(last)]) ? 1 : -1;
  for (std::int32_t i = last; i >= 0; --i) {
    TypeListItem& item = items[static_cast<std::size_t>(i)];
    // Items that are neither files nor folders are unmarked and skipped, leaving prevIndent and
    // group as they were.
    if (!Markable(item)) {
      Mark(items, i, false, changed);
      continue;
    }
    const std::int32_t d = item.IndentX;
    const bool marked = IsMarked(item);
    if (d == prevIndent) {
      if (marked && group == -1) group = 0;
      if (!marked && group == 1) group = 0;
    } else if (d > prevIndent) {
      // Walking upward, a deeper indent opens a new group of children belonging to a parent
      // further up.
      group = marked ? 1 : -1;
    } else if (group == 1 && selectAndDrag && marked) {
      // Dragged over a parent and its children: the parent stays and stands for them.
      for (std::int32_t j = i + 1; j <= last && items[static_cast<std::size_t>(j)].IndentX > d; ++j)
        Mark(items, j, false, changed);
    } else if (group != -1) {
      // A shallower item is the parent of the group just passed, and it loses its mark if any
      // child kept one. Example from the bottom: children at indent 10, one unmarked and one
      // marked, give group 0, so the marked parent at indent 0 is unmarked.
      Mark(items, i, false, changed);
    }
    prevIndent = d;
  }
}

bool Marking::SelectAll(ItemArray& items, std::int32_t lastShown,
                        const std::wstring& doAll, ListType type, const Changed& changed) {
  const std::int32_t last = LastIndex(items, lastShown);
  const auto markable = [&](std::int32_t i) {
    return !(type == fbFolder && i == 0) &&
           !(type == fbFile && items[static_cast<std::size_t>(i)].ItemType == sFolder);
  };
  if (doAll.empty()) {
    // The toggle goes by the marks shown, not by the last choice: marks read away with another
    // folder or taken back one by one must not make it unmark a list that shows none.
    bool allMarked = true, anyMarkable = false;
    // Stops at the first markable item that is not marked; with no markable item at all the state
    // comes out true.
    for (std::int32_t i = 0; i <= last && allMarked; ++i) {
      if (!markable(i)) continue;
      anyMarkable = true;
      allMarked = IsMarked(items[static_cast<std::size_t>(i)]);
    }
    SelectAllState = !(anyMarkable && allMarked);
  } else {
    // Any text other than "all", in any case, unmarks.
    SelectAllState = tk::SameText(doAll, L"all");
  }
  // "None" unmarks every item, so nothing the user took back stays marked behind the scenes.
  for (std::int32_t i = 0; i <= last; ++i) Mark(items, i, SelectAllState && markable(i), changed);
  return SelectAllState;
}

std::wstring Marking::FileSpecs(const ItemArray& items, std::int32_t lastShown,
                                ListType type, std::wstring& specs) {
  const std::int32_t last = LastIndex(items, lastShown);
  const bool filesOnly = type == fbFile;
  auto listed = [&](const TypeListItem& item) {
    return IsMarked(item) && !(filesOnly && item.ItemType == sFolder);
  };
  // Measured first, so the list is allocated once however many items are marked.
  std::size_t length = 1;
  std::int32_t folders = 0, files = 0, only = -1;
  for (std::int32_t i = 0; i <= last; ++i) {
    const TypeListItem& item = items[static_cast<std::size_t>(i)];
    if (!listed(item)) continue;
    const auto unc = item.FullPath.find(L"\\\\");
    // One NUL per path plus the final one; only the part from a double backslash on is counted.
    // Example: marked paths a and b give a, NUL, b, NUL, NUL, reserved as 1 + 2 + 2 = 5.
    length += item.FullPath.size() - (unc == std::wstring::npos ? 0 : unc) + 1;
    (item.ItemType == sFolder ? folders : files) += 1;
    // Read only when exactly one item is listed, and then it is that item's index.
    only = i;
  }
  specs.clear();
  specs.reserve(length);
  for (std::int32_t i = 0; i <= last; ++i) {
    const TypeListItem& item = items[static_cast<std::size_t>(i)];
    if (!listed(item)) continue;
    const auto unc = item.FullPath.find(L"\\\\");
    specs.append(item.FullPath, unc == std::wstring::npos ? 0 : unc);
    specs.push_back(L'\0');
  }
  specs.push_back(L'\0');

  // Folders left out of a files-only list are not counted, so the summary matches the specs.
  if (folders + files == 0) return {};
  if (folders + files == 1) {
    const TypeListItem& item = items[static_cast<std::size_t>(only)];
    if (item.ItemType == sFolder) return SpecPath(item.FullPath);
    const auto slash = item.FullPath.find_last_of(L'\\');
    // A single file is summarised by its name after the last backslash, a single folder by its
    // whole spec path.
    return slash == std::wstring::npos ? item.FullPath : item.FullPath.substr(slash + 1);
  }
  std::wstring summary;
  // Example: 2 folders and 1 file give "2 folders 1 file".
  if (folders > 0) summary = CountText(folders, L"folder") + L" ";
  if (files > 0) summary += CountText(files, L"file");
  return summary;
}

namespace {

std::wstring SpecOfMarked(const TypeListItem& item, ListType type) {
  // Files give their spec path; folders give none in a files-only list and otherwise lose one
  // trailing backslash.
  if (item.ItemType != sFolder) return SpecPath(item.FullPath);
  if (type == fbFile) return {};
  std::wstring path = SpecPath(item.FullPath);
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

}  // namespace

std::wstring Marking::NextFileSpec(const ItemArray& items, std::int32_t lastShown,
                                   ListType type, std::int32_t& position) {
  const std::int32_t last = LastIndex(items, lastShown);
  // A negative position starts at the top; folders of a files-only list come back as empty text
  // rather than being skipped.
  for (std::int32_t i = std::max(0, position); i <= last; ++i) {
    const TypeListItem& item = items[static_cast<std::size_t>(i)];
    if (!IsMarked(item)) continue;
    position = i + 1;
    return SpecOfMarked(item, type);
  }
  // Leaves position past the end, so further calls keep returning "end".
  position = last + 1;
  return L"end";
}

std::wstring Marking::NextFileSpec(const ItemArray& items, const MarkIndex& marks,
                                   std::int32_t lastShown, ListType type,
                                   std::int32_t& position) {
  const std::int32_t last = LastIndex(items, lastShown);
  // A negative result from the index is taken as no mark left up to last.
  const std::int32_t i = marks.Next(position, last);
  if (i < 0) {
    // position never moves backwards, even when it already lies past last.
    position = std::max(position, last + 1);
    return L"end";
  }
  position = i + 1;
  return SpecOfMarked(items[static_cast<std::size_t>(i)], type);
}

}  // namespace zenlo
