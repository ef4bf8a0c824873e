/*
 * Runs the program's main window and its pane pairs. Pane i has a tree at index i and a listing at
 * i + 100, and List maps either index to its object. InitializePaneSet creates a pair on demand,
 * marks it Loaded and sets it up through SetUpPaneSet and LoadFolders; SendProperty,
 * ApplySkinChange and HighlightActiveList then reach only Loaded pairs. Events from the lists
 * arrive through the List_ methods, and Message shows every modal box with busy_ raised. Closing
 * goes through RequestClose, which waits for busy_ and any reading list before Form_Unload saves
 * the settings and tears down the forms and lists in order.
 */
#include "mainwindow/Master.h"

#include <olectl.h>
#include <windowsx.h>

#include "commands/MainMenu.h"
#include "commands/MainToolbar.h"
#include "mainwindow/OsVersion.h"
#include "mainwindow/ProgramMessageBox.h"
#include "settings/OptionsForm.h"
#include "toolkit/Error.h"
#include "toolkit/MousePointer.h"
#include "toolkit/PathText.h"
#include "toolkit/Text.h"
#include "toolkit/ToolbarTips.h"

namespace varnello {

namespace {

constexpr COLORREF kSeparatorColour = RGB(0, 0, 0);

// Paths past 49 characters show as their first 3, "..." and their last 44.
std::wstring ShortDisplay(const std::wstring& text) {
  // Example: a 60-character path becomes its first 3 characters, "..." and its last 44, 50
  // characters in all.
  if (text.size() <= 49) return text;
  return text.substr(0, 3) + L"..." + text.substr(text.size() - 44);
}

std::wstring PaneMenuCaption(short pane, const std::wstring& display) {
  // Pane 0 reads "Show Pane &1 - ..."; the ampersand makes the digit the menu entry's access key.
  return L"Show Pane &" + std::to_wstring(pane + 1) + L" - " + display;
}

// The key given to the toolbar's SetToolTip for a pane, such as "pane2" for pane 2.
std::wstring PaneKey(short pane) { return L"pane" + std::to_wstring(pane); }

void SetText(HWND w, const std::wstring& text) {
  if (w) SetWindowTextW(w, text.c_str());
}

std::wstring GetText(HWND w) {
  if (!w) return {};
  // The length plus one makes room for the terminator, and the string is then cut to the
  // characters copied. A null window gives an empty string.
  std::wstring s(static_cast<size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
  s.resize(static_cast<size_t>(GetWindowTextW(w, s.data(), static_cast<int>(s.size()))));
  return s;
}

// Skins may name system colours; the lists get the colour they stand for.
zenlo::Variant Colour(COLORREF c) {
  // The skin value goes through tk::SkinColour and reaches the lists as a 32-bit Variant.
  return static_cast<std::int32_t>(tk::SkinColour(static_cast<std::int32_t>(c)));
}
COLORREF Shown(COLORREF c) { return tk::SkinColour(static_cast<std::int32_t>(c)); }

}  // namespace

// Ending a scope lowers busy_, which RequestClose and closeRetry_ check before unloading.
Master::BusyScope::~BusyScope() { --m_.busy_; }

// Trailing backslashes are stripped from the program folder, so "C:\prog\" is kept as "C:\prog".
// With inParts false, every part is made here by calling MakeNextPart until it returns false; with
// inParts true, that is left to the caller.
Master::Master(std::wstring programFolder, PaneListFactory& lists, bool inParts)
    : folder_(std::move(programFolder)), factory_(lists) {
  while (!folder_.empty() && folder_.back() == L'\\') folder_.pop_back();
  closeRetry_.SetEnabled(false);
  // Each tick returns at once while busy_ is above zero or a list still reads. The first quiet
  // tick stops the timer and unloads.
  closeRetry_.OnTick = [this] {
    if (busy_ > 0 || AnyListReading()) return;
    closeRetry_.SetEnabled(false);
    Form_Unload();
  };
  CreateWindowAndMenu();
  while (!inParts && MakeNextPart()) {
  }
}

// The key preview and the retry timer stop first, and the lists are released before Destroy takes
// the window down. The tray menu is destroyed on its own after that.
Master::~Master() {
  keyPreview_.reset();
  closeRetry_.SetEnabled(false);
  for (auto& l : listings_) l.reset();
  for (auto& t : trees_) t.reset();
  menuIcons_.Detach();
  Destroy();
  if (trayMenu_) DestroyMenu(trayMenu_);
}

void Master::CreateWindowAndMenu() {
  if (!CreateOwn(nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN)) return;
  SetWindowTextW(Handle(), L"Varnello");
  // A 1000 by 700 window centred on the primary screen; SWP_NOACTIVATE keeps it from being
  // activated before Show.
  const int w = 1000, h = 700;
  SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  menu_ = CreateMainMenu();
  SetMenu(Handle(), menu_);
  uiFont_.Reset(CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                            L"Tahoma"));
}

// An index from 0 to kPaneCount - 1 gives that pane's tree, and one from 100 up gives its listing,
// so 102 gives listings_[2]. Any other index, such as 99, gives null, and so does a pair not yet
// created.
PaneList* Master::List(short index) const {
  if (index >= 0 && index < kPaneCount) return trees_[index].get();
  if (index >= 100 && index < 100 + kPaneCount) return listings_[index - 100].get();
  return nullptr;
}

std::wstring Master::TitleBarText(short pane) const {
  return pane >= 0 && pane < kPaneCount ? GetText(titleBars_[pane]) : std::wstring();
}
std::wstring Master::CurrentPathText() const { return GetText(currentPath_); }
std::wstring Master::CommandText() const { return command_.Text(); }

// ---------------------------------------------------------------------------------------------
// Pane pairs

void Master::InitializePaneSet(short i) {
  if (i < 0 || i >= kPaneCount) throw tk::RuntimeError(tk::kErrSubscript, L"Subscript out of range");
  // The hourglass covers the whole call; RestorePointer puts the previous pointer back on every
  // exit, throws included.
  const int savedPointer = tk::ScreenMousePointer();
  tk::SetScreenMousePointer(tk::PointerHourglass);
  struct RestorePointer {
    int saved;
    ~RestorePointer() { tk::SetScreenMousePointer(saved); }
  } restore{savedPointer};

  // Only pairs from 1 up are created here, and each list only when it is missing. Pair 0's lists
  // must already exist, or the throw below follows.
  if (i != 0) {
    if (!trees_[i]) trees_[i] = factory_.Create(i, Handle(), *this);
    if (!listings_[i]) listings_[i] = factory_.Create(static_cast<short>(i + 100), Handle(), *this);
  }
  PaneList* tree = trees_[i].get();
  PaneList* listing = listings_[i].get();
  if (!tree || !listing) throw tk::RuntimeError(429, L"The folder lists could not be created.");
  // Set before the set-up because ApplySkinToPair may fall back to ApplySkinChange, which reaches
  // only Loaded pairs, and this pair must be among them.
  Panes[i].Loaded = true;
  try {
    SetUpPaneSet(i, *tree, *listing);
  } catch (...) {
    // Half set up is not loaded: the next open sets the pair up again.
    Panes[i].Loaded = false;
    throw;
  }
}

void Master::SetUpPaneSet(short i, PaneList& treeList, PaneList& listingList) {
  PaneList* tree = &treeList;
  PaneList* listing = &listingList;
  tree->SetSortOrder(0, L"sName", L"asc");
  listing->SetSortOrder(0, L"sName", L"asc");
  tree->SetIsWin9X(OldWindows);
  listing->SetIsWin9X(OldWindows);
  listing->SetListType(zenlo::fbFileAndFolder);
  listing->SetListMode(zenlo::listDetails);
  settings_.ReplayCachedSettings(i);
  // Each entry holds the tree's value, then the listing's; the loop applies them pair by pair.
  const std::pair<const wchar_t*, std::pair<zenlo::Variant, zenlo::Variant>> options[] = {
      {L"FileCountMax", {static_cast<std::int32_t>(Options.FileCountMax),
                         static_cast<std::int32_t>(Options.FileCountMax)}},
      {L"ShowColor", {Options.ColorCodingOn, Options.ColorCodingOn}},
      {L"ShowFileIcons", {Options.ShowFileIcons, Options.ShowFileIcons}},
      {L"TrackFoldChanges", {Options.TrackFoldChanges, Options.TrackFoldChanges}},
      // The tree never reports file changes.
      {L"TrackFileChanges", {false, Options.TrackFileChanges}},
      {L"TrackChime", {Options.TrackChime, Options.TrackChime}},
      {L"ShowFolderIcons", {Options.ShowFolderIcons, Options.ShowFolderIcons}},
      {L"ActiveHeading", {std::int16_t{1}, std::int16_t{1}}},
      {L"ActiveButton", {std::int16_t{0}, std::int16_t{0}}},
  };
  for (const auto& [name, values] : options) {
    tree->ApplyProperty(name, values.first);
    listing->ApplyProperty(name, values.second);
  }
  // The tree becomes a folder list only after the properties, while the listing keeps the
  // file-and-folder type set above.
  tree->SetListType(zenlo::fbFolder);
  ApplySkinToPair(i);
  tree->LoadSetup();
  listing->LoadSetup();
  tree->ResetStartItem();
  listing->ResetStartItem();
  LoadFolders(i);
}

void Master::LoadFolders(short i) {
  PaneList* tree = List(i);
  PaneList* listing = List(static_cast<short>(i + 100));
  if (!tree || !listing) throw tk::RuntimeError(tk::kErrSubscript, L"Subscript out of range");
  tree->SetShowHiddenItems(Options.ShowHidden);
  listing->SetShowHiddenItems(Options.ShowHidden);
  tree->SetShowSystemItems(Options.ShowSystem);
  listing->SetShowSystemItems(Options.ShowSystem);
  // A folder the tree cannot open falls back to drive C and its root, and that choice is stored
  // back in the tree.
  std::wstring folder = tree->GetActiveFolder(Panes[i].InitialDrive);
  if (!tree->CheckFolderAccess(folder)) {
    Panes[i].InitialDrive = L"C";
    folder = L"C:\\";
    tree->StoreActiveFolder(Panes[i].InitialDrive, folder);
  }
  folder = tk::AddTrailingBackslash(folder);
  Panes[i].CurrentFolder = folder;
  // The tip and the menu caption show the folder upper-cased and shortened, including the trailing
  // backslash added above.
  const std::wstring display = tk::UpperCase(ShortDisplay(folder));
  toolbar_.SetToolTip(PaneKey(i), display);
  SetMenuCaption(menu_, mnuPane0 + static_cast<UINT>(i), PaneMenuCaption(i, display));
  SetPaneFolder(i);
}

void Master::SetPaneFolder(short i) {
  PaneList* tree = List(i);
  {
    BusyScope busy(*this);
    // busy_ is raised only while SetFolder runs, so a close asked for during it is deferred.
    tree->SetFolder(Panes[i].InitialDrive, false);
  }
  // If the pane's tree was released during SetFolder, nothing more is recorded.
  if (!List(i)) return;
  Panes[i].CurrentFolder = tree->currentFolder();
  Panes[i].FolderSet = true;
}

std::wstring Master::ShowPaneFolder(short i) {
  const std::wstring path = tk::AddTrailingBackslash(Panes[i].CurrentFolder);
  // A path that starts with "*" is shown without its first two characters. The title bar and menu
  // get the full text, while the tip and the current-path box get the shortened one.
  // LastChildFolder records this latest request for UpdateChildPane.
  std::wstring display = path.rfind(L"*", 0) == 0 ? path.substr(2) : path;
  SetText(titleBars_[i], display);
  SetMenuCaption(menu_, mnuPane0 + static_cast<UINT>(i), PaneMenuCaption(i, display));
  display = ShortDisplay(display);
  toolbar_.SetToolTip(PaneKey(i), display);
  command_.SetText(L"");
  SetText(currentPath_, display);
  Panes[i].LastChildFolder = path;
  return path;
}

void Master::UpdateChildPane(short i) {
  if (i < 0 || i >= kPaneCount) return;
  PaneList* tree = List(i);
  PaneList* listing = List(static_cast<short>(i + 100));
  // Only a tree whose list type is folder fills its listing.
  if (!tree || !listing || tree->FolderListType() != zenlo::fbFolder) return;
  const std::wstring path = ShowPaneFolder(i);
  listing->ApplyProperty(L"ActiveString", std::wstring());
  {
    BusyScope busy(*this);
    try {
      listing->GetFolderContents(path, true);
    } catch (...) {
      // A read that fails still leaves the list on the folder it was asked for.
    }
  }
  // The listing may have been released while the read ran; if so, nothing is set.
  if (!List(static_cast<short>(i + 100))) return;
  // A later request for this pane that ran while the read yielded wins.
  const std::wstring& latest = Panes[i].LastChildFolder;
  listing->currentFolder(latest);
  listing->SetActiveFolder(latest);
  rightClick_.ListRead(static_cast<short>(i + 100));
}

// ---------------------------------------------------------------------------------------------
// Skin push

void Master::SendProperty(const std::wstring& name, const zenlo::Variant& value) {
  // Pairs that are not Loaded are skipped. One error ends the loop for all remaining lists and
  // shows a single message.
  try {
    for (short i = 0; i < kPaneCount; ++i) {
      if (!Panes[i].Loaded) continue;
      if (PaneList* l = List(i)) l->ApplyProperty(name, value);
      if (PaneList* l = List(static_cast<short>(i + 100))) l->ApplyProperty(name, value);
    }
  } catch (...) {
    std::wstring text = L"There was an error applying the skin change.";
    Message(text, 0, L"");
  }
}

// As SendProperty, but only the listings of Loaded pairs get the value.
void Master::SendListingProperty(const std::wstring& name, const zenlo::Variant& value) {
  try {
    for (short i = 0; i < kPaneCount; ++i) {
      if (!Panes[i].Loaded) continue;
      if (PaneList* l = List(static_cast<short>(i + 100))) l->ApplyProperty(name, value);
    }
  } catch (...) {
    std::wstring text = L"There was an error applying the skin change.";
    Message(text, 0, L"");
  }
}

void Master::ShowOptions() {
  // The dialog object is made once. It is loaded, sized, centred and kept in the work area only
  // when not already loaded, and a failed load shows nothing. A loaded dialog is simply shown
  // again, modeless.
  if (!optionsForm_) optionsForm_ = std::make_unique<frmOptions>(*this);
  if (!optionsForm_->Loaded()) {
    optionsForm_->Load();
    if (!optionsForm_->Loaded()) return;
    optionsForm_->SetOuterSize(6360, 6870);
    optionsForm_->CentreOn(Handle());
    optionsForm_->KeepInWorkArea(Handle());
  }
  optionsForm_->ShowModeless();
}

frmOptions* Master::OptionsDialog() const {
  return optionsForm_ && optionsForm_->Loaded() ? optionsForm_.get() : nullptr;
}

void Master::ApplySkinChange() {
  // Colours reach every loaded list before each list redraws its skin, folder box and temporary
  // lines. The window and its labels repaint after the new background brush exists.
  try {
    for (const SkinColour& c : Skin.PaneColours()) SendProperty(c.Key, Colour(c.Value));
    if (OldWindows) SendProperty(L"BorderWidth", std::int16_t{2});
    ColourMenuBar(Handle(), Skin.ColorMainMenu, false);
    background_.Reset(CreateSolidBrush(TranslateColour(Skin.ColorProgramBackground)));
    // The flat toolbar shows the background: refreshed once the new brush is there (the menu
    // bar's redraw can paint it at once).
    if (toolbar_.Handle()) InvalidateRect(toolbar_.Handle(), nullptr, TRUE);
    HighlightActiveList(true);
    for (short i = 0; i < kPaneCount; ++i) {
      if (!Panes[i].Loaded) continue;
      PaneList* lists[2] = {List(i), List(static_cast<short>(i + 100))};
      for (PaneList* l : lists) l->ApplySkinChange();
      for (PaneList* l : lists) l->DrawFolderBox();
      for (PaneList* l : lists) l->RedrawTemporaryLines();
    }
    if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
    // The window's children that take skin colours repaint with them.
    for (short i : {0, 1, 2, 3, 4, 100, 101, 102, 103, 104})
      if (HWND label = chrome_.NoRoom(i)) InvalidateRect(label, nullptr, TRUE);
    if (command_.Handle())
      RedrawWindow(command_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // Updated only when the whole push succeeded, so after a failed push ApplySkinToPair pushes
    // the full skin again.
    skinShown_ = Skin;
  } catch (...) {
    std::wstring text = L"There was an error applying the skin change.";
    Message(text, 0, L"");
  }
}

void Master::ApplySkinToPair(short i) {
  // A skin the window and the other pairs do not show yet (none could be read, or a pane's
  // settings changed a colour) goes to all of them.
  if (skinShown_ != Skin) return ApplySkinChange();
  // When the skin shown already matches, only this new pair needs the colours, since the other
  // pairs already show them.
  PaneList* lists[2] = {List(i), List(static_cast<short>(i + 100))};
  if (!lists[0] || !lists[1]) return;
  try {
    for (const SkinColour& c : Skin.PaneColours())
      for (PaneList* l : lists) l->ApplyProperty(c.Key, Colour(c.Value));
    if (OldWindows)
      for (PaneList* l : lists) l->ApplyProperty(L"BorderWidth", std::int16_t{2});
    for (PaneList* l : lists) l->ApplySkinChange();
  } catch (...) {
    std::wstring text = L"There was an error applying the skin change.";
    Message(text, 0, L"");
  }
}

COLORREF Master::TranslateColour(COLORREF colour) {
  COLORREF rgb = 0;
  // OleTranslateColor turns a system colour reference into plain RGB and passes plain RGB through;
  // if it fails, the colour becomes black (0).
  if (FAILED(OleTranslateColor(colour, nullptr, &rgb))) return 0;
  return rgb;
}

void Master::ColourMenuBar(HWND window, COLORREF colour, bool includeSubmenus) {
  HMENU menu = GetMenu(window);
  if (!menu) return;
  tk::Brush brush(CreateSolidBrush(TranslateColour(colour)));
  MENUINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIM_BACKGROUND | (includeSubmenus ? MIM_APPLYTOSUBMENUS : 0);
  info.hbrBack = brush.Get();
  SetMenuInfo(menu, &info);
  DrawMenuBar(window);
  // The menu now paints with the new brush; the one it replaced is freed.
  menuBrush_ = std::move(brush);
}

void Master::HighlightActiveList(bool forceUpdate) {
  // A call with false changes nothing; only a forced call recomputes the highlight.
  if (!forceUpdate) return;
  for (short i = 0; i < kPaneCount; ++i) {
    if (!Panes[i].Loaded) continue;
    titleActive_[i] = false;
    if (PaneList* l = List(i)) l->HiLightControl(false);
    if (PaneList* l = List(static_cast<short>(i + 100))) l->HiLightControl(false);
  }
  const short clicked = Options.ClickedPane;
  // Example: ClickedPane 103 highlights listing 3 and marks title bar 3 active, and the
  // current-path box then copies that title bar's text.
  const short pane = clicked >= 100 ? static_cast<short>(clicked - 100) : clicked;
  // Before a list has been chosen there is nothing to mark.
  if (PaneList* l = List(clicked)) {
    l->HiLightControl(true);
    titleActive_[pane] = true;
    command_.SetText(L"");
    SetText(currentPath_, GetText(titleBars_[pane]));
  }
  EnableSortLevelButtons();
  SyncHeadingMenus();
  // Repainting the title bars makes WM_CTLCOLORSTATIC pick up the new active and inactive colours.
  for (HWND t : titleBars_)
    if (t) InvalidateRect(t, nullptr, TRUE);
}

bool Master::TitleBarActive(short pane) const {
  return pane >= 0 && pane < kPaneCount && titleActive_[pane];
}

// ---------------------------------------------------------------------------------------------
// Message box

void Master::RegisterForm(const std::wstring& name, HWND window) {
  // A name may be registered more than once; Message uses the last matching window that still
  // exists.
  forms_.emplace_back(name, window);
}

void Master::UnregisterForm(HWND window) {
  std::erase_if(forms_, [&](const auto& f) { return f.second == window; });
}

// The owner is the main window unless a registered form's name matches FormOwner, case ignored,
// and its window still exists; with several matches the last one wins. An error number appends a
// suffix to strMessage itself, so the caller's text changes. MsgBoxAnswer is cleared before the
// box, so a failure leaves it empty, and busy_ stays raised through the box's modal loop,
// deferring any close asked for meanwhile.
void Master::Message(std::wstring& strMessage, long VRbuttons, const std::wstring& FormOwner,
                     std::optional<long> ErrNum, const std::wstring& ErrDes) {
  // A phase run ahead says nothing while the splash plays: the start-up runs it again, and
  // says it then.
  if (splash_ == &ahead_) {
    ahead_.Break();
    MsgBoxAnswer.clear();
    return;
  }
  try {
    HWND owner = Handle();
    if (!FormOwner.empty()) {
      // A name that no loaded form has leaves the box on the main window.
      for (const auto& [name, window] : forms_)
        if (tk::UpperCase(name) == tk::UpperCase(FormOwner) && IsWindow(window)) owner = window;
    }
    if (ErrNum) strMessage = WithErrorSuffix(strMessage, *ErrNum, ErrDes);
    MsgBoxAnswer.clear();
    BusyScope busy(*this);
    // Each message gets a box of its own, so a box raised while another is open answers
    // its own question.
    MessageBoxForm box;
    std::wstring answer = box.ShowModal(owner, strMessage, VRbuttons);
    MsgBoxAnswer = answer;
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------------------------
// Events of the lists

void Master::List_Click(short index) {
  HighlightActiveList(false);
  PaneList* tree = List(index);
  // Only a click on a tree (index below kPaneCount) whose type is folder changes the pane: its
  // listing's change notice is cleared, and the listing is read for the tree's current folder.
  if (!tree || index >= kPaneCount || tree->FolderListType() != zenlo::fbFolder) return;
  if (PaneList* listing = List(static_cast<short>(index + 100))) listing->ChangeNoticeClear();
  Panes[index].CurrentFolder = tree->currentFolder();
  UpdateChildPane(index);
}

void Master::List_DriveClick(short index) {
  // Either list of a pair maps to its pane: 102 and 2 both give pane 2.
  const short pane = index >= 100 ? static_cast<short>(index - 100) : index;
  PaneList* list = List(index);
  if (!list || pane < 0 || pane >= kPaneCount) return;
  Panes[pane].CurrentFolder = list->GetActiveFolder();
  // A tree's drive choice fills its listing; a listing has read the drive itself already.
  if (index >= 100)
    ShowPaneFolder(pane);
  else
    UpdateChildPane(pane);
}

void Master::List_Message(short, std::wstring& text) { Message(text, 0, L""); }

void Master::List_ForceQuit(short) { RequestClose(); }

void Master::List_UpdateFileName(short, std::wstring& fileName) { command_.SetText(fileName); }

void Master::List_GetBookmark(short, short& slot, std::wstring& path) {
  // Only slots 0 to 9 are read; any other slot leaves path as it came.
  if (slot >= 0 && slot < 10) path = Options.BookMarks[static_cast<size_t>(slot)].Path;
}

void Master::List_PaneWantsToMimicFolder(short index, short& pane) {
  BusyScope busy(*this);
  settings_.PaneWantsToMimicFolder(index, pane);
}

void Master::List_IsPaneActive(short, short& pane, bool& result) {
  // A pane counts as active when its Status is 0; an index outside the panes gives false.
  result = pane >= 0 && pane < kPaneCount && Panes[pane].Status == 0;
}

// ---------------------------------------------------------------------------------------------
// Window

void Master::Show() {
  shown_ = true;
  // The first layout runs while the window is still hidden, where lists shown and moved
  // neither paint nor invalidate what is already on the screen; showing it then finds the
  // panes in place. A maximised window learns its size only as it shows.
  if (FirstResize && !StartMaximised) ResizeForm(false);
  ShowWindow(Handle(), StartMaximised ? SW_SHOWMAXIMIZED : SW_SHOW);
  SetForegroundWindow(Handle());
  if (FirstResize) Form_Resize();
}

void Master::Form_Resize() {
  // Nothing happens until ResizeAllowed is set. The first resize while the window is not minimised
  // also puts the focus in the active list and clears FirstResize, so a minimised start defers
  // that to the first restore.
  if (!ResizeAllowed) return;
  ResizeForm(false);
  if (FirstResize && !IsIconic(Handle())) {
    // No shown pane, no list to focus.
    if (PaneList* l = List(Options.ActivePane)) l->SetFolderFocus();
    FirstResize = false;
  }
}

void Master::Form_Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  RECT client;
  GetClientRect(Handle(), &client);
  FillRect(dc, &client, background_ ? background_.Get() : GetSysColorBrush(COLOR_BTNFACE));
  // The black separator runs across the client area at the toolbar's preferred height.
  const int y = toolbar_.PreferredHeight();
  tk::Pen pen(CreatePen(PS_SOLID, 1, kSeparatorColour));
  tk::SelectObjectScope keep(dc, pen.Get());
  MoveToEx(dc, 0, y, nullptr);
  LineTo(dc, client.right, y);
  chrome_.Paint(dc, Shown(Skin.ColorInActiveListOutline), Shown(Skin.ColorPaneBackground));
  EndPaint(Handle(), &ps);
}

void Master::ApplyCommandStates() {
  commands_.ApplyTo(menu_);
  commands_.ApplyTo(trayMenu_);
  commands_.ApplyTo(toolbar_);
  EnableSortLevelButtons();
}

void Master::EnableSortLevelButtons() {
  // The buttons are grey while a tree is the clicked list: a tree sorts by one heading, so
  // there is no level to add. The menu entries stay as they are and sort a tree anew.
  const bool listing = Options.ClickedPane >= 100;
  for (const wchar_t* key : {L"headascadd", L"headdesadd"})
    toolbar_.SetEnabled(key, listing && commands_.HasButton(key));
}

// ---------------------------------------------------------------------------------------------
// Shutdown

bool Master::AnyListReading() const {
  // True while any created tree or listing still reads, whether its pair is Loaded or not.
  for (short i = 0; i < kPaneCount; ++i) {
    if (trees_[i] && trees_[i]->Reading()) return true;
    if (listings_[i] && listings_[i]->Reading()) return true;
  }
  return false;
}

void Master::RequestClose() {
  // Calls made during or after the unload do nothing. While busy, every list is cancelled and
  // closeRetry_ polls every 30 ms, so the unload runs on the first tick that finds busy_ at zero
  // and no list reading.
  if (unloading_ || unloaded_) return;
  if (busy_ > 0 || AnyListReading()) {
    // Something below us on the stack still uses the window: stop the reads and close once
    // they have unwound.
    closePending_ = true;
    for (short i = 0; i < kPaneCount; ++i) {
      if (trees_[i]) trees_[i]->SetCancelled(true);
      if (listings_[i]) listings_[i]->SetCancelled(true);
    }
    closeRetry_.SetInterval(30);
    closeRetry_.SetEnabled(true);
    return;
  }
  Form_Unload();
}

void Master::Form_Unload() {
  // The flag is set first, so a close asked for from inside a later step returns at once. Each
  // step that may throw is caught on its own, so the rest of the teardown still runs.
  if (unloading_ || unloaded_) return;
  unloading_ = true;
  closeRetry_.SetEnabled(false);
  // Unsaved skin edits are offered first: saving one changes the skin the settings name.
  try {
    skins_.CloseChooser(!endingSession_);
  } catch (...) {
  }
  // The options dialog goes without applying what it holds.
  optionsForm_.reset();
  // Saved while every list still holds its view.
  try {
    settings_.SaveSettings(endingSession_);
  } catch (...) {
  }
  // The run marker file is deleted whatever the save did.
  DeleteFileW(tk::LongPathForm(Places().RunMarker()).c_str());
  // However the program ends, no icon is left behind in the notification area.
  if (tray_) {
    tray_->ShellTrayDelete();
    tray_->UnhookWindow();
  }
  UnloadAllForms();
  help_.reset();
  tip_.reset();
  tipAhead_.reset();
  // Releasing the update check abandons any running worker before OnUnloaded tells the owner.
  updates_.reset();
  unloaded_ = true;
  if (OnUnloaded) OnUnloaded();
}

void Master::UnloadAllForms() {
  // Each loaded pair's lists are stopped before the other forms get WM_CLOSE. Posting lets each
  // form close once control returns to the message loop. The lists are then released, and the
  // window is hidden rather than destroyed.
  for (short i = 0; i < kPaneCount; ++i) {
    if (!Panes[i].Loaded) continue;
    try {
      if (PaneList* l = List(i)) l->StopOD();
      if (PaneList* l = List(static_cast<short>(i + 100))) l->StopOD();
    } catch (...) {
    }
  }
  for (const auto& [name, window] : forms_)
    if (window != Handle() && IsWindow(window)) PostMessageW(window, WM_CLOSE, 0, 0);
  forms_.clear();
  for (auto& l : listings_) l.reset();
  for (auto& t : trees_) t.reset();
  if (!MenuIconsFailed) menuIcons_.Detach();
  if (Handle()) ShowWindow(Handle(), SW_HIDE);
}

LRESULT Master::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      RequestClose();  // the main window never refuses to close
      return 0;
    case WM_SIZE:
      Form_Resize();
      return 0;
    case WM_ENDSESSION:
      // Windows ends the program after this: save now, without asking anything.
      if (wParam && !unloading_ && !unloaded_) {
        endingSession_ = true;
        try {
          settings_.SaveSettings(true);
        } catch (...) {
        }
        DeleteFileW(tk::LongPathForm(Places().RunMarker()).c_str());
      }
      return 0;
    case WM_GETMINMAXINFO: {
      // The window never gets smaller than 5000 twips either way.
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      // 5000 twips are rounded up to whole pixels: at 15 twips per pixel, (5000 + 14) / 15 = 334.
      info->ptMinTrackSize.x = (5000 + tk::TwipsPerPixelX() - 1) / tk::TwipsPerPixelX();
      info->ptMinTrackSize.y = (5000 + tk::TwipsPerPixelY() - 1) / tk::TwipsPerPixelY();
      return 0;
    }
    case WM_MOUSEMOVE:
      // Mouse positions reach the Form_ handlers in twips, pixels times twips per pixel.
      Form_MouseMove(static_cast<double>(GET_X_LPARAM(lParam)) * tk::TwipsPerPixelX(),
                     static_cast<double>(GET_Y_LPARAM(lParam)) * tk::TwipsPerPixelY());
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      Form_MouseDown(static_cast<double>(GET_X_LPARAM(lParam)) * tk::TwipsPerPixelX(),
                     static_cast<double>(GET_Y_LPARAM(lParam)) * tk::TwipsPerPixelY());
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      Form_MouseUp();
      return 0;
    case WM_SETCURSOR: {
      HWND over = reinterpret_cast<HWND>(wParam);
      // A mouse move over a pane's title bar, seen through the cursor request, reaches
      // TitleBar_MouseMove.
      for (short i = 0; i < kPaneCount; ++i)
        if (over == titleBars_[i] && HIWORD(lParam) == WM_MOUSEMOVE) TitleBar_MouseMove(i);
      // Only the window's own client area takes its shape from mousePointer_; everything else gets
      // the default handling.
      if (over != Handle() || LOWORD(lParam) != HTCLIENT) break;
      const wchar_t* shape = mousePointer_ == kPointerSizeNS   ? IDC_SIZENS
                             : mousePointer_ == kPointerSizeWE ? IDC_SIZEWE
                                                               : IDC_ARROW;
      SetCursor(LoadCursorW(nullptr, shape));
      return TRUE;
    }
    case WM_PAINT:
      Form_Paint();
      return 0;
    case WM_ERASEBKGND: {
      // Also paints behind the flat toolbar, which shows its parent's background.
      RECT client;
      GetClientRect(Handle(), &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client,
               background_ ? background_.Get() : GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_COMMAND:
      if (toolbar_.OnCommand(wParam, lParam)) return 0;
      // After the toolbar has its turn, a control notification (lParam non-zero) from an id in
      // kCloseButtonId to kCloseButtonId + kPaneCount - 1 goes to ChangePanes with that offset, so
      // kCloseButtonId + 2 gives pane 2. Menu and accelerator commands come with lParam zero.
      if (lParam != 0 && LOWORD(wParam) >= PaneChrome::kCloseButtonId &&
          LOWORD(wParam) < PaneChrome::kCloseButtonId + kPaneCount) {
        ChangePanes(static_cast<short>(LOWORD(wParam) - PaneChrome::kCloseButtonId));
        return 0;
      }
      if (lParam == 0) OnCommand(LOWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (toolbar_.OnNotify(lParam, result)) return result;
      break;
    }
    case WM_MOUSEWHEEL:
      // The cast keeps the delta's sign, which is all MouseWheelTurned uses.
      MouseWheelTurned(static_cast<short>(GET_WHEEL_DELTA_WPARAM(wParam)));
      return 0;
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
      // The menus drop down over the toolbar: its tip must not cover their entries.
      tk::SetToolbarTipsQuiet(toolbar_.Handle(), msg == WM_ENTERMENULOOP);
      break;
    case WM_CTLCOLORSTATIC: {
      HWND child = reinterpret_cast<HWND>(lParam);
      HDC dc = reinterpret_cast<HDC>(wParam);
      // The stock DC brush takes whatever colour SetDCBrushColor last gave this DC, so one brush
      // serves every child without creating any. Pane markers are tried first, then title bars in
      // their active or inactive colours, then the current-path box, then the no-room labels; any
      // other child falls through.
      if (COLORREF marker; chrome_.MarkerColour(child, marker)) {
        SetDCBrushColor(dc, marker);
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
      }
      for (short i = 0; i < kPaneCount; ++i) {
        if (titleBars_[i] != child) continue;
        const bool active = titleActive_[i];
        SetTextColor(dc, Shown(active ? Skin.ColorActiveTitleText : Skin.ColorInactiveTitleText));
        SetBkColor(dc, Shown(active ? Skin.ColorActiveTitle : Skin.ColorInactiveTitle));
        SetDCBrushColor(dc, Shown(active ? Skin.ColorActiveTitle : Skin.ColorInactiveTitle));
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
      }
      if (child == currentPath_) {
        SetTextColor(dc, Shown(Skin.ColorCurrentFolderText));
        SetBkColor(dc, Shown(Skin.ColorProgramBackground));
        SetDCBrushColor(dc, Shown(Skin.ColorProgramBackground));
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
      }
      for (short i : {0, 1, 2, 3, 4, 100, 101, 102, 103, 104}) {
        if (chrome_.NoRoom(i) != child) continue;
        SetBkColor(dc, Shown(Skin.ColorPaneBackground));
        SetDCBrushColor(dc, Shown(Skin.ColorPaneBackground));
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
      }
      break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      // The command-line box passes on the colour requests of its edit field and drop-down.
      HWND child = reinterpret_cast<HWND>(lParam);
      HWND box = command_.Handle();
      // The edit field is a child of the box and the drop-down's parent is the box; any other
      // control falls through to the default.
      if (!box || (child != box && !IsChild(box, child) && GetParent(child) != box)) break;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, Shown(Skin.ColorCommandLineText));
      SetBkColor(dc, Shown(Skin.ColorCommandLineList));
      SetDCBrushColor(dc, Shown(Skin.ColorCommandLineList));
      return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }
    default:
      break;
  }
  return Window::OnMessage(msg, wParam, lParam);
}

}  // namespace varnello
