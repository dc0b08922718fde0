#pragma once
// The point numbers and polygon runs that the host's block builders take, made from a mesh's
// topology as the load receives it. Topology can come from a file, so it is checked as a whole
// before any primitive is built: every point number, as the full 64-bit value, below the
// number of points added and within the builders' 32-bit point numbers; every polygon inside
// its list; the per-clump lists of one length, their cells covering the index list exactly,
// tetrahedron clumps of four vertices per cell; every count within the builders' 32-bit
// arguments. A fault is described instead, so that the load builds none of the primitives
// rather than some of them with their attributes shifted onto the wrong ones.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <GEO/GEO_PolyCounts.h>

#include "bridge/src/lib/bridge.hpp"
#include "common/src/result.hpp"

namespace bridge::host {

// What is wrong with a topology: "point number 4294967297 of polygon 0 is not below the 3
// points added".
struct TopologyFault {
  std::string message;
};

// The polygons of a counted list (per polygon its vertex count, then its point numbers) as
// runs of consecutive polygons of one vertex count and their point numbers.
struct PolygonBlock {
  GEO_PolyCounts sizes;
  std::vector<int> points;
};
common::Result<PolygonBlock, TopologyFault> polygon_block(std::span<const std::uint64_t> polygons,
                                                          std::uint64_t npoints);
// The same for polygons as one list of point numbers and, after a leading 0, the end offset of
// each polygon in it (the layout a polygon mesh keeps).
common::Result<PolygonBlock, TopologyFault> polygon_block(std::span<const std::uint64_t> points,
                                                          std::span<const std::uint64_t> offsets,
                                                          std::uint64_t npoints);
// Tetrahedra: four point numbers each.
common::Result<std::vector<int>, TopologyFault> tetrahedron_points(std::span<const std::uint64_t> tets,
                                                                   std::uint64_t npoints);

// The clumps of an unstructured mesh: per clump its cells, its vertices per cell and its
// type, and the point numbers of all cells, clump after clump.
struct Clumps {
  std::span<const std::uint64_t> counts;
  std::span<const std::uint64_t> sizes;
  std::span<const CellType> types;
};
common::Result<std::vector<int>, TopologyFault> clump_points(const Clumps& clumps,
                                                             std::span<const std::uint64_t> indices,
                                                             std::uint64_t npoints);

}  // namespace bridge::host
