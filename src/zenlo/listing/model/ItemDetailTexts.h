#pragma once
// An item's shown size and date texts for passes over many items: written over strings the
// pass keeps, and with the time zone's offset taken once, where the item's own members make a
// string per call and ask the platform for the offset per date.
#include <string>

#include "toolkit/Text.h"
#include "zenlo/ZenloTypes.h"

namespace zenlo {

// TypeListItem::SizeText's text, written over `out`.
void SizeTextInto(const TypeListItem& item, std::wstring& out);

class ItemDetailTexts {
 public:
  // The same as item.SizeText(), valid until the next call.
  const std::wstring& Size(const TypeListItem& item);
  // The same as item.DateLastModified(), valid until the next call.
  const std::wstring& LastModified(const TypeListItem& item);

 private:
  tk::LocalDateTexts dates_;
  std::wstring size_;
  std::wstring date_;
};

}  // namespace zenlo
