// The item record's texts, formatted from what it stores, and the shared type entries.
#include <windows.h>

#include <mutex>
#include <unordered_map>

#include "listing/model/ItemDetailTexts.h"
#include "listing/model/ItemDetails.h"
#include "listing/model/PathText.h"
#include "toolkit/Text.h"
#include "zenlo/ZenloTypes.h"

namespace zenlo {

namespace {
const std::wstring kNoText;
const std::wstring kFolderType = L"File Folder";

// Splits the stored 64-bit time into the FILETIME's low and high 32-bit halves for the toolkit's
// formatter.
std::wstring DateText(std::uint64_t t) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(t);
  ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
  return tk::FileTimeToDateText(ft);
}
}  // namespace

const ItemTypeEntry* InternItemType(const std::wstring& extKey, const std::wstring& fileType) {
  // Few distinct entries exist (one per extension and type name met); records of every
  // control point at them, so they are never released.
  static std::mutex lock;
  static auto* entries = new std::unordered_map<std::wstring, const ItemTypeEntry*>();
  std::wstring key;
  key.reserve(extKey.size() + 1 + fileType.size());
  // A NUL sits between extension and type name, so pairs such as ("ab", "c") and ("a", "bc") never
  // share one key.
  key.append(extKey).append(1, L'\0').append(fileType);
  // The key is built before the lock is taken, so only the lookup and insert run under it.
  std::lock_guard<std::mutex> hold(lock);
  auto found = entries->find(key);
  if (found != entries->end()) return found->second;
  // One entry is made per distinct pair; since entries are never freed, the pointer stays valid
  // for every record holding it.
  const ItemTypeEntry* entry = new ItemTypeEntry{extKey, fileType};
  entries->emplace(std::move(key), entry);
  return entry;
}

void TypeListItem::SetDetails(Details kind, std::uint64_t created, std::uint64_t written,
                              std::uint64_t accessed, std::uint32_t attributes) {
  kind_ = static_cast<std::uint8_t>(kind);
  created_ = created;
  written_ = written;
  accessed_ = accessed;
  attributes_ = attributes;
}

void TypeListItem::SetSize(std::uint64_t bytes) {
  size_ = bytes;
  // A full size sets the sized flag and clears the partial one, so a size first counted partly and
  // then fully loses the trailing '+' that SizeTextInto adds.
  flags_ = static_cast<std::uint8_t>((flags_ | kSized) & ~kPartialSize);
}

void TypeListItem::SetPartialSize(std::uint64_t bytes) {
  size_ = bytes;
  // A partial size always sets both flags.
  flags_ |= kSized | kPartialSize;
}

void TypeListItem::ClearSize() {
  size_ = 0;
  // Both flags are cleared together, so a partial flag is never left standing without the sized
  // flag.
  flags_ = static_cast<std::uint8_t>(flags_ & ~(kSized | kPartialSize));
}

void TypeListItem::SetNameKeyed(bool on) {
  flags_ = static_cast<std::uint8_t>(on ? (flags_ | kNameKeyed) : (flags_ & ~kNameKeyed));
}

void TypeListItem::SetRealPath(const std::wstring& path) {
  // A real path equal to FullPath is kept as empty, because RealPath() falls back to FullPath on
  // empty; no rare block is made just to hold it.
  if (path == FullPath) {
    if (rare_.get()) rare_.Ensure().RealPath.clear();
    return;
  }
  rare_.Ensure().RealPath = path;
}

void TypeListItem::SetTreeSortKey(const std::wstring& text) {
  // An empty text makes no rare block; once a block exists, the text is written even when empty so
  // that an older value is cleared.
  if (!text.empty() || rare_.get()) rare_.Ensure().TreeSortKey = text;
}

void TypeListItem::SetComments(const std::wstring& text) {
  if (!text.empty() || rare_.get()) rare_.Ensure().Comments = text;
}

void TypeListItem::SetColorWord(const std::wstring& text) {
  if (!text.empty() || rare_.get()) rare_.Ensure().ColorWord = text;
}

const std::wstring& TypeListItem::RealPath() const {
  const ItemRareTexts* r = rare_.get();
  return r && !r->RealPath.empty() ? r->RealPath : FullPath;
}

const std::wstring& TypeListItem::TreeSortKey() const {
  // The shared static empty string is returned by reference, so it outlives every caller.
  return rare_.get() ? rare_.get()->TreeSortKey : kNoText;
}

const std::wstring& TypeListItem::Comments() const {
  return rare_.get() ? rare_.get()->Comments : kNoText;
}

const std::wstring& TypeListItem::ColorWord() const {
  return rare_.get() ? rare_.get()->ColorWord : kNoText;
}

std::wstring TypeListItem::DateCreated() const {
  // Items of kind None have no dates, so all three date texts are empty for them.
  return Kind() == Details::None ? std::wstring() : DateText(created_);
}

std::wstring TypeListItem::DateLastModified() const {
  return Kind() == Details::None ? std::wstring() : DateText(written_);
}

std::wstring TypeListItem::DateLastAccessed() const {
  return Kind() == Details::None ? std::wstring() : DateText(accessed_);
}

std::wstring TypeListItem::SizeText() const {
  std::wstring text;
  SizeTextInto(*this, text);
  return text;
}

std::wstring TypeListItem::AttributesText() const {
  return Kind() == Details::None ? std::wstring() : FormatAttributeLetters(attributes_);
}

std::wstring TypeListItem::Extension() const {
  switch (Kind()) {
    case Details::Folder: return L"dir";
    case Details::File: {
      // Only the text after the last dot counts: "a.tar.gz" gives "gz", "name." gives an empty
      // text, and a name with no dot gives nothing.
      const auto dot = Name.rfind(L'.');
      return dot == std::wstring::npos ? std::wstring() : Name.substr(dot + 1);
    }
    case Details::None: break;
  }
  return {};
}

const std::wstring& TypeListItem::ExtKey() const { return type_ ? type_->ExtKey : kNoText; }

const std::wstring& TypeListItem::FileType() const {
  // Folders always report the fixed folder type, whatever type entry they hold.
  if (Kind() == Details::Folder) return kFolderType;
  return type_ ? type_->FileType : kNoText;
}

std::wstring TypeListItem::NameKey() const {
  // The key is derived from FullPath only for items flagged as name-keyed.
  return (flags_ & kNameKeyed) ? NameKeyOf(FullPath) : std::wstring();
}

}  // namespace zenlo
