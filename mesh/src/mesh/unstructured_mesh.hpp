#pragma once
// Mesh: vertices and a mixed list of triangles and tetrahedra, grouped into clumps of
// consecutive cells with the same vertex count, one MeshCellType per clump.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/src/debug.hpp"
#include "mesh/src/attrib/attribute/value_cache.hpp"
#include "mesh/src/attrib/attribute_map.hpp"
#include "mesh/src/mesh/index.hpp"

namespace polvane {

enum class MeshCellType : std::uint8_t { Tetrahedron = 0, Triangle = 1 };

// The vertex count of a cell of type t: 4 or 3.
std::uint64_t num_vertices(MeshCellType t);
std::string_view mesh_cell_type_name(MeshCellType t);
inline void debug_fmt(common::DebugOut& o, MeshCellType t) { o.raw(mesh_cell_type_name(t)); }

// The cells, one after another in `flat_indices`. Clump k holds the cells
// clump_cell_offsets[k] up to clump_cell_offsets[k+1], whose vertex indices are
// flat_indices[clump_index_offsets[k] .. clump_index_offsets[k+1]]. Both offset lists start
// with 0, have one entry more than there are clumps and are never empty.
struct ClumpedIndices {
  std::vector<std::uint64_t> clump_cell_offsets{0};
  std::vector<std::uint64_t> clump_index_offsets{0};
  common::LargeVector<std::uint64_t> flat_indices;

  // The last entry of clump_cell_offsets minus its first.
  std::size_t num_cells() const;

  SKELDA_DEBUG_RECORD(ClumpedIndices, clump_cell_offsets, clump_index_offsets, flat_indices)
};

struct Mesh {
  IntrinsicAttribute<Position, VertexIndex> vertex_positions;
  ClumpedIndices indices;
  std::vector<MeshCellType> types;  // one per clump
  AttributeMap vertex_attributes;
  AttributeMap cell_attributes;         // one element per cell, in cell order
  AttributeMap cell_vertex_attributes;  // one element per entry of flat_indices
  AttributeValueCache attribute_value_cache;

  SKELDA_DEBUG_RECORD(Mesh, vertex_positions, indices, types, vertex_attributes, cell_attributes, cell_vertex_attributes,
               attribute_value_cache)
};

}  // namespace polvane
