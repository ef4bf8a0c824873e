// The settings records (user.usr and skins): any bytes read without fault, and every record
// read is written and read back as the same record. An input that starts with NUL instead
// describes one record to write: the line written reads back as that record, its numbers in
// plain decimal.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>

#include "FuzzText.h"
#include "toolkit/SettingRecords.h"

using tk::SettingRecord;
using tk::SettingValue;

namespace {

// Whole and Real are both numbers here, so the two kinds are compared by value rather than by
// kind.
bool IsNumber(const SettingValue& v) {
  return v.GetKind() == SettingValue::Kind::Whole || v.GetKind() == SettingValue::Kind::Real;
}

// A real written without a point or exponent ("123456") reads back as a whole number.
bool SameValue(const SettingValue& a, const SettingValue& b) {
  // Two numbers match when their AsReal values are equal: Whole 5 and Real 5.0 are the same.
  if (IsNumber(a) && IsNumber(b)) return a.AsReal() == b.AsReal();
  return a == b;
}

std::string Describe(const SettingRecord& r) {
  std::string out = fuzz::Shown(r.Key);
  for (const SettingValue& v : r.Values)
    out += " | " + std::to_string(static_cast<int>(v.GetKind())) + ":" +
           fuzz::Shown(v.Format().value_or(L"<none>"));
  return out;
}

// Walks a's values by index and reads b's at the same index, so both records are expected to hold
// as many values; the keys must match exactly.
void CheckSame(const SettingRecord& a, const SettingRecord& b, const char* property) {
  bool same = a.Key == b.Key;
  for (std::size_t k = 0; k < a.Values.size(); ++k)
    same = same && SameValue(a.Values[k], b.Values[k]);
  fuzz::Check(same, property, Describe(a) + "\n" + Describe(b));
}

// Each conversion is called on each value only to exercise it; the results are dropped.
void UseConversions(const SettingRecord& r) {
  for (const SettingValue& v : r.Values) {
    (void)v.AsTruth();
    (void)v.AsWhole();
    (void)v.AsShort();
    (void)v.AsReal();
    (void)v.AsText();
  }
}

// Up to 40 raw 16-bit units, NUL and lone surrogates included; once the provider runs out the
// string stops short.
std::wstring Units(FuzzedDataProvider& in) {
  std::wstring s;
  const auto n = in.ConsumeIntegralInRange<std::size_t>(0, 40);
  for (std::size_t i = 0; i < n && in.remaining_bytes() > 0; ++i)
    s += static_cast<wchar_t>(in.ConsumeIntegral<std::uint16_t>());
  return s;
}

void OneRecord(FuzzedDataProvider& in) {
  SettingRecord record;
  record.Key = Units(in);
  for (SettingValue& v : record.Values) {
    // Choices 0-4 pick null, empty, text, whole and real; 5 gives a truth value.
    switch (in.ConsumeIntegralInRange(0, 5)) {
      case 0: v = SettingValue::Null(); break;
      case 1: v = SettingValue::Empty(); break;
      case 2: v = SettingValue::Text(Units(in)); break;
      case 3: v = SettingValue::Whole(in.ConsumeIntegral<std::int64_t>()); break;
      case 4: v = SettingValue::Real(in.ConsumeFloatingPoint<double>()); break;
      default: v = SettingValue::Truth(in.ConsumeBool()); break;
    }
  }
  UseConversions(record);
  const auto line = tk::FormatSettingLine(record);
  // A record FormatSettingLine will not write is not a failure; the check simply ends.
  if (!line) return;
  for (const SettingValue& v : record.Values)
    if (IsNumber(v)) {
      const std::wstring field = v.Format().value_or(L"");
      // Only digits, '-' and '.' may appear, so no exponent: a real of 1e20 must come out as all
      // 21 digits.
      fuzz::Check(field.find_first_not_of(L"-0123456789.") == std::wstring::npos,
                  "a number is written in plain decimal", fuzz::Shown(field));
    }
  const auto read = tk::ParseSettingLine(*line);
  fuzz::Check(read.has_value(), "a written record reads back", fuzz::Shown(*line));
  CheckSame(record, *read, "a written record reads back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A first byte of 0 selects the one-record mode; the provider is given the bytes after it, so
  // that NUL is not read as data.
  if (size > 0 && data[0] == 0) {
    FuzzedDataProvider in(data + 1, size - 1);
    OneRecord(in);
    return 0;
  }
  // The whole input is read as a settings file, written back, and read again; the counts must
  // agree and the records must pair up in order.
  const auto records = tk::ParseSettingRecords(fuzz::Bytes(data, size));
  for (const SettingRecord& r : records) UseConversions(r);
  const std::string written = tk::FormatSettingRecords(records);
  const auto again = tk::ParseSettingRecords(written);
  fuzz::Check(again.size() == records.size(), "every record read is written back",
              std::to_string(records.size()) + " read, " + std::to_string(again.size()) +
                  " after writing:\n" + written);
  for (std::size_t i = 0; i < records.size(); ++i)
    CheckSame(records[i], again[i], "a record written reads back as itself");
  return 0;
}
