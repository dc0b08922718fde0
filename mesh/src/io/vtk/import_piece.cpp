#include "polvane/io/vtk/import_piece.hpp"

namespace polvane::io {

std::optional<std::vector<Position>> piece_positions(const skelda::DataBuffer& points) {
  const auto values = points.into_f64_vec();
  if (!values) return std::nullopt;
  std::vector<Position> out(values->size() / 3);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = {(*values)[3 * i], (*values)[3 * i + 1], (*values)[3 * i + 2]};
  return out;
}

}  // namespace polvane::io
