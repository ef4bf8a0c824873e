#pragma once
// What a shell copy, move or delete really did, read from the disk. The shell's own word is not
// enough: it calls a locked file, a full disk and a read-only folder a user's cancel, leaves a
// folder's locked file behind without a word, and leaves the part of a file that fitted under the
// full name. Before the call every file below each item is noted with its size and last-write time
// (a copy keeps both); afterwards each one either arrived whole (or, for a delete, is gone) or is
// named with the reason the disk gives. A copy cut short that this call made is removed, never left
// as a good copy, and so is a whole copy a move made of a source it could not take away.
#include <windows.h>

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

class ArrivalCheck {
 public:
  // `targets` pairs with `sources` (none for a delete). Call before the shell runs.
  ArrivalCheck(ShellWork work, const std::vector<std::wstring>& sources,
               const std::vector<std::wstring>& targets = {});

  // After the shell ran: every noted file or folder that did not arrive whole (or is still there
  // after a delete), with its reason. `shellResult` is the shell's code, named when the disk gives
  // no better reason. `leftOut` names the items never handed to the shell, each with its reason:
  // what lies inside one is named as left out with it, unless its own path is too long. Truncated
  // copies the call left are removed.
  std::vector<MissedItem> Missed(int shellResult,
                                 const std::vector<MissedItem>& leftOut = {}) const;

 private:
  struct Note {
    std::wstring Source, Target;
    bool Folder = false;
    bool SourceWasThere = false;
    bool TargetWasThere = false;
    ULONGLONG Size = 0;
    ULONGLONG Written = 0;
    ULONGLONG OldTargetSize = 0, OldTargetWritten = 0;
  };
  void NoteTree(const std::wstring& source, const std::wstring& target);
  bool Arrived(const Note& note) const;
  std::wstring Reason(const Note& note, int shellResult) const;
  std::wstring FolderGivenUp(const std::wstring& target) const;
  // Removes a copy of the note's file this call made that must not stand: cut short, or whole
  // while a move left its source; what the report adds about it.
  std::wstring RemoveLeftCopy(const Note& note) const;
  // Removes the empty folders a move made for items that stayed where they were.
  void RemoveLeftFolders() const;

  ShellWork work_;
  std::vector<Note> notes_;
};

// Why a file or folder could not be read, moved or deleted, from the disk; empty when the disk
// shows nothing wrong with it.
std::wstring SourceProblem(const std::wstring& path, bool removing);
// Why the file at `path` cannot be replaced; empty when nothing is wrong with it (or it is not there).
std::wstring ReplacedProblem(const std::wstring& path);
// Why nothing can be written into `folder` (`needed` bytes); empty when it can.
std::wstring FolderProblem(const std::wstring& folder, ULONGLONG needed);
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

// Whether the shell put a question (one with a No button, never a progress window) to the user
// while this lived on the current thread: only then can an aborted operation be the user's own
// answer.
class ShellQuestionWatch {
 public:
  ShellQuestionWatch();
  ~ShellQuestionWatch();
  ShellQuestionWatch(const ShellQuestionWatch&) = delete;
  ShellQuestionWatch& operator=(const ShellQuestionWatch&) = delete;
  bool Asked() const { return asked_; }

 private:
  static LRESULT CALLBACK OnHook(int code, WPARAM wParam, LPARAM lParam);
  HHOOK hook_ = nullptr;
  bool asked_ = false;
  ShellQuestionWatch* outer_ = nullptr;
};

}  // namespace varnello
