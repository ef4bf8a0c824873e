#pragma once
// What a shell copy, move or delete really did, read from the disk. The shell's own word is not
// enough: it calls a locked file, a full disk and a read-only folder a user's cancel, leaves a
// folder's locked file behind without a word, and leaves the part of a file that fitted under the
// full name. Judging and cleaning up are apart: the judge reads the disk and returns a verdict for
// every item that was not done, changing nothing; the clean-up then removes, once, only what the
// verdicts show this call made (a copy that is a cut-short or a whole second copy of its source,
// where nothing stood before the call).
#include <windows.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace varnello {

struct MissedItem {
  std::wstring Path, Reason;
};

enum class ShellWork { Copy, Move, Delete };

// The shell's file operation works on paths shorter than MAX_PATH only.
extern const wchar_t kPathTooLong[];
extern const wchar_t kDiskFull[];

// What the judge found left at an item's target that the clean-up may have to see to.
enum class Leftover {
  None,
  CutShort,     // made by this call where nothing stood: the first part of the source
  SecondCopy,   // made by this call where nothing stood: the whole source, which a move left
  ReplacedPart  // the file that was replaced now holds only the first part of the source
};

struct ItemVerdict {
  size_t Item = 0;  // which of the items given to the check it is, or lies in
  std::wstring Path, Target, Reason;
  bool Folder = false;
  bool Fault = false;      // the reason is a fault read from the disk, not a guess
  bool Untouched = false;  // source and target are as they were: the shell never reached it
  bool DiskFull = false;   // it did not fit on the drive as the shell left it
  Leftover Left = Leftover::None;
};

// Whether a folder can take files, each folder tried once however many items are judged in it.
class FolderProbe {
 public:
  // Why nothing can be written into `folder` (`needed` bytes); empty when it can.
  std::wstring Problem(const std::wstring& folder, ULONGLONG needed);

 private:
  struct State {
    std::wstring Problem;
    ULONGLONG Free = 0;
    bool FreeKnown = false;
  };
  std::unordered_map<std::wstring, State> folders_;  // by folder, blind to case
};

class ArrivalCheck {
 public:
  // `targets` pairs with `sources` (none for a delete). Call right before the shell runs: what
  // stood at each target then was not made by this call.
  ArrivalCheck(ShellWork work, const std::vector<std::wstring>& sources,
               const std::vector<std::wstring>& targets = {});

  // After the shell ran: a verdict for every noted file or folder that did not arrive whole (or
  // is still there after a delete), of every item or only of the one at index `only`.
  // `shellResult` is the shell's code, named when the disk gives no better reason. Reads the
  // disk only.
  std::vector<ItemVerdict> Judge(int shellResult, std::optional<size_t> only = {}) const;
  // The indices of the items that did not arrive whole (a delete: are still there), in order.
  std::vector<size_t> NotDone() const;
  // Whether the item at `index` and all in it are as they were (a delete's: still there, past the
  // item the shell stopped at): the shell never reached it.
  bool Untouched(size_t index) const;

  // Folders this move made (nothing stood there before) while their sources stayed, deepest
  // first: the clean-up removes each that holds nothing.
  std::vector<std::wstring> MadeFolders() const;

 private:
  struct Note {
    size_t Item = 0;
    std::wstring Source, Target;
    bool Folder = false;
    bool Link = false;
    bool SourceWasThere = false;
    bool TargetWasThere = false;
    ULONGLONG Size = 0;
    ULONGLONG Written = 0;
    ULONGLONG OldTargetSize = 0, OldTargetWritten = 0;
  };
  void NoteTree(size_t item, const std::wstring& source, const std::wstring& target);
  bool Arrived(const Note& note) const;
  bool Untouched(const Note& note) const;
  Leftover LeftAt(const Note& note) const;
  std::wstring Reason(const Note& note, int shellResult, FolderProbe& folders,
                      bool& fault) const;
  std::wstring FolderGivenUp(const std::wstring& target, FolderProbe& folders) const;
  // The files still in a folder a delete did not take away, found after the call.
  void StillThere(const Note& folder, std::vector<Note>& found) const;

  ShellWork work_;
  std::vector<Note> notes_;
};

// Removes, once, what the verdicts show this call made and must not stand, and says so in each
// item's reason. A folder a move made (nothing stood there before) and left empty because its
// source stayed is removed too.
std::vector<MissedItem> CleanUp(ShellWork work, std::vector<ItemVerdict> verdicts,
                                const std::vector<std::wstring>& madeFolders = {});

// The reason of an item the shell never began because the drive was full by then.
std::wstring NotTriedOnFullDisk(ShellWork work);

// Why a file or folder could not be read, moved or deleted, from the disk; empty when the disk
// shows nothing wrong with it.
std::wstring SourceProblem(const std::wstring& path, bool removing);
// Why the file at `path` cannot be replaced; empty when nothing is wrong with it (or it is not there).
std::wstring ReplacedProblem(const std::wstring& path);
// Why nothing can be written into `folder` (`needed` bytes); empty when it can.
std::wstring FolderProblem(const std::wstring& folder, ULONGLONG needed);
// The bytes free on the drive of `folder`; 0 when the system cannot tell.
ULONGLONG FreeBytes(const std::wstring& folder);
// The names in a folder, links among them (as items, never entered); none when it cannot be read.
std::vector<std::wstring> NamesIn(const std::wstring& folder);
// Whether the path is a folder link (a junction or a symbolic link): one item, never walked.
bool IsLink(DWORD attributes);
bool IsLink(const std::wstring& path);
// Whether a folder holds a folder link anywhere below it. The walk never goes through a link:
// the shell's own copy and delete do (its delete removes files outside the folder through a link
// to a parent), so such a folder is never handed to them whole.
bool HoldsLink(const std::wstring& folder);
// Why a file could not be written at `path` (written beside it, then moved over any file of that
// name), from `error`, the system's code for the step that failed, and from the disk; empty when
// neither says.
std::wstring WriteProblem(const std::wstring& path, DWORD error);

// Why an item cannot be taken away from its folder, read before the shell is given it: the folder
// cannot be written to. Empty when nothing shows. Each folder is tried once.
class RemovalCheck {
 public:
  std::wstring Problem(const std::wstring& item);

 private:
  std::unordered_map<std::wstring, bool> writable_;  // by folder, blind to case
};

}  // namespace varnello
