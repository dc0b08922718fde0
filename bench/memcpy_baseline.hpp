// The baseline every benchmark here is read against: a plain copy of the same bytes.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace bench {

inline void memcpy_baseline(benchmark::State& state, const std::vector<std::uint8_t>& in) {
  std::vector<std::uint8_t> out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

// Bytes a second of a plain copy of `size` bytes: the best of a few copies into memory the
// first one faulted in.
inline double memcpy_rate(std::size_t size) {
  const std::vector<std::uint8_t> in(size, 1);
  std::vector<std::uint8_t> out(size);
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 6; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(out.data(), in.data(), size);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (i > 0) best = std::min(best, took.count());
  }
  return static_cast<double>(size) / best;
}

// Times the rounds of a benchmark's loop on the wall clock, to read them against a plain copy.
class CopyRatio {
 public:
  // `bytes` a round, against a copy of as many bytes.
  explicit CopyRatio(std::size_t bytes) : bytes_(bytes), copy_rate_(memcpy_rate(bytes)) {}

  void start() { start_ = std::chrono::steady_clock::now(); }
  // Leaves the time until resume() out, as state.PauseTiming() does.
  void pause() { took_ += std::chrono::steady_clock::now() - start_; }
  void resume() { start(); }
  // Counts the rounds since start() as bytes a second, and as "vs_memcpy", their rate over the
  // copy's.
  void stop(benchmark::State& state) const {
    const std::chrono::duration<double> took = took_ + (std::chrono::steady_clock::now() - start_);
    const double done = static_cast<double>(state.iterations()) * static_cast<double>(bytes_);
    state.SetBytesProcessed(static_cast<std::int64_t>(done));
    state.counters["vs_memcpy"] = done / took.count() / copy_rate_;
  }

 private:
  std::size_t bytes_;
  double copy_rate_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::duration took_{};
};

}  // namespace bench
