/*
 * Runs copy, move and delete requests through SHFileOperationW and reports the shell's result and
 * abort flag. It also reports whether a question with a No button was seen and whether it was
 * answered No or Cancel. For its lifetime, QuestionWatch hooks the current thread: a
 * window-creation hook records the parent of each child "Button" whose id is IDNO. WM_COMMAND
 * messages carrying IDNO or IDCANCEL, whether sent or removed from the queue, mark a decline when
 * they reach a recorded parent. SystemShell builds the double-null lists, constructs the watch
 * just before the call and reads it afterwards.
 */
#include "commands/ShellFileOperation.h"

#include <shellapi.h>

#include <algorithm>

#include "toolkit/FileDropList.h"
#include "toolkit/Text.h"

namespace varnello {

namespace {

// What the user did with the shell's questions while this lived on the current thread. Where
// the shell asks on the program's own thread its question is seen made, and the No or Cancel
// that closed it seen sent; elsewhere nothing is seen, and nothing may be concluded from that.
class QuestionWatch {
 public:
  // Watches nest: the previous watching_ is kept in outer_ and restored by the destructor, so the
  // hooks report to the newest live watch on this thread.
  QuestionWatch() : outer_(watching_) {
    watching_ = this;
    const DWORD thread = GetCurrentThreadId();
    // A hook that fails to install stays null and is skipped in the destructor, and that kind of
    // event then goes unseen.
    created_ = SetWindowsHookExW(WH_CBT, &QuestionWatch::OnCreate, nullptr, thread);
    sent_ = SetWindowsHookExW(WH_CALLWNDPROC, &QuestionWatch::OnSent, nullptr, thread);
    posted_ = SetWindowsHookExW(WH_GETMESSAGE, &QuestionWatch::OnPosted, nullptr, thread);
  }
  ~QuestionWatch() {
    for (HHOOK h : {created_, sent_, posted_})
      if (h) UnhookWindowsHookEx(h);
    watching_ = outer_;
  }
  QuestionWatch(const QuestionWatch&) = delete;
  QuestionWatch& operator=(const QuestionWatch&) = delete;

  bool Asked() const { return !questions_.empty(); }
  bool Declined() const { return declined_; }

 private:
  static LRESULT CALLBACK OnCreate(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && watching_) {
      const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
      const HWND window = reinterpret_cast<HWND>(wParam);
      // Sixteen characters fit "Button" and its terminator; a longer class name comes back
      // truncated and does not match.
      wchar_t cls[16] = {};
      // A "No" button: a progress window has Cancel alone.
      if ((create->lpcs->style & WS_CHILD) != 0 && create->lpcs->hwndParent &&
          reinterpret_cast<INT_PTR>(create->lpcs->hMenu) == IDNO &&
          GetClassNameW(window, cls, 16) > 0 && tk::SameText(cls, L"Button"))
        watching_->questions_.push_back(create->lpcs->hwndParent);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static LRESULT CALLBACK OnSent(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && watching_) {
      const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
      watching_->Saw(m->hwnd, m->message, m->wParam);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static LRESULT CALLBACK OnPosted(int code, WPARAM wParam, LPARAM lParam) {
    // Only messages removed from the queue count, so a message that is peeked and left there is
    // not seen twice.
    if (code == HC_ACTION && wParam == PM_REMOVE && watching_) {
      const auto* m = reinterpret_cast<const MSG*>(lParam);
      watching_->Saw(m->hwnd, m->message, m->wParam);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  // A decline needs WM_COMMAND with IDNO or IDCANCEL addressed to a window recorded as a question;
  // the same ids sent to a progress window are ignored.
  void Saw(HWND window, UINT message, WPARAM wParam) {
    if (message != WM_COMMAND) return;
    const WORD id = LOWORD(wParam);
    if ((id == IDNO || id == IDCANCEL) &&
        std::find(questions_.begin(), questions_.end(), window) != questions_.end())
      declined_ = true;
  }

  static thread_local QuestionWatch* watching_;
  HHOOK created_ = nullptr, sent_ = nullptr, posted_ = nullptr;
  std::vector<HWND> questions_;
  bool declined_ = false;
  QuestionWatch* outer_ = nullptr;
};

thread_local QuestionWatch* QuestionWatch::watching_ = nullptr;

class SystemShell final : public ShellFileOperation {
 public:
  ShellOutcome Run(HWND owner, const ShellRequest& request) override {
    const std::wstring from = tk::DoubleNulList(request.From);
    // An empty To list becomes two nulls, the empty double-null list that a delete takes.
    const std::wstring to =
        request.To.empty() ? std::wstring(2, L'\0') : tk::DoubleNulList(request.To);
    SHFILEOPSTRUCTW op{};
    op.hwnd = owner;  // the shell's windows keep the program's window disabled meanwhile
    op.wFunc = request.Code;
    op.fFlags = request.Flags;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    // The watch is built after the strings and the struct are ready and is destroyed on return, so
    // its hooks cover only the SHFileOperationW call.
    const QuestionWatch watch;
    ShellOutcome outcome;
    outcome.Result = SHFileOperationW(&op);
    outcome.Aborted = op.fAnyOperationsAborted != FALSE;
    outcome.Asked = watch.Asked();
    outcome.Declined = watch.Declined();
    return outcome;
  }
};

}  // namespace

std::unique_ptr<ShellFileOperation> MakeShellFileOperation() {
  return std::make_unique<SystemShell>();
}

// Adds FOF_WANTNUKEWARNING only when FOF_ALLOWUNDO is set, and returns any other flags unchanged.
WORD WithNukeWarning(WORD flags) {
  return (flags & FOF_ALLOWUNDO) ? static_cast<WORD>(flags | FOF_WANTNUKEWARNING) : flags;
}

}  // namespace varnello
