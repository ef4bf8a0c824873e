#pragma once
// A main window whose file operation runs from list 100 into list 101, as a paste or drop does.
#include <string>
#include <vector>

#include "FolderSnapshot.h"
#include "MasterFixture.h"

namespace vtest {

class FileOperationTest : public MasterTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartUp()); }
  void Operate(const std::wstring& operation, const std::vector<std::wstring>& sources,
               const std::wstring& destination) {
    std::wstring word = operation, folder = destination;
    short destIndex = 101;
    bool refreshChild = false;
    master->FileOperate(word, 100, destIndex, folder, refreshChild, Specs(sources));
  }
};

}  // namespace vtest
