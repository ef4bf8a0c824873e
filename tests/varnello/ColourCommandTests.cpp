// Colour coding from the right-click menu on the real lists in the main window: a few thousand
// marked files, every record read back, and Esc pressed for real while the command runs. The
// listing's colour records are kept in a folder of the test's own.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "DesktopInput.h"
#include "MasterFixture.h"
#include "commands/ContextMenu.h"
#include "listing/model/FilePropertyStore.h"
#include "mainwindow/ZenloPaneList.h"
#include "support/TempFolder.h"
#include "toolkit/EventLoop.h"
#include "toolkit/PopupMenu.h"
#include "zenlo/ZenloFileControl.h"

namespace {

using testsupport::TempFolder;

constexpr int kFiles = 5000;
constexpr short kCtrl = 2;

void PressEsc();

// A window of the test's own: a message posted to it runs at the first look at the queue after
// the menu closed, before any timer could, however quickly the command goes.
constexpr UINT kPressEscMessage = WM_APP + 1;
LRESULT CALLBACK EscWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == kPressEscMessage) {
    PressEsc();
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

HWND MakeEscWindow() {
  static const ATOM kind = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = EscWindowProc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"ColourCommandEsc";
    return RegisterClassW(&c);
  }();
  return kind ? CreateWindowExW(0, L"ColourCommandEsc", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr)
              : nullptr;
}

// The real store, made slower per file on request: a batch of thousands of files then takes long
// enough to look at the queue while it runs.
class SlowStore final : public zenlo::FilePropertyStore {
 public:
  explicit SlowStore(std::shared_ptr<zenlo::FilePropertyStore> real) : real_(std::move(real)) {}
  bool Slow = false;
  std::unique_ptr<zenlo::FileProperties> Open(const std::wstring& path) override {
    return real_->Open(path);
  }
  std::unique_ptr<zenlo::FileProperties> OpenListed(const std::wstring& path,
                                                    std::uint64_t size) override {
    return real_->OpenListed(path, size);
  }
  void BeginListing() override { real_->BeginListing(); }
  void EndListing() override { real_->EndListing(); }
  std::unique_ptr<zenlo::FileProperties> OpenListedForWrite(const std::wstring& path,
                                                            std::uint64_t size) override {
    return real_->OpenListedForWrite(path, size);
  }
  bool SetListedUserProperty(const std::wstring& path, std::uint64_t size,
                             const std::wstring& name,
                             const std::optional<std::wstring>& value) override {
    if (Slow && ++calls_ % 50 == 0) Sleep(1);
    return real_->SetListedUserProperty(path, size, name, value);
  }

 protected:
  void OnBeginBatch() override { real_->BeginBatch(); }
  void OnCommitBatch() override { real_->CommitBatch(); }
  void OnStartCommitBatch() override { real_->StartCommitBatch(); }
  void OnFinishCommitBatch() override { real_->FinishCommitBatch(); }

 private:
  std::shared_ptr<zenlo::FilePropertyStore> real_;
  unsigned calls_ = 0;
};

UINT ColourId(const std::wstring& word) {
  const auto& entries = varnello::ColourEntries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (word == entries[i].Keyword) return varnello::kIdColour + static_cast<UINT>(i);
  return 0;
}

class ColourCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(factory.Loaded());
    files.NumberedFiles(kFiles);
    master = std::make_unique<varnello::Master>(vtest::WithShippedSkins(program.Path()), factory);
    vtest::Reporter reporter;
    master->Form_Load(reporter);
    ASSERT_TRUE(reporter.Loaded);
    master->Show();
    SetForegroundWindow(master->Handle());
    // The notes of a first colour coding are not what is tested here.
    master->Options.FirstColorEver = false;
    master->Options.IsFirstColorCodingOverMax = false;
    varnello::PaneList* listing = master->List(100);
    ASSERT_NE(listing, nullptr);
    control = const_cast<zenlo::ZenloFileControl*>(listing->Control());
    ASSERT_NE(control, nullptr);
    slow = std::make_shared<SlowStore>(zenlo::MakeFilePropertyStore(profile.Path()));
    control->SetPropertyStore(slow);
    listing->GetFolderContents(files.Path(), true);
    ASSERT_EQ(listing->ShownItemCount(), kFiles);
    escWindow = MakeEscWindow();
    ASSERT_NE(escWindow, nullptr);
  }
  void TearDown() override {
    if (escWindow) DestroyWindow(escWindow);
    tk::SetPopupMenuSeam(nullptr);
    if (master) master->RequestClose();
  }

  // Ctrl+A through the key commands, then the colour chosen on the first file's right-click menu.
  void CodeAllFromTheMenu(const std::wstring& word) {
    master->List_SetLockedIndex(100);
    master->List_SetActiveIndex(100);
    control->SelectAll(L"none");  // Ctrl+A toggles: from nothing marked it marks all
    master->KeyRearmed = true;
    master->Form_KeyDown('A', kCtrl);
    master->Form_KeyUp('A', kCtrl);
    ASSERT_EQ(static_cast<int>(master->List(100)->MarkedItems().size()), kFiles);
    tk::SetPopupMenuSeam([this, word](const tk::PopupMenuRequest&) {
      if (pressEsc) PostMessageW(escWindow, kPressEscMessage, 0, 0);
      return ColourId(word);
    });
    std::wstring folder = files.Path(), parent, item = files.Path() + TempFolder::NumberedName(0),
                 name = TempFolder::NumberedName(0);
    master->List_FBRightClick(100, 2, 0, 300, 300, folder, parent, item, name, false,
                              zenlo::sFile);
    tk::SetPopupMenuSeam(nullptr);
  }

  // How many files a fresh store finds with the word.
  int Stored(const std::wstring& word) const {
    auto store = zenlo::MakeFilePropertyStore(profile.Path());
    int n = 0;
    for (int i = 0; i < kFiles; ++i)
      n += store->Open(files.Path() + TempFolder::NumberedName(i))->UserProperty(L"VarnelloColor") ==
           word;
    return n;
  }

  TempFolder files, profile;
  vtest::TempDir program;
  varnello::ZenloPaneListFactory factory{vtest::ExeFolder()};
  std::unique_ptr<varnello::Master> master;
  zenlo::ZenloFileControl* control = nullptr;
  std::shared_ptr<SlowStore> slow;
  bool pressEsc = false;  // Esc is pressed once the menu has closed
  HWND escWindow = nullptr;
};

// What the press of Esc saw: whether the command was counting then, and whether the key
// reached the listing.
struct EscPress {
  zenlo::ZenloFileControl* Control = nullptr;
  bool Counting = false, Heard = false;
};
EscPress* g_press = nullptr;

// Runs from the first look at the queue after the menu closed: inside the command's yields
// when the window answers while it works.
void PressEsc() {
  EscPress& p = *g_press;
  p.Counting = p.Control->StatusGet().rfind(L"Color coding: ", 0) == 0;
  e2e::RealKey(VK_ESCAPE);
  p.Heard = tk::PumpUntil([&] { return p.Control->IsCancelled; }, 10000);
}

TEST_F(ColourCommand, EveryMarkedFileIsCodedAndEscStopsTheNextCommandWithWhatItDidStored) {
  ASSERT_NO_FATAL_FAILURE(CodeAllFromTheMenu(L"blue"));
  EXPECT_EQ(Stored(L"blue"), kFiles);

  // Esc pressed for real part way: the key commands take it from the queue while the command
  // yields, and it stops after the file in hand.
  EscPress press;
  press.Control = control;
  g_press = &press;
  pressEsc = true;
  // Each file made slower, so that the command outlasts its first look at the queue as a long
  // batch does (a batch of a few milliseconds ends before it looks).
  slow->Slow = true;
  ASSERT_NO_FATAL_FAILURE(CodeAllFromTheMenu(L"orange"));
  ASSERT_TRUE(press.Counting) << "the window did not answer while the command ran";
  ASSERT_TRUE(press.Heard) << "the Esc key never reached the listing";
  const std::wstring status = control->StatusGet();
  const std::wstring lead = L"Color coding stopped: ";
  ASSERT_EQ(status.rfind(lead, 0), 0u) << std::string(status.begin(), status.end());
  std::wstring count;
  for (std::size_t i = lead.size(); i < status.size() && status[i] != L' '; ++i)
    if (status[i] != L',') count += status[i];
  const int coded = std::stoi(count);
  EXPECT_GT(coded, 0);
  EXPECT_LT(coded, kFiles);
  EXPECT_NE(status.find(L" of 5,000 files coded."), std::wstring::npos);
  // The store holds exactly what the status line counts; the rest kept their earlier colour.
  EXPECT_EQ(Stored(L"orange"), coded);
  EXPECT_EQ(Stored(L"blue"), kFiles - coded);
  EXPECT_FALSE(control->IsCancelled);
}

}  // namespace
