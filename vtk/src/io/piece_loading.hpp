#pragma once
// Loading the pieces a model keeps in other files. The operations themselves are members of
// the model's records (vtk.hpp): model::Piece::load_piece_data, the records' from_data_set and
// Vtk::load_all_pieces; each load goes through one LoadChain (model/load_chain.hpp), which these
// functions implement.

#include <optional>
#include <string>
#include <string_view>

#include "skelda/model/load_chain.hpp"

namespace skelda {

// `piece_path` when it has a root (a leading "/" or "\", or a drive letter, ":" and a
// separator); else joined to the directory of `base_path`, when there is one; else unchanged.
std::string resolve_piece_path(std::string_view piece_path, const std::optional<std::string>& base_path);

}  // namespace skelda
