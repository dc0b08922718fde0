#include <UT/UT_ParallelUtil.h>
#include <UT/UT_Thread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "../internal/UT_HostState.h"
#include "host/standin/threads.h"

namespace {

std::atomic<int> thread_limit{0};
std::atomic<std::uint64_t> write_epoch{1};
std::atomic<std::uint32_t> next_ordinal{1};
std::atomic<std::uint64_t> host_nanoseconds{0};
thread_local int host_depth = 0;
// While a thread runs a piece of a parallel loop, its host time goes to the loop's count.
thread_local std::atomic<std::uint64_t>* piece_host_ns = nullptr;

void addHostTime(std::uint64_t ns) {
  (piece_host_ns ? *piece_host_ns : host_nanoseconds).fetch_add(ns, std::memory_order_relaxed);
}

std::uint64_t nowNs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// The host's worker threads, started on first use and kept for the life of the library. One
// loop uses them at a time; a loop started while another runs (from another thread, or from
// inside a piece) runs its pieces on its own thread.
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
    open_ = threads - 1;
    ++round_;
    lock.unlock();
    wake_.notify_all();
    lock.lock();
    runTasks(lock);
    done_.wait(lock, [&] { return busy_ == 0; });
    return true;
  }

 private:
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
      wake_.wait(lock, [&] { return stopping_ || (round_ != seen && next_ < tasks_ && open_ > 0); });
      if (stopping_) return;
      seen = round_;
      --open_;
      ++busy_;
      runTasks(lock);
      if (--busy_ == 0) done_.notify_all();
    }
  }

  std::mutex call_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> workers_;
  void (*task_)(void*, std::size_t) = nullptr;
  void* context_ = nullptr;
  std::size_t tasks_ = 0;
  std::size_t next_ = 0;
  std::size_t open_ = 0;  // workers that may still join the current loop
  std::size_t busy_ = 0;
  std::uint64_t round_ = 0;
  bool stopping_ = false;
};

UT_Workers& workers() {
  static UT_Workers instance;
  return instance;
}

}  // namespace

int UT_Thread::getNumProcessors() {
  const int limit = thread_limit.load(std::memory_order_relaxed);
  return limit > 0 ? limit : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::size_t UTparallelPieces(int subscribe_ratio) {
  return static_cast<std::size_t>(UT_Thread::getNumProcessors()) * static_cast<std::size_t>(std::max(1, subscribe_ratio));
}

// A loop's share of its wall time that is the host's: the time its pieces spent in the host's
// calls over all the time they ran, on whatever threads.
struct TimedLoop {
  void (*task)(void*, std::size_t);
  void* context;
  std::atomic<std::uint64_t> host_ns{0};
  std::atomic<std::uint64_t> piece_ns{0};
};

void runTimedPiece(void* loop_context, std::size_t t) {
  auto& loop = *static_cast<TimedLoop*>(loop_context);
  std::atomic<std::uint64_t>* const outer = piece_host_ns;
  const int depth = host_depth;
  piece_host_ns = &loop.host_ns;
  host_depth = 0;
  const std::uint64_t start = nowNs();
  loop.task(loop.context, t);
  loop.piece_ns.fetch_add(nowNs() - start, std::memory_order_relaxed);
  host_depth = depth;
  piece_host_ns = outer;
}

void UTrunParallelTasks(std::size_t tasks, void (*task)(void*, std::size_t), void* context) {
  write_epoch.fetch_add(1, std::memory_order_acq_rel);
  // Inside a host call the whole loop is the host's.
  const bool in_host_call = host_depth > 0;
  TimedLoop loop{task, context};
  const std::uint64_t start = nowNs();
  const auto threads = static_cast<unsigned>(
      std::min<std::size_t>(tasks, static_cast<std::size_t>(UT_Thread::getNumProcessors())));
  if (threads <= 1 || !workers().tryRun(threads, tasks, runTimedPiece, &loop)) {
    for (std::size_t t = 0; t < tasks; ++t) runTimedPiece(&loop, t);
  }
  const std::uint64_t wall = nowNs() - start;
  const std::uint64_t pieces = loop.piece_ns.load();
  if (!in_host_call && pieces > 0) {
    addHostTime(static_cast<std::uint64_t>(static_cast<double>(wall) * static_cast<double>(loop.host_ns.load()) /
                                           static_cast<double>(pieces)));
  }
  write_epoch.fetch_add(1, std::memory_order_acq_rel);
}

std::uint64_t UTwriteEpoch() { return write_epoch.load(std::memory_order_acquire); }

std::uint32_t UTthreadOrdinal() {
  thread_local const std::uint32_t ordinal = next_ordinal.fetch_add(1, std::memory_order_relaxed);
  return ordinal;
}

UT_HostCall::UT_HostCall() : outermost_(host_depth++ == 0) {
  if (outermost_) start_ = std::chrono::steady_clock::now();
}

UT_HostCall::~UT_HostCall() {
  --host_depth;
  if (!outermost_) return;
  const auto spent = std::chrono::steady_clock::now() - start_;
  addHostTime(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()));
}

void standin::setThreadLimit(int threads) { thread_limit.store(threads > 0 ? threads : 0, std::memory_order_relaxed); }

std::uint64_t standin::hostNanoseconds() { return host_nanoseconds.load(std::memory_order_relaxed); }
