// Colours and options of the skin, set by name one at a time.
#include <cwchar>

#include "listing/model/ItemDetails.h"
#include "listing/view/HeadingStrip.h"
#include "listing/view/ViewState.h"
#include "toolkit/Gdi.h"
#include "toolkit/Text.h"
#include "zenlo/ZFCombo.h"
#include "zenlo/ZenloFileControl.h"

namespace zenlo {

namespace {

// The value as a whole number; text must hold one (a colour is sent as its number).
bool ToLong(const Variant& v, std::int32_t& out) {
  // Text "True" or "False" (compared by tk::SameText) gives -1 or 0; other text must parse whole
  // as a number from -2147483648 to 4294967295, and any fraction is dropped, so "7.9" gives 7.
  if (auto s = std::get_if<std::wstring>(&v)) {
    const std::wstring t = tk::Trim(*s);
    if (tk::SameText(t, L"True") || tk::SameText(t, L"False")) {
      out = tk::SameText(t, L"True") ? -1 : 0;
      return true;
    }
    wchar_t* end = nullptr;
    const double d = std::wcstod(t.c_str(), &end);
    // The end check refuses text with anything after the number, such as "12px", and empty text is
    // refused outright.
    if (t.empty() || *end != L'\0' || d < -2147483648.0 || d > 4294967295.0) return false;
    // Going through 64 bits keeps the low 32 bits, so a colour sent as 4294967295 arrives as -1.
    out = static_cast<std::int32_t>(static_cast<std::int64_t>(d));
    return true;
  }
  // An empty variant is refused; any other alternative is converted by VariantLong.
  if (std::holds_alternative<std::monostate>(v)) return false;
  out = VariantLong(v);
  return true;
}

}  // namespace

// Each call handles one name, compared by tk::SameText, and returns after the first match; a name
// no branch handles gets a message rather than a failure.
void ZenloFileControl::ApplyProperty(const std::wstring& PropName, const Variant& TheValue) {
  ViewState& v = *view_;
  SkinSettings& skin = v.Skin;
  auto is = [&](const wchar_t* key) { return tk::SameText(PropName, key); };

  // Whatever value is sent, the index becomes 1; the same holds for ActiveButton below.
  if (is(L"ActiveHeading")) {
    v.Headings.ActiveHeadingIndex = 1;
    return;
  }
  if (is(L"ActiveButton")) {
    v.Headings.ActiveButtonIndex = 1;
    return;
  }
  if (is(L"ActiveString")) {
    activeString_ = VariantText(TheValue);
    return;
  }
  // These two colours belong to the selector and are not stored in the skin here.
  if (is(L"ColorDriveList") || is(L"ColorDriveText")) {
    zfCombo1_->ApplyProperty(PropName, TheValue);  // the selector's own colours
    return;
  }

  struct BoolKey {
    const wchar_t* key;
    bool* field;
  };
  // Each table maps a property name to the field it writes, so a new property needs only a new
  // row.
  const BoolKey bools[] = {{L"ShowFileIcons", &ShowFileIcons},
                           {L"ShowFolderIcons", &ShowFolderIcons},
                           {L"ShowColor", &ShowColor},
                           {L"TrackFoldChanges", &skin.TrackFoldChanges},
                           {L"TrackFileChanges", &skin.TrackFileChanges},
                           {L"TrackChime", &skin.TrackChime}};
  struct ColourKey {
    const wchar_t* key;
    COLORREF* field;
  };
  // ColorProgramBackground and ColorPaneBackground both write PaneBackground, so whichever comes
  // last wins.
  const ColourKey colours[] = {{L"ColorActiveHeading", &skin.ActiveHeading},
                               {L"ColorInactiveHeading", &skin.InactiveHeading},
                               {L"ColorActiveHeadingText", &skin.ActiveHeadingText},
                               {L"ColorInactiveHeadingText", &skin.InactiveHeadingText},
                               {L"ColorHeadingHoverText", &skin.HeadingHoverText},
                               {L"ColorProgramBackground", &skin.PaneBackground},
                               {L"ColorPaneBackground", &skin.PaneBackground},
                               {L"ColorTextSecondary", &skin.TextSecondary},
                               {L"ColorActiveListOutline", &skin.ActiveListOutline},
                               {L"ColorInActiveListOutline", &skin.InActiveListOutline},
                               {L"ColorActiveItemOutline", &skin.ActiveItemOutline},
                               {L"ColorActiveItemUnderline", &skin.ActiveItemUnderline},
                               {L"ColorStatusText", &skin.StatusText},
                               {L"ColorMinorToolbar", &skin.MinorToolbar},
                               {L"ColorListText", &skin.ListText},
                               {L"ColorListBackground", &skin.ListBackground},
                               {L"ColorStatusBackground", &skin.StatusBackground}};

  // A refused value leaves its field unchanged and only sends a message.
  auto refuse = [&] {
    RaiseMessage(L"The skin property: " + PropName + L" cannot take the value \"" +
                 VariantText(TheValue) + L"\".");
  };
  for (const auto& b : bools) {
    if (!is(b.key)) continue;
    std::int32_t n;
    if (!ToLong(TheValue, n)) return refuse();
    const bool was = *b.field;
    *b.field = n != 0;
    // ShowColorSwitched runs only when the value actually changes, so sending the same value twice
    // does nothing more.
    if (b.field == &ShowColor && was != ShowColor) ShowColorSwitched();
    return;
  }
  for (const auto& c : colours) {
    if (!is(c.key)) continue;
    std::int32_t n;
    if (!ToLong(TheValue, n)) return refuse();
    // The old list background is kept so that ApplySkinChange can tell whether the cached icons
    // must be composed again.
    if (c.field == &skin.ListBackground) skin.PreviousListBackground = skin.ListBackground;
    *c.field = tk::SkinColour(n);
    // The heading buttons that exist keep their own copies of the heading colours.
    if (c.field == &skin.ActiveHeading || c.field == &skin.InactiveHeading ||
        c.field == &skin.ActiveHeadingText || c.field == &skin.InactiveHeadingText ||
        c.field == &skin.HeadingHoverText || is(L"ColorProgramBackground"))
      strip_->ForwardProperty(PropName, TheValue);
    return;
  }
  if (is(L"BorderWidth") || is(L"FileCountMax")) {
    std::int32_t n;
    if (!ToLong(TheValue, n)) return refuse();
    if (is(L"BorderWidth")) {
      // The shapes take the width at once.
      skin.BorderWidth = static_cast<std::int16_t>(n);
      // Before the surface window exists there is nothing to repaint.
      if (v.Surface.Handle()) InvalidateRect(v.Surface.Handle(), nullptr, TRUE);
    } else {
      FileCountMax = n;
    }
    return;
  }
  RaiseMessage(L"The skin property: " + PropName + L" was not accounted for.");
}

// This applies the colours that ApplyProperty stored; the property calls change fields only, and
// most of what they set shows after this call.
void ZenloFileControl::ApplySkinChange() {
  ViewState& v = *view_;
  // The toolbar shows through to the control's background: drawn again on the new one.
  if (HWND toolbar = v.Toolbar1.Handle())
    RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  v.lblStatus.SetColours(v.Skin.StatusText, v.Skin.StatusBackground);
  // Each icon cache is destroyed before it is set up again, and both are followed by a new palette
  // made from the new background.
  if (v.Skin.ListBackground != v.Skin.PreviousListBackground) {
    // Cached icons are composed on the list background: compose them on the new one.
    DCDestroyIconTrans();
    DCSetupIconTrans();
    DCDestroyIconEXETrans();
    DCSetupIconEXETrans();
    MakeIconTransPalette();
  }
  // Headings are coloured again, and the active button keeps its active colours.
  ColorHeadings(v.Headings.ActiveButtonIndex);
  zfCombo1_->ApplySkinChange();
  if (v.Surface.Handle()) InvalidateRect(v.Surface.Handle(), nullptr, TRUE);
}

}  // namespace zenlo
