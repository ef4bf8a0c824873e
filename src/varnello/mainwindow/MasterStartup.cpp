// The main window's start-up: the parts and pictures made ahead while the splash idles, and the
// start-up phases, which run in one pass of Form_Load or, as far as they may, a phase at a time
// while the splash plays (LoadAhead).
#include "commands/MainMenu.h"
#include "commands/MainToolbar.h"
#include "mainwindow/Master.h"
#include "mainwindow/OsVersion.h"
#include "toolkit/Error.h"
#include "toolkit/PathText.h"

namespace varnello {

namespace {

const wchar_t kSupportAddress[] = L"support@varnello.example";

std::wstring PaneKey(short pane) { return L"pane" + std::to_wstring(pane); }

}  // namespace

bool Master::MakeNextPart() {
  constexpr int kParts = 4;
  // A window that could not be made gets no parts.
  if (!Handle() || partsMade_ >= kParts) return false;
  switch (partsMade_++) {
    case 0:
      toolbar_.Create(Handle());
      AddMainToolbarButtons(toolbar_);
      trayMenu_ = CreateTrayMenu();
      toolbar_.ButtonClick = [this](const std::wstring& key) { Toolbar1_ButtonClick(key); };
      RegisterCommands();
      currentPath_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_READONLY |
                                     ES_AUTOHSCROLL, 0, 0, 0, 0, Handle(), nullptr, nullptr,
                                     nullptr);
      SendMessageW(currentPath_, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont_.Get()), FALSE);
      command_.Create(Handle(), 200, 200);
      command_.SetVisible(false);
      break;
    case 1:
      for (short i = 0; i < kPaneCount; ++i) {
        titleBars_[i] = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_READONLY | ES_AUTOHSCROLL,
                                        0, 0, 0, 0, Handle(), nullptr, nullptr, nullptr);
        SendMessageW(titleBars_[i], WM_SETFONT, reinterpret_cast<WPARAM>(uiFont_.Get()), FALSE);
        HookTitleBar(titleBars_[i], i);
      }
      txtFocus_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_READONLY, 0, 0, 0,
                                  0, Handle(), nullptr, nullptr, nullptr);
      chrome_.Create(Handle(), uiFont_.Get());
      // The title button is pressed and clicked like its title bar.
      for (short i = 0; i < kPaneCount; ++i) HookTitleBar(chrome_.TitleButton(i), i);
      RegisterForm(L"Master", Handle());
      keyPreview_ = std::make_unique<KeyPreview>([this](const MSG& m) { PreviewKey(m); });
      keyPreview_->OnMouse = [this](const MSG& m) { return PreviewMouse(m); };
      break;
    case 2:
      // Pane 0's pair belongs to the window from the start.
      trees_[0] = factory_.Create(0, Handle(), *this);
      break;
    default:
      listings_[0] = factory_.Create(100, Handle(), *this);
      break;
  }
  return true;
}

void Master::MakeListAhead(short index) {
  const short pane = index >= 100 ? static_cast<short>(index - 100) : index;
  // Pane 0's pair is one of the window's own parts.
  if (pane <= 0 || pane >= kPaneCount || !Handle()) return;
  std::unique_ptr<PaneList>& slot = index >= 100 ? listings_[pane] : trees_[pane];
  if (slot) return;
  try {
    slot = factory_.Create(index, Handle(), *this);
  } catch (...) {
    slot.reset();
  }
  // Out of sight until its pane is set up and laid out (or opened, if it starts hidden).
  if (slot && slot->Window()) ShowWindow(slot->Window(), SW_HIDE);
}

void Master::MakeImagesAhead() {
  if (images_.Handle() || imagesFailed_) return;
  try {
    imagesFailed_ = !BuildMainImages(images_);
    // The menu's pictures as the phases give them; one that cannot attach leaves it to them.
    if (imagesFailed_ || !menuIcons_.Attach(Handle())) return;
    menuIcons_.SetUseMenuColour(true);
    menuIcons_.SetImageList(&images_);
    menuIcons_.SetImages(MenuPictureIndexes());
    menuPicturesAhead_ = true;
  } catch (...) {
    imagesFailed_ = true;
  }
}

std::vector<std::pair<UINT, int>> Master::MenuPictureIndexes() const {
  std::vector<std::pair<UINT, int>> pictures;
  for (const auto& [id, key] : MenuPictures()) pictures.emplace_back(id, images_.IndexOf(key));
  return pictures;
}

// ---------------------------------------------------------------------------------------------
// Start-up phases

void Master::Status(const std::wstring& text) {
  if (splash_) splash_->SetStatus(text);
}

bool Master::RunMarkerFound() {
  return GetFileAttributesW(tk::LongPathForm(Places().RunMarker()).c_str()) !=
         INVALID_FILE_ATTRIBUTES;
}

void Master::RunStartupPhase(int phase) {
  using P = StartupAhead;
  if (phase >= P::kFirstPane && phase < P::kFirstPane + kPaneCount) {
    LoadStartPane(static_cast<short>(phase - P::kFirstPane));
    return;
  }
  if (phase >= P::kFirstLayout && phase < P::kFirstLayout + kPaneCount) {
    // At load the layout waits for the window to show.
    if (splash_ == &ahead_) LayOutAhead(static_cast<short>(phase - P::kFirstLayout));
    return;
  }
  switch (phase) {
    case P::kParts:
      ResizeAllowed = true;
      FirstResize = true;
      UseShellVerbs = 1;
      MenuIconsFailed = false;
      Status(L"setting up menus...");
      Status(L"creating menu links...");
      // Attached ahead, it keeps the pictures it was given; giving them again draws nothing.
      if (!menuPicturesAhead_ && !menuIcons_.Attach(Handle())) MenuIconsFailed = true;
      if (!MenuIconsFailed) {
        Status(L"assigning images...");
        menuIcons_.SetUseMenuColour(true);
        if (imagesFailed_ || (!images_.Handle() && !BuildMainImages(images_)))
          throw tk::RuntimeError(7, L"The program's pictures could not be made.");
        menuIcons_.SetImageList(&images_);
        menuIcons_.SetImages(MenuPictureIndexes());
      }
      Status(L"detecting environment...");
      if (IsWin95()) OSName = L"Windows 95", OldWindows = true;
      if (IsWin98()) OSName = L"Windows 98", OldWindows = true;
      if (IsWinME()) OSName = L"Windows Me", OldWindows = true;
      Status(L"creating toolbars...");
      SetToolbarIcons();
      Status(L"setting intial properties...");
      SetControlProperties();
      break;
    case P::kShutDownCheck:
      Status(L"checking for proper shut down...");
      if (RunMarkerFound()) {
        std::wstring text =
            L"It appears as though Varnello did not shut down properly or another copy is "
            L"already running.\r\n\r\nDo you want to reset to all of Varnello's default "
            L"settings?";
        Message(text, 1, L"");
        if (MsgBoxAnswer == L"YES")
          DeleteFileW(tk::LongPathForm(Places().SettingsFile()).c_str());
      }
      break;
    case P::kLastSettings:
      Status(L"getting last settings used...");
      ahead_.KeepSettingsStamp(FileStamp::Of(tk::LongPathForm(Places().SettingsToRead())));
      ReadLastSettings();
      break;
    case P::kSkinAnnounced:
      Status(L"loading skin...");
      break;
    case P::kTip:
      // The hand-over makes it when it was not made ahead.
      if (splash_ == &ahead_) MakeTipAhead();
      break;
    case P::kRunMarker:
      Status(L"storing start up information...");
      PlaceRunFile();
      break;
    case P::kViews:
      Status(L"preparing initial views...");
      for (short i = 0; i < kPaneCount; ++i) {
        ShowWindow(titleBars_[i], SW_HIDE);
        if (Panes[i].Loaded) {
          if (HWND w = List(i)->Window()) ShowWindow(w, SW_HIDE);
          if (HWND w = List(static_cast<short>(i + 100))->Window()) ShowWindow(w, SW_HIDE);
        }
      }
      ShowWindow(toolbar_.Handle(), SW_HIDE);
      RedrawWindow(toolbar_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      ShowWindow(toolbar_.Handle(), SW_SHOW);
      break;
    case P::kFinish:
      Status(L"getting mouse information...");
      Options.ClickedPane = Options.StartPane;
      Status(L"highlighting active list...");
      HighlightActiveList(false);
      ResizeAllowed = true;
      splash_->SetLoadedFlag();
      break;
    default:
      break;
  }
}

void Master::Form_Load(StartupReporter& splash) {
  // What was not made ahead is made now, as the constructor would have.
  while (MakeNextPart()) {
  }
  splash_ = &splash;
  ahead_.Stop();  // from here on every phase runs here
  try {
    // The phases done ahead are announced as they would have been; the others run.
    for (const std::wstring& text : ahead_.Statuses()) Status(text);
    for (int phase = ahead_.Next(); phase < StartupAhead::kCount; ++phase) RunStartupPhase(phase);
  } catch (...) {
    std::wstring text =
        L"An error has occurred while starting Varnello.\r\n\r\nThe error occurred during this "
        L"stage: " +
        splash.Status() + L"\r\n\r\nPlease send an e-mail to " + kSupportAddress +
        L" regarding possible fixes to this issue and quote error number: VR0101. Varnello "
        L"must now close.";
    Message(text, 0, L"");
    splash.SetShutDown();
  }
  splash_ = nullptr;
}

bool Master::LoadAhead() {
  // Phases that take next to nothing share a call; the first that takes time ends it.
  const ULONGLONG began = GetTickCount64();
  bool more = true;
  while ((more = LoadAheadPhase()) && GetTickCount64() - began < 5) {
  }
  return more;
}

bool Master::LoadAheadPhase() {
  const int phase = ahead_.Next();
  if (ahead_.Stopped() || phase >= StartupAhead::kFirstAtLoad || !Handle()) return false;
  // The question a running marker asks belongs to the start-up: with one found, the rest waits.
  if (phase == StartupAhead::kShutDownCheck && RunMarkerFound()) {
    ahead_.Stop();
    return false;
  }
  // Announced to no one: Message sees the start-up is ahead and holds back what it would say.
  splash_ = &ahead_;
  try {
    while (MakeNextPart()) {
    }
    RunStartupPhase(phase);
    ahead_.Done();
  } catch (...) {
    ahead_.Break();
  }
  splash_ = nullptr;
  return !ahead_.Stopped() && ahead_.Next() < StartupAhead::kFirstAtLoad;
}

bool Master::AheadStale() {
  const int done = ahead_.Next();
  if (ahead_.Broken()) return true;
  if (done > StartupAhead::kShutDownCheck && RunMarkerFound()) return true;
  return done > StartupAhead::kLastSettings &&
         FileStamp::Of(tk::LongPathForm(Places().SettingsToRead())) != ahead_.SettingsStamp();
}

void Master::PlaceRunFile() {
  HANDLE file = CreateFileW(tk::LongPathForm(Places().RunMarker()).c_str(), GENERIC_WRITE, 0,
                            nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    throw tk::RuntimeError(75, L"Path/File access error");
  CloseHandle(file);
}

void Master::SetToolbarIcons() {
  if (imagesFailed_ || (!images_.Handle() && !BuildMainImages(images_)))
    throw tk::RuntimeError(7, L"The program's pictures could not be made.");
  toolbar_.SetImageList(images_);
  for (const auto& [button, image] : ToolbarPictures()) {
    const int index = images_.IndexOf(image);
    if (index < 0 || !toolbar_.HasButton(button))
      throw tk::RuntimeError(35601, L"Element not found");
    toolbar_.SetImage(button, index);
  }
}

void Master::SetControlProperties() {
  try {
    background_.Reset(CreateSolidBrush(Skin.ColorProgramBackground));
    SplitterThickness = 60;
    CommandLineBoxHeight = 335;
    for (HWND w :
         {chrome_.LineVert(), chrome_.LineHorz(), chrome_.LineVert2(), chrome_.LineHorz2()})
      if (w) ShowWindow(w, SW_HIDE);
    layoutValues_.PaneAreaTop = 410;
    KeyRearmed = true;
    copyCursor_ = LoadCursorW(GetModuleHandleW(nullptr), L"CURCOPY");
    if (!copyCursor_)
      throw tk::RuntimeError(326, L"Resource with identifier 'curcopy' not found");
  } catch (const tk::RuntimeError& e) {
    std::wstring text = L"A error occurred while setting up the initial form properties.";
    Message(text, 0, L"", e.Info().Number, e.Info().Description);
  }
}

void Master::LoadLastSettings() {
  ReadLastSettings();
  for (short n = 0; n < kPaneCount; ++n) LoadStartPane(n);
  Status(L"loading skin...");
}

void Master::ReadLastSettings() {
  Status(L"getting program defaults...");
  for (short i = 0; i < kPaneCount; ++i) {
    const bool loaded = Panes[i].Loaded;  // a pane's lists live as long as the window
    Panes[i] = DefaultPaneRecords()[i];
    Panes[i].Loaded = loaded;
  }
  Options = ProgramOptions{};
  SetMenuCheck(menu_, mnuCompareDate, true);
  SetMenuCheck(menu_, mnuCompareSize, true);
  toolbar_.SetValue(L"compare_size", true);
  toolbar_.SetValue(L"compare_date", true);
  if (!MenuIconsFailed) menuIcons_.SetImage(mnuOrientation, images_.IndexOf(L"layouthorizontal"));
  toolbar_.SetValue(L"layoutvertical", false);
  toolbar_.SetValue(L"layouthorizontal", true);
  SetMenuCheck(menu_, mnuHidden, false);
  SetMenuCheck(menu_, mnuSystem, false);
  SetMenuCheck(menu_, mnuCommandOff, true);
  SetMenuCheck(menu_, mnuCommandOn, false);
  toolbar_.SetValue(L"showcommandline", false);
  Options.ColorCodingOn = false;
  toolbar_.SetValue(L"showcolor", false);
  SetMenuCheck(menu_, mnuColorOn, false);
  SetMenuCheck(menu_, mnuColorOff, true);
  SetMenuCheck(menu_, mnuAutoExpandOn, false);
  SetMenuCheck(menu_, mnuAutoExpandOff, true);
  toolbar_.SetValue(L"layoutautoexpand", false);
  for (short i = 0; i < kPaneCount; ++i) {
    toolbar_.SetValue(PaneKey(i), i < 2);
    SetMenuCheck(menu_, mnuPane0 + static_cast<UINT>(i), i < 2);
  }

  Status(L"loading initial pane defaults...");
  short allPanes = -1;
  settings_.CacheUserSettings(allPanes);
  settings_.SettleShares();
  MakeBookmarkDisplayPaths();

  ChooseStartPane();

  Status(L"arranging setup...");
  Status(L"loading initial pane...");
  LoadSkin(Options.SkinName);
}

void Master::LoadStartPane(short n) {
  if (n == 0) {
    InitializePaneSet(0);
    return;
  }
  if (Panes[n].Status != 0) return;
  Status(L"loading pane " + std::to_wstring(n + 1) + L"...");
  InitializePaneSet(n);
}

void Master::ChooseStartPane() {
  // At least one pane is always open: with every pane hidden, pane 0 is shown.
  if (LowestShownPane(Panes) < 0) {
    Panes[0].Status = 0;
    Options.ShownPaneCount = 1;
    toolbar_.SetValue(PaneKey(0), true);
    SetMenuCheck(menu_, mnuPane0, true);
  }
  Options.StartPane = LowestShownPane(Panes);
  Options.ActivePane = Options.StartPane;
}

void Master::MakeBookmarkDisplayPaths() {
  for (Bookmark& b : Options.BookMarks) {
    const std::wstring& p = b.Path;
    b.DisplayPath = p.size() > 100 ? p.substr(0, 10) + L"..." + p.substr(p.size() - 87) : p;
  }
}

}  // namespace varnello
