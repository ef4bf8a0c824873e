#pragma once
// Which items of a listing are marked, kept as the marks change, so that a host asking for the
// marked items of a large listing is not answered by a walk over every item: one bit per item
// position and a count. Changes of single marks keep it up to date one by one; whatever moves
// or replaces items (a read, a sort, a filter) has it taken again from the items.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "zenlo/ItemArray.h"

namespace zenlo {

class MarkIndex {
 public:
  // Item `index` is now marked or not; telling it again what it knows changes nothing.
  void Set(std::int32_t index, bool marked);
  // Taken again from the marks of items 0..count-1.
  void Rebuild(const ItemArray& items, std::int32_t count);
  // Items moved (a sort, a filter): taken again, unless nothing was marked to move.
  void Moved(const ItemArray& items, std::int32_t count);
  // Nothing is marked.
  void Clear();
  // The first marked position from `from` on that is not past `last`; -1 when there is none.
  std::int32_t Next(std::int32_t from, std::int32_t last) const;
  // Marked positions up to `last`.
  std::int32_t CountUpTo(std::int32_t last) const;
  // Changes whenever any mark or any position changes.
  std::uint32_t Version() const { return version_; }

 private:
  std::vector<std::uint64_t> bits_;
  std::int32_t count_ = 0;
  std::uint32_t version_ = 0;
};

}  // namespace zenlo
