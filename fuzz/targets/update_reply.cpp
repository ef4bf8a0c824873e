// The web site's replies to the update check: any bytes read without fault; a version read is
// three numbers 0-9999 that read back the same when written; the news text comes out with
// every line end CR LF and no NUL, and stays so when normalised again.
#include "FuzzText.h"
#include "commands/VersionReply.h"

using varnello::VersionReply;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(fuzz::Bytes(data, size));
  const VersionReply reply = varnello::ReadVersionReply(bytes);
  for (bool manual : {false, true})
    (void)varnello::JudgeReply(reply, {1, 0, 0}, 100000000.0, manual);
  if (reply.What == VersionReply::Kind::Version) {
    const auto& v = reply.Version;
    for (int part : {v.Major, v.Minor, v.Revision})
      fuzz::Check(part >= 0 && part <= 9999, "a version part is 0-9999", bytes);
    const std::string text = std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." +
                             std::to_string(v.Revision);
    const VersionReply again = varnello::ReadVersionReply(text);
    fuzz::Check(again.What == VersionReply::Kind::Version && again.Version == v,
                "a version written reads back", text);
  }
  const std::wstring news = varnello::NormaliseLineEnds(tk::DecodeText(bytes));
  for (std::size_t i = 0; i < news.size(); ++i) {
    fuzz::Check(news[i] != L'\0', "the news holds no NUL");
    if (news[i] == L'\r')
      fuzz::Check(i + 1 < news.size() && news[i + 1] == L'\n', "a CR is followed by LF",
                  fuzz::Shown(news));
    if (news[i] == L'\n')
      fuzz::Check(i > 0 && news[i - 1] == L'\r', "a LF follows a CR", fuzz::Shown(news));
  }
  fuzz::Check(varnello::NormaliseLineEnds(news) == news, "normalised news stays as it is");
  return 0;
}
