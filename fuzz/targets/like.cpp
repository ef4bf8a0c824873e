// The Like pattern matcher: any pattern and text without fault, and the same answer as a plain
// matcher written from the rules (backtracking over the pattern's characters, a surrogate pair
// being one character).
#include <optional>
#include <vector>

#include "FuzzText.h"
#include "toolkit/Error.h"
#include "toolkit/Like.h"

namespace {

// Characters: a surrogate pair is one, a lone surrogate stands for itself.
std::u32string Chars(const std::wstring& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char32_t unit = static_cast<char32_t>(s[i]) & 0xFFFF;
    if (tk::IsHighSurrogate(s[i]) && i + 1 < s.size() && tk::IsLowSurrogate(s[i + 1])) {
      const char32_t low = static_cast<char32_t>(s[++i]) & 0xFFFF;
      out += 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    } else {
      out += unit;
    }
  }
  return out;
}

bool HasLoneSurrogate(const std::u32string& chars) {
  for (char32_t c : chars)
    if (c >= 0xD800 && c <= 0xDFFF) return true;
  return false;
}

char32_t Fold(char32_t c) {
  return c <= 0xFFFF ? static_cast<char32_t>(tk::UpperChar(static_cast<wchar_t>(c))) : c;
}

class Reference {
 public:
  Reference(std::u32string pattern, std::u32string text)
      : p_(std::move(pattern)), t_(std::move(text)), memo_((p_.size() + 1) * (t_.size() + 1), -1) {}

  // Nothing for an invalid pattern: an unclosed "[" or a descending range.
  std::optional<bool> Run() {
    for (std::size_t i = 0; i < p_.size(); ++i) {
      if (p_[i] != U'[') continue;
      const std::size_t close = p_.find(U']', i + 1);
      if (close == std::u32string::npos) return std::nullopt;
      for (const auto& [from, to] : Set(i + 1, close).second)
        if (to < from) return std::nullopt;
      i = close;
    }
    return Match(0, 0);
  }

 private:
  using Ranges = std::vector<std::pair<char32_t, char32_t>>;

  // The set written between `begin` and `end`: negated, and its ranges of folded characters.
  std::pair<bool, Ranges> Set(std::size_t begin, std::size_t end) const {
    bool negated = false;
    if (end - begin > 1 && p_[begin] == U'!') negated = true, ++begin;
    Ranges ranges;
    for (std::size_t j = begin; j < end;) {
      if (p_[j] != U'-' && j + 2 < end && p_[j + 1] == U'-') {
        ranges.emplace_back(Fold(p_[j]), Fold(p_[j + 2]));
        j += 3;
      } else {
        ranges.emplace_back(Fold(p_[j]), Fold(p_[j]));
        ++j;
      }
    }
    return {negated, ranges};
  }

  bool Match(std::size_t pi, std::size_t ti) {
    signed char& known = memo_[pi * (t_.size() + 1) + ti];
    if (known < 0) known = Compute(pi, ti) ? 1 : 0;
    return known == 1;
  }

  bool Compute(std::size_t pi, std::size_t ti) {
    if (pi == p_.size()) return ti == t_.size();
    const char32_t c = p_[pi];
    if (c == U'*') return Match(pi + 1, ti) || (ti < t_.size() && Match(pi, ti + 1));
    if (c == U'[') {
      const std::size_t close = p_.find(U']', pi + 1);
      if (close == pi + 1) return Match(close + 1, ti);  // "[]": no character
      if (ti == t_.size()) return false;
      const auto [negated, ranges] = Set(pi + 1, close);
      bool in = false;
      for (const auto& [from, to] : ranges) in = in || (Fold(t_[ti]) >= from && Fold(t_[ti]) <= to);
      return in != negated && Match(close + 1, ti + 1);
    }
    if (ti == t_.size()) return false;
    if (c == U'?') return Match(pi + 1, ti + 1);
    if (c == U'#') return t_[ti] >= U'0' && t_[ti] <= U'9' && Match(pi + 1, ti + 1);
    return Fold(c) == Fold(t_[ti]) && Match(pi + 1, ti + 1);
  }

  std::u32string p_, t_;
  std::vector<signed char> memo_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The pattern, a line end, the text.
  const std::wstring input = fuzz::Text(fuzz::Bytes(data, size));
  const std::size_t split = input.find(L'\n');
  const std::wstring pattern = input.substr(0, split);
  const std::wstring text = split == std::wstring::npos ? std::wstring() : input.substr(split + 1);
  const tk::LikePattern compiled(pattern);
  const bool matches = compiled.Matches(text);
  fuzz::Check(compiled.Valid() || !matches, "an invalid pattern matches nothing");
  bool thrown = false;
  try {
    fuzz::Check(tk::Like(text, pattern) == matches, "Like answers as the parsed pattern");
  } catch (const tk::RuntimeError& e) {
    thrown = true;
    fuzz::Check(e.Info().Number == tk::kErrInvalidPattern, "Like fails with invalid pattern");
  }
  fuzz::Check(thrown == !compiled.Valid(), "Like fails exactly for an invalid pattern");

  const std::u32string p = Chars(pattern), t = Chars(text);
  // A lone surrogate in the pattern may take half of a pair in the text: no rule says which.
  if (HasLoneSurrogate(p) || p.size() > 300 || t.size() > 300) return 0;
  const auto expected = Reference(p, t).Run();
  const std::string detail = "pattern " + fuzz::Shown(pattern) + "\ntext " + fuzz::Shown(text);
  fuzz::Check(expected.has_value() == compiled.Valid(), "the pattern is valid as the rules say",
              detail);
  if (expected)
    fuzz::Check(*expected == matches, "the match agrees with the rules", detail);
  return 0;
}
