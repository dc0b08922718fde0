#include "bridge/src/lib/construction.hpp"

#include <cstring>
#include <optional>

#include <fmt/format.h>

#include "bridge/src/lib/convert.hpp"
#include "common/src/large_storage.hpp"
#include "mesh/src/mesh/point_cloud.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/tetmesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"

namespace bridge {

namespace {

common::LargeVector<polvane::Position> positions_of(std::span<const double> coords) {
  if (coords.size() % 3 != 0) throw BridgeException("Given coordinate array size is not a multiple of 3.");
  auto positions = common::unset_vector<polvane::Position>(coords.size() / 3);
  for (std::size_t k = 0; k < positions.size(); ++k) positions[k] = {coords[3 * k], coords[3 * k + 1], coords[3 * k + 2]};
  return positions;
}

std::string out_of_bounds(std::size_t len, std::size_t index) {
  return fmt::format("index out of bounds: the len is {} but the index is {}", len, index);
}

// The faces of a counted list, read by the mesh model's one reader of such lists.
polvane::PolyMesh read_counted_list(common::LargeVector<polvane::Position> positions,
                                    std::span<const std::uint64_t> list) {
  auto mesh = polvane::PolyMesh::new_from_face_list(std::move(positions), list);
  if (!mesh) throw BridgeException(mesh.error().to_string());
  return std::move(mesh).value();
}

}  // namespace

PointCloud make_pointcloud(std::span<const double> coords) { return make_pointcloud_taking(positions_of(coords)); }

PointCloud make_pointcloud_taking(Positions&& positions) {
  polvane::PointCloud cloud;
  cloud.vertex_positions.data = std::move(positions);
  return PointCloud(std::move(cloud));
}

PolyMesh make_polymesh(std::span<const double> coords, std::span<const std::uint64_t> polygons) {
  return PolyMesh(read_counted_list(positions_of(coords), polygons));
}

PolyMesh make_polymesh_taking(std::span<const double> coords, common::LargeVector<std::uint64_t>&& polygons) {
  return make_polymesh_taking(positions_of(coords), std::move(polygons));
}

PolyMesh make_polymesh_taking(Positions&& positions, common::LargeVector<std::uint64_t>&& polygons) {
  auto mesh = polvane::PolyMesh::new_from_face_list(std::move(positions), std::move(polygons));
  if (!mesh) throw BridgeException(mesh.error().to_string());
  return PolyMesh(std::move(mesh).value());
}

namespace {

// The tetrahedra of a flat list of four indices each; with `behind`, the list's pages are
// given back as they are copied.
polvane::TetMesh tet_mesh(Positions positions, std::span<const std::uint64_t> tets, common::ReleaseBehind* behind) {
  if (tets.size() % 4 != 0) throw BridgeException("Given tetrahedron index array size is not a multiple of 4.");
  polvane::TetMesh mesh;
  mesh.vertex_positions.data = std::move(positions);
  // Storage readied up front, unless the list's pages go as the copy goes: its pages are then
  // first touched by the copy, as the list's are given back.
  if (behind) {
    mesh.indices.data.resize(tets.size() / 4);
  } else {
    common::resize_large(mesh.indices.data, tets.size() / 4);
  }
  constexpr std::size_t kRun = std::size_t{1} << 16;  // tetrahedra between two releases
  for (std::size_t t = 0; t < mesh.indices.data.size(); ++t) {
    mesh.indices.data[t] = {tets[4 * t], tets[4 * t + 1], tets[4 * t + 2], tets[4 * t + 3]};
    if (behind && (t + 1) % kRun == 0) behind->consumed((t + 1) * 4 * sizeof(std::uint64_t));
  }
  return mesh;
}

}  // namespace

TetMesh make_tetmesh(std::span<const double> coords, std::span<const std::uint64_t> tets) {
  return TetMesh(tet_mesh(positions_of(coords), tets, nullptr));
}

TetMesh make_tetmesh_taking(std::span<const double> coords, common::LargeVector<std::uint64_t>&& tets) {
  return make_tetmesh_taking(positions_of(coords), std::move(tets));
}

TetMesh make_tetmesh_taking(Positions&& positions, common::LargeVector<std::uint64_t>&& tets) {
  const common::LargeVector<std::uint64_t> list = std::move(tets);
  common::ReleaseBehind behind(list.data(), list.size() * sizeof(std::uint64_t));
  return TetMesh(tet_mesh(std::move(positions), list, &behind));
}

namespace {

// One pass over the counted list at `cells` (`len` numbers): the cells' indices back to back at
// `out`, which may be `cells` itself (each cell moves down), in clumps of consecutive cells with
// the same vertex count, each clump of the type of its first cell; returns the indices written.
// A count running past the end fails as the mesh model's reader of counted lists fails (its
// error), the cells already moved; a clump whose first cell has no type fails after that.
std::size_t clump_cells(const std::uint64_t* cells, std::size_t len, std::uint64_t* out,
                        std::span<const CellType> types, polvane::Mesh& mesh) {
  polvane::ClumpedIndices& clumped = mesh.indices;
  std::optional<std::size_t> untyped;  // the first clump-opening cell without a type
  const auto open_clump_at = [&](std::size_t cell) {
    if (cell >= types.size()) {
      if (!untyped) untyped = cell;
      return;
    }
    if (!untyped) mesh.types.push_back(to_mesh_cell_type(types[cell]));
  };
  std::size_t cell = 0;
  std::size_t written = 0;
  std::uint64_t size = 0;
  for (std::size_t at = 0; at < len; ++cell) {
    const std::uint64_t n = cells[at++];
    if (n > len - at) throw BridgeException(polvane::FaceListError{len, len}.to_string());
    if (cell == 0 || n != size) {
      if (cell > 0) {
        clumped.clump_cell_offsets.push_back(cell);
        clumped.clump_index_offsets.push_back(written);
      }
      open_clump_at(cell);
      size = n;
    }
    std::memmove(out + written, cells + at, n * sizeof(std::uint64_t));
    written += n;
    at += n;
  }
  if (untyped) throw BridgeException(out_of_bounds(types.size(), *untyped));
  if (cell > 0) {
    clumped.clump_cell_offsets.push_back(cell);
    clumped.clump_index_offsets.push_back(written);
  }
  return written;
}

}  // namespace

UnstructuredMesh make_unstructured_mesh(std::span<const double> coords, std::span<const std::uint64_t> cells,
                                        std::span<const CellType> types) {
  auto positions = positions_of(coords);
  polvane::Mesh mesh;
  common::LargeVector<std::uint64_t>& flat = mesh.indices.flat_indices;
  flat = common::unset_vector<std::uint64_t>(cells.size());
  flat.resize(clump_cells(cells.data(), cells.size(), flat.data(), types, mesh));
  mesh.vertex_positions.data = std::move(positions);
  return UnstructuredMesh(std::move(mesh));
}

UnstructuredMesh make_unstructured_mesh_taking(std::span<const double> coords,
                                               common::LargeVector<std::uint64_t>&& cells,
                                               std::span<const CellType> types) {
  return make_unstructured_mesh_taking(positions_of(coords), std::move(cells), types);
}

UnstructuredMesh make_unstructured_mesh_taking(Positions&& positions, common::LargeVector<std::uint64_t>&& cells,
                                               std::span<const CellType> types) {
  polvane::Mesh mesh;
  const std::size_t kept = clump_cells(cells.data(), cells.size(), cells.data(), types, mesh);
  common::release_pages(cells.data() + kept, (cells.size() - kept) * sizeof(std::uint64_t));
  cells.resize(kept);
  mesh.indices.flat_indices = std::move(cells);
  mesh.vertex_positions.data = std::move(positions);
  return UnstructuredMesh(std::move(mesh));
}

UnstructuredMesh make_unstructured_mesh_of_types(Positions&& positions, common::LargeVector<std::uint64_t>&& indices,
                                                 std::span<const CellType> types) {
  polvane::Mesh mesh;
  polvane::ClumpedIndices& clumped = mesh.indices;
  std::uint64_t written = 0;
  for (std::size_t cell = 0; cell < types.size(); ++cell) {
    if (cell > 0 && types[cell] != types[cell - 1]) {
      clumped.clump_cell_offsets.push_back(cell);
      clumped.clump_index_offsets.push_back(written);
    }
    if (cell == 0 || types[cell] != types[cell - 1]) mesh.types.push_back(to_mesh_cell_type(types[cell]));
    written += polvane::num_vertices(to_mesh_cell_type(types[cell]));
  }
  if (written != indices.size()) {
    throw BridgeException(fmt::format("the cell types take {} vertex indices, not {}", written, indices.size()));
  }
  if (!types.empty()) {
    clumped.clump_cell_offsets.push_back(types.size());
    clumped.clump_index_offsets.push_back(written);
  }
  clumped.flat_indices = std::move(indices);
  mesh.vertex_positions.data = std::move(positions);
  return UnstructuredMesh(std::move(mesh));
}

}  // namespace bridge
