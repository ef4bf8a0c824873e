#include "toolkit/SettingRecords.h"

#include "toolkit/PlainText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace tk {

namespace {

// The reader works on the file's bytes where a line is plain ASCII and on its wide text where
// it is not; every test below is on ASCII characters, so both read a line the same.
template <typename C>
using View = std::basic_string_view<C>;

template <typename C>
bool IsDigit(C c) {
  return c >= '0' && c <= '9';
}

template <typename C>
bool IsBlank(C c) {
  return c == ' ' || c == '\t';
}

// Equal to `upper`, an ASCII text in capitals, without regard to ASCII case.
template <typename C>
bool SameAscii(View<C> a, std::string_view upper) {
  if (a.size() != upper.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    C x = a[i];
    if (x >= 'a' && x <= 'z') x = static_cast<C>(x - 32);
    if (x != static_cast<C>(upper[i])) return false;
  }
  return true;
}

template <typename C>
View<C> TrimBlanks(View<C> s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A plain loop: the library's searches call out of line for every character they test.
template <typename C>
std::size_t FindChar(View<C> s, C c, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i)
    if (s[i] == c) return i;
  return View<C>::npos;
}

template <typename C>
bool HasNul(View<C> s) {
  return FindChar(s, C(0), 0) != View<C>::npos;
}

// A number in plain or exponent form with "." as the point: sign, digits, point, digits,
// exponent. nullopt for anything else, and for a real outside the double's range.
template <typename C>
std::optional<SettingValue> ParseNumber(View<C> s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  std::size_t digits = 0;
  bool real = false;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    real = true;
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    real = true;
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  // The conversions take narrow text without a leading plus; short numbers stay on the stack.
  char small[64];
  std::string large;
  char* first = small;
  if (s.size() > sizeof small) {
    large.resize(s.size());
    first = large.data();
  }
  char* last = first;
  for (std::size_t k = s[0] == '+' ? 1 : 0; k < s.size(); ++k)
    *last++ = s[k] == 'E' ? 'e' : static_cast<char>(s[k]);
  if (!real) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(first, last, v);
    if (ec == std::errc() && p == last) return SettingValue::Whole(v);
  }
  double d = 0;
  auto [p, ec] = std::from_chars(first, last, d);
  if (ec != std::errc() || p != last || !std::isfinite(d)) return std::nullopt;
  return SettingValue::Real(d);
}

// A text a line can hold has no double quote, CR, LF or NUL.
bool Unstorable(wchar_t c) { return c == L'"' || c == L'\r' || c == L'\n' || c == 0; }

bool Storable(std::wstring_view text) { return std::none_of(text.begin(), text.end(), Unstorable); }

// A text in its quotes appended to `out` as UTF-8; false (and `out` unchanged) when a line
// cannot hold it.
bool AppendQuoted(std::wstring_view text, std::string& out) {
  const std::size_t start = out.size();
  // Plain ASCII, most texts, is copied as it is checked.
  out.resize(start + text.size() + 2);
  char* to = out.data() + start;
  *to++ = '"';
  wchar_t any = 0;
  for (const wchar_t c : text) {
    if (Unstorable(c)) {
      out.resize(start);
      return false;
    }
    any |= c;
    *to++ = static_cast<char>(c);
  }
  *to = '"';
  if ((any & ~static_cast<wchar_t>(0x7F)) != 0) {
    out.resize(start);
    out += '"';
    out += ToUtf8(std::wstring(text));  // a quote never splits a surrogate pair
    out += '"';
  }
  return true;
}

// A line that is not plain ASCII: UTF-8 when the bytes are valid UTF-8, else the ANSI code page.
void DecodeLine(std::string_view bytes, std::wstring& out) {
  if (auto utf8 = WideOfUtf8(bytes))
    out = std::move(*utf8);
  else
    out = WideOfAnsi(bytes);
}

}  // namespace

SettingValue SettingValue::Empty() {
  SettingValue v;
  v.kind_ = Kind::Empty;
  return v;
}

SettingValue SettingValue::Text(std::wstring text) {
  SettingValue v;
  v.kind_ = Kind::Text;
  v.text_ = std::move(text);
  return v;
}

void SettingValue::AssignText(std::wstring_view text) {
  kind_ = Kind::Text;
  text_.assign(text);
}

SettingValue SettingValue::Whole(std::int64_t value) {
  SettingValue v;
  v.kind_ = Kind::Whole;
  v.whole_ = value;
  return v;
}

SettingValue SettingValue::Real(double value, bool single) {
  SettingValue v;
  v.kind_ = Kind::Real;
  v.real_ = value;
  v.single_ = single;
  return v;
}

SettingValue SettingValue::Truth(bool value) {
  SettingValue v;
  v.kind_ = Kind::Truth;
  v.truth_ = value;
  return v;
}

std::optional<double> SettingValue::AsReal() const {
  switch (kind_) {
    case Kind::Empty:
      return 0.0;
    case Kind::Whole:
      return static_cast<double>(whole_);
    case Kind::Real:
      return std::isfinite(real_) ? std::optional<double>(real_) : std::nullopt;
    case Kind::Truth:
      return truth_ ? -1.0 : 0.0;
    case Kind::Text: {
      auto n = ParseNumber(TrimBlanks(std::wstring_view(text_)));
      return n ? n->AsReal() : std::nullopt;
    }
    case Kind::Null:
      break;
  }
  return std::nullopt;
}

std::optional<std::int32_t> SettingValue::AsWhole() const {
  if (kind_ == Kind::Whole) {
    if (whole_ < std::numeric_limits<std::int32_t>::min() ||
        whole_ > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return static_cast<std::int32_t>(whole_);
  }
  if (kind_ == Kind::Text) {
    auto n = ParseNumber(TrimBlanks(std::wstring_view(text_)));
    return n ? n->AsWhole() : std::nullopt;
  }
  auto r = AsReal();
  if (!r) return std::nullopt;
  const double rounded = std::nearbyint(*r);  // halves to even
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

std::optional<std::int16_t> SettingValue::AsShort() const {
  auto w = AsWhole();
  if (!w || *w < -32768 || *w > 32767) return std::nullopt;
  return static_cast<std::int16_t>(*w);
}

std::optional<bool> SettingValue::AsTruth() const {
  switch (kind_) {
    case Kind::Truth:
      return truth_;
    case Kind::Empty:
      return false;
    case Kind::Text: {
      const std::wstring_view t = TrimBlanks(std::wstring_view(text_));
      if (SameAscii(t, "TRUE")) return true;
      if (SameAscii(t, "FALSE")) return false;
      break;
    }
    default:
      break;
  }
  auto r = AsReal();
  if (!r) return std::nullopt;
  return *r != 0;
}

std::optional<std::wstring> SettingValue::AsText() const {
  switch (kind_) {
    case Kind::Null:
      return std::nullopt;
    case Kind::Empty:
      return std::wstring();
    case Kind::Text:
      return text_;
    case Kind::Truth:
      return std::wstring(truth_ ? L"True" : L"False");
    case Kind::Whole:
    case Kind::Real:
      break;
  }
  return Format();
}

std::optional<std::wstring> SettingValue::Format() const {
  std::wstring field;
  if (!AppendTo(field)) return std::nullopt;
  return field;
}

char* SettingValue::NumberText(char (&buf)[kNumberRoom]) const {
  char* const end = buf + sizeof buf;
  if (kind_ == Kind::Whole) {
    auto [p, ec] = std::to_chars(buf, end, whole_);
    return ec == std::errc() ? p : nullptr;
  }
  if (!std::isfinite(real_)) return nullptr;
  // The shortest text that reads back as the same number, in fixed notation; no "-0".
  constexpr auto fixed = std::chars_format::fixed;
  std::to_chars_result r;
  if (single_) {
    const float f = static_cast<float>(real_);
    r = std::to_chars(buf, end, f == 0 ? 0.0f : f, fixed);
  } else {
    r = std::to_chars(buf, end, real_ == 0 ? 0.0 : real_, fixed);
  }
  return r.ec == std::errc() ? r.ptr : nullptr;
}

namespace {

// ASCII text appended to a line of either width.
template <typename Line>
void AppendAscii(Line& line, std::string_view ascii) {
  const std::size_t at = line.size();
  line.resize(at + ascii.size());
  std::copy(ascii.begin(), ascii.end(), line.begin() + static_cast<std::ptrdiff_t>(at));
}

// The wide line's counterpart of the UTF-8 one above.
bool AppendQuoted(std::wstring_view text, std::wstring& line) {
  if (!Storable(text)) return false;
  line += L'"';
  line += text;
  line += L'"';
  return true;
}

}  // namespace

template <typename Line>
bool SettingValue::AppendField(Line& line) const {
  switch (kind_) {
    case Kind::Null:
      AppendAscii(line, "#NULL#");
      return true;
    case Kind::Empty:
      return true;
    case Kind::Truth:
      AppendAscii(line, truth_ ? "#TRUE#" : "#FALSE#");
      return true;
    case Kind::Text:
      return AppendQuoted(text_, line);
    case Kind::Whole:
    case Kind::Real: {
      char buf[kNumberRoom];
      const char* end = NumberText(buf);
      if (!end) return false;
      AppendAscii(line, std::string_view(buf, static_cast<std::size_t>(end - buf)));
      return true;
    }
  }
  return false;
}

bool SettingValue::AppendTo(std::wstring& line) const { return AppendField(line); }

bool SettingValue::AppendTo(std::string& utf8) const { return AppendField(utf8); }

bool SettingValue::operator==(const SettingValue& o) const {
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::Text:
      return text_ == o.text_;
    case Kind::Whole:
      return whole_ == o.whole_;
    case Kind::Real:
      return real_ == o.real_;
    case Kind::Truth:
      return truth_ == o.truth_;
    default:
      return true;
  }
}

namespace {

// The characters of `from` in `to`, in its storage where it has room.
template <typename C>
void AssignWide(std::wstring& to, View<C> from) {
  if constexpr (std::is_same_v<C, wchar_t>) {
    to.assign(from);
  } else {
    to.resize(from.size());
    std::copy(from.begin(), from.end(), to.begin());
  }
}

}  // namespace

// Reads a line into a record whose storage an earlier record may have left: a caller reading
// again takes no new storage for texts that fit the old ones.
struct SettingLineReader {
  // Reads one line, which holds no NUL, into `record` (its values "no value" where the line
  // ends early); false when the line holds no record.
  template <typename C>
  static bool ParseInto(View<C> line, SettingRecord& record) {
    record.Key.clear();
    for (SettingValue& v : record.Values) Set(v, SettingValue::Kind::Null);
    std::size_t i = 0;
    for (std::size_t field = 0;; ++field) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      if (i < line.size() && line[i] == '"') {
        const std::size_t close = FindChar(line, C('"'), i + 1);
        const std::size_t end = close == View<C>::npos ? line.size() : close;
        const View<C> text = line.substr(i + 1, end - i - 1);
        if (field == 0)
          AssignWide(record.Key, text);
        else
          SetText(record.Values[field - 1], text);
        // Anything between the closing quote and the next comma is not part of the value.
        i = close == View<C>::npos ? line.size() : FindChar(line, C(','), close);
        if (i == View<C>::npos) i = line.size();
      } else {
        std::size_t comma = FindChar(line, C(','), i);
        if (comma == View<C>::npos) comma = line.size();
        const View<C> token = TrimBlanks(line.substr(i, comma - i));
        i = comma;
        if (field > 0) {
          ReadBare(token, record.Values[field - 1]);
        } else {
          // A key written without its quotes; a number, truth or nothing cannot be one.
          SettingValue key;
          ReadBare(token, key);
          if (key.kind_ != SettingValue::Kind::Text) return false;
          record.Key = std::move(key.text_);
        }
      }
      if (field == 5 || i >= line.size()) break;
      ++i;  // past the comma
    }
    return !record.Key.empty();
  }

 private:
  static void Set(SettingValue& v, SettingValue::Kind kind) {
    v.kind_ = kind;
    v.text_.clear();
  }

  template <typename C>
  static void SetText(SettingValue& v, View<C> text) {
    v.kind_ = SettingValue::Kind::Text;
    AssignWide(v.text_, text);
  }

  // A field written without quotes; a stray quote leaves it without a value.
  template <typename C>
  static void ReadBare(View<C> token, SettingValue& v) {
    if (token.empty()) {
      Set(v, SettingValue::Kind::Empty);
    } else if (SameAscii(token, "#TRUE#") || SameAscii(token, "#FALSE#")) {
      Set(v, SettingValue::Kind::Truth);
      v.truth_ = token[1] == 'T' || token[1] == 't';
    } else if (SameAscii(token, "#NULL#")) {
      Set(v, SettingValue::Kind::Null);
    } else if (auto n = ParseNumber(token)) {
      v = std::move(*n);  // its empty text leaves the storage of v's
    } else if (FindChar(token, C('"'), 0) == View<C>::npos) {
      SetText(v, token);
    }
  }
};


std::optional<SettingRecord> ParseSettingLine(std::wstring_view line) {
  SettingRecord record;
  if (HasNul(line) || !SettingLineReader::ParseInto(line, record)) return std::nullopt;
  return record;
}

namespace {

// The record as one line into `line` (emptied first); false for a record no line can hold.
bool FormatInto(const SettingRecord& record, std::wstring& line) {
  line.clear();
  if (record.Key.empty() || !AppendQuoted(record.Key, line)) return false;
  for (const SettingValue& v : record.Values) {
    line += L',';
    if (!v.AppendTo(line)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::wstring> FormatSettingLine(const SettingRecord& record) {
  std::wstring line;
  if (!FormatInto(record, line)) return std::nullopt;
  return line;
}

std::vector<SettingRecord> ParseSettingRecords(std::string_view bytes) {
  std::vector<SettingRecord> records;
  ParseSettingRecords(bytes, records);
  return records;
}

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// Whether a byte of `w` is `b`.
bool HasByte(std::uint64_t w, unsigned char b) {
  const std::uint64_t x = w ^ (kEveryByte * b);
  return ((x - kEveryByte) & ~x & kHighBits) != 0;
}

// The end of the line that starts at `start` (its CR, LF or the end of the bytes), whether it
// is plain ASCII and whether it holds a NUL. Eight bytes are looked at together while none of
// them ends the line or is a NUL.
std::size_t LineEnd(std::string_view bytes, std::size_t start, bool& ascii, bool& nul) {
  std::size_t end = start;
  std::uint64_t any = 0;
  while (bytes.size() - end >= 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes.data() + end, 8);
    if (HasByte(w, '\r') || HasByte(w, '\n') || HasByte(w, 0)) break;
    any |= w;
    end += 8;
  }
  nul = false;
  for (; end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n'; ++end) {
    any |= static_cast<unsigned char>(bytes[end]);
    nul |= bytes[end] == 0;
  }
  ascii = (any & kHighBits) == 0;
  return end;
}

}  // namespace

void ParseSettingRecords(std::string_view bytes, std::vector<SettingRecord>& records) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Room for every line at once; a caller reading again has the room of its last read.
  if (records.empty())
    records.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  std::size_t read = 0;  // records read; those past it are storage to read into
  std::wstring wide;     // a line that is not ASCII, its buffer reused
  std::size_t start = 0;
  while (start < bytes.size()) {
    bool ascii, nul;
    const std::size_t end = LineEnd(bytes, start, ascii, nul);
    if (end > start && !nul) {
      const std::string_view line = bytes.substr(start, end - start);
      SettingRecord& record = read < records.size() ? records[read] : records.emplace_back();
      bool ok;
      if (ascii) {
        ok = SettingLineReader::ParseInto(line, record);
      } else {
        DecodeLine(line, wide);
        ok = !HasNul(std::wstring_view(wide)) &&
             SettingLineReader::ParseInto(std::wstring_view(wide), record);
      }
      if (ok) ++read;
    }
    start = end + 1;
  }
  records.erase(records.begin() + static_cast<std::ptrdiff_t>(read), records.end());
}

bool AppendSettingRecord(const SettingRecord& record, std::string& bytes) {
  const auto& v = record.Values;
  return AppendSettingRecord(record.Key, {&v[0], &v[1], &v[2], &v[3], &v[4]}, bytes);
}

bool AppendSettingRecord(std::wstring_view key, const std::array<const SettingValue*, 5>& values,
                         std::string& bytes) {
  const std::size_t start = bytes.size();
  bool written = !key.empty() && AppendQuoted(key, bytes);
  for (std::size_t k = 0; written && k < values.size(); ++k) {
    bytes += ',';
    written = values[k]->AppendTo(bytes);
  }
  if (!written) {
    bytes.resize(start);
    return false;
  }
  bytes += "\r\n";
  return true;
}

std::string FormatSettingRecords(const std::vector<SettingRecord>& records) {
  std::string out;
  out.reserve(records.size() * 64);  // about a line's length: one block rather than many
  for (const SettingRecord& r : records) AppendSettingRecord(r, out);
  return out;
}

}  // namespace tk
