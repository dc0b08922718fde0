/*
 * Moves positions between triples of doubles and the detail's position attribute, with isPDouble
 * deciding whether writes narrow the values first. Appending fills a new block of points through
 * write_blocks, overwriting looks up each point by its index, and reading walks element runs and
 * asks for doubles in either storage.
 */
#include "bridge/src/mesh/positions.hpp"

#include <limits>

#include <GA/GA_Handle.h>
#include <GU/GU_Detail.h>

#include "common/src/large_storage.hpp"

namespace bridge::host {

float narrow_to_float(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // The range tests come first because casting an out-of-range double to float is undefined in
  // C++. NaN fails both tests and stays NaN through the cast.
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

GA_Offset add_points(GU_Detail& detail, std::span<const std::array<double, 3>> xyz) {
  const auto n = static_cast<GA_Size>(xyz.size());
  const GA_Offset first = detail.appendPointBlock(n);
  if (detail.isPDouble()) {
    GA_RWHandleT<fpreal64> positions(detail.getP());
    write_blocks(detail.getPointMap(), ElementRuns(first, n), [&](GA_Offset start, GA_Size count, GA_Size k) {
      const double* from = xyz[static_cast<std::size_t>(k)].data();
      for (int c = 0; c < 3; ++c) positions.setBlock(start, count, from + c, 3, c);
    });
    return first;
  }
  GA_RWHandleT<fpreal32> positions(detail.getP());
  write_blocks(detail.getPointMap(), ElementRuns(first, n), [&](GA_Offset start, GA_Size count, GA_Size k) {
    const double* from = xyz[static_cast<std::size_t>(k)].data();
    // Holds one page of points, so `count` must not exceed GA_PAGE_SIZE; being local, it is
    // separate for each call.
    fpreal32 narrowed[3 * GA_PAGE_SIZE];
    for (GA_Size i = 0; i < 3 * count; ++i) narrowed[i] = narrow_to_float(from[i]);
    for (int c = 0; c < 3; ++c) positions.setBlock(start, count, narrowed + c, 3, c);
  });
  return first;
}

void write_positions_by_index(GU_Detail& detail, std::span<const std::array<double, 3>> xyz) {
  const bool wide = detail.isPDouble();
  for (std::size_t i = 0; i < xyz.size(); ++i) {
    // Indices run without gaps but offsets may not, so each one is looked up.
    const GA_Offset point = detail.pointOffset(static_cast<GA_Index>(i));
    const auto& p = xyz[i];
    if (wide) {
      detail.setPos3(point, UT_Vector3D(p[0], p[1], p[2]));
    } else {
      detail.setPos3(point, UT_Vector3F(narrow_to_float(p[0]), narrow_to_float(p[1]), narrow_to_float(p[2])));
    }
  }
}

common::LargeVector<std::array<double, 3>> read_positions(const GA_Detail& detail, const ElementRuns& points) {
  static_assert(sizeof(std::array<double, 3>) == 3 * sizeof(double));
  // The elements start unset; the runs must add up to points.size() so that each one gets written.
  auto coords = common::unset_vector<std::array<double, 3>>(static_cast<std::size_t>(points.size()));
  const GA_ROHandleT<fpreal64> positions(detail.getP());
  auto* out = reinterpret_cast<double*>(coords.data());
  for (const OffsetRun& run : points.runs()) {
    for (int c = 0; c < 3; ++c) positions.getBlock(run.start, run.count, out + c, 3, c);
    out += 3 * run.count;
  }
  return coords;
}

}  // namespace bridge::host
