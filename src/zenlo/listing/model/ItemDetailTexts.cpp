/*
 * Writes an item's size and modified-date texts into strings this object keeps, so a pass over
 * many items reuses those buffers rather than building one string per item.
 */
#include "listing/model/ItemDetailTexts.h"

namespace zenlo {

void SizeTextInto(const TypeListItem& item, std::wstring& out) {
  if (item.HasSize()) {
    tk::GroupedNumberInto(item.Size(), out);
    if (item.SizeIsPartial()) out += L'+';
    return;
  }
  // With no size, folders show two dashes and every other item shows nothing.
  out.assign(item.Kind() == TypeListItem::Details::Folder ? L"--" : L"");
}

const std::wstring& ItemDetailTexts::Size(const TypeListItem& item) {
  SizeTextInto(item, size_);
  return size_;
}

const std::wstring& ItemDetailTexts::LastModified(const TypeListItem& item) {
  if (item.Kind() == TypeListItem::Details::None)
    date_.clear();
  else
    dates_.Format(item.LastWriteTime(), date_);
  return date_;
}

}  // namespace zenlo
