// The lookup tables of the property store: a folder's file ids by name, blind to case as the
// file system is, and the per-user records by key.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "listing/model/FolderEntryIds.h"
#include "listing/model/PerUserPropertyFile.h"

namespace {

using zenlo::FileKey;
using zenlo::FileKeyIndex;
using zenlo::FolderEntryIds;

TEST(FolderEntryIds, FindsNamesBlindToCaseAndPrefersTheNameAsGiven) {
  FolderEntryIds ids;
  const std::vector<std::pair<std::wstring, std::uint64_t>> entries = {
      {L"report.txt", 1},
      {L"\u00C4rger.doc", 2},        // Ä
      {L"\u03A3\u03BF\u03C6\u03B9\u03B1", 3},  // Σοφια
      {L"\u0416\u0443\u043A", 4},    // Жук
      {L" edge .", 5},
      {L"edge", 6},
      {L"Twin", 7},
      {L"TWIN", 8},  // a case-aware folder may hold both
      {L"twin", 9},  // the same name again: the first is kept
  };
  for (const auto& [name, id] : entries) ids.Add(name, id);
  struct Case {
    const wchar_t* name;
    std::uint64_t id;  // 0: not found
  } cases[] = {
      {L"report.txt", 1},
      {L"REPORT.TXT", 1},
      {L"Report.Txt", 1},
      {L"\u00E4rger.doc", 2},
      {L"\u00C4RGER.DOC", 2},
      {L"\u03C3\u03BF\u03C6\u03B9\u03B1", 3},
      {L"\u03A3\u039F\u03A6\u0399\u0391", 3},
      {L"\u0436\u0443\u043A", 4},
      {L"\u0416\u0423\u041A", 4},
      {L" edge .", 5},
      {L" EDGE .", 5},
      {L"edge.", 0},
      {L" edge", 0},
      {L"edge ", 0},
      {L"Edge", 6},
      {L"Twin", 7},
      {L"TWIN", 8},
      {L"twin", 9},
      {L"tWIN", 7},
      {L"report.tx", 0},
      {L"report.txt ", 0},
      {L"Argerdoc", 0},
      {L"", 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::uint64_t id = 0;
    const bool found = ids.Find(cases[i].name, id);
    EXPECT_EQ(found, cases[i].id != 0) << "case " << i;
    EXPECT_EQ(found ? id : 0, cases[i].id) << "case " << i;
  }
}

TEST(FolderEntryIds, KeepsEveryNameOfALargeFolderAndForgetsThemWhenCleared) {
  FolderEntryIds ids;
  constexpr int kNames = 20000;  // many times the first table's size
  for (int i = 0; i < kNames; ++i) ids.Add(L"File " + std::to_wstring(i) + L".dat", 1000 + i);
  int wrong = 0;
  for (int i = 0; i < kNames; ++i) {
    std::uint64_t id = 0;
    if (!ids.Find(L"FILE " + std::to_wstring(i) + L".DAT", id) ||
        id != static_cast<std::uint64_t>(1000 + i))
      ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  std::uint64_t id = 0;
  EXPECT_FALSE(ids.Find(L"File 20000.dat", id));
  ids.Clear();
  EXPECT_FALSE(ids.Find(L"File 1.dat", id));
  ids.Add(L"again", 5);
  EXPECT_TRUE(ids.Find(L"AGAIN", id));
  EXPECT_EQ(id, 5u);
}

TEST(FileKeyIndex, TellsKeysOfOneIndexOnOtherVolumesApartAndKeepsTheFirstPlace) {
  FileKeyIndex index;
  constexpr std::size_t kKeys = 5000;
  // The same file indexes on two volumes, and indexes that differ only high up.
  for (std::size_t i = 0; i < kKeys; ++i) {
    EXPECT_TRUE(index.Emplace({0x1234, i}, 3 * i).second);
    EXPECT_TRUE(index.Emplace({0x5678, i}, 3 * i + 1).second);
    EXPECT_TRUE(index.Emplace({0x1234, (i + 1) << 48 | 1}, 3 * i + 2).second);
  }
  const auto again = index.Emplace({0x5678, 7}, 99999);
  EXPECT_FALSE(again.second);
  EXPECT_EQ(again.first, 22u);
  int wrong = 0;
  for (std::size_t i = 0; i < kKeys; ++i) {
    wrong += index.Find({0x1234, i}) != 3 * i;
    wrong += index.Find({0x5678, i}) != 3 * i + 1;
    wrong += index.Find({0x1234, (i + 1) << 48 | 1}) != 3 * i + 2;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(index.Find({0x9999, 1}), FileKeyIndex::kNone);
  EXPECT_EQ(index.Find({0x1234, kKeys}), FileKeyIndex::kNone);
  index.Clear();
  EXPECT_EQ(index.Find({0x1234, 1}), FileKeyIndex::kNone);
}

}  // namespace
