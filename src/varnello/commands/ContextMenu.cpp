#include "commands/ContextMenu.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string_view>

#include "commands/FileOperations.h"
#include "commands/ShellIds.h"
#include "toolkit/Error.h"
#include "toolkit/Gdi.h"
#include "toolkit/MessageBox.h"
#include "toolkit/PopupMenu.h"
#include "toolkit/Text.h"

namespace varnello {

namespace {

void ReportShellError(HWND owner, HRESULT hr) {
  wchar_t hex[16];
  std::swprintf(hex, 16, L"%lX", static_cast<unsigned long>(hr));
  tk::ShowMessageBox(owner,
                     L"Error: &H" + std::wstring(hex) + L", " +
                         tk::SystemErrorText(static_cast<unsigned long>(hr)),
                     L"Varnello", MB_OK | MB_ICONEXCLAMATION);
}

// The colour entries' swatches, drawn once for every menu: drawing them costs more than the
// rest of the program's entries. Drawn again when the check mark's size changes.
class ColourSwatches {
 public:
  static ColourSwatches& Shared() {
    static ColourSwatches swatches;
    return swatches;
  }
  // The check mark's size, asked of the system (slow to answer: a tenth of a millisecond);
  // true when it changed and the swatches are to be drawn again.
  bool Fit() {
    const int w = GetSystemMetrics(SM_CXMENUCHECK), h = GetSystemMetrics(SM_CYMENUCHECK);
    if (w == w_ && h == h_) return false;
    for (auto& b : bitmaps_) b = tk::Bitmap();
    w_ = w;
    h_ = h;
    return true;
  }
  // The swatch of ColourEntries()[i]; null when it cannot be drawn.
  HBITMAP For(size_t i) {
    if (i >= bitmaps_.size()) return nullptr;
    if (!bitmaps_[i])
      bitmaps_[i] = Draw(static_cast<COLORREF>(tk::ColorWordToRgb(ColourEntries()[i].Keyword)));
    return bitmaps_[i].Get();
  }

 private:
  // A filled square the size of a menu's check mark, framed so that light colours show.
  tk::Bitmap Draw(COLORREF colour) const {
    HDC screen = GetDC(nullptr);
    tk::Bitmap bitmap(CreateCompatibleBitmap(screen, w_, h_));
    ReleaseDC(nullptr, screen);
    tk::MemoryDc dc;
    if (!bitmap || !dc) return {};
    tk::SelectObjectScope selected(dc.Get(), bitmap.Get());
    if (!selected.Ok()) return {};
    tk::Brush frame(CreateSolidBrush(RGB(64, 64, 64)));
    tk::Brush fill(CreateSolidBrush(colour));
    RECT r{0, 0, w_, h_};
    FillRect(dc.Get(), &r, frame.Get());
    InflateRect(&r, -1, -1);
    FillRect(dc.Get(), &r, fill.Get());
    return bitmap;
  }

  int w_ = 0, h_ = 0;
  std::array<tk::Bitmap, 12> bitmaps_;
};

// "&" would underline the next letter: a path shows as it is.
std::wstring Literal(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'&') out += L'&';
    out += c;
  }
  return out;
}

bool InsertEntry(HMENU menu, UINT& at, UINT id, const std::wstring& caption, HMENU sub = nullptr) {
  MENUITEMINFOW mi{};
  mi.cbSize = sizeof mi;
  mi.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE | (sub ? MIIM_SUBMENU : 0u);
  mi.fType = MFT_STRING;
  mi.wID = id;
  mi.dwTypeData = const_cast<wchar_t*>(caption.c_str());
  mi.hSubMenu = sub;
  if (!menu || !InsertMenuItemW(menu, at, TRUE, &mi)) return false;
  ++at;
  return true;
}

// Owns a menu and every submenu attached to it.
class MenuHandle {
 public:
  MenuHandle() = default;
  explicit MenuHandle(HMENU menu) : menu_(menu) {}
  ~MenuHandle() { Reset(); }
  MenuHandle(const MenuHandle&) = delete;
  MenuHandle& operator=(const MenuHandle&) = delete;
  MenuHandle(MenuHandle&& other) noexcept : menu_(other.menu_) { other.menu_ = nullptr; }
  MenuHandle& operator=(MenuHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      menu_ = other.menu_;
      other.menu_ = nullptr;
    }
    return *this;
  }
  HMENU Get() const { return menu_; }
  void Reset() {
    if (menu_) DestroyMenu(menu_);
    menu_ = nullptr;
  }

 private:
  HMENU menu_ = nullptr;
};

// The Bookmarks and Colour Code submenus, made once and lent to every pane menu: each menu
// handle made or destroyed is a trip to the window system, and these two hold a dozen, which
// cost more than the shell's own part of the menu. Made again when what they show changes.
class ProgramSubmenus {
 public:
  static ProgramSubmenus& Shared() {
    static ProgramSubmenus submenus;
    return submenus;
  }
  // Null when it cannot be made; `failed` is set when an entry is missing.
  HMENU Bookmarks(const std::array<Bookmark, 10>* bookmarks, bool& failed) {
    std::array<std::wstring, 10> shown;
    for (size_t n = 0; n < shown.size(); ++n)
      shown[n] = bookmarks ? (*bookmarks)[n].DisplayPath : L"(empty)";
    if (!bookmarks_.Get() || shown != bookmarkCaptions_) {
      bookmarks_ = MakeBookmarks(shown, bookmarksFailed_);
      bookmarkCaptions_ = shown;
    }
    failed = failed || bookmarksFailed_;
    return bookmarks_.Get();
  }
  HMENU Colours(bool& failed) {
    ColourSwatches& swatches = ColourSwatches::Shared();
    if (!colours_.Get()) {
      swatches.Fit();
      colours_ = MakeColours(swatches, coloursFailed_);
    }
    failed = failed || coloursFailed_;
    return colours_.Get();
  }
  // After a menu closed, where nobody waits for it: swatches of another check mark size
  // (the display's settings changed) are drawn anew for the next menu.
  void Refit() {
    if (colours_.Get() && ColourSwatches::Shared().Fit()) colours_.Reset();
  }

 private:
  static MenuHandle MakeBookmarks(const std::array<std::wstring, 10>& shown, bool& failed) {
    failed = false;
    MenuHandle menu(CreatePopupMenu());
    UINT at = 0;
    for (UINT n = 1; n <= 10; ++n) {
      HMENU slot = CreatePopupMenu();
      UINT in = 0;
      const std::wstring number = std::to_wstring(n);
      if (!InsertEntry(slot, in, kIdAddToSlot + n, L"Add to Slot " + number)) failed = true;
      if (!InsertEntry(slot, in, kIdClearSlot + n, L"Clear Slot " + number)) failed = true;
      const std::wstring caption =
          (n < 10 ? number + L"    " : number + L"  ") + Literal(shown[n - 1]);
      if (!InsertEntry(menu.Get(), at, kIdSlotLine + n, caption, slot)) {
        if (slot) DestroyMenu(slot);  // not attached: nobody else destroys it
        failed = true;
      }
    }
    return menu;
  }

  static MenuHandle MakeColours(ColourSwatches& swatches, bool& failed) {
    failed = false;
    MenuHandle menu(CreatePopupMenu());
    UINT at = 0;
    const auto& colours = ColourEntries();
    for (UINT i = 0; i < colours.size(); ++i) {
      const UINT id = kIdColour + i;
      if (!InsertEntry(menu.Get(), at, id, colours[i].Caption)) failed = true;
      if (i == 0 || !menu.Get()) continue;  // "Default" has no swatch
      HBITMAP swatch = swatches.For(i);
      if (swatch) SetMenuItemBitmaps(menu.Get(), id, MF_BYCOMMAND, swatch, swatch);
    }
    return menu;
  }

  MenuHandle bookmarks_, colours_;
  std::array<std::wstring, 10> bookmarkCaptions_;
  bool bookmarksFailed_ = false, coloursFailed_ = false;
};

// The menus of one pane menu. Destroying the main menu destroys every submenu attached to it
// but the program's lent ones, which are taken off first.
class PaneMenu {
 public:
  PaneMenu() : main_(CreatePopupMenu()) {}
  ~PaneMenu() {
    if (!main_) return;
    for (HMENU lent : lent_) {
      for (int i = GetMenuItemCount(main_) - 1; i >= 0; --i)
        if (GetSubMenu(main_, i) == lent) RemoveMenu(main_, static_cast<UINT>(i), MF_BYPOSITION);
    }
    DestroyMenu(main_);
  }
  PaneMenu(const PaneMenu&) = delete;
  PaneMenu& operator=(const PaneMenu&) = delete;
  HMENU Main() const { return main_; }

  // Paste on top of the shell's entries.
  void AddPaste() {
    UINT at = 0;
    Add(at, kIdPaste, L"Paste");
  }

  // Our entries above whatever the main menu holds; Properties only for an item clicked, not
  // for a folder named alone. An entry that cannot be added is said once; the menu is shown
  // without it.
  void AddProgramEntries(bool driveRoot, bool forItem, const std::array<Bookmark, 10>* bookmarks,
                         bool shellEntriesFollow) {
    UINT at = 0;
    Add(at, kIdNewFolder, L"New Folder");
    AddSeparator(at);
    if (!driveRoot) {
      Add(at, kIdRename, L"Rename");
      Add(at, kIdDuplicate, L"Duplicate");
    }
    Add(at, kIdCommandLine, L"Command Line");
    if (forItem) Add(at, kIdProperties, L"Properties");
    AddSeparator(at);
    ProgramSubmenus& submenus = ProgramSubmenus::Shared();
    Lend(at, kIdBookmarks, L"Bookmarks", submenus.Bookmarks(bookmarks, failed_));
    Lend(at, kIdColourCode, L"Colour Code", submenus.Colours(failed_));
    if (shellEntriesFollow) AddSeparator(at);
    if (failed_)
      tk::ShowMessageBox(nullptr,
                         L"A custom menu item could not be added. Please contact the makers of "
                         L"Varnello for a patch.",
                         L"Varnello", MB_OK);
  }

 private:
  void Add(UINT& at, UINT id, const std::wstring& caption) {
    if (!InsertEntry(main_, at, id, caption)) failed_ = true;
  }

  void Lend(UINT& at, UINT id, const std::wstring& caption, HMENU sub) {
    if (sub && InsertEntry(main_, at, id, caption, sub))
      lent_.push_back(sub);
    else
      failed_ = true;
  }

  void AddSeparator(UINT& at) {
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE;
    mi.fType = MFT_SEPARATOR;
    if (main_ && InsertMenuItemW(main_, at, TRUE, &mi))
      ++at;
    else
      failed_ = true;
  }

  HMENU main_;
  std::vector<HMENU> lent_;
  bool failed_ = false;
};

// While the menu is up, the owner's menu messages reach the shell's menu, which draws and
// fills submenus of its own (Send To, Open With) only when told of them. The owner's subclass
// is put in once and stays (the platform removes it with the window): putting it in costs
// more than the program's own entries.
class MenuMessageForwarding {
 public:
  MenuMessageForwarding(HWND owner, IContextMenu* menu) : owner_(owner), previous_(Current()) {
    if (!menu) return;
    menu->QueryInterface(IID_IContextMenu2, menu2_.Out());
    menu->QueryInterface(IID_IContextMenu3, menu3_.Out());
    if (!owner || !menu2_) return;
    std::vector<HWND>& installed = Installed();
    if (std::find(installed.begin(), installed.end(), owner) == installed.end()) {
      if (!SetWindowSubclass(owner, &Proc, kId, 0)) return;
      installed.push_back(owner);
    }
    Current() = this;
  }
  ~MenuMessageForwarding() {
    if (Current() == this) Current() = previous_;
  }
  MenuMessageForwarding(const MenuMessageForwarding&) = delete;
  MenuMessageForwarding& operator=(const MenuMessageForwarding&) = delete;

 private:
  static constexpr UINT_PTR kId = 0x52434D;
  // The menu up now; menus are shown on the user's thread only.
  static MenuMessageForwarding*& Current() {
    static MenuMessageForwarding* current = nullptr;
    return current;
  }
  // Windows that hold the subclass, until they are destroyed.
  static std::vector<HWND>& Installed() {
    static std::vector<HWND> windows;
    return windows;
  }
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (msg == WM_NCDESTROY) {
      std::vector<HWND>& installed = Installed();
      installed.erase(std::remove(installed.begin(), installed.end(), w), installed.end());
      RemoveWindowSubclass(w, &Proc, kId);
    }
    MenuMessageForwarding* self = Current();
    if (!self || self->owner_ != w) return DefSubclassProc(w, msg, wp, lp);
    switch (msg) {
      case WM_INITMENUPOPUP:
        self->menu2_->HandleMenuMsg(msg, wp, lp);
        break;
      case WM_DRAWITEM:
      case WM_MEASUREITEM:
        // Only menu entries: the window's own drawn controls keep their messages.
        if (wp == 0) self->menu2_->HandleMenuMsg(msg, wp, lp);
        break;
      case WM_MENUCHAR:
        if (self->menu3_) {
          LRESULT result = 0;
          if (SUCCEEDED(self->menu3_->HandleMenuMsg2(msg, wp, lp, &result))) return result;
        }
        break;
      default:
        break;
    }
    return DefSubclassProc(w, msg, wp, lp);
  }

  HWND owner_;
  MenuMessageForwarding* previous_;
  Com<IContextMenu2> menu2_;
  Com<IContextMenu3> menu3_;
};

std::wstring VerbOf(IContextMenu& menu, UINT offset) {
  wchar_t wide[256] = L"";
  if (SUCCEEDED(menu.GetCommandString(offset, GCS_VERBW, nullptr, reinterpret_cast<LPSTR>(wide),
                                      256)) &&
      wide[0])
    return wide;
  char narrow[256] = "";
  if (SUCCEEDED(menu.GetCommandString(offset, GCS_VERBA, nullptr, narrow, 256)))
    return std::wstring(narrow, narrow + std::strlen(narrow));
  return {};
}

}  // namespace

const std::array<ColourEntry, 12>& ColourEntries() {
  static const std::array<ColourEntry, 12> entries = {{
      {L"Default", L"default"},
      {L"Black", L"black"},
      {L"Gray", L"gray"},
      {L"Dark Green", L"dark green"},
      {L"Light Green", L"light green"},
      {L"Blue", L"blue"},
      {L"Cyan", L"cyan"},
      {L"Yellow", L"yellow"},
      {L"Orange", L"orange"},
      {L"Red", L"red"},
      {L"Burgundy", L"burgundy"},
      {L"Lavender", L"lavender"},
  }};
  return entries;
}

MenuChoice ProgramEntryChoice(UINT id) {
  switch (id) {
    case kIdNewFolder:
      return {L"newfolder"};
    case kIdRename:
      return {L"rename"};
    case kIdDuplicate:
      return {L"duplicate"};
    case kIdCommandLine:
      return {L"commandline"};
    case kIdProperties:
      return {L"properties"};
    case kIdPaste:
      return {L"paste"};
    default:
      break;
  }
  if (id > kIdAddToSlot && id <= kIdAddToSlot + 10)
    return {L"ADD TO SLOT", static_cast<int>(id - kIdAddToSlot - 1)};
  if (id > kIdClearSlot && id <= kIdClearSlot + 10)
    return {L"CLEAR SLOT", static_cast<int>(id - kIdClearSlot - 1)};
  if (id >= kIdColour && id < kIdColour + ColourEntries().size())
    return {ColourEntries()[id - kIdColour].Keyword};
  return {};
}

std::wstring ShellVerbKeyword(const std::wstring& verb) {
  for (const wchar_t* own : {L"copy", L"cut", L"paste", L"delete", L"rename"})
    if (tk::SameText(verb, own)) return own;
  if (tk::SameText(verb, L"link")) return L"refresh";
  return L"unknown";
}

bool ShellRunsKeyword(const std::wstring& keyword, bool forFolder) {
  return keyword == L"unknown" || keyword == L"refresh" || (forFolder && keyword == L"delete");
}

namespace {

// Whether the shell's part of `menu` holds an entry of `verb`.
bool HasShellVerb(HMENU menu, IContextMenu& shell, const wchar_t* verb) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT id = GetMenuItemID(menu, i);
    const bool shells = id >= kFirstShellId && id <= kLastShellId;
    if (shells && tk::SameText(VerbOf(shell, id - kFirstShellId), verb)) return true;
  }
  return false;
}

// A menu for one folder is where files on the clipboard can be pasted.
bool ForOneFolder(const ItemMenuRequest& r, size_t count) {
  if (r.ForFolder || r.DriveRoot) return true;
  if (count != 1) return false;
  return IsFolder(r.Marked ? *r.ClickedPath : r.Paths->front());
}

}  // namespace

MenuChoice ShowItemContextMenu(const ItemMenuRequest& r) {
  const bool kept = r.Marked && r.ClickedPath;
  if (!kept && (!r.Paths || r.Paths->empty())) return {};
  ShellItems items;
  Com<IContextMenu> shell;
  if (kept ? items.ResolveKept(r.Owner, r.Marked, r.ClickedAt, *r.ClickedPath)
           : items.Resolve(r.Owner, *r.Paths, r.Details, r.Kept)) {
    std::vector<LPCITEMIDLIST> ids = items.Ids();
    if (FAILED(items.Parent->GetUIObjectOf(r.Owner, static_cast<UINT>(ids.size()), ids.data(),
                                           IID_IContextMenu, nullptr, shell.Out())))
      return {};
  } else if (!items.Mixed) {
    ReportShellError(r.Owner, items.Failure);
    return {};
  }
  PaneMenu menu;
  if (!menu.Main()) return {};
  if (shell && FAILED(shell->QueryContextMenu(menu.Main(), 0, kFirstShellId, kLastShellId,
                                              CMF_EXPLORE)))
    return {};
  // Some shells (the test platform's) give a folder no Paste entry: files on the clipboard
  // must still be pasteable with the mouse.
  if (shell && ForOneFolder(r, items.Count()) && IsClipboardFormatAvailable(CF_HDROP) &&
      !HasShellVerb(menu.Main(), *shell.Get(), L"paste"))
    menu.AddPaste();
  menu.AddProgramEntries(r.DriveRoot, !r.ForFolder, r.BookMarks,
                         GetMenuItemCount(menu.Main()) > 0);
  UINT id = 0;
  {
    MenuMessageForwarding forwarding(r.Owner, shell.Get());
    id = tk::TrackPopupNotifying(menu.Main(), r.Owner, r.ScreenPoint);
  }
  ProgramSubmenus::Shared().Refit();
  if (id == 0) return {};
  MenuChoice choice = ProgramEntryChoice(id);
  if (!choice.Keyword.empty() || !shell || id < kFirstShellId || id > kLastShellId) return choice;
  const UINT offset = id - kFirstShellId;
  choice.Keyword = ShellVerbKeyword(VerbOf(*shell.Get(), offset));
  if (ShellRunsKeyword(choice.Keyword, r.ForFolder)) {
    CMINVOKECOMMANDINFO invoke{};
    invoke.cbSize = sizeof invoke;
    invoke.hwnd = r.Owner;
    invoke.lpVerb = MAKEINTRESOURCEA(offset);
    invoke.nShow = SW_SHOWNORMAL;
    // The shell words its own failures.
    shell->InvokeCommand(&invoke);
  }
  return choice;
}

}  // namespace varnello
