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

std::string Narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s += static_cast<char>(c < 128 ? c : '?');
  return s;
}

// A disk given as "D path" (folder) and "F path" (file) lines. Like Wine's on a Linux disk, it
// keeps names as given (two may differ in case alone) and finds a path blind to case when no
// name matches exactly.
class FakeDisk final : public varnello::ItemProbe {
 public:
  explicit FakeDisk(const std::vector<std::wstring>& lines) {
    for (const auto& l : lines) items_[l.substr(2)] = l[0] == L'D';
  }
  ItemKind Kind(const std::wstring& path) const override {
    const std::wstring p = varnello::RemoveRightSlash(path);
    auto it = items_.find(p);
    if (it == items_.end())
      it = std::find_if(items_.begin(), items_.end(),
                        [&](const auto& item) { return tk::SameText(item.first, p); });
    if (it == items_.end()) return ItemKind::None;
    return it->second ? ItemKind::Folder : ItemKind::File;
  }
  std::vector<std::wstring> Children(const std::wstring& folder) const override {
    std::vector<std::wstring> names;
    const std::wstring parent = varnello::RemoveRightSlash(folder) + L"\\";
    for (const auto& [path, isFolder] : items_)
      if (path.size() > parent.size() && tk::SameText(path.substr(0, parent.size()), parent) &&
          path.find(L'\\', parent.size()) == std::wstring::npos)
        names.push_back(path.substr(parent.size()));
    return names;
  }
  bool SameFolder(const std::wstring& a, const std::wstring& b) const override {
    return tk::SameText(varnello::RemoveRightSlash(a), varnello::RemoveRightSlash(b));
  }
  bool Holds(const std::wstring& folder, const std::wstring& path) const override {
    const std::wstring f = varnello::RemoveRightSlash(folder) + L"\\";
    const std::wstring p = varnello::RemoveRightSlash(path) + L"\\";
    return p.size() >= f.size() && tk::SameText(p.substr(0, f.size()), f);
  }

 private:
  std::map<std::wstring, bool> items_;  // path -> is a folder
};

// A plan as lines: "a > b", "a > b replacing", "left out a: <reason>", "remove a if empty".
std::vector<std::wstring> Lines(const varnello::TransferPlan& plan) {
  std::vector<std::wstring> out;
  for (const auto& i : plan.Items)
    out.push_back(i.Source + L" > " + i.Target + (i.Replaces ? L" replacing" : L""));
  for (const auto& r : plan.Refused) out.push_back(L"left out " + r.Path + L": " + r.Reason);
  for (const auto& m : plan.MergedAway) out.push_back(L"remove " + m + L" if empty");
  return out;
}

const std::wstring kDot = L"Its name ends with a dot or a blank, which the system's file "
                          L"operations cannot handle.";
const std::wstring kDevice = L"Its name is the name of a device, which the system's file "
                             L"operations cannot handle.";
const std::wstring kGone = L"It is no longer there.";
const std::wstring kFolderThere =
    L"A folder of this name is already there, and a file cannot replace a folder.";
const std::wstring kFileThere =
    L"A file of this name is already there, and a folder cannot replace a file.";

TEST(TransferPlan, EachAnswerGivesEveryItemAnExplicitDestination) {
  struct Case {
    const char* name;
    std::vector<std::wstring> disk;
    bool move;
    std::wstring dest;
    std::vector<std::wstring> sources;
    std::vector<std::wstring> collisions;
    bool merges;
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
      {"two sources of one name: the second is kept beside the first",
       {L"F C:\\s1\\x.txt", L"F C:\\s2\\X.txt"}, false, L"C:\\d\\",
       {L"C:\\s1\\x.txt", L"C:\\s2\\X.txt"}, {}, false,
       {L"C:\\s1\\x.txt > C:\\d\\x.txt", L"C:\\s2\\X.txt > C:\\d\\X (2).txt"},
       {L"C:\\s1\\x.txt > C:\\d\\x.txt", L"C:\\s2\\X.txt > C:\\d\\X (2).txt"}},
      {"a merged folder's odd names are left out",
       {L"D C:\\s\\f", L"F C:\\s\\f\\bad.", L"F C:\\s\\f\\good", L"D C:\\d\\f"}, false,
       L"C:\\d", {L"C:\\s\\f"}, {L"C:\\s\\f"}, true,
       {L"C:\\s\\f\\good > C:\\d\\f\\good", L"left out C:\\s\\f\\bad.: " + kDot},
       {L"C:\\s\\f > C:\\d\\f (2)"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const FakeDisk disk(k.disk);
    const varnello::TransferPlanner planner(disk, k.move, k.dest, k.sources);
    EXPECT_EQ(planner.Collisions(), k.collisions);
    EXPECT_EQ(planner.MergesFolders(), k.merges);
    // With nothing colliding every answer plans the same.
    std::vector<std::wstring> keepBoth = k.collisions.empty() ? k.replace : k.keepBoth;
    EXPECT_EQ(Lines(planner.Plan(CollisionAnswer::Replace)), k.replace);
    EXPECT_EQ(Lines(planner.Plan(CollisionAnswer::KeepBoth)), keepBoth);
    EXPECT_TRUE(Lines(planner.Plan(CollisionAnswer::Cancel)).empty());
  }
}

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
  std::vector<std::wstring> lines;
  for (int i = 1; i <= 46; ++i) lines.push_back(L"item " + std::to_wstring(i));
  const std::wstring list = varnello::ShortList(lines);
  std::wstring want;
  for (int i = 1; i <= 9; ++i) want += L"\r\nitem " + std::to_wstring(i);
  EXPECT_EQ(list, want + L"\r\n... and 37 more") << Narrow(list);
  lines.resize(10);
  EXPECT_EQ(varnello::ShortList(lines), want + L"\r\nitem 10");
  EXPECT_EQ(varnello::ShortList({}), L"");
}

// Merges whose folder there is, or holds, a source of the same operation, and names that differ
// in case alone. The shell works down the list in order, so a target that is also a source (or
// lies inside one) would be written before that source has gone: each such item is left out
// with its reason, and keep both still gives a free name.
const std::wstring kHoldsIt =
    L"It lies inside the folder of the same name it would be merged with, so the two cannot be "
    L"merged.";

std::wstring HoldsAnother(bool move) {
  return std::wstring(L"The folder of the same name that is already there holds another item "
                      L"being ") +
         (move ? L"moved" : L"copied") + L", so the two cannot be merged.";
}

std::wstring IsASource(bool move) {
  return std::wstring(L"The item of this name that is already there is being ") +
         (move ? L"moved" : L"copied") + L" itself, so it cannot be replaced.";
}

std::wstring IntoItself(bool move) {
  return std::wstring(L"A folder cannot be ") + (move ? L"moved" : L"copied") +
         L" into itself or into a folder inside it.";
}

// Whether `path` is `folder` or lies inside it, blind to case.
bool Within(const std::wstring& path, const std::wstring& folder) {
  const std::wstring f = varnello::RemoveRightSlash(folder) + L"\\";
  const std::wstring p = varnello::RemoveRightSlash(path) + L"\\";
  return p.size() >= f.size() && tk::SameText(p.substr(0, f.size()), f);
}

TEST(TransferPlan, NoTargetIsASourceOrLiesInsideOne) {
  // AN\P\P holds z.jpg and P\z.jpg; its parent AN\P is the folder of its name in AN.
  const std::vector<std::wstring> nested = {
      L"D C:\\AN", L"D C:\\AN\\P", L"D C:\\AN\\P\\P", L"F C:\\AN\\P\\P\\z.jpg",
      L"D C:\\AN\\P\\P\\P", L"F C:\\AN\\P\\P\\P\\z.jpg"};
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
  for (const Case& k : cases)
    for (const bool move : {true, false}) {
      SCOPED_TRACE(testing::Message() << k.name << (move ? ", moved" : ", copied"));
      const FakeDisk disk(k.disk);
      const varnello::TransferPlanner planner(disk, move, k.dest, k.sources);
      EXPECT_EQ(planner.Collisions(), k.collisions);
      const varnello::TransferPlan replace = planner.Plan(CollisionAnswer::Replace);
      const varnello::TransferPlan keepBoth = planner.Plan(CollisionAnswer::KeepBoth);
      EXPECT_EQ(Lines(replace), move ? k.moveReplace : k.copyReplace);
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
        for (const auto& item : plan->Items)
          for (const auto& s : going)
            EXPECT_FALSE(Within(item.Target, s)) << Narrow(item.Target) << " in " << Narrow(s);
      }
    }
}

}  // namespace
