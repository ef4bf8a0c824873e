#include "commands/TransferPlan.h"

#include <windows.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "commands/FileOperations.h"
#include "toolkit/PathText.h"
#include "toolkit/Text.h"

namespace varnello {

namespace {

class RealProbe final : public ItemProbe {
 public:
  ItemKind Kind(const std::wstring& path) const override {
    const DWORD a = GetFileAttributesW(tk::LongPathForm(path).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return ItemKind::None;
    if ((a & FILE_ATTRIBUTE_DIRECTORY) == 0) return ItemKind::File;
    // A junction or symbolic link, and under Wine a Linux link to a folder, is a reparse point.
    return (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? ItemKind::Link : ItemKind::Folder;
  }
  std::vector<std::wstring> Children(const std::wstring& folder) const override {
    return NamesIn(RemoveRightSlash(folder));
  }
  bool SameFolder(const std::wstring& a, const std::wstring& b) const override {
    return SamePath(a, b);
  }
  bool Holds(const std::wstring& folder, const std::wstring& path) const override {
    return IsSameOrBelow(folder, path);
  }
};

std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
  return tk::AddTrailingBackslash(folder) + name;
}

bool HasName(const std::vector<std::wstring>& names, const std::wstring& name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::wstring& n) { return tk::SameText(n, name); });
}

// Why an item of kind `from` cannot replace one of kind `there`; empty when it can. A link is
// never merged with, nor walked through: the files behind it are outside what was chosen.
std::wstring KindRefusal(ItemKind from, ItemKind there) {
  if (there == ItemKind::Link)
    return L"The item of this name that is already there is a link to a folder, which is "
           L"neither replaced nor merged with.";
  if (from == ItemKind::Link)
    return L"It is a link to a folder, which neither replaces the item of this name that is "
           L"already there nor is merged with it.";
  if (from == there) return {};
  return there == ItemKind::Folder
             ? L"A folder of this name is already there, and a file cannot replace a folder."
             : L"A file of this name is already there, and a folder cannot replace a file.";
}

bool FolderLike(ItemKind kind) { return kind == ItemKind::Folder || kind == ItemKind::Link; }

}  // namespace

const ItemProbe& DiskProbe() {
  static const RealProbe probe;
  return probe;
}

std::wstring FreeNameAmong(const std::wstring& name, bool isFolder,
                           const std::function<bool(const std::wstring&)>& taken) {
  if (!taken(name)) return name;
  const size_t dot = isFolder ? std::wstring::npos : name.rfind(L'.');
  const bool hasExtension = dot != std::wstring::npos && dot > 0;
  const std::wstring stem = hasExtension ? name.substr(0, dot) : name;
  const std::wstring extension = hasExtension ? name.substr(dot) : std::wstring();
  for (unsigned n = 2;; ++n) {
    std::wstring candidate = stem + L" (" + std::to_wstring(n) + L")" + extension;
    if (!taken(candidate)) return candidate;
  }
}

std::wstring NameTheShellRefuses(const std::wstring& name) {
  const std::wstring problem = NameProblem(name);
  if (problem.empty()) return {};
  // Windows drops a last dot or blank from every path it is given, and reads device names as
  // devices: the shell reaches another item, or none.
  if (!name.empty() && (name.back() == L'.' || name.back() == L' '))
    return L"Its name ends with a dot or a blank, which the system's file operations cannot "
           L"handle.";
  if (problem.find(L"device") != std::wstring::npos)
    return L"Its name is the name of a device, which the system's file operations cannot "
           L"handle.";
  if (name.size() > 255)
    return L"Its name is longer than the system's file operations can handle.";
  return L"Its name holds a character that the system's file operations cannot handle.";
}

bool TransferPlan::Replaces() const {
  return std::any_of(Items.begin(), Items.end(), [](const PlannedItem& i) { return i.Replaces; });
}

TransferPlanner::TransferPlanner(const ItemProbe& probe, bool move, std::wstring destFolder,
                                 const std::vector<std::wstring>& sources)
    : probe_(probe), move_(move), dest_(tk::AddTrailingBackslash(std::move(destFolder))) {
  // The names given to earlier sources of this operation, blind to case.
  std::unordered_set<std::wstring> names;
  for (const auto& source : sources) {
    Entry e;
    e.Source = source;
    e.Name = NameOf(source);
    e.SourceKind = probe_.Kind(source);
    if (IsDriveRoot(source)) {
      e.Way = Road::Refused;
      e.Reason = L"A whole drive cannot be copied or moved as one item.";
    } else if (e.Reason = NameTheShellRefuses(e.Name); !e.Reason.empty()) {
      e.Way = Road::Refused;
    } else if (e.SourceKind == ItemKind::None) {
      e.Way = Road::Refused;
      e.Reason = L"It is no longer there.";
    } else if (FolderLike(e.SourceKind) && probe_.Holds(source, dest_)) {
      e.Way = Road::Refused;
      e.Reason = std::wstring(L"A folder cannot be ") + (move_ ? L"moved" : L"copied") +
                 L" into itself or into a folder inside it.";
    } else if (probe_.SameFolder(GetFolderPath(RemoveRightSlash(source)), dest_)) {
      // Moved into its own folder an item stays as it is; copied there it gets a free name.
      e.InDest = true;
      e.Way = move_ ? Road::Nothing : Road::Free;
    } else {
      e.TargetKind = probe_.Kind(dest_ + e.Name);
      // A second source of a name (or of one that differs in case alone, as a disk that tells
      // case apart allows) clashes with the first as with an item there: never dropped.
      e.NameGiven = names.count(tk::SameTextKey(e.Name)) != 0;
      e.Way = e.TargetKind == ItemKind::None && !e.NameGiven ? Road::Plain : Road::Collides;
    }
    if (e.Way != Road::Refused && e.Way != Road::Nothing) names.insert(tk::SameTextKey(e.Name));
    entries_.push_back(std::move(e));
  }
  // The folders the sources lie in, once each: usually one, so the checks below stay cheap.
  std::vector<std::wstring> folders;
  for (const Entry& e : entries_)
    if (e.Way != Road::Refused)
      if (std::wstring f = GetFolderPath(RemoveRightSlash(e.Source)); !HasName(folders, f))
        folders.push_back(std::move(f));
  for (Entry& e : entries_)
    if (e.Way == Road::Collides) e.NoReplace = ReplaceOverwritesSource(e, folders);
}

std::wstring TransferPlanner::ReplaceOverwritesSource(
    const Entry& e, const std::vector<std::wstring>& sourceFolders) const {
  const std::wstring done = move_ ? L"moved" : L"copied";
  for (const Entry& other : entries_)
    if (other.InDest && tk::SameText(other.Name, e.Name))
      return L"The item of this name that is already there is being " + done +
             L" itself, so it cannot be replaced.";
  if (e.NameGiven)
    return L"Another item being " + done + L" here has this name (names that differ in case "
           L"alone are one name), and the one cannot replace the other.";
  if (e.SourceKind != ItemKind::Folder || e.TargetKind != ItemKind::Folder) return {};
  // Merging writes inside the folder there: into the source itself when that folder holds it,
  // and the shell would move a file over one it has yet to move.
  const std::wstring target = dest_ + e.Name;
  for (const auto& folder : sourceFolders) {
    if (!probe_.Holds(target, folder)) continue;
    if (probe_.Holds(target, e.Source))
      return L"It lies inside the folder of the same name it would be merged with, so the two "
             L"cannot be merged.";
    return L"The folder of the same name that is already there holds another item being " +
           done + L", so the two cannot be merged.";
  }
  return {};
}

std::vector<std::wstring> TransferPlanner::Collisions() const {
  std::vector<std::wstring> out;
  for (const Entry& e : entries_)
    if (e.Way == Road::Collides) out.push_back(e.Source);
  return out;
}

std::wstring TransferPlanner::ReplaceRefusal(const Entry& e) const {
  return e.NoReplace.empty() ? KindRefusal(e.SourceKind, e.TargetKind) : e.NoReplace;
}

CollisionFacts TransferPlanner::Facts(const std::vector<std::wstring>& collisions) const {
  CollisionFacts facts;
  facts.Move = move_;
  facts.Destination = dest_;
  facts.Collisions = collisions;
  bool replaceable = false, first = true;
  for (const auto& source : collisions) {
    const auto e = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) {
      return x.Way == Road::Collides && x.Source == source;
    });
    if (e == entries_.end()) continue;
    std::wstring refusal = ReplaceRefusal(*e);
    if (refusal.empty()) {
      replaceable = true;
      facts.MergesFolders |= e->SourceKind == ItemKind::Folder;
    }
    if (e->NameGiven && e->TargetKind == ItemKind::None) facts.WithEachOther = true;
    if (first) facts.NoReplace = std::move(refusal);
    first = false;
  }
  if (replaceable) facts.NoReplace.clear();
  return facts;
}

bool TransferPlanner::MergesFolders() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) {
    return e.Way == Road::Collides && e.SourceKind == ItemKind::Folder &&
           e.TargetKind == ItemKind::Folder;
  });
}

TransferPlan TransferPlanner::Plan(CollisionAnswer answer) const {
  TransferPlan plan;
  if (answer == CollisionAnswer::Cancel) return plan;
  // Names that items keep are theirs: a free name is never one of them.
  std::vector<std::wstring> given;
  for (const Entry& e : entries_)
    if (e.Way == Road::Plain || (e.Way == Road::Collides && answer == CollisionAnswer::Replace))
      given.push_back(e.Name);
  auto taken = [&](const std::wstring& name) {
    return std::any_of(given.begin(), given.end(),
                       [&](const std::wstring& g) { return tk::SameText(g, name); }) ||
           probe_.Kind(dest_ + name) != ItemKind::None;
  };
  auto freeCopy = [&](const Entry& e) {
    const std::wstring name = FreeNameAmong(e.Name, FolderLike(e.SourceKind), taken);
    plan.Items.push_back({e.Source, dest_ + name, false});
    given.push_back(name);
  };
  for (const Entry& e : entries_) {
    switch (e.Way) {
      case Road::Refused:
        plan.Refused.push_back({e.Source, e.Reason});
        break;
      case Road::Nothing:
        break;
      case Road::Plain:
        plan.Items.push_back({e.Source, dest_ + e.Name, false});
        break;
      case Road::Free:
        freeCopy(e);
        break;
      case Road::Collides:
        if (answer == CollisionAnswer::KeepBoth) {
          freeCopy(e);
        } else if (std::wstring refusal = ReplaceRefusal(e); !refusal.empty()) {
          plan.Refused.push_back({e.Source, std::move(refusal)});
        } else if (e.SourceKind == ItemKind::File) {
          plan.Items.push_back({e.Source, dest_ + e.Name, true});
        } else {
          Merge(RemoveRightSlash(e.Source), dest_ + e.Name, plan);
        }
        break;
    }
  }
  return plan;
}

void TransferPlanner::Merge(const std::wstring& source, const std::wstring& target,
                            TransferPlan& plan) const {
  std::unordered_set<std::wstring> placed;  // names this merge gives in `target`, blind to case
  auto isPlaced = [&](const std::wstring& n) { return placed.count(tk::SameTextKey(n)) != 0; };
  for (const auto& name : probe_.Children(source)) {
    const std::wstring from = Joined(source, name), to = Joined(target, name);
    if (std::wstring reason = NameTheShellRefuses(name); !reason.empty()) {
      plan.Refused.push_back({from, std::move(reason)});
      continue;
    }
    const ItemKind fromKind = probe_.Kind(from), toKind = probe_.Kind(to);
    if (fromKind == ItemKind::None) {
      plan.Refused.push_back({from, L"It is no longer there."});
      continue;
    }
    if (isPlaced(name)) {
      // A name that differs from an earlier one in case alone (possible on a disk that tells
      // them apart) is the same name here: the merge was agreed to, so it is kept beside the
      // first under a free name.
      const std::wstring free = FreeNameAmong(name, FolderLike(fromKind),
                                              [&](const std::wstring& n) {
                                                return isPlaced(n) ||
                                                       probe_.Kind(Joined(target, n)) !=
                                                           ItemKind::None;
                                              });
      plan.Items.push_back({from, Joined(target, free), false});
      placed.insert(tk::SameTextKey(free));
      continue;
    }
    placed.insert(tk::SameTextKey(name));
    if (toKind == ItemKind::None) {
      plan.Items.push_back({from, to, false});  // a link goes as one item
    } else if (std::wstring refusal = KindRefusal(fromKind, toKind); !refusal.empty()) {
      plan.Refused.push_back({from, std::move(refusal)});
    } else if (fromKind == ItemKind::File) {
      plan.Items.push_back({from, to, true});
    } else {
      Merge(from, to, plan);
    }
  }
  if (move_) plan.MergedAway.push_back(source);
}

}  // namespace varnello
