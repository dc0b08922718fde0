/*
 * Collects point and vertex offsets as ElementRuns, in the order a mesh numbers its elements.
 */
#include "bridge/src/mesh/elements.hpp"

#include <GA/GA_Range.h>
#include <UT/UT_ParallelUtil.h>

namespace bridge::host {

// Walks the index map in order, one block of consecutive offsets at a time; `end` is exclusive.
ElementRuns point_runs(const GA_Detail& detail) {
  ElementRuns points;
  const GA_IndexMap& map = detail.getPointMap();
  GA_Iterator it(GA_Range(map, GA_Index(0), map.indexSize(), GA_Range::ordered()));
  GA_Offset start = 0;
  GA_Offset end = 0;
  while (it.blockAdvance(start, end)) points.append(start, end - start);
  return points;
}

ElementRuns vertex_runs(const GA_Detail& detail, GA_Offset first, GA_Size count) {
  // Each piece of primitives makes its own runs; they join in order.
  constexpr GA_Size kPiece = GA_Size(1) << 16;
  // Rounds up: 65537 primitives make 2 pieces, and 0 make none.
  const GA_Size pieces = (count + kPiece - 1) / kPiece;
  std::vector<ElementRuns> parts(static_cast<std::size_t>(pieces));
  UTparallelFor(UT_BlockedRange<GA_Size>(0, pieces), [&](const UT_BlockedRange<GA_Size>& range) {
    for (GA_Size p = range.begin(); p < range.end(); ++p) {
      // Each piece fills its own entry, so the threads need no lock.
      ElementRuns& part = parts[static_cast<std::size_t>(p)];
      const GA_Offset end = first + std::min(count, (p + 1) * kPiece);
      for (GA_Offset primitive = first + p * kPiece; primitive < end; ++primitive) {
        const GA_OffsetListRef list = detail.getPrimitiveVertexList(primitive);
        if (list.isTrivial()) {
          part.append(list.trivialStart(), list.size());
        } else {
          // Single appends still join where offsets happen to be consecutive.
          for (GA_Size i = 0; i < list.size(); ++i) part.append(list(i), 1);
        }
      }
    }
  });
  ElementRuns vertices;
  // Joining by piece number restores primitive order, whichever thread finished first.
  for (const ElementRuns& part : parts) vertices.append(part);
  return vertices;
}

}  // namespace bridge::host
