#include "mesh/src/io/vtk/import_array.hpp"

#include <limits>


namespace polvane::io::detail {

std::optional<MeshIoError> refuse_partial_elements(std::size_t num_values, ElementShape shape, IndexList indices,
                                                   std::size_t element_count) {
  const auto misfit = [](std::uint64_t expected, std::uint64_t given) {
    return MeshIoError::from_attribute_error(attribute_error::WrongSize{expected, given});
  };
  if (!indices) {
    if (shape.tensor || num_values % shape.components == 0) return std::nullopt;
    return misfit(std::uint64_t{element_count} * shape.components, num_values);
  }
  const std::uint64_t whole = num_values / shape.components;
  for (const std::uint64_t t : *indices) {
    if (t >= whole) return misfit(t == std::numeric_limits<std::uint64_t>::max() ? t : t + 1, whole);
  }
  return std::nullopt;
}

}  // namespace polvane::io::detail
