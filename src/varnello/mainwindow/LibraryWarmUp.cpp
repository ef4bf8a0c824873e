#include "mainwindow/LibraryWarmUp.h"

#include <objbase.h>
#include <shellapi.h>

#include <system_error>

namespace varnello {

LibraryWarmUp::LibraryWarmUp(std::vector<std::wstring> libraries)
    : libraries_(std::move(libraries)) {
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    done_ = true;  // no thread: each library loads on its first call
  }
}

LibraryWarmUp::~LibraryWarmUp() {
  if (thread_.joinable()) thread_.join();
  for (auto m = modules_.rbegin(); m != modules_.rend(); ++m) FreeLibrary(*m);
}

void LibraryWarmUp::Run() {
  for (const std::wstring& library : libraries_)
    if (HMODULE m = LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))
      modules_.push_back(m);
  // The shell builds its file-type and icon tables on its first question about a file (50 to
  // 90 ms under Wine); the first folder read would otherwise pay it in the loading tick.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  SHFILEINFOW info{};
  SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                 SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_TYPENAME);
  if (SUCCEEDED(com)) CoUninitialize();
  done_.store(true, std::memory_order_release);
}

}  // namespace varnello
