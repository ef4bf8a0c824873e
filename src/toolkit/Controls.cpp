/*
 * Wraps three Win32 common controls behind the toolkit's window class. ComboBox reads and writes
 * its edit text and item list through window messages. ImageList owns an image list handle and
 * keeps a key for each image index, so images can be found by name. Toolbar keeps its own copy of
 * each button and tooltip, gives button i the command id 1000 + i, and maps commands, drop-down
 * arrows and tooltip requests back to the button's key through that id. Its messages go first to a
 * ToolbarPicture attached in Create, which is told to forget after any image change; every call
 * that reaches the bar needs Create to have succeeded.
 */
#include "toolkit/Controls.h"

#include <commctrl.h>

#include "toolkit/ToolbarTips.h"

namespace tk {

bool ComboBox::Create(HWND parent, int widthPx, int heightPx) {
  if (!CreateStandard(L"COMBOBOX", parent,
                      WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL))
    return false;
  // The font first: it sets the closed height the box keeps when it is placed.
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               TRUE);
  SetBounds(0, 0, widthPx, heightPx);
  return true;
}

std::wstring ComboBox::Text() const {
  if (!Handle()) return {};
  // The buffer has room for the NUL that GetWindowTextW writes and is then cut to the text's
  // length.
  int n = GetWindowTextLengthW(Handle());
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  GetWindowTextW(Handle(), text.data(), n + 1);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

void ComboBox::SetText(const std::wstring& text) {
  if (Handle()) SetWindowTextW(Handle(), text.c_str());
}

void ComboBox::Clear() {
  if (Handle()) SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
}

void ComboBox::AddItem(const std::wstring& text) {
  if (Handle()) SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::vector<std::wstring> ComboBox::Items() const {
  std::vector<std::wstring> items;
  if (!Handle()) return items;
  // CB_GETLBTEXT writes a NUL after each item, hence the len + 1 buffer that is trimmed
  // afterwards; a count of CB_ERR (-1) runs no loop.
  LRESULT n = SendMessageW(Handle(), CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    LRESULT len = SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    std::wstring t(static_cast<std::size_t>(len) + 1, L'\0');
    SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
    t.resize(static_cast<std::size_t>(len));
    items.push_back(t);
  }
  return items;
}

}  // namespace tk

namespace tk {

namespace {
// Button i of a toolbar gets command id 1000 + i, and the handlers subtract it back to find the
// button.
constexpr int kFirstCommand = 1000;
}

// The list handle is owned here and destroyed only if one was made.
ImageList::~ImageList() {
  if (list_) ImageList_Destroy(list_);
}

// An earlier list is destroyed and the keys cleared, so no old name points at an image of the new
// list; the list starts with room for 8 images and grows by 4.
bool ImageList::Create(int width, int height) {
  if (list_) ImageList_Destroy(list_);
  list_ = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 8, 4);
  keys_.clear();
  return list_ != nullptr;
}

// Gives -1 without a list or a bitmap, or when ImageList_AddMasked fails; keys_ grows to the
// returned index so each key sits at its image's index, and an empty key can fill any gap the
// resize leaves.
int ImageList::Add(const std::wstring& key, HBITMAP bitmap, COLORREF maskColour) {
  if (!list_ || !bitmap) return -1;
  const int index = ImageList_AddMasked(list_, bitmap, maskColour);
  if (index >= 0) {
    if (keys_.size() <= static_cast<std::size_t>(index)) keys_.resize(static_cast<std::size_t>(index) + 1);
    keys_[static_cast<std::size_t>(index)] = key;
  }
  return index;
}

// Ignores case, and the first match wins, so a duplicate key resolves to its lowest index; -1 when
// no key matches.
int ImageList::IndexOf(const std::wstring& key) const {
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (CompareStringOrdinal(keys_[i].c_str(), -1, key.c_str(), -1, TRUE) == CSTR_EQUAL)
      return static_cast<int>(i);
  return -1;
}

// With no picture attached nothing is handled here.
bool Toolbar::OnStandardMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return picture_ && picture_->OnMessage(msg, wParam, lParam, result);
}

bool Toolbar::Create(HWND parent) {
  // ICC_BAR_CLASSES registers the toolbar class before the window is made.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  // Other controls may sit in the room a button leaves: the toolbar paints around them.
  if (!CreateStandard(TOOLBARCLASSNAMEW, parent,
                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                          CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER))
    return false;
  // TB_BUTTONSTRUCTSIZE must reach the bar before any button is added; TBSTYLE_EX_DRAWDDARROWS
  // gives drop-down buttons a separate arrow, whose TBN_DROPDOWN OnNotify handles.
  SendMessageW(Handle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(Handle(), TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  picture_ = std::make_unique<ToolbarPicture>();
  picture_->Attach(Handle(), StandardProcedure());
  return true;
}

void Toolbar::SetImageList(const ImageList& images) {
  if (!Handle()) return;
  // The same list again changes nothing, and a bar told of a list draws all its buttons again.
  if (SendMessageW(Handle(), TB_GETIMAGELIST, 0, 0) == reinterpret_cast<LRESULT>(images.Handle()))
    return;
  SendMessageW(Handle(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.Handle()));
  if (picture_) picture_->Forget();
}

// The button and its tip are stored even without a window, keeping index i tied to id 1000 + i,
// but a button added before Create never appears on the bar.
void Toolbar::AddButton(const Button& button) {
  const int index = static_cast<int>(buttons_.size());
  buttons_.push_back(button);
  tips_.push_back(button.ToolTip);
  if (!Handle()) return;
  TBBUTTON b{};
  const bool space = button.Separator || button.SpaceWidth > 0;
  // For a spacer iBitmap is its width: SpaceWidth when set, else 6 pixels; a button starts with no
  // image until SetImage gives one.
  b.iBitmap = button.SpaceWidth > 0 ? button.SpaceWidth : (button.Separator ? 6 : I_IMAGENONE);
  b.idCommand = kFirstCommand + index;
  b.fsState = TBSTATE_ENABLED;
  // A spacer is BTNS_SEP whatever DropDown or Check say; otherwise a drop-down or plain button,
  // with BTNS_CHECK added when Check is set.
  b.fsStyle = static_cast<BYTE>(space ? BTNS_SEP
                                                 : (button.DropDown ? BTNS_DROPDOWN : BTNS_BUTTON) |
                                                       (button.Check ? BTNS_CHECK : 0));
  SendMessageW(Handle(), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b));
}

int Toolbar::IndexOf(const std::wstring& key) const {
  // An empty key never matches, so a button without a key cannot be reached by the keyed calls.
  if (key.empty()) return -1;
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (CompareStringOrdinal(buttons_[i].Key.c_str(), -1, key.c_str(), -1, TRUE) == CSTR_EQUAL)
      return static_cast<int>(i);
  return -1;
}

void Toolbar::SetImage(const std::wstring& key, int image) {
  const int i = IndexOf(key);
  if (i < 0 || !Handle()) return;
  TBBUTTONINFOW info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_IMAGE;
  // When the current image already equals the new one, nothing is sent and the picture is not
  // forgotten.
  if (SendMessageW(Handle(), TB_GETBUTTONINFOW, kFirstCommand + i, reinterpret_cast<LPARAM>(&info)) >= 0 &&
      info.iImage == image)
    return;
  info.iImage = image;
  SendMessageW(Handle(), TB_SETBUTTONINFOW, kFirstCommand + i, reinterpret_cast<LPARAM>(&info));
  if (picture_) picture_->Forget();
}

void Toolbar::SetVisible(const std::wstring& key, bool visible) {
  const int i = IndexOf(key);
  if (i < 0 || !Handle()) return;
  // Hiding a hidden button still lays the whole bar out again.
  const bool hidden = SendMessageW(Handle(), TB_ISBUTTONHIDDEN, kFirstCommand + i, 0) != 0;
  // Sent only when the state would change: hidden equal to visible means the button is the other
  // way round.
  if (hidden == visible) SendMessageW(Handle(), TB_HIDEBUTTON, kFirstCommand + i, !visible);
}

void Toolbar::SetEnabled(const std::wstring& key, bool enabled) {
  const int i = IndexOf(key);
  if (i < 0 || !Handle()) return;
  // Only a change is sent: the bar draws a button it is told about again.
  const bool now = SendMessageW(Handle(), TB_ISBUTTONENABLED, kFirstCommand + i, 0) != 0;
  if (now != enabled) SendMessageW(Handle(), TB_ENABLEBUTTON, kFirstCommand + i, enabled);
}

bool Toolbar::Value(const std::wstring& key) const {
  const int i = IndexOf(key);
  // False for an unknown key or without a window.
  return i >= 0 && Handle() &&
         SendMessageW(Handle(), TB_ISBUTTONCHECKED, kFirstCommand + i, 0) != 0;
}

void Toolbar::SetValue(const std::wstring& key, bool pressed) {
  const int i = IndexOf(key);
  if (i < 0 || !Handle()) return;
  // TB_CHECKBUTTON is sent only when the pressed state differs from Value's answer.
  if (Value(key) != pressed) SendMessageW(Handle(), TB_CHECKBUTTON, kFirstCommand + i, pressed);
}

std::wstring Toolbar::ToolTip(const std::wstring& key) const {
  const int i = IndexOf(key);
  // Read from the stored copy, so it works before Create too.
  return i >= 0 ? tips_[static_cast<std::size_t>(i)] : std::wstring();
}

void Toolbar::SetToolTip(const std::wstring& key, const std::wstring& text) {
  const int i = IndexOf(key);
  // Only the stored text changes; the bar asks for it through TTN_GETDISPINFOW, so the new text
  // shows the next time the tip is requested.
  if (i >= 0) tips_[static_cast<std::size_t>(i)] = text;
}

RECT Toolbar::ButtonRect(const std::wstring& key) const {
  RECT r{};
  const int i = IndexOf(key);
  if (i >= 0 && Handle()) SendMessageW(Handle(), TB_GETRECT, kFirstCommand + i, reinterpret_cast<LPARAM>(&r));
  return r;
}

int Toolbar::PreferredHeight() const {
  if (!Handle()) return 0;
  const LRESULT size = SendMessageW(Handle(), TB_GETBUTTONSIZE, 0, 0);
  // The height of one button plus 4 pixels: buttons 22 high give 26.
  return HIWORD(size) + 4;
}

void SetToolbarTipsQuiet(HWND toolbar, bool quiet) {
  HWND tips = toolbar ? reinterpret_cast<HWND>(SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0))
                      : nullptr;
  if (!tips) return;
  // A tip already showing is hidden before the tooltips are switched off; turning them back on
  // pops nothing.
  if (quiet) SendMessageW(tips, TTM_POP, 0, 0);
  SendMessageW(tips, TTM_ACTIVATE, quiet ? FALSE : TRUE, 0);
}

bool Toolbar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only commands sent from this toolbar's window are taken, and ids outside 1000 to 1000 + count
  // - 1 are left to others.
  if (reinterpret_cast<HWND>(lParam) != Handle() || !Handle()) return false;
  const int i = LOWORD(wParam) - kFirstCommand;
  if (i < 0 || i >= static_cast<int>(buttons_.size())) return false;
  if (ButtonClick) {
    // The handler is copied before it is called, so the call runs to its end even if it assigns
    // ButtonClick anew.
    auto click = ButtonClick;
    click(buttons_[static_cast<std::size_t>(i)].Key);
  }
  return true;
}

bool Toolbar::OnNotify(LPARAM lParam, LRESULT& result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!Handle()) return false;
  // Tooltip requests come from the tooltip window rather than the bar, so they are handled before
  // the sender check; idFrom is the button's command id, and the text pointer stays in tips_.
  if (header->code == TTN_GETDISPINFOW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    const int i = static_cast<int>(header->idFrom) - kFirstCommand;
    if (i < 0 || i >= static_cast<int>(tips_.size())) return false;
    info->lpszText = tips_[static_cast<std::size_t>(i)].data();
    result = 0;
    return true;
  }
  if (header->hwndFrom != Handle()) return false;
  if (header->code == TBN_DROPDOWN) {
    // The arrow shows the same menu as the button.
    auto* tb = reinterpret_cast<NMTOOLBARW*>(lParam);
    const int i = tb->iItem - kFirstCommand;
    if (i >= 0 && i < static_cast<int>(buttons_.size()) && ButtonClick) {
      auto click = ButtonClick;
      click(buttons_[static_cast<std::size_t>(i)].Key);
    }
    // TBDDRET_DEFAULT tells the bar the drop-down was handled here.
    result = TBDDRET_DEFAULT;
    return true;
  }
  return false;
}

}  // namespace tk
