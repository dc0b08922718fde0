// The host side of the bridge: a load (a mesh added to a detail) and a save (a mesh built
// from a detail) of 2^20 points, 2^21 triangles and one 32-bit float per point, against a
// memory copy of the flat arrays the bridge hands over (positions as 64-bit floats, topology
// as 64-bit indices, one 32-bit float per point). host_bench measures the same work done
// straight on the stand-in host.

#include <benchmark/benchmark.h>

#include <GU/GU_Detail.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "bridge/src/lib/bridge.hpp"
#include "bridge/src/mesh/host.hpp"
#include "memcpy_baseline.hpp"

namespace {

constexpr std::size_t kPoints = 1 << 20;
constexpr std::size_t kTriangles = 2 * kPoints;

std::vector<double> coords() {
  std::vector<double> out(3 * kPoints);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<double>(i) * 0.25;
  return out;
}

// Counted triangles: 3 and three point indices each.
std::vector<std::uint64_t> triangles() {
  std::vector<std::uint64_t> out;
  out.reserve(4 * kTriangles);
  for (std::size_t t = 0; t < kTriangles; ++t) {
    out.push_back(3);
    for (std::size_t k = 0; k < 3; ++k) out.push_back(((3 * t + k) * 7919) % kPoints);
  }
  return out;
}

template <class Handle>
Handle with_values(Handle mesh) {
  mesh.add_attrib_f32(bridge::AttribLocation::VERTEX, "value", 1, std::vector<float>(kPoints, 1.5f));
  return mesh;
}

const bridge::PolyMesh& polymesh() {
  static const bridge::PolyMesh mesh = with_values(bridge::make_polymesh(coords(), triangles()));
  return mesh;
}

const bridge::UnstructuredMesh& unstructured_mesh() {
  static const bridge::UnstructuredMesh mesh = with_values(bridge::make_unstructured_mesh(
      coords(), triangles(), std::vector<bridge::CellType>(kTriangles, bridge::CellType::Triangle)));
  return mesh;
}

const GU_Detail& detail() {
  static const GU_Detail* d = [] {
    auto* out = new GU_Detail;
    if (!bridge::host::add_polymesh(*out, polymesh())) throw std::runtime_error("the add failed");
    return out;
  }();
  return *d;
}

std::int64_t bridge_bytes() {
  return static_cast<std::int64_t>(3 * kPoints * sizeof(double) + 3 * kTriangles * sizeof(std::uint64_t) +
                                   kPoints * sizeof(float));
}

// A load of `mesh` into a new detail per iteration.
template <class Handle, class Add>
void load(benchmark::State& state, const Handle& mesh, Add&& add) {
  for (auto _ : state) {
    GU_Detail loaded;
    if (!add(loaded, mesh)) return state.SkipWithError("the add failed");
    benchmark::DoNotOptimize(loaded.getNumPrimitives());
  }
  state.SetBytesProcessed(state.iterations() * bridge_bytes());
}

// A save of the loaded detail per iteration.
template <class Build>
void save(benchmark::State& state, Build&& build) {
  const GU_Detail& saved = detail();
  for (auto _ : state) {
    const auto mesh = build(saved);
    benchmark::DoNotOptimize(&mesh);
  }
  state.SetBytesProcessed(state.iterations() * bridge_bytes());
}

void BM_AddPolymesh(benchmark::State& state) {
  const auto add = [](GU_Detail& detail, const bridge::PolyMesh& mesh) {
    return bridge::host::add_polymesh(detail, mesh);
  };
  load(state, polymesh(), add);
}
void BM_AddUnstructuredMesh(benchmark::State& state) {
  const auto add = [](GU_Detail& detail, const bridge::UnstructuredMesh& mesh) {
    return bridge::host::add_unstructured_mesh(detail, mesh);
  };
  load(state, unstructured_mesh(), add);
}
void BM_BuildPolymesh(benchmark::State& state) { save(state, bridge::host::build_polymesh); }
void BM_BuildUnstructuredMesh(benchmark::State& state) { save(state, bridge::host::build_unstructured_mesh); }

void BM_MemcpyBaseline(benchmark::State& state) {
  bench::memcpy_baseline(state, std::vector<std::uint8_t>(static_cast<std::size_t>(bridge_bytes()), 1));
}

BENCHMARK(BM_AddPolymesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddUnstructuredMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPolymesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildUnstructuredMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
