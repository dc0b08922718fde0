#include <algorithm>
#include <any>
#include <cstdint>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "common/src/large_storage.hpp"
#include "common/src/parallel.hpp"
#include "mesh/src/algo/merge/merge.hpp"
#include "mesh/src/io/vtk/import_attributes.hpp"
#include "mesh/src/io/vtk/import_piece.hpp"

namespace polvane::io {

namespace {

namespace model = skelda::model;
using common::Err;

// The kind a cell of n points is kept as: triangles of 3 and tetrahedra of 4; none drops it.
std::optional<MeshCellType> kept_kind(model::CellType type, std::uint64_t n) {
  if (type == model::CellType::Triangle && n == 3) return MeshCellType::Triangle;
  if (type == model::CellType::Tetra && n == 4) return MeshCellType::Tetrahedron;
  return std::nullopt;
}

// The cells of a list that a mesh keeps: per kept cell the cell it came from (or, with `all`,
// every cell in order), the count of their indices, and their clumps.
struct KeptCells {
  std::vector<std::uint64_t> sources;
  bool all = false;
  std::uint64_t count = 0;
  std::uint64_t num_indices = 0;
  std::vector<MeshCellType> clump_kinds;
  std::vector<std::uint64_t> clump_cells;  // cell count of each clump

  void add_to_clumps(MeshCellType kind, std::uint64_t cells) {
    if (!clump_kinds.empty() && clump_kinds.back() == kind) {
      clump_cells.back() += cells;
    } else {
      clump_kinds.push_back(kind);
      clump_cells.push_back(cells);
    }
  }
};

// The kept cells, each checked in turn: the first one that names a point past `num_points`
// leaves the piece out (its indices are checked only when some index of the list is out of
// range). While every cell is kept no source list is made: `all` says so.
common::Result<KeptCells, LeftOut> kept_cells(std::span<const model::CellType> types,
                                              const skelda::XmlCellVertices& cells, std::size_t num_points,
                                              bool in_range) {
  KeptCells kept;
  kept.all = true;
  // Most grids are cells of one kept type and count, every index in range: one clump, checked
  // on several threads. Any other list is walked in order.
  const std::span<const std::uint64_t> offsets = cells.offsets;
  const std::optional<MeshCellType> first = offsets.empty() ? std::nullopt : kept_kind(types[0], offsets[0]);
  if (in_range && first && common::parallel_all_of(offsets.size(), offsets.size_bytes(), [&](std::size_t c) {
        return types[c] == types[0] && offsets[c] - (c == 0 ? 0 : offsets[c - 1]) == offsets[0];
      })) {
    kept.count = offsets.size();
    kept.num_indices = offsets.back();
    kept.add_to_clumps(*first, offsets.size());
    return kept;
  }
  std::uint64_t begin = 0;
  for (std::size_t c = 0; c < cells.offsets.size(); ++c) {
    const std::uint64_t end = cells.offsets[c];
    if (const auto kind = kept_kind(types[c], end - begin)) {
      for (std::uint64_t p = begin; !in_range && p < end; ++p) {
        if (cells.connectivity[p] >= num_points) {
          return Err{names_missing_point(c, cells.connectivity[p], num_points)};
        }
      }
      if (!kept.all) kept.sources.push_back(c);
      ++kept.count;
      kept.num_indices += end - begin;
      kept.add_to_clumps(*kind, 1);
    } else if (kept.all) {
      // The first cell left out: the cells before it were all kept.
      kept.all = false;
      common::reserve_large(kept.sources, cells.offsets.size());
      for (std::uint64_t k = 0; k < c; ++k) kept.sources.push_back(k);
    }
    begin = end;
  }
  return kept;
}

// The kept cells of a piece of `num_points` points, checked, and their clumps.
common::Result<KeptCells, LeftOut> checked_kept_cells(skelda::UnstructuredGridPiece& piece, std::uint64_t num_points) {
  const auto [cells, types] = SKELDA_TRY(checked_grid_cells(piece));
  return kept_cells(types, cells, num_points, all_below(cells.connectivity, num_points));
}

// Appends `from` to `to`, each value plus `shift`. The lists grow geometrically: an exact
// reservation per piece would copy the joined lists once per piece. No sum wraps: a piece's
// indices are below its point count (a piece naming a point it lacks is left out), and `shift`
// is the count of the points joined before it, all of them in memory.
void append_shifted(common::LargeVector<std::uint64_t>& to, const common::LargeVector<std::uint64_t>& from,
                    std::uint64_t shift) {
  for (const std::uint64_t v : from) to.push_back(v + shift);
}

// Appends a piece's clump offsets after their first entry, continuing from the last entry of
// `to`.
void append_offsets(std::vector<std::uint64_t>& to, const std::vector<std::uint64_t>& from) {
  const std::uint64_t last = to.back();
  for (std::size_t k = 1; k < from.size(); ++k) to.push_back(from[k] - from.front() + last);
}

// The unstructured mesh's part in the conversions of import_piece.hpp; it converts unstructured
// grids alone.
struct UnstructuredMeshImport {
  using Mesh = polvane::Mesh;

  // The kept cells are left in `looked` for the conversion, which need not check them again.
  static PieceLook look(skelda::UnstructuredGridPiece& piece, PiecePoints points, std::any& looked) {
    looked.reset();
    if (points.bit) return Err{bit_points()};
    KeptCells kept = SKELDA_TRY(checked_kept_cells(piece, points.count));
    const std::uint64_t count = kept.count;
    if (count > 0) looked = std::move(kept);
    return count;
  }

  // A piece's mesh: it takes from the record what it keeps; the kept cells are those the look left
  // in `looked`, when it did.
  static PieceMesh<Mesh> step(skelda::UnstructuredGridPiece& piece, std::any& looked) {
    auto positions = SKELDA_TRY(piece_positions(piece.points));
    piece.points = skelda::DataBuffer();
    // The kept cells and their clumps; their indices are gathered once all is known.
    auto* seen = std::any_cast<KeptCells>(&looked);
    KeptCells kept = seen ? std::move(*seen) : SKELDA_TRY(checked_kept_cells(piece, positions.size()));
    skelda::XmlCellVertices& cells = std::get<skelda::XmlCellVertices>(piece.cells.cell_verts);
    common::LargeVector<std::uint64_t>& conn = cells.connectivity;
    Mesh mesh;
    mesh.types = std::move(kept.clump_kinds);
    common::LargeVector<std::uint64_t>& flat = mesh.indices.flat_indices;
    if (kept.num_indices == conn.size()) {
      flat = std::move(conn);  // every cell kept, in order
    } else if (kept.all) {
      flat.assign(conn.begin(), conn.begin() + static_cast<std::ptrdiff_t>(kept.num_indices));  // and the rest dropped
    } else {
      flat.reserve(kept.num_indices);
      std::uint64_t begin = 0;
      for (std::size_t c = 0, next = 0; c < cells.offsets.size() && next < kept.sources.size(); ++c) {
        const std::uint64_t end = cells.offsets[c];
        if (kept.sources[next] == c) {
          flat.insert(flat.end(), conn.begin() + static_cast<std::ptrdiff_t>(begin),
                      conn.begin() + static_cast<std::ptrdiff_t>(end));
          ++next;
        }
        begin = end;
      }
    }
    for (std::size_t k = 0; k < kept.clump_cells.size(); ++k) {
      mesh.indices.clump_cell_offsets.push_back(mesh.indices.clump_cell_offsets.back() + kept.clump_cells[k]);
      mesh.indices.clump_index_offsets.push_back(mesh.indices.clump_index_offsets.back() +
                                                 kept.clump_cells[k] * num_vertices(mesh.types[k]));
    }
    mesh.vertex_positions.data = std::move(positions);

    conn = {};
    cells.offsets = {};
    if (mesh.vertex_positions.size() > 0) import_vtk_attributes<VertexIndex>(std::move(piece.data.point), mesh);
    if (mesh.indices.num_cells() > 0) {
      // Every cell kept: the cell data is read in order when that reads the same values.
      std::vector<model::Attribute> cell_data = std::move(piece.data.cell);
      if (kept.all && !reads_in_order(cell_data, kept.count)) {
        common::resize_large(kept.sources, kept.count);
        std::iota(kept.sources.begin(), kept.sources.end(), std::uint64_t{0});
      }
      const bool in_order = kept.all && kept.sources.empty();
      import_vtk_attributes<CellIndex>(std::move(cell_data), mesh, in_order ? IndexList() : IndexList(kept.sources));
    }
    return mesh;
  }

  static void append(Mesh& joined, Mesh&& piece) {
    const std::size_t av = joined.vertex_positions.size();
    const std::size_t ov = piece.vertex_positions.size();
    const std::size_t ac = joined.indices.num_cells();
    const std::size_t oc = piece.indices.num_cells();
    const std::size_t af = joined.indices.flat_indices.size();
    const std::size_t of = piece.indices.flat_indices.size();

    auto& positions = joined.vertex_positions.data;
    positions.insert(positions.end(), piece.vertex_positions.data.begin(), piece.vertex_positions.data.end());
    joined.types.insert(joined.types.end(), piece.types.begin(), piece.types.end());
    append_shifted(joined.indices.flat_indices, piece.indices.flat_indices, av);
    append_offsets(joined.indices.clump_index_offsets, piece.indices.clump_index_offsets);
    append_offsets(joined.indices.clump_cell_offsets, piece.indices.clump_cell_offsets);
    merge_attribute_maps(joined.vertex_attributes, av, std::move(piece.vertex_attributes), ov);
    merge_attribute_maps(joined.cell_attributes, ac, std::move(piece.cell_attributes), oc);
    merge_attribute_maps(joined.cell_vertex_attributes, af, std::move(piece.cell_vertex_attributes), of);
    joined.attribute_value_cache.merge(std::move(piece.attribute_value_cache));
  }

  // Its cells: an unstructured grid without a triangle or tetrahedron makes no mesh.
  static std::uint64_t elements(const Mesh& mesh) { return mesh.indices.num_cells(); }
};

}  // namespace

std::optional<Mesh> unstructured_mesh_from_pieces(ModelPieces& pieces) {
  return mesh_from_pieces<UnstructuredMeshImport>(pieces).into_optional();
}

bool unstructured_mesh_fits(ModelPieces& pieces) { return mesh_fits<UnstructuredMeshImport>(pieces); }

}  // namespace polvane::io
