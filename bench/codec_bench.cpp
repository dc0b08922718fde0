// Base64 decoding against a memory copy of the decoded bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "common/src/parallel.hpp"
#include "memcpy_baseline.hpp"
#include "vtk/src/codec/base64.hpp"

namespace {

constexpr std::size_t kBytes = 16 << 20;

const std::vector<std::uint8_t>& payload() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> b(kBytes);
    std::mt19937_64 rng(1);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    return b;
  }();
  return bytes;
}

void BM_MemcpyBaseline(benchmark::State& state) { bench::memcpy_baseline(state, payload()); }
BENCHMARK(BM_MemcpyBaseline);

// The argument is the thread count: 0 as the library picks it, 1 for one thread; rates are
// counted in wall time, as the work is spread over threads.
void BM_Base64Decode(benchmark::State& state) {
  common::set_parallel_threads(static_cast<unsigned>(state.range(0)));
  const std::string text = skelda::codec::base64_encode(payload());
  std::vector<std::uint8_t> out;
  out.reserve(payload().size() + 1);
  for (auto _ : state) {
    out.clear();
    auto r = skelda::codec::base64_decode_append(text, out);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(out.data());
  }
  common::set_parallel_threads(0);
  // Counted in decoded bytes, so the rate compares with the copy above.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload().size()));
}
BENCHMARK(BM_Base64Decode)->ArgName("threads")->Arg(0)->Arg(1)->UseRealTime();

void BM_Base64Encode(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    skelda::codec::base64_encode_append(payload(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload().size()));
}
BENCHMARK(BM_Base64Encode);

}  // namespace

BENCHMARK_MAIN();
