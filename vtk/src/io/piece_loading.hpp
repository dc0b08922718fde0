#pragma once
// Loading the pieces a model keeps in other files. The operations themselves are members of
// the model's records (vtk.hpp): model::Piece::load_piece_data, the records' from_data_set and
// Vtk::load_all_pieces; each load goes through one LoadChain (model/load_chain.hpp), which these
// functions implement.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "skelda/model/load_chain.hpp"
#include "skelda/model/vtk.hpp"
#include "skelda/xml/to_model.hpp"

namespace skelda {

// `piece_path` when it has a root (a leading "/" or "\", or a drive letter, ":" and a
// separator); else joined to the directory of `base_path`, when there is one; else unchanged.
std::string resolve_piece_path(std::string_view piece_path, const std::optional<std::string>& base_path);

// A piece's record as a load that makes a mesh reads it: whole, or only its cells while `rest`
// holds back its other arrays (piece 0 there).
template <class P>
struct CellsFirstPiece {
  P record;
  std::uint64_t num_points = 0;
  std::shared_ptr<xml::DeferredArrays> rest;
};

// model::Piece::load_piece_data(chain), except that a Source piece kept in a serial XML file of
// its kind (".vtu" for an unstructured grid, ".vtp" for poly data) is read cells first
// (xml::parse_xml_cells_first), the file's bytes held by `rest`, so that a load decodes no more of
// it than it keeps. Fails as load_piece_data fails for what it decodes.
template <class P>
common::Result<CellsFirstPiece<P>, ModelError> load_piece_cells_first(model::Piece<P> piece, LoadChain& chain);

}  // namespace skelda
