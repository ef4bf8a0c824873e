/*
 * Answers the program's message boxes during a test from a list of actions, given in the order the
 * boxes should appear. For each box it records the text, the captions of its visible buttons and
 * its screen rectangle in Seen, then runs the next action. A box beyond the list fails the test
 * and is closed without an answer. The destructor puts back a default handler that fails on any
 * box.
 */
#include "BoxAnswers.h"

#include <gtest/gtest.h>

#include "ShownWindows.h"

namespace vtest {

namespace {

void AnswerBoxes(std::function<void(varnello::MessageBoxForm&)> answer) {
  AnswerShownForms(L"program message box", std::move(answer));
}

}  // namespace

BoxAnswers::BoxAnswers(std::vector<Action> actions) : actions_(std::move(actions)) {
  AnswerBoxes([this](varnello::MessageBoxForm& box) {
    SeenBox seen;
    seen.Text = box.Text();
    // Scanned from button 4 down to 1, so Seen.Buttons lists the higher-numbered buttons first.
    for (int n = 4; n >= 1; --n)
      if (box.ButtonVisible(n)) seen.Buttons.push_back(box.ButtonCaption(n));
    GetWindowRect(box.Handle(), &seen.Bounds);
    Seen.push_back(seen);
    if (next_ < actions_.size()) {
      auto action = actions_[next_++];
      action(box);
    } else {
      ADD_FAILURE() << "unexpected program message box";
      box.CloseWithoutAnswer();
    }
  });
}

BoxAnswers::~BoxAnswers() { InstallDefault(); }

BoxAnswers::Action BoxAnswers::Press(int n) {
  return [n](varnello::MessageBoxForm& box) { box.Press(n); };
}

BoxAnswers::Action BoxAnswers::Close() {
  return [](varnello::MessageBoxForm& box) { box.CloseWithoutAnswer(); };
}

void BoxAnswers::InstallDefault() {
  AnswerBoxes([](varnello::MessageBoxForm& box) {
    const std::wstring text = box.Text();
    ADD_FAILURE() << "unexpected program message box: " << std::string(text.begin(), text.end());
    box.CloseWithoutAnswer();
  });
}

}  // namespace vtest
