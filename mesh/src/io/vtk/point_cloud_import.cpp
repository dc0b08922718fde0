#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "mesh/src/algo/merge/merge.hpp"
#include "mesh/src/io/vtk/import.hpp"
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

// The points a piece's vertex cells name.
PieceLook unstructured_grid_piece_vertices(skelda::UnstructuredGridPiece& piece, PiecePoints points) {
  if (points.bit) return Err{bit_points()};
  const skelda::XmlCellVertices& cells = *SKELDA_TRY(checked_cells(piece.cells.cell_verts, 0));
  const std::vector<model::CellType>& types = piece.cells.types;
  if (types.size() < cells.offsets.size()) return Err{fewer_types_than_cells(cells.offsets.size(), types.size())};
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

PieceLook poly_data_piece_vertices(skelda::PolyDataPiece& piece, PiecePoints points) {
  if (points.bit) return Err{bit_points()};
  if (!piece.verts || piece.verts->num_cells() == 0) return points.count;
  const skelda::XmlCellVertices& verts = *SKELDA_TRY(checked_cells(*piece.verts, 0));
  const auto every_cell = [](std::size_t, std::uint64_t) { return true; };
  if (auto missing = first_missing_point(verts, 0, points.count, every_cell)) return Err{std::move(*missing)};
  return verts.offsets.empty() ? 0 : verts.offsets.back();
}

// Each step takes what it keeps from the record.
PieceMesh<PointCloud> unstructured_grid_piece_to_point_cloud(skelda::UnstructuredGridPiece& piece, CloudLists& lists) {
  lists.indices.clear();
  auto points = SKELDA_TRY(piece_positions(piece.points));
  piece.points = skelda::DataBuffer();
  const skelda::XmlCellVertices& cells = *SKELDA_TRY(checked_cells(piece.cells.cell_verts, 0));
  const std::vector<model::CellType>& types = piece.cells.types;
  if (types.size() < cells.offsets.size()) return Err{fewer_types_than_cells(cells.offsets.size(), types.size())};
  const auto keep = [&](std::size_t c, std::uint64_t n) { return is_cloud_vertex_cell(types[c], n); };
  std::size_t dropped = 0;
  SKELDA_TRY(collect_vertex_cells(cells, 0, points.size(), keep, lists.indices, dropped));
  if (lists.indices.empty() && dropped > 0) return std::nullopt;
  return cloud_of(std::move(points), &lists.indices, std::move(piece.data.point));
}

PieceMesh<PointCloud> poly_data_piece_to_point_cloud(skelda::PolyDataPiece& piece, CloudLists& lists) {
  lists.indices.clear();
  auto points = SKELDA_TRY(piece_positions(piece.points));
  piece.points = skelda::DataBuffer();
  // The reference library writes an empty Verts element for poly data of points alone.
  if (!piece.verts || piece.verts->num_cells() == 0) return cloud_of(std::move(points), nullptr, std::move(piece.data.point));
  const skelda::XmlCellVertices& verts = *SKELDA_TRY(checked_cells(*piece.verts, 0));
  std::size_t dropped = 0;
  const auto keep_all = [](std::size_t, std::uint64_t) { return true; };
  SKELDA_TRY(collect_vertex_cells(verts, 0, points.size(), keep_all, lists.indices, dropped));
  return cloud_of(std::move(points), &lists.indices, std::move(piece.data.point));
}

void append_cloud(PointCloud& joined, PointCloud&& piece) {
  auto& positions = joined.vertex_positions.data;
  const std::size_t a = positions.size();
  const std::size_t o = piece.vertex_positions.size();
  positions.insert(positions.end(), piece.vertex_positions.data.begin(), piece.vertex_positions.data.end());
  merge_attribute_maps(joined.vertex_attributes, a, std::move(piece.vertex_attributes), o);
}

template <class P, class Step>
Joined<PointCloud> join_clouds(LoadedPieces<P>& pieces, Step step) {
  CloudLists lists;
  return join_pieces<PointCloud>(pieces, [&](P& record) { return step(record, lists); }, append_cloud);
}

struct PointCloudOfPieces {
  using Made = common::Result<PointCloud, MeshIoError>;
  Made operator()(std::monostate) const { return Err{MeshIoError(mesh_io_error::UnsupportedDataFormat{})}; }
  // An unstructured grid without a vertex cell is no point cloud.
  Made operator()(LoadedPieces<skelda::UnstructuredGridPiece>& pieces) const {
    auto joined = join_clouds(pieces, unstructured_grid_piece_to_point_cloud);
    if (!joined.mesh || joined.mesh->vertex_positions.size() == 0) {
      return Err{MeshIoError(mesh_io_error::MeshTypeMismatch{})};
    }
    return std::move(*joined.mesh);
  }
  // Poly data makes an empty cloud too, but not when every piece is left out.
  Made operator()(LoadedPieces<skelda::PolyDataPiece>& pieces) const {
    auto joined = join_clouds(pieces, poly_data_piece_to_point_cloud);
    if (joined.every_piece_left_out) return Err{MeshIoError(mesh_io_error::MissingMeshData{})};
    return joined.mesh ? std::move(*joined.mesh) : PointCloud{};
  }
};

}  // namespace

common::Result<PointCloud, MeshIoError> point_cloud_from_pieces(ModelPieces& pieces) {
  return std::visit(PointCloudOfPieces{}, pieces);
}

bool point_cloud_fits(ModelPieces& pieces) {
  if (auto* grid = std::get_if<LoadedPieces<skelda::UnstructuredGridPiece>>(&pieces)) {
    return look_at_pieces(*grid, unstructured_grid_piece_vertices).made > 0;
  }
  auto* poly = std::get_if<LoadedPieces<skelda::PolyDataPiece>>(&pieces);
  return poly != nullptr && !look_at_pieces(*poly, poly_data_piece_vertices).every_piece_left_out;
}

common::Result<PointCloud, MeshIoError> point_cloud_from_vtk(const skelda::Vtk& vtk) {
  auto pieces = SKELDA_TRY(load_model_pieces({skelda::Vtk(vtk), nullptr}));
  return point_cloud_from_pieces(pieces);
}

}  // namespace polvane::io
