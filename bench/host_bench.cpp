// The stand-in host's bulk paths, as a load and a save through the bridge use them, against a
// memory copy of the flat arrays the bridge hands over (positions as 64-bit floats, topology
// as 64-bit indices, one 32-bit float per point).

#include <benchmark/benchmark.h>

#include <GA/GA_AIFTuple.h>
#include <GA/GA_Handle.h>
#include <GA/GA_Range.h>
#include <GEO/GEO_Face.h>
#include <GEO/GEO_PrimPoly.h>
#include <GU/GU_Detail.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "memcpy_baseline.hpp"

namespace {

// With 2^20 points and 2^21 triangles there are 6,291,456 corners, so point numbers and the
// triangle count both fit the int that the host's polygon builder takes.
constexpr GA_Size kPoints = 1 << 20;
constexpr GA_Size kTriangles = 2 * kPoints;

struct Mesh {
  std::vector<double> coords;
  std::vector<int> triangles;
  std::vector<float> values;
};

const Mesh& mesh() {
  static const Mesh m = [] {
    Mesh out;
    out.coords.resize(3 * kPoints);
    for (std::size_t i = 0; i < out.coords.size(); ++i) out.coords[i] = static_cast<double>(i) * 0.25;
    out.triangles.resize(3 * kTriangles);
    // The factor is odd and the point count a power of two, so any 2^20 consecutive entries name
    // each point once, in scattered order. Entry 133 gives 1,053,227 mod 1,048,576 = 4,651. The
    // product is formed in std::size_t because it outgrows 32 bits.
    for (std::size_t i = 0; i < out.triangles.size(); ++i) out.triangles[i] = static_cast<int>((i * 7919) % kPoints);
    out.values.assign(kPoints, 1.5f);
    return out;
  }();
  return m;
}

// The size is 24 MiB of positions, 48 MiB of indices and 4 MiB of values, 76 MiB in all. A call
// allocates the whole block, so it stays outside the timed loops.
std::vector<std::uint8_t> bridgeBytes() {
  const std::size_t bytes = 3 * kPoints * sizeof(double) + 3 * kTriangles * sizeof(std::uint64_t) + kPoints * 4;
  return std::vector<std::uint8_t>(bytes, 1);
}

void load(GU_Detail& detail) {
  const Mesh& m = mesh();
  const GA_Offset first = detail.appendPointBlock(kPoints);
  for (GA_Size i = 0; i < kPoints; ++i) {
    detail.setPos3(first + i, static_cast<float>(m.coords[3 * i]), static_cast<float>(m.coords[3 * i + 1]),
                   static_cast<float>(m.coords[3 * i + 2]));
  }
  GEO_PolyCounts runs;
  runs.append(3, static_cast<int>(kTriangles));
  // The corner numbers count from `first`, the start of the block just appended, and the single
  // run in `runs` describes all the triangles as three-sided.
  GEO_PrimPoly::buildBlock(&detail, first, detail.getNumPointOffsets(), runs, m.triangles.data());
  GA_RWHandleT<fpreal32> value(detail.addTuple(GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "value", 1));
  for (GA_Size i = 0; i < kPoints; ++i) value.set(first + i, 0, m.values[static_cast<std::size_t>(i)]);
}

void BM_HostLoad(benchmark::State& state) {
  for (auto _ : state) {
    // The detail lives inside the loop, so its construction and destruction are part of the
    // measured time.
    GU_Detail detail;
    load(detail);
    benchmark::DoNotOptimize(detail.getNumPrimitives());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bridgeBytes().size()));
}

void BM_HostSave(benchmark::State& state) {
  GU_Detail detail;
  load(detail);
  const GA_Attribute* value = detail.findAttribute(GA_ATTRIB_POINT, "value");
  std::vector<double> coords;
  std::vector<std::uint64_t> cells;
  std::vector<float> values;
  for (auto _ : state) {
    // Clearing keeps the capacity, so only the first iteration pays for growing these arrays.
    coords.clear();
    cells.clear();
    values.assign(kPoints, 0.0f);
    for (const GA_Offset point : GA_Range(detail.getPointMap())) {
      const UT_Vector3F p = detail.getPos3(point);
      coords.insert(coords.end(), {p.x(), p.y(), p.z()});
    }
    for (const GA_Offset offset : GA_Range(detail.getPrimitiveMap())) {
      const GA_Primitive* prim = detail.getPrimitive(offset);
      // Anything but a three-sided polygon is passed over, because the code below writes a count
      // of 3 and reads exactly three corners.
      if (prim->getTypeId() != GA_PRIMPOLY || prim->getVertexCount() != 3) continue;
      cells.push_back(3);
      for (GA_Size i = 0; i < 3; ++i) cells.push_back(static_cast<std::uint64_t>(detail.pointIndex(prim->getPointOffset(i))));
    }
    const GA_AIFTuple* tuple = value->getAIFTuple();
    // Values are stored by position in the point map's order, the same order that filled `coords`,
    // so entry i of both belongs to the same point.
    std::size_t at = 0;
    for (const GA_Offset point : GA_Range(detail.getPointMap())) tuple->get(value, point, values[at++]);
    benchmark::DoNotOptimize(cells.data());
    benchmark::DoNotOptimize(values.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bridgeBytes().size()));
}

void BM_MemcpyBaseline(benchmark::State& state) { bench::memcpy_baseline(state, bridgeBytes()); }

BENCHMARK(BM_HostLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
