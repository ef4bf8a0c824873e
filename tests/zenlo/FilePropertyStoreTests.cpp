// The property store on real files: plain files here keep their properties in the per-user
// records (this file system offers no property sets for them), compound documents in their
// own property sets.
#include <gtest/gtest.h>
#include <objbase.h>
#include <propidl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "listing/model/FilePropertyStore.h"
#include "listing/model/PropertySetFile.h"
#include "support/ControlFixture.h"
#include "support/ListingLookup.h"
#include "support/TempFolder.h"
#include "toolkit/Error.h"
#include "toolkit/Text.h"
#include "zenlo/ZenloFileControl.h"

namespace {

using namespace zenlo;
using testsupport::ReadAll;
using testsupport::TempFolder;
using testsupport::FindItem;

constexpr wchar_t kColor[] = L"VarnelloColor";

long ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const tk::RuntimeError& e) {
    return e.Info().Number;
  }
  return 0;
}

// A compound document with a summary comment, written the way document programs do.
std::wstring MakeCompoundDocument(const std::wstring& path, const std::wstring& comment) {
  IStorage* storage = nullptr;
  EXPECT_EQ(StgCreateStorageEx(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                               STGFMT_STORAGE, 0, nullptr, nullptr, IID_IStorage,
                               reinterpret_cast<void**>(&storage)),
            S_OK);
  IPropertySetStorage* sets = nullptr;
  storage->QueryInterface(IID_IPropertySetStorage, reinterpret_cast<void**>(&sets));
  IPropertyStorage* summary = nullptr;
  EXPECT_EQ(sets->Create(FMTID_SummaryInformation, nullptr, PROPSETFLAG_DEFAULT,
                         STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &summary),
            S_OK);
  PROPSPEC spec{};
  spec.ulKind = PRSPEC_PROPID;
  spec.propid = PIDSI_COMMENTS;
  PROPVARIANT v;
  PropVariantInit(&v);
  v.vt = VT_LPWSTR;
  v.pwszVal = const_cast<LPWSTR>(comment.c_str());
  EXPECT_EQ(summary->WriteMultiple(1, &spec, &v, 2), S_OK);
  summary->Commit(STGC_DEFAULT);
  summary->Release();
  IPropertyStorage* document = nullptr;
  EXPECT_EQ(sets->Create(FMTID_DocSummaryInformation, nullptr, PROPSETFLAG_DEFAULT,
                         STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &document),
            S_OK);
  spec.propid = PIDDSI_CATEGORY;
  v.pwszVal = const_cast<LPWSTR>(L"the category");
  EXPECT_EQ(document->WriteMultiple(1, &spec, &v, 2), S_OK);
  document->Commit(STGC_DEFAULT);
  document->Release();
  sets->Release();
  storage->Release();
  return path;
}

// A property as the document itself holds it, read without the store.
std::optional<std::wstring> DocumentProperty(const std::wstring& path, const FMTID& set,
                                             const PROPSPEC& spec) {
  IStorage* storage = nullptr;
  if (FAILED(StgOpenStorageEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, STGFMT_ANY, 0,
                              nullptr, nullptr, IID_IStorage, reinterpret_cast<void**>(&storage))))
    return std::nullopt;
  std::optional<std::wstring> out;
  IPropertySetStorage* sets = nullptr;
  storage->QueryInterface(IID_IPropertySetStorage, reinterpret_cast<void**>(&sets));
  IPropertyStorage* user = nullptr;
  if (sets && SUCCEEDED(sets->Open(set, STGM_READ | STGM_SHARE_EXCLUSIVE, &user))) {
    PROPVARIANT v;
    PropVariantInit(&v);
    if (user->ReadMultiple(1, &spec, &v) == S_OK && v.vt == VT_LPWSTR) out = v.pwszVal;
    PropVariantClear(&v);
    user->Release();
  }
  if (sets) sets->Release();
  storage->Release();
  return out;
}

std::optional<std::wstring> DocumentUserProperty(const std::wstring& path, const std::wstring& name) {
  PROPSPEC spec{};
  spec.ulKind = PRSPEC_LPWSTR;
  spec.lpwstr = const_cast<LPOLESTR>(name.c_str());
  return DocumentProperty(path, FMTID_UserDefinedProperties, spec);
}

std::optional<std::wstring> DocumentCategory(const std::wstring& path) {
  PROPSPEC spec{};
  spec.ulKind = PRSPEC_PROPID;
  spec.propid = PIDDSI_CATEGORY;
  return DocumentProperty(path, FMTID_DocSummaryInformation, spec);
}

// Where this platform keeps a compound document's user properties (printed for the run's log).
bool DocumentsKeepUserProperties() {
  const bool kept = PropertySetsKeepUserProperties();
  std::printf("[ store    ] compound documents' user properties: %s\n",
              kept ? "their own property sets" : "the per-user records");
  return kept;
}

struct StoreFixture : ::testing::Test {
  TempFolder files;
  TempFolder profile;  // the per-user records live here
  std::wstring Records() const { return profile.Path() + L"properties"; }
  std::shared_ptr<FilePropertyStore> NewStore() const { return MakeFilePropertyStore(profile.Path()); }
};

// Both back ends answer the named-property operations alike; the table names the store used.
TEST_F(StoreFixture, NamedPropertiesAddGetSetRemoveWithDistinctErrors) {
  struct Case {
    const wchar_t* name;
    bool compound;
  } cases[] = {{L"plain.txt", false}, {L"document.doc", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.compound ? "property sets" : "per-user records");
    const std::wstring path =
        k.compound ? MakeCompoundDocument(files.Path() + k.name, L"") : files.File(k.name, 10);
    auto store = NewStore();
    auto props = store->Open(path);
    EXPECT_FALSE(props->UserProperty(kColor));
    EXPECT_EQ(ErrorOf([&] { props->SetUserProperty(kColor, L"red"); }), kErrPropertyNotFound);
    EXPECT_EQ(ErrorOf([&] { props->RemoveUserProperty(kColor); }), kErrPropertyNotFound);

    props->AddUserProperty(kColor, L"red");
    EXPECT_EQ(props->UserProperty(L"varnellocolor"), L"red");
    // A name already present, in any case, is its own error and changes nothing.
    EXPECT_EQ(ErrorOf([&] { props->AddUserProperty(L"VARNELLOCOLOR", L"blue"); }), kErrPropertyExists);
    EXPECT_EQ(store->Open(path)->UserProperty(kColor), L"red");

    store->Open(path)->SetUserProperty(kColor, L"dark green");
    EXPECT_EQ(store->Open(path)->UserProperty(kColor), L"dark green");
    // Another name beside it is kept apart.
    store->Open(path)->AddUserProperty(L"Other", L"x");
    store->Open(path)->RemoveUserProperty(kColor);
    auto after = NewStore()->Open(path);
    EXPECT_FALSE(after->UserProperty(kColor));
    EXPECT_EQ(after->UserProperty(L"Other"), L"x");

    if (k.compound) {
      // Written into the document only where its property sets keep them, and never at the
      // cost of the document's other properties.
      EXPECT_EQ(DocumentUserProperty(path, L"Other").has_value(), DocumentsKeepUserProperties());
      EXPECT_EQ(DocumentCategory(path), L"the category");
    }
  }
  // The plain file, and the document where its sets are not used, went to the per-user records.
  const std::string records = ReadAll(Records());
  EXPECT_EQ(std::count(records.begin(), records.end(), '\n'),
            DocumentsKeepUserProperties() ? 2 : 3);  // the header and a record per file
  EXPECT_NE(records.find("Other\tx"), std::string::npos);
}

TEST_F(StoreFixture, CompoundDocumentKeepsItsCommentAndOtherProperties) {
  const std::wstring doc = MakeCompoundDocument(files.Path() + L"report.doc", L"quarterly figures");
  NewStore()->Open(doc)->AddUserProperty(kColor, L"blue");
  NewStore()->Open(doc)->SetUserProperty(kColor, L"red");
  auto props = NewStore()->Open(doc);
  EXPECT_EQ(props->Comments(), L"quarterly figures");
  EXPECT_EQ(props->UserProperty(kColor), L"red");
  EXPECT_EQ(DocumentCategory(doc), L"the category");
  // Kept in the document, the colour travels with a copy of it.
  const std::wstring copy = files.Path() + L"copy.doc";
  ASSERT_TRUE(CopyFileW(doc.c_str(), copy.c_str(), TRUE));
  EXPECT_EQ(NewStore()->Open(copy)->UserProperty(kColor).has_value(), DocumentsKeepUserProperties());
  EXPECT_EQ(NewStore()->Open(copy)->Comments(), L"quarterly figures");
}

TEST_F(StoreFixture, PerUserColourSurvivesRereadRenameMoveAndRestart) {
  const std::wstring original = files.File(L"a.txt", 3);
  files.File(L"neighbour.txt", 3);
  files.Folder(L"sub");
  NewStore()->Open(original)->AddUserProperty(kColor, L"Red");

  auto store = NewStore();
  struct Step {
    const wchar_t* to;  // empty: no move, just a read
  } steps[] = {{L""}, {L"renamed.txt"}, {L"sub\\moved.txt"}, {L"sub\\moved again.log"}};
  std::wstring at = original;
  for (const auto& s : steps) {
    if (*s.to) {
      const std::wstring next = files.Path() + s.to;
      ASSERT_TRUE(MoveFileW(at.c_str(), next.c_str()));
      at = next;
    }
    SCOPED_TRACE(at);
    EXPECT_EQ(store->Open(at)->UserProperty(kColor), L"Red");      // same store, re-read
    EXPECT_EQ(NewStore()->Open(at)->UserProperty(kColor), L"Red");  // after a restart
  }
  EXPECT_FALSE(store->Open(files.Path() + L"neighbour.txt")->UserProperty(kColor));
}

// A command on many files finds their ids from one enumeration of their folder, kept for the next
// command: a file made anew under a listed name between two commands must get its own record,
// not the one of the file that had the name before.
TEST_F(StoreFixture, BatchesWriteUnderEachFilesOwnIdAfterTheFolderChanged) {
  struct Case {
    const char* what;
    std::function<void(const std::wstring& a, const std::wstring& b)> change;
  } cases[] = {
      {"b renamed over a", [](const std::wstring& a, const std::wstring& b) {
         ASSERT_TRUE(MoveFileExW(b.c_str(), a.c_str(), MOVEFILE_REPLACE_EXISTING));
       }},
      {"a deleted, b renamed to a", [](const std::wstring& a, const std::wstring& b) {
         ASSERT_TRUE(DeleteFileW(a.c_str()));
         ASSERT_TRUE(MoveFileW(b.c_str(), a.c_str()));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder, records;
    const std::wstring a = folder.File(L"a.txt", 3), b = folder.File(L"b.txt", 3);
    // The folder's time an hour back: its enumeration is kept, not read again as one just made.
    {
      HANDLE h = CreateFileW(folder.Path().c_str(), FILE_WRITE_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      ASSERT_NE(h, INVALID_HANDLE_VALUE);
      FILETIME now{};
      GetSystemTimeAsFileTime(&now);
      ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
      t.QuadPart -= 3600ull * 10000000;
      const FILETIME before{t.LowPart, t.HighPart};
      EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &before));
      CloseHandle(h);
    }
    auto store = MakeFilePropertyStore(records.Path());
    const auto batch = [&](const std::vector<std::pair<std::wstring, std::optional<std::wstring>>>& set) {
      ASSERT_TRUE(store->BeginBatch());
      for (const auto& [path, value] : set) store->SetListedUserProperty(path, 3, kColor, value);
      store->CommitBatch();
    };
    batch({{a, L"red"}, {b, L"green"}});
    auto fresh = MakeFilePropertyStore(records.Path());
    EXPECT_EQ(fresh->Open(a)->UserProperty(kColor), L"red");
    EXPECT_EQ(fresh->Open(b)->UserProperty(kColor), L"green");

    c.change(a, b);  // a now has b's id and b's record
    batch({{a, L"blue"}});
    EXPECT_EQ(MakeFilePropertyStore(records.Path())->Open(a)->UserProperty(kColor), L"blue");
    // Named in another case, and removed.
    std::wstring upper = a;
    upper.replace(upper.size() - 5, 5, L"A.TXT");
    batch({{upper, std::nullopt}});
    EXPECT_FALSE(MakeFilePropertyStore(records.Path())->Open(a)->UserProperty(kColor));
  }
}

// Many files handed to the store in one call come out as one call per file would leave them,
// file by file: the same outcome, the same value stored. The files go back and forth between
// two folders holding the same name, and between the records and the other roads (a file that
// is gone, one whose size a compound document could have, a real document).
TEST_F(StoreFixture, ManyFilesInOneCallEndAsOneCallPerFileLeavesThem) {
  for (const wchar_t* name : {L"one\\a.txt", L"one\\c.txt", L"one\\Mixed.txt",
                              L"one\\sized.txt", L"one\\never.txt", L"two\\c.txt",
                              L"two\\d.txt"})
    files.File(name, 3);
  const std::wstring doc = MakeCompoundDocument(files.Path() + L"one\\real.doc", L"");
  WIN32_FILE_ATTRIBUTE_DATA docInfo{};
  ASSERT_TRUE(GetFileAttributesExW(doc.c_str(), GetFileExInfoStandard, &docInfo));
  const std::uint64_t docSize = docInfo.nFileSizeLow;
  const ListedWrite docOutcome =
      DocumentsKeepUserProperties() ? ListedWrite::Written : ListedWrite::Waits;
  struct File {
    const wchar_t* relative;  // as the listing names it
    std::uint64_t size;
    ListedWrite outcome;
  };
  struct Batch {
    std::optional<std::wstring> value;
    std::vector<File> files;
  } batches[] = {
      {L"red",
       {{L"one\\a.txt", 3, ListedWrite::Waits},
        {L"one\\c.txt", 3, ListedWrite::Waits},
        {L"two\\c.txt", 3, ListedWrite::Waits},
        {L"one\\MIXED.TXT", 3, ListedWrite::Waits},
        {L"one\\gone.txt", 3, ListedWrite::Failed},
        {L"one\\sized.txt", 1536, ListedWrite::Waits},
        {L"one\\real.doc", docSize, docOutcome},
        {L"two\\d.txt", 3, ListedWrite::Waits}}},
      {std::nullopt,
       {{L"two\\d.txt", 3, ListedWrite::Waits},
        {L"one\\never.txt", 3, ListedWrite::Waits},
        {L"one\\real.doc", docSize, docOutcome},
        {L"one\\a.txt", 3, ListedWrite::Waits}}},
  };
  TempFolder apartRecords;  // the records of one call per file
  auto together = NewStore();
  auto apart = MakeFilePropertyStore(apartRecords.Path());
  for (const Batch& batch : batches) {
    SCOPED_TRACE(batch.value ? "set" : "removed");
    std::vector<std::wstring> paths;
    std::vector<ListedFile> listed;
    for (const File& f : batch.files) paths.push_back(files.Path() + f.relative);
    for (std::size_t i = 0; i < paths.size(); ++i) listed.push_back({paths[i], batch.files[i].size});
    std::vector<ListedWrite> outcomes(listed.size(), ListedWrite::Written);
    ASSERT_TRUE(together->BeginBatch());
    together->SetListedUserProperties(listed, kColor, batch.value, outcomes);
    together->CommitBatch();
    ASSERT_TRUE(apart->BeginBatch());
    for (std::size_t i = 0; i < paths.size(); ++i) {
      SCOPED_TRACE(tk::ToUtf8(batch.files[i].relative));
      EXPECT_EQ(outcomes[i], batch.files[i].outcome);
      ListedWrite one = ListedWrite::Failed;
      try {
        one = apart->SetListedUserProperty(paths[i], listed[i].Size, kColor, batch.value)
                  ? ListedWrite::Waits
                  : ListedWrite::Written;
      } catch (const tk::RuntimeError&) {
      }
      EXPECT_EQ(outcomes[i], one);
    }
    apart->CommitBatch();
  }
  const struct {
    const wchar_t* relative;
    std::optional<std::wstring> value;
  } after[] = {{L"one\\a.txt", std::nullopt}, {L"one\\c.txt", L"red"},
               {L"one\\Mixed.txt", L"red"},    {L"one\\sized.txt", L"red"},
               {L"one\\never.txt", std::nullopt}, {L"one\\real.doc", std::nullopt},
               {L"two\\c.txt", L"red"},        {L"two\\d.txt", std::nullopt}};
  for (const auto& f : after) {
    SCOPED_TRACE(tk::ToUtf8(f.relative));
    const std::wstring path = files.Path() + f.relative;
    EXPECT_EQ(NewStore()->Open(path)->UserProperty(kColor), f.value);
    EXPECT_EQ(MakeFilePropertyStore(apartRecords.Path())->Open(path)->UserProperty(kColor),
              f.value);
  }
}

// The folder's ids are kept between commands only on volumes whose folder times move with their
// entries: on FAT and exFAT a file deleted and made anew under its name leaves the folder's time
// as it was, and the kept id would be the old file's.
TEST(FolderTimes, FollowEntriesOnlyOnFileSystemsThatUpdateThem) {
  const struct {
    const wchar_t* fileSystem;
    bool follow;
  } cases[] = {
      {L"NTFS", true},   {L"ntfs", true},   {L"ReFS", true},  {L"FAT", false},
      {L"FAT32", false}, {L"exFAT", false}, {L"UDF", false},  {L"CDFS", false},
      {L"NTFSX", false}, {L"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FolderTimesFollowEntries(c.fileSystem), c.follow)
        << testing::PrintToString(std::wstring(c.fileSystem));
}

// A batch keeps its changes in the records as read; another store writing the file meanwhile
// (seen by a listing read during the batch, and by the commit) loses neither its record nor the
// batch's.
TEST_F(StoreFixture, ABatchKeepsItsChangesOverRecordsAnotherStoreWroteMeanwhile) {
  const std::wstring a = files.File(L"a.txt", 3), b = files.File(L"b.txt", 3),
                     c = files.File(L"c.txt", 3);
  auto store = NewStore();
  store->Open(a)->AddUserProperty(kColor, L"gray");
  ASSERT_TRUE(store->BeginBatch());
  store->SetListedUserProperty(a, 3, kColor, L"red");
  NewStore()->Open(b)->AddUserProperty(kColor, L"green");
  store->BeginListing();
  auto listedA = store->OpenListed(a, 3), listedB = store->OpenListed(b, 3);
  ASSERT_TRUE(listedA && listedB);
  EXPECT_EQ(listedA->UserProperty(kColor), L"red");
  EXPECT_EQ(listedB->UserProperty(kColor), L"green");
  store->EndListing();
  store->SetListedUserProperty(c, 3, kColor, L"blue");
  NewStore()->Open(b)->SetUserProperty(kColor, L"olive");  // and again before the commit
  store->CommitBatch();
  auto fresh = NewStore();
  EXPECT_EQ(fresh->Open(a)->UserProperty(kColor), L"red");
  EXPECT_EQ(fresh->Open(b)->UserProperty(kColor), L"olive");
  EXPECT_EQ(fresh->Open(c)->UserProperty(kColor), L"blue");
}

// Paths Win32 would turn into other paths (a trailing dot or blank dropped) or refuse (past
// its length limit): the store reaches the file by its own name, and the records their folder.
TEST_F(StoreFixture, OddPathsKeepTheirValuesAcrossARestart) {
  const std::wstring deep = files.DeepRelative();
  struct Case {
    const char* name;
    std::wstring relative;
  } cases[] = {
      {"in a folder ending in a dot", L"trail dot.\\a.txt"},
      {"in a folder ending in a blank", L"trail blank \\a.txt"},
      {"a name ending in a dot", L"ends in a dot."},
      {"past 260 characters", deep + L"deep dot.\\a.txt"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::wstring path = files.File(k.relative, 3);
    EXPECT_EQ(ErrorOf([&] { NewStore()->Open(path)->AddUserProperty(kColor, L"Red"); }), 0);
    EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(NewStore()->Open(path)->UserProperty(kColor), L"Red"); }),
              0);
  }

  const std::wstring oddProfile = profile.Path() + L"records dot.\\";
  const std::wstring path = files.File(L"b.txt", 3);
  EXPECT_EQ(ErrorOf([&] {
              MakeFilePropertyStore(oddProfile)->Open(path)->AddUserProperty(kColor, L"Blue");
            }),
            0);
  EXPECT_EQ(MakeFilePropertyStore(oddProfile)->Open(path)->UserProperty(kColor), L"Blue");
  EXPECT_FALSE(ReadAll(oddProfile + L"properties").empty());
}

TEST_F(StoreFixture, PerUserValuesRoundTripAnyText) {
  const std::wstring path = files.File(L"x.txt");
  const std::wstring names[] = {L"tab\there", L"new\r\nline", L"back\\slash \\t", L"\u00e9t\u00e9 \u6587"};
  {
    auto props = NewStore()->Open(path);
    for (const auto& n : names) props->AddUserProperty(n, n + L" value\t\\n");
  }
  auto props = NewStore()->Open(path);
  for (const auto& n : names) EXPECT_EQ(props->UserProperty(n), n + L" value\t\\n");
}

TEST_F(StoreFixture, AFailedRecordsWriteIsReportedAndLosesNothing) {
  const std::wstring path = files.File(L"x.txt");
  auto props = NewStore()->Open(path);
  props->AddUserProperty(kColor, L"red");
  const std::string before = ReadAll(Records());
  // The temporary file's name is taken by a folder: the write cannot happen.
  const std::wstring blocker = Records() + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  ASSERT_TRUE(CreateDirectoryW(blocker.c_str(), nullptr));
  EXPECT_NE(ErrorOf([&] { props->SetUserProperty(kColor, L"blue"); }), 0);
  EXPECT_NE(ErrorOf([&] { props->AddUserProperty(L"Other", L"1"); }), 0);
  EXPECT_EQ(props->UserProperty(kColor), L"red");  // not counted as written
  EXPECT_FALSE(props->UserProperty(L"Other"));
  EXPECT_EQ(ReadAll(Records()), before);
  RemoveDirectoryW(blocker.c_str());
}

// A batch's write may go on while its caller draws. Whatever the store is asked meanwhile
// answers as after the write, no other batch begins, and a write that failed is told to the
// caller that started it, whatever ran in between.
TEST_F(StoreFixture, AWriteGoingOnWhileItsCallerWorksIsToldToItsCaller) {
  struct Case {
    const char* name;
    bool blocked;  // the records cannot be replaced
    std::function<void(FilePropertyStore&, const std::wstring& a, const std::wstring& b)> meanwhile;
    std::optional<std::wstring> b = std::nullopt;  // the other file's colour after
  } cases[] = {
      {"nothing asked", false, nullptr},
      {"nothing asked, failing", true, nullptr},
      {"the coloured file's value looked up", false,
       [](FilePropertyStore& s, const std::wstring& a, const std::wstring&) {
         EXPECT_EQ(s.Open(a)->UserProperty(kColor), L"red");
       }},
      {"the coloured file's value looked up, failing", true,
       [](FilePropertyStore& s, const std::wstring& a, const std::wstring&) {
         EXPECT_EQ(s.Open(a)->UserProperty(kColor), L"gray");  // the batch was dropped
       }},
      {"another batch asked for", true,
       [](FilePropertyStore& s, const std::wstring&, const std::wstring&) {
         EXPECT_FALSE(s.BeginBatch());
       }},
      {"another file coloured on its own", false,
       [](FilePropertyStore& s, const std::wstring&, const std::wstring& b) {
         s.Open(b)->AddUserProperty(kColor, L"blue");
       },
       L"blue"},
      {"another file coloured on its own, failing", true,
       [](FilePropertyStore& s, const std::wstring&, const std::wstring& b) {
         EXPECT_NE(ErrorOf([&] { s.Open(b)->AddUserProperty(kColor, L"blue"); }), 0);
       }},
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::wstring folder = profile.Path() + L"case" + std::to_wstring(++n) + L"\\";
    const std::wstring records = folder + L"properties";
    const std::wstring a = files.File(L"a" + std::to_wstring(n) + L".txt", 3),
                       b = files.File(L"b" + std::to_wstring(n) + L".txt", 3);
    auto store = MakeFilePropertyStore(folder);
    store->Open(a)->AddUserProperty(kColor, L"gray");
    const std::string before = ReadAll(records);
    // The temporary file's name is taken by a folder: the write cannot happen.
    const std::wstring blocker = records + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    if (k.blocked) {
      ASSERT_TRUE(CreateDirectoryW(blocker.c_str(), nullptr));
    }
    ASSERT_TRUE(store->BeginBatch());
    store->SetListedUserProperty(a, 3, kColor, L"red");
    store->StartCommitBatch();
    if (k.meanwhile) k.meanwhile(*store, a, b);
    const long error = ErrorOf([&] { store->FinishCommitBatch(); });
    if (k.blocked) RemoveDirectoryW(blocker.c_str());
    EXPECT_EQ(error != 0, k.blocked) << error;
    auto fresh = MakeFilePropertyStore(folder);
    EXPECT_EQ(fresh->Open(a)->UserProperty(kColor), k.blocked ? L"gray" : L"red");
    EXPECT_EQ(fresh->Open(b)->UserProperty(kColor), k.b);
    if (k.blocked) {
      EXPECT_EQ(ReadAll(records), before);
    }
    // Ended either way: the next batch begins and is written.
    ASSERT_TRUE(store->BeginBatch());
    store->SetListedUserProperty(a, 3, kColor, L"cyan");
    store->CommitBatch();
    EXPECT_EQ(MakeFilePropertyStore(folder)->Open(a)->UserProperty(kColor), L"cyan");
  }
}

// A read-only document is never changed: where the colour would go into it, the write fails
// and is not counted; otherwise it goes to the per-user records.
TEST_F(StoreFixture, ReadOnlyCompoundDocumentIsNeverChanged) {
  const std::wstring doc = MakeCompoundDocument(files.Path() + L"locked.doc", L"");
  const std::string before = ReadAll(doc);
  ASSERT_TRUE(SetFileAttributesW(doc.c_str(), FILE_ATTRIBUTE_READONLY));
  auto props = NewStore()->Open(doc);  // reading still works
  const long error = ErrorOf([&] { props->AddUserProperty(kColor, L"red"); });
  if (DocumentsKeepUserProperties()) {
    EXPECT_NE(error, 0);
    EXPECT_FALSE(props->UserProperty(kColor));
  } else {
    EXPECT_EQ(error, 0);
    EXPECT_EQ(NewStore()->Open(doc)->UserProperty(kColor), L"red");
  }
  EXPECT_EQ(ReadAll(doc), before);
  SetFileAttributesW(doc.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(StoreFixture, FileInUseAndMissingFileFailToOpen) {
  const std::wstring path = files.File(L"busy.txt");
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ErrorOf([&] { NewStore()->Open(path); }), kErrPropertiesUnavailable);
  CloseHandle(h);
  const long missing = ErrorOf([&] { NewStore()->Open(files.Path() + L"gone.txt"); });
  EXPECT_NE(missing, 0);
  EXPECT_NE(missing, kErrPropertiesUnavailable);
}

// The control's read shows what the store holds: the colour of a plain file and the comment
// and colour of a compound document.
TEST_F(StoreFixture, ReadShowsStoredColoursAndComments) {
  const std::wstring plain = files.File(L"plain.txt", 5);
  const std::wstring doc = MakeCompoundDocument(files.Path() + L"doc.doc", L"a note");
  auto store = NewStore();
  store->Open(plain)->AddUserProperty(kColor, L"RED");
  store->Open(doc)->AddUserProperty(kColor, L"blue");
  testsupport::ControlHolder c;
  c->SetPropertyStore(NewStore());
  ASSERT_TRUE(c->GetFolderContents(files.Path(), true));
  const TypeListItem* p = FindItem(*c, L"plain.txt");
  const TypeListItem* d = FindItem(*c, L"doc.doc");
  ASSERT_TRUE(p && d);
  EXPECT_EQ(p->ItemColor, static_cast<std::int32_t>(RGB(255, 0, 0)));
  EXPECT_EQ(d->ItemColor, static_cast<std::int32_t>(RGB(0, 0, 255)));
  EXPECT_EQ(d->Comments(), L"a note");
  EXPECT_EQ(p->Comments(), L"");
}

// A listing's read opens a file only where it can hold properties: a short plain file on a
// volume the per-user records know nothing of is left closed. A file held by another program
// shows which files were opened: those are marked as in use.
TEST_F(StoreFixture, ListingReadOpensOnlyFilesThatCanHoldProperties) {
  const std::wstring small = files.File(L"small.txt", 100);
  const std::wstring large = files.File(L"large.bin", 4096);  // the size of a compound document
  const std::wstring other = files.File(L"other.txt", 3);
  auto hold = [](const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                       nullptr);
  };
  HANDLE heldSmall = hold(small), heldLarge = hold(large);
  ASSERT_NE(heldSmall, INVALID_HANDLE_VALUE);
  ASSERT_NE(heldLarge, INVALID_HANDLE_VALUE);
  auto store = NewStore();
  store->Open(other);  // the store learns what this volume offers plain files
  const bool plainSets = ReadPropertySets(other).has_value();
  std::printf("[ store    ] plain files of this volume carry property sets: %s\n",
              plainSets ? "yes" : "no");
  testsupport::ControlHolder c;
  c->SetPropertyStore(store);
  ASSERT_TRUE(c->GetFolderContents(files.Path(), true));
  // Large enough for a compound document: opened. The short one only where plain files keep
  // property sets.
  EXPECT_TRUE(FindItem(*c, L"large.bin")->IsOpen);
  EXPECT_EQ(FindItem(*c, L"small.txt")->IsOpen, plainSets);

  // Once the records hold a file of this volume, every file is looked up there, by the index
  // its folder's enumeration gives: still without opening the short ones.
  NewStore()->Open(other)->AddUserProperty(kColor, L"red");
  c->RefreshList();
  EXPECT_EQ(FindItem(*c, L"other.txt")->ColorWord(), L"red");
  EXPECT_EQ(FindItem(*c, L"small.txt")->ColorWord(), L"");
  EXPECT_EQ(FindItem(*c, L"small.txt")->IsOpen, plainSets);
  CloseHandle(heldSmall);
  CloseHandle(heldLarge);
}

}  // namespace
