#pragma once
// The folders a tree remembers as open, in the order they were opened, with an index by path
// so each read and each restored setting finds an entry without walking the list. Paths compare
// without regard to case; an entry keeps the letters it was first given.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zenlo/ZenloTypes.h"

namespace zenlo {

class ExpandedFolderList {
 public:
  const std::vector<TypeFolderFlag>& Entries() const { return entries_; }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  bool Contains(const std::wstring& path) const;
  // Appends path unless it is there already in any letters; true when it was added.
  bool Add(const std::wstring& path);
  void SetFlag(const std::wstring& path, std::int16_t flag);
  // Keeps, in order, the entries keep accepts; their flags start again at 0.
  void KeepOnly(const std::function<bool(const std::wstring&)>& keep);
  void Clear();

 private:
  static std::wstring KeyOf(const std::wstring& path);
  // The folded path in `key_`, in its storage: a replayed folder is looked up without a string
  // of its own.
  const std::wstring& KeyInPlace(const std::wstring& path);

  std::vector<TypeFolderFlag> entries_;
  std::unordered_map<std::wstring, std::size_t> index_;  // folded path -> entry
  std::wstring key_;
};

}  // namespace zenlo
