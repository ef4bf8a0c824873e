#include "listing/model/FolderEntryIds.h"

#include <windows.h>

#include "toolkit/Text.h"

namespace zenlo {

namespace {

// The file system's own upper case: its table, not the user's locale. ASCII without a call:
// every name of a folder is folded once per command.
inline wchar_t Folded(wchar_t c) {
  if (c < 0x80) return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
  return tk::SameTextChar(c);
}

std::uint32_t BlindHash(std::wstring_view name) {
  std::uint32_t hash = 2166136261u;  // FNV-1a over the folded characters
  for (wchar_t c : name) hash = (hash ^ static_cast<std::uint16_t>(Folded(c))) * 16777619u;
  return hash;
}

bool SameBlind(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

}  // namespace

void FolderEntryIds::Clear() {
  names_.clear();
  entries_.clear();
  slots_.clear();
}

void FolderEntryIds::Add(std::wstring_view name, std::uint64_t id) {
  // At most half full, so a probe ends soon at a free slot.
  if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
  const Entry entry{static_cast<std::uint32_t>(names_.size()),
                    static_cast<std::uint32_t>(name.size()), BlindHash(name), id};
  names_.append(name);
  entries_.push_back(entry);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = entry.Hash & mask;
  while (slots_[at]) at = (at + 1) & mask;
  slots_[at] = static_cast<std::uint32_t>(entries_.size());
}

void FolderEntryIds::Grow() {
  slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, 0);
  const std::size_t mask = slots_.size() - 1;
  // In the order added: the first of same names stays first along its probe.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::size_t at = entries_[i].Hash & mask;
    while (slots_[at]) at = (at + 1) & mask;
    slots_[at] = static_cast<std::uint32_t>(i + 1);
  }
}

bool FolderEntryIds::Find(std::wstring_view name, std::uint64_t& id) const {
  if (slots_.empty()) return false;
  const std::uint32_t hash = BlindHash(name);
  const std::size_t mask = slots_.size() - 1;
  const Entry* blind = nullptr;
  for (std::size_t at = hash & mask; slots_[at]; at = (at + 1) & mask) {
    const Entry& e = entries_[slots_[at] - 1];
    if (e.Hash != hash || e.Length != name.size()) continue;
    const std::wstring_view entry = NameOf(e);
    if (entry == name) {
      id = e.Id;
      return true;
    }
    if (!blind && SameBlind(entry, name)) blind = &e;
  }
  if (!blind) return false;
  id = blind->Id;
  return true;
}

}  // namespace zenlo
