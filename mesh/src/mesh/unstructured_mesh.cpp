/*
 * Gives the vertex count and the name of a cell type, and derives the number of cells in a clumped
 * list from the two ends of its cell offsets.
 */
#include "mesh/src/mesh/unstructured_mesh.hpp"

#include <fmt/format.h>

#include "common/src/internal_error.hpp"

namespace polvane {

// A value other than Tetrahedron counts as a triangle.
std::uint64_t num_vertices(MeshCellType t) { return t == MeshCellType::Tetrahedron ? 4 : 3; }

std::string_view mesh_cell_type_name(MeshCellType t) {
  return t == MeshCellType::Tetrahedron ? "Tetrahedron" : "Triangle";
}

std::size_t ClumpedIndices::num_cells() const {
  if (clump_cell_offsets.empty()) {
    throw common::InternalError("Mesh clump cell offsets are empty (length 0, at least 1 expected)");
  }
  const std::uint64_t first = clump_cell_offsets.front();
  const std::uint64_t last = clump_cell_offsets.back();
  // The offsets are unsigned, so the subtraction would otherwise wrap to a huge count.
  if (last < first) {
    throw common::InternalError(fmt::format("Mesh clump cell offsets end at {}, before their start {}", last, first));
  }
  return last - first;
}

}  // namespace polvane
