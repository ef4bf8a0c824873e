#include "listing/model/WorkerThread.h"

#include <system_error>
#include <utility>

namespace zenlo {

WorkerThread::~WorkerThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();  // after the job under way, if any
}

bool WorkerThread::Run(std::function<void()> job) {
  Wait();
  if (!thread_.joinable()) try {
      thread_ = std::thread([this] { Loop(); });
    } catch (const std::system_error&) {
      return false;
    }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = std::move(job);
    busy_ = true;
  }
  changed_.notify_all();
  return true;
}

void WorkerThread::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
}

void WorkerThread::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    if (busy_) {
      std::function<void()> job = std::move(job_);
      lock.unlock();
      job();  // the job keeps its own failures: nothing may leave this thread
      job = nullptr;
      lock.lock();
      busy_ = false;
      changed_.notify_all();
    } else {
      return;  // stopping, with nothing left to run
    }
  }
}

}  // namespace zenlo
