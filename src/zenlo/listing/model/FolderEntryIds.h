#pragma once
// The file ids of one folder's entries by name, blind to case as the file system is: one flat
// table filled once from the folder's enumeration and asked once per file of a command.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zenlo {

class FolderEntryIds {
 public:
  void Clear();
  // Names as the folder gave them; the first of two same names is the one found.
  void Add(std::wstring_view name, std::uint64_t id);
  // The name as given wins over one differing only in case (a folder of a case-aware file
  // system may hold both); another case finds it blind to case.
  bool Find(std::wstring_view name, std::uint64_t& id) const;

 private:
  struct Entry {
    std::uint32_t Begin;
    std::uint32_t Length;
    std::uint32_t Hash;
    std::uint64_t Id;
  };
  std::wstring_view NameOf(const Entry& e) const {
    return std::wstring_view(names_).substr(e.Begin, e.Length);
  }
  void Grow();

  std::wstring names_;  // every name, one after another
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;  // entry number + 1, 0 for a free slot
};

}  // namespace zenlo
