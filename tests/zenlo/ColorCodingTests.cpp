// Colour coding through the control on real files. Every test here keeps its colours in the
// real property store's per-user records (plain files on this file system carry no property
// sets), under a profile folder of its own; one test adds a store that refuses writes the way
// a read-only document's property sets do.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "listing/model/FilePropertyStore.h"
#include "listing/view/ViewState.h"
#include "support/ControlFixture.h"
#include "support/HostWindow.h"
#include "support/ListingLookup.h"
#include "support/TempFolder.h"
#include "toolkit/Error.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Text.h"

namespace {

using namespace zenlo;
using testsupport::ControlHolder;
using testsupport::TempFolder;
using testsupport::IndexOf;
using testsupport::Item;

constexpr wchar_t kColor[] = L"VarnelloColor";

// Marks exactly the named items, as the user's marking does.
// Marks the items named and unmarks the others shown, as clicks would.
void Mark(ZenloFileControl& c, std::initializer_list<const wchar_t*> names) {
  for (std::int32_t i = 0; i <= c.LastShownItem() && i < c.ItemCount(); ++i) {
    const std::wstring& name = c.ListItems()[static_cast<std::size_t>(i)].Name;
    const bool named =
        std::any_of(names.begin(), names.end(), [&](const wchar_t* n) { return name == n; });
    c.AddArrowToItem(i, named ? 1 : -1);
  }
}

std::int32_t Rgb(int r, int g, int b) { return static_cast<std::int32_t>(RGB(r, g, b)); }

struct Coloured : ::testing::Test {
  TempFolder files;
  TempFolder profile;  // the per-user records
  std::shared_ptr<FilePropertyStore> NewStore() const { return MakeFilePropertyStore(profile.Path()); }
  std::optional<std::wstring> Stored(const std::wstring& name) const {
    return NewStore()->Open(files.Path() + name)->UserProperty(kColor);
  }
  // A control as after a start of the program: fresh store, fresh read.
  void Read(ControlHolder& c) const {
    c->SetPropertyStore(NewStore());
    ASSERT_TRUE(c->GetFolderContents(files.Path(), true));
  }
};

TEST_F(Coloured, WordsInAnyCaseGiveTheirColourAndAreStoredAsTyped) {
  struct Case {
    const wchar_t* file;
    const wchar_t* word;
    std::int32_t colour;
  } cases[] = {
      {L"a.txt", L"Red", Rgb(255, 0, 0)},       {L"b.txt", L"RED", Rgb(255, 0, 0)},
      {L"c.txt", L"red", Rgb(255, 0, 0)},       {L"d.txt", L"DARK green", Rgb(54, 151, 58)},
      {L"e.txt", L"lavender", Rgb(183, 21, 217)}, {L"f.txt", L"Burgundy", Rgb(121, 10, 30)},
      {L"g.txt", L"Purpel", Rgb(0, 0, 0)},  // a typing error: black, kept as typed
  };
  for (const Case& k : cases) files.File(k.file, 2);
  ControlHolder c;
  Read(c);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.word);
    Mark(*c, {k.file});
    std::int32_t total = -1;
    c->ColorFiles(k.word, total);
    EXPECT_EQ(total, c->FilesShown());
    EXPECT_EQ(Item(*c, k.file).ItemColor, k.colour);
    EXPECT_EQ(Item(*c, k.file).ColorWord(), k.word);
    EXPECT_EQ(Stored(k.file), k.word);
  }
  EXPECT_TRUE(c.host.Messages().empty());
  EXPECT_EQ(c->ColorCount(), -1);

  // The colours come back with a re-read and after a restart.
  c->RefreshList();
  ControlHolder restarted;
  Read(restarted);
  for (const Case& k : cases) {
    EXPECT_EQ(Item(*c, k.file).ItemColor, k.colour) << k.file;
    EXPECT_EQ(Item(*restarted, k.file).ItemColor, k.colour) << k.file;
  }
}

TEST_F(Coloured, ReplacingAndDefault) {
  files.File(L"x.txt", 1);
  files.File(L"never.txt", 1);
  ControlHolder c;
  Read(c);
  Mark(*c, {L"x.txt"});
  c->ColorFiles(L"blue");
  c->ColorFiles(L"orange");  // the property exists: its value is replaced
  EXPECT_EQ(Stored(L"x.txt"), L"orange");
  EXPECT_EQ(Item(*c, L"x.txt").ItemColor, Rgb(255, 120, 0));

  // "default" removes it; a file without one is left alone and not reported.
  Mark(*c, {L"x.txt", L"never.txt"});
  c->ColorFiles(L"Default");
  EXPECT_FALSE(Stored(L"x.txt"));
  EXPECT_FALSE(Stored(L"never.txt"));
  EXPECT_EQ(Item(*c, L"x.txt").ItemColor, -1);
  EXPECT_EQ(Item(*c, L"never.txt").ItemColor, -1);
  EXPECT_TRUE(c.host.Messages().empty());
  c->RefreshList();
  EXPECT_EQ(Item(*c, L"x.txt").ItemColor, -1);
}

TEST_F(Coloured, OnlyShownFilesAreColouredAndFoldersAreToldOnce) {
  files.Folder(L"d1");
  files.Folder(L"d2");
  files.File(L"shown.txt", 1);
  files.File(L"zz hidden.txt", 1);
  testsupport::HostWindow window(600, 300);
  ControlHolder c;
  ASSERT_TRUE(c->CreateFrame(window.Handle()));
  Read(c);
  // The filter hides a file that was marked with the others.
  Mark(*c, {L"d1", L"d2", L"shown.txt", L"zz hidden.txt"});
  SetWindowTextW(c->View().cboFilter.Handle(), L"[!z]*");
  c->NewFilterSelected();
  ASSERT_GT(IndexOf(*c, L"zz hidden.txt"), c->LastShownItem());
  Mark(*c, {L"d1", L"d2", L"shown.txt"});
  std::int32_t total = -1;
  c->ColorFiles(L"cyan", total);
  EXPECT_EQ(total, 1);
  EXPECT_EQ(Item(*c, L"shown.txt").ItemColor, Rgb(0, 210, 255));
  EXPECT_EQ(Stored(L"shown.txt"), L"cyan");
  EXPECT_EQ(Item(*c, L"zz hidden.txt").ItemColor, -1);
  EXPECT_FALSE(Stored(L"zz hidden.txt"));
  EXPECT_EQ(Item(*c, L"d1").ColorWord(), L"");
  EXPECT_EQ(c.host.Messages(), std::vector<std::wstring>{L"Sorry, only files can be color coded."});
}

// A folder marked before the list hid its folders is not the user's choice any more: the files
// are coded and nothing is said about folders.
TEST_F(Coloured, AMarkedFolderAFilesOnlyListHidesIsLeftOut) {
  files.Folder(L"d1");
  files.File(L"shown.txt", 1);
  testsupport::HostWindow window(600, 300);
  ControlHolder c(fbFile);
  ASSERT_TRUE(c->CreateFrame(window.Handle()));
  Read(c);
  Mark(*c, {L"d1", L"shown.txt"});
  c->ColorFiles(L"cyan");
  EXPECT_EQ(Stored(L"shown.txt"), L"cyan");
  EXPECT_TRUE(c.host.Messages().empty()) << tk::ToUtf8(c.host.Messages().front());
}

TEST_F(Coloured, ColourThatCannotBeStoredIsReportedRememberedAndNotKept) {
  files.File(L"one.txt", 1);
  files.File(L"two.txt", 1);
  ControlHolder c;
  Read(c);
  // The records cannot be replaced: the temporary file's name is taken by a folder.
  const std::wstring blocker =
      profile.Path() + L"properties." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  ASSERT_TRUE(CreateDirectoryW(blocker.c_str(), nullptr));
  // Records of an earlier colour, which the failed writes must leave as they are.
  files.File(L"earlier.txt", 1);
  ASSERT_EQ(RemoveDirectoryW(blocker.c_str()), TRUE);
  NewStore()->Open(files.Path() + L"earlier.txt")->AddUserProperty(kColor, L"gray");
  ASSERT_TRUE(CreateDirectoryW(blocker.c_str(), nullptr));
  const std::string before = testsupport::ReadAll(profile.Path() + L"properties");
  Mark(*c, {L"one.txt", L"two.txt"});
  c->ColorFiles(L"red");
  c->ColorFiles(L"yellow");
  // One message per command, with how many were not coded and why.
  ASSERT_EQ(c.host.Messages().size(), 2u);
  const std::wstring said =
      L"Sorry, 2 of the files you selected can't be color coded and will return to their "
      L"default color when the list is refreshed.\r\n\r\nThe color records could not be "
      L"written: The property records cannot be written.";
  EXPECT_EQ(c.host.Messages()[1].substr(0, said.size()), said) << c.host.Messages()[1];
  EXPECT_EQ(testsupport::ReadAll(profile.Path() + L"properties"), before);
  EXPECT_EQ(Stored(L"earlier.txt"), L"gray");
  // One entry per file, with the last colour it was given.
  ASSERT_EQ(c->ColorCount(), 1);
  EXPECT_EQ(c->ColorItemPath(0), tk::UpperCase(files.Path() + L"one.txt"));
  EXPECT_EQ(c->ColorWord(0), L"yellow");
  EXPECT_EQ(c->ColorItemPath(1), tk::UpperCase(files.Path() + L"two.txt"));
  EXPECT_EQ(c->ColorItemPath(2), L"");
  EXPECT_EQ(c->ColorWord(-1), L"");
  // Shown until the next read, which finds nothing stored.
  EXPECT_EQ(Item(*c, L"one.txt").ItemColor, Rgb(255, 255, 0));
  EXPECT_FALSE(Stored(L"one.txt"));
  RemoveDirectoryW(blocker.c_str());

  // The change watch was started again after the failures.
  files.File(L"three.txt", 1);
  ASSERT_TRUE(tk::PumpUntil([&] { return IndexOf(*c, L"three.txt") >= 0; }, 3000));
  EXPECT_EQ(Item(*c, L"one.txt").ItemColor, -1);
}

// The property sets of a read-only document refuse the write after they opened.
class ReadOnlyAwareStore final : public FilePropertyStore {
 public:
  explicit ReadOnlyAwareStore(std::shared_ptr<FilePropertyStore> real) : real_(std::move(real)) {}
  std::unique_ptr<FileProperties> Open(const std::wstring& path) override {
    auto props = real_->Open(path);
    if (!(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY)) return props;
    struct Refusing final : FileProperties {
      std::unique_ptr<FileProperties> inner;
      std::wstring Comments() override { return inner->Comments(); }
      std::optional<std::wstring> UserProperty(const std::wstring& n) override {
        return inner->UserProperty(n);
      }
      void AddUserProperty(const std::wstring&, const std::wstring&) override {
        throw tk::RuntimeError(static_cast<long>(STG_E_ACCESSDENIED), L"Access denied.");
      }
    };
    auto refusing = std::make_unique<Refusing>();
    refusing->inner = std::move(props);
    return refusing;
  }

 private:
  std::shared_ptr<FilePropertyStore> real_;
};

TEST_F(Coloured, ReadOnlyFileIsReportedNotCountedAsColoured) {
  const std::wstring locked = files.File(L"locked.doc", 1);
  files.File(L"free.doc", 1);
  ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  ControlHolder c;
  c->SetPropertyStore(std::make_shared<ReadOnlyAwareStore>(NewStore()));
  ASSERT_TRUE(c->GetFolderContents(files.Path(), true));
  Mark(*c, {L"locked.doc", L"free.doc"});
  c->ColorFiles(L"gray");
  ASSERT_EQ(c.host.Messages().size(), 1u);
  EXPECT_NE(c.host.Messages()[0].find(L"\r\n\r\n   locked.doc\r\n"), std::wstring::npos);
  EXPECT_EQ(c.host.Messages()[0].find(L"free.doc"), std::wstring::npos);
  EXPECT_EQ(c->ColorCount(), 0);
  EXPECT_EQ(Stored(L"free.doc"), L"gray");
  EXPECT_FALSE(Stored(L"locked.doc"));
  SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Folders whose paths Win32 would change (a trailing dot or blank dropped) or refuse (past its
// length limit): the colour is stored with the file itself, and a new control shows it.
TEST_F(Coloured, ColourOfAFileInAnOddFolderSurvivesARestart) {
  const std::wstring deep = files.DeepRelative();
  struct Case {
    const char* name;
    std::wstring folder;
  } cases[] = {
      {"a folder ending in a dot", L"trail dot."},
      {"past 260 characters", deep + L"deep blank "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    files.File(k.folder + L"\\a.txt", 2);
    const std::wstring folder = files.Path() + k.folder;
    ControlHolder c;
    c->SetPropertyStore(NewStore());
    ASSERT_TRUE(c->GetFolderContents(folder, true));
    Mark(*c, {L"a.txt"});
    c->ColorFiles(L"blue");
    EXPECT_TRUE(c.host.Messages().empty());
    EXPECT_EQ(c->ColorCount(), -1);
    ControlHolder restarted;
    restarted->SetPropertyStore(NewStore());
    ASSERT_TRUE(restarted->GetFolderContents(folder, true));
    EXPECT_EQ(Item(*restarted, L"a.txt").ItemColor, Rgb(0, 0, 255));
  }
}

TEST_F(Coloured, ColourFollowsTheFileThroughRenameMoveAndRestart) {
  files.File(L"a.txt", 4);
  files.Folder(L"sub");
  ControlHolder c;
  Read(c);
  Mark(*c, {L"a.txt"});
  c->ColorFiles(L"light green");
  ASSERT_TRUE(MoveFileW((files.Path() + L"a.txt").c_str(), (files.Path() + L"b.txt").c_str()));
  c->RefreshList();
  EXPECT_EQ(Item(*c, L"b.txt").ItemColor, Rgb(0, 255, 0));
  ASSERT_TRUE(MoveFileW((files.Path() + L"b.txt").c_str(), (files.Path() + L"sub\\c.txt").c_str()));
  ControlHolder restarted;
  restarted->SetPropertyStore(NewStore());
  ASSERT_TRUE(restarted->GetFolderContents(files.Path() + L"sub", true));
  EXPECT_EQ(Item(*restarted, L"c.txt").ItemColor, Rgb(0, 255, 0));
  EXPECT_EQ(Item(*restarted, L"c.txt").ColorWord(), L"light green");
}

// Thousands of marked files through the control's command: the window's messages run while it
// goes (the status line counting), the records are written once at the end, and a fresh store
// reads every file's colour back.
TEST_F(Coloured, ThousandsOfFilesAreWrittenOnceWhileTheStatusLineCounts) {
  constexpr int kFiles = 3000;
  files.NumberedFiles(kFiles);
  const std::wstring records = profile.Path() + L"properties";
  // A file's other property, which the batch keeps.
  NewStore()->Open(files.Path() + TempFolder::NumberedName(7))->AddUserProperty(L"Note", L"kept");
  ControlHolder c;
  Read(c);
  ASSERT_EQ(c->FilesShown(), kFiles);
  c->SelectAll(L"all");
  const std::string before = testsupport::ReadAll(records);
  unsigned long yields = 0;
  bool rewritten = false;
  std::vector<std::wstring> lines;
  tk::SetYieldHook([&](unsigned long n) {
    yields = n;
    if (n % 100 == 1) {
      rewritten = rewritten || testsupport::ReadAll(records) != before;
      lines.push_back(c->StatusGet());
    }
  });
  c->ColorFiles(L"blue");
  tk::SetYieldHook(nullptr);
  EXPECT_GE(yields, static_cast<unsigned long>(kFiles));
  EXPECT_FALSE(rewritten) << "the records were written before the batch ended";
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), L"Color coding: 0 of 3,000 files...");
  for (const auto& line : lines)
    EXPECT_EQ(line.rfind(L"Color coding: ", 0), 0u) << std::string(line.begin(), line.end());
  EXPECT_EQ(c->StatusGet().find(L"Color coding"), std::wstring::npos);
  EXPECT_TRUE(c.host.Messages().empty());

  auto fresh = NewStore();
  int blue = 0;
  for (int i = 0; i < kFiles; ++i)
    blue += fresh->Open(files.Path() + TempFolder::NumberedName(i))->UserProperty(kColor) == L"blue";
  EXPECT_EQ(blue, kFiles);
  EXPECT_EQ(fresh->Open(files.Path() + TempFolder::NumberedName(7))->UserProperty(L"Note"), L"kept");
  const std::string written = testsupport::ReadAll(records);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), kFiles + 1);  // a header, a line each
}

// Stopped part way, by Esc or by the host letting go: what was done is on disk, and nothing
// after it; Esc's status line names the same count.
TEST_F(Coloured, AStoppedBatchKeepsWhatItDidAndTheStatusLineCountsIt) {
  constexpr int kFiles = 2000;
  files.NumberedFiles(kFiles);
  struct Case {
    const char* name;
    unsigned long at;  // the yield after that many files
    bool letGo;
  } cases[] = {{"Esc", 700, false}, {"the host lets go", 1300, true}};
  const wchar_t* word = L"red";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto c = std::make_unique<ControlHolder>();
    Read(*c);
    (*c)->SelectAll(L"all");
    tk::SetYieldHook([&](unsigned long n) {
      if (n != k.at) return;
      if (k.letGo)
        c->Reset();
      else
        (*c)->IsCancelled = true;
    });
    (*c)->ColorFiles(word);  // the control lives on until its call has unwound
    tk::SetYieldHook(nullptr);
    auto fresh = NewStore();
    int stored = 0;
    for (int i = 0; i < kFiles; ++i)
      stored += fresh->Open(files.Path() + TempFolder::NumberedName(i))->UserProperty(kColor) == word;
    EXPECT_EQ(stored, static_cast<int>(k.at));
    EXPECT_TRUE(c->host.Messages().empty());
    if (!k.letGo) {
      int shown = 0;
      for (const auto& item : (*c)->ListItems()) shown += item.ItemColor == Rgb(255, 0, 0);
      EXPECT_EQ(shown, static_cast<int>(k.at));
      EXPECT_EQ((*c)->StatusGet().rfind(L"Color coding stopped: 700 of 2,000 files coded.", 0), 0u)
          << std::string((*c)->StatusGet().begin(), (*c)->StatusGet().end());
      EXPECT_FALSE((*c)->IsCancelled);
    }
    c.reset();
    word = L"green";
  }
}

// The listing reads another folder during the batch's yields, one whose files have the same
// names: the batch still codes every file it was given, found by path and never by a stale
// index, and the items now shown keep their own colour.
TEST_F(Coloured, ReadingAnotherFolderDuringTheBatchTouchesNoneOfItsItems) {
  constexpr int kFiles = 1500;
  files.NumberedFiles(kFiles);
  TempFolder other;
  other.NumberedFiles(kFiles);
  ControlHolder c;
  Read(c);
  c->SelectAll(L"all");
  bool read = false;
  tk::SetYieldHook([&](unsigned long n) {
    if (n == 300) read = c->GetFolderContents(other.Path(), true);
  });
  c->ColorFiles(L"lavender");
  tk::SetYieldHook(nullptr);
  ASSERT_TRUE(read);
  ASSERT_EQ(c->FilesShown(), kFiles);
  auto fresh = NewStore();
  int coded = 0, touched = 0, shown = 0;
  for (int i = 0; i < kFiles; ++i) {
    coded += fresh->Open(files.Path() + TempFolder::NumberedName(i))->UserProperty(kColor) ==
             L"lavender";
    touched += fresh->Open(other.Path() + TempFolder::NumberedName(i))->UserProperty(kColor).has_value();
  }
  for (const auto& item : c->ListItems()) shown += item.ItemColor != -1;
  EXPECT_EQ(coded, kFiles);
  EXPECT_EQ(touched, 0);
  EXPECT_EQ(shown, 0);
}

// The files marked, of names of every length, found again when a sort during a yield turns the
// list round: each marked file coded, shown and stored, and none of the others.
TEST_F(Coloured, MarkedFilesOfAnyNameAreCodedThroughASortDuringTheBatch) {
  std::vector<std::wstring> names;
  for (int i = 0; i < 60; ++i) {
    const wchar_t letter = static_cast<wchar_t>(L'a' + i % 26);
    names.push_back(std::wstring(static_cast<std::size_t>(1 + i % 23), letter) +
                    std::to_wstring(i) + L".txt");
    files.File(names.back(), 1);
  }
  ControlHolder c;
  Read(c);
  for (std::int32_t i = 0; i < c->ItemCount(); ++i)
    c->AddArrowToItem(i, i % 3 == 0 ? 1 : -1);
  std::vector<std::wstring> marked;
  for (const auto& item : c->ListItems())
    if (item.Selected == 1) marked.push_back(item.Name);
  ASSERT_EQ(marked.size(), 20u);
  tk::SetYieldHook([&](unsigned long n) {
    if (n == 5) c->DoSorting(L"des");
  });
  c->ColorFiles(L"purple");
  tk::SetYieldHook(nullptr);
  for (const auto& name : names) {
    const bool wanted = std::find(marked.begin(), marked.end(), name) != marked.end();
    SCOPED_TRACE(tk::ToUtf8(name));
    EXPECT_EQ(Stored(name).has_value(), wanted);
    EXPECT_EQ(Item(*c, name).ItemColor != -1, wanted);
  }
}

// The listing's watch goes on through a batch whose colours all went to the per-user records:
// a file another program adds meanwhile is listed after it, and the colours stay shown.
TEST_F(Coloured, AFileAnotherProgramAddsDuringTheBatchIsListedAfterIt) {
  files.NumberedFiles(40);
  ControlHolder c;
  Read(c);
  c->SelectAll(L"all");
  tk::SetYieldHook([&](unsigned long n) {
    if (n == 5) files.File(L"added meanwhile.txt", 1);
  });
  c->ColorFiles(L"blue");
  tk::SetYieldHook(nullptr);
  EXPECT_TRUE(c.host.Messages().empty());
  ASSERT_TRUE(tk::PumpUntil([&] { return IndexOf(*c, L"added meanwhile.txt") >= 0; }, 10000))
      << "the file added during the batch was never listed";
  EXPECT_EQ(Item(*c, TempFolder::NumberedName(0)).ItemColor, Rgb(0, 0, 255));
  EXPECT_EQ(Stored(TempFolder::NumberedName(39)), L"blue");
}

// A file another program removed just before the batch (while the menu was open) cannot be
// coded and is named; the listing still sees the removal its watch had noticed and drops it.
TEST_F(Coloured, AFileRemovedJustBeforeTheBatchIsNamedAndLeavesTheListing) {
  files.NumberedFiles(10);
  ControlHolder c;
  Read(c);
  c->SelectAll(L"all");
  const std::wstring gone = TempFolder::NumberedName(3);
  // Seen by a watch of our own first: the listing's, on the same folder, has seen it too.
  const HANDLE seen = FindFirstChangeNotificationW(files.Path().c_str(), FALSE,
                                                   FILE_NOTIFY_CHANGE_FILE_NAME);
  ASSERT_NE(seen, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(DeleteFileW((files.Path() + gone).c_str()));
  const DWORD waited = WaitForSingleObject(seen, 10000);
  FindCloseChangeNotification(seen);
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the removal was never signalled";
  c->ColorFiles(L"blue");
  ASSERT_EQ(c.host.Messages().size(), 1u);
  EXPECT_NE(c.host.Messages()[0].find(gone), std::wstring::npos) << tk::ToUtf8(c.host.Messages()[0]);
  ASSERT_TRUE(tk::PumpUntil([&] { return IndexOf(*c, gone) < 0; }, 10000))
      << "the removed file is still listed";
  EXPECT_EQ(Item(*c, TempFolder::NumberedName(0)).ItemColor, Rgb(0, 0, 255));
  EXPECT_EQ(Stored(TempFolder::NumberedName(9)), L"blue");
}

// A second colour command while one runs (a key or menu during a yield) is refused with a
// word to the user; the first one carries on and its colours are the ones stored.
TEST_F(Coloured, ASecondCommandDuringABatchIsRefused) {
  files.NumberedFiles(300);
  ControlHolder c, other;
  Read(c);
  auto store = NewStore();
  c->SetPropertyStore(store);
  other->SetPropertyStore(store);
  ASSERT_TRUE(other->GetFolderContents(files.Path(), true));
  c->SelectAll(L"all");
  other->SelectAll(L"all");
  tk::SetYieldHook([&](unsigned long n) {
    if (n == 10) c->ColorFiles(L"yellow");
    if (n == 20) other->ColorFiles(L"black");
  });
  c->ColorFiles(L"cyan");
  tk::SetYieldHook(nullptr);
  const std::wstring refused =
      L"Please wait until the files being color coded are done, or press Esc to stop them.";
  EXPECT_EQ(c.host.Messages(), std::vector<std::wstring>{refused});
  EXPECT_EQ(other.host.Messages(), std::vector<std::wstring>{refused});
  auto fresh = NewStore();
  for (int i : {0, 15, 299})
    EXPECT_EQ(fresh->Open(files.Path() + TempFolder::NumberedName(i))->UserProperty(kColor), L"cyan");
  EXPECT_EQ(Item(*other, TempFolder::NumberedName(0)).ItemColor, -1);
}

}  // namespace
