#pragma once
// What the three VTK-to-mesh conversions share: the pieces of one load, the checks of a piece's
// points and cells, and the walk that converts the pieces of a data set in order and joins the
// results.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "common/result.hpp"
#include "polvane/mesh/index.hpp"
#include "polvane/mesh/mesh_io_error.hpp"
#include "polvane/mesh/point_cloud.hpp"
#include "polvane/mesh/polymesh.hpp"
#include "polvane/mesh/unstructured_mesh.hpp"
#include "skelda/model/vtk.hpp"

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

// The pieces of a data set for one load: each piece's record, read once however many
// conversions the load tries. The pieces kept in other files are loaded through one chain
// (skelda::LoadChain), so that a load opens at most skelda::kMaxPieceFiles files in all. A piece
// that fails to load is left out with one warning line; the records of the pieces held in the
// model are not copied until a conversion asks for them.
template <class P>
class LoadedPieces {
 public:
  // Loads `pieces`, the data set of a model read from `base_path` (the base of relative piece
  // paths). Fails, with the chain's error, once the load has opened the most files it may.
  static common::Result<LoadedPieces, MeshIoError> load(const std::vector<skelda::model::Piece<P>>& pieces,
                                                        const std::optional<std::string>& base_path);

  std::size_t size() const { return entries_.size(); }
  // A copy of the record of piece `i`; none when it failed to load.
  std::optional<P> record(std::size_t i) const;
  // Names piece `i` in a warning line, saying why it is left out; a line this load has given
  // already is not repeated, so the attempts of a load order name each fault once.
  void leave_out(std::size_t i, std::string_view why);
  // Some piece was left out.
  bool any_left_out() const { return !warned_.empty(); }
  // Calls f(record) for each piece that loaded and was not left out, without copying it.
  template <class F>
  void for_each_kept(F&& f) const {
    for (const Entry& entry : entries_) {
      if (entry.left_out) continue;
      if (entry.held) f(*entry.held);
      if (entry.loaded) f(*entry.loaded);
    }
  }

 private:
  struct Entry {
    const P* held = nullptr;       // the record in the model
    std::optional<P> loaded;       // the record read from another file
    const std::string* file = nullptr;  // the path a Source piece names
    bool left_out = false;
  };
  std::vector<Entry> entries_;
  std::unordered_set<std::string> warned_;
};

extern template class LoadedPieces<skelda::UnstructuredGridPiece>;
extern template class LoadedPieces<skelda::PolyDataPiece>;

// The pieces of a model's unstructured grid or poly data for one load; none for other data sets.
using ModelPieces =
    std::variant<std::monostate, LoadedPieces<skelda::UnstructuredGridPiece>, LoadedPieces<skelda::PolyDataPiece>>;
common::Result<ModelPieces, MeshIoError> load_model_pieces(const skelda::Vtk& vtk);
// Some piece of `pieces` was left out.
bool any_left_out(const ModelPieces& pieces);

// The conversions of import.hpp over the pieces of one load.
std::optional<Mesh> unstructured_mesh_from_pieces(ModelPieces& pieces);
common::Result<PolyMesh, MeshIoError> polymesh_from_pieces(ModelPieces& pieces);
common::Result<PointCloud, MeshIoError> point_cloud_from_pieces(ModelPieces& pieces);

// The points of a piece, three values each, converted to doubles; a trailing group of one or
// two values is ignored. Left out for a Bit buffer.
common::Result<std::vector<Position>, LeftOut> piece_positions(const skelda::DataBuffer& points);

// A cell list in the XML layout whose every cell lies inside the connectivity and ends at or
// after its start; `first_cell` is the number of its first cell in the piece, for the warning.
// Offsets that fall back would let later cells read the same connectivity again, each a face
// of its own: a few bytes of offsets could make faces quadratic in the file's size.
common::Result<skelda::XmlCellVertices, LeftOut> checked_cells(skelda::CellVertices cells, std::uint64_t first_cell);
// The same for an optional poly-data section; the absent section is empty.
common::Result<skelda::XmlCellVertices, LeftOut> checked_section(std::optional<skelda::CellVertices> section,
                                                                 std::uint64_t first_cell);
// A piece with fewer cell types than cells.
LeftOut fewer_types_than_cells(std::size_t cells, std::size_t types);
// A piece whose cell `cell` names point `index`, which it does not have.
LeftOut names_missing_point(std::uint64_t cell, std::uint64_t index, std::size_t num_points);

// The pieces converted in order with `step` (record -> PieceMesh) and joined: the first mesh
// is taken over whole, each further one is appended to it with `append(joined, piece_mesh)`.
// `mesh` is none when no piece makes one; `every_piece_left_out` when there are pieces and
// each failed to load or was left out by `step`.
template <class M>
struct Joined {
  std::optional<M> mesh;
  bool every_piece_left_out = false;
};

template <class M, class P, class Step, class Append>
Joined<M> join_pieces(LoadedPieces<P>& pieces, Step&& step, Append&& append) {
  Joined<M> out;
  std::size_t left_out = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::optional<P> record = pieces.record(i);
    if (!record) {
      ++left_out;
      continue;
    }
    PieceMesh<M> made = step(std::move(*record));
    if (!made) {
      pieces.leave_out(i, made.error().why);
      ++left_out;
      continue;
    }
    if (!*made) continue;
    if (out.mesh) {
      append(*out.mesh, std::move(**made));
    } else {
      out.mesh = std::move(*made).value();
    }
  }
  out.every_piece_left_out = pieces.size() > 0 && left_out == pieces.size();
  return out;
}

}  // namespace polvane::io
