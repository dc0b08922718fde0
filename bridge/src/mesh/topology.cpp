#include "brannoc/mesh/topology.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "common/debug.hpp"

namespace bridge::host {

namespace {

constexpr std::uint64_t kMaxBuilderCount = std::numeric_limits<int>::max();

common::Err<TopologyFault> fault(std::string message) { return common::Err{TopologyFault{std::move(message)}}; }

// Narrows `numbers` into `out` up to the first one at or past `npoints` or beyond the
// builders' point numbers; returns its position, or the count when there is none.
std::size_t narrow_points(std::span<const std::uint64_t> numbers, std::uint64_t npoints, int* out) {
  const std::uint64_t limit = std::min(npoints, kMaxBuilderCount + 1);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] >= limit) return i;
    out[i] = static_cast<int>(numbers[i]);
  }
  return numbers.size();
}

// The fault of point number `point` of element `number` ("polygon 3").
common::Err<TopologyFault> point_fault(std::uint64_t point, std::uint64_t npoints, std::string_view element,
                                       std::uint64_t number) {
  if (point >= npoints) {
    return fault(fmt::format("point number {} of {} {} is not below the {} points added", point, element, number,
                             npoints));
  }
  return fault(fmt::format("point number {} of {} {} is beyond the builders' 32-bit point numbers", point, element,
                           number));
}

}  // namespace

common::Result<PolygonBlock, TopologyFault> polygon_block(std::span<const std::uint64_t> polygons,
                                                          std::uint64_t npoints) {
  PolygonBlock block;
  block.points.resize(polygons.size());
  std::size_t written = 0;
  std::uint64_t run_size = 0;
  std::uint64_t run_length = 0;
  std::uint64_t polygon = 0;
  for (std::size_t at = 0; at < polygons.size(); ++polygon) {
    const std::uint64_t n = polygons[at++];
    if (n > polygons.size() - at) {
      return fault(fmt::format("polygon {} has {} vertices but the list has {} numbers left", polygon, n,
                               polygons.size() - at));
    }
    if (n > kMaxBuilderCount) {
      return fault(fmt::format("polygon {} has {} vertices, beyond the builders' 32-bit counts", polygon, n));
    }
    if (run_length > 0 && (n != run_size || run_length == kMaxBuilderCount)) {
      block.sizes.append(static_cast<int>(run_size), static_cast<int>(run_length));
      run_length = 0;
    }
    run_size = n;
    ++run_length;
    const auto numbers = polygons.subspan(at, n);
    const std::size_t good = narrow_points(numbers, npoints, block.points.data() + written);
    if (good != numbers.size()) return point_fault(numbers[good], npoints, "polygon", polygon);
    written += n;
    at += n;
  }
  if (run_length > 0) block.sizes.append(static_cast<int>(run_size), static_cast<int>(run_length));
  block.points.resize(written);
  return block;
}

common::Result<std::vector<int>, TopologyFault> tetrahedron_points(std::span<const std::uint64_t> tets,
                                                                   std::uint64_t npoints) {
  if (tets.size() % 4 != 0) {
    return fault(fmt::format("{} tetrahedron point numbers are not four per tetrahedron", tets.size()));
  }
  std::vector<int> points(tets.size());
  const std::size_t good = narrow_points(tets, npoints, points.data());
  if (good != tets.size()) return point_fault(tets[good], npoints, "tetrahedron", good / 4);
  return points;
}

common::Result<std::vector<int>, TopologyFault> clump_points(const Clumps& clumps,
                                                             std::span<const std::uint64_t> indices,
                                                             std::uint64_t npoints) {
  const std::size_t n = clumps.types.size();
  if (clumps.counts.size() != n || clumps.sizes.size() != n) {
    return fault(fmt::format("the mesh has {} cell counts, {} cell sizes and {} cell types for its clumps",
                             clumps.counts.size(), clumps.sizes.size(), n));
  }
  std::uint64_t total = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint64_t cells = clumps.counts[k];
    const std::uint64_t size = clumps.sizes[k];
    if (cells == 0) continue;
    const CellType type = clumps.types[k];
    if (type != CellType::Triangle && type != CellType::Tetrahedron) {
      return fault(fmt::format("clump {} has cell type {}", k, common::debug_string(type)));
    }
    if (type == CellType::Tetrahedron && size != 4) {
      return fault(fmt::format("clump {} of tetrahedra has {} vertices per cell", k, size));
    }
    if (size > kMaxBuilderCount) {
      return fault(fmt::format("clump {} has {} vertices per cell, beyond the builders' 32-bit counts", k, size));
    }
    std::uint64_t span = 0;
    if (__builtin_mul_overflow(cells, size, &span) || __builtin_add_overflow(total, span, &total)) {
      return fault(fmt::format("clump {} takes more point numbers than a list can hold", k));
    }
  }
  if (total != indices.size()) {
    return fault(fmt::format("the clumps take {} point numbers but the list holds {}", total, indices.size()));
  }
  std::vector<int> points(indices.size());
  const std::size_t good = narrow_points(indices, npoints, points.data());
  if (good != indices.size()) {
    // The clump and the cell of the faulty number, for the message.
    std::uint64_t start = 0;
    std::size_t k = 0;
    while (start + clumps.counts[k] * clumps.sizes[k] <= good) {
      start += clumps.counts[k] * clumps.sizes[k];
      ++k;
    }
    return point_fault(indices[good], npoints, fmt::format("clump {}, cell", k), (good - start) / clumps.sizes[k]);
  }
  return points;
}

}  // namespace bridge::host
