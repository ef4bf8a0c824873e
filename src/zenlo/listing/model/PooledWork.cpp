#include "listing/model/PooledWork.h"

#include <utility>

namespace zenlo {

PooledWork::PooledWork() : done_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}

PooledWork::~PooledWork() {
  Wait();
  if (done_) CloseHandle(done_);
}

bool PooledWork::Run(std::function<void()> job) {
  if (!done_) return false;
  Wait();
  job_ = std::move(job);
  ResetEvent(done_);
  if (TrySubmitThreadpoolCallback(&PooledWork::RunJob, this, nullptr)) return true;
  job_ = nullptr;
  SetEvent(done_);
  return false;
}

void PooledWork::Wait() {
  if (done_) WaitForSingleObject(done_, INFINITE);
}

void CALLBACK PooledWork::RunJob(PTP_CALLBACK_INSTANCE, void* self) {
  auto& work = *static_cast<PooledWork*>(self);
  work.job_();  // the job keeps its own failures: nothing may leave the pool's thread
  work.job_ = nullptr;
  SetEvent(work.done_);  // the last look at the object: its owner may end it now
}

}  // namespace zenlo
