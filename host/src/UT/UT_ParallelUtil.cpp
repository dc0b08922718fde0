#include "UT_ParallelUtil.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Worker threads kept for the life of the library. A call hands out its tasks one at a time
// under the lock; the caller takes tasks too and returns once none is left and no worker is
// still running one.
class UT_Workers {
 public:
  UT_Workers() = default;
  UT_Workers(const UT_Workers&) = delete;
  UT_Workers& operator=(const UT_Workers&) = delete;
  ~UT_Workers() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  bool tryRun(unsigned threads, std::size_t tasks, void (*task)(void*, std::size_t), void* context) {
    const std::unique_lock call(call_, std::try_to_lock);
    if (!call.owns_lock()) return false;
    std::unique_lock lock(mutex_);
    try {
      while (workers_.size() + 1 < threads) workers_.emplace_back([this] { serve(); });
    } catch (const std::exception&) {
      // Fewer workers than asked for: those there are and the caller run the tasks.
    }
    task_ = task;
    context_ = context;
    tasks_ = tasks;
    next_ = 0;
    ++round_;
    lock.unlock();
    wake_.notify_all();
    lock.lock();
    runTasks(lock);
    done_.wait(lock, [&] { return busy_ == 0; });
    return true;
  }

 private:
  // Runs tasks of the current call until none is left; `lock` is held on entry and exit.
  void runTasks(std::unique_lock<std::mutex>& lock) {
    while (next_ < tasks_) {
      const std::size_t t = next_++;
      lock.unlock();
      task_(context_, t);
      lock.lock();
    }
  }

  void serve() {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || (round_ != seen && next_ < tasks_); });
      if (stopping_) return;
      seen = round_;
      ++busy_;
      runTasks(lock);
      if (--busy_ == 0) done_.notify_all();
    }
  }

  std::mutex call_;  // held by the call the workers serve
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> workers_;
  void (*task_)(void*, std::size_t) = nullptr;
  void* context_ = nullptr;
  std::size_t tasks_ = 0;
  std::size_t next_ = 0;
  std::size_t busy_ = 0;  // workers running tasks of the current call
  std::uint64_t round_ = 0;
  bool stopping_ = false;
};

UT_Workers& workers() {
  static UT_Workers instance;
  return instance;
}

}  // namespace

unsigned UTparallelThreads(std::size_t bytes) {
  return bytes < UT_PARALLEL_MIN_BYTES ? 1 : std::max(1u, std::thread::hardware_concurrency());
}

void UTrunTasks(std::size_t tasks, void (*task)(void*, std::size_t), void* context) {
  const auto threads = static_cast<unsigned>(std::min<std::size_t>(tasks, std::thread::hardware_concurrency()));
  if (threads > 1 && workers().tryRun(threads, tasks, task, context)) return;
  for (std::size_t t = 0; t < tasks; ++t) task(context, t);
}
