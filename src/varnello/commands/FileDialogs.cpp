/*
 * Builds small modal forms from named child controls, shows them and turns the button pressed into
 * values in a shared FileVerdicts. Each form's Show must call SetDefaultButton, then Build, then
 * Add for each control, then Focus if wanted, and last ShowModal: Add reads the default button's
 * name and needs the window and font, and ShowModal reads the focus name. Controls are found by
 * name, and their command ids are their positions in items_. A button click reaches the subclass's
 * ButtonClick, which writes the verdict and calls Unload. Unload runs Form_Unload once and ends
 * the modal loop.
 */
#include "commands/FileDialogs.h"

#include <algorithm>
#include <utility>

#include "toolkit/DrawnText.h"
#include "toolkit/EventLoop.h"
#include "toolkit/MousePointer.h"

namespace varnello {

namespace {

// Add gives each control this id plus its position in items_; OnMessage subtracts it again to find
// the control, so controls must never be removed or reordered.
constexpr int kFirstControlId = 1000;
// Labels stand at the left edge; the boxes beside them keep this gap to the widest.
constexpr int kLabelLeft = 120, kLabelGap = 120;
constexpr COLORREF kLightBlue = RGB(166, 202, 240);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Sizes and positions are kept in twips and turned into pixels with the screen's twips per pixel
// only when a window is placed.
int X(int twips) { return tk::TwipsToPixels(twips, tk::TwipsPerPixelX()); }
int Y(int twips) { return tk::TwipsToPixels(twips, tk::TwipsPerPixelY()); }

constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

std::wstring WindowText(HWND w) {
  if (!w) return {};
  // One more character than the length leaves room for the terminator GetWindowTextW writes; the
  // resize then keeps only the characters it copied, so a missing window or empty text gives "".
  std::wstring s(static_cast<size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
  s.resize(static_cast<size_t>(GetWindowTextW(w, s.data(), static_cast<int>(s.size()))));
  return s;
}

// The row of buttons at the bottom right, as wide as a form of `width` twips allows.
constexpr int kButtonWidth = 1215, kButtonHeight = 375, kButtonGap = 120;
// Counts from the right edge, index 0 being the rightmost. For a form 6480 twips wide: 0 gives
// 6480-120-1215 = 5145, 1 gives 3810 and 2 gives 2475.
int ButtonLeft(int formWidth, int fromRight) {
  return formWidth - kButtonGap - (fromRight + 1) * kButtonWidth - fromRight * kButtonGap;
}

}  // namespace

FileDialog::FileDialog(std::wstring name, FileVerdicts& verdicts)
    : verdicts_(verdicts), name_(std::move(name)) {}

FileDialog::~FileDialog() = default;

void FileDialog::Build(const std::wstring& caption, int widthTwips, int heightTwips) {
  // If the window cannot be made, no font or brushes are made either, and every later Add, Resize
  // and ShowModal sees no handle.
  if (!CreateOwn(nullptr, kFormStyle, WS_EX_DLGMODALFRAME)) return;
  SetWindowTextW(Handle(), caption.c_str());
  Resize(widthTwips, heightTwips);
  // A negative height asks for the character height in pixels: MulDiv(9, 96, 72) = 12, so 9 points
  // at a fixed 96 dots per inch.
  font_.Reset(CreateFontW(-MulDiv(9, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                          0, 0, L"Arial"));
  lightBlue_.Reset(CreateSolidBrush(kLightBlue));
  white_.Reset(CreateSolidBrush(kWhite));
  face_.Reset(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
}

void FileDialog::Resize(int widthTwips, int heightTwips) {
  if (!Handle()) return;
  RECT frame{0, 0, X(widthTwips), Y(heightTwips)};
  // The width and height given are for the client area; this grows the rect by the caption and
  // frame of the same styles, so the client area comes out exactly that size.
  AdjustWindowRectEx(&frame, kFormStyle, FALSE, WS_EX_DLGMODALFRAME);
  SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

int FileDialog::WidestLine(const std::wstring& text, UINT flags) const {
  tk::DrawnText drawn(font_.Get(), flags);
  return drawn.WidestLine(text);
}

SIZE FileDialog::FitText(const std::wstring& text, int widthPx, UINT flags) const {
  tk::DrawnText drawn(font_.Get(), flags);
  // The height is measured at the width DrawnText settles on. The second bound is a tenth less, so
  // 300 pixels gives 270.
  const int width = drawn.FittingWidth(text, widthPx, widthPx - widthPx / 10);
  return {width, drawn.At(text, width).cy};
}

int FileDialog::TextWidth(const std::wstring& text) const {
  HDC dc = GetDC(Handle());
  SIZE size{};
  {
    tk::SelectObjectScope font(dc, font_.Get());
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  }
  ReleaseDC(Handle(), dc);
  return size.cx;
}

int FileDialog::BoxLeft(std::initializer_list<std::wstring> labels, int designLeft) const {
  int widest = 0;
  for (const std::wstring& label : labels) widest = std::max(widest, TextWidth(label));
  const int tx = tk::TwipsPerPixelX();
  // Widths from TextWidth are pixels and are turned into twips here. For example, a widest label
  // of 90 px at 15 twips per pixel gives 120+1350+120 = 1590, beating the design's 1440.
  return std::max(designLeft, kLabelLeft + widest * tx + kLabelGap);
}

void FileDialog::Add(Kind kind, const std::wstring& name, const std::wstring& caption, int left,
                     int top, int width, int height) {
  const wchar_t* cls = L"STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD ex = 0;
  switch (kind) {
    case Kind::Label:
      break;
    case Kind::TextBox:
    case Kind::ReadOnlyTextBox:
      cls = L"EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL | (kind == Kind::ReadOnlyTextBox ? ES_READONLY : 0);
      ex = WS_EX_CLIENTEDGE;
      break;
    case Kind::Button:
      cls = L"BUTTON";
      // Only the button named by SetDefaultButton before this call gets the default style.
      style |= WS_TABSTOP | (name == defaultButton_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      break;
    case Kind::CheckBox:
      cls = L"BUTTON";
      style |= WS_TABSTOP | BS_AUTOCHECKBOX;
      break;
  }
  // A one-line label is never narrower than its text: it would wrap or cut it. A text of
  // several lines wraps at the width its dialog measured for it.
  int pixelWidth = X(width);
  if (kind == Kind::Label && caption.find(L'\n') == std::wstring::npos)
    pixelWidth = std::max(pixelWidth, WidestLine(caption) + 1);
  // The id is taken before the push, so it is this item's position in items_.
  const int id = kFirstControlId + static_cast<int>(items_.size());
  HWND w = CreateWindowExW(ex, cls, caption.c_str(), style, X(left), Y(top), pixelWidth, Y(height),
                           Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                           nullptr);
  // FALSE skips a redraw, since the window is not shown yet.
  SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  items_.push_back({name, kind, w});
}

HWND FileDialog::Control(const std::wstring& control) const {
  // A linear search that returns the first control with the name; an unknown name gives nullptr,
  // so the accessors below return empty, false or 0, and the setters do nothing.
  for (const Item& i : items_)
    if (i.Name == control) return i.Handle;
  return nullptr;
}

std::wstring FileDialog::Caption() const { return WindowText(Handle()); }
std::wstring FileDialog::Text(const std::wstring& control) const {
  return WindowText(Control(control));
}
void FileDialog::SetText(const std::wstring& control, const std::wstring& text) {
  if (HWND w = Control(control)) SetWindowTextW(w, text.c_str());
}
bool FileDialog::Visible(const std::wstring& control) const {
  HWND w = Control(control);
  // This reads the style bit, not whether the control is really on screen.
  return w && (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0;
}
bool FileDialog::Checked(const std::wstring& control) const {
  HWND w = Control(control);
  // An indeterminate state counts as checked.
  return w && SendMessageW(w, BM_GETCHECK, 0, 0) != BST_UNCHECKED;
}
void FileDialog::SetChecked(const std::wstring& control, bool checked) {
  if (HWND w = Control(control))
    SendMessageW(w, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}
DWORD FileDialog::SelStart(const std::wstring& control) const {
  DWORD start = 0, end = 0;
  if (HWND w = Control(control))
    SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start;
}
DWORD FileDialog::SelLength(const std::wstring& control) const {
  DWORD start = 0, end = 0;
  if (HWND w = Control(control))
    SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // EM_GETSEL gives character positions, and the length is end minus start; with no such control
  // both stay 0.
  return end - start;
}
// Only the name is stored; ShowModal gives it the focus, so this must come before ShowModal.
void FileDialog::Focus(const std::wstring& control) { focus_ = control; }

void FileDialog::Click(const std::wstring& control) {
  for (const Item& i : items_)
    if (i.Name == control && i.Type == Kind::Button && IsWindowEnabled(i.Handle)) {
      pressed_ = control;
      ButtonClick(control);
      return;
    }
}

void FileDialog::CloseBox() { Unload(); }

void FileDialog::Unload() {
  // The done_ guard makes Form_Unload run once, however many of the button, close box, Esc and
  // ShowModal's own call reach here.
  if (done_) return;
  Form_Unload();
  done_ = true;
  // The message only wakes the modal loop so that it sees done_ set.
  PostMessageW(Handle(), WM_NULL, 0, 0);  // wakes the modal loop
}

void FileDialog::ShowModal(HWND owner) {
  if (!Handle()) return;
  // Centred over the owner.
  RECT o{}, me{};
  // With no owner, or when its rect cannot be read, the form is centred on the primary screen.
  if (!owner || !GetWindowRect(owner, &o))
    o = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  GetWindowRect(Handle(), &me);
  const int w = me.right - me.left, h = me.bottom - me.top;
  SetWindowPos(Handle(), nullptr, o.left + ((o.right - o.left) - w) / 2,
               o.top + ((o.bottom - o.top) - h) / 2, 0, 0,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
  if (owner) SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));

  const int savedPointer = tk::ScreenMousePointer();
  tk::SetScreenMousePointer(tk::PointerArrow);
  // The owner is enabled again only if it was enabled before, so an owner another modal form had
  // disabled stays disabled.
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
  // The stored focus name wins; otherwise the default button gets the focus.
  if (HWND first = Control(focus_.empty() ? defaultButton_ : focus_)) SetFocus(first);

  const tk::ModalEnd end = tk::RunModalLoop([this] { return Handle(); }, done_);
  // If the loop ended without done_, as on a quit message, Unload still runs so Form_Unload gets
  // its values before the window goes.
  if (!done_) Unload();
  // The owner is enabled again before this window is hidden and destroyed, so activation can go
  // back to it.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (Handle()) ShowWindow(Handle(), SW_HIDE);
  Destroy();
  if (owner) SetActiveWindow(owner);
  tk::SetScreenMousePointer(savedPointer);
  if (end.Quit) PostQuitMessage(end.Code);  // the loop that owns the quit gets it back
}

LRESULT FileDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Only ids in the range Add handed out are looked up as controls; an id outside it is
      // checked against IDOK and IDCANCEL.
      if (id >= kFirstControlId && id < kFirstControlId + static_cast<int>(items_.size())) {
        const Item& item = items_[static_cast<size_t>(id - kFirstControlId)];
        if (item.Type == Kind::Button && HIWORD(wParam) == BN_CLICKED) Click(item.Name);
      } else if (id == IDOK) {
        // Enter arrives as IDOK and acts as a click on the default button, which does nothing if
        // that button is disabled.
        Click(defaultButton_);
      } else if (id == IDCANCEL) {
        CloseBox();  // Esc: as the close box
      }
      return 0;
    }
    case DM_GETDEFID:
      // DM_GETDEFID answers with the default button's id in the low word and DC_HASDEFID in the
      // high word, or 0 when there is no default button.
      for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Name == defaultButton_)
          return MAKELRESULT(kFirstControlId + static_cast<int>(i), DC_HASDEFID);
      return 0;
    case WM_CTLCOLOREDIT:
    // Read-only edit boxes send WM_CTLCOLORSTATIC rather than WM_CTLCOLOREDIT, so both messages go
    // through the same search.
    case WM_CTLCOLORSTATIC: {
      HWND child = reinterpret_cast<HWND>(lParam);
      for (const Item& i : items_) {
        if (i.Handle != child) continue;
        if (i.Type == Kind::TextBox || i.Type == Kind::ReadOnlyTextBox) {
          const bool shows = i.Type == Kind::ReadOnlyTextBox;
          SetBkColor(reinterpret_cast<HDC>(wParam), shows ? kLightBlue : kWhite);
          // The brushes belong to the dialog, and the returned handle is only borrowed for
          // painting.
          return reinterpret_cast<LRESULT>(shows ? lightBlue_.Get() : white_.Get());
        }
      }
      // Labels and the check box stand on the dialog's face.
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNTEXT));
      return reinterpret_cast<LRESULT>(face_.Get());
    }
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(face_.Get());
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(Handle(), &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, face_.Get());
      // Returning 1 tells Windows the background is already erased.
      return 1;
    }
    case WM_CLOSE:
      // WM_CLOSE is not passed on, so the window is not destroyed here; ShowModal hides and
      // destroys it after the loop ends.
      CloseBox();
      return 0;
    default:
      break;
  }
  return Window::OnMessage(msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------

namespace {
constexpr int kFormWidth = 6480;
constexpr int kBoxLeft = 1440, kBoxHeight = 315;
// The box runs from its left edge to 120 twips short of the right edge: 6480-1590-120 = 4770 for a
// left edge of 1590.
int BoxWidth(int boxLeft) { return kFormWidth - boxLeft - 120; }
}  // namespace

void popCopyMove::Show(HWND owner, const std::wstring& source, const std::wstring& destination,
                       bool defaultActionMove) {
  // This must come before the Add calls, since Add reads it to style the buttons.
  SetDefaultButton(defaultActionMove ? L"cmdMove" : L"cmdCopy");
  Build(L"File Operation...", kFormWidth, 1560);
  const int left = BoxLeft({L"Source:", L"Destination:"}, kBoxLeft);
  Add(Kind::Label, L"lblSource", L"Source:", kLabelLeft, 165, 1260, 255);
  Add(Kind::ReadOnlyTextBox, L"txtSource", source, left, 120, BoxWidth(left), kBoxHeight);
  Add(Kind::Label, L"lblDest", L"Destination:", kLabelLeft, 585, 1260, 255);
  Add(Kind::TextBox, L"txtDest", destination, left, 540, BoxWidth(left), kBoxHeight);
  Add(Kind::Button, L"cmdCopy", L"&Copy Here", ButtonLeft(kFormWidth, 2), 1065, kButtonWidth,
      kButtonHeight);
  Add(Kind::Button, L"cmdMove", L"&Move Here", ButtonLeft(kFormWidth, 1), 1065, kButtonWidth,
      kButtonHeight);
  Add(Kind::Button, L"cmdCancel", L"Ca&ncel", ButtonLeft(kFormWidth, 0), 1065, kButtonWidth,
      kButtonHeight);
  ShowModal(owner);
}

void popCopyMove::ButtonClick(const std::wstring& control) {
  if (control == L"cmdCopy") verdicts_.currOperation = L"copy";
  if (control == L"cmdMove") verdicts_.currOperation = L"move";
  if (control == L"cmdCancel") verdicts_.currOperation = L"cancel";
  // The close box and Esc skip ButtonClick, which leaves currOperation as it was.
  Unload();
}

// This runs on every unload, including Cancel and the close box, so DestinationFolder always gets
// whatever is in the box.
void popCopyMove::Form_Unload() { verdicts_.DestinationFolder = Text(L"txtDest"); }

void popDelete::Show(HWND owner, const std::wstring& source, bool permanent) {
  SetDefaultButton(L"cmdDelete");
  Build(L"File Operation...", kFormWidth, 1560);
  const std::wstring question = permanent ? L"Permanently Delete?" : L"Delete:";
  const int left = BoxLeft({question}, kBoxLeft);
  Add(Kind::Label, L"Label1", question, kLabelLeft, 165, 1260, 255);
  Add(Kind::ReadOnlyTextBox, L"txtSource", source, left, 120, BoxWidth(left), kBoxHeight);
  // A permanent delete has no check box, and Checked then gives false, so SendToRecycleBin is
  // false for it.
  if (!permanent) {
    // The check box has no caption, and the label beside it, 300 twips to the right, shows the
    // text.
    Add(Kind::CheckBox, L"chkSendToRecycleBin", L"", left, 585, 255, 255);
    Add(Kind::Label, L"Label2", L"Send to Recycle Bin", left + 300, 585, 2400, 255);
    SetChecked(L"chkSendToRecycleBin", true);
  }
  Add(Kind::Button, L"cmdDelete", L"&Delete", ButtonLeft(kFormWidth, 1), 1065, kButtonWidth,
      kButtonHeight);
  Add(Kind::Button, L"cmdCancel", L"Ca&ncel", ButtonLeft(kFormWidth, 0), 1065, kButtonWidth,
      kButtonHeight);
  ShowModal(owner);
}

void popDelete::ButtonClick(const std::wstring& control) {
  if (control == L"cmdDelete") {
    verdicts_.currOperation = L"delete";
    verdicts_.SendToRecycleBin = Checked(L"chkSendToRecycleBin");
  }
  if (control == L"cmdCancel") verdicts_.currOperation = L"cancel";
  Unload();
}

void popNewFolder::Show(HWND owner, const std::wstring& folder) {
  // The Create button keeps the name cmdCopy, and ButtonClick matches it by that name.
  SetDefaultButton(L"cmdCopy");
  Build(L"New Folder...", kFormWidth, 1560);
  const int left = BoxLeft({L"Create In:", L"New Folder Name:"}, kBoxLeft);
  Add(Kind::Label, L"Label1", L"Create In:", kLabelLeft, 165, 1260, 255);
  Add(Kind::ReadOnlyTextBox, L"txtDest", folder, left, 120, BoxWidth(left), kBoxHeight);
  Add(Kind::Label, L"Label3", L"New Folder Name:", kLabelLeft, 585, 1260, 255);
  Add(Kind::TextBox, L"txtNewFolderName", L"", left, 540, BoxWidth(left), kBoxHeight);
  Add(Kind::Button, L"cmdCopy", L"&Create", ButtonLeft(kFormWidth, 1), 1065, kButtonWidth,
      kButtonHeight);
  Add(Kind::Button, L"cmdCancel", L"Ca&ncel", ButtonLeft(kFormWidth, 0), 1065, kButtonWidth,
      kButtonHeight);
  Focus(L"txtNewFolderName");
  ShowModal(owner);
}

void popNewFolder::ButtonClick(const std::wstring& control) {
  // The verdict is the typed name itself, so currOperation can also be empty or any text, even
  // "cancel".
  if (control == L"cmdCopy") verdicts_.currOperation = typed_ = Text(L"txtNewFolderName");
  if (control == L"cmdCancel") verdicts_.currOperation = L"cancel";
  Unload();
}

void popRename::Show(HWND owner, const std::wstring& oldName) {
  SetDefaultButton(L"cmdRename");
  Build(L"Rename...", kFormWidth, 1560);
  const int left = BoxLeft({L"Old Name:", L"New Name:"}, kBoxLeft);
  Add(Kind::Label, L"Label1", L"Old Name:", kLabelLeft, 165, 1260, 255);
  Add(Kind::ReadOnlyTextBox, L"txtSource", oldName, left, 120, BoxWidth(left), kBoxHeight);
  Add(Kind::Label, L"Label3", L"New Name:", kLabelLeft, 585, 1260, 255);
  Add(Kind::TextBox, L"txtDest", oldName, left, 540, BoxWidth(left), kBoxHeight);
  Add(Kind::Button, L"cmdRename", L"&Rename", ButtonLeft(kFormWidth, 1), 1065, kButtonWidth,
      kButtonHeight);
  Add(Kind::Button, L"cmdCancel", L"Ca&ncel", ButtonLeft(kFormWidth, 0), 1065, kButtonWidth,
      kButtonHeight);
  Focus(L"txtDest");
  // This selects the whole old name; PositionCursor then puts the caret before the last dot, with
  // nothing selected. For "report.txt" the caret lands at 6. A name with no dot stays fully
  // selected.
  SendMessageW(Control(L"txtDest"), EM_SETSEL, 0, static_cast<LPARAM>(oldName.size()));
  PositionCursor();
  ShowModal(owner);
}

void popRename::PositionCursor() {
  const std::wstring text = Text(L"txtDest");
  const size_t dot = text.rfind(L'.');
  if (dot == std::wstring::npos) return;
  SendMessageW(Control(L"txtDest"), EM_SETSEL, dot, static_cast<LPARAM>(dot));
}

void popRename::ButtonClick(const std::wstring& control) {
  if (control == L"cmdRename") {
    // An unchanged name leaves no verdict; a change of case is a change.
    typed_ = Text(L"txtDest");
    // An unchanged name leaves currOperation as it was before the form opened.
    if (typed_ != Text(L"txtSource")) verdicts_.currOperation = typed_;
  }
  if (control == L"cmdCancel") verdicts_.currOperation = L"cancel";
  Unload();
}

}  // namespace varnello
