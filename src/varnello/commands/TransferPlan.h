#pragma once
// What a copy or move into a folder hands the shell, decided before the shell is called. The
// shell cannot be trusted with a destination that exists: here it moves over a file without
// asking, puts a folder inside the folder it was to merge with, and even replaces a file with a
// folder. So every item is looked at first: an item the shell cannot take is left out with its
// reason, a move into the item's own folder is nothing to do, a copy there gets a free name,
// and the items whose names are taken in the destination are collected for one question. Only
// after the answer is each item given an explicit destination: the taken name itself (replace;
// folders are merged item by item, never handed over whole), a free name (keep both), or
// nothing (cancel). No target is ever a source of the same operation or lies inside one: a
// replace or merge that would write over what is still to be moved or copied is left out.
// Names are compared blind to case, as Windows does: two sources of one name clash with each
// other as with a name taken there. A link to a folder is one item: no walk goes through it,
// nothing is merged into or through it, and it never replaces nor is replaced. Pure: the file
// system is reached only through `ItemProbe`.
#include <functional>
#include <string>
#include <vector>

namespace varnello {

// A link is a link to a folder (a junction or symbolic link): one item, never walked.
enum class ItemKind { None, File, Folder, Link };

class ItemProbe {
 public:
  virtual ~ItemProbe() = default;
  virtual ItemKind Kind(const std::wstring& path) const = 0;
  // The names in a folder.
  virtual std::vector<std::wstring> Children(const std::wstring& folder) const = 0;
  // Whether two folder paths name the same folder.
  virtual bool SameFolder(const std::wstring& a, const std::wstring& b) const = 0;
  // Whether `path` is `folder` itself or lies inside it.
  virtual bool Holds(const std::wstring& folder, const std::wstring& path) const = 0;
};

// The probe of the real file system.
const ItemProbe& DiskProbe();

// `name` when `taken` says it is free, else "name (2).ext", "name (3).ext", ... (a folder's
// name is numbered at its end).
std::wstring FreeNameAmong(const std::wstring& name, bool isFolder,
                           const std::function<bool(const std::wstring&)>& taken);

// Why the shell cannot take an item of this name; empty when it can.
std::wstring NameTheShellRefuses(const std::wstring& name);

enum class CollisionAnswer { Replace, KeepBoth, Cancel };

struct PlannedItem {
  std::wstring Source, Target;
  bool Replaces = false;  // the target is there and the user said to replace it
};

struct RefusedItem {
  std::wstring Path, Reason;
};

struct TransferPlan {
  std::vector<PlannedItem> Items;  // for the shell, in order
  std::vector<RefusedItem> Refused;
  // Source folders whose contents were merged into a folder of the same name by a move: each is
  // removed afterwards when the move left it empty. Deepest first.
  std::vector<std::wstring> MergedAway;
  bool Replaces() const;
};

// What the question about some of the colliding items says.
struct CollisionFacts {
  bool Move = false;
  std::wstring Destination;
  std::vector<std::wstring> Collisions;  // the sources, in order
  bool MergesFolders = false;  // replacing merges a folder with the folder of its name there
  bool WithEachOther = false;  // one clashes only with another item of the operation
  // Why the first cannot be replaced, when replacing can do nothing for any of them; else empty.
  std::wstring NoReplace;
};

class TransferPlanner {
 public:
  // `destFolder` ends with a backslash; `move` plans a move, else a copy.
  TransferPlanner(const ItemProbe& probe, bool move, std::wstring destFolder,
                  const std::vector<std::wstring>& sources);

  // The sources whose names the destination already holds, in order.
  std::vector<std::wstring> Collisions() const;
  // Whether a colliding source and what is there are both folders (replacing merges them).
  bool MergesFolders() const;
  // What the question about `collisions` (some of `Collisions()`) says.
  CollisionFacts Facts(const std::vector<std::wstring>& collisions) const;
  // The explicit destinations for the answer (any answer when nothing collides); Cancel plans
  // nothing at all.
  TransferPlan Plan(CollisionAnswer answer) const;

 private:
  enum class Road { Refused, Nothing, Free, Plain, Collides };
  struct Entry {
    std::wstring Source, Name, Reason;
    std::wstring NoReplace;  // why replacing (or merging) would write over a source's item
    bool InDest = false;     // the item is in the destination already
    bool NameGiven = false;  // an earlier source goes to this name
    ItemKind SourceKind = ItemKind::None, TargetKind = ItemKind::None;
    Road Way = Road::Plain;
  };
  // Why replacing `e`'s namesake in the destination would write over a source; empty when not.
  std::wstring ReplaceOverwritesSource(const Entry& e,
                                       const std::vector<std::wstring>& sourceFolders) const;
  // Why replacing cannot work for `e`; empty when it can.
  std::wstring ReplaceRefusal(const Entry& e) const;
  // Replacing `source` by `target`, both folders: their items one by one.
  void Merge(const std::wstring& source, const std::wstring& target, TransferPlan& plan) const;

  const ItemProbe& probe_;
  bool move_;
  std::wstring dest_;
  std::vector<Entry> entries_;
};

}  // namespace varnello
