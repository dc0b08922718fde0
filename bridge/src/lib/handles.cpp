/*
 * Answers topology queries straight from the mesh that each handle holds, with no cache in
 * between. The get_ methods build fresh vectors that the caller owns, while the span methods lend
 * the mesh's own storage. The release methods free that storage, so spans taken earlier must not
 * be read afterwards.
 */
#include "bridge/src/lib/handles.hpp"

#include <algorithm>

#include "bridge/src/lib/convert.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/tetmesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"

namespace bridge {

std::vector<std::uint64_t> PolyMesh::get_indices() const {
  const polvane::PolyMesh& m = mesh();
  std::vector<std::uint64_t> out;
  // One slot per polygon for its count plus one per index: a triangle and a quad take 2 + 7 = 9,
  // so the loop never reallocates.
  out.reserve(m.num_faces() + m.indices.size());
  for (const auto face : m.face_iter()) {
    out.push_back(face.size());
    out.insert(out.end(), face.begin(), face.end());
  }
  return out;
}

std::uint64_t PolyMesh::num_faces() const { return mesh().num_faces(); }

std::span<const std::uint64_t> PolyMesh::face_indices() const { return mesh().indices; }

std::span<const std::uint64_t> PolyMesh::face_offsets() const { return mesh().offsets; }

void PolyMesh::release_faces() {
  polvane::PolyMesh& m = mesh();
  // Swapping with an empty temporary hands over the buffer, which is freed at the end of the
  // statement; clear() would keep the capacity.
  common::LargeVector<std::uint64_t>().swap(m.indices);
  // The leading 0 has to stay, as the offsets of a mesh without polygons still begin with it.
  m.offsets = {0};
}

std::vector<std::uint64_t> TetMesh::get_indices() const {
  const auto& tets = mesh().indices.data;
  std::vector<std::uint64_t> out;
  out.reserve(4 * tets.size());
  for (const auto& t : tets) out.insert(out.end(), t.begin(), t.end());
  return out;
}

std::vector<std::uint64_t> UnstructuredMesh::get_indices() const {
  const auto& flat = mesh().indices.flat_indices;
  return std::vector<std::uint64_t>(flat.begin(), flat.end());
}

std::uint64_t TetMesh::num_cells() const { return mesh().indices.data.size(); }

std::span<const std::uint64_t> UnstructuredMesh::indices() const { return mesh().indices.flat_indices; }

void UnstructuredMesh::release_indices() { common::LargeVector<std::uint64_t>().swap(mesh().indices.flat_indices); }

std::uint64_t UnstructuredMesh::num_cells() const { return mesh().indices.num_cells(); }

std::vector<std::uint64_t> UnstructuredMesh::get_cell_counts() const {
  const auto& cells = mesh().indices.clump_cell_offsets;
  std::vector<std::uint64_t> out;
  // Offsets 0, 2, 5 give counts 2 and 3. Writing k + 1 < size, not k < size - 1, avoids unsigned
  // wraparound on an empty list.
  for (std::size_t k = 0; k + 1 < cells.size(); ++k) out.push_back(cells[k + 1] - cells[k]);
  return out;
}

std::vector<std::uint64_t> UnstructuredMesh::get_cell_sizes() const {
  const auto& cells = mesh().indices.clump_cell_offsets;
  const auto& entries = mesh().indices.clump_index_offsets;
  std::vector<std::uint64_t> out;
  const std::size_t clumps = std::min(cells.size(), entries.size());
  for (std::size_t k = 0; k + 1 < clumps; ++k) {
    // Cell offsets 0, 2 and index offsets 0, 8 give 8 / 2 = 4 vertices per cell.
    const std::uint64_t cell_span = cells[k + 1] - cells[k];
    // A clump without cells has no cell size; it takes no indices either.
    out.push_back(cell_span == 0 ? 0 : (entries[k + 1] - entries[k]) / cell_span);
  }
  return out;
}

std::vector<CellType> UnstructuredMesh::get_cell_types() const {
  const auto& types = mesh().types;
  std::vector<CellType> out(types.size());
  std::transform(types.begin(), types.end(), out.begin(), to_cell_type);
  return out;
}

}  // namespace bridge
