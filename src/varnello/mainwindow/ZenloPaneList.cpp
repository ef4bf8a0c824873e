/*
 * Wraps the list control that Zenlo.dll's class factory makes in the PaneList interface the main
 * window uses. ZenloPaneListFactory owns one ZenloLibrary, which loads the DLL on the first Loaded
 * or Create call and keeps it loaded until the factory is destroyed. Create asks the library for a
 * control, wraps it in a ZenloPaneList whose ListSink carries the pane index, and starts it in the
 * given parent window. Most ZenloPaneList members forward straight to the control. The ones that
 * walk its item table (shown items, marked items, compare marks, handed-out details) bound their
 * indexes by the control's counts and, for most of them, by the table's size too.
 */
#include "mainwindow/ZenloPaneList.h"

#include <objbase.h>

#include <algorithm>

#include "mainwindow/ListEventSink.h"
#include "toolkit/PathText.h"
#include "zenlo/ZenloClassIds.h"
#include "zenlo/ZenloFileControl.h"

namespace varnello {

// The one place that knows how an instance comes out of the library's class factory: the
// factory makes the instance and QueryInterface for the class's interface id hands out the class.
class ZenloLibrary {
 public:
  // Only stores the path; nothing is loaded until Loaded or CreateControl first runs Load.
  explicit ZenloLibrary(std::wstring path) : path_(std::move(path)) {}
  // Frees the module only when a load succeeded; the controls' code lives in this module, so their
  // owners have to go first, which is why the app resets its main window before the factory.
  ~ZenloLibrary() {
    if (module_) FreeLibrary(module_);
  }
  // Not copyable: two copies would each free the same module handle.
  ZenloLibrary(const ZenloLibrary&) = delete;
  ZenloLibrary& operator=(const ZenloLibrary&) = delete;
  // True when the DLL loaded and exports DllGetClassObject; the first call does the load and later
  // calls only read the stored result.
  bool Loaded() {
    Load();
    return getClassObject_ != nullptr;
  }

  // Three COM steps: the class factory for CLSID_ZenloFileControl, an instance created as
  // IUnknown, then QueryInterface for IID_ZenloFileControl. Each intermediate pointer is released
  // once used, so on success the caller holds just the reference QueryInterface added; any failure
  // along the way gives null.
  zenlo::ZenloFileControl* CreateControl() {
    Load();
    if (!getClassObject_) return nullptr;
    IClassFactory* factory = nullptr;
    // A successful HRESULT that still leaves the factory null counts as failure too.
    if (FAILED(getClassObject_(zenlo::CLSID_ZenloFileControl, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory))) ||
        !factory)
      return nullptr;
    IUnknown* object = nullptr;
    HRESULT hr = factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object));
    // Released before hr is checked, so a failed CreateInstance does not keep the factory alive.
    factory->Release();
    if (FAILED(hr) || !object) return nullptr;
    zenlo::ZenloFileControl* control = nullptr;
    hr = object->QueryInterface(zenlo::IID_ZenloFileControl, reinterpret_cast<void**>(&control));
    // Drops the IUnknown reference; on success the control pointer carries its own reference from
    // QueryInterface.
    object->Release();
    return SUCCEEDED(hr) ? control : nullptr;
  }

 private:
  // On first need: the program shows its splash before the library and what it needs load.
  void Load() {
    // tried_ makes this a single attempt: a failed load is never retried, so Loaded stays false
    // for the rest of the factory's life.
    if (tried_) return;
    tried_ = true;
    // With an absolute path, LOAD_WITH_ALTERED_SEARCH_PATH makes the DLL's own folder the first
    // place its dependencies are searched for.
    module_ = LoadLibraryExW(path_.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // Without the export getClassObject_ stays null and the library counts as not loaded, though
    // the module stays mapped until the destructor frees it.
    if (module_)
      getClassObject_ = reinterpret_cast<GetClassObjectFn>(
          reinterpret_cast<void*>(GetProcAddress(module_, "DllGetClassObject")));
  }

  using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, LPVOID*);
  std::wstring path_;
  bool tried_ = false;
  // Null when the load failed; the destructor frees it otherwise.
  HMODULE module_ = nullptr;
  GetClassObjectFn getClassObject_ = nullptr;
};

namespace {

// What the read found of an item, as the shell is to be given it; false when it found nothing.
bool DetailsOf(const zenlo::TypeListItem& item, ListedDetails& out) {
  // Kind None is the read having found nothing; out is left untouched in that case.
  if (item.Kind() == zenlo::TypeListItem::Details::None) return false;
  out.Attributes = item.Attributes();
  // A folder's summed size is not its entry's: the shell is given none.
  out.Size = item.Kind() == zenlo::TypeListItem::Details::File ? item.Size() : 0;
  out.Created = item.CreationTime();
  out.Accessed = item.LastAccessTime();
  out.Written = item.LastWriteTime();
  return true;
}

// Adapts one control to PaneList; it owns the control's reference and the ListSink through which
// the control's events reach the pane's PaneListEvents.
class ZenloPaneList final : public PaneList {
 public:
  // Takes over the reference CreateControl returned; events are not attached until Start.
  ZenloPaneList(zenlo::ZenloFileControl* control, short index, PaneListEvents& events)
      : control_(control), sink_(index, events) {
    // The control's menus need to know which pane they belong to.
    control_->ControlIndex = index;
  }
  // The sink is detached first so no event reaches the pane while the control is going, then the
  // window is hidden and this list's reference dropped.
  ~ZenloPaneList() override {
    control_->AttachEvents(nullptr);
    if (HWND w = control_->Window()) ShowWindow(w, SW_HIDE);
    control_->Release();  // a read still on the stack keeps the control until it unwinds
  }
  ZenloPaneList(const ZenloPaneList&) = delete;
  ZenloPaneList& operator=(const ZenloPaneList&) = delete;

  // The sink is attached before Initialize, so events raised during Initialize and CreateFrame
  // already reach the pane; false from CreateFrame makes the factory give the list up.
  bool Start(HWND parent) {
    control_->AttachEvents(&sink_);
    control_->Initialize();
    return control_->CreateFrame(parent);
  }

  HWND Window() const override { return control_->Window(); }
  // A null window never matches, even while the control has no item window.
  bool IsItemArea(HWND w) const override { return w && w == control_->ItemWindow(); }
  bool IsHeading(HWND w) const override { return control_->IsHeadingWindow(w); }
  void SetSortOrder(short i, const std::wstring& k, const std::wstring& o) override {
    control_->SetSortOrder(i, k, o);
  }
  void SetIsWin9X(bool v) override { control_->IsWin9X = v; }
  void SetListType(zenlo::ListType t) override { control_->ltFolderListType = t; }
  void SetListMode(zenlo::EnumListMode m) override { control_->ListMode = m; }
  zenlo::ListType FolderListType() const override { return control_->FolderListType(); }
  void ApplyProperty(const std::wstring& n, const zenlo::Variant& v) override {
    control_->ApplyProperty(n, v);
  }
  void ApplySkinChange() override { control_->ApplySkinChange(); }
  void DrawFolderBox() override { control_->DrawFolderBox(); }
  void RedrawTemporaryLines() override { control_->RedrawTemporaryLines(); }
  void LoadSetup() override { control_->LoadSetup(); }
  void ResetStartItem() override { control_->ResetStartItem(); }
  void SetShowHiddenItems(bool v) override { control_->ShowHiddenItems = v; }
  void SetShowSystemItems(bool v) override { control_->ShowSystemItems = v; }
  std::wstring GetActiveFolder(std::wstring& d) override { return control_->GetActiveFolder(d); }
  std::wstring GetActiveFolder() override { return control_->GetActiveFolder(); }
  bool CheckFolderAccess(const std::wstring& p) override { return control_->CheckFolderAccess(p); }
  void StoreActiveFolder(const std::wstring& d, const std::wstring& f) override {
    control_->StoreActiveFolder(d, f);
  }
  void SetFolder(std::wstring& d, bool m) override { control_->SetFolder(d, m); }
  std::wstring currentFolder() const override { return control_->currentFolder(); }
  void currentFolder(const std::wstring& v) override { control_->currentFolder(v); }
  void SetActiveFolder(const std::wstring& v) override { control_->ActiveFolder = v; }
  void GetFolderContents(const std::wstring& f, bool first) override {
    control_->GetFolderContents(f, first);
  }
  void ChangeNoticeClear() override { control_->ChangeNoticeClear(); }
  void SetCancelled(bool v) override { control_->IsCancelled = v; }
  // Items 0 to the last shown one, bounded by ItemCount and by the table's size: with
  // LastShownItem 9, ItemCount 5 and a 20-entry table, indexes 0 to 4 come back. An empty control
  // gives last -1 and an empty vector.
  std::vector<std::wstring> ShownItems() const override {
    std::vector<std::wstring> paths;
    const auto& items = control_->ListItems();
    const std::int32_t last = std::min(control_->LastShownItem(), control_->ItemCount() - 1);
    for (std::int32_t i = 0; i <= last && i < static_cast<std::int32_t>(items.size()); ++i)
      paths.push_back(items[static_cast<size_t>(i)].FullPath);
    return paths;
  }
  // The loop takes NextMarkedItem(start) as the next marked index from start on and a negative
  // value as the end, then searches again from one past each hit.
  std::vector<std::wstring> MarkedItems() const override {
    std::vector<std::wstring> paths;
    paths.reserve(static_cast<size_t>(control_->MarkedItemCount()));
    const auto& items = control_->ListItems();
    for (std::int32_t i = control_->NextMarkedItem(0); i >= 0; i = control_->NextMarkedItem(i + 1))
      paths.push_back(items[static_cast<size_t>(i)].FullPath);
    return paths;
  }
  // A pane counts as reading while either a folder read or a folder expansion is in progress.
  bool Reading() const override { return control_->ReadBusy() || control_->ExpandingFolder(); }
  void StopOD() override { control_->StopOD(); }
  void ResizeControl(zenlo::Orient o) override { control_->ResizeControl(o); }
  void ClearTempGraphics() override { control_->ClearTempGraphics(); }
  void WatchStop() override { control_->WatchStop(); }
  void HiLightControl(bool on) override { control_->HiLightControl(on); }
  // The empty name stands for the call without a button name.
  void SetFolderFocus() override { control_->SetFolderFocus(std::wstring()); }
  void SetFolderFocus(const std::wstring& butt) override { control_->SetFolderFocus(butt); }
  // The listing raises KeyPressed and SpaceKeyUp itself.
  bool RaisesOwnKeys() const override { return true; }
  void KeySpacePressed() override { control_->KeySpacePressed(); }
  void KeyUpDownPressed(short& key, bool& space) override { control_->KeyUpDownPressed(key, space); }
  void CalculateFolderSizeSingle() override { control_->CalculateFolderSizeSingle(); }
  void MimimMouseScroll(bool rollUp) override { control_->MimimMouseScroll(rollUp); }
  // The control's first argument is always 0 from here.
  void MakeItemActive(const std::wstring& name) override { control_->MakeItemActive(0, name); }
  void SetSkipScrollEvent(bool v) override { control_->SkipScrollEvent = v; }
  void SetSkipMoveEvent(bool v) override { control_->SkipMoveEvent = v; }
  void SetMouseLocked(bool v) override { control_->MouseLocked = v; }
  void ExpandFolder(const std::wstring& name, zenlo::ExpandType flag) override {
    control_->ExpandFolder(name, flag);
  }
  std::int32_t GetActiveItemLevel() const override { return control_->GetActiveItemLevel(); }
  std::wstring GetActiveItemPath() const override { return control_->GetActiveItemPath(); }
  void WatchStart() override { control_->WatchStart(); }
  void WatchResume() override { control_->WatchResume(); }
  void TestSound() override { control_->TestSound(); }
  bool GetHeadingValue(const std::wstring& column) const override {
    return control_->GetHeadingValue(column);
  }
  void RefreshList() override { control_->RefreshList(); }
  zenlo::EnumListMode GetListMode() const override { return control_->ListMode; }
  std::wstring CurrentDriveLetter() const override { return control_->CurrentDriveLetter(); }
  std::int32_t ExpandedCount() const override { return control_->ExpandedCount; }
  // A reference is returned, so out-of-range indexes, negative ones included, share the
  // function-local empty string, which lives for the rest of the program's run.
  const std::wstring& GetExpandedFolderString(std::int32_t i) const override {
    // As the control's own GetExpandedFolderString, from its table.
    static const std::wstring kNone;
    const auto& entries = control_->ExpandedFolders();
    if (i < 0 || i >= static_cast<std::int32_t>(entries.size())) return kNone;
    const zenlo::TypeFolderFlag& entry = entries[static_cast<std::size_t>(i)];
    // An entry whose Flag is -1 reads as empty whatever its Path holds.
    return entry.Flag == -1 ? kNone : entry.Path;
  }
  void AddToExpandedFolderString(const std::wstring& p) override {
    control_->AddToExpandedFolderString(p);
  }
  void ExpandFolderRemove(const std::wstring& d) override { control_->ExpandFolderRemove(d); }
  std::int32_t GetActiveFolderCount() const override { return control_->GetActiveFolderCount(); }
  void GetActiveFolderInfo(std::int32_t i, std::wstring& d, std::wstring& f) const override {
    control_->GetActiveFolderInfo(i, d, f);
  }
  void AddToActiveFolderInfo(const std::wstring& d, const std::wstring& f) override {
    control_->AddToActiveFolderInfo(d, f);
  }
  void ActiveFolderRemove(const std::wstring& d) override { control_->ActiveFolderRemove(d); }
  zenlo::Variant GetHeadingProperty(short h, const std::wstring& p) override {
    return control_->GetHeadingProperty(h, p);
  }
  void SetHeadingProperty(short h, const std::wstring& p, const zenlo::Variant& v) override {
    control_->SetHeadingProperty(h, p, v);
  }
  short GetNumberOfSorts() const override { return control_->GetNumberOfSorts(); }
  bool GetSortOrder(short i, std::wstring& k, std::wstring& o) override {
    return control_->GetSortOrder(i, k, o);
  }
  void SortReset() override { control_->SortReset(); }
  std::int32_t GetActiveItemNum() const override { return control_->GetActiveItemNum(); }
  void SetActiveItemNum(std::int32_t i) override { control_->SetActiveItemNum(i); }
  // Same bound as ShownItems without the table-size check, floored at 0: LastShownItem 9 with
  // ItemCount 5 gives 5, ItemCount 0 gives min(9, -1) + 1 = 0, and a LastShownItem of -5 gives 0
  // through the max.
  std::int32_t ShownItemCount() const override {
    return std::max<std::int32_t>(0, std::min(control_->LastShownItem(), control_->ItemCount() - 1) + 1);
  }
  void HighLightActiveItem() override { control_->HighLightActiveItem(); }
  void SetDoDrawing(bool v) override { control_->SetDoDrawing(v); }
  const zenlo::ZenloFileControl* Control() const override { return control_; }
  std::wstring GetFileSpecs() override { return control_->GetFileSpecs(); }
  std::wstring FileSpecs() const override { return control_->FileSpecs; }
  std::wstring DropDestination() override { return control_->DropDestination(); }
  bool DroppedOnActiveItem() const override { return control_->DroppedOnActiveItem; }
  void SetDroppedOnActiveItem(bool v) override { control_->DroppedOnActiveItem = v; }
  void SetExpandedFolder() override { control_->SetExpandedFolder(); }
  std::wstring ItemNameForNewFolder(bool useActive, bool useChild) override {
    return control_->ItemNameForNewFolder(useActive, useChild);
  }
  void PreDragCheck(std::int32_t& item) override { control_->PreDragCheck(item); }
  bool PreDragCheckKeepSelected(std::int32_t& item) override {
    return control_->PreDragCheckKeepSelected(item);
  }
  void SetLastListItem(std::int32_t item) override { control_->LastListItem = item; }
  std::wstring GetFileSpecsExternal() override { return control_->GetFileSpecsExternal(); }
  // Details of the item handed out last: LastListItem is taken as one past its index, so
  // LastListItem 3 reads entry 2, and 0 or less gives false. The index is checked against both
  // ItemCount and the table.
  bool HandedOutDetails(ListedDetails& out) const override {
    const std::int32_t at = control_->LastListItem - 1;
    const auto& items = control_->ListItems();
    if (at < 0 || at >= control_->ItemCount() || at >= static_cast<std::int32_t>(items.size()))
      return false;
    return DetailsOf(items[static_cast<size_t>(at)], out);
  }
  // A resumable walk over marked items that have details: position is where the search starts (a
  // negative one starts at 0) and after a hit becomes the found index plus one; path then points
  // at the entry's FullPath inside the control's table, not at a copy. Marked items whose read
  // found nothing are skipped.
  bool NextMarkedItem(std::int32_t& position, const std::wstring*& path,
                      ListedDetails& details) const override {
    const auto& items = control_->ListItems();
    for (std::int32_t i = control_->NextMarkedItem(std::max(0, position)); i >= 0;
         i = control_->NextMarkedItem(i + 1)) {
      const zenlo::TypeListItem& item = items[static_cast<size_t>(i)];
      if (!DetailsOf(item, details)) continue;
      position = i + 1;
      path = &item.FullPath;
      return true;
    }
    // At the end position is raised to at least ShownItemCount, so a later call with it starts
    // past the shown items.
    position = std::max(position, ShownItemCount());
    return false;
  }
  std::int32_t MarkedItemCount() const override { return control_->MarkedItemCount(); }
  // Always true: this list can report a marks version, read fresh from the control on each call.
  bool MarksVersion(std::uint32_t& version) const override {
    version = control_->MarksVersion();
    return true;
  }
  void UnselectForbiddenItems() override { control_->UnselectForbiddenItems(); }
  void SelectAll(const std::wstring& doAll) override { control_->SelectAll(doAll); }
  void ColorFiles(const std::wstring& color, std::int32_t& total) override {
    control_->ColorFiles(color, total);
  }
  void HighLightMouseOverItem() override { control_->HighLightMouseOverItem(); }
  void ItemNameForRename(std::wstring& path, std::wstring& oldName, bool useActive,
                         zenlo::sTypes& type) override {
    control_->ItemNameForRename(path, oldName, useActive, type);
  }
  void ShiftHeading(const std::wstring& d) override { control_->ShiftHeading(d); }
  void DoSorting(const std::wstring& o) override { control_->DoSorting(o); }
  void ModifyHeadings(const std::wstring& n) override { control_->ModifyHeadings(n); }
  void CalculateFolderSize() override { control_->CalculateFolderSize(); }
  std::vector<zenlo::TypeFolderContents> FileArrayForCompare() const override {
    return control_->FileArrayForCompare();
  }
  void CompareFolder(std::vector<zenlo::TypeFolderContents>& c,
                     zenlo::EnumCompareMode m) override {
    control_->CompareFolder(c, m);
  }
  void CompareResultsUpdate(const std::vector<zenlo::TypeFolderContents>& c) override {
    control_->CompareResultsUpdate(c);
  }
  bool WriteFileListing(const std::wstring& p) override { return control_->WriteFileListing(p); }
  // Pairs each shown item's path with its compare state, under the same bounds as ShownItems.
  std::vector<std::pair<std::wstring, zenlo::CompareStatus>> CompareMarks() const override {
    std::vector<std::pair<std::wstring, zenlo::CompareStatus>> marks;
    const auto& items = control_->ListItems();
    const std::int32_t last = std::min(control_->LastShownItem(), control_->ItemCount() - 1);
    for (std::int32_t i = 0; i <= last && i < static_cast<std::int32_t>(items.size()); ++i)
      marks.emplace_back(items[static_cast<size_t>(i)].FullPath,
                         items[static_cast<size_t>(i)].CompareState);
    return marks;
  }

 private:
  // The owned reference, released in the destructor; Create builds a list only from a non-null
  // control, so it is never null here.
  zenlo::ZenloFileControl* control_;
  ListSink sink_;
};

}  // namespace

std::wstring ZenloPaneListFactory::LibraryPath(const std::wstring& folder) {
  // No folder leaves the bare name to the system's search.
  return (folder.empty() ? folder : tk::AddTrailingBackslash(folder)) + L"Zenlo.dll";
}

ZenloPaneListFactory::ZenloPaneListFactory(const std::wstring& folder)
    : library_(std::make_unique<ZenloLibrary>(LibraryPath(folder))) {}

ZenloPaneListFactory::~ZenloPaneListFactory() = default;

// const although the load may happen here: library_ is a pointer, so the const factory can still
// call the library's non-const Loaded.
bool ZenloPaneListFactory::Loaded() const { return library_->Loaded(); }

// Null when the library gives no control or its frame cannot be made; in the second case the list
// is destroyed on return, which detaches its events and releases the control.
std::unique_ptr<PaneList> ZenloPaneListFactory::Create(short index, HWND parent,
                                                       PaneListEvents& events) {
  zenlo::ZenloFileControl* control = library_->CreateControl();
  if (!control) return nullptr;
  auto list = std::make_unique<ZenloPaneList>(control, index, events);
  if (!list->Start(parent)) return nullptr;
  return list;
}

}  // namespace varnello
