// The ids the right-click menu keeps made ahead for a list's marked items: what the menu takes
// from them must be exactly what it would make at the click, for exactly the items marked, as
// items change, the folder is written or changed and the marks move; and what is kept goes with
// the marks and the list.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MasterFixture.h"
#include "Patience.h"
#include "commands/MarkedItemIds.h"
#include "commands/ShellIds.h"
#include "toolkit/EventLoop.h"

namespace {

using namespace varnello;
using vtest::MasterTest;
using vtest::TempDir;

std::wstring NameOf(const std::wstring& path) { return path.substr(path.rfind(L'\\') + 1); }

// What a folder's read finds of an item, as a listing holds it.
ListedDetails Listed(const std::wstring& path) {
  WIN32_FIND_DATAW d{};
  // As given: a name's closing blank or dot stays.
  HANDLE h = FindFirstFileW((L"\\\\?\\" + path).c_str(), &d);
  EXPECT_NE(h, INVALID_HANDLE_VALUE) << path;
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
  const auto time = [](FILETIME t) {
    return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
  };
  ListedDetails l;
  l.Attributes = d.dwFileAttributes;
  l.Size = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
               ? 0
               : (std::uint64_t{d.nFileSizeHigh} << 32) | d.nFileSizeLow;
  l.Created = time(d.ftCreationTime);
  l.Accessed = time(d.ftLastAccessTime);
  l.Written = time(d.ftLastWriteTime);
  return l;
}

std::vector<BYTE> Bytes(LPCITEMIDLIST id) {
  const auto* p = reinterpret_cast<const BYTE*>(id);
  return std::vector<BYTE>(p, p + ILGetSize(id));
}

// Listing 100 shows real files; the tests set its marks and what its read found of them.
class KeptIdsTest : public MasterTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartUp());
    for (const wchar_t* n : {L"a.txt", L"b.txt", L"c.txt"}) files.Write(n, "alpha");
    ASSERT_TRUE(CreateDirectoryW(files.File(L"sub").c_str(), nullptr));
    files.Write(L"sub\\x.txt", "x");
    files.Write(L"sub\\y.txt", "y");
  }

  const MarkedItemIds& Kept() const { return master->KeptItemIds(); }

  // The list marks `paths` as its read found them now.
  void Mark(const std::vector<std::wstring>& paths) {
    lists[100].Marked = paths;
    lists[100].MarkedDetails.clear();
    for (const auto& p : paths) lists[100].MarkedDetails.emplace_back(Listed(p));
  }

  // A press on the list, then the program idle until its work ahead is done.
  void PressAndIdle(short index = 100) {
    master->List_SetLockedIndex(index);
    ASSERT_TRUE(tk::PumpUntil([&] { return !Kept().Pending(); }, e2e::kPatience))
        << "the work ahead did not end";
  }

  // The menu's ids for the marked items (the first one as the item clicked) with and without
  // what is kept: the same bytes, in the order of the marks, each naming its item; the names
  // whose ids were taken from what is kept come back.
  std::set<std::wstring> CheckMenuIds() {
    const auto& marked = lists[100].Marked;
    std::set<std::wstring> taken;
    ShellItems withKept, fresh;
    EXPECT_TRUE(withKept.Resolve(nullptr, marked, &lists[100].MarkedDetails, &Kept()));
    EXPECT_TRUE(fresh.Resolve(nullptr, marked, &lists[100].MarkedDetails, nullptr));
    EXPECT_EQ(withKept.Children.size(), marked.size());
    if (withKept.Children.size() != marked.size() || fresh.Children.size() != marked.size())
      return taken;
    for (size_t i = 0; i < marked.size(); ++i) {
      const std::wstring name = NameOf(marked[i]);
      SCOPED_TRACE(name);
      EXPECT_EQ(Bytes(withKept.Children[i].get()), Bytes(fresh.Children[i].get()));
      STRRET text{};
      wchar_t* named = nullptr;
      const bool hasName =
          SUCCEEDED(withKept.Parent->GetDisplayNameOf(
              withKept.Children[i].get(), SHGDN_INFOLDER | SHGDN_FORPARSING, &text)) &&
          SUCCEEDED(StrRetToStrW(&text, withKept.Children[i].get(), &named));
      EXPECT_TRUE(hasName) << "the id names no item";
      EXPECT_EQ(hasName ? std::wstring(named) : std::wstring(), name);
      CoTaskMemFree(named);
      const std::wstring folder = marked[i].substr(0, marked[i].rfind(L'\\'));
      const SharedPidl kept = Kept().Find(folder, name, *lists[100].MarkedDetails[i]);
      if (kept && kept.get() == withKept.Children[i].get()) taken.insert(name);
    }
    return taken;
  }

  TempDir files;
};

TEST_F(KeptIdsTest, TheMenuTakesKeptIdsOnlyWhereTheyAreWhatItWouldMakeNow) {
  const std::wstring a = files.File(L"a.txt"), b = files.File(L"b.txt"),
                     c = files.File(L"c.txt"), d = files.File(L"d.txt");
  struct Step {
    const char* Name;
    std::function<void()> Change;
    bool Idle;                     // the program went idle after a press before the click
    std::set<std::wstring> Taken;  // names whose kept ids the menu takes (never the first)
    size_t KeptAfter;
  };
  const std::vector<Step> steps = {
      {"marked, nothing made ahead yet", [&] { Mark({a, b, c}); }, false, {}, 0},
      {"marked, the program idle", [] {}, true, {L"b.txt", L"c.txt"}, 3},
      {"b written to and read again: its kept id is stale",
       [&] {
         files.Write(L"b.txt", "a longer text than before");
         Mark({a, b, c});
       },
       false, {L"c.txt"}, 3},
      {"and made again once idle", [] {}, true, {L"b.txt", L"c.txt"}, 3},
      {"c renamed to d: the folder was written, nothing kept is taken",
       [&] {
         ASSERT_TRUE(MoveFileW(c.c_str(), d.c_str()));
         Mark({a, b, d});
       },
       false, {}, 3},
      {"all made anew once idle, c's gone", [] {}, true, {L"b.txt", L"d.txt"}, 3},
      {"fewer marks: the unmarked one goes", [&] { Mark({a, d}); }, true, {L"d.txt"}, 2},
      {"another folder's items: the old folder's go",
       [&] { Mark({files.File(L"sub\\x.txt"), files.File(L"sub\\y.txt")}); }, true,
       {L"y.txt"}, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    ASSERT_NO_FATAL_FAILURE(s.Change());
    if (s.Idle) {
      ASSERT_NO_FATAL_FAILURE(PressAndIdle());
    }
    EXPECT_EQ(CheckMenuIds(), s.Taken);
    EXPECT_EQ(Kept().Count(), s.KeptAfter);
  }
  // The old folder's ids are gone with it.
  EXPECT_EQ(Kept().Find(files.Path(), L"a.txt", Listed(a)), nullptr);
}

TEST_F(KeptIdsTest, WhatIsKeptGoesWithAnotherListOrTheMarks) {
  Mark({files.File(L"a.txt"), files.File(L"b.txt")});
  ASSERT_NO_FATAL_FAILURE(PressAndIdle());
  ASSERT_EQ(Kept().Count(), 2u);
  // A press on the pane's tree: the listing's ids are dropped at once.
  master->List_SetLockedIndex(0);
  EXPECT_EQ(Kept().Count(), 0u);
  ASSERT_NO_FATAL_FAILURE(PressAndIdle(100));
  EXPECT_EQ(Kept().Count(), 2u);
  // Nothing marked any more.
  lists[100].Marked.clear();
  lists[100].MarkedDetails.clear();
  ASSERT_NO_FATAL_FAILURE(PressAndIdle());
  EXPECT_EQ(Kept().Count(), 0u);
}

// A budget that holds two ids keeps two; the menu makes the rest, the same ids all the same.
TEST_F(KeptIdsTest, PastItsBudgetTheMenuMakesTheRest) {
  Mark({files.File(L"a.txt"), files.File(L"b.txt"), files.File(L"c.txt"),
        files.File(L"sub")});
  const auto& marked = lists[100].Marked;
  ShellItems fresh;
  ASSERT_TRUE(fresh.Resolve(nullptr, marked, &lists[100].MarkedDetails, nullptr));
  // The three files' ids cost the same: room for two of them.
  const size_t one = MarkedItemIds::kEntryOverhead + 5 * sizeof(wchar_t) +
                     ILGetSize(fresh.Children[0].get());
  MarkedItemIds kept({[this](short index) { return master->List(index); }, [] { return true; },
                      [] { return HWND{}; }},
                     2 * one + one / 2);
  kept.MarksMayHaveChanged(100);
  ASSERT_TRUE(tk::PumpUntil([&] { return !kept.Pending(); }, e2e::kPatience));
  EXPECT_EQ(kept.Count(), 2u);
  EXPECT_LE(kept.Bytes(), 2 * one + one / 2);
  ShellItems withKept;
  ASSERT_TRUE(withKept.Resolve(nullptr, marked, &lists[100].MarkedDetails, &kept));
  ASSERT_EQ(withKept.Children.size(), marked.size());
  for (size_t i = 0; i < marked.size(); ++i)
    EXPECT_EQ(Bytes(withKept.Children[i].get()), Bytes(fresh.Children[i].get()))
        << marked[i];
}

}  // namespace

// A click on one of the marked items takes every marked item's id as kept, in the list's order
// with the item clicked first; marks changed since are made at the click; an item the kept
// order cannot stand for (another folder's, one not marked) gives nothing to take.
TEST_F(KeptIdsTest, AClickOnAMarkedItemTakesTheMarkedIdsInTheListsOrder) {
  const std::wstring a = files.File(L"a.txt"), b = files.File(L"b.txt"),
                     c = files.File(L"c.txt"), x = files.File(L"sub\\x.txt"),
                     sub = files.File(L"sub");
  vtest::RecordingList& list = lists[100];
  list.KeepsMarksVersion = true;
  auto& kept = const_cast<MarkedItemIds&>(Kept());
  struct Case {
    const char* Name;
    std::vector<std::wstring> Marks;  // set with a new version; empty: left as they are
    bool Idle;
    std::wstring Clicked;
    std::vector<std::wstring> Order;  // the menu's items; empty: nothing to take
  };
  const std::vector<Case> cases = {
      {"the middle one clicked after idle", {a, b, c}, true, b, {b, a, c}},
      {"the first one", {}, false, a, {a, b, c}},
      {"the last one", {}, false, c, {c, a, b}},
      {"marks changed with no idle since", {a, c}, false, c, {c, a}},
      {"another of those marks, still no idle", {}, false, a, {a, c}},
      {"an item not marked clicked", {}, false, sub, {}},
      {"a marked item of another folder", {a, x}, true, a, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    if (!k.Marks.empty()) {
      Mark(k.Marks);
      ++list.MarksVersionNumber;
    }
    if (k.Idle) {
      ASSERT_NO_FATAL_FAILURE(PressAndIdle());
    }
    std::uint32_t at = 0;
    auto marked = kept.TakeMarked(100, *master->List(100), k.Clicked, at);
    if (k.Order.empty()) {
      EXPECT_EQ(marked, nullptr);
      continue;
    }
    ASSERT_NE(marked, nullptr);
    ShellItems taken;
    ASSERT_TRUE(taken.ResolveKept(nullptr, marked, at, k.Clicked));
    ShellItems fresh;
    ASSERT_TRUE(fresh.Resolve(nullptr, k.Order, nullptr, nullptr));
    const std::vector<LPCITEMIDLIST> ids = taken.Ids(), expected = fresh.Ids();
    ASSERT_EQ(ids.size(), expected.size());
    for (size_t i = 0; i < ids.size(); ++i)
      EXPECT_EQ(Bytes(ids[i]), Bytes(expected[i])) << k.Order[i];
  }
}

// A listing that read a folder its tree chose has that folder bound ahead, before any item of
// it is pressed or marked: a right click straight after marking does not wait for the bind.
TEST_F(KeptIdsTest, AListingsFolderIsBoundAheadOnceItIsRead) {
  const std::wstring a = files.File(L"a.txt");
  const std::wstring folder = a.substr(0, a.rfind(L'\\'));
  if (!master->Panes[0].Loaded) {
    master->Panes[0].Status = 0;
    master->InitializePaneSet(0);
  }
  lists[0].ActiveFolderAnswer = folder;
  lists[0].Current = folder;
  Com<IShellFolder> bound;
  EXPECT_FALSE(Kept().FindFolder(folder, bound));
  master->List_Click(0);
  ASSERT_EQ(lists[100].Current, folder + L"\\");
  ASSERT_TRUE(tk::PumpUntil([&] { return !Kept().Pending(); }, e2e::kPatience))
      << "the work ahead did not end";
  EXPECT_TRUE(Kept().FindFolder(folder, bound));
  EXPECT_TRUE(bound);
}

namespace {

// A click straight after marking hundreds of items makes their ids in one pass, the marks
// walked beside the parse: byte for byte the ids the menu makes one by one from the same data,
// for names the shell might treat apart (beyond plain letters, blanks and dots at their ends,
// long ones), in the list's order with the item clicked first. A marked item the pass cannot
// take leaves nothing to take, wherever it stands among the marks.
TEST_F(KeptIdsTest, AClickStraightAfterMarkingMakesEveryIdAsTheMenuWould) {
  const std::wstring unicode = L"Caf\u00e9 \u65e5\u672c\u8a9e.txt";
  std::vector<std::wstring> odd = {
      unicode,
      L"\U0001F600 and \u0416.txt",
      L" leading blank.txt",
      L"a..b...dots",
      L".starts with a dot",
      L"no extension",
      L"semi;colon & percent%20 #1.txt",
      std::wstring(200, L'l') + L".long",
      L"\u00c5ngstr\u00f6m " + std::wstring(100, L'\u00e9'),
  };
  // Blanks and dots at a name's end stay only when the name is given as it is.
  const std::vector<std::wstring> asGiven = {L"ends with a dot.", L"ends with a blank "};
  for (const auto& n : odd) {
    files.Write(n, "x");
    ASSERT_TRUE(files.Exists(n)) << "could not make the file " << testing::PrintToString(n);
  }
  for (const auto& n : asGiven) {
    const HANDLE h = CreateFileW((L"\\\\?\\" + files.File(n)).c_str(), GENERIC_WRITE, 0, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "could not make the file " << testing::PrintToString(n);
    CloseHandle(h);
    odd.push_back(n);
  }
  // Enough plain items around them that the walk runs beside the parse for many batches.
  std::vector<std::wstring> marks;
  for (int i = 0; i < 900; ++i) {
    const std::wstring n = L"item " + std::to_wstring(i) + L" \u00fc.dat";
    files.Write(n, std::string(static_cast<size_t>(i % 7), 'y'));
    marks.push_back(files.File(n));
    if (i % 80 == 3 && !odd.empty()) {
      marks.push_back(files.File(odd.back()));
      odd.pop_back();
    }
  }
  ASSERT_TRUE(odd.empty());
  std::vector<std::optional<ListedDetails>> found;
  for (const auto& p : marks) found.emplace_back(Listed(p));
  vtest::RecordingList& list = lists[100];
  list.KeepsMarksVersion = true;
  auto& kept = const_cast<MarkedItemIds&>(Kept());
  // The marks set anew, then a click on `clicked`.
  const auto markAndTake = [&](const std::vector<std::wstring>& paths,
                               const std::vector<std::optional<ListedDetails>>& details,
                               const std::wstring& clicked, std::uint32_t& at) {
    list.Marked = paths;
    list.MarkedDetails = details;
    ++list.MarksVersionNumber;
    return kept.TakeMarked(100, *master->List(100), clicked, at);
  };
  for (const std::wstring& clicked :
       {marks[0], marks.back(), marks[marks.size() / 2], files.File(unicode)}) {
    SCOPED_TRACE(testing::PrintToString(NameOf(clicked)));
    std::uint32_t at = 0;
    const auto taken = markAndTake(marks, found, clicked, at);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->Made.size(), marks.size()) << "not made in the click's one pass";
    ShellItems withTaken;
    ASSERT_TRUE(withTaken.ResolveKept(nullptr, taken, at, clicked));
    // The menu's own road, one item at a time from the same data.
    std::vector<std::wstring> order = {clicked};
    std::vector<std::optional<ListedDetails>> details = {std::nullopt};
    for (size_t i = 0; i < marks.size(); ++i) {
      if (marks[i] == clicked) continue;
      order.push_back(marks[i]);
      details.push_back(found[i]);
    }
    ShellItems oneByOne;
    ASSERT_TRUE(oneByOne.Resolve(nullptr, order, &details, nullptr));
    const std::vector<LPCITEMIDLIST> ids = withTaken.Ids(), expected = oneByOne.Ids();
    ASSERT_EQ(ids.size(), expected.size());
    for (size_t i = 0; i < ids.size(); ++i)
      ASSERT_EQ(Bytes(ids[i]), Bytes(expected[i])) << testing::PrintToString(NameOf(order[i]));
  }
  // What the pass cannot take, early among the marks or late: nothing is taken.
  const std::wstring other = files.File(L"sub\\x.txt");
  for (size_t where : {size_t{1}, size_t{70}, marks.size() - 1}) {
    SCOPED_TRACE(where);
    std::vector<std::wstring> withOther = marks;
    std::vector<std::optional<ListedDetails>> withOtherDetails = found;
    withOther.insert(withOther.begin() + static_cast<std::ptrdiff_t>(where), other);
    withOtherDetails.insert(withOtherDetails.begin() + static_cast<std::ptrdiff_t>(where),
                            Listed(other));
    std::uint32_t at = 0;
    EXPECT_EQ(markAndTake(withOther, withOtherDetails, marks[0], at), nullptr)
        << "an item of another folder";
    std::vector<std::optional<ListedDetails>> oneUnknown = found;
    oneUnknown[where].reset();
    EXPECT_EQ(markAndTake(marks, oneUnknown, marks[0], at), nullptr)
        << "an item the list holds nothing of";
  }
  for (const auto& n : asGiven) DeleteFileW((L"\\\\?\\" + files.File(n)).c_str());
}

}  // namespace
