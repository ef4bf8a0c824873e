/*
 * Parses the site's version document into a VersionReply, which JudgeReply then weighs against the
 * running version and the number last announced, and normalises the line ends of the news text.
 */
#include "commands/VersionReply.h"

#include <optional>

namespace varnello {

namespace {

constexpr int kMaxPart = 9999;

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A whole number of 1 to 4 digits, nothing else.
std::optional<int> Part(const std::string& s) {
  // At most four digits, so "12345" and "" fail, as does any sign or space; "0099" gives 99.
  if (s.empty() || s.size() > 4) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v <= kMaxPart ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

// Each lower part gets four decimal places: 4.0.60 gives 4 * 1e8 + 0 + 60 = 400000060. Values this
// size are whole numbers a double holds exactly, so JudgeReply's equality test is exact.
double VersionNumber::Stored() const {
  return static_cast<double>(Major) * 1e8 + static_cast<double>(Minor) * 1e4 +
         static_cast<double>(Revision);
}

VersionReply ReadVersionReply(const std::string& reply) {
  std::size_t b = 0, e = reply.size();
  while (b < e && Blank(reply[b])) ++b;
  while (e > b && Blank(reply[e - 1])) --e;
  const std::string text = reply.substr(b, e - b);
  VersionReply out;
  // An error page or nothing at all.
  if (text.empty() || text.size() >= 31) return out;
  if (text == "888888") {
    out.What = VersionReply::Kind::Outdated;
    return out;
  }
  const std::size_t p1 = text.find('.');
  const std::size_t p2 = p1 == std::string::npos ? p1 : text.find('.', p1 + 1);
  if (p2 == std::string::npos || text.find('.', p2 + 1) != std::string::npos) return out;
  const auto a = Part(text.substr(0, p1));
  const auto m = Part(text.substr(p1 + 1, p2 - p1 - 1));
  const auto r = Part(text.substr(p2 + 1));
  if (!a || !m || !r) return out;
  out.What = VersionReply::Kind::Version;
  out.Version = {*a, *m, *r};
  return out;
}

UpdateVerdict JudgeReply(const VersionReply& reply, VersionNumber local, double announced,
                         bool manual) {
  if (reply.What == VersionReply::Kind::Failed) return UpdateVerdict::Failed;
  if (reply.What == VersionReply::Kind::Outdated) return UpdateVerdict::Outdated;
  // An automatic check whose reply equals the stored announced number stops here, before any
  // comparison with the running version; a manual check skips this step. Versions compare member
  // by member, major first, so 4.1.0 is newer than 4.0.60.
  if (!manual && reply.Version.Stored() == announced) return UpdateVerdict::AlreadyAnnounced;
  if (!(reply.Version > local)) return UpdateVerdict::UpToDate;
  return UpdateVerdict::Newer;
}

// NULs are dropped, and a lone CR or LF becomes CR LF while an existing CR LF stays one pair:
// "a\nb\rc\r\n" gives "a\r\nb\r\nc\r\n". The reserve allows a sixteenth more for added CRs.
std::wstring NormaliseLineEnds(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\0') continue;
    if (c == L'\r') {
      if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      out += L"\r\n";
    } else if (c == L'\n') {
      out += L"\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace varnello
