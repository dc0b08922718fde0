#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "polvane/algo/merge/merge.hpp"
#include "polvane/io/vtk/import.hpp"
#include "polvane/io/vtk/import_attributes.hpp"
#include "polvane/io/vtk/import_piece.hpp"

namespace polvane::io {

namespace {

namespace model = skelda::model;

// The working lists of one conversion, emptied for every piece: the piece's points, and the
// indices of the points its vertex cells name.
struct CloudLists {
  std::vector<Position> points;
  std::vector<std::uint64_t> indices;
};

// Appends to `indices` the point indices of the cells of `cells` that `keep(c, n)` keeps (cell c
// of n points) and counts the others in `dropped`. Walks while a count word is left. False when
// a kept cell runs past the end of the words.
template <class Keep>
bool collect_vertex_cells(const skelda::LegacyCellVertices& cells, Keep&& keep, std::vector<std::uint64_t>& indices,
                          std::size_t& dropped) {
  const std::vector<std::uint32_t>& words = cells.vertices;
  std::uint64_t i = 0;
  for (std::uint32_t c = 0; c < cells.num_cells && i < words.size(); ++c) {
    const std::uint64_t n = words[i];
    if (keep(c, n)) {
      if (n > words.size() - i - 1) return false;
      indices.insert(indices.end(), words.begin() + static_cast<std::ptrdiff_t>(i + 1),
                     words.begin() + static_cast<std::ptrdiff_t>(i + 1 + n));
    } else {
      ++dropped;
    }
    i += n + 1;
  }
  return true;
}

// The cloud of the listed points (all of them when `indices` is null) with the point data as
// vertex attributes, each vertex taking the tuple of the point it came from; none when an index
// names no point.
std::optional<PointCloud> cloud_of(CloudLists& lists, const std::vector<std::uint64_t>* indices,
                                   std::vector<model::Attribute> point_data) {
  PointCloud cloud;
  if (indices == nullptr) {
    cloud.vertex_positions.data = std::move(lists.points);
  } else {
    auto& positions = cloud.vertex_positions.data;
    positions.reserve(indices->size());
    for (const std::uint64_t index : *indices) {
      if (index >= lists.points.size()) return std::nullopt;
      positions.push_back(lists.points[index]);
    }
  }
  import_vtk_attributes<VertexIndex>(std::move(point_data), cloud,
                                     indices == nullptr ? IndexList{} : IndexList{std::span(*indices)});
  return cloud;
}

bool start_piece(CloudLists& lists, const skelda::DataBuffer& points) {
  lists.indices.clear();
  auto positions = piece_positions(points);
  if (!positions) return false;
  lists.points = std::move(*positions);
  return true;
}

std::optional<PointCloud> unstructured_grid_piece_to_point_cloud(skelda::UnstructuredGridPiece piece,
                                                                  CloudLists& lists) {
  if (!start_piece(lists, piece.points)) return std::nullopt;
  const auto cells = std::move(piece.cells.cell_verts).into_legacy();
  if (!cells) return std::nullopt;
  const std::vector<model::CellType>& types = piece.cells.types;
  if (types.size() < cells->num_cells) return std::nullopt;
  const auto keep = [&](std::uint32_t c, std::uint64_t n) {
    return types[c] == model::CellType::PolyVertex || (types[c] == model::CellType::Vertex && n == 1);
  };
  std::size_t dropped = 0;
  if (!collect_vertex_cells(*cells, keep, lists.indices, dropped)) return std::nullopt;
  if (lists.indices.empty() && dropped > 0) return std::nullopt;
  return cloud_of(lists, &lists.indices, std::move(piece.data.point));
}

std::optional<PointCloud> poly_data_piece_to_point_cloud(skelda::PolyDataPiece piece, CloudLists& lists) {
  if (!start_piece(lists, piece.points)) return std::nullopt;
  // The reference library writes an empty Verts element for poly data of points alone.
  if (!piece.verts || piece.verts->num_cells() == 0) return cloud_of(lists, nullptr, std::move(piece.data.point));
  const auto verts = std::move(*piece.verts).into_legacy();
  if (!verts) return std::nullopt;
  std::size_t dropped = 0;
  const auto keep_all = [](std::uint32_t, std::uint64_t) { return true; };
  if (!collect_vertex_cells(*verts, keep_all, lists.indices, dropped)) return std::nullopt;
  return cloud_of(lists, &lists.indices, std::move(piece.data.point));
}

void append_cloud(PointCloud& joined, PointCloud&& piece) {
  auto& positions = joined.vertex_positions.data;
  const std::size_t a = positions.size();
  const std::size_t o = piece.vertex_positions.size();
  positions.insert(positions.end(), piece.vertex_positions.data.begin(), piece.vertex_positions.data.end());
  merge_attribute_maps(joined.vertex_attributes, a, std::move(piece.vertex_attributes), o);
}

template <class P, class Step>
PointCloud join_clouds(const std::vector<model::Piece<P>>& pieces, const skelda::Vtk& vtk, Step step) {
  CloudLists lists;
  auto joined = join_pieces<PointCloud>(
      pieces, vtk.file_path, [&](P record) { return step(std::move(record), lists); }, append_cloud);
  return joined ? std::move(*joined) : PointCloud{};
}

}  // namespace

common::Result<PointCloud, MeshIoError> point_cloud_from_vtk(const skelda::Vtk& vtk) {
  if (const auto* grid = std::get_if<model::data_set::UnstructuredGrid>(&vtk.data)) {
    PointCloud cloud = join_clouds(grid->pieces, vtk, unstructured_grid_piece_to_point_cloud);
    if (cloud.vertex_positions.size() == 0) return common::Err{MeshIoError(mesh_io_error::MeshTypeMismatch{})};
    return cloud;
  }
  if (const auto* poly = std::get_if<model::data_set::PolyData>(&vtk.data)) {
    return join_clouds(poly->pieces, vtk, poly_data_piece_to_point_cloud);
  }
  return common::Err{MeshIoError(mesh_io_error::UnsupportedDataFormat{})};
}

}  // namespace polvane::io
