/*
 * Maps the alternative a model data set holds to its XML type, choosing the branch at compile time
 * for each alternative.
 */
#include "vtk/src/xml/model/data_set_type.hpp"

#include <type_traits>
#include <variant>

namespace skelda::xml {

DataSetType serial_data_set_type(const model::DataSet& data) {
  return std::visit(
      [](const auto& set) {
        using Set = std::decay_t<decltype(set)>;
        // The closing else takes every alternative not named here, so a kind added to the variant
        // would still compile and map to ImageData.
        if constexpr (std::is_same_v<Set, model::data_set::PolyData>) return DataSetType::PolyData;
        else if constexpr (std::is_same_v<Set, model::data_set::RectilinearGrid>) return DataSetType::RectilinearGrid;
        else if constexpr (std::is_same_v<Set, model::data_set::StructuredGrid>) return DataSetType::StructuredGrid;
        else if constexpr (std::is_same_v<Set, model::data_set::UnstructuredGrid>) return DataSetType::UnstructuredGrid;
        else return DataSetType::ImageData;  // image data, and a field written as one
      },
      static_cast<const model::DataSet::variant&>(data));
}

}  // namespace skelda::xml
