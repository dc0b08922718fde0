#pragma once
// Loops over large ranges on several threads, as the host's own array code runs them.

#include <algorithm>
#include <cstddef>

// Below this many bytes of work a loop runs on the calling thread.
inline constexpr std::size_t UT_PARALLEL_MIN_BYTES = std::size_t{4} << 20;

// The threads a loop that moves `bytes` runs on: the machine's, or one for a small loop.
unsigned UTparallelThreads(std::size_t bytes);

// Runs task(context, t) once for each t below `tasks`, on the calling thread and the
// stand-in's worker threads (started once, on first use); returns once every task has run.
// While another caller uses the workers, the calling thread runs every task itself. A task
// must not throw.
void UTrunTasks(std::size_t tasks, void (*task)(void* context, std::size_t t), void* context);

// Calls body(begin, end) over consecutive ranges that cover [0, n) once, on several threads
// when the loop moves at least UT_PARALLEL_MIN_BYTES; `body` must not throw. The ranges
// depend on n and the thread count only; what a body writes must depend on its range alone.
template <class Body>
void UTparallelForRange(std::size_t n, std::size_t bytes, const Body& body) {
  if (n == 0) return;
  const std::size_t ranges = std::min<std::size_t>(UTparallelThreads(bytes), n);
  if (ranges <= 1) {
    body(std::size_t{0}, n);
    return;
  }
  struct Loop {
    const Body* body;
    std::size_t n, step;
  } loop{&body, n, (n + ranges - 1) / ranges};
  UTrunTasks(ranges, [](void* context, std::size_t t) {
    const Loop& l = *static_cast<const Loop*>(context);
    const std::size_t begin = std::min(l.n, t * l.step);
    (*l.body)(begin, std::min(l.n, begin + l.step));
  }, &loop);
}
