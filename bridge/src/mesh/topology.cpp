#include "brannoc/mesh/topology.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "common/large_storage.hpp"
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

// Appends polygons to a block: runs of consecutive polygons of one vertex count, and their
// point numbers.
class BlockBuilder {
 public:
  BlockBuilder(std::size_t numbers, std::uint64_t npoints) : npoints_(npoints) {
    common::resize_large(block_.points, numbers);
  }

  common::Result<void, TopologyFault> add(std::span<const std::uint64_t> numbers) {
    const std::uint64_t n = numbers.size();
    if (n > kMaxBuilderCount) {
      return fault(fmt::format("polygon {} has {} vertices, beyond the builders' 32-bit counts", polygon_, n));
    }
    if (run_length_ > 0 && (n != run_size_ || run_length_ == kMaxBuilderCount)) {
      block_.sizes.append(static_cast<int>(run_size_), static_cast<int>(run_length_));
      run_length_ = 0;
    }
    run_size_ = n;
    ++run_length_;
    const std::size_t good = narrow_points(numbers, npoints_, block_.points.data() + written_);
    if (good != numbers.size()) return point_fault(numbers[good], npoints_, "polygon", polygon_);
    written_ += n;
    ++polygon_;
    return common::Ok;
  }
  std::uint64_t polygon() const { return polygon_; }

  PolygonBlock finish() && {
    if (run_length_ > 0) block_.sizes.append(static_cast<int>(run_size_), static_cast<int>(run_length_));
    block_.points.resize(written_);
    return std::move(block_);
  }

 private:
  PolygonBlock block_;
  std::uint64_t npoints_;
  std::size_t written_ = 0;
  std::uint64_t run_size_ = 0;
  std::uint64_t run_length_ = 0;
  std::uint64_t polygon_ = 0;
};

}  // namespace

common::Result<PolygonBlock, TopologyFault> polygon_block(std::span<const std::uint64_t> polygons,
                                                          std::uint64_t npoints) {
  BlockBuilder block(polygons.size(), npoints);
  for (std::size_t at = 0; at < polygons.size();) {
    const std::uint64_t n = polygons[at++];
    if (n > polygons.size() - at) {
      return fault(fmt::format("polygon {} has {} vertices but the list has {} numbers left", block.polygon(), n,
                               polygons.size() - at));
    }
    TRY(block.add(polygons.subspan(at, n)));
    at += n;
  }
  return std::move(block).finish();
}

common::Result<PolygonBlock, TopologyFault> polygon_block(std::span<const std::uint64_t> points,
                                                          std::span<const std::uint64_t> offsets,
                                                          std::uint64_t npoints) {
  BlockBuilder block(points.size(), npoints);
  for (std::size_t k = 0; k + 1 < offsets.size(); ++k) {
    const std::uint64_t begin = offsets[k];
    const std::uint64_t end = offsets[k + 1];
    if (begin > end || end > points.size()) {
      return fault(fmt::format("polygon {} runs from {} to {} in a list of {} point numbers", k, begin, end,
                               points.size()));
    }
    TRY(block.add(points.subspan(begin, end - begin)));
  }
  return std::move(block).finish();
}

common::Result<std::vector<int>, TopologyFault> tetrahedron_points(std::span<const std::uint64_t> tets,
                                                                   std::uint64_t npoints) {
  if (tets.size() % 4 != 0) {
    return fault(fmt::format("{} tetrahedron point numbers are not four per tetrahedron", tets.size()));
  }
  auto points = common::large_vector<int>(tets.size());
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
  auto points = common::large_vector<int>(indices.size());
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
