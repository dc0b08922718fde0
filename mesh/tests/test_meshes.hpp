/*
 * Builds small inputs whose element counts are easy to work out by hand. The polygon mesh goes
 * through the face-list constructor, while the tetrahedral and mixed meshes have their arrays
 * filled in directly, so their indices must be kept in range by hand.
 */
#pragma once
// Small meshes shared by the tests of the mesh package.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "mesh/src/mesh/point_cloud.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/tetmesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"

namespace polvane::test {

inline common::LargeVector<Position> positions(std::size_t n) {
  common::LargeVector<Position> out;
  // Point i is (i, i / 2, -1), so point 4 is (4, 2, -1) and no two points coincide.
  for (std::size_t i = 0; i < n; ++i) out.push_back({double(i), 0.5 * double(i), -1.0});
  return out;
}

inline PolyMesh poly(std::size_t num_vertices, std::initializer_list<std::uint64_t> face_list) {
  const std::vector<std::uint64_t> list(face_list);
  return PolyMesh::new_from_face_list(positions(num_vertices), list).value();
}

inline TetMesh tets(std::size_t num_vertices, std::size_t num_tets) {
  TetMesh mesh;
  mesh.vertex_positions.data = positions(num_vertices);
  // Each tetrahedron repeats the same four corners, so num_vertices must be at least 4 for the
  // indices to be in range.
  mesh.indices.data.assign(num_tets, {0, 1, 2, 3});
  return mesh;
}

// Two triangles, then one tetrahedron, over 7 vertices.
inline Mesh two_triangles_one_tet() {
  Mesh mesh;
  mesh.vertex_positions.data = positions(7);
  // Clump 0 is cells 0 to 2 and clump 1 is cell 2 to 3; their indices span 0 to 6 (2 * 3) and 6 to
  // 10 (1 * 4).
  mesh.indices.clump_cell_offsets = {0, 2, 3};
  mesh.indices.clump_index_offsets = {0, 6, 10};
  mesh.indices.flat_indices = {0, 1, 2, 2, 3, 4, 3, 4, 5, 6};
  mesh.types = {MeshCellType::Triangle, MeshCellType::Tetrahedron};
  return mesh;
}

}  // namespace polvane::test
