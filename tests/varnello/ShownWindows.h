#pragma once
// Answers the program's modal windows in tests the way a user does: once they are up. Each
// top-level window this thread shows and activates is offered to the answers set here, from
// inside the loop that shows it, after what was queued before it (a message posted as it is
// activated), so the program needs no hook of its own for its tests.
#include <windows.h>

#include <functional>
#include <string>

#include "toolkit/Window.h"

namespace vtest {

// Returns true when it took the window.
using ShownWindowAnswer = std::function<bool(HWND)>;

// Sets the answer for the kind of window `kind` names (any text the caller chooses); an empty
// answer removes it. Windows no answer takes are left alone.
void AnswerShownWindows(const std::wstring& kind, ShownWindowAnswer answer);

// The same for the program's own forms of class `Form`: each one shown goes to `answer`.
template <class Form>
void AnswerShownForms(const std::wstring& kind, std::function<void(Form&)> answer) {
  AnswerShownWindows(kind, [answer = std::move(answer)](HWND hwnd) {
    auto* form = dynamic_cast<Form*>(tk::Window::FromHandle(hwnd));
    if (!form) return false;
    answer(*form);
    return true;
  });
}

}  // namespace vtest
