#pragma once
// Runs one job at a time on the system's thread pool. Its threads are kept between jobs (under
// Wine a thread's start and its end each cost about a millisecond, more than a short job saves)
// and belong to no object of ours: nothing waits for a thread when the program ends, when the
// system has already ended every thread but the last.
#include <windows.h>

#include <functional>

namespace zenlo {

class PooledWork {
 public:
  PooledWork();
  ~PooledWork();
  PooledWork(const PooledWork&) = delete;
  PooledWork& operator=(const PooledWork&) = delete;

  // Hands the job over once the one before has finished. False when the pool would not take
  // it: the caller then runs the job itself.
  bool Run(std::function<void()> job);
  // Returns once the job handed over last has finished.
  void Wait();

 private:
  static void CALLBACK RunJob(PTP_CALLBACK_INSTANCE, void* self);

  HANDLE done_;  // set while no job is under way
  std::function<void()> job_;
};

}  // namespace zenlo
