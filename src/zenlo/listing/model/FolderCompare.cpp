// Folder compare: one pane hands out its items' names, sizes and dates; another marks its own
// items against them and records which entries it matched; the first then marks its items.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "listing/CallGuard.h"
#include "listing/model/ItemDetailTexts.h"
#include "listing/model/ItemDetails.h"
#include "listing/view/ViewState.h"
#include "toolkit/Text.h"
#include "zenlo/ZenloFileControl.h"

namespace zenlo {

namespace {

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; }

// The items of a listing by name as tk::UpperCase makes names equal, the first item of each.
// A name of plain ASCII is folded as it is hashed and compared, so it needs no upper-cased copy;
// only other names are upper-cased first (and folding that text again changes nothing).
class NameIndex {
 public:
  NameIndex(const ItemArray& items, std::int32_t count) : items_(items) {
    std::size_t size = 16;
    while (size < static_cast<std::size_t>(count) * 2) size *= 2;
    slots_.assign(size, Slot{});
    for (std::int32_t i = 0; i < count; ++i) {
      std::wstring upper;
      const std::wstring_view name = Folding(items[static_cast<std::size_t>(i)].Name, upper);
      const std::uint32_t hash = Hash(name);
      Slot& slot = slots_[Probe(name, hash)];
      if (slot.item >= 0) continue;  // a later item of a name already there
      slot.hash = hash;
      slot.item = i;
      if (!upper.empty()) {
        slot.upper = static_cast<std::int32_t>(uppers_.size());
        uppers_.push_back(std::move(upper));
      }
    }
  }

  // The first item named `name`, or -1.
  std::int32_t Find(const std::wstring& name) const {
    std::wstring upper;
    const std::wstring_view folding = Folding(name, upper);
    return slots_[Probe(folding, Hash(folding))].item;
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::int32_t item = -1;
    std::int32_t upper = -1;  // into uppers_ when the item's name is not plain ASCII
  };

  // The text whose ASCII folding is tk::UpperCase(name): the name itself or its upper case.
  static std::wstring_view Folding(const std::wstring& name, std::wstring& upper) {
    if (std::all_of(name.begin(), name.end(), [](wchar_t c) { return c < 0x80; })) return name;
    upper = tk::UpperCase(name);
    return upper;
  }

  static std::uint32_t Hash(std::wstring_view text) {
    std::uint32_t h = 2166136261u;
    for (const wchar_t c : text) h = (h ^ AsciiUpper(c)) * 16777619u;
    return h;
  }

  static bool SameFolded(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
  }

  // The slot holding `name`, or the empty one where it would go.
  std::size_t Probe(std::wstring_view name, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.item < 0) return at;
      if (slot.hash != hash) continue;
      const std::wstring_view held =
          slot.upper >= 0 ? std::wstring_view(uppers_[static_cast<std::size_t>(slot.upper)])
                          : std::wstring_view(items_[static_cast<std::size_t>(slot.item)].Name);
      if (SameFolded(held, name)) return at;
    }
  }

  const ItemArray& items_;
  std::vector<Slot> slots_;
  std::vector<std::wstring> uppers_;
};

// Texts compare without regard to case; the same characters need no call to tell.
bool SameShownText(const std::wstring& a, const std::wstring& b) {
  return a == b || tk::SameText(a, b);
}

}  // namespace

std::vector<TypeFolderContents> ZenloFileControl::FileArrayForCompare() const {
  std::vector<TypeFolderContents> contents;
  contents.reserve(static_cast<std::size_t>(itemCount_));
  ItemDetailTexts texts;
  for (std::int32_t i = 0; i < itemCount_; ++i) {
    const TypeListItem& item = listItems_[static_cast<std::size_t>(i)];
    contents.push_back(
        {tk::UpperCase(item.Name), texts.Size(item), texts.LastModified(item), false});
  }
  return contents;
}

void ZenloFileControl::CompareFolder(std::vector<TypeFolderContents>& FolderContents,
                                     EnumCompareMode CompareMode) {
  if (closing_) return;
  CallGuard guard(*this);
  const SkinSettings& skin = view_->Skin;
  for (std::int32_t i = 0; i < itemCount_; ++i) {
    TypeListItem& item = listItems_[static_cast<std::size_t>(i)];
    item.CompareState = IsNotMatch;
    item.ItemColor = static_cast<std::int32_t>(skin.TextSecondary);
  }
  // The first item of each name, found once instead of a scan per entry.
  const NameIndex firstByName(listItems_, itemCount_);
  ItemDetailTexts texts;
  const bool bySize = CompareMode != ByFileName && CompareMode != ByFileNameDate;
  const bool byDate = CompareMode != ByFileName && CompareMode != ByFileNameSize;
  for (TypeFolderContents& entry : FolderContents) {
    const std::int32_t found = firstByName.Find(entry.TheFileName);
    if (found < 0) continue;
    TypeListItem& item = listItems_[static_cast<std::size_t>(found)];
    // Sizes compare as shown, so a folder not yet summed ("--") matches only another one.
    if (bySize && !SameShownText(texts.Size(item), entry.TheFileSize)) continue;
    if (byDate && !SameShownText(texts.LastModified(item), entry.TheFileDate)) continue;
    item.CompareState = IsMatch;
    item.ItemColor = static_cast<std::int32_t>(skin.ListText);
    entry.MatchMade = true;
  }
  Update(updateDrawOnly);
}

void ZenloFileControl::CompareResultsUpdate(const std::vector<TypeFolderContents>& FolderContents) {
  if (closing_) return;
  CallGuard guard(*this);
  const SkinSettings& skin = view_->Skin;
  // Entries past this listing's items describe nothing here (the array came from a longer one).
  const std::size_t count = std::min(FolderContents.size(), static_cast<std::size_t>(itemCount_));
  for (std::size_t i = 0; i < count; ++i) {
    TypeListItem& item = listItems_[i];
    const bool match = FolderContents[i].MatchMade;
    item.CompareState = match ? IsMatch : IsNotMatch;
    item.ItemColor = static_cast<std::int32_t>(match ? skin.ListText : skin.TextSecondary);
  }
  // Items the array does not reach (it came from a shorter listing) say nothing of this
  // compare: no mark of an earlier one stays on them.
  for (std::size_t i = count; i < static_cast<std::size_t>(itemCount_); ++i) {
    TypeListItem& item = listItems_[i];
    item.CompareState = NotActive;
    item.ItemColor = item.ColorWord().empty() ? -1 : ColorWordToRgb(item.ColorWord());
  }
  Update(updateDrawOnly);
}

}  // namespace zenlo
