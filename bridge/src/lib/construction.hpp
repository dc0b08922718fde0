#pragma once
// The mesh handles made from flat arrays. Each copies what it keeps, but for a list or positions
// given away as an rvalue (make_*_taking), whose storage it takes over. Coordinates are x, y and
// z per vertex; their count must be a multiple of 3. Vertex indices are stored as given, unchecked.

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <utility>

#include "bridge/src/lib/codes.hpp"
#include "bridge/src/lib/handles.hpp"
#include "common/src/large_storage.hpp"

namespace bridge {

// Positions as the taking forms take them over: x, y and z per vertex.
using Positions = common::LargeVector<std::array<double, 3>>;

PointCloud make_pointcloud(std::span<const double> coords);
PointCloud make_pointcloud_taking(Positions&& positions);
// Polygons in counted form: per polygon its vertex count n, then its n vertex indices. A count
// running past the end of the list throws.
PolyMesh make_polymesh(std::span<const double> coords, std::span<const std::uint64_t> polygons);
// The same, the list's storage taken over for the mesh's vertex indices instead of copied (a
// template, so that a braced list picks the copying form).
PolyMesh make_polymesh_taking(std::span<const double> coords, common::LargeVector<std::uint64_t>&& polygons);
PolyMesh make_polymesh_taking(Positions&& positions, common::LargeVector<std::uint64_t>&& polygons);
template <std::same_as<common::LargeVector<std::uint64_t>> List>
PolyMesh make_polymesh(std::span<const double> coords, List&& polygons) {
  return make_polymesh_taking(coords, std::move(polygons));
}
// Four vertex indices per tetrahedron; a count that is not a multiple of 4 throws.
TetMesh make_tetmesh(std::span<const double> coords, std::span<const std::uint64_t> tets);
// The same, the list consumed: its pages are given back as its indices are copied, and it is
// freed before the mesh is returned.
TetMesh make_tetmesh_taking(std::span<const double> coords, common::LargeVector<std::uint64_t>&& tets);
TetMesh make_tetmesh_taking(Positions&& positions, common::LargeVector<std::uint64_t>&& tets);
template <std::same_as<common::LargeVector<std::uint64_t>> List>
TetMesh make_tetmesh(std::span<const double> coords, List&& tets) {
  return make_tetmesh_taking(coords, std::move(tets));
}
// Cells in counted form, with one type per cell. Maximal runs of cells of one vertex count
// become clumps, each of the type of its first cell (Triangle, or Tetrahedron for any other
// code); the other cells' types are not read. A missing type for the first cell of a clump
// throws.
UnstructuredMesh make_unstructured_mesh(std::span<const double> coords, std::span<const std::uint64_t> cells,
                                        std::span<const CellType> types);
// The same, the list's storage taken over for the mesh's vertex indices instead of copied.
UnstructuredMesh make_unstructured_mesh_taking(std::span<const double> coords,
                                               common::LargeVector<std::uint64_t>&& cells,
                                               std::span<const CellType> types);
UnstructuredMesh make_unstructured_mesh_taking(Positions&& positions, common::LargeVector<std::uint64_t>&& cells,
                                               std::span<const CellType> types);
// Cells in flat form, taken over: each cell's vertex indices back to back, as many as its type
// has (3 for Triangle, 4 for Tetrahedron), with one type per cell. Maximal runs of cells of one
// type become clumps. Indices that are not exactly those of the typed cells throw.
UnstructuredMesh make_unstructured_mesh_of_types(Positions&& positions, common::LargeVector<std::uint64_t>&& indices,
                                                 std::span<const CellType> types);
template <std::same_as<common::LargeVector<std::uint64_t>> List>
UnstructuredMesh make_unstructured_mesh(std::span<const double> coords, List&& cells,
                                        std::span<const CellType> types) {
  return make_unstructured_mesh_taking(coords, std::move(cells), types);
}

}  // namespace bridge
