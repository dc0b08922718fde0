#include <fmt/format.h>

#include "brannoc/lib/bridge.hpp"
#include "brannoc/lib/convert.hpp"
#include "polvane/mesh/point_cloud.hpp"
#include "polvane/mesh/polymesh.hpp"
#include "polvane/mesh/tetmesh.hpp"
#include "polvane/mesh/unstructured_mesh.hpp"

namespace bridge {

namespace {

std::vector<polvane::Position> positions_of(std::span<const double> coords) {
  if (coords.size() % 3 != 0) throw BridgeException("Given coordinate array size is not a multiple of 3.");
  std::vector<polvane::Position> positions(coords.size() / 3);
  for (std::size_t k = 0; k < positions.size(); ++k) positions[k] = {coords[3 * k], coords[3 * k + 1], coords[3 * k + 2]};
  return positions;
}

std::string out_of_bounds(std::size_t len, std::size_t index) {
  return fmt::format("index out of bounds: the len is {} but the index is {}", len, index);
}

// The faces of a counted list, read by the mesh model's one reader of such lists.
polvane::PolyMesh read_counted_list(std::vector<polvane::Position> positions, std::span<const std::uint64_t> list) {
  auto mesh = polvane::PolyMesh::new_from_face_list(std::move(positions), list);
  if (!mesh) throw BridgeException(mesh.error().to_string());
  return std::move(mesh).value();
}

// The cells of a counted list (as a polygon mesh's faces) in clumps of consecutive cells with
// the same vertex count, each clump of the type of its first cell.
polvane::ClumpedIndices clump_cells(const polvane::PolyMesh& cells, std::span<const CellType> types,
                                    std::vector<polvane::MeshCellType>& clump_types) {
  polvane::ClumpedIndices clumped;
  const std::vector<std::uint64_t>& offsets = cells.offsets;
  const std::size_t num_cells = cells.num_faces();
  const auto size_of = [&](std::size_t i) { return offsets[i + 1] - offsets[i]; };
  const auto open_clump_at = [&](std::size_t cell) {
    if (cell >= types.size()) throw BridgeException(out_of_bounds(types.size(), cell));
    clump_types.push_back(to_mesh_cell_type(types[cell]));
  };
  if (num_cells > 0) open_clump_at(0);
  for (std::size_t i = 1; i < num_cells; ++i) {
    if (size_of(i) == size_of(i - 1)) continue;
    clumped.clump_cell_offsets.push_back(i);
    clumped.clump_index_offsets.push_back(offsets[i]);
    open_clump_at(i);
  }
  if (num_cells > 0) {
    clumped.clump_cell_offsets.push_back(num_cells);
    clumped.clump_index_offsets.push_back(cells.indices.size());
  }
  return clumped;
}

}  // namespace

PointCloud make_pointcloud(std::span<const double> coords) {
  polvane::PointCloud cloud;
  cloud.vertex_positions.data = positions_of(coords);
  return PointCloud(std::move(cloud));
}

PolyMesh make_polymesh(std::span<const double> coords, std::span<const std::uint64_t> polygons) {
  return PolyMesh(read_counted_list(positions_of(coords), polygons));
}

TetMesh make_tetmesh(std::span<const double> coords, std::span<const std::uint64_t> tets) {
  auto positions = positions_of(coords);
  if (tets.size() % 4 != 0) throw BridgeException("Given tetrahedron index array size is not a multiple of 4.");
  polvane::TetMesh mesh;
  mesh.vertex_positions.data = std::move(positions);
  mesh.indices.data.resize(tets.size() / 4);
  for (std::size_t t = 0; t < mesh.indices.data.size(); ++t) {
    mesh.indices.data[t] = {tets[4 * t], tets[4 * t + 1], tets[4 * t + 2], tets[4 * t + 3]};
  }
  return TetMesh(std::move(mesh));
}

UnstructuredMesh make_unstructured_mesh(std::span<const double> coords, std::span<const std::uint64_t> cells,
                                        std::span<const CellType> types) {
  polvane::PolyMesh counted = read_counted_list(positions_of(coords), cells);
  polvane::Mesh mesh;
  mesh.indices = clump_cells(counted, types, mesh.types);
  mesh.indices.flat_indices = std::move(counted.indices);
  mesh.vertex_positions = std::move(counted.vertex_positions);
  return UnstructuredMesh(std::move(mesh));
}

}  // namespace bridge
