#include "toolkit/Like.h"

#include "toolkit/Error.h"
#include "toolkit/PlainText.h"

#include <string_view>

namespace tk {

namespace {
// One character's upper case in the user's locale, so that "é" and "É" compare equal.
wchar_t Fold(wchar_t c) { return UpperChar(c); }
// 2 where a surrogate pair starts at `at`, else 1.
std::size_t UnitsOfCharAt(std::wstring_view text, std::size_t at) {
  return at + 1 < text.size() && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1]) ? 2 : 1;
}
// The folded character at `at` (of `units` units): a pair is one character, as "?" takes it.
char32_t FoldedCharAt(std::wstring_view text, std::size_t at, std::size_t units) {
  if (units == 1) return static_cast<char32_t>(Fold(text[at])) & 0xFFFF;
  return 0x10000 + (((static_cast<char32_t>(text[at]) & 0xFFFF) - 0xD800) << 10) +
         ((static_cast<char32_t>(text[at + 1]) & 0xFFFF) - 0xDC00);
}
}  // namespace

LikePattern::LikePattern(const std::wstring& pattern) {
  const std::size_t n = pattern.size();
  for (std::size_t i = 0; i < n; ++i) {
    const wchar_t c = pattern[i];
    Token t;
    if (c == L'*') {
      // A run of stars is one star.
      if (!tokens_.empty() && tokens_.back().Type == Kind::AnyRun) continue;
      t.Type = Kind::AnyRun;
    } else if (c == L'?') {
      t.Type = Kind::AnyOne;
    } else if (c == L'#') {
      t.Type = Kind::Digit;
    } else if (c == L'[') {
      const std::size_t close = pattern.find(L']', i + 1);
      if (close == std::wstring::npos) {
        valid_ = false;
        break;
      }
      std::size_t j = i + 1;
      if (close == j) {  // "[]" stands for no character at all
        i = close;
        continue;
      }
      t.Type = Kind::Set;
      if (pattern[j] == L'!' && j + 1 < close) {
        t.Negated = true;
        ++j;
      }
      t.First = ranges_.size();
      // Characters of the list: a pair is one, as in the text.
      const std::wstring_view list = std::wstring_view(pattern).substr(0, close);
      while (j < close) {
        const std::size_t fromUnits = UnitsOfCharAt(list, j);
        const char32_t from = FoldedCharAt(list, j, fromUnits);
        const std::size_t dash = j + fromUnits;
        if (pattern[j] != L'-' && dash + 1 < close && pattern[dash] == L'-') {
          const std::size_t toUnits = UnitsOfCharAt(list, dash + 1);
          const char32_t to = FoldedCharAt(list, dash + 1, toUnits);
          if (to < from) {
            valid_ = false;
            break;
          }
          ranges_.push_back({from, to});
          j = dash + 1 + toUnits;
        } else {
          ranges_.push_back({from, from});
          j = dash;
        }
      }
      if (!valid_) break;
      t.Count = ranges_.size() - t.First;
      i = close;
    } else {
      t.Type = Kind::Literal;
      t.Char = Fold(c);
    }
    tokens_.push_back(t);
  }
  if (!valid_) {
    tokens_.clear();
    ranges_.clear();
  }
}

std::size_t LikePattern::Take(const Token& t, const std::wstring& text, std::size_t at) const {
  // A literal compares unit by unit: a pair in the pattern is two literals.
  if (t.Type == Kind::Literal) return Fold(text[at]) == t.Char ? 1 : 0;
  const std::size_t units = UnitsOfCharAt(text, at);
  const char32_t c = FoldedCharAt(text, at, units);
  bool matches = false;
  switch (t.Type) {
    case Kind::AnyOne:
      matches = true;
      break;
    case Kind::Digit:
      matches = c >= U'0' && c <= U'9';
      break;
    case Kind::Set: {
      bool in = false;
      for (std::size_t k = t.First; k < t.First + t.Count && !in; ++k)
        in = c >= ranges_[k].From && c <= ranges_[k].To;
      matches = in != t.Negated;
      break;
    }
    case Kind::Literal:
    case Kind::AnyRun:
      break;
  }
  return matches ? units : 0;
}

// Every token but the star takes exactly one character, so going back to the last star is
// enough: no deeper backtracking is ever needed.
bool LikePattern::Matches(const std::wstring& text) const {
  if (!valid_) return false;
  const std::size_t nt = tokens_.size();
  const std::size_t ns = text.size();
  std::size_t p = 0, s = 0;
  std::size_t starP = std::wstring::npos, starS = 0;
  while (s < ns) {
    if (p < nt && tokens_[p].Type == Kind::AnyRun) {
      starP = p++;
      starS = s;
    } else if (const std::size_t taken = p < nt ? Take(tokens_[p], text, s) : 0) {
      // "?" and a list take a whole character, also one written as a surrogate pair.
      s += taken;
      ++p;
    } else if (starP != std::wstring::npos) {
      p = starP + 1;
      starS += UnitsOfCharAt(text, starS);
      s = starS;
    } else {
      return false;
    }
  }
  while (p < nt && tokens_[p].Type == Kind::AnyRun) ++p;
  return p == nt;
}

bool Like(const std::wstring& text, const std::wstring& pattern) {
  const LikePattern compiled(pattern);
  if (!compiled.Valid()) throw RuntimeError(kErrInvalidPattern, L"Invalid pattern string");
  return compiled.Matches(text);
}

}  // namespace tk
