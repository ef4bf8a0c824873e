// Skin files: any bytes read without fault, only colours are taken, and a skin written with
// what was read reads back as the same 28 colours.
#include <algorithm>
#include <array>
#include <cstring>

#include "FuzzText.h"
#include "settings/SkinFileText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& keys = varnello::SkinFileKeys();
  // Each of the 28 slots starts with its own value k * 0x10101 (slot 1 is 0x010101, slot 2 is
  // 0x020202), so a colour the input leaves out still has a known value to compare.
  std::array<std::uint32_t, 28> values{};
  for (std::size_t k = 0; k < values.size(); ++k)
    values[k] = static_cast<std::uint32_t>(k * 0x10101);
  for (const varnello::SkinColourRecord& r : varnello::ReadSkinColours(fuzz::Bytes(data, size))) {
    const auto key = std::find(keys.begin(), keys.end(), r.Key);
    fuzz::Check(key != keys.end(), "a colour taken has one of the skin's keys");
    fuzz::Check(varnello::IsSkinColourValue(static_cast<std::int32_t>(r.Value)),
                "a colour taken is a colour", std::to_string(r.Value));
    // The key's place in SkinFileKeys picks the slot; a later record with the same key overwrites
    // an earlier one.
    values[static_cast<std::size_t>(key - keys.begin())] = r.Value;
  }
  const std::string written = tk::FormatSettingRecords(varnello::SkinFileRecords(values));
  const auto again = varnello::ReadSkinColours(written);
  // The written skin must give back all 28 colours, in the order of SkinFileKeys, each with its
  // slot's value.
  fuzz::Check(again.size() == values.size(), "a written skin holds 28 colours", written);
  for (std::size_t k = 0; k < values.size(); ++k) {
    fuzz::Check(std::wcscmp(again[k].Key, keys[k]) == 0 && again[k].Value == values[k],
                "a written skin reads back as its colours", written);
  }
  return 0;
}
