#pragma once
// What the three VTK-to-mesh conversions share: the record of a piece, its positions, and
// the walk that converts the pieces of a data set in order and joins the results.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "polvane/mesh/index.hpp"
#include "skelda/model/vtk.hpp"

namespace polvane::io {

// The record of one piece, owned by the caller, or none when the piece cannot be loaded (then
// it is skipped, without a message): an Inline piece's record, or the first piece of the data
// set a Loaded piece holds or a Source piece's file names. `base_path` is the model's file
// path, the base of relative piece paths.
template <class P>
std::optional<P> load_piece_record(const skelda::model::Piece<P>& piece, const std::optional<std::string>& base_path) {
  return piece.load_piece_data(base_path).into_optional();
}

// The points of a piece, three values each, converted to doubles; a trailing group of one or
// two values is ignored. None for a Bit buffer.
std::optional<std::vector<Position>> piece_positions(const skelda::DataBuffer& points);

// Converts the pieces in order with `step` (record -> optional mesh; none skips the piece)
// and joins the meshes: the first is taken over whole, each further one is appended to it
// with `append(joined, piece_mesh)`. None when no piece converts.
template <class M, class P, class Step, class Append>
std::optional<M> join_pieces(const std::vector<skelda::model::Piece<P>>& pieces,
                             const std::optional<std::string>& base_path, Step&& step, Append&& append) {
  std::optional<M> joined;
  for (const auto& piece : pieces) {
    std::optional<P> record = load_piece_record(piece, base_path);
    if (!record) continue;
    std::optional<M> mesh = step(std::move(*record));
    if (!mesh) continue;
    if (joined) {
      append(*joined, std::move(*mesh));
    } else {
      joined = std::move(mesh);
    }
  }
  return joined;
}

}  // namespace polvane::io
