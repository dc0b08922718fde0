#pragma once
// The mesh handles, one per mesh kind, each a MeshHandle (mesh_handle.hpp) of its mesh with the
// queries of its own topology.

#include <cstdint>
#include <span>
#include <vector>

#include "bridge/src/lib/codes.hpp"
#include "bridge/src/lib/mesh_handle.hpp"
#include "common/src/large_storage.hpp"

namespace bridge {

// Points with vertex attributes only; no string attributes.
class PointCloud : public detail::MeshHandle<polvane::PointCloud> {
 public:
  using MeshHandle::MeshHandle;
};

// Polygons of any size; locations VERTEX, FACE and FACEVERTEX.
class PolyMesh : public detail::MeshHandle<polvane::PolyMesh> {
 public:
  using MeshHandle::MeshHandle;
  // The polygons in counted form: per polygon its vertex count, then its vertex indices.
  std::vector<std::uint64_t> get_indices() const;
  std::uint64_t num_faces() const;
  // The polygons without a copy: the vertex indices of all polygons back to back, and after a
  // leading 0 the end of each polygon's run of them. Valid while the handle and its mesh are
  // unchanged.
  std::span<const std::uint64_t> face_indices() const;
  std::span<const std::uint64_t> face_offsets() const;
  // Frees the two lists, for a mesh given away: it then has no polygons (its attributes stay).
  void release_faces();
};

// Tetrahedra; locations VERTEX, CELL and CELLVERTEX.
class TetMesh : public detail::MeshHandle<polvane::TetMesh> {
 public:
  using MeshHandle::MeshHandle;
  // Four vertex indices per tetrahedron.
  std::vector<std::uint64_t> get_indices() const;
  std::uint64_t num_cells() const;
};

// Triangles and tetrahedra in clumps of consecutive cells of one vertex count; locations
// VERTEX, CELL and CELLVERTEX.
class UnstructuredMesh : public detail::MeshHandle<polvane::Mesh> {
 public:
  using MeshHandle::MeshHandle;
  // The vertex indices of all cells, clump after clump.
  std::vector<std::uint64_t> get_indices() const;
  // The same without a copy, valid while the handle and its mesh are unchanged.
  std::span<const std::uint64_t> indices() const;
  // Frees them, for a mesh given away; its clumps stay.
  void release_indices();
  std::uint64_t num_cells() const;
  // Per clump: its cells, the vertices of each of its cells (0 for a clump without cells),
  // and its type. Clump k takes get_cell_counts()[k] * get_cell_sizes()[k] indices.
  std::vector<std::uint64_t> get_cell_counts() const;
  std::vector<std::uint64_t> get_cell_sizes() const;
  std::vector<CellType> get_cell_types() const;
};

}  // namespace bridge
