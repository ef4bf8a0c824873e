#include "commands/CollisionQuestion.h"

#include <algorithm>

#include "commands/FileOperations.h"
#include "toolkit/Gdi.h"
#include "toolkit/Window.h"

namespace varnello {

namespace {

constexpr int kFormWidth = 6480, kMargin = 120;
constexpr int kTextWidth = kFormWidth - 2 * kMargin;
constexpr int kButtonWidth = 1215, kButtonHeight = 375, kButtonGap = 120;

int ButtonLeft(int fromRight) {
  return kFormWidth - kButtonGap - (fromRight + 1) * kButtonWidth - fromRight * kButtonGap;
}

// The height in twips that `text` takes wrapped in the dialogs' font at `widthTwips`.
int TextHeightTwips(const std::wstring& text, int widthTwips) {
  tk::Font font(CreateFontW(-MulDiv(9, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0,
                            0, 0, 0, L"Arial"));
  HDC dc = GetDC(nullptr);
  RECT r{0, 0, tk::TwipsToPixels(widthTwips, tk::TwipsPerPixelX()), 0};
  {
    tk::SelectObjectScope f(dc, font.Get());
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  }
  ReleaseDC(nullptr, dc);
  return (r.bottom - r.top + 2) * tk::TwipsPerPixelY();
}

}  // namespace

std::wstring CollisionQuestionText(bool move, const std::wstring& destFolder,
                                   const std::vector<std::wstring>& collisions,
                                   bool mergesFolders) {
  if (collisions.empty()) return {};
  const std::wstring first = L"\"" + NameOf(collisions.front()) + L"\"";
  const std::wstring done = move ? L"moved" : L"copied";
  std::wstring text;
  if (collisions.size() == 1) {
    text = L"The folder " + destFolder + L" already holds an item named " + first + L".\r\n\r\n" +
           L"Replace it, keep both (the " + done + L" item under a new name), or cancel?";
  } else {
    text = L"The folder " + destFolder + L" already holds " + std::to_wstring(collisions.size()) +
           L" items with the names of items being " + done + L", the first " + first +
           L".\r\n\r\nReplace them, keep both (the " + done +
           L" items under new names), or cancel?";
  }
  if (mergesFolders)
    text += L"\r\n\r\nFolders of the same name are merged, and the files in them that have the "
            L"same names are replaced.";
  return text;
}

CollisionAnswer CollisionQuestion::Ask(HWND owner, const std::wstring& text) {
  // Keep Both loses nothing, so Enter takes it.
  SetDefaultButton(L"cmdKeepBoth");
  const int textHeight = std::max(TextHeightTwips(text, kTextWidth), 600);
  const int buttonTop = kMargin + textHeight + 2 * kMargin;
  Build(L"Replace...", kFormWidth, buttonTop + kButtonHeight + 2 * kMargin);
  Add(Kind::Label, L"lblQuestion", text, kMargin, kMargin, kTextWidth, textHeight);
  // Names may hold "&": shown as it is, not as a key mark.
  if (HWND label = Control(L"lblQuestion"))
    SetWindowLongW(label, GWL_STYLE, GetWindowLongW(label, GWL_STYLE) | SS_NOPREFIX);
  Add(Kind::Button, L"cmdReplace", L"&Replace", ButtonLeft(2), buttonTop, kButtonWidth,
      kButtonHeight);
  Add(Kind::Button, L"cmdKeepBoth", L"&Keep Both", ButtonLeft(1), buttonTop, kButtonWidth,
      kButtonHeight);
  Add(Kind::Button, L"cmdCancel", L"Ca&ncel", ButtonLeft(0), buttonTop, kButtonWidth,
      kButtonHeight);
  ShowModal(owner);
  if (Pressed() == L"cmdReplace") return CollisionAnswer::Replace;
  if (Pressed() == L"cmdKeepBoth") return CollisionAnswer::KeepBoth;
  return CollisionAnswer::Cancel;
}

void CollisionQuestion::ButtonClick(const std::wstring&) { Unload(); }

}  // namespace varnello
