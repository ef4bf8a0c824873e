// The path rules: the long form and back, the names a new folder or a rename refuses, and the
// names a skin may have. Any text without fault, and each rule agreeing with the others.
#include "FuzzText.h"
#include "commands/NameRules.h"
#include "settings/SkinFileText.h"
#include "toolkit/PathText.h"

namespace {

// Asks with a room of 100000 units, far above the 255 units a taken name may hold, so a tight room
// does not decide the answer.
bool EndsInDotOrBlankSegment(const std::wstring& path) {
  return tk::NeedsLongPathForm(path, 100000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text = fuzz::Text(fuzz::Bytes(data, size));
  const std::string shown = fuzz::Shown(text);

  // Each check runs with the library's room and with a room of 8 units, so that short inputs also
  // reach the long-form branch.
  for (std::size_t room : {tk::kLongPathRoom, std::size_t{8}}) {
    const std::wstring longForm = tk::LongPathForm(text, room);
    // Applying the long form a second time must return it unchanged.
    fuzz::Check(tk::LongPathForm(longForm, room) == longForm, "the long form is kept", shown);
    if (longForm != text) {
      fuzz::Check(longForm.rfind(L"\\\\?\\", 0) == 0, "a changed path takes the long form", shown);
      fuzz::Check(tk::NeedsLongPathForm(text, room), "only a path that needs it changes", shown);
      // OrdinaryPathForm has to give back exactly the text the long form was made from.
      fuzz::Check(tk::OrdinaryPathForm(longForm) == text, "the long form leads back", shown);
    }
  }

  // An empty problem text means the name is taken; it must then have 1-255 units, no unit below 32
  // and none of the reserved characters.
  const std::wstring problem = varnello::NameProblem(text);
  if (problem.empty()) {
    fuzz::Check(!text.empty() && text.size() <= 255, "a name taken has 1-255 characters", shown);
    for (wchar_t c : text)
      fuzz::Check(c >= 32 && std::wstring_view(L"\\/:*?\"<>|").find(c) == std::wstring_view::npos,
                  "a name taken holds no reserved character", shown);
    fuzz::Check(!EndsInDotOrBlankSegment(L"C:\\folder\\" + text),
                "a name taken is reached by itself, without the long form", shown);
  }

  (void)varnello::IsProtectedSkin(text);
  // A skin name taken must also be a plain file name with its extension added, and a name the
  // folder rules take.
  if (!varnello::SkinNameProblem(text)) {
    fuzz::Check(varnello::IsPlainFileName(text + L".vrk"),
                "a skin name taken makes a plain file name", shown);
    fuzz::Check(varnello::NameProblem(text).empty(), "a skin name taken is a name the system takes",
                shown);
  }
  return 0;
}
