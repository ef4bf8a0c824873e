// bench colour10k: colour coding 10,000 marked files of a listing through the program's own
// command road (the right-click menu's colour entry chosen, then what the program does with it
// until the command returns), on the real lists in the main window, against writing the same
// 10,000 records once through the per-user records' own atomic road: one batch of the same
// keys and values, then its one replace. The files are plain files off property sets, so their
// colours live in the per-user records, here in a folder of the bench's own. Each round takes
// the other colour, so every round writes; after each, every file's record is read back with a
// fresh store and the listing's colours are checked.
// Reports; never fails on timing. Exits non-zero only when a result is wrong.
#include <windows.h>

#include <algorithm>
#include <exception>
#include <cstdio>
#include <string>
#include <vector>

#include "ProgramBench.h"
#include "commands/ContextMenu.h"
#include "listing/model/FilePropertyStore.h"
#include "listing/model/PerUserPropertyFile.h"
#include "support/TempFolder.h"
#include "toolkit/EventLoop.h"
#include "toolkit/PopupMenu.h"
#include "toolkit/SettingRecords.h"
#include "zenlo/ZenloFileControl.h"

namespace {

constexpr int kFiles = 10000;
constexpr int kRounds = 9;

UINT ColourId(const std::wstring& word) {
  const auto& entries = varnello::ColourEntries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (word == entries[i].Keyword) return varnello::kIdColour + static_cast<UINT>(i);
  return 0;
}

// The keys of the records the program wrote, read from its file.
std::vector<zenlo::FileKey> KeysIn(const std::wstring& records) {
  std::vector<zenlo::FileKey> keys;
  const auto bytes = tk::ReadFileBytes(records);
  if (!bytes) return keys;
  std::size_t at = 0;
  while (at < bytes->size()) {
    std::size_t end = bytes->find('\n', at);
    if (end == std::string::npos) end = bytes->size();
    unsigned long serial = 0;
    unsigned long long index = 0;
    if (std::sscanf(bytes->c_str() + at, "%8lx %16llx\t", &serial, &index) == 2)
      keys.push_back({static_cast<DWORD>(serial), index});
    at = end + 1;
  }
  return keys;
}

// The same records written once: one batch over the reference's own records file.
double WriteOnce(const std::wstring& folder, const std::vector<zenlo::FileKey>& keys,
                 const std::wstring& word) {
  zenlo::PerUserPropertyFile records(folder);
  // The records as the program's store holds them: read before, not on this clock.
  records.HasVolume(0);
  const double t0 = bench::Seconds();
  records.BeginBatch();
  for (const auto& key : keys)
    records.Update(key, [&](zenlo::PropertyValues& v) {
      auto it = std::find_if(v.begin(), v.end(),
                             [](const auto& p) { return p.first == L"VarnelloColor"; });
      if (it == v.end())
        v.emplace_back(L"VarnelloColor", word);
      else
        it->second = word;
    });
  records.CommitBatch();
  return bench::Seconds() - t0;
}

using testsupport::TempFolder;

int Run() {
  OleInitialize(nullptr);
  varnello::ZenloPaneListFactory factory(bench::ExeFolder());
  if (!bench::LibraryFound(factory)) return 1;
  TempFolder files, profile, reference;
  files.NumberedFiles(kFiles);
  const bench::ProgramFolder folder(L"varnello-colour10k");
  int status = 0;
  {
    varnello::Master master(folder.Path(), factory);
    if (!bench::StartMaster(master)) return 1;
    // The notes of a first colour coding would wait for a click.
    master.Options.FirstColorEver = false;
    master.Options.IsFirstColorCodingOverMax = false;
    varnello::PaneList* listing = master.List(100);
    auto* control = const_cast<zenlo::ZenloFileControl*>(listing->Control());
    if (!control) return 1;
    // The program's store, with its records in the bench's folder instead of the user's.
    control->SetPropertyStore(zenlo::MakeFilePropertyStore(profile.Path()));
    listing->GetFolderContents(files.Path().substr(0, files.Path().size() - 1), true);
    if (listing->ShownItemCount() != kFiles) {
      std::printf("error: the pane listed %d items, expected %d\n", listing->ShownItemCount(),
                  kFiles);
      status = 1;
    }
    double chosenAt = 0;
    UINT choice = 0;
    tk::SetPopupMenuSeam([&](const tk::PopupMenuRequest&) -> UINT {
      // A shown menu runs the window's messages until the choice: what the click left to
      // paint is painted before it.
      tk::PumpPendingMessages();
      chosenAt = bench::Seconds();
      return choice;
    });
    double command = 1e300, once = 1e300;
    const wchar_t* words[] = {L"blue", L"red"};
    for (int round = 0; round < kRounds && status == 0; ++round) {
      const std::wstring word = words[round % 2];
      control->SelectAll(L"all");
      master.List_SetLockedIndex(100);
      // The click comes from a window at rest: what marking it left to paint is painted.
      tk::PumpPendingMessages();
      choice = ColourId(word);
      chosenAt = 0;
      std::wstring at = files.Path(), parent, item = files.Path() + TempFolder::NumberedName(0),
                   name = TempFolder::NumberedName(0);
      master.List_FBRightClick(100, 2, 0, 300, 300, at, parent, item, name, false, zenlo::sFile);
      const double done = bench::Seconds();
      if (chosenAt == 0) {
        std::printf("error: the right click showed no menu\n");
        status = 1;
        break;
      }
      command = std::min(command, done - chosenAt);

      // Every file's record read back, and the listing's colours.
      auto fresh = zenlo::MakeFilePropertyStore(profile.Path());
      int stored = 0, shown = 0;
      for (int i = 0; i < kFiles; ++i)
        stored += fresh->Open(files.Path() + TempFolder::NumberedName(i))
                      ->UserProperty(L"VarnelloColor") == word;
      const std::int32_t rgb = word == L"blue" ? RGB(0, 0, 255) : RGB(255, 0, 0);
      for (const auto& it : control->ListItems()) shown += it.ItemColor == rgb;
      if (stored != kFiles || shown != kFiles) {
        std::printf("error: %d records and %d items of %d hold %ls\n", stored, shown, kFiles,
                    word.c_str());
        status = 1;
        break;
      }
      const auto keys = KeysIn(profile.Path() + L"properties");
      if (static_cast<int>(keys.size()) != kFiles) {
        std::printf("error: the records hold %d keys, expected %d\n",
                    static_cast<int>(keys.size()), kFiles);
        status = 1;
        break;
      }
      once = std::min(once, WriteOnce(reference.Path(), keys, word));
    }
    tk::SetPopupMenuSeam(nullptr);
    if (status == 0) {
      std::printf("colour coding %d marked files from the menu's choice until the command "
                  "returned, best: %.1f ms over %d\n",
                  kFiles, 1000 * command, kRounds);
      std::printf("the same %d records written once through the records' atomic road, best: "
                  "%.1f ms\n",
                  kFiles, 1000 * once);
      std::printf("bench colour10k ratio=%.3f more=%.1f\n", command / once, 1000 * command);
    }
    master.RequestClose();
  }
  OleUninitialize();
  return status;
}

}  // namespace

int main() {
  int status = 1;
  try {
    status = Run();
  } catch (const std::exception& e) {
    std::printf("error: %s\n", e.what());
  }
  std::fflush(stdout);
  return status;
}
