// The marking rules on small item arrays: the tree-level rule, ranges, select all, and the
// path lists handed to the host.
#include <gtest/gtest.h>

#include <algorithm>

#include "listing/model/Marking.h"

using namespace zenlo;

namespace {

// One row of a test listing: its full path, its indent in pixels and its item type.
struct Row {
  const wchar_t* path;
  std::int32_t indent;
  sTypes type;
};

// Builds the items in the given order. Each item's Name is the text after the last backslash,
// found while ignoring the final character, and each item starts unmarked.
ItemArray Items(std::initializer_list<Row> rows) {
  ItemArray items;
  for (const Row& r : rows) {
    TypeListItem item;
    item.FullPath = r.path;
    const std::wstring path = r.path;
    // Starting the search one short of the end keeps a trailing backslash in the name: "C:\d\sub\"
    // gives "sub\", "C:\A" gives "A", and "C:\" has no backslash before index 1, so its name is
    // the whole path.
    const auto slash = path.find_last_of(L'\\', path.size() >= 2 ? path.size() - 2 : 0);
    item.Name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    item.IndentX = r.indent;
    item.ItemType = r.type;
    // -1 is the unmarked state that MarkOnly also uses. MarkedOf counts only the value 1.
    item.Selected = -1;
    items.push_back(item);
  }
  return items;
}

// root, A (A1, A2 (A2x)), B (B1), a computer of the network tree.
ItemArray SmallTree() {
  // Each level is indented 150 more than its parent. The computer sits at the same indent as A and
  // B, and its name comes out as "PC".
  return Items({{L"C:\\", 300, sFolder},
                {L"C:\\A", 450, sFolder},
                {L"C:\\A\\A1", 600, sFolder},
                {L"C:\\A\\A2", 600, sFolder},
                {L"C:\\A\\A2\\A2x", 750, sFolder},
                {L"C:\\B", 450, sFolder},
                {L"C:\\B\\B1", 600, sFolder},
                {L"*:\\Net\\\\PC", 450, sComputer}});
}

// A flat listing of five items with one indent: folders at 0 and 1, files at 2 to 4.
ItemArray SmallList() {
  return Items({{L"C:\\d\\sub1", 450, sFolder},
                {L"C:\\d\\sub2", 450, sFolder},
                {L"C:\\d\\a.txt", 450, sFile},
                {L"C:\\d\\b.txt", 450, sFile},
                {L"C:\\d\\c.txt", 450, sFile}});
}

// Indices come out in ascending order, so they compare directly with the cases' sorted lists.
std::vector<int> MarkedOf(const ItemArray& items) {
  std::vector<int> marked;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].Selected == 1) marked.push_back(static_cast<int>(i));
  return marked;
}

// Clears every mark before setting the listed ones. The indices must lie within the array.
void MarkOnly(ItemArray& items, std::vector<int> marked) {
  for (auto& item : items) item.Selected = -1;
  for (int i : marked) items[static_cast<std::size_t>(i)].Selected = 1;
}

TEST(MarkingRules, MarkingATreeFolderUnmarksItsAncestorsAndSubtree) {
  struct Case {
    const char* what;
    std::vector<int> before;
    int item;
    std::vector<int> after;
  } cases[] = {
      {"a parent over its marked children", {2, 3, 4, 6}, 1, {1, 6}},
      {"a child under its marked parent and grandparent", {1, 3}, 4, {4}},
      {"a sibling leaves its sibling", {2}, 3, {2, 3}},
      {"unmarking still clears the relatives", {1, 3, 4}, 3, {}},
  };
  // A fresh tree for each case, so no marks carry over between cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto items = SmallTree();
    MarkOnly(items, c.before);
    Marking m;
    std::vector<std::pair<int, bool>> drawn;
    // Records every mark change the rules report, in the order they are reported.
    const Marking::Changed changed = [&](std::int32_t i, bool on) { drawn.push_back({i, on}); };
    // Choice 0 toggles the item, so the item ends up marked or unmarked. The relatives are cleared
    // in either case, as the last case shows.
    m.SetItem(items, c.item, 0, changed);
    // 7 is the last index of the eight-item tree.
    Marking::UnmarkTreeRelatives(items, c.item, 7, changed);
    EXPECT_EQ(MarkedOf(items), c.after);
    // Every change was reported once, so the marks on screen follow the items.
    std::vector<int> now = c.before;
    // Replays the reported changes over the starting marks: an "on" report adds the index, an
    // "off" report removes it.
    for (auto [i, on] : drawn) {
      if (on) now.push_back(i);
      else now.erase(std::find(now.begin(), now.end(), i));
    }
    // Reports may arrive in any order, so the replayed marks are sorted before the comparison.
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, c.after);
  }
}

TEST(MarkingRules, SingleChangesSetHowTheNextRangeActs) {
  auto items = SmallList();
  Marking m;
  // Choice 0 on an unmarked item marks it and sets RangeClears to 0, so the next range marks.
  m.SetItem(items, 2, 0, {});  // marks
  EXPECT_EQ(m.RangeClears, 0);
  m.SetItem(items, 2, 1, {});  // already marked: stays, and a range marks
  EXPECT_EQ(MarkedOf(items), (std::vector<int>{2}));
  EXPECT_EQ(m.RangeClears, 0);
  // The range takes both ends, given in either order: 4 and 1 mark items 1 through 4.
  m.SetRange(items, 4, 1, {});
  EXPECT_EQ(MarkedOf(items), (std::vector<int>{1, 2, 3, 4}));
  m.SetItem(items, 3, 0, {});  // unmarks: the next range unmarks too
  EXPECT_EQ(m.RangeClears, 1);
  // With RangeClears at 1, items 0 to 2 are unmarked. Item 3 was already off, so only item 4 stays
  // marked.
  m.SetRange(items, 0, 2, {});
  EXPECT_EQ(MarkedOf(items), (std::vector<int>{4}));
  // 5 is neither 0 nor 1, so the item is left alone and RangeClears keeps its value.
  m.SetItem(items, 4, 5, {});  // no such choice: nothing changes
  EXPECT_EQ(MarkedOf(items), (std::vector<int>{4}));
  EXPECT_EQ(m.RangeClears, 1);
}

TEST(MarkingRules, TheTreeLevelPassLeavesNoFolderMarkedWithItsParent) {
  struct Case {
    const char* what;
    std::vector<int> before;
    bool selectAndDrag;
    std::vector<int> after;
  } cases[] = {
      {"parent and all children clicked", {1, 2, 3}, false, {2, 3}},
      {"parent and all children dragged over", {1, 2, 3, 4}, true, {1}},
      {"children mixed", {1, 2}, false, {2}},
      {"parent alone", {1}, false, {1}},
      {"a marked computer is no folder", {7, 6}, false, {6}},
      {"deep child under marked grandparent", {1, 4}, false, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto items = SmallTree();
    MarkOnly(items, c.before);
    // Without drag, marked descendants win and their marked ancestors are cleared. With
    // selectAndDrag, the topmost marked folder wins and everything below it is cleared.
    Marking::DeselectOtherLevels(items, 7, c.selectAndDrag, {});
    EXPECT_EQ(MarkedOf(items), c.after);
  }
}

TEST(MarkingRules, SelectAllMarksTogglesAndUnmarksEveryItem) {
  struct Case {
    const char* what;
    ListType type;
    std::vector<const wchar_t*> texts;
    std::vector<int> after;
  } cases[] = {
      {"all in a listing", fbFileAndFolder, {L"ALL"}, {0, 1, 2, 3, 4}},
      {"empty twice: marks, then unmarks", fbFileAndFolder, {L"", L""}, {}},
      {"empty once after all: unmarks", fbFileAndFolder, {L"all", L""}, {}},
      // The first item too: a folder the user took back must not stay marked for a Delete.
      {"none after all", fbFileAndFolder, {L"all", L"none"}, {}},
      {"files only: folders are never marked", fbFile, {L"all"}, {2, 3, 4}},
      {"the tree's root is never marked", fbFolder, {L"all"}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto items = SmallList();
    Marking m;
    // Every text goes to the same Marking in turn, so a later empty text acts on the marks the
    // earlier one left.
    for (const wchar_t* t : c.texts) m.SelectAll(items, 4, t, c.type, {});
    EXPECT_EQ(MarkedOf(items), c.after);
  }
  // The empty text toggles by the marks shown: a list read anew, or one with some marks, is
  // marked whole, whatever was chosen before; one with every item it may mark marked is cleared.
  struct Toggle {
    const char* what;
    ListType type;
    std::vector<int> before;
    std::vector<int> after;
  } toggles[] = {
      {"no marks after an earlier mark-all", fbFileAndFolder, {}, {0, 1, 2, 3, 4}},
      {"some marks", fbFileAndFolder, {1, 3}, {0, 1, 2, 3, 4}},
      {"every item marked", fbFileAndFolder, {0, 1, 2, 3, 4}, {}},
      {"every file of a files-only list marked", fbFile, {2, 3, 4}, {}},
      {"every folder of a tree but its root marked", fbFolder, {1, 2, 3, 4}, {}},
  };
  for (const Toggle& t : toggles) {
    SCOPED_TRACE(t.what);
    Marking m;
    auto earlier = SmallList();
    // The earlier call leaves state in m. The cases check that the next toggle goes by the marks
    // on the new list, not by that state.
    m.SelectAll(earlier, 4, L"", t.type, {});  // an earlier Ctrl+A on what the list showed then
    auto items = SmallList();
    MarkOnly(items, t.before);
    m.SelectAll(items, 4, L"", t.type, {});
    EXPECT_EQ(MarkedOf(items), t.after);
  }
  // A folder of sub-folders only: "none" leaves no first folder marked either.
  auto folders = Items({{L"C:\\d\\x", 450, sFolder}, {L"C:\\d\\y", 450, sFolder}});
  Marking m;
  m.SelectAll(folders, 1, L"all", fbFileAndFolder, {});
  m.SelectAll(folders, 1, L"none", fbFileAndFolder, {});
  EXPECT_TRUE(MarkedOf(folders).empty());
}

TEST(MarkingRules, FileSpecsListEachMarkedPathAndSummarise) {
  auto list = SmallList();
  struct Case {
    const char* what;
    ListType type;
    std::vector<int> marked;
    std::wstring summary;
    std::wstring specs;
  } cases[] = {
      {"nothing", fbFileAndFolder, {}, L"", std::wstring(1, L'\0')},
      {"two files", fbFileAndFolder, {2, 4}, L"2 files",
       std::wstring(L"C:\\d\\a.txt\0C:\\d\\c.txt\0\0", 23)},
      {"one file: its name", fbFileAndFolder, {3}, L"b.txt", std::wstring(L"C:\\d\\b.txt\0\0", 12)},
      {"one folder: its path", fbFileAndFolder, {1}, L"C:\\d\\sub2",
       std::wstring(L"C:\\d\\sub2\0\0", 11)},
      {"folders and a file", fbFileAndFolder, {0, 1, 2}, L"2 folders 1 file", {}},
      {"folders only end in a blank", fbFileAndFolder, {0, 1}, L"2 folders ", {}},
      {"a files-only list skips folders", fbFile, {0, 3}, L"b.txt", std::wstring(L"C:\\d\\b.txt\0\0", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same list serves every case; MarkOnly resets all of its marks each time.
    MarkOnly(list, c.marked);
    // Seeded with text so the check shows FileSpecs replaces the buffer rather than appending to
    // it.
    std::wstring specs = L"left over";
    EXPECT_EQ(Marking::FileSpecs(list, 4, c.type, specs), c.summary);
    // Cases that give no expected buffer check only the summary.
    if (!c.specs.empty()) {
      EXPECT_EQ(specs, c.specs);
    }
  }

  // A network share loses the display path in front of its UNC form.
  auto net = Items({{L"*:\\Net\\Work\\\\PC\\share", 600, sShare}, {L"*:\\Net\\Work\\\\PC\\x.doc", 600, sFile}});
  MarkOnly(net, {0, 1});
  std::wstring specs;
  Marking::FileSpecs(net, 1, fbFileAndFolder, specs);
  // The "*:\Net\Work\" display prefix is dropped from each path. Each path is 10 characters plus
  // its terminator, and one more terminator ends the list: 11 + 11 + 1 = 23.
  EXPECT_EQ(specs, std::wstring(L"\\\\PC\\share\0\\\\PC\\x.doc\0\0", 23));
}

TEST(MarkingRules, TheExternalListGivesEachMarkedPathOnceThenEnd) {
  auto items = Items({{L"C:\\d\\sub\\", 450, sFolder},
                      {L"C:\\d\\a.txt", 450, sFile},
                      {L"C:\\d\\b.txt", 450, sFile},
                      {L"C:\\d\\c.txt", 450, sFile}});
  MarkOnly(items, {0, 1, 3});
  std::int32_t position = 0;
  std::vector<std::wstring> got;
  // Six calls for three marked items. The folder's trailing backslash is dropped, and every call
  // after the last marked item answers "end".
  for (int i = 0; i < 6; ++i) got.push_back(Marking::NextFileSpec(items, 3, fbFileAndFolder, position));
  EXPECT_EQ(got, (std::vector<std::wstring>{L"C:\\d\\sub", L"C:\\d\\a.txt", L"C:\\d\\c.txt", L"end",
                                            L"end", L"end"}));
  // The position rests at 4, one past the last index, however many more calls ask.
  EXPECT_EQ(position, 4);
  // A folder of a files-only list answers an empty path, not its name.
  position = 0;
  // The position still moves past the folder, to 1, so the next call goes on from the item after
  // it.
  EXPECT_EQ(Marking::NextFileSpec(items, 3, fbFile, position), L"");
  EXPECT_EQ(position, 1);
}

}  // namespace
