#pragma once
// One thread that runs the jobs handed to it, one at a time, kept from the first job until its
// owner goes: under Wine a thread's start and its end each cost about a millisecond, more than
// a short job saves.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zenlo {

class WorkerThread {
 public:
  WorkerThread() = default;
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Hands the job to the thread once the one before has finished. False when no thread could
  // be had: the caller then runs the job itself.
  bool Run(std::function<void()> job);
  // Returns once the job handed over last has finished.
  void Wait();

 private:
  void Loop();

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;
  bool busy_ = false;
  bool stopping_ = false;
};

}  // namespace zenlo
