// The open-folder list and its index by path.
#include "listing/model/ExpandedFolderList.h"

#include "toolkit/Text.h"

namespace zenlo {

// The folding the reads' other path indexes use, so "c:\a" and "C:\A" meet.
std::wstring ExpandedFolderList::KeyOf(const std::wstring& path) { return tk::UpperCase(path); }

// Upper-cases ASCII letters in key_'s own storage; at the first unit of 0x80 or above it falls
// back to KeyOf's full folding of the whole path. Example: "c:\a" becomes "C:\A" without a new
// string. The returned reference holds only until the next call.
const std::wstring& ExpandedFolderList::KeyInPlace(const std::wstring& path) {
  key_.assign(path);
  for (wchar_t& c : key_) {
    if (c >= 0x80) return key_ = KeyOf(path);
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
  }
  return key_;
}

bool ExpandedFolderList::Contains(const std::wstring& path) const {
  return index_.count(KeyOf(path)) != 0;
}

bool ExpandedFolderList::Add(const std::wstring& path) {
  const std::wstring& key = KeyInPlace(path);
  // A path already present in any letters changes nothing, so the entry keeps its first spelling.
  if (index_.find(key) != index_.end()) return false;
  // The new entry's position is taken before push_back.
  index_.emplace(key, entries_.size());
  entries_.push_back({path, 0});
  return true;
}

void ExpandedFolderList::SetFlag(const std::wstring& path, std::int16_t flag) {
  const auto found = index_.find(KeyInPlace(path));
  if (found != index_.end()) entries_[found->second].Flag = flag;
}

void ExpandedFolderList::KeepOnly(const std::function<bool(const std::wstring&)>& keep) {
  std::vector<TypeFolderFlag> old;
  // Both containers start empty so each Add rebuilds the index with new positions and a flag of 0.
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
