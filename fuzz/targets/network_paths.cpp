// The network path classifier: any text without fault, and a trailing "\" makes no difference
// to the levels a path names.
#include "FuzzText.h"
#include "listing/model/NetworkPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring path = fuzz::Text(fuzz::Bytes(data, size));
  (void)zenlo::NetworkObjectType(path);
  (void)zenlo::IsComputerPath(path);
  (void)zenlo::IsDomainPath(path);
  (void)zenlo::IsNetworkPath(path);
  (void)zenlo::IsProviderNeverListed(path);
  const auto segments = zenlo::NetworkPathSegments(path);
  if (path.empty() || path.back() == L'\\') return 0;
  const std::wstring closed = path + L"\\";
  const std::string shown = fuzz::Shown(path);
  for (zenlo::sTypes level : {zenlo::sNetwork, zenlo::sDomain, zenlo::sComputer})
    fuzz::Check(zenlo::SplitNetworkPath(path, level) == zenlo::SplitNetworkPath(closed, level),
                "a trailing backslash leaves the level's name", shown);
  fuzz::Check(zenlo::NetworkPathSegments(closed) == segments,
              "a trailing backslash leaves the segments", shown);
  return 0;
}
