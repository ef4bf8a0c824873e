#pragma once
// The program's own question before a copy or move whose items' names are already taken in
// the destination: asked once for all of them, naming the first and the count, and offering
// only the answers that can be carried out. It does no file work; the command plans the
// destinations from the answer.
#include <windows.h>

#include <string>
#include <vector>

#include "commands/FileDialogs.h"
#include "commands/TransferPlan.h"

namespace varnello {

// The question's text: the destination, the first colliding item and how many collide; when
// replacing can do nothing for any of them, why Replace is not offered.
std::wstring CollisionQuestionText(const CollisionFacts& facts);
std::wstring CollisionQuestionText(bool move, const std::wstring& destFolder,
                                   const std::vector<std::wstring>& collisions,
                                   bool mergesFolders);

class CollisionQuestion final : public FileDialog {
 public:
  explicit CollisionQuestion(FileVerdicts& v) : FileDialog(L"CollisionQuestion", v) {}
  // Shows the question modal over `owner`; the close box and Esc cancel. Replace is offered
  // only where it can do something.
  CollisionAnswer Ask(HWND owner, const CollisionFacts& facts);
  CollisionAnswer Ask(HWND owner, const std::wstring& text, bool offerReplace = true);

 private:
  void ButtonClick(const std::wstring& control) override;
};

}  // namespace varnello
