// One attribute of 2^22 float triples (48 MiB) made at the points of a mesh: imported from a
// VTK array, in order and gathered through a reversed index list, and added through the
// bridge's numeric adder, against a memory copy of the same bytes. The mesh is made afresh,
// untimed, after each iteration.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bridge/src/lib/bridge.hpp"
#include "memcpy_baseline.hpp"
#include "mesh/src/io/vtk/import_array.hpp"
#include "mesh/src/mesh/point_cloud.hpp"

namespace {

constexpr std::size_t kPoints = std::size_t{1} << 22;

// The first call fills the array and later calls return the same one. The largest index,
// 12,582,911, is below 2^24, so each index converts to a float exactly.
const std::vector<float>& values() {
  static const std::vector<float> out = [] {
    std::vector<float> v(3 * kPoints);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i) * 0.5f;
    return v;
  }();
  return out;
}

std::int64_t attribute_bytes() { return static_cast<std::int64_t>(3 * kPoints * sizeof(float)); }

polvane::PointCloud points() {
  polvane::PointCloud cloud;
  cloud.vertex_positions.data.resize(kPoints);
  return cloud;
}

// Both import benchmarks run through here: std::nullopt takes the triples in order, while an index
// list gathers them. The list is passed on as a view, so the caller has to keep its storage alive
// until this returns.
void import(benchmark::State& state, polvane::io::IndexList indices) {
  polvane::PointCloud cloud = points();
  for (auto _ : state) {
    const auto r = polvane::io::import_vtk_array<polvane::VertexIndex, std::array<float, 3>>(
        cloud, "velocity", std::span<const float>(values()), indices);
    if (!r) return state.SkipWithError("the import failed");
    benchmark::DoNotOptimize(cloud.vertex_attributes.find("velocity"));
    // The pause covers the release of the old cloud with its attribute as well as the making of
    // the new one, so every iteration starts without "velocity".
    state.PauseTiming();
    cloud = points();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * attribute_bytes());
}

void BM_ImportInOrder(benchmark::State& state) { import(state, std::nullopt); }

void BM_ImportGathered(benchmark::State& state) {
  std::vector<std::uint64_t> reversed(kPoints);
  // Index 0 reads triple 4,194,303 and the last index reads triple 0. Each triple is used exactly
  // once, so as many bytes move as in the in-order run.
  for (std::size_t k = 0; k < kPoints; ++k) reversed[k] = kPoints - 1 - k;
  import(state, std::span<const std::uint64_t>(reversed));
}

void BM_BridgeInsert(benchmark::State& state) {
  const std::vector<double> coords(3 * kPoints, 0.25);
  bridge::PointCloud cloud = bridge::make_pointcloud(coords);
  for (auto _ : state) {
    cloud.add_attrib_f32(bridge::AttribLocation::VERTEX, "velocity", 3, values());
    state.PauseTiming();
    cloud = bridge::make_pointcloud(coords);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * attribute_bytes());
}

void BM_MemcpyBaseline(benchmark::State& state) {
  bench::memcpy_baseline(state, std::vector<std::uint8_t>(static_cast<std::size_t>(attribute_bytes()), 1));
}

}  // namespace

// Rates are taken from wall time, since CPU time of the calling thread would miss work done on
// other threads.
BENCHMARK(BM_ImportInOrder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportGathered)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BridgeInsert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
