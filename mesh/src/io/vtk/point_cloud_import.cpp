#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "mesh/src/algo/merge/merge.hpp"
#include "mesh/src/io/vtk/import_attributes.hpp"
#include "mesh/src/io/vtk/import_piece.hpp"

namespace polvane::io {

namespace {

namespace model = skelda::model;
using common::Err;

// The working lists of one conversion, emptied for every piece: the indices of the points a
// piece's vertex cells name.
struct CloudLists {
  std::vector<std::uint64_t> indices;
};

// Appends to `indices` the point indices of the cells of `cells` (VTK cells first_cell ...)
// that `keep(c, n)` keeps (cell c of n points) and counts the others in `dropped`. Left out
// when a kept cell names a point at or beyond `num_points`.
template <class Keep>
common::Result<void, LeftOut> collect_vertex_cells(const skelda::XmlCellVertices& cells, std::uint64_t first_cell,
                                                   std::size_t num_points, Keep&& keep,
                                                   std::vector<std::uint64_t>& indices, std::size_t& dropped) {
  std::uint64_t begin = 0;
  for (std::size_t c = 0; c < cells.offsets.size(); ++c) {
    const std::uint64_t end = cells.offsets[c];
    if (keep(c, end - begin)) {
      for (std::uint64_t p = begin; p < end; ++p) {
        const std::uint64_t index = cells.connectivity[p];
        if (index >= num_points) return Err{names_missing_point(first_cell + c, index, num_points)};
        indices.push_back(index);
      }
    } else {
      ++dropped;
    }
    begin = end;
  }
  return common::Ok;
}

// The cloud of the listed points (all of them when `indices` is null, each index below the
// point count otherwise) with the point data as vertex attributes, each vertex taking the
// tuple of the point it came from.
PointCloud cloud_of(common::LargeVector<Position> points, const std::vector<std::uint64_t>* indices,
                    std::vector<model::Attribute> point_data) {
  PointCloud cloud;
  if (indices == nullptr) {
    cloud.vertex_positions.data = std::move(points);
  } else {
    auto& positions = cloud.vertex_positions.data;
    positions.reserve(indices->size());
    for (const std::uint64_t index : *indices) positions.push_back(points[index]);
  }
  import_vtk_attributes<VertexIndex>(std::move(point_data), cloud,
                                     indices == nullptr ? IndexList{} : IndexList{std::span(*indices)});
  return cloud;
}

// The point cloud's part in the conversions of import_piece.hpp.
class PointCloudImport {
 public:
  using Mesh = PointCloud;

  // The points a piece's vertex cells name.
  static PieceLook look(skelda::UnstructuredGridPiece& piece, PiecePoints points) {
    if (points.bit) return Err{bit_points()};
    const GridCells grid = SKELDA_TRY(checked_grid_cells(piece));
    skelda::XmlCellVertices& cells = grid.cells;
    const std::span<const skelda::model::CellType> types = grid.types;
    const auto keep = [&](std::size_t c, std::uint64_t n) { return is_cloud_vertex_cell(types[c], n); };
    if (auto missing = first_missing_point(cells, 0, points.count, keep)) return Err{std::move(*missing)};
    std::uint64_t named = 0;
    std::size_t dropped = 0;
    std::uint64_t begin = 0;
    for (std::size_t c = 0; c < cells.offsets.size(); ++c) {
      if (keep(c, cells.offsets[c] - begin)) {
        named += cells.offsets[c] - begin;
      } else {
        ++dropped;
      }
      begin = cells.offsets[c];
    }
    if (named == 0 && dropped > 0) return std::nullopt;
    return named;
  }

  static PieceLook look(skelda::PolyDataPiece& piece, PiecePoints points) {
    if (points.bit) return Err{bit_points()};
    if (!piece.verts || piece.verts->num_cells() == 0) return points.count;
    const skelda::XmlCellVertices& verts = *SKELDA_TRY(checked_cells(*piece.verts, 0));
    const auto every_cell = [](std::size_t, std::uint64_t) { return true; };
    if (auto missing = first_missing_point(verts, 0, points.count, every_cell)) return Err{std::move(*missing)};
    return verts.offsets.empty() ? 0 : verts.offsets.back();
  }

  // Each step takes what it keeps from the record.
  PieceMesh<PointCloud> step(skelda::UnstructuredGridPiece& piece) {
    lists_.indices.clear();
    auto points = SKELDA_TRY(piece_positions(piece.points));
    piece.points = skelda::DataBuffer();
    const GridCells grid = SKELDA_TRY(checked_grid_cells(piece));
    skelda::XmlCellVertices& cells = grid.cells;
    const std::span<const skelda::model::CellType> types = grid.types;
    const auto keep = [&](std::size_t c, std::uint64_t n) { return is_cloud_vertex_cell(types[c], n); };
    std::size_t dropped = 0;
    SKELDA_TRY(collect_vertex_cells(cells, 0, points.size(), keep, lists_.indices, dropped));
    if (lists_.indices.empty() && dropped > 0) return std::nullopt;
    return cloud_of(std::move(points), &lists_.indices, std::move(piece.data.point));
  }

  PieceMesh<PointCloud> step(skelda::PolyDataPiece& piece) {
    lists_.indices.clear();
    auto points = SKELDA_TRY(piece_positions(piece.points));
    piece.points = skelda::DataBuffer();
    // The reference library writes an empty Verts element for poly data of points alone.
    if (!piece.verts || piece.verts->num_cells() == 0) {
      return cloud_of(std::move(points), nullptr, std::move(piece.data.point));
    }
    const skelda::XmlCellVertices& verts = *SKELDA_TRY(checked_cells(*piece.verts, 0));
    std::size_t dropped = 0;
    const auto keep_all = [](std::size_t, std::uint64_t) { return true; };
    SKELDA_TRY(collect_vertex_cells(verts, 0, points.size(), keep_all, lists_.indices, dropped));
    return cloud_of(std::move(points), &lists_.indices, std::move(piece.data.point));
  }

  static void append(PointCloud& joined, PointCloud&& piece) {
    auto& positions = joined.vertex_positions.data;
    const std::size_t a = positions.size();
    const std::size_t o = piece.vertex_positions.size();
    positions.insert(positions.end(), piece.vertex_positions.data.begin(), piece.vertex_positions.data.end());
    merge_attribute_maps(joined.vertex_attributes, a, std::move(piece.vertex_attributes), o);
  }

  // Its points: an unstructured grid without a vertex cell makes no point cloud.
  static std::uint64_t elements(const PointCloud& cloud) { return cloud.vertex_positions.size(); }

  // Poly data fits whenever it makes a cloud, even an empty one.
  static bool poly_data_fits(const LookedAt& looked) { return !looked.every_piece_left_out; }

 private:
  CloudLists lists_;
};

}  // namespace

common::Result<PointCloud, MeshIoError> point_cloud_from_pieces(ModelPieces& pieces) {
  return mesh_from_pieces<PointCloudImport>(pieces);
}

bool point_cloud_fits(ModelPieces& pieces) { return mesh_fits<PointCloudImport>(pieces); }

}  // namespace polvane::io
