/*
 * Keeps one bit per item position in 64-bit words, plus a running count and a version. Set flips
 * single bits, Rebuild retakes every mark from the items, and Moved skips that when nothing is
 * marked. Positions past the stored words read as unmarked.
 */
#include "listing/model/MarkIndex.h"

#include <bit>

#include "listing/model/Marking.h"

namespace zenlo {

void MarkIndex::Set(std::int32_t index, bool marked) {
  if (index < 0) return;
  // Position 70, for example, lands in word 1 at bit 6.
  const std::size_t word = static_cast<std::size_t>(index) >> 6;
  const std::uint64_t bit = std::uint64_t{1} << (index & 63);
  if (word >= bits_.size()) {
    // Unmarking past the stored words changes nothing, so the words grow only to hold a mark.
    if (!marked) return;
    bits_.resize(word + 1, 0);
  }
  const bool was = (bits_[word] & bit) != 0;
  if (was == marked) return;
  bits_[word] ^= bit;
  count_ += marked ? 1 : -1;
  ++version_;
}

void MarkIndex::Rebuild(const ItemArray& items, std::int32_t count) {
  const std::size_t n = std::min<std::size_t>(items.size(), count < 0 ? 0 : count);
  bits_.assign((n + 63) / 64, 0);
  count_ = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!Marking::IsMarked(items[i])) continue;
    bits_[i >> 6] |= std::uint64_t{1} << (i & 63);
    ++count_;
  }
  ++version_;
}

void MarkIndex::Moved(const ItemArray& items, std::int32_t count) {
  if (count_ == 0) {
    ++version_;
    return;
  }
  Rebuild(items, count);
}

void MarkIndex::Clear() {
  bits_.clear();
  count_ = 0;
  ++version_;
}

std::int32_t MarkIndex::Next(std::int32_t from, std::int32_t last) const {
  if (from < 0) from = 0;
  if (from > last) return -1;
  std::size_t word = static_cast<std::size_t>(from) >> 6;
  if (word >= bits_.size()) return -1;
  // The mask drops the bits below `from`; with from = 70, bits 6 to 63 of word 1 remain.
  std::uint64_t w = bits_[word] & (~std::uint64_t{0} << (from & 63));
  while (w == 0) {
    if (++word >= bits_.size()) return -1;
    w = bits_[word];
  }
  const std::int64_t at = static_cast<std::int64_t>(word * 64) + std::countr_zero(w);
  return at > last ? -1 : static_cast<std::int32_t>(at);
}

std::int32_t MarkIndex::CountUpTo(std::int32_t last) const {
  if (last < 0) return 0;
  const std::size_t shown = static_cast<std::size_t>(last) + 1;
  if (shown >= bits_.size() * 64) return count_;
  // Items past the last shown (filtered away) may keep their marks: counted off the total.
  std::int32_t past = 0;
  const std::size_t word = shown >> 6;
  // Counts the marks at position `shown` and above within its word; with last = 99, that is bits
  // 36 to 63 of word 1.
  past += std::popcount(bits_[word] & (~std::uint64_t{0} << (shown & 63)));
  for (std::size_t i = word + 1; i < bits_.size(); ++i) past += std::popcount(bits_[i]);
  return count_ - past;
}

}  // namespace zenlo
