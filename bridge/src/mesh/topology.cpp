#include "bridge/src/mesh/topology.hpp"

#include <algorithm>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "common/src/debug.hpp"
#include "common/src/large_storage.hpp"
#include "common/src/parallel.hpp"

namespace bridge::host {

namespace {

constexpr std::uint64_t kMaxBuilderCount = std::numeric_limits<int>::max();

common::Err<TopologyFault> fault(std::string message) { return common::Err{TopologyFault{std::move(message)}}; }

// Point numbers from this one on are faulty: not below the `npoints` points added, or beyond
// the builders' point numbers.
std::uint64_t point_limit(std::uint64_t npoints) { return std::min(npoints, kMaxBuilderCount + 1); }

// Narrows `numbers` into `out` up to the first faulty one; returns its position, or the count
// when there is none.
std::size_t narrow_points(std::span<const std::uint64_t> numbers, std::uint64_t npoints, int* out) {
  const std::uint64_t limit = point_limit(npoints);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] >= limit) return i;
    out[i] = static_cast<int>(numbers[i]);
  }
  return numbers.size();
}

// narrow_points for a whole list, in runs on several threads; past the first faulty number
// `out` is unspecified.
std::size_t narrow_all_points(std::span<const std::uint64_t> numbers, std::uint64_t npoints, int* out) {
  constexpr std::size_t kRun = std::size_t{1} << 18;
  const std::size_t runs = (numbers.size() + kRun - 1) / kRun;
  std::vector<std::size_t> first_fault(runs, numbers.size());
  common::parallel_for(runs, numbers.size() * sizeof(std::uint64_t), [&](std::size_t r) {
    const std::size_t begin = r * kRun;
    const auto run = numbers.subspan(begin, std::min(kRun, numbers.size() - begin));
    const std::size_t good = narrow_points(run, npoints, out + begin);
    if (good != run.size()) first_fault[r] = begin + good;
  });
  return runs == 0 ? 0 : *std::min_element(first_fault.begin(), first_fault.end());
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

// The runs of a polygon block: consecutive polygons of one vertex count.
class PolygonRuns {
 public:
  // Counts in one more polygon, of `n` vertices.
  common::Result<void, TopologyFault> add(std::uint64_t n) {
    if (n > kMaxBuilderCount) {
      return fault(fmt::format("polygon {} has {} vertices, beyond the builders' 32-bit counts", polygons_, n));
    }
    if (run_length_ > 0 && (n != run_size_ || run_length_ == kMaxBuilderCount)) {
      sizes_.append(static_cast<int>(run_size_), static_cast<int>(run_length_));
      run_length_ = 0;
    }
    run_size_ = n;
    ++run_length_;
    ++polygons_;
    return common::Ok;
  }
  std::uint64_t polygons() const { return polygons_; }

  GEO_PolyCounts finish() && {
    if (run_length_ > 0) sizes_.append(static_cast<int>(run_size_), static_cast<int>(run_length_));
    return std::move(sizes_);
  }

 private:
  GEO_PolyCounts sizes_;
  std::uint64_t run_size_ = 0;
  std::uint64_t run_length_ = 0;
  std::uint64_t polygons_ = 0;
};

}  // namespace

common::Result<PolygonBlock, TopologyFault> polygon_block(std::span<const std::uint64_t> polygons,
                                                          std::uint64_t npoints) {
  PolygonRuns runs;
  std::vector<int> points;
  common::resize_large(points, polygons.size());
  std::size_t written = 0;
  for (std::size_t at = 0; at < polygons.size();) {
    const std::uint64_t n = polygons[at++];
    if (n > polygons.size() - at) {
      return fault(fmt::format("polygon {} has {} vertices but the list has {} numbers left", runs.polygons(), n,
                               polygons.size() - at));
    }
    const std::uint64_t polygon = runs.polygons();
    SKELDA_TRY(runs.add(n));
    const auto numbers = polygons.subspan(at, n);
    const std::size_t good = narrow_points(numbers, npoints, points.data() + written);
    if (good != numbers.size()) return point_fault(numbers[good], npoints, "polygon", polygon);
    written += n;
    at += n;
  }
  points.resize(written);
  return PolygonBlock{std::move(runs).finish(), std::move(points)};
}

namespace {

// The runs of polygons given by end offsets, up to the first polygon that is not inside a list
// of `size` point numbers or that the runs cannot take, and the fault of that polygon; the
// polygons before it take the stretch [from, to) of the list.
struct OffsetRuns {
  PolygonRuns runs;
  std::optional<TopologyFault> polygon_fault;
  std::size_t good = 0;
  std::uint64_t from = 0;
  std::uint64_t to = 0;
};

OffsetRuns offset_runs(std::size_t size, std::span<const std::uint64_t> offsets) {
  OffsetRuns out;
  std::size_t& good = out.good;
  for (; good + 1 < offsets.size(); ++good) {
    const std::uint64_t begin = offsets[good];
    const std::uint64_t end = offsets[good + 1];
    if (begin > end || end > size) {
      out.polygon_fault = TopologyFault{
          fmt::format("polygon {} runs from {} to {} in a list of {} point numbers", good, begin, end, size)};
      break;
    }
    auto added = out.runs.add(end - begin);
    if (!added) {
      out.polygon_fault = std::move(added).error();
      break;
    }
  }
  out.from = good == 0 ? 0 : offsets[0];
  out.to = good == 0 ? 0 : offsets[good];
  return out;
}

}  // namespace

common::Result<PolygonBlock, TopologyFault> polygon_block(std::span<const std::uint64_t> points,
                                                          std::span<const std::uint64_t> offsets,
                                                          std::uint64_t npoints) {
  // The runs first; then the point numbers of the polygons before the first faulty one, one
  // stretch of the list, on several threads. A faulty number among them is reported first, as
  // polygon by polygon.
  OffsetRuns runs = offset_runs(points.size(), offsets);
  const auto numbers = points.subspan(runs.from, runs.to - runs.from);
  std::vector<int> narrowed;
  common::resize_large(narrowed, numbers.size());
  const std::size_t first_fault = narrow_all_points(numbers, npoints, narrowed.data());
  if (first_fault != numbers.size()) {
    const auto polygon = std::upper_bound(offsets.begin(), offsets.begin() + runs.good + 1, runs.from + first_fault) -
                         offsets.begin() - 1;
    return point_fault(numbers[first_fault], npoints, "polygon", static_cast<std::uint64_t>(polygon));
  }
  if (runs.polygon_fault) return common::Err{std::move(*runs.polygon_fault)};
  return PolygonBlock{std::move(runs.runs).finish(), std::move(narrowed)};
}

common::Result<std::vector<int>, TopologyFault> tetrahedron_points(std::span<const std::uint64_t> tets,
                                                                   std::uint64_t npoints) {
  if (tets.size() % 4 != 0) {
    return fault(fmt::format("{} tetrahedron point numbers are not four per tetrahedron", tets.size()));
  }
  auto points = common::large_vector<int>(tets.size());
  const std::size_t good = narrow_all_points(tets, npoints, points.data());
  if (good != tets.size()) return point_fault(tets[good], npoints, "tetrahedron", good / 4);
  return points;
}

namespace {

// Whether the clumps take exactly `num_indices` point numbers, each clump one the builders
// take.
common::Result<void, TopologyFault> check_clumps(const Clumps& clumps, std::size_t num_indices) {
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
  if (total != num_indices) {
    return fault(fmt::format("the clumps take {} point numbers but the list holds {}", total, num_indices));
  }
  return common::Ok;
}

}  // namespace

common::Result<std::vector<int>, TopologyFault> clump_points(const Clumps& clumps,
                                                             std::span<const std::uint64_t> indices,
                                                             std::uint64_t npoints) {
  SKELDA_TRY(check_clumps(clumps, indices.size()));
  auto points = common::large_vector<int>(indices.size());
  const std::size_t good = narrow_all_points(indices, npoints, points.data());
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
