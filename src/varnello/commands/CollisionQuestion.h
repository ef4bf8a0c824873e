#pragma once
// The program's own question before a copy or move whose items' names are already taken in
// the destination: asked once for all of them, naming the first and the count. It does no file
// work; the command plans the destinations from the answer.
#include <windows.h>

#include <string>
#include <vector>

#include "commands/FileDialogs.h"
#include "commands/TransferPlan.h"

namespace varnello {

// The question's text: the destination, the first colliding item and how many collide.
std::wstring CollisionQuestionText(bool move, const std::wstring& destFolder,
                                   const std::vector<std::wstring>& collisions,
                                   bool mergesFolders);

class CollisionQuestion final : public FileDialog {
 public:
  explicit CollisionQuestion(FileVerdicts& v) : FileDialog(L"CollisionQuestion", v) {}
  // Shows the question modal over `owner`; the close box and Esc cancel.
  CollisionAnswer Ask(HWND owner, const std::wstring& text);

 private:
  void ButtonClick(const std::wstring& control) override;
};

}  // namespace varnello
