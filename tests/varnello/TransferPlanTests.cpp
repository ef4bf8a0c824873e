// The plan of a copy or move before the shell is called, over a table of folders: which names
// collide, what each answer hands the shell, what is left out and why; the question's text; what
// became of each item told from the disk; long lists shortened.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "commands/CollisionQuestion.h"
#include "commands/FileOperations.h"
#include "commands/TransferPlan.h"
#include "toolkit/Text.h"

namespace {

using varnello::CollisionAnswer;
using varnello::ItemKind;

// Maps each wide character below 128 to the same char and any other to '?', so that failure
// messages can stream paths through gtest's narrow output. For example, L"é.txt" prints as
// "?.txt".
std::string Narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s += static_cast<char>(c < 128 ? c : '?');
  return s;
}

// A disk given as "D path" (folder), "F path" (file) and "L path>target" (a link to a folder)
// lines. Like Wine's on a Linux disk, it keeps names as given (two may differ in case alone),
// finds a path blind to case when no name matches exactly, and follows links along a path (up
// to 40, as Linux does). It notes every path it was asked about through a link, and past a
// budget of questions it answers nothing, so that a walk that never ends fails instead.
class FakeDisk final : public varnello::ItemProbe {
 public:
  explicit FakeDisk(const std::vector<std::wstring>& lines) {
    for (const auto& l : lines) {
      std::wstring path = l.substr(2);
      if (l[0] == L'L') {
        const size_t arrow = path.find(L'>');
        links_[path.substr(0, arrow)] = path.substr(arrow + 1);
        path.resize(arrow);
      }
      items_[path] = l[0];
    }
  }
  // Counts the question before anything else, so after kBudget questions every path is None. Links
  // are followed along the parents but not on the last name (itself is false), so a link reports
  // Link and not its target's kind. An exact name wins over a case-blind one. Only when none
  // matches does the search take the first case-blind match in map order, so "C:\d\clash.txt"
  // finds "C:\d\CLASH.TXT".
  ItemKind Kind(const std::wstring& path) const override {
    if (++asked_ > kBudget) return ItemKind::None;
    const std::wstring p = Reached(varnello::RemoveRightSlash(path), false);
    auto it = items_.find(p);
    if (it == items_.end())
      it = std::find_if(items_.begin(), items_.end(),
                        [&](const auto& item) { return tk::SameText(item.first, p); });
    if (it == items_.end()) return ItemKind::None;
    return it->second == L'D' ? ItemKind::Folder
           : it->second == L'L' ? ItemKind::Link
                                : ItemKind::File;
  }
  // Follows links through the folder's own last name too, so listing a link lists its target's
  // items. It returns only direct children: stored paths longer than the parent plus a backslash,
  // matching it case-blind, with no further backslash. For "C:\s\f" that gives "a.txt" and "sub"
  // but not "sub\b.txt". Names come back in std::map order, so "Sub" comes before "sub".
  std::vector<std::wstring> Children(const std::wstring& folder) const override {
    std::vector<std::wstring> names;
    if (++asked_ > kBudget) return names;
    const std::wstring parent = Reached(varnello::RemoveRightSlash(folder), true) + L"\\";
    for (const auto& [path, kind] : items_)
      if (path.size() > parent.size() && tk::SameText(path.substr(0, parent.size()), parent) &&
          path.find(L'\\', parent.size()) == std::wstring::npos)
        names.push_back(path.substr(parent.size()));
    return names;
  }
  // Compares the two paths blind to case after dropping a trailing backslash. No link is followed,
  // and the question is not counted against the budget.
  bool SameFolder(const std::wstring& a, const std::wstring& b) const override {
    return tk::SameText(varnello::RemoveRightSlash(a), varnello::RemoveRightSlash(b));
  }
  // Adding a backslash to both sides makes the test work on whole names. "C:\s" holds itself and
  // "C:\s\a" but not "C:\sx". It is not counted and follows no link.
  bool Holds(const std::wstring& folder, const std::wstring& path) const override {
    const std::wstring f = varnello::RemoveRightSlash(folder) + L"\\";
    const std::wstring p = varnello::RemoveRightSlash(path) + L"\\";
    return p.size() >= f.size() && tk::SameText(p.substr(0, f.size()), f);
  }

  // The paths asked about that the disk reached through a link.
  const std::vector<std::wstring>& ThroughLinks() const { return throughLinks_; }
  // Counts the calls to Kind and Children only, including those past the budget.
  size_t Asked() const { return asked_; }
  // Far above what any case needs (the link test requires fewer than 200 questions). It only cuts
  // off a walk that would otherwise not end.
  static constexpr size_t kBudget = 5000;

 private:
  // `path` with the links along it followed (`itself`: its own last name too).
  std::wstring Reached(const std::wstring& path, bool itself) const {
    std::wstring p = path;
    for (int hops = 0; hops < 40; ++hops) {
      const auto link = std::find_if(links_.begin(), links_.end(), [&](const auto& l) {
        const size_t n = l.first.size();
        return p.size() >= n && tk::SameText(p.substr(0, n), l.first) &&
               (p.size() == n ? itself : p[n] == L'\\');
      });
      if (link == links_.end()) break;
      // Notes the path only on the first hop, so each question appears once, in the form it was
      // asked.
      if (hops == 0) throughLinks_.push_back(path);
      p = link->second + p.substr(link->first.size());
    }
    return p;
  }

  // Keys are full paths in the case they were given. Two names differing only in case are kept as
  // separate entries.
  std::map<std::wstring, wchar_t> items_;  // path -> 'D', 'F' or 'L'
  std::map<std::wstring, std::wstring> links_;  // link -> the folder it leads to
  // Mutable because Kind and Children are const overrides that still record what they are asked.
  mutable std::vector<std::wstring> throughLinks_;
  // Shared by Kind and Children. A disk is built fresh for each case so that the budget and the
  // count start at zero.
  mutable size_t asked_ = 0;
};

// A plan as lines: "a > b", "a > b replacing", "left out a: <reason>", "remove a if empty".
std::vector<std::wstring> Lines(const varnello::TransferPlan& plan) {
  // Items come first, then refused items, then the folders to remove, whatever order the planner
  // found them in. The expected vectors in every case follow this grouping.
  std::vector<std::wstring> out;
  for (const auto& i : plan.Items)
    out.push_back(i.Source + L" > " + i.Target + (i.Replaces ? L" replacing" : L""));
  for (const auto& r : plan.Refused) out.push_back(L"left out " + r.Path + L": " + r.Reason);
  for (const auto& m : plan.MergedAway) out.push_back(L"remove " + m + L" if empty");
  return out;
}

// These reason texts are compared word for word with the plan's Refused reasons, so any change of
// wording in the planner must be made here too.
const std::wstring kDot = L"Its name ends with a dot or a blank, which the system's file "
                          L"operations cannot handle.";
const std::wstring kDevice = L"Its name is the name of a device, which the system's file "
                             L"operations cannot handle.";
const std::wstring kGone = L"It is no longer there.";
const std::wstring kFolderThere =
    L"A folder of this name is already there, and a file cannot replace a folder.";
const std::wstring kFileThere =
    L"A file of this name is already there, and a folder cannot replace a file.";
const std::wstring kLinkThere =
    L"The item of this name that is already there is a link to a folder, which is neither "
    L"replaced nor merged with.";
const std::wstring kIsLink =
    L"It is a link to a folder, which neither replaces the item of this name that is already "
    L"there nor is merged with it.";

// The reason names the operation: "moved" for a move, "copied" for a copy.
std::wstring NameGiven(bool move) {
  return std::wstring(L"Another item being ") + (move ? L"moved" : L"copied") +
         L" here has this name (names that differ in case alone are one name), and the one "
         L"cannot replace the other.";
}

// For each case it checks the collisions, whether folders merge, and the plan for each of the
// three answers, all against one fake disk.
TEST(TransferPlan, EachAnswerGivesEveryItemAnExplicitDestination) {
  struct Case {
    const char* name;
    std::vector<std::wstring> disk;
    bool move;
    // Given with or without a trailing backslash and in any case ("C:\d", "c:\S\", "C:\S\IN\").
    // Targets in the expected plans start with the folder as it was given.
    std::wstring dest;
    std::vector<std::wstring> sources;
    // The sources whose names are taken, in the form they were given; "C:\s\f\" keeps its trailing
    // backslash.
    std::vector<std::wstring> collisions;
    bool merges;
    // In "keep both passes names taken", x.txt skips x (2).txt, which an earlier source takes, and
    // x (3).txt, which is already in C:\d, so it gets x (4).txt. Where a folder is merged, the
    // plan lists the merged folder's own items, each with its own replacing flag.
    std::vector<std::wstring> replace, keepBoth;  // the plans; Cancel plans nothing
  } cases[] = {
      {"nothing taken", {L"D C:\\s", L"F C:\\s\\a.txt", L"D C:\\d"}, false, L"C:\\d\\",
       {L"C:\\s\\a.txt"}, {}, false,
       {L"C:\\s\\a.txt > C:\\d\\a.txt"}, {L"C:\\s\\a.txt > C:\\d\\a.txt"}},
      {"a file onto a file", {L"F C:\\s\\clash.txt", L"F C:\\d\\CLASH.TXT", L"F C:\\s\\b"},
       true, L"C:\\d\\", {L"C:\\s\\clash.txt", L"C:\\s\\b"}, {L"C:\\s\\clash.txt"}, false,
       {L"C:\\s\\clash.txt > C:\\d\\clash.txt replacing", L"C:\\s\\b > C:\\d\\b"},
       {L"C:\\s\\clash.txt > C:\\d\\clash (2).txt", L"C:\\s\\b > C:\\d\\b"}},
      {"keep both passes names taken there and by earlier items",
       {L"F C:\\s\\x.txt", L"F C:\\s\\x (2).txt", L"F C:\\d\\x.txt", L"F C:\\d\\x (3).txt"}, false,
       L"C:\\d\\", {L"C:\\s\\x.txt", L"C:\\s\\x (2).txt"}, {L"C:\\s\\x.txt"}, false,
       {L"C:\\s\\x.txt > C:\\d\\x.txt replacing", L"C:\\s\\x (2).txt > C:\\d\\x (2).txt"},
       {L"C:\\s\\x.txt > C:\\d\\x (4).txt", L"C:\\s\\x (2).txt > C:\\d\\x (2).txt"}},
      {"a folder onto a folder is merged item by item",
       {L"D C:\\s\\f", L"F C:\\s\\f\\same.txt", L"F C:\\s\\f\\new.txt", L"D C:\\s\\f\\sub",
        L"F C:\\s\\f\\sub\\x.txt", L"D C:\\d\\f", L"F C:\\d\\f\\same.txt", L"F C:\\d\\f\\old.txt",
        L"D C:\\d\\f\\sub"},
       false, L"C:\\d\\", {L"C:\\s\\f\\"}, {L"C:\\s\\f\\"}, true,
       {L"C:\\s\\f\\new.txt > C:\\d\\f\\new.txt",
        L"C:\\s\\f\\same.txt > C:\\d\\f\\same.txt replacing",
        L"C:\\s\\f\\sub\\x.txt > C:\\d\\f\\sub\\x.txt"},
       {L"C:\\s\\f\\ > C:\\d\\f (2)"}},
      {"a folder moved onto a folder leaves its emptied folders to remove",
       {L"D C:\\s\\f", L"D C:\\s\\f\\sub", L"F C:\\s\\f\\sub\\x.txt", L"D C:\\d\\f",
        L"D C:\\d\\f\\sub", L"F C:\\d\\f\\sub\\x.txt"},
       true, L"C:\\d\\", {L"C:\\s\\f"}, {L"C:\\s\\f"}, true,
       {L"C:\\s\\f\\sub\\x.txt > C:\\d\\f\\sub\\x.txt replacing",
        L"remove C:\\s\\f\\sub if empty", L"remove C:\\s\\f if empty"},
       {L"C:\\s\\f > C:\\d\\f (2)"}},
      {"a file and a folder of one name never replace each other",
       {L"F C:\\s\\x", L"D C:\\s\\y", L"D C:\\d\\x", L"F C:\\d\\y", L"D C:\\s\\m",
        L"F C:\\s\\m\\z", L"D C:\\d\\m", L"D C:\\d\\m\\z"},
       false, L"C:\\d\\", {L"C:\\s\\x", L"C:\\s\\y", L"C:\\s\\m"},
       {L"C:\\s\\x", L"C:\\s\\y", L"C:\\s\\m"}, true,
       {L"left out C:\\s\\x: " + kFolderThere, L"left out C:\\s\\y: " + kFileThere,
        L"left out C:\\s\\m\\z: " + kFolderThere},
       {L"C:\\s\\x > C:\\d\\x (2)", L"C:\\s\\y > C:\\d\\y (2)", L"C:\\s\\m > C:\\d\\m (2)"}},
      {"names the shell cannot take are left out, the rest go",
       {L"F C:\\s\\trailing dot.", L"F C:\\s\\dots...", L"F C:\\s\\blank ", L"F C:\\s\\con.txt",
        L"F C:\\s\\ok.txt"},
       false, L"C:\\d\\",
       {L"C:\\s\\trailing dot.", L"C:\\s\\dots...", L"C:\\s\\blank ", L"C:\\s\\con.txt",
        L"C:\\s\\ok.txt", L"C:\\s\\gone.txt", L"C:\\"},
       {}, false,
       {L"C:\\s\\ok.txt > C:\\d\\ok.txt", L"left out C:\\s\\trailing dot.: " + kDot,
        L"left out C:\\s\\dots...: " + kDot, L"left out C:\\s\\blank : " + kDot,
        L"left out C:\\s\\con.txt: " + kDevice, L"left out C:\\s\\gone.txt: " + kGone,
        L"left out C:\\: A whole drive cannot be copied or moved as one item."},
       {}},
      {"moved into its own folder an item stays, copied there it gets a free name",
       {L"F C:\\s\\a.txt", L"D C:\\s\\f", L"F C:\\s\\b.txt"}, true, L"c:\\S\\",
       {L"C:\\s\\a.txt", L"C:\\s\\f\\"}, {}, false, {}, {}},
      {"copied into its own folder", {L"F C:\\s\\a.txt", L"D C:\\s\\f", L"F C:\\s\\a (2).txt"},
       false, L"C:\\s\\", {L"C:\\s\\a.txt", L"C:\\s\\f"}, {}, false,
       {L"C:\\s\\a.txt > C:\\s\\a (3).txt", L"C:\\s\\f > C:\\s\\f (2)"},
       {L"C:\\s\\a.txt > C:\\s\\a (3).txt", L"C:\\s\\f > C:\\s\\f (2)"}},
      {"two sources of one name: the second clashes with the first, never dropped",
       {L"F C:\\s1\\x.txt", L"F C:\\s2\\X.txt"}, false, L"C:\\d\\",
       {L"C:\\s1\\x.txt", L"C:\\s2\\X.txt"}, {L"C:\\s2\\X.txt"}, false,
       {L"C:\\s1\\x.txt > C:\\d\\x.txt", L"left out C:\\s2\\X.txt: " + NameGiven(false)},
       {L"C:\\s1\\x.txt > C:\\d\\x.txt", L"C:\\s2\\X.txt > C:\\d\\X (2).txt"}},
      {"names that differ in case alone in one folder, onto a name taken there",
       {L"F C:\\s\\Twin.txt", L"F C:\\s\\twin.txt", L"F C:\\d\\TWIN.TXT"}, true, L"C:\\d\\",
       {L"C:\\s\\Twin.txt", L"C:\\s\\twin.txt"}, {L"C:\\s\\Twin.txt", L"C:\\s\\twin.txt"}, false,
       {L"C:\\s\\Twin.txt > C:\\d\\Twin.txt replacing",
        L"left out C:\\s\\twin.txt: " + NameGiven(true)},
       {L"C:\\s\\Twin.txt > C:\\d\\Twin (2).txt", L"C:\\s\\twin.txt > C:\\d\\twin (3).txt"}},
      {"a merged folder's odd names are left out",
       {L"D C:\\s\\f", L"F C:\\s\\f\\bad.", L"F C:\\s\\f\\good", L"D C:\\d\\f"}, false,
       L"C:\\d", {L"C:\\s\\f"}, {L"C:\\s\\f"}, true,
       {L"C:\\s\\f\\good > C:\\d\\f\\good", L"left out C:\\s\\f\\bad.: " + kDot},
       {L"C:\\s\\f > C:\\d\\f (2)"}},
  };
  // The cases share nothing. Each builds its own disk and planner, so budgets and notes never
  // carry over.
  for (const Case& k : cases) {
    // Tags every failure below with the case's name.
    SCOPED_TRACE(k.name);
    const FakeDisk disk(k.disk);
    const varnello::TransferPlanner planner(disk, k.move, k.dest, k.sources);
    EXPECT_EQ(planner.Collisions(), k.collisions);
    EXPECT_EQ(planner.MergesFolders(), k.merges);
    // With nothing colliding every answer plans the same.
    std::vector<std::wstring> keepBoth = k.collisions.empty() ? k.replace : k.keepBoth;
    EXPECT_EQ(Lines(planner.Plan(CollisionAnswer::Replace)), k.replace);
    EXPECT_EQ(Lines(planner.Plan(CollisionAnswer::KeepBoth)), keepBoth);
    // Cancel plans no item, no refusal and no folder to remove, even where items would be left
    // out.
    EXPECT_TRUE(Lines(planner.Plan(CollisionAnswer::Cancel)).empty());
  }
}

// The first argument picks moved or copied. A single collision is named by its last name. Several
// are given as a count and the first name, with the trailing backslash of "C:\s\f\" dropped to
// give "f". The last argument adds the sentence on merged folders.
TEST(TransferPlan, TheQuestionNamesTheFirstCollisionAndTheCount) {
  using varnello::CollisionQuestionText;
  EXPECT_EQ(CollisionQuestionText(false, L"C:\\d\\", {L"C:\\s\\clash.txt"}, false),
            L"The folder C:\\d\\ already holds an item named \"clash.txt\".\r\n\r\nReplace it, "
            L"keep both (the copied item under a new name), or cancel?");
  EXPECT_EQ(CollisionQuestionText(true, L"C:\\d\\", {L"C:\\s\\f\\", L"C:\\s\\b", L"C:\\s\\c"},
                                  true),
            L"The folder C:\\d\\ already holds 3 items with the names of items being moved, the "
            L"first \"f\".\r\n\r\nReplace them, keep both (the moved items under new names), or "
            L"cancel?\r\n\r\nFolders of the same name are merged, and the files in them that "
            L"have the same names are replaced.");
}


TEST(TransferPlan, LongListsAreShortenedToTheirFirstLinesAndACount) {
  // With 46 lines, the first 9 are each shown after a "\r\n", and the remaining 46 - 9 = 37 are
  // counted in the last line.
  std::vector<std::wstring> lines;
  for (int i = 1; i <= 46; ++i) lines.push_back(L"item " + std::to_wstring(i));
  const std::wstring list = varnello::ShortList(lines);
  std::wstring want;
  for (int i = 1; i <= 9; ++i) want += L"\r\nitem " + std::to_wstring(i);
  // On failure this streams the actual list through Narrow, so the difference can be read.
  EXPECT_EQ(list, want + L"\r\n... and 37 more") << Narrow(list);
  // Keeps items 1 to 10. Ten lines are shown whole, with no "... and 1 more".
  lines.resize(10);
  EXPECT_EQ(varnello::ShortList(lines), want + L"\r\nitem 10");
  // An empty list gives an empty string, not a lone line break.
  EXPECT_EQ(varnello::ShortList({}), L"");
}

// Merges whose folder there is, or holds, a source of the same operation, and names that differ
// in case alone. The shell works down the list in order, so a target that is also a source (or
// lies inside one) would be written before that source has gone: each such item is left out
// with its reason, and keep both still gives a free name.
const std::wstring kHoldsIt =
    L"It lies inside the folder of the same name it would be merged with, so the two cannot be "
    L"merged.";

// The reason for a merge whose folder at the destination holds another source of the same
// operation.
std::wstring HoldsAnother(bool move) {
  return std::wstring(L"The folder of the same name that is already there holds another item "
                      L"being ") +
         (move ? L"moved" : L"copied") + L", so the two cannot be merged.";
}

// The reason for a source whose namesake at the destination is itself a source.
std::wstring IsASource(bool move) {
  return std::wstring(L"The item of this name that is already there is being ") +
         (move ? L"moved" : L"copied") + L" itself, so it cannot be replaced.";
}

// The reason for a folder whose destination is the folder itself or lies inside it.
std::wstring IntoItself(bool move) {
  return std::wstring(L"A folder cannot be ") + (move ? L"moved" : L"copied") +
         L" into itself or into a folder inside it.";
}

// Whether `path` is `folder` or lies inside it, blind to case.
bool Within(const std::wstring& path, const std::wstring& folder) {
  // Works like FakeDisk::Holds. "C:\AN\P (2)" is not within "C:\AN\P", because "C:\AN\P (2)\" does
  // not start with "C:\AN\P\".
  const std::wstring f = varnello::RemoveRightSlash(folder) + L"\\";
  const std::wstring p = varnello::RemoveRightSlash(path) + L"\\";
  return p.size() >= f.size() && tk::SameText(p.substr(0, f.size()), f);
}

// Every case runs for a move and for a copy. Alongside the expected plans, it checks that no
// target lands in a source that still goes.
TEST(TransferPlan, NoTargetIsASourceOrLiesInsideOne) {
  // AN\P\P holds z.jpg and P\z.jpg; its parent AN\P is the folder of its name in AN.
  const std::vector<std::wstring> nested = {
      L"D C:\\AN", L"D C:\\AN\\P", L"D C:\\AN\\P\\P", L"F C:\\AN\\P\\P\\z.jpg",
      L"D C:\\AN\\P\\P\\P", L"F C:\\AN\\P\\P\\P\\z.jpg"};
  // In the first case, C:\AN\P\P goes into C:\AN, where C:\AN\P has its name and holds it. Replace
  // leaves it out, and keep both names it P (2).
  struct Case {
    const char* name;
    std::vector<std::wstring> disk;
    std::wstring dest;
    std::vector<std::wstring> sources;
    std::vector<std::wstring> collisions;
    // The plans for a move and for a copy: replace, then keep both.
    std::vector<std::wstring> moveReplace, moveKeepBoth, copyReplace, copyKeepBoth;
  } cases[] = {
      {"a folder into its own parent's parent, where its parent has its name", nested,
       L"C:\\AN\\", {L"C:\\AN\\P\\P"}, {L"C:\\AN\\P\\P"},
       {L"left out C:\\AN\\P\\P: " + kHoldsIt}, {L"C:\\AN\\P\\P > C:\\AN\\P (2)"},
       {L"left out C:\\AN\\P\\P: " + kHoldsIt}, {L"C:\\AN\\P\\P > C:\\AN\\P (2)"}},
      {"the same, its names in other case", nested, L"c:\\an", {L"c:\\an\\p\\p\\"},
       {L"c:\\an\\p\\p\\"}, {L"left out c:\\an\\p\\p\\: " + kHoldsIt},
       {L"c:\\an\\p\\p\\ > c:\\an\\p (2)"}, {L"left out c:\\an\\p\\p\\: " + kHoldsIt},
       {L"c:\\an\\p\\p\\ > c:\\an\\p (2)"}},
      {"a folder into an ancestor whose child of that name holds it deeper",
       {L"D C:\\A", L"D C:\\A\\f", L"D C:\\A\\f\\g", L"D C:\\A\\f\\g\\f", L"F C:\\A\\f\\g\\f\\x"},
       L"C:\\A\\", {L"C:\\A\\f\\g\\f"}, {L"C:\\A\\f\\g\\f"},
       {L"left out C:\\A\\f\\g\\f: " + kHoldsIt}, {L"C:\\A\\f\\g\\f > C:\\A\\f (2)"},
       {L"left out C:\\A\\f\\g\\f: " + kHoldsIt}, {L"C:\\A\\f\\g\\f > C:\\A\\f (2)"}},
      {"a merge whose folder there holds another source",
       {L"D C:\\d\\f", L"F C:\\d\\f\\x.txt", L"D C:\\s\\f", L"F C:\\s\\f\\x.txt"}, L"C:\\d\\",
       {L"C:\\s\\f", L"C:\\d\\f\\x.txt"}, {L"C:\\s\\f"},
       {L"C:\\d\\f\\x.txt > C:\\d\\x.txt", L"left out C:\\s\\f: " + HoldsAnother(true)},
       {L"C:\\s\\f > C:\\d\\f (2)", L"C:\\d\\f\\x.txt > C:\\d\\x.txt"},
       {L"C:\\d\\f\\x.txt > C:\\d\\x.txt", L"left out C:\\s\\f: " + HoldsAnother(false)},
       {L"C:\\s\\f > C:\\d\\f (2)", L"C:\\d\\f\\x.txt > C:\\d\\x.txt"}},
      {"a file whose namesake there is a source too",
       {L"F C:\\s\\a.txt", L"F C:\\d\\A.TXT"}, L"C:\\d\\", {L"C:\\s\\a.txt", L"C:\\d\\A.TXT"},
       {L"C:\\s\\a.txt"}, {L"left out C:\\s\\a.txt: " + IsASource(true)},
       {L"C:\\s\\a.txt > C:\\d\\a (2).txt"},
       {L"C:\\d\\A.TXT > C:\\d\\A (2).TXT", L"left out C:\\s\\a.txt: " + IsASource(false)},
       {L"C:\\s\\a.txt > C:\\d\\a (2).txt", L"C:\\d\\A.TXT > C:\\d\\A (3).TXT"}},
      {"a folder into a folder inside it", {L"D C:\\s", L"D C:\\s\\in", L"F C:\\s\\a"},
       L"C:\\S\\IN\\", {L"C:\\s", L"C:\\s\\a"}, {},
       {L"C:\\s\\a > C:\\S\\IN\\a", L"left out C:\\s: " + IntoItself(true)}, {},
       {L"C:\\s\\a > C:\\S\\IN\\a", L"left out C:\\s: " + IntoItself(false)}, {}},
      {"case alone: a file onto a file, and inside a merged folder",
       {L"F C:\\s\\Readme.TXT", L"F C:\\d\\README.txt", L"D C:\\s\\f", L"F C:\\s\\f\\Notes.Txt",
        L"D C:\\d\\F", L"F C:\\d\\F\\NOTES.TXT"},
       L"C:\\d\\", {L"C:\\s\\Readme.TXT", L"C:\\s\\f"}, {L"C:\\s\\Readme.TXT", L"C:\\s\\f"},
       {L"C:\\s\\Readme.TXT > C:\\d\\Readme.TXT replacing",
        L"C:\\s\\f\\Notes.Txt > C:\\d\\f\\Notes.Txt replacing", L"remove C:\\s\\f if empty"},
       {L"C:\\s\\Readme.TXT > C:\\d\\Readme (2).TXT", L"C:\\s\\f > C:\\d\\f (2)"},
       {L"C:\\s\\Readme.TXT > C:\\d\\Readme.TXT replacing",
        L"C:\\s\\f\\Notes.Txt > C:\\d\\f\\Notes.Txt replacing"},
       {L"C:\\s\\Readme.TXT > C:\\d\\Readme (2).TXT", L"C:\\s\\f > C:\\d\\f (2)"}},
      {"case alone among a merged folder's own items",
       {L"D C:\\s\\f", L"F C:\\s\\f\\A.txt", L"F C:\\s\\f\\a.TXT", L"D C:\\s\\f\\Sub",
        L"F C:\\s\\f\\Sub\\1", L"D C:\\s\\f\\sub", L"F C:\\s\\f\\sub\\1", L"D C:\\d\\f",
        L"F C:\\d\\f\\A (2).txt"},
       L"C:\\d\\", {L"C:\\s\\f"}, {L"C:\\s\\f"},
       {L"C:\\s\\f\\A.txt > C:\\d\\f\\A.txt", L"C:\\s\\f\\Sub > C:\\d\\f\\Sub",
        L"C:\\s\\f\\a.TXT > C:\\d\\f\\a (3).TXT", L"C:\\s\\f\\sub > C:\\d\\f\\sub (2)",
        L"remove C:\\s\\f if empty"},
       {L"C:\\s\\f > C:\\d\\f (2)"},
       {L"C:\\s\\f\\A.txt > C:\\d\\f\\A.txt", L"C:\\s\\f\\Sub > C:\\d\\f\\Sub",
        L"C:\\s\\f\\a.TXT > C:\\d\\f\\a (3).TXT", L"C:\\s\\f\\sub > C:\\d\\f\\sub (2)"},
       {L"C:\\s\\f > C:\\d\\f (2)"}},
  };
  // The same case is planned twice, once moved and once copied. The expected plans differ only
  // where the case gives them apart.
  for (const Case& k : cases)
    for (const bool move : {true, false}) {
      SCOPED_TRACE(testing::Message() << k.name << (move ? ", moved" : ", copied"));
      const FakeDisk disk(k.disk);
      const varnello::TransferPlanner planner(disk, move, k.dest, k.sources);
      // The collisions do not depend on whether the items are moved or copied.
      EXPECT_EQ(planner.Collisions(), k.collisions);
      const varnello::TransferPlan replace = planner.Plan(CollisionAnswer::Replace);
      const varnello::TransferPlan keepBoth = planner.Plan(CollisionAnswer::KeepBoth);
      EXPECT_EQ(Lines(replace), move ? k.moveReplace : k.copyReplace);
      // Cases with no collisions, such as "a folder into a folder inside it", give empty keep-both
      // plans and are held to the replace plan instead.
      EXPECT_EQ(Lines(keepBoth), k.collisions.empty() ? Lines(replace)
                                 : move               ? k.moveKeepBoth
                                                      : k.copyKeepBoth);
      // Whatever the plan, no target is a source that goes, nor lies inside one.
      for (const varnello::TransferPlan* plan : {&replace, &keepBoth}) {
        std::vector<std::wstring> going;
        for (const auto& s : k.sources)
          if (std::none_of(plan->Refused.begin(), plan->Refused.end(),
                           [&](const varnello::RefusedItem& r) { return r.Path == s; }))
            going.push_back(s);
        // For example, in "a folder into a folder inside it" only C:\s\a goes, and C:\S\IN\a does
        // not lie inside it.
        for (const auto& item : plan->Items)
          for (const auto& s : going)
            EXPECT_FALSE(Within(item.Target, s)) << Narrow(item.Target) << " in " << Narrow(s);
      }
    }
}

// Folders holding links to themselves, as a user profile holds links to its own folders: with
// two such links in each of two folders merged, following them was a walk of 2^40 folders, and
// a merge went on through the links to files outside what was chosen. A link is one item:
// planned whole where its name is free, and never merged, replaced or put in another's place.
TEST(TransferPlan, ALinkToAFolderIsOneItemAndNoWalkGoesThroughIt) {
  // Both links lead back to C:\s\f, so any walk through them finds the same folder twice at every
  // level.
  const std::vector<std::wstring> looped = {
      L"D C:\\s\\f",         L"F C:\\s\\f\\a.txt",    L"L C:\\s\\f\\up>C:\\s\\f",
      L"L C:\\s\\f\\up2>C:\\s\\f", L"D C:\\s\\f\\sub", L"F C:\\s\\f\\sub\\b.txt"};
  // Puts the shared lines first and the case's lines after them, so a case line for the same path
  // replaces the shared one.
  auto with = [&](std::vector<std::wstring> more) {
    more.insert(more.begin(), looped.begin(), looped.end());
    return more;
  };
  // Each case runs for a move and for a copy, with the same expected lines apart from the folders
  // to remove.
  struct Case {
    const char* name;
    std::vector<std::wstring> disk;
    std::wstring dest;
    std::vector<std::wstring> sources, collisions;
    // For a move; a copy plans the same without the folders to remove.
    std::vector<std::wstring> replace, keepBoth;
    std::wstring noReplace;  // what the question says of Replace
  } cases[] = {
      {"merged with a folder holding the same links",
       with({L"D C:\\d\\f", L"F C:\\d\\f\\old.txt", L"L C:\\d\\f\\up>C:\\d\\f",
             L"L C:\\d\\f\\up2>C:\\d\\f", L"D C:\\d\\f\\sub"}),
       L"C:\\d\\", {L"C:\\s\\f"}, {L"C:\\s\\f"},
       {L"C:\\s\\f\\a.txt > C:\\d\\f\\a.txt", L"C:\\s\\f\\sub\\b.txt > C:\\d\\f\\sub\\b.txt",
        L"left out C:\\s\\f\\up: " + kLinkThere, L"left out C:\\s\\f\\up2: " + kLinkThere,
        L"remove C:\\s\\f\\sub if empty", L"remove C:\\s\\f if empty"},
       {L"C:\\s\\f > C:\\d\\f (2)"}, L""},
      {"merged with a folder whose links are folders there",
       with({L"D C:\\d\\f", L"D C:\\d\\f\\up", L"F C:\\d\\f\\up\\a.txt", L"D C:\\d\\f\\up2"}),
       L"C:\\d\\", {L"C:\\s\\f"}, {L"C:\\s\\f"},
       {L"C:\\s\\f\\a.txt > C:\\d\\f\\a.txt", L"C:\\s\\f\\sub > C:\\d\\f\\sub",
        L"left out C:\\s\\f\\up: " + kIsLink, L"left out C:\\s\\f\\up2: " + kIsLink,
        L"remove C:\\s\\f if empty"},
       {L"C:\\s\\f > C:\\d\\f (2)"}, L""},
      {"merged where the folder there has no such names: the links go whole",
       with({L"D C:\\d\\f"}), L"C:\\d\\", {L"C:\\s\\f"}, {L"C:\\s\\f"},
       {L"C:\\s\\f\\a.txt > C:\\d\\f\\a.txt", L"C:\\s\\f\\sub > C:\\d\\f\\sub",
        L"C:\\s\\f\\up > C:\\d\\f\\up", L"C:\\s\\f\\up2 > C:\\d\\f\\up2",
        L"remove C:\\s\\f if empty"},
       {L"C:\\s\\f > C:\\d\\f (2)"}, L""},
      {"a folder merged where a link there has its name",
       with({L"D C:\\d\\f", L"D C:\\e", L"F C:\\e\\b.txt", L"L C:\\d\\f\\sub>C:\\e"}), L"C:\\d\\",
       {L"C:\\s\\f"}, {L"C:\\s\\f"},
       {L"C:\\s\\f\\a.txt > C:\\d\\f\\a.txt", L"C:\\s\\f\\up > C:\\d\\f\\up",
        L"C:\\s\\f\\up2 > C:\\d\\f\\up2", L"left out C:\\s\\f\\sub: " + kLinkThere,
        L"remove C:\\s\\f if empty"},
       {L"C:\\s\\f > C:\\d\\f (2)"}, L""},
      {"a link onto a folder of its name", with({L"D C:\\d\\up", L"F C:\\d\\up\\keep.txt"}),
       L"C:\\d\\", {L"C:\\s\\f\\up"}, {L"C:\\s\\f\\up"},
       {L"left out C:\\s\\f\\up: " + kIsLink}, {L"C:\\s\\f\\up > C:\\d\\up (2)"}, kIsLink},
      {"a folder onto a link of its name", with({L"L C:\\d\\f>C:\\s\\f\\sub"}), L"C:\\d\\",
       {L"C:\\s\\f"}, {L"C:\\s\\f"}, {L"left out C:\\s\\f: " + kLinkThere},
       {L"C:\\s\\f > C:\\d\\f (2)"}, kLinkThere},
      {"a folder holding links where its name is free", looped, L"C:\\d\\", {L"C:\\s\\f"}, {},
       {L"C:\\s\\f > C:\\d\\f"}, {L"C:\\s\\f > C:\\d\\f"}, L""},
      {"a link where its name is free", looped, L"C:\\d\\", {L"C:\\s\\f\\up"}, {},
       {L"C:\\s\\f\\up > C:\\d\\up"}, {L"C:\\s\\f\\up > C:\\d\\up"}, L""},
  };
  for (const Case& k : cases)
    for (const bool move : {true, false}) {
      SCOPED_TRACE(testing::Message() << k.name << (move ? ", moved" : ", copied"));
      // Each run needs a fresh disk, since the count that Asked returns and the paths that
      // ThroughLinks returns both build up across calls.
      const FakeDisk disk(k.disk);
      const varnello::TransferPlanner planner(disk, move, k.dest, k.sources);
      EXPECT_EQ(planner.Collisions(), k.collisions);
      // An empty NoReplace means Replace can do something. For a link onto a folder of its name it
      // carries the kIsLink reason.
      EXPECT_EQ(planner.Facts(k.collisions).NoReplace, k.noReplace);
      // For a copy the sources stay, so every line starting with "remove " is dropped. rfind at
      // position 0 tests only for that prefix.
      auto forCopy = [&](std::vector<std::wstring> lines) {
        if (!move)
          lines.erase(std::remove_if(lines.begin(), lines.end(),
                                     [](const std::wstring& l) {
                                       return l.rfind(L"remove ", 0) == 0;
                                     }),
                      lines.end());
        return lines;
      };
      EXPECT_EQ(Lines(planner.Plan(CollisionAnswer::Replace)), forCopy(k.replace));
      EXPECT_EQ(Lines(planner.Plan(CollisionAnswer::KeepBoth)), forCopy(k.keepBoth));
      // gtest evaluates the streamed message only when the check fails, so front() is reached only
      // when the list is not empty.
      EXPECT_TRUE(disk.ThroughLinks().empty()) << Narrow(disk.ThroughLinks().front());
      // Even with the looping links the planner asks fewer than 200 questions. A walk through them
      // would have run into the 5000 budget instead.
      EXPECT_LT(disk.Asked(), 200u);
    }
}

// What the question is told: whether Replace can do anything at all and, when not, why; whether
// replacing merges folders; whether an item clashes only with another being copied with it.
TEST(TransferPlan, TheQuestionOffersReplaceOnlyWhereItCanWork) {
  // C:\p\nest holds namesakes of C:\p's items with the other kind (item, x), the same kind (y, z),
  // and p, the name of its own grandparent. C:\q holds two names that differ only in case.
  const std::vector<std::wstring> disk = {
      L"D C:\\p",           L"D C:\\p\\nest",      L"D C:\\p\\nest\\item", L"F C:\\p\\item",
      L"F C:\\p\\nest\\x",  L"D C:\\p\\x",         L"F C:\\p\\nest\\y",    L"F C:\\p\\y",
      L"D C:\\p\\nest\\p",  L"D C:\\p\\nest\\z",   L"F C:\\p\\nest\\z\\w",   L"D C:\\p\\z",
      L"D C:\\q",
      L"F C:\\q\\Twin.txt", L"F C:\\q\\twin.txt"};
  // Every case is a move. A text is given only where the question's wording is under test.
  struct Case {
    const char* name;
    std::wstring dest;
    std::vector<std::wstring> sources;
    bool merges, withEachOther;
    std::wstring noReplace;
    std::wstring text;  // the question, for a move; empty: not checked
  } cases[] = {
      {"a folder moved into its parent, onto a file", L"C:\\p\\", {L"C:\\p\\nest\\item"}, false,
       false, kFileThere,
       L"The folder C:\\p\\ already holds an item named \"item\".\r\n\r\nReplace is not offered: "
       L"a file of this name is already there, and a folder cannot replace a file.\r\n\r\nKeep "
       L"both (the moved item under a new name), or cancel?"},
      {"a folder onto a file and a file onto a folder", L"C:\\p\\",
       {L"C:\\p\\nest\\item", L"C:\\p\\nest\\x"}, false, false, kFileThere,
       L"The folder C:\\p\\ already holds 2 items with the names of items being moved, the first "
       L"\"item\".\r\n\r\nReplace is not offered: none of them can be replaced. \"item\": A file "
       L"of this name is already there, and a folder cannot replace a file.\r\n\r\nKeep both "
       L"(the moved items under new names), or cancel?"},
      {"a folder onto a file beside a file onto a file", L"C:\\p\\",
       {L"C:\\p\\nest\\item", L"C:\\p\\nest\\y"}, false, false, L"", L""},
      {"a folder onto a folder beside a file onto a folder", L"C:\\p\\",
       {L"C:\\p\\nest\\x", L"C:\\p\\nest\\z"}, true, false, L"", L""},
      {"a folder merged with the folder that holds it", L"C:\\", {L"C:\\p\\nest\\p"}, false,
       false,
       L"It lies inside the folder of the same name it would be merged with, so the two cannot "
       L"be merged.",
       L""},
      {"names that differ in case alone, into a folder that has neither", L"C:\\p\\",
       {L"C:\\q\\Twin.txt", L"C:\\q\\twin.txt"}, false, true, NameGiven(true),
       L"Another item being moved into the folder C:\\p\\ has the name \"twin.txt\", or one that "
       L"differs from it in case alone, which is the same name there.\r\n\r\nReplace is not "
       L"offered: another item being moved here has this name (names that differ in case alone "
       L"are one name), and the one cannot replace the other.\r\n\r\nKeep both (the moved item "
       L"under a new name), or cancel?"},
  };
  // "a folder onto a file beside a file onto a file" shows that one item Replace can handle, y, is
  // enough for NoReplace to stay empty. With item alone, NoReplace gives the file-there reason.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const FakeDisk fake(disk);
    const varnello::TransferPlanner planner(fake, true, k.dest, k.sources);
    // The facts are built from the planner's own collisions, and they must carry the same list
    // back.
    const varnello::CollisionFacts facts = planner.Facts(planner.Collisions());
    EXPECT_EQ(facts.Collisions, planner.Collisions());
    EXPECT_EQ(facts.MergesFolders, k.merges);
    // Only the Twin.txt and twin.txt case clashes among its own sources. The question then names
    // the second name, "twin.txt".
    EXPECT_EQ(facts.WithEachOther, k.withEachOther);
    EXPECT_EQ(facts.NoReplace, k.noReplace);
    if (!k.text.empty()) {
      EXPECT_EQ(varnello::CollisionQuestionText(facts), k.text);
    }
    // Where Replace is offered, it replaces something.
    if (facts.NoReplace.empty()) {
      EXPECT_FALSE(planner.Plan(CollisionAnswer::Replace).Items.empty());
    }
  }
}

}  // namespace
