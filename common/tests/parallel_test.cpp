#include "common/src/parallel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Forces the thread count for one test.
struct Threads {
  explicit Threads(unsigned n) { common::set_parallel_threads(n); }
  ~Threads() { common::set_parallel_threads(0); }
};

TEST(ParallelFor, ThreadCounts) {
  const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  EXPECT_EQ(common::parallel_threads(0, 1 << 30), 1u);
  EXPECT_EQ(common::parallel_threads(1, 1 << 30), 1u);
  EXPECT_EQ(common::parallel_threads(100, common::kParallelMinBytes - 1), 1u);
  EXPECT_EQ(common::parallel_threads(2, common::kParallelMinBytes), std::min(2u, hw));
  EXPECT_EQ(common::parallel_threads(100000, std::size_t{1} << 30), hw);
  const Threads forced(5);
  EXPECT_EQ(common::parallel_threads(100, 10), 5u);
  EXPECT_EQ(common::parallel_threads(3, 10), 3u);
  EXPECT_EQ(common::parallel_threads(0, 10), 1u);
}

TEST(ParallelFor, EveryTaskRunsOnce) {
  for (const unsigned threads : {1u, 2u, 7u}) {
    SCOPED_TRACE(threads);
    const Threads forced(threads);
    for (const std::size_t tasks : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
      std::vector<std::atomic<int>> runs(tasks);
      std::mutex m;
      std::set<std::thread::id> ids;
      common::parallel_for(tasks, 0, [&](std::size_t i) {
        runs[i].fetch_add(1);
        const std::lock_guard lock(m);
        ids.insert(std::this_thread::get_id());
      });
      for (std::size_t i = 0; i < tasks; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
      EXPECT_LE(ids.size(), std::max<std::size_t>(1, std::min<std::size_t>(tasks, threads)));
    }
  }
}

// A task's exception reaches the caller once every thread has stopped; later tasks may be
// skipped, and none runs after the call.
TEST(ParallelFor, ExceptionReachesTheCaller) {
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    const Threads forced(threads);
    std::atomic<int> running{0};
    std::atomic<int> after{0};
    bool returned = false;
    try {
      common::parallel_for(200, 0, [&](std::size_t i) {
        running.fetch_add(1);
        if (returned) after.fetch_add(1);
        if (i == 10) throw std::runtime_error("task 10 failed");
        running.fetch_sub(1);
      });
    } catch (const std::runtime_error& e) {
      returned = true;
      EXPECT_STREQ(e.what(), "task 10 failed");
    }
    EXPECT_TRUE(returned);
    EXPECT_EQ(running.load(), 1);  // only the failed task did not finish
    EXPECT_EQ(after.load(), 0);
  }
}

// Helper threads are kept between calls and serve one caller at a time: calls made at once
// from several threads, and calls from inside a task, run on threads of their own; every
// task still runs once, and a call returns only when all of its tasks are done.
TEST(ParallelFor, CallsAtOnceAndFromInsideTasks) {
  const Threads forced(4);
  constexpr int kCallers = 4;
  constexpr int kCalls = 50;
  std::vector<std::atomic<int>> inner_runs(kCallers);
  std::vector<std::thread> callers;
  for (int c = 0; c < kCallers; ++c) {
    callers.emplace_back([&, c] {
      for (int call = 0; call < kCalls; ++call) {
        std::vector<int> done(16, 0);
        common::parallel_for(done.size(), 0, [&](std::size_t i) {
          std::atomic<int> inner{0};
          common::parallel_for(3, 0, [&](std::size_t) { inner.fetch_add(1); });
          EXPECT_EQ(inner.load(), 3);
          inner_runs[c].fetch_add(inner.load());
          done[i] += 1;
        });
        EXPECT_TRUE(std::all_of(done.begin(), done.end(), [](int d) { return d == 1; }));
      }
    });
  }
  for (std::thread& t : callers) t.join();
  for (int c = 0; c < kCallers; ++c) EXPECT_EQ(inner_runs[c].load(), kCalls * 16 * 3);
}

TEST(ParallelRuns, CoverTheRangeOnceInBoundedRuns) {
  for (const unsigned n : {1u, 4u}) {
    const Threads threads(n);
    std::mutex m;
    std::set<std::pair<std::size_t, std::size_t>> runs;
    common::parallel_runs(10, 3, 1 << 30, [&](std::size_t begin, std::size_t end) {
      const std::lock_guard lock(m);
      runs.insert({begin, end});
    });
    EXPECT_EQ(runs, (std::set<std::pair<std::size_t, std::size_t>>{{0, 3}, {3, 6}, {6, 9}, {9, 10}}));
    common::parallel_runs(0, 3, 0, [](std::size_t, std::size_t) { FAIL() << "no run of an empty range"; });
  }
}

// A failure anywhere, the edges of the runs included, is seen on any number of threads.
TEST(ParallelAllOf, SameOnAnyThreads) {
  constexpr std::size_t kRun = std::size_t{1} << 16;
  const std::size_t n = 5 * kRun + 3;
  for (const unsigned threads_n : {1u, 4u}) {
    const Threads threads(threads_n);
    EXPECT_TRUE(common::parallel_all_of(0, 0, [](std::size_t) { return false; }));
    EXPECT_TRUE(common::parallel_all_of(n, n * 64, [](std::size_t) { return true; }));
    for (const std::size_t bad : {std::size_t{0}, kRun - 1, kRun, 3 * kRun + 1, n - 1}) {
      SCOPED_TRACE(bad);
      EXPECT_FALSE(common::parallel_all_of(n, n * 64, [&](std::size_t i) { return i != bad; }));
    }
  }
}

// The first match, as string_view::find gives it: in the serial head, in each growing window
// and at the edges of the runs searched side by side.
TEST(ParallelFind, FirstMatchOnAnyThreads) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  std::string text(40 * kMiB, 'a');
  const std::size_t marks[] = {0, kMiB - 1, kMiB, kMiB + 1, 3 * kMiB, 17 * kMiB - 1, 17 * kMiB, 30 * kMiB + 7,
                               text.size() - 1};
  for (const unsigned n : {1u, 4u, 0u}) {
    const Threads threads(n);
    EXPECT_EQ(common::parallel_find(text, '<'), std::string_view::npos);
    for (const std::size_t at : marks) {
      SCOPED_TRACE(at);
      text[at] = '<';
      text[text.size() - 1] = '<';  // a later match never wins
      EXPECT_EQ(common::parallel_find(text, '<'), at);
      EXPECT_EQ(common::parallel_find(text, '<', at), at);
      EXPECT_EQ(common::parallel_find(text, '<', at + 1), at + 1 == text.size() ? std::string_view::npos : text.size() - 1);
      text[at] = 'a';
      text[text.size() - 1] = 'a';
    }
    EXPECT_EQ(common::parallel_find(text, '<', text.size() + 1), std::string_view::npos);
  }
}

}  // namespace
