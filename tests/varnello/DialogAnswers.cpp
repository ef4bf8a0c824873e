#include "DialogAnswers.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "ShownWindows.h"

namespace vtest {

namespace {

void AnswerDialogs(std::function<void(varnello::FileDialog&)> answer) {
  AnswerShownForms(L"file dialog", std::move(answer));
}

}  // namespace

DialogAnswers::DialogAnswers(std::vector<Action> actions) : actions_(std::move(actions)) {
  AnswerDialogs([this](varnello::FileDialog& d) {
    SeenDialog seen{d.Name(), d.Caption(), {}, d.DefaultButton()};
    for (const wchar_t* box : {L"txtSource", L"txtDest", L"txtNewFolderName"})
      if (d.Visible(box)) seen.Texts[box] = d.Text(box);
    Seen.push_back(seen);
    if (next_ < actions_.size()) {
      auto action = actions_[next_++];
      action(d);
    } else {
      ADD_FAILURE() << "unexpected file dialog";
      d.CloseBox();
    }
  });
}

DialogAnswers::~DialogAnswers() {
  AnswerDialogs([](varnello::FileDialog& d) {
    ADD_FAILURE() << "unexpected file dialog";
    d.CloseBox();
  });
}

DialogAnswers::Action DialogAnswers::Click(const std::wstring& button) {
  return [button](varnello::FileDialog& d) { d.Click(button); };
}

DialogAnswers::Action DialogAnswers::Type(const std::wstring& box, const std::wstring& text,
                                          const std::wstring& button) {
  return [=](varnello::FileDialog& d) {
    d.SetText(box, text);
    d.Click(button);
  };
}

DialogAnswers::Action DialogAnswers::CloseBox() {
  return [](varnello::FileDialog& d) { d.CloseBox(); };
}

ShellAnswers::ShellAnswers(std::wstring captionPart, int commandId) {
  const DWORD process = GetCurrentProcessId();
  watcher_ = std::thread([this, captionPart, commandId, process] {
    std::set<HWND> answered;
    while (!stop_) {
      // A handle of a question gone may come back for the next one.
      for (auto it = answered.begin(); it != answered.end();)
        it = IsWindow(*it) ? std::next(it) : answered.erase(it);
      struct Search {
        const std::wstring* part;
        DWORD process;
        int commandId;
        const std::set<HWND>* answered;
        HWND found;
      } s{&captionPart, process, commandId, &answered, nullptr};
      EnumWindows(
          [](HWND w, LPARAM lp) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid != s.process || s.answered->count(w)) return TRUE;
            // Never a plain send: the test's thread may be waiting for this one to stop. A busy
            // machine may keep the question's thread from answering for a while.
            wchar_t caption[256] = L"";
            DWORD_PTR got = 0;
            SendMessageTimeoutW(w, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(caption),
                                SMTO_BLOCK, 2000, &got);
            // The program's window may be hidden in a test, and the question with it. The
            // question is answered once it has its buttons: its template's caption may match
            // before the question is filled in.
            if (std::wstring(caption).find(*s.part) != std::wstring::npos &&
                GetDlgItem(w, s.commandId)) {
              s.found = w;
              return FALSE;
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&s));
      if (s.found) {
        // Counted before it is posted: the test's thread may take the answer, return and read
        // the count before this thread runs again.
        ++answered_;
        PostMessageW(s.found, WM_COMMAND, MAKEWPARAM(commandId, BN_CLICKED), 0);
        // One answer per window, however long it takes to go: a second answer would reach the
        // next question the shell asks in its place.
        answered.insert(s.found);
      }
      Sleep(20);
    }
  });
}

ShellAnswers::~ShellAnswers() {
  stop_ = true;
  watcher_.join();
}

}  // namespace vtest
