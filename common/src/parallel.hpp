#pragma once
// Independent tasks on a few standard-library threads, for work large enough to pay for them.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>

namespace common {

// Work of fewer bytes than this runs on the calling thread.
inline constexpr std::size_t kParallelMinBytes = std::size_t{1} << 20;

// The threads parallel_for uses for `tasks` tasks over `bytes` bytes of work: one for fewer
// than two tasks or fewer than kParallelMinBytes bytes, else at most the task count and
// std::thread::hardware_concurrency(). A count set by set_parallel_threads is used instead
// whatever the size of the work (at most the task count); a limit set by set_thread_limit caps
// both.
unsigned parallel_threads(std::size_t tasks, std::size_t bytes);

// Makes every later parallel_for use `threads` threads (at most its task count); 0 restores
// the default. For tests, which compare one thread with many.
void set_parallel_threads(unsigned threads);

// Caps the threads every later parallel_for uses at `threads`, whatever the two rules above
// ask for: the host's limit, which the plug-in hands on at each call. 0 lifts the cap.
void set_thread_limit(unsigned threads);

namespace detail {
void run_parallel(std::size_t tasks, unsigned threads, void (*call)(void*, std::size_t), void* f);
}  // namespace detail

// Calls f(i) once for each i in [0, tasks), spread over parallel_threads(tasks, bytes)
// threads, the calling one among them; the helpers are kept, idle, for later calls, and none
// is still at work on this call when it returns. The first exception a
// call throws is thrown here once every thread has stopped (the tasks not yet started are
// then skipped). Calls must not share writable state without their own synchronisation.
template <class F>
void parallel_for(std::size_t tasks, std::size_t bytes, F&& f) {
  const unsigned threads = parallel_threads(tasks, bytes);
  if (threads <= 1) {
    for (std::size_t i = 0; i < tasks; ++i) f(i);
    return;
  }
  using Fn = std::remove_reference_t<F>;
  detail::run_parallel(
      tasks, threads, [](void* fn, std::size_t i) { (*static_cast<Fn*>(fn))(i); },
      const_cast<void*>(static_cast<const void*>(std::addressof(f))));
}

// Calls f(begin, end) once for each run of `run` consecutive indices of [0, n) (the last one
// shorter), as parallel_for calls its tasks; `bytes` is the bytes the runs touch.
template <class F>
void parallel_runs(std::size_t n, std::size_t run, std::size_t bytes, F&& f) {
  parallel_for((n + run - 1) / run, bytes, [&](std::size_t r) { f(r * run, std::min(n, (r + 1) * run)); });
}

// Whether pred(i) holds for every i in [0, n), `bytes` being the bytes the checks read: a long
// range (a mesh's index lists) is checked in runs on several threads, and the runs not yet
// started after a failure are skipped. Each run is checked whole, without a branch per index.
template <class Pred>
bool parallel_all_of(std::size_t n, std::size_t bytes, Pred&& pred) {
  std::atomic<bool> failed{false};
  parallel_runs(n, std::size_t{1} << 16, bytes, [&](std::size_t begin, std::size_t end) {
    if (failed.load(std::memory_order_relaxed)) return;
    bool all = true;
    for (std::size_t i = begin; i < end; ++i) all &= static_cast<bool>(pred(i));
    if (!all) failed.store(true, std::memory_order_relaxed);
  });
  return !failed.load(std::memory_order_relaxed);
}

// text.find(c, from): past its first kParallelMinBytes, a long text (base64 arrays) is searched
// on several threads, in windows that grow, so that little is read beyond the first `c`.
std::size_t parallel_find(std::string_view text, char c, std::size_t from = 0);

}  // namespace common
