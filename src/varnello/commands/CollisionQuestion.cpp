/*
 * Builds the text of the one question asked when names collide, and shows it as a modal form sized
 * to that text. The text picks one of four wordings by whether one item or several collide and
 * whether they collide with each other. When the facts say why replacing cannot help, the Replace
 * button is left out and the text gives the reason. Ask lays out the label and buttons in twips,
 * waits for the form to close and maps the pressed button to an answer.
 */
#include "commands/CollisionQuestion.h"

#include <algorithm>
#include <cwctype>

#include "commands/FileOperations.h"
#include "toolkit/Gdi.h"
#include "toolkit/Window.h"

namespace varnello {

namespace {

// Layout is in twips, converted with TwipsPerPixel; the text width is 6480 - 240 = 6240.
constexpr int kFormWidth = 6480, kMargin = 120;
constexpr int kTextWidth = kFormWidth - 2 * kMargin;
constexpr int kButtonWidth = 1215, kButtonHeight = 375, kButtonGap = 120;

// Button slots are counted from the right edge, 0 being rightmost: with a form width of 6480, slot
// 0 is at 5145, slot 1 at 3810 and slot 2 at 2475.
int ButtonLeft(int formWidth, int fromRight) {
  return formWidth - kButtonGap - (fromRight + 1) * kButtonWidth - fromRight * kButtonGap;
}

// The widest the question may grow: twice its design width, inside the work area.
int WidestTextPixels(HWND owner) {
  // Uses the work area's width, or the full screen width when the monitor cannot be read.
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY);
  const int screen = GetMonitorInfoW(monitor, &info) ? info.rcWork.right - info.rcWork.left
                                                      : GetSystemMetrics(SM_CXSCREEN);
  const int tpp = tk::TwipsPerPixelX();
  // With 15 twips per pixel and a work area 1920 wide: min(832, 1920 - 32 - 16) = 832, then
  // max(416, 832) = 832. The design width is kept even on a smaller screen.
  return std::max(kTextWidth / tpp, std::min(2 * kTextWidth / tpp, screen - 4 * kMargin / tpp - 16));
}

}  // namespace

std::wstring CollisionQuestionText(const CollisionFacts& facts) {
  const auto& collisions = facts.Collisions;
  // No collisions give an empty text.
  if (collisions.empty()) return {};
  const std::wstring first = L"\"" + NameOf(collisions.front()) + L"\"";
  const std::wstring done = facts.Move ? L"moved" : L"copied";
  const std::wstring& dest = facts.Destination;
  const bool one = collisions.size() == 1;
  std::wstring text;
  if (one && facts.WithEachOther) {
    text = L"Another item being " + done + L" into the folder " + dest + L" has the name " +
           first + L", or one that differs from it in case alone, which is the same name there.";
  } else if (one) {
    text = L"The folder " + dest + L" already holds an item named " + first + L".";
  } else if (facts.WithEachOther) {
    text = std::to_wstring(collisions.size()) + L" items being " + done + L" into the folder " +
           dest + L" have names that it already holds or that other items being " + done +
           L" have, the first " + first + L".";
  } else {
    text = L"The folder " + dest + L" already holds " + std::to_wstring(collisions.size()) +
           L" items with the names of items being " + done + L", the first " + first + L".";
  }
  const std::wstring keepBoth = one ? L"keep both (the " + done + L" item under a new name)"
                                    : L"keep both (the " + done + L" items under new names)";
  if (!facts.NoReplace.empty()) {
    // Only what can be done is offered, and the question says why Replace is not.
    std::wstring why = facts.NoReplace;
    // One collision: the reason is lowercased to continue the sentence. Several: it is said to
    // hold for all, and is tied to the first name.
    if (one)
      why[0] = static_cast<wchar_t>(std::towlower(why[0]));
    else
      why = L"none of them can be replaced. " + first + L": " + why;
    text += L"\r\n\r\nReplace is not offered: " + why;
    std::wstring ask = keepBoth;
    // Capitalised because it opens the closing question.
    ask[0] = static_cast<wchar_t>(std::towupper(ask[0]));
    return text + L"\r\n\r\n" + ask + L", or cancel?";
  }
  text += (one ? L"\r\n\r\nReplace it, " : L"\r\n\r\nReplace them, ") + keepBoth +
          L", or cancel?";
  // The merge note follows only when Replace is offered, since the branch above returns first.
  if (facts.MergesFolders)
    text += L"\r\n\r\nFolders of the same name are merged, and the files in them that have the "
            L"same names are replaced.";
  return text;
}

std::wstring CollisionQuestionText(bool move, const std::wstring& destFolder,
                                   const std::vector<std::wstring>& collisions,
                                   bool mergesFolders) {
  // WithEachOther and NoReplace keep their defaults here, so this text always offers Replace.
  CollisionFacts facts;
  facts.Move = move;
  facts.Destination = destFolder;
  facts.Collisions = collisions;
  facts.MergesFolders = mergesFolders;
  return CollisionQuestionText(facts);
}

CollisionAnswer CollisionQuestion::Ask(HWND owner, const CollisionFacts& facts) {
  // Replace is offered only when no reason against it was given.
  return Ask(owner, CollisionQuestionText(facts), facts.NoReplace.empty());
}

CollisionAnswer CollisionQuestion::Ask(HWND owner, const std::wstring& text, bool offerReplace) {
  // Keep Both loses nothing, so Enter takes it.
  SetDefaultButton(L"cmdKeepBoth");
  // The height given here is replaced by the Resize below, once the text is measured.
  Build(L"Replace...", kFormWidth, 2000);
  // Sized to its text in its own font, as the message box is: long paths widen it, the rest
  // wraps, and the whole text shows.
  const int tx = tk::TwipsPerPixelX(), ty = tk::TwipsPerPixelY();
  // Measured as the label draws it: where a wrapped line would draw past the width, the label
  // is a little narrower so that it wraps sooner.
  const int textPixels = std::clamp(WidestLine(text, kPlainLabelFlags) + 1, kTextWidth / tx,
                                    WidestTextPixels(owner));
  // The text is measured wrapped at the clamped width, and the label is as wide as that measure.
  const SIZE fit = FitText(text, textPixels, kPlainLabelFlags);
  const int textWidth = textPixels * tx;
  // At least 600 twips high, with two pixels spare.
  const int textHeight = std::max<int>((fit.cy + 2) * ty, 600);
  const int formWidth = textWidth + 2 * kMargin;
  // With a text height of 600: buttonTop = 120 + 600 + 240 = 960, and the form is 960 + 375 + 240
  // = 1575 high.
  const int buttonTop = kMargin + textHeight + 2 * kMargin;
  Resize(formWidth, buttonTop + kButtonHeight + 2 * kMargin);
  Add(Kind::Label, L"lblQuestion", text, kMargin, kMargin, fit.cx * tx, textHeight);
  // Names may hold "&": shown as it is, not as a key mark.
  if (HWND label = Control(L"lblQuestion"))
    SetWindowLongW(label, GWL_STYLE, GetWindowLongW(label, GWL_STYLE) | SS_NOPREFIX | SS_EDITCONTROL);
  // When Replace is left out its slot stays empty, and Keep Both and Cancel keep their places.
  if (offerReplace)
    Add(Kind::Button, L"cmdReplace", L"&Replace", ButtonLeft(formWidth, 2), buttonTop,
        kButtonWidth, kButtonHeight);
  Add(Kind::Button, L"cmdKeepBoth", L"&Keep Both", ButtonLeft(formWidth, 1), buttonTop,
      kButtonWidth, kButtonHeight);
  Add(Kind::Button, L"cmdCancel", L"Ca&ncel", ButtonLeft(formWidth, 0), buttonTop, kButtonWidth,
      kButtonHeight);
  ShowModal(owner);
  if (Pressed() == L"cmdReplace") return CollisionAnswer::Replace;
  if (Pressed() == L"cmdKeepBoth") return CollisionAnswer::KeepBoth;
  // The close box, Esc or Cancel all land here.
  return CollisionAnswer::Cancel;
}

// Any button closes the form, and Pressed then tells Ask which one it was.
void CollisionQuestion::ButtonClick(const std::wstring&) { Unload(); }

}  // namespace varnello
