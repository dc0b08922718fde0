#pragma once
// Loading the pieces a model keeps in other files. The operations themselves are members of
// the model's records (vtk.hpp): model::Piece::load_piece_data, the records' from_data_set and
// Vtk::load_all_pieces.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skelda {

// The most files one load may open inside each other (a parallel file, its pieces, theirs...).
inline constexpr std::size_t kMaxPieceFileDepth = 32;
// The most piece files one load opens in all, counting a file each time it is named: files that
// name each other's siblings many times over would otherwise be loaded without end.
inline constexpr std::size_t kMaxPieceFiles = 16384;

// `piece_path` when it has a root (a leading "/" or "\", or a drive letter, ":" and a
// separator); else joined to the directory of `base_path`, when there is one; else unchanged.
std::string resolve_piece_path(std::string_view piece_path, const std::optional<std::string>& base_path);

}  // namespace skelda
