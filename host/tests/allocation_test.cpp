// The bulk paths allocate per page of elements, never per element: blocks of points, vertices
// and primitives, block writes and reads of values, and walks.
#include <GA/GA_AIFTuple.h>
#include <GA/GA_ATIString.h>
#include <GA/GA_Handle.h>
#include <GA/GA_Range.h>
#include <GEO/GEO_Face.h>
#include <GEO/GEO_PrimPoly.h>
#include <GEO/GEO_PrimTetrahedron.h>
#include <GU/GU_Detail.h>
#include <gtest/gtest.h>

#include "testsupport/src/allocation_hook.hpp"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// The counter is atomic so that allocations made by several threads at once are still counted
// right, since a measured step may run on worker threads.
std::atomic<long> allocations{0};
void count_allocation() { ++allocations; }

// The allocations `step` makes.
template <typename F>
long allocationsOf(F&& step) {
  // The count is cleared before the hook goes in and the hook is removed before the count is read,
  // so nothing but the step itself is counted. Calls must not nest, as they share one counter and
  // one hook.
  allocations = 0;
  testsupport::allocation_hook = count_allocation;
  step();
  testsupport::allocation_hook = nullptr;
  return allocations;
}

struct Costs {
  long points, positions, values, polygons, tetrahedra, walks, harden;
};

Costs measure(GA_Size n) {
  GU_Detail detail;
  // One point and one triangle on it come first, so the measured blocks start at point 1,
  // primitive 1 and vertex 3 instead of at the start of a page.
  detail.appendPoint();
  GEO_PolyCounts triangle;
  triangle.append(3, 1);
  const int first[] = {0, 0, 0};
  GEO_PrimPoly::buildBlock(&detail, 0, 1, triangle, first);
  GA_Attribute* f = detail.addTuple(GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "f", 3);
  GA_Attribute* i = detail.addTuple(GA_STORE_INT8, GA_ATTRIB_VERTEX, GA_SCOPE_PUBLIC, "i", 1, GA_Defaults(1.0));
  detail.addTuple(GA_STORE_STRING, GA_ATTRIB_PRIMITIVE, GA_SCOPE_PUBLIC, "s", 1);

  // The inputs are filled here, outside allocationsOf, so that their own vectors do not add to a
  // step's count.
  const std::vector<fpreal32> xyz(static_cast<std::size_t>(3 * n), 1.0f);
  std::vector<int> numbers(static_cast<std::size_t>(4 * n));
  // Numbers wrap at n, so they stay valid from first point 1. The n tetrahedra use all 4n entries
  // and the n triangles the first 3n.
  for (std::size_t k = 0; k < numbers.size(); ++k) numbers[k] = static_cast<int>(k % static_cast<std::size_t>(n));
  GEO_PolyCounts runs;
  runs.append(3, static_cast<int>(n));

  Costs costs{};
  costs.points = allocationsOf([&] { detail.appendPointBlock(n); });
  costs.positions = allocationsOf([&] {
    GA_RWHandleT<fpreal32> p(detail.getP());
    for (int c = 0; c < 3; ++c) p.setBlock(1, n, xyz.data() + c, 3, c);
    GA_RWHandleT<fpreal32>(f).setBlock(1, n, xyz.data());
  });
  costs.polygons = allocationsOf([&] {
    GEO_PrimPoly::buildBlock(&detail, 1, detail.getNumPointOffsets(), runs, numbers.data());
  });
  costs.tetrahedra = allocationsOf([&] {
    GEO_PrimTetrahedron::buildBlock(&detail, 1, detail.getNumPointOffsets(), n, numbers.data());
  });
  costs.values = allocationsOf([&] {
    std::vector<int32> out(static_cast<std::size_t>(n));
    GA_ROHandleT<int32>(i).getBlock(0, n, out.data());
    int32 v = 0;
    for (GA_Offset vertex = 0; vertex < n; ++vertex) i->getAIFTuple()->get(i, vertex, v);
  });
  costs.walks = allocationsOf([&] {
    fpreal64 sum = 0;
    for (const GA_Offset point : GA_Range(detail.getPointMap())) sum += detail.getPos3(point).x();
    GA_Offset start = 0;
    GA_Offset end = 0;
    for (GA_Iterator it(GA_Range(detail.getPrimitiveMap())); it.blockAdvance(start, end);) sum += fpreal64(end - start);
    EXPECT_GT(sum, 0);
  });
  costs.harden = allocationsOf([&] { detail.getPrimitiveList().hardenPrimitives(); });
  return costs;
}

TEST(BulkPaths, AllocatePerPageNeverPerElement) {
  constexpr GA_Size kLarge = 200000;
  measure(kLarge);  // the first parallel loop starts the worker threads, once per process
  const Costs large = measure(kLarge);
  // A few allocations per page of each attribute the step touches.
  const long pages = static_cast<long>(kLarge / GA_PAGE_SIZE + 1);
  // With pages of 1024 elements, 200000 elements give 196 pages, so this limit is 800. One
  // allocation per point would exceed it 250 times over.
  EXPECT_LT(large.points, 4 * pages + 16);
  EXPECT_LT(large.positions, 4 * pages + 16);
  EXPECT_LT(large.polygons, 16 * pages + 64);
  EXPECT_LT(large.tetrahedra, 16 * pages + 64);
  EXPECT_EQ(large.values, 1);  // the output vector
  EXPECT_EQ(large.walks, 0);
  // Hardening covers both blocks, the triangles and the tetrahedra, hence twice the pages.
  EXPECT_LT(large.harden, 2 * pages * 4 + 64);
}

}  // namespace
