/*
 * Loads each piece of a VTK data set once and holds the geometry checks that mesh conversions run
 * on the loaded records. load_model_pieces picks the data set kind and moves its pieces into a
 * LoadedPieces, which keeps per piece the record, its file and the arrays still held back. Where
 * arrays are held back, fill_arrays has to come before check_arrays, which also reports the cell
 * arrays that were noted as unread. A bad piece usually costs only itself, through leave_out; a
 * spent file limit or a failure in the model's own arrays ends the whole load.
 */
#include "mesh/src/io/vtk/import_piece.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "common/src/debug.hpp"
#include "common/src/large_storage.hpp"
#include "common/src/parallel.hpp"
#include "common/src/warning.hpp"
#include "mesh/src/io/vtk/import.hpp"
#include "mesh/src/io/vtk/piece_arrays.hpp"
#include "vtk/src/load/load_chain.hpp"

namespace polvane::io {

namespace model = skelda::model;
using common::Err;

// The error of a load that has opened the most piece files it may, from the piece's.
MeshIoError chain_error(const skelda::ModelError& piece) {
  return MeshFormatError(mesh_format_error::Vtk{ExternalError::of(piece)});
}

// The points of a record whose points are decoded.
template <class P>
PiecePoints points_of(const P& record) {
  // The Bit flag is read from the alternative the buffer holds, so it means something only once
  // the points are decoded. For points held back, load sets it to false, and piece_positions turns
  // Bit points away later.
  return {record.num_points(), std::holds_alternative<skelda::Values<skelda::Bit>>(static_cast<const skelda::BufferStorage&>(record.points))};
}

template <class P>
common::Result<LoadedPieces<P>, MeshIoError> LoadedPieces<P>::load(std::vector<model::Piece<P>> pieces,
                                                                   const std::optional<std::string>& base_path,
                                                                   std::shared_ptr<skelda::xml::DeferredArrays> rest) {
  LoadedPieces out;
  out.entries_.resize(pieces.size());
  out.chain_ = std::make_unique<skelda::LoadChain>(base_path);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    Entry& entry = out.entries_[i];
    if (auto* held = std::get_if<model::piece::Inline<P>>(&pieces[i])) {
      entry.record = std::move(held->data.get());
      entry.points = rest ? PiecePoints{rest->num_points(i), false} : points_of(*entry.record);
      // Copied, not moved: the inline pieces share one set of deferred arrays, and each finds its
      // own part by its piece number.
      entry.rest = rest;
      entry.rest_piece = i;
      continue;
    }
    // The path must be copied before the next line moves the piece away. fill_arrays later tells a
    // piece file from the model's own piece by whether this is set.
    if (const auto* source = std::get_if<model::piece::Source>(&pieces[i])) entry.file = source->path;
    auto loaded = skelda::load_piece_cells_first(std::move(pieces[i]), *out.chain_);
    if (loaded) {
      entry.points = loaded->rest ? PiecePoints{loaded->rest->num_points(0), false} : points_of(loaded->record);
      entry.record = std::move(loaded->record);
      // A piece file brings deferred arrays of its own, so rest_piece stays 0, the same piece
      // whose points were counted above.
      entry.rest = std::move(loaded->rest);
    } else if (out.chain_->limit_reached()) {
      // The chain is shared by all the pieces, so its limit ends the load instead of leaving out
      // this one piece.
      return Err{chain_error(loaded.error())};
    } else {
      out.leave_out(i, loaded.error().to_string());
    }
  }
  return out;
}

template <class P>
void LoadedPieces<P>::check_arrays(const KeptArrays& kept) {
  std::vector<skelda::Attributes*> data;
  data.reserve(entries_.size());
  // A piece without a usable record still takes a slot, as null, so that positions in the list
  // stay equal to piece numbers.
  for (Entry& entry : entries_) data.push_back(entry.record && !entry.left_out ? &entry.record->data : nullptr);
  check_piece_arrays(data, kept, unread_cell_arrays_);
  unread_cell_arrays_.clear();
}

template <class P>
common::Result<bool, ReadFailure> LoadedPieces<P>::fill_arrays(skelda::xml::PieceArrays arrays) {
  bool left_out = false;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    if (!entry.record || !entry.rest) continue;
    std::vector<std::string> unread;
    // The names have to be asked for now, because the deferred arrays are dropped right after the
    // fill.
    if (arrays == skelda::xml::PieceArrays::PointsAndPointData) unread = entry.rest->cell_array_names(entry.rest_piece);
    auto filled = entry.rest->fill(entry.rest_piece, *entry.record, arrays);
    // Dropped whether or not the fill worked, so a later call skips this piece and its arrays are
    // decoded at most once.
    entry.rest.reset();
    if (filled) {
      unread_cell_arrays_.insert(unread_cell_arrays_.end(), unread.begin(), unread.end());
      continue;
    }
    // The model's own pieces have no file of their own.
    if (!entry.file) return Err{ReadFailure(skelda::VtkError(std::move(filled).error()))};
    if (chain_->limit_reached()) return Err{ReadFailure(chain_error(skelda::model_error::FailedToLoadPieceData{}))};
    // With the record gone, record(i) gives null, and join_pieces counts the piece as left out
    // without running a step on it.
    entry.record.reset();
    leave_out(i, skelda::ModelError(skelda::VtkError(std::move(filled).error())).to_string());
    left_out = true;
  }
  return left_out;
}

template <class P>
P* LoadedPieces<P>::record(std::size_t i) {
  auto& record = entries_.at(i).record;
  return record ? &*record : nullptr;
}

template <class P>
void LoadedPieces<P>::leave_out(std::size_t i, std::string_view why) {
  // Only the flag is set here; the record stays. A piece left out by a look therefore goes through
  // the conversion's step again, and the same warning line is then suppressed by warned_.
  entries_.at(i).left_out = true;
  std::string line = fmt::format("{}{}", kPieceWarning, i);
  if (const auto& file = entries_.at(i).file) {
    line += " (";
    common::write_quoted(line, *file);
    line += ")";
  }
  line += " is left out: ";
  line += why;
  if (warned_.insert(line).second) common::warn(line);
}

// The header declares these two instances extern, and the members are defined only in this file,
// so a further record type needs a line in both places.
template class LoadedPieces<skelda::UnstructuredGridPiece>;
template class LoadedPieces<skelda::PolyDataPiece>;

common::Result<ModelPieces, MeshIoError> load_model_pieces(skelda::xml::CellsFirst model) {
  skelda::Vtk& vtk = model.vtk;
  if (auto* grid = std::get_if<model::data_set::UnstructuredGrid>(&vtk.data)) {
    return ModelPieces(SKELDA_TRY(LoadedPieces<skelda::UnstructuredGridPiece>::load(std::move(grid->pieces), vtk.file_path,
                                                                             std::move(model.rest))));
  }
  if (auto* poly = std::get_if<model::data_set::PolyData>(&vtk.data)) {
    return ModelPieces(
        SKELDA_TRY(LoadedPieces<skelda::PolyDataPiece>::load(std::move(poly->pieces), vtk.file_path, std::move(model.rest))));
  }
  // Holds std::monostate, which mesh_from_pieces turns into UnsupportedDataFormat.
  return ModelPieces();
}

bool any_left_out(const ModelPieces& pieces) {
  return std::visit(
      [](const auto& p) {
        if constexpr (std::is_same_v<std::decay_t<decltype(p)>, std::monostate>) {
          return false;
        } else {
          return p.any_left_out();
        }
      },
      pieces);
}

// The conversions of a whole model (import.hpp): one load of its pieces, then the kind's
// conversion of them.
common::Result<PointCloud, MeshIoError> point_cloud_from_vtk(const skelda::Vtk& vtk) {
  // The model is copied because loading moves the records out of it, and the caller's is const.
  // The null means no arrays of the model itself are held back.
  auto pieces = SKELDA_TRY(load_model_pieces({skelda::Vtk(vtk), nullptr}));
  return point_cloud_from_pieces(pieces);
}

common::Result<PolyMesh, MeshIoError> polymesh_from_vtk(const skelda::Vtk& vtk) {
  auto pieces = SKELDA_TRY(load_model_pieces({skelda::Vtk(vtk), nullptr}));
  return polymesh_from_pieces(pieces);
}

std::optional<Mesh> unstructured_mesh_from_vtk(const skelda::Vtk& vtk) {
  auto pieces = load_model_pieces({skelda::Vtk(vtk), nullptr});
  // The load's error is dropped here, unlike in the two conversions above, which pass it on.
  if (!pieces) return std::nullopt;
  return unstructured_mesh_from_pieces(*pieces);
}

bool all_below(std::span<const std::uint64_t> indices, std::uint64_t n) {
  return common::parallel_all_of(indices.size(), indices.size_bytes(), [&](std::size_t i) { return indices[i] < n; });
}

bool is_cloud_vertex_cell(skelda::model::CellType type, std::uint64_t n) {
  // A Vertex cell counts only with exactly one point, while a PolyVertex counts with any number.
  return type == skelda::model::CellType::PolyVertex || (type == skelda::model::CellType::Vertex && n == 1);
}

common::Result<common::LargeVector<Position>, LeftOut> piece_positions(const skelda::DataBuffer& points) {
  return std::visit(
      [](const auto& values) -> common::Result<common::LargeVector<Position>, LeftOut> {
        using T = typename std::decay_t<decltype(values)>::value_type;
        if constexpr (std::is_same_v<T, skelda::Bit>) {
          return Err{bit_points()};
        } else {
          // Integer division drops a trailing partial point: 7 values give 2 points, and the
          // seventh is never read. The elements start out unset, so the runs below must write
          // every one.
          auto out = common::unset_vector<Position>(values.size() / 3);
          const T* v = values.data();
          common::parallel_runs(out.size(), std::size_t{1} << 16, out.size() * sizeof(Position),
                                [&](std::size_t begin, std::size_t end) {
                                  for (std::size_t i = begin; i < end; ++i) {
                                    // 64-bit integer coordinates beyond 2^53 in magnitude may be
                                    // rounded by the conversion to double.
                                    out[i] = {static_cast<double>(v[3 * i]), static_cast<double>(v[3 * i + 1]),
                                              static_cast<double>(v[3 * i + 2])};
                                  }
                                });
          return out;
        }
      },
      static_cast<const skelda::BufferStorage&>(points));
}

common::Result<skelda::XmlCellVertices*, LeftOut> checked_cells(skelda::CellVertices& cells, std::uint64_t first_cell) {
  if (std::holds_alternative<skelda::LegacyCellVertices>(cells)) {
    auto xml = std::move(cells).into_xml();  // a legacy list is read, not consumed
    if (!xml) return Err{LeftOut{"its cell list does not hold the cells it announces"}};
    cells = std::move(*xml);
  }
  auto& xml = std::get<skelda::XmlCellVertices>(cells);
  const std::span<const std::uint64_t> offsets = xml.offsets;
  const std::size_t size = xml.connectivity.size();
  // Each offset is compared only with its neighbour and the size, so the checks can run in any
  // order. With 7 connectivity entries, offsets {3, 7} pass as cells [0, 3) and [3, 7), while {3,
  // 7, 5} fail at k = 2.
  if (common::parallel_all_of(offsets.size(), offsets.size_bytes(), [&](std::size_t k) {
        return (k == 0 ? 0 : offsets[k - 1]) <= offsets[k] && offsets[k] <= size;
      })) {
    return &xml;
  }
  // The first faulty cell, in order.
  std::uint64_t begin = 0;
  for (std::size_t k = 0; k < xml.offsets.size(); ++k) {
    const std::uint64_t end = xml.offsets[k];
    // Equal offsets pass as an empty cell. For offsets {3, 7, 5} and first_cell 10, the message
    // names cell 12, ending at 5 before its start 7. Callers rely on this order:
    // first_missing_point subtracts begin from end unsigned, which would wrap otherwise.
    if (end < begin) return Err{LeftOut{fmt::format("cell {} ends at offset {}, before its start {}", first_cell + k, end, begin)}};
    if (end > xml.connectivity.size()) {
      return Err{LeftOut{fmt::format("cell {} ends at offset {}, past the {} connectivity entries", first_cell + k, end,
                                     xml.connectivity.size())}};
    }
    begin = end;
  }
  return &xml;
}

common::Result<const skelda::XmlCellVertices*, LeftOut> checked_section(std::optional<skelda::CellVertices>& section,
                                                                        std::uint64_t first_cell) {
  // Static, so the pointer handed out for an absent section stays valid after the return.
  static const skelda::XmlCellVertices kNone;
  if (!section) return &kNone;
  return SKELDA_TRY(checked_cells(*section, first_cell));
}

LeftOut bit_points() { return {"its points are Bit values"}; }

common::Result<GridCells, LeftOut> checked_grid_cells(skelda::UnstructuredGridPiece& piece) {
  // The reference points into the piece, so the GridCells made from it must not be used after the
  // record is released.
  skelda::XmlCellVertices& cells = *SKELDA_TRY(checked_cells(piece.cells.cell_verts, 0));
  const std::vector<model::CellType>& types = piece.cells.types;
  // Surplus types are accepted, since cell c reads only types[c]; 5 cells with 4 types would read
  // past the end.
  if (types.size() < cells.offsets.size()) {
    return Err{LeftOut{fmt::format("it has {} cells but {} cell types", cells.offsets.size(), types.size())}};
  }
  return GridCells{cells, types};
}

LeftOut names_missing_point(std::uint64_t cell, std::uint64_t index, std::size_t num_points) {
  return {fmt::format("cell {} names point {}, but the piece has {} points", cell, index, num_points)};
}

}  // namespace polvane::io
