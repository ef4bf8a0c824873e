// The pooled work a records file writes its commits on: each job runs away from the caller, in
// the order handed over, and is finished when Wait or the owner's end returns.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <vector>

#include "listing/model/PooledWork.h"

namespace {

using zenlo::PooledWork;

TEST(PooledWork, RunsEachJobAwayFromTheCallerInTurnAndWaitEndsAfterIt) {
  PooledWork work;
  const DWORD caller = GetCurrentThreadId();
  std::vector<DWORD> ranOn;
  std::vector<int> order;
  for (int job = 0; job < 5; ++job) {
    // Run waits for the job before: the lists are never touched by two threads at once.
    ASSERT_TRUE(work.Run([&, job] {
      Sleep(job == 0 ? 50 : 0);  // a slow first job must still end before the second begins
      ranOn.push_back(GetCurrentThreadId());
      order.push_back(job);
    }));
  }
  work.Wait();
  ASSERT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  for (DWORD id : ranOn) EXPECT_NE(id, caller);
}

TEST(PooledWork, ItsEndWaitsForTheJobUnderWay) {
  std::atomic<bool> finished{false};
  {
    PooledWork work;
    ASSERT_TRUE(work.Run([&] {
      Sleep(100);
      finished = true;
    }));
  }
  EXPECT_TRUE(finished);
}

}  // namespace
