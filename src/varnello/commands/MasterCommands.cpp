// What the menu entries, the toolbar buttons and the command-line box do. Each command is one
// line here; the work is done by the command classes and the pane methods they name.
#include "commands/MainMenu.h"
#include "mainwindow/Master.h"
#include "mainwindow/ProgramVersion.h"

namespace varnello {

namespace {

// Maps a clicked-pane index to its pane number: values of 100 and above stand for the same pane
// offset by 100, so 103 gives 3 and 3 stays 3.
short PaneOf(short index) { return index >= 100 ? static_cast<short>(index - 100) : index; }

}  // namespace

// Binds every menu id and toolbar key to a lambda in commands_. It must run before OnCommand or
// Toolbar1_ButtonClick can dispatch anything, and it ends by applying the command states.
void Master::RegisterCommands() {
  for (short i = 0; i < kPaneCount; ++i) {
    // Each pane gets a menu id counted up from mnuPane0 and a button key of "pane" plus its
    // number. For example, pane 2 gets mnuPane0 + 2 and L"pane2", and both call ChangePanes(2).
    commands_.OnMenu(mnuPane0 + static_cast<UINT>(i), [this, i] { ChangePanes(i); });
    commands_.OnButton(L"pane" + std::to_wstring(i), [this, i] { ChangePanes(i); });
  }
  commands_.OnMenu(mnuExit, [this] { RequestClose(); });
  commands_.OnMenu(mPopRestore, [this] { RestoreWindow(); });
  commands_.OnMenu(mPopExit, [this] {
    // tray_ may be null; when it is set, its window hook is undone before the close is requested.
    if (tray_) tray_->UnhookWindow();
    RequestClose();
  });
  commands_.OnMenu(mnuHidden, [this] {
    // The BusyScope object lives until the lambda returns, so it covers the whole HiddenShowHide
    // call.
    BusyScope busy(*this);
    HiddenShowHide();
  });
  commands_.OnMenu(mnuSystem, [this] {
    BusyScope busy(*this);
    SystemShowHide();
  });

  // Heading and sort commands act on the list clicked last.
  auto onClicked = [this](auto call) {
    return [this, call] {
      BusyScope busy(*this);
      if (PaneList* l = ClickedList()) call(*l);
    };
  };
  const std::pair<UINT, const wchar_t*> shifts[] = {{mnuHeadLeft, L"headleft"},
                                                    {mnuHeadRight, L"headright"}};
  for (const auto& [id, direction] : shifts) {
    // The direction is copied into a std::wstring owned by the lambda. The same callable is
    // registered under the menu id and under a button key equal to the direction, such as
    // L"headleft".
    const std::wstring d = direction;
    auto run = onClicked([d](PaneList& l) { l.ShiftHeading(d); });
    commands_.OnMenu(id, run);
    commands_.OnButton(d, run);
  }
  const std::tuple<UINT, const wchar_t*, const wchar_t*> sorts[] = {
      {mnuSortAsc, L"headasc", L"asc"},
      {mnuSortDes, L"headdes", L"des"},
      {mnuSortAscAdd, L"headascadd", L"ascadd"},
      {mnuSortAddDes, L"headdesadd", L"desadd"}};
  // Each entry holds a menu id, a button key and the order word for DoSorting; mnuSortAsc and
  // button "headasc" both call DoSorting(L"asc").
  for (const auto& [id, key, order] : sorts) {
    const std::wstring o = order;
    auto run = [this, o] {
      BusyScope busy(*this);
      if (PaneList* l = ClickedList()) l->DoSorting(o);
    };
    commands_.OnMenu(id, run);
    commands_.OnButton(key, run);
  }
  const std::pair<UINT, const wchar_t*> columns[] = {
      {mnuHeadingExtension, L"mnuHeadingExtension"},
      {mnuHeadingSize, L"mnuHeadingSize"},
      {mnuHeadingDateLastModified, L"mnuHeadingDateLastModified"},
      {mnuHeadingDateCreated, L"mnuHeadingDateCreated"},
      {mnuHeadingDateLastAccessed, L"mnuHeadingDateLastAccessed"},
      {mnuHeadingFileType, L"mnuHeadingFileType"},
      {mnuHeadingAttributes, L"mnuHeadingAttributes"},
      {mnuHeadingComments, L"mnuHeadingComments"}};
  // The column entries are menu-only, and each passes ModifyHeadings a name equal to its menu id's
  // identifier.
  for (const auto& [id, name] : columns) {
    const std::wstring n = name;
    commands_.OnMenu(id, onClicked([n](PaneList& l) { l.ModifyHeadings(n); }));
  }
  commands_.OnMenu(mnuCalculateFolderSizes, onClicked([](PaneList& l) { l.CalculateFolderSize(); }));

  // Tools.
  commands_.OnMenu(mnuCompareSize, [this] {
    // The toolbar toggle is set to the inverse of the menu item's current check, and
    // SetCompareMode runs only after that.
    toolbar_.SetValue(L"compare_size", !MenuChecked(menu_, mnuCompareSize));
    SetCompareMode();
  });
  commands_.OnMenu(mnuCompareDate, [this] {
    toolbar_.SetValue(L"compare_date", !MenuChecked(menu_, mnuCompareDate));
    SetCompareMode();
  });
  // The buttons skip the toolbar update that the menu entries make and call SetCompareMode
  // directly.
  commands_.OnButton(L"compare_size", [this] { SetCompareMode(); });
  commands_.OnButton(L"compare_date", [this] { SetCompareMode(); });
  commands_.OnMenu(mnuCompare, [this] { CompareFolders(); });
  commands_.OnButton(L"compare", [this] { CompareFolders(); });
  commands_.OnMenu(mnuSaveFileListing, [this] { SaveFileListing(); });
  commands_.OnMenu(mnuRCOpenRecycleBin, [this] { OpenRecycleBin(); });
  commands_.OnButton(L"recyclebin", [this] { OpenRecycleBin(); });
  // An empty root path is passed to EmptyRecycleBin.
  commands_.OnMenu(mnuRCEmptyRecycleBin, [this] { EmptyRecycleBin(L""); });
  commands_.OnMenu(mnuMapNetworkDrive, [this] { MapNetworkDrive(); });
  commands_.OnMenu(mnuDisconnectNetworkDrive, [this] { DisconnectNetworkDrive(); });
  commands_.OnMenu(mnuShowTips, [this] { ShowTip(true); });

  // Layout and display modes; a toggle button passes on the state the click left it in.
  commands_.OnMenu(mnuVertical, [this] { SwitchLayout(L"vertical"); });
  commands_.OnMenu(mnuHorizontal, [this] { SwitchLayout(L"horizontal"); });
  commands_.OnButton(L"layoutvertical", [this] { SwitchLayout(L"vertical"); });
  commands_.OnButton(L"layouthorizontal", [this] { SwitchLayout(L"horizontal"); });
  commands_.OnMenu(mnuAutoExpandOn, [this] { SwitchAutoExpand(true); });
  commands_.OnMenu(mnuAutoExpandOff, [this] { SwitchAutoExpand(false); });
  // The button passes the toolbar's current value for its own key, so the mode follows the
  // toggle's state after the click.
  commands_.OnButton(L"layoutautoexpand",
                     [this] { SwitchAutoExpand(toolbar_.Value(L"layoutautoexpand")); });
  // All three command-line entries pass false as the second argument.
  commands_.OnMenu(mnuCommandOn, [this] { ShowCommandLine(true, false); });
  commands_.OnMenu(mnuCommandOff, [this] { ShowCommandLine(false, false); });
  commands_.OnButton(L"showcommandline",
                     [this] { ShowCommandLine(toolbar_.Value(L"showcommandline"), false); });
  commands_.OnMenu(mnuColorOn, [this] { ShowColor(true); });
  commands_.OnMenu(mnuColorOff, [this] { ShowColor(false); });
  commands_.OnButton(L"showcolor", [this] { ShowColor(toolbar_.Value(L"showcolor")); });

  // Skins.
  commands_.OnMenu(mnuChooseSkin, [this] { ColorChooser(); });
  commands_.OnMenu(mnuOptions, [this] { ShowOptions(); });
  commands_.OnButton(L"choosecolors", [this] { ColorChooser(); });
  // Each skin button loads one fixed skin name.
  commands_.OnButton(L"skindefault", [this] { LoadSkin(L"earl grey"); });
  commands_.OnButton(L"skinsecond", [this] { LoadSkin(L"grasshopper"); });

  // Software.
  commands_.OnMenu(mnuHelp, [this] { OpenHelp(); });
  commands_.OnMenu(mnuWebsite, [this] { OpenWebSite(); });
  commands_.OnMenu(mnuCheckUpdate, [this] { CheckForUpdate(true); });
  commands_.OnMenu(mnuAbout, [this] {
    // OnAbout is tested first, so nothing happens when it holds no callable.
    if (OnAbout) OnAbout();
  });
  // Runs after every handler has been registered.
  ApplyCommandStates();
}

// Returns RunMenu's result for the id unchanged.
bool Master::OnCommand(UINT id) { return commands_.RunMenu(id); }

void Master::Toolbar1_ButtonClick(const std::wstring& key) { commands_.RunButton(key); }

// Only Enter acts. The lowest bit of Shift becomes the flag passed to Enter, so a Shift of 3 gives
// true and a Shift of 2 gives false.
void Master::cboCommand_KeyDown(short KeyCode, short Shift) {
  if (KeyCode != VK_RETURN) return;
  BusyScope busy(*this);
  commandLine_.Enter((Shift & 1) != 0);
}

void Master::OpenRecycleBin() { recycleBin_.Open(); }

bool Master::EmptyRecycleBin(const std::wstring& RootPath) {
  BusyScope busy(*this);
  return recycleBin_.Empty(RootPath);
}

void Master::OpenWebSite() {
  const DWORD error = shell_->Run(nullptr, L"", kWebSiteAddress, L"", L"");
  // Success and ERROR_CANCELLED end quietly; any other code is shown to the user with the system's
  // sentence for it.
  if (error == 0 || error == ERROR_CANCELLED) return;
  std::wstring text = L"The Varnello web site could not be opened.\r\n\r\n" +
                      SystemErrorSentence(error);
  Message(text, 0, L"");
}

void Master::CompareFolders() {
  BusyScope busy(*this);
  folderCompare_.Run();
}

void Master::SaveFileListing() {
  BusyScope busy(*this);
  listingExport_.Run();
}

void Master::MapNetworkDrive() {
  BusyScope busy(*this);
  networkDrives_.Map();
}

void Master::DisconnectNetworkDrive() {
  BusyScope busy(*this);
  networkDrives_.Disconnect();
}

// Accepts Options.ClickedPane in 0..kPaneCount-1 or in 100..100+kPaneCount-1, and returns -1 for
// anything else. The pane must also be Loaded with Status 0, so 102 gives 2 only if pane 2 is
// loaded and at status 0.
short Master::ClickedPaneNumber() const {
  const short clicked = Options.ClickedPane;
  if (!((clicked >= 0 && clicked < kPaneCount) || (clicked >= 100 && clicked < 100 + kPaneCount)))
    return -1;
  const short pane = PaneOf(clicked);
  return Panes[pane].Loaded && Panes[pane].Status == 0 ? pane : -1;
}

PaneList* Master::ClickedList() const {
  // The check uses the pane number, but List receives the raw ClickedPane, which may still be in
  // its 100-offset form.
  return ClickedPaneNumber() < 0 ? nullptr : List(Options.ClickedPane);
}

std::wstring Master::CommandFolder() const {
  const short pane = ClickedPaneNumber();
  if (pane < 0) return {};
  const PaneRecord& p = Panes[pane];
  // Gives LastChildFolder when it is set, else CurrentFolder, and empty text when no valid pane
  // was clicked.
  return p.LastChildFolder.empty() ? p.CurrentFolder : p.LastChildFolder;
}

}  // namespace varnello
