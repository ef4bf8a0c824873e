#pragma once
// The main window's file commands over the shell's file operation: copy, move and delete of a
// list's items or of files dropped on a list, duplicate, new folder and rename. Around the
// shell the program checks what the shell cannot be trusted with everywhere: its result is
// always examined and what it did read from the disk, reported once (a user's own "no" is no
// failure); every destination is planned here before the shell is called (names already taken
// are asked about first), and a folder is never copied or moved into itself.
#include <windows.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/ArrivalCheck.h"
#include "commands/NameRules.h"
#include "commands/ShellFileOperation.h"
#include "commands/TransferPlan.h"
#include "toolkit/Window.h"

namespace varnello {

class Master;

// The shell's function code for an operation word: FO_MOVE for "move", FO_COPY for "copy",
// FO_DELETE for "delete"; 0 (no operation) for "rename", "cancel" and every other word.
UINT FileOperationWords(const std::wstring& word);

// The path up to and including its last backslash; empty without one.
std::wstring GetFolderPath(const std::wstring& FullPath);
// The text without one trailing backslash.
std::wstring RemoveRightSlash(std::wstring str);
// Whether the path names an existing folder.
bool IsFolder(const std::wstring& path);
// Whether each path names an existing folder. Many items of one folder are read with one listing
// of it: asking the disk for each of 10,000 items costs several listings of their folder.
std::vector<bool> AreFolders(const std::vector<std::wstring>& paths);
// The last name of the path (a folder's without its backslash).
std::wstring NameOf(const std::wstring& path);
// Whether the path is a drive's top folder ("C:\\"): from its first ":" on it reads ":\\".
bool IsDriveRoot(const std::wstring& path);
// A network path from its first "\\" on when it names a share; empty for a bare server. Other
// paths come back unchanged.
std::wstring ValidatePath(const std::wstring& Path);

// The paths of a list in which each ends with NUL (and the list with one more).
std::vector<std::wstring> SplitFileSpecs(const std::wstring& specs);
// Whether two paths name the same item, compared as the file system does: case-blind, with
// short names made long.
bool SamePath(const std::wstring& a, const std::wstring& b);
// Whether `path` is `folder` or lies inside it.
bool IsSameOrBelow(const std::wstring& folder, const std::wstring& path);
// A name in `folder` (ending with a backslash) that nothing there has and `taken` does not
// hold: `name` itself when free, else "name (2).ext", "name (3).ext", ... (a folder's name is
// numbered at its end).
std::wstring FreeName(const std::wstring& folder, const std::wstring& name, bool isFolder,
                      const std::vector<std::wstring>& taken = {});
// "yymmdd-hhmmss".
std::wstring DuplicateStamp(const SYSTEMTIME& local);
// The path with the stamp in the item's own name, before its extension.
std::wstring DuplicatePath(const std::wstring& path, const std::wstring& stamp);
// The shell operation's result in words.
std::wstring ShellResultText(int result);
// Each item once: a path given again (in other case, or in its short form) is left out.
std::vector<std::wstring> DistinctItems(const std::vector<std::wstring>& paths);
// The lines, one each after a line break; past `most` lines the last says how many more there
// are ("... and 37 more").
std::wstring ShortList(const std::vector<std::wstring>& lines, size_t most = 10);

class FileOperations {
 public:
  explicit FileOperations(Master& master);
  ~FileOperations();
  FileOperations(const FileOperations&) = delete;
  FileOperations& operator=(const FileOperations&) = delete;

  // Copies, moves or deletes the items of list `SourceListIndex` (or `SourceFileSpecs` when
  // given) and refreshes the lists that changed. `DestFolder` may come back with a backslash
  // added, `RefreshChild` True, and for "delete" `DestListIndex` equal to the source.
  void FileOperate(std::wstring& operation, short SourceListIndex, short& DestListIndex,
                   std::wstring& DestFolder, bool& RefreshChild,
                   const std::wstring& SourceFileSpecs = {});
  // The clicked list's marked items: to the recycle bin with the shell's own confirmation, or
  // (Permanent) for good after the program's own question.
  void DeleteItems(bool Permanent);
  // The same, run from the message loop once the current message has been handled (a key seen
  // before its window, a command from inside a control's handler).
  void RequestDelete(bool Permanent);
  // Files dropped on list `index`: the destination is read now, inside the drop; the question
  // and the work come after the drop has returned.
  void PasteItems(short index, const std::wstring& strSource, const std::wstring& strSourceText,
                  const std::wstring& operation);
  // Runs the drops still waiting (the posted message does it by itself).
  void RunPendingPastes();
  // Copies each item beside itself with a time stamp in its name.
  void DuplicateItems(const std::vector<std::wstring>& asPaths);
  void DuplicateItems(const std::vector<std::wstring>& asPaths, const std::wstring& stamp);
  void CreateNewFolder(bool UseActiveFolder);
  void RenameItem(bool UseActive);
  // Tests put a stand-in for the shell's file operation here.
  void SetShell(std::unique_ptr<ShellFileOperation> shell) { shell_ = std::move(shell); }

 private:
  struct PendingPaste {
    short Index;
    short SourceIndex;
    std::wstring Target, Source, SourceText, Operation;
  };
  // What became of items handed to the shell, read from the disk.
  struct ShellBatch {
    int Result = 0;          // the shell's first code other than 0
    bool Declined = false;   // a No or Cancel of the shell's was seen: the user's own answer
    bool AnyDone = false;    // some item went
    bool YesKnown = false;   // a question of the shell's was seen answered yes, or some item went
    std::vector<MissedItem> LeftOut;     // never handed to the shell, each with its reason
    std::vector<ItemVerdict> Verdicts;   // handed over and not done; Item indexes the sources
    // Not done after a stop that no fault the program found explains: perhaps a Cancel or No it
    // could not see, so no reason is given and nothing more was tried.
    std::vector<std::wstring> NotReached;
    std::vector<std::wstring> MadeFolders;  // by a move, deepest first
  };
  // What a command did not do, for its report.
  struct Undone {
    std::vector<MissedItem> Failed;
    std::vector<std::wstring> NotReached;
    bool AnyDone = false;
    bool Declined = false;  // the user's No or Cancel was seen
    // A No or Cancel, seen or perhaps unseen, ended the work: nothing more is handed over.
    bool Stopped = false;
    void Add(ShellBatch&& batch, std::vector<MissedItem>&& failed);
    void Add(Undone&& inner);
  };
  void RunPaste(const PendingPaste& paste);
  // The shell's delete. Into the recycle bin an item whose folder cannot be written to is kept
  // back and named: the bin copies an item in before it takes it away, and would be left holding
  // a copy of a file that was never deleted.
  Undone RunDelete(const std::vector<std::wstring>& sources, WORD flags);
  // Hands the shell the items it can take (the others come back left out, each with its
  // reason) and judges what it did. Past a stop it goes on only where a fault it found in the
  // item the shell stopped at explains the stop, and only with the items the shell never
  // reached, which the user agreed to; a No or Cancel seen, or a stop nothing explains, ends it.
  ShellBatch RunBatch(UINT code, const std::vector<std::wstring>& sources,
                      const std::vector<std::wstring>& targets, WORD flags);
  // Copies or moves `sources` into `folder` (ending with a backslash), each to an explicit
  // destination; names taken there are asked about first, and a name taken while the question
  // was open is asked about again.
  void Transfer(const std::wstring& word, const std::vector<std::wstring>& sources,
                const std::wstring& folder);
  // Refuses (with a message) a destination that is no existing absolute folder, and a folder
  // copied or moved into itself.
  bool DestinationAllowed(const std::wstring& word, const std::wstring& folder,
                          const std::vector<std::wstring>& sources);
  // The planned items handed to the shell, those whose targets the user approved to replace
  // with the shell's confirmation off; what was not done comes back with its reason.
  Undone RunTransfer(bool move, const std::vector<PlannedItem>& items);
  // A folder copied or moved one item at a time into a folder made for it: one whose move the
  // shell gave up for one file in it (it takes away what it made of it), or one holding a folder
  // link the shell would walk through. A moved source folder goes only when this emptied it.
  // Nothing when the folder could not be made there.
  std::optional<Undone> TransferFolderItemByItem(const std::wstring& source,
                                                 const std::wstring& target, bool move);
  // A folder deleted one item at a time: one whose delete stopped at one file in it, or one
  // holding a folder link (the link itself is removed, never what it leads to).
  Undone DeleteFolderItemByItem(const std::wstring& folder, WORD flags);
  // Reports the items left out and those the shell did not do, each with its reason.
  void ReportShellFailure(const std::wstring& word, const Undone& undone,
                          const std::vector<RefusedItem>& refused = {});
  // The tree's active folder is among `sources`.
  bool ActiveFolderAmong(short treeIndex, const std::vector<std::wstring>& sources);
  void Tell(std::wstring text);
  LRESULT OnPosted(UINT msg);

  Master& m_;
  std::unique_ptr<ShellFileOperation> shell_ = MakeShellFileOperation();
  tk::HandlerWindow poster_;
  std::deque<PendingPaste> pending_;
  std::deque<bool> pendingDeletes_;
};

}  // namespace varnello
