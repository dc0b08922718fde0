#pragma once
// Loading the pieces a model keeps in other files. Each load goes through one LoadChain
// (load_chain.hpp), which is implemented here too.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vtk/src/load/load_chain.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/xml/model/to_model.hpp"

namespace skelda {

// The piece's record: an Inline piece's own, a Loaded data set's first piece, or the first piece
// of the file a Source names, read with import_file (import.hpp) from its path resolved against
// the directory of `base_path`. A file that is already being loaded further up the chain, or a
// chain of more than 32 files, fails with FailedToLoadPieceData. Each call is a load of its own;
// a caller that loads several pieces of one model passes one chain to the second form, whose
// base path is the base, so that the whole load is bounded. P is the record of a data set kind.
template <class P>
common::Result<P, ModelError> load_piece_data(model::Piece<P> piece, const std::optional<std::string>& base_path);
template <class P>
common::Result<P, ModelError> load_piece_data(model::Piece<P> piece, LoadChain& chain);

// The record of the first piece of a data set of P's kind, that piece loaded as load_piece_data
// loads it, with `base_path` as the base of relative piece paths. A data set of another kind
// fails with PieceDataMismatch, one without pieces with MissingPieceData.
template <class P>
common::Result<P, ModelError> from_data_set(model::DataSet data_set,
                                            const std::optional<std::string>& base_path = std::nullopt);

// Reads every piece of `vtk` kept in another file and replaces the references by the pieces
// read, in place; a file that holds another kind of data set fails the load
// (PieceDataMismatch). The meta data is dropped. A failure leaves the pieces before the failing
// one loaded.
common::Result<void, ModelError> load_all_pieces(Vtk& vtk);

// `piece_path` when it has a root (a leading "/" or "\", or a drive letter, ":" and a
// separator); else joined to the directory of `base_path`, when there is one; else unchanged.
std::string resolve_piece_path(std::string_view piece_path, const std::optional<std::string>& base_path);

// A piece's record as a load that makes a mesh reads it: whole, or only its cells while `rest`
// holds back its other arrays (piece 0 there).
template <class P>
struct CellsFirstPiece {
  P record;
  std::shared_ptr<xml::DeferredArrays> rest;
};

// load_piece_data(piece, chain), except that a Source piece kept in a serial XML file of
// its kind (".vtu" for an unstructured grid, ".vtp" for poly data) is read cells first
// (xml::parse_xml_cells_first), the file's bytes held by `rest`, so that a load decodes no more of
// it than it keeps. Fails as load_piece_data fails for what it decodes.
template <class P>
common::Result<CellsFirstPiece<P>, ModelError> load_piece_cells_first(model::Piece<P> piece, LoadChain& chain);

}  // namespace skelda
