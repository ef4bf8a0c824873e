// The tip file: any bytes read without fault; a tip holds no line end, and the tips written
// one a line read back as themselves.
#include "FuzzText.h"
#include "mainwindow/TipFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto tips = varnello::ReadTips(std::string(fuzz::Bytes(data, size)));
  std::wstring text;
  for (const std::wstring& tip : tips) {
    fuzz::Check(tip.find_first_of(L"\r\n") == std::wstring::npos, "a tip holds no line end",
                fuzz::Shown(tip));
    text += tip + L"\r\n";
  }
  const auto again = varnello::ReadTips("\xEF\xBB\xBF" + tk::ToUtf8(text));
  fuzz::Check(again == tips, "tips written one a line read back as themselves", fuzz::Shown(text));
  return 0;
}
