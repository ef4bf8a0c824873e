// The control's index of marked items against a walk over its items, after every way marks
// change or marked items move: clicks, ranges, Ctrl+A, filters, sorts, items removed and the
// folder read again.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "listing/view/ViewState.h"
#include "support/ControlFixture.h"
#include "support/HostWindow.h"
#include "support/TempFolder.h"

using namespace zenlo;
using testsupport::ControlHolder;
using testsupport::TempFolder;

namespace {

// A listing in a window, so that it has its filter box.
struct MarkedListing {
  TempFolder dir;
  testsupport::HostWindow window{700, 400};
  ControlHolder c;
  MarkedListing() {
    dir.Folder(L"docs");
    dir.Folder(L"photos");
    // Together with the two folders this makes 12 items, the count the test below asserts.
    for (const wchar_t* f : {L"a.txt", L"b.zip", L"c.txt", L"d.doc", L"e.txt", L"f.zip",
                             L"g.txt", L"h.doc", L"i.txt", L"j.zip"})
      dir.File(f, 10);
    c->CreateFrame(window.Handle());
    MoveWindow(c->Window(), 0, 0, 690, 390, TRUE);
  }
  // Types the pattern into the filter box and applies it the way a choice in the box would.
  void Filter(const std::wstring& text) {
    SetWindowTextW(c->View().cboFilter.Handle(), text.c_str());
    c->NewFilterSelected();
  }
  std::int32_t IndexOf(const std::wstring& name) const {
    for (std::int32_t i = 0; i < c->ItemCount(); ++i)
      if (c->ListItems()[static_cast<std::size_t>(i)].Name == name) return i;
    // An unknown name fails the test but returns -1, so the step that asked still runs.
    ADD_FAILURE() << "no item named " << testing::PrintToString(name);
    return -1;
  }
};

// The marked items shown, by a walk over every item.
std::vector<std::int32_t> WalkedMarks(const ZenloFileControl& c) {
  std::vector<std::int32_t> marked;
  // Counts only items whose Selected is exactly 1, and stops at LastShownItem, so items past it
  // count as unmarked whatever they hold.
  for (std::int32_t i = 0; i <= c.LastShownItem() && i < c.ItemCount(); ++i)
    if (c.ListItems()[static_cast<std::size_t>(i)].Selected == 1) marked.push_back(i);
  return marked;
}

std::vector<std::int32_t> IndexedMarks(const ZenloFileControl& c) {
  std::vector<std::int32_t> marked;
  // NextMarkedItem gives the first marked item at or after its argument, or a negative value when
  // there is none.
  for (std::int32_t i = c.NextMarkedItem(0); i >= 0; i = c.NextMarkedItem(i + 1))
    marked.push_back(i);
  return marked;
}

std::vector<std::wstring> HandedOut(ZenloFileControl& c) {
  std::vector<std::wstring> paths;
  // Setting LastListItem to 0 restarts the handing out from the first item; GetFileSpecsExternal
  // returns "end" once the marked items run out.
  c.LastListItem = 0;
  for (std::wstring p = c.GetFileSpecsExternal(); p != L"end"; p = c.GetFileSpecsExternal())
    paths.push_back(p);
  return paths;
}

TEST(MarkIndex, EqualsAWalkOverTheItemsAfterEveryChange) {
  MarkedListing l;
  ASSERT_TRUE(l.c->GetFolderContents(l.dir.Path(), true));
  ZenloFileControl& c = *l.c;
  ASSERT_EQ(c.ItemCount(), 12);
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"a click marks one item", [&] { c.AddArrowToItem(l.IndexOf(L"c.txt"), 0); }},
      {"a second click on it unmarks it", [&] { c.AddArrowToItem(l.IndexOf(L"c.txt"), 0); }},
      {"a range after a mark", [&] {
         // Marks item 2 and then extends a range from item 8 back to item 2.
         c.AddArrowToItem(2, 1);
         c.AddArrowToRange(8, 2);
       }},
      {"one item of the range unmarked", [&] { c.AddArrowToItem(5, -1); }},
      {"a range after an unmark clears", [&] { c.AddArrowToRange(3, 6); }},
      {"Ctrl+A marks all", [&] { c.SelectAll(L"all"); }},
      {"a filter hides marked items", [&] { l.Filter(L"*.txt"); }},
      {"a click among the items shown", [&] { c.AddArrowToItem(1, -1); }},
      {"another filter shows others", [&] { l.Filter(L"*.zip"); }},
      {"the filter taken off", [&] { l.Filter(L"All"); }},
      {"a sort moves the marked items", [&] { c.DoSorting(L"des"); }},
      {"a sort back", [&] { c.DoSorting(L"asc"); }},
      {"Ctrl+A toggles them off", [&] {
         c.SelectAll(L"all");
         c.SelectAll(L"");
       }},
      {"marked items removed from the disk and the list read again", [&] {
         c.AddArrowToItem(l.IndexOf(L"b.zip"), 1);
         c.AddArrowToRange(l.IndexOf(L"h.doc"), l.IndexOf(L"b.zip"));
         DeleteFileW((l.dir.Path() + L"d.doc").c_str());
         DeleteFileW((l.dir.Path() + L"e.txt").c_str());
         c.RefreshList();
       }},
      {"the folder read anew", [&] { ASSERT_TRUE(c.GetFolderContents(l.dir.Path(), true)); }},
      {"a mark after the read", [&] { c.AddArrowToItem(0, 1); }},
      {"items not to be marked unmarked", [&] {
         c.SelectAll(L"all");
         c.UnselectForbiddenItems();
       }},
  };
  // Each step is checked three ways against the walk: the mark index, the marked count and the
  // paths handed out. MarksVersion must change whenever the walked marks differ from the previous
  // step; it may stay the same when they do not.
  std::vector<std::int32_t> before = WalkedMarks(c);
  std::uint32_t version = c.MarksVersion();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    const std::vector<std::int32_t> walked = WalkedMarks(c);
    EXPECT_EQ(IndexedMarks(c), walked);
    EXPECT_EQ(c.MarkedItemCount(), static_cast<std::int32_t>(walked.size()));
    std::vector<std::wstring> paths;
    for (std::int32_t i : walked) paths.push_back(c.ListItems()[static_cast<std::size_t>(i)].FullPath);
    EXPECT_EQ(HandedOut(c), paths);
    if (walked != before) {
      EXPECT_NE(c.MarksVersion(), version) << "the marks changed";
    }
    before = walked;
    version = c.MarksVersion();
  }
}

}  // namespace
