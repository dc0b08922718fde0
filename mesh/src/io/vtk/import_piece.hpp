#pragma once
// What the three VTK-to-mesh conversions share: the pieces of one load, the checks of a piece's
// points and cells, the walk that converts the pieces of a data set in order and joins the
// results, and the rules by which each mesh kind is made of a load's pieces or fits them.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "common/src/result.hpp"
#include "mesh/src/io/vtk/piece_arrays.hpp"
#include "mesh/src/mesh/index.hpp"
#include "mesh/src/mesh/mesh_io_error.hpp"
#include "mesh/src/mesh/point_cloud.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"
#include "vtk/src/load/piece_loading.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/xml/model/to_model.hpp"

namespace polvane::io {

// The warning line of a piece a conversion leaves out: kPieceWarning, the piece's number in its
// data set (from 0), its file in quotes when it names one (` ("part_1.vtu")`), " is left out: "
// and why.
inline constexpr std::string_view kPieceWarning = "WARNING: Piece ";

// Why a piece is left out: the end of its warning line.
struct LeftOut {
  std::string why;
};

// What a conversion makes of one piece: its mesh; none when the piece holds nothing of the mesh
// kind (it is passed over without a word); or why it is left out.
template <class M>
using PieceMesh = common::Result<std::optional<M>, LeftOut>;

// Why the arrays a load held back were not read: the reader's error for the model's own, the
// load's error for the pieces in other files.
using ReadFailure = std::variant<skelda::VtkError, MeshIoError>;

// The points of a piece as a look at its cells sees them, before they are decoded: how many, and
// whether they are Bit values.
struct PiecePoints {
  std::uint64_t count = 0;
  bool bit = false;
};

// The pieces of a data set for one load: each piece's record, read once. The records held in the
// model are moved out of it; the pieces kept in other files are loaded through one chain
// (skelda::LoadChain), so that a load opens at most skelda::kMaxPieceFiles files in all. A piece
// that fails to load is left out with one warning line. The pieces of a model read cells first
// hold only their cells until fill_arrays decodes the rest; check_arrays then removes what the
// mesh made cannot hold (check_piece_arrays), named in one warning line.
template <class P>
class LoadedPieces {
 public:
  // Loads `pieces`, the data set of a model read from `base_path` (the base of relative piece
  // paths), whose other arrays `rest` holds back when there is one. Fails, with the chain's
  // error, once the load has opened the most files it may.
  static common::Result<LoadedPieces, MeshIoError> load(std::vector<skelda::model::Piece<P>> pieces,
                                                        const std::optional<std::string>& base_path,
                                                        std::shared_ptr<skelda::xml::DeferredArrays> rest);

  std::size_t size() const { return entries_.size(); }
  // The record of piece `i`; null when it failed to load, or once released.
  P* record(std::size_t i);
  // The points of piece `i`, decoded or not.
  PiecePoints points(std::size_t i) const { return entries_.at(i).points; }
  // Decodes the arrays held back of every piece that loaded, as `arrays` names them. A piece
  // file whose arrays fail is left out (true when one was); the model's own arrays failing fail
  // it, with the reader's error, and so does a piece file once the load's allowance for files
  // opened again is spent (the chain's error, as load gives it).
  common::Result<bool, ReadFailure> fill_arrays(skelda::xml::PieceArrays arrays);
  // Checks the decoded arrays of the pieces kept, together, for a mesh that keeps `kept`
  // (check_piece_arrays); the cell-data arrays fill_arrays did not decode are named among them.
  void check_arrays(const KeptArrays& kept);
  // What the last look found of piece `i` besides its count, for the conversion that follows it
  // (empty when it kept nothing).
  std::any& looked(std::size_t i) { return entries_.at(i).looked; }
  // Frees the record of piece `i`: the mesh has taken what it keeps of it.
  void release(std::size_t i) {
    entries_.at(i).record.reset();
    entries_.at(i).looked.reset();
  }
  // Names piece `i` in a warning line, saying why it is left out; a line this load has given
  // already is not repeated, so the looks of a load order and its conversion name each fault once.
  void leave_out(std::size_t i, std::string_view why);
  // Some piece was left out.
  bool any_left_out() const { return !warned_.empty(); }
  // Calls f(record, points) for each piece that loaded and was not left out.
  template <class F>
  void for_each_kept(F&& f) const {
    for (const Entry& entry : entries_) {
      if (!entry.left_out && entry.record) f(*entry.record, entry.points);
    }
  }

 private:
  struct Entry {
    std::optional<P> record;
    std::optional<std::string> file;  // the path a Source piece names
    PiecePoints points;
    std::shared_ptr<skelda::xml::DeferredArrays> rest;  // what holds back the record's other arrays
    std::size_t rest_piece = 0;                         // the record's piece there
    std::any looked;
    bool left_out = false;
  };
  std::vector<Entry> entries_;
  // The chain of the load, which the arrays of piece files opened again draw on.
  std::unique_ptr<skelda::LoadChain> chain_;
  std::unordered_set<std::string> warned_;
  std::vector<std::string> unread_cell_arrays_;  // of the pieces kept, in piece order
};

extern template class LoadedPieces<skelda::UnstructuredGridPiece>;
extern template class LoadedPieces<skelda::PolyDataPiece>;

// The pieces of a model's unstructured grid or poly data for one load; none for other data sets.
using ModelPieces =
    std::variant<std::monostate, LoadedPieces<skelda::UnstructuredGridPiece>, LoadedPieces<skelda::PolyDataPiece>>;
common::Result<ModelPieces, MeshIoError> load_model_pieces(skelda::xml::CellsFirst model);
// Some piece of `pieces` was left out.
bool any_left_out(const ModelPieces& pieces);

// The conversions of import.hpp over the pieces of one load, whose arrays are decoded. Each takes
// from a piece's record what its mesh keeps and then releases the record.
std::optional<Mesh> unstructured_mesh_from_pieces(ModelPieces& pieces);
common::Result<PolyMesh, MeshIoError> polymesh_from_pieces(ModelPieces& pieces);
common::Result<PointCloud, MeshIoError> point_cloud_from_pieces(ModelPieces& pieces);

// Whether each conversion above makes its mesh of `pieces`, told by a look at their cells alone
// (the points need not be decoded): an unstructured mesh with a cell, a polygon mesh with a face,
// a point cloud (for an unstructured grid, with a point). The look leaves out the pieces that
// the conversion would leave out, with the same warning line; it may turn cell lists into the XML
// layout (checked_cells).
bool unstructured_mesh_fits(ModelPieces& pieces);
bool polymesh_fits(ModelPieces& pieces);
bool point_cloud_fits(ModelPieces& pieces);

// The points of a piece, three values each, converted to doubles in one pass; a trailing group
// of one or two values is ignored. Left out for a Bit buffer.
common::Result<common::LargeVector<Position>, LeftOut> piece_positions(const skelda::DataBuffer& points);
// A piece whose points are Bit values.
LeftOut bit_points();
// The first index of the cells of `cells` (checked offsets; VTK cells first_cell ...) that
// `keep(c, n)` keeps (cell c of n points) that names no point below `num_points`, as the warning
// that leaves the piece out; none when every one does.
template <class Keep>
std::optional<LeftOut> first_missing_point(const skelda::XmlCellVertices& cells, std::uint64_t first_cell,
                                           std::uint64_t num_points, Keep&& keep);

// `cells` in the XML layout (a legacy list is turned into it in place, the same cells), once
// every cell is found to lie inside the connectivity and to end at or after its start;
// `first_cell` is the number of its first cell in the piece, for the warning. A legacy list that
// does not add up is left as it was. Offsets that fall back would let later cells read the same connectivity
// again, each a face of its own: a few bytes of offsets could make faces quadratic in the
// file's size.
common::Result<skelda::XmlCellVertices*, LeftOut> checked_cells(skelda::CellVertices& cells, std::uint64_t first_cell);
// The same for an optional poly-data section; an absent section is an empty list.
common::Result<const skelda::XmlCellVertices*, LeftOut> checked_section(std::optional<skelda::CellVertices>& section,
                                                                        std::uint64_t first_cell);
// The cells of an unstructured-grid piece, checked (checked_cells), and the piece's cell types,
// cell c of type types[c]; left out when it has fewer types than cells.
struct GridCells {
  skelda::XmlCellVertices& cells;
  std::span<const skelda::model::CellType> types;
};
common::Result<GridCells, LeftOut> checked_grid_cells(skelda::UnstructuredGridPiece& piece);
// A piece whose cell `cell` names point `index`, which it does not have.
LeftOut names_missing_point(std::uint64_t cell, std::uint64_t index, std::size_t num_points);

// Whether every one of `indices` is below `n`; a long list is checked on several threads.
bool all_below(std::span<const std::uint64_t> indices, std::uint64_t n);

// Whether an unstructured-grid cell of `type` and n points is a vertex cell, which a point
// cloud keeps.
bool is_cloud_vertex_cell(skelda::model::CellType type, std::uint64_t n);

// A mesh kind's part in the conversions below (mesh_from_pieces, mesh_fits), which are the same
// for every kind:
//   Kind::Mesh                     the mesh it makes;
//   kind.step(record)              the mesh of one piece (PieceMesh), for each record type the
//                                  kind converts: the unstructured grid's, and the poly data's
//                                  where it has a step for it. One Kind serves the pieces of a
//                                  conversion in turn;
//   Kind::look(record, points)     the look at a piece's cells (PieceLook), for the same records;
//   Kind::append(joined, mesh)     appends a piece's mesh to the mesh joined so far;
//   Kind::elements(mesh)           how many of the kind's elements (points, faces, cells) a mesh
//                                  has: an unstructured grid that gives none makes no mesh;
//   Kind::poly_data_fits(looked)   for a kind that converts poly data: whether poly data whose
//                                  looks found `looked` fits the kind (see the *_fits above).
// A kind whose look leaves what it finds for the conversion takes the slot as a last argument
// of both: kind.step(record, looked), Kind::look(record, points, looked).
template <class Kind, class P>
concept TakesLooked = requires(Kind& kind, P& record, std::any& looked) { kind.step(record, looked); };
template <class Kind, class P>
concept Converts = TakesLooked<Kind, P> || requires(Kind& kind, P& record) { kind.step(record); };

// The pieces converted in order with the kind's step and joined: the first mesh is taken over
// whole, each further one is appended to it. `mesh` is none when no piece makes one;
// `every_piece_left_out` when there are pieces and each failed to load or was left out by the
// step.
//
// The step gets the record itself and takes from it what it keeps (moving arrays out, freeing
// the points once converted); it may turn a record's cell lists into the XML layout
// (checked_cells). The record is released after its step.
template <class M>
struct Joined {
  std::optional<M> mesh;
  bool every_piece_left_out = false;
};

template <class Kind, class P>
Joined<typename Kind::Mesh> join_pieces(LoadedPieces<P>& pieces) {
  using M = typename Kind::Mesh;
  Kind kind;
  Joined<M> out;
  std::size_t left_out = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    P* record = pieces.record(i);
    if (record == nullptr) {
      ++left_out;
      continue;
    }
    PieceMesh<M> made = [&] {
      if constexpr (TakesLooked<Kind, P>) {
        return kind.step(*record, pieces.looked(i));
      } else {
        return kind.step(*record);
      }
    }();
    pieces.release(i);
    if (!made) {
      pieces.leave_out(i, made.error().why);
      ++left_out;
      continue;
    }
    if (!*made) continue;
    if (out.mesh) {
      Kind::append(*out.mesh, std::move(**made));
    } else {
      out.mesh = std::move(*made).value();
    }
  }
  out.every_piece_left_out = pieces.size() > 0 && left_out == pieces.size();
  return out;
}

// What a look at a piece's cells finds (see the *_fits functions): how many elements of its kind
// the conversion would make of it; none when it holds nothing of the kind (passed over without a
// word); or why it is left out.
using PieceLook = common::Result<std::optional<std::uint64_t>, LeftOut>;

// The kind's looks at the pieces that loaded, joined as join_pieces joins their meshes: the
// elements made in all, and whether every piece failed to load or was left out by the look.
struct LookedAt {
  std::uint64_t made = 0;
  bool every_piece_left_out = false;
};

template <class Kind, class P>
LookedAt look_at_pieces(LoadedPieces<P>& pieces) {
  LookedAt out;
  std::size_t left_out = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    P* record = pieces.record(i);
    PieceLook seen(std::nullopt);
    if (record == nullptr) {
    } else if constexpr (TakesLooked<Kind, P>) {
      seen = Kind::look(*record, pieces.points(i), pieces.looked(i));
    } else {
      seen = Kind::look(*record, pieces.points(i));
    }
    if (record == nullptr || !seen) {
      if (record) pieces.leave_out(i, seen.error().why);
      ++left_out;
      continue;
    }
    out.made += seen->value_or(0);
  }
  out.every_piece_left_out = pieces.size() > 0 && left_out == pieces.size();
  return out;
}

// The kind's mesh of the pieces of a load. An unstructured grid makes one when it gives some of
// the kind's elements, else fails with MeshTypeMismatch. Poly data, for a kind that converts it,
// makes one even without elements, but fails with MissingMeshData when every piece is left out.
// Other data sets fail with UnsupportedDataFormat.
template <class Kind>
struct MeshOfPieces {
  using Made = common::Result<typename Kind::Mesh, MeshIoError>;
  Made operator()(std::monostate) const { return common::Err{MeshIoError(mesh_io_error::UnsupportedDataFormat{})}; }
  Made operator()(LoadedPieces<skelda::UnstructuredGridPiece>& pieces) const {
    auto joined = join_pieces<Kind>(pieces);
    if (!joined.mesh || Kind::elements(*joined.mesh) == 0) {
      return common::Err{MeshIoError(mesh_io_error::MeshTypeMismatch{})};
    }
    return std::move(*joined.mesh);
  }
  Made operator()(LoadedPieces<skelda::PolyDataPiece>& pieces) const {
    if constexpr (Converts<Kind, skelda::PolyDataPiece>) {
      auto joined = join_pieces<Kind>(pieces);
      if (joined.every_piece_left_out) return common::Err{MeshIoError(mesh_io_error::MissingMeshData{})};
      return joined.mesh ? std::move(*joined.mesh) : typename Kind::Mesh{};
    } else {
      return (*this)(std::monostate{});  // as another data set
    }
  }
};

template <class Kind>
common::Result<typename Kind::Mesh, MeshIoError> mesh_from_pieces(ModelPieces& pieces) {
  return std::visit(MeshOfPieces<Kind>{}, pieces);
}

// Whether `pieces` fit the kind (see the *_fits above), told by the kind's looks: an unstructured
// grid when they find some element, poly data as the kind's poly_data_fits says, no other data set.
template <class Kind>
bool mesh_fits(ModelPieces& pieces) {
  if (auto* grid = std::get_if<LoadedPieces<skelda::UnstructuredGridPiece>>(&pieces)) {
    return look_at_pieces<Kind>(*grid).made > 0;
  }
  if constexpr (Converts<Kind, skelda::PolyDataPiece>) {
    auto* poly = std::get_if<LoadedPieces<skelda::PolyDataPiece>>(&pieces);
    return poly != nullptr && Kind::poly_data_fits(look_at_pieces<Kind>(*poly));
  }
  return false;
}

template <class Keep>
std::optional<LeftOut> first_missing_point(const skelda::XmlCellVertices& cells, std::uint64_t first_cell,
                                           std::uint64_t num_points, Keep&& keep) {
  const std::span<const std::uint64_t> conn(cells.connectivity);
  if (all_below(conn.first(cells.offsets.empty() ? 0 : cells.offsets.back()), num_points)) return std::nullopt;
  std::uint64_t begin = 0;
  for (std::size_t c = 0; c < cells.offsets.size(); ++c) {
    const std::uint64_t end = cells.offsets[c];
    if (keep(c, end - begin)) {
      for (std::uint64_t p = begin; p < end; ++p) {
        if (conn[p] >= num_points) return names_missing_point(first_cell + c, conn[p], num_points);
      }
    }
    begin = end;
  }
  return std::nullopt;
}

}  // namespace polvane::io
