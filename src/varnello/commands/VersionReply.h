#pragma once
// The web site's answers to the update check: the version document and the news text.
#include <compare>
#include <string>

namespace varnello {

struct VersionNumber {
  int Major = 0;
  int Minor = 0;
  int Revision = 0;
  auto operator<=>(const VersionNumber&) const = default;
  // As the settings file keeps it: the major number followed by the minor number and the
  // revision with four digits each (4.0.60 is 400000060).
  double Stored() const;
};

// What the site's version document says.
struct VersionReply {
  enum class Kind { Failed, Outdated, Version };
  Kind What = Kind::Failed;
  VersionNumber Version;
};
// Blanks around the text are ignored; "888888" means this version is too old to go on; else
// exactly three whole numbers 0-9999 separated by points. Anything else is a failed check.
VersionReply ReadVersionReply(const std::string& reply);

enum class UpdateVerdict { Failed, Outdated, UpToDate, Newer, AlreadyAnnounced };
// `announced` is the stored number of the last version announced.
UpdateVerdict JudgeReply(const VersionReply& reply, VersionNumber local, double announced,
                         bool manual);

// News text with every line end made CR LF (a CR LF stays one).
std::wstring NormaliseLineEnds(const std::wstring& text);

}  // namespace varnello
