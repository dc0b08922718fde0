#include "common/src/parallel.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace common {

namespace {

std::atomic<unsigned> forced_threads{0};
std::atomic<unsigned> thread_limit{0};

// Helper threads kept between calls, so that a call does not pay for starting threads. They
// are started by the first call that needs them, wait between calls, and are joined when the
// process ends or the library is unloaded. One caller uses them at a time.
class HelperPool {
 public:
  HelperPool() = default;
  HelperPool(const HelperPool&) = delete;
  HelperPool& operator=(const HelperPool&) = delete;
  ~HelperPool() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  // Runs `work` on the calling thread and on up to `helpers` helper threads, and returns once
  // every run of it has returned; false, with nothing run, when another caller (or a task of
  // this one) holds the pool.
  template <class Work>
  bool try_run(unsigned helpers, const Work& work) {
    if (in_use_.exchange(true, std::memory_order_acquire)) return false;
    std::unique_lock lock(mutex_);
    try {
      while (threads_.size() < helpers) threads_.emplace_back([this] { serve(); });
    } catch (const std::exception&) {
      // Fewer helpers than asked for: those there are and this thread do all the tasks.
    }
    job_ = [](const void* w) { (*static_cast<const Work*>(w))(); };
    job_arg_ = &work;
    open_ = std::min<std::size_t>(helpers, threads_.size());
    joined_ = 0;
    ++generation_;
    lock.unlock();
    wake_.notify_all();
    work();
    lock.lock();
    // The tasks are all taken: helpers that have not joined yet are not waited for.
    open_ = joined_;
    done_.wait(lock, [&] { return finished_ == joined_; });
    finished_ = 0;
    lock.unlock();
    in_use_.store(false, std::memory_order_release);
    return true;
  }

 private:
  void serve() {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && joined_ < open_); });
      if (stopping_) return;
      seen = generation_;
      ++joined_;
      void (*job)(const void*) = job_;
      const void* arg = job_arg_;
      lock.unlock();
      job(arg);
      lock.lock();
      if (++finished_ == joined_) done_.notify_one();
    }
  }

  std::atomic<bool> in_use_{false};  // set by the caller the helpers serve
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> threads_;
  void (*job_)(const void*) = nullptr;
  const void* job_arg_ = nullptr;
  std::uint64_t generation_ = 0;
  std::size_t open_ = 0;      // helpers that may join the current call
  std::size_t joined_ = 0;    // helpers that joined it
  std::size_t finished_ = 0;  // helpers of it that are done
  bool stopping_ = false;
};

HelperPool& helper_pool() {
  static HelperPool pool;
  return pool;
}

}  // namespace

unsigned parallel_threads(std::size_t tasks, std::size_t bytes) {
  const unsigned forced = forced_threads.load(std::memory_order_relaxed);
  std::size_t limit =
      forced != 0 ? forced : (bytes < kParallelMinBytes ? 1 : std::max(1u, std::thread::hardware_concurrency()));
  if (const unsigned cap = thread_limit.load(std::memory_order_relaxed); cap != 0) limit = std::min<std::size_t>(limit, cap);
  return static_cast<unsigned>(std::max<std::size_t>(1, std::min(tasks, limit)));
}

void set_parallel_threads(unsigned threads) { forced_threads.store(threads, std::memory_order_relaxed); }

void set_thread_limit(unsigned threads) { thread_limit.store(threads, std::memory_order_relaxed); }

namespace {

// The first position at or after `from`, below `size`, that search(begin, end) finds in
// [begin, end) (npos for none): past its first kParallelMinBytes, the range is searched in
// windows that grow, each in runs on several threads.
template <class Search>
std::size_t find_in_windows(std::size_t size, std::size_t from, const Search& search) {
  constexpr std::size_t kRun = std::size_t{1} << 20;
  if (from >= size) return std::string_view::npos;
  std::size_t at = std::min(size, from + kParallelMinBytes);
  const std::size_t first = search(from, at);
  if (first != std::string_view::npos) return first;
  std::vector<std::size_t> found;
  for (std::size_t window = 16 * kRun; at < size; window *= 4) {
    const std::size_t end = std::min(size, at + window);
    const std::size_t runs = (end - at + kRun - 1) / kRun;
    found.assign(runs, std::string_view::npos);
    parallel_for(runs, end - at, [&](std::size_t r) {
      const std::size_t begin = at + r * kRun;
      found[r] = search(begin, std::min(end, begin + kRun));
    });
    for (const std::size_t f : found) {
      if (f != std::string_view::npos) return f;
    }
    at = end;
  }
  return std::string_view::npos;
}

}  // namespace

std::size_t parallel_find(std::string_view text, char c, std::size_t from) {
  return find_in_windows(text.size(), from, [&](std::size_t begin, std::size_t end) {
    const void* p = std::memchr(text.data() + begin, c, end - begin);
    return p ? static_cast<std::size_t>(static_cast<const char*>(p) - text.data()) : std::string_view::npos;
  });
}

namespace detail {

void run_parallel(std::size_t tasks, unsigned threads, void (*call)(void*, std::size_t), void* f) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex error_mutex;
  std::exception_ptr error;
  const auto work = [&] {
    for (std::size_t i; !failed.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < tasks;) {
      try {
        call(f, i);
      } catch (...) {
        const std::lock_guard lock(error_mutex);
        if (!error) error = std::current_exception();
        failed.store(true, std::memory_order_relaxed);
      }
    }
  };
  if (!helper_pool().try_run(threads - 1, work)) {
    // The pool serves another call: threads of this call's own.
    std::vector<std::jthread> helpers;
    try {
      helpers.reserve(threads - 1);
      for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    } catch (const std::exception&) {
      // Fewer threads than asked for: the ones started and this one do all the tasks.
    }
    work();
  }  // the helpers are joined here
  if (error) std::rethrow_exception(error);
}

}  // namespace detail

}  // namespace common
