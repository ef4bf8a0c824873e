#pragma once
// The one place that hands copies, moves and deletes to the shell's file operation. Behind an
// interface: on Windows the shell's progress window and its questions may live on a thread of
// their own, where the program cannot see them, so tests play a shell that answers No or Cancel
// unseen, or stops at a fault, and check that the program never goes past that answer.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace varnello {

struct ShellRequest {
  UINT Code = 0;  // FO_COPY, FO_MOVE or FO_DELETE
  std::vector<std::wstring> From, To;  // `To` pairs with `From`; empty for a delete
  WORD Flags = 0;
};

struct ShellOutcome {
  int Result = 0;
  bool Aborted = false;   // the shell's "any operations aborted"
  bool Asked = false;     // a question of the shell's was seen (one with a No button)
  bool Declined = false;  // ... and seen answered No or Cancel
};

class ShellFileOperation {
 public:
  virtual ~ShellFileOperation() = default;
  virtual ShellOutcome Run(HWND owner, const ShellRequest& request) = 0;
};

std::unique_ptr<ShellFileOperation> MakeShellFileOperation();

// Calls that may recycle keep the shell's warning before it deletes for good what the recycle
// bin cannot take (too large, a drive without a bin), also with its confirmation off.
WORD WithNukeWarning(WORD flags);

}  // namespace varnello
