// The open-folder list and its index by path.
#include "listing/model/ExpandedFolderList.h"

#include "toolkit/Text.h"

namespace zenlo {

// The folding the reads' other path indexes use, so "c:\a" and "C:\A" meet.
std::wstring ExpandedFolderList::KeyOf(const std::wstring& path) { return tk::UpperCase(path); }

bool ExpandedFolderList::Contains(const std::wstring& path) const {
  return index_.count(KeyOf(path)) != 0;
}

bool ExpandedFolderList::Add(const std::wstring& path) {
  // try_emplace makes no index node for a path that is there already, as a replayed one is.
  if (!index_.try_emplace(KeyOf(path), entries_.size()).second) return false;
  entries_.push_back({path, 0});
  return true;
}

void ExpandedFolderList::SetFlag(const std::wstring& path, std::int16_t flag) {
  const auto found = index_.find(KeyOf(path));
  if (found != index_.end()) entries_[found->second].Flag = flag;
}

void ExpandedFolderList::KeepOnly(const std::function<bool(const std::wstring&)>& keep) {
  std::vector<TypeFolderFlag> old;
  old.swap(entries_);
  index_.clear();
  for (auto& entry : old)
    if (keep(entry.Path)) Add(entry.Path);
}

void ExpandedFolderList::Clear() {
  entries_.clear();
  index_.clear();
}

}  // namespace zenlo
