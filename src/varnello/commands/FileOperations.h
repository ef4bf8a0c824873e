#pragma once
// The main window's file commands over the shell's file operation: copy, move and delete of a
// list's items or of files dropped on a list, duplicate, new folder and rename. Around the
// shell the program checks what the shell cannot be trusted with everywhere: its result is
// always examined and what it did read from the disk, reported once (a user's own "no" is no
// failure); every destination is planned here before the shell is called (names already taken
// are asked about first), and a folder is never copied or moved into itself.
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "commands/ArrivalCheck.h"
#include "commands/NameRules.h"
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

 private:
  struct PendingPaste {
    short Index;
    short SourceIndex;
    std::wstring Target, Source, SourceText, Operation;
  };
  struct ShellRun {
    int Result = 0;
    bool Aborted = false;
    bool Refused = false;  // nothing was handed to the shell
    bool Asked = false;    // the shell put a question to the user
    std::vector<MissedItem> LeftOut;  // never handed to the shell, each with its reason
  };
  struct DeleteRun {
    ShellRun Run;
    std::vector<std::wstring> Handed;  // given to the shell
    std::vector<MissedItem> Missed;    // kept back, then what the shell left
    // The shell's question covered the item at `path`: it was handed over, not left out.
    bool Asked(const std::wstring& path) const;
  };
  void RunPaste(const PendingPaste& paste);
  // The shell's delete. Into the recycle bin an item whose folder cannot be written to is kept
  // back and named: the bin copies an item in before it takes it away, and would be left holding
  // a copy of a file that was never deleted.
  DeleteRun RunDelete(const std::vector<std::wstring>& sources, WORD flags);
  // Hands the shell the items it can take; the others (a path too long, a name it would read as
  // another) come back left out, each with its reason.
  ShellRun RunShell(UINT code, const std::vector<std::wstring>& sources,
                    const std::vector<std::wstring>& targets, WORD flags);
  // The same, and when the shell stopped at one item's fault, the items it never reached are
  // handed over again one by one: one held file does not keep the rest from going.
  ShellRun RunShellThrough(UINT code, const std::vector<std::wstring>& sources,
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
  // with the shell's confirmation off; what did not arrive whole comes back with its reason.
  std::vector<MissedItem> RunTransfer(bool move, const std::vector<PlannedItem>& items,
                                      int& shellResult);
  std::vector<MissedItem> MoveFolderItemByItem(const std::wstring& source,
                                               const std::wstring& target);
  // Reports the items left out and those the shell did not do, each with its reason.
  void ReportShellFailure(const std::wstring& word, int shellResult,
                          const std::vector<MissedItem>& undone,
                          const std::vector<RefusedItem>& refused = {});
  // The tree's active folder is among `sources`.
  bool ActiveFolderAmong(short treeIndex, const std::vector<std::wstring>& sources);
  void Tell(std::wstring text);
  LRESULT OnPosted(UINT msg);

  Master& m_;
  tk::HandlerWindow poster_;
  std::deque<PendingPaste> pending_;
  std::deque<bool> pendingDeletes_;
};

}  // namespace varnello
