#pragma once
// Point and cell data between the schema's records (arrays plus the names of the arrays in the
// scalars, vectors, normals, tensors and texture-coordinate roles) and the model's attribute
// lists (arrays tagged with an element kind).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "vtk/src/model/vtk.hpp"
#include "vtk/src/xml/model/decode.hpp"
#include "vtk/src/xml/model/encode.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

namespace skelda::xml {

// The role names of a PointData, CellData, PPointData or PCellData record.
template <class Record>
AttributeInfo attribute_info(const Record& r) {
  return AttributeInfo{r.scalars, r.vectors, r.normals, r.tensors, r.tcoords};
}

// The kind of the array `name` with `num_comp` components. The first that holds: named as
// scalars (Scalars of that count, no lookup table); as vectors with 3 components; as normals
// with 3; as tensors with 9; as texture coordinates with at most 3 (TCoords); else Generic.
ElementKind classify_attribute(const AttributeInfo& info, std::string_view name, std::uint32_t num_comp);

// Where a point or cell data record is: the piece's index in its file, and "PointData" or
// "CellData".
struct ArraySection {
  std::uint64_t piece = 0;
  std::string_view name;
};

// The arrays of `data` (consumed), each decoded with `num_tuples` tuples, in order, classified
// by the record's role names; appended arrays draw on `budget`. An array that does not decode
// holds values the file says the data set has, so it is not left out: the first one fails the
// conversion with InvalidArray, naming the array, its section and why.
common::Result<std::vector<model::Attribute>, ValidationError> attributes_from_xml(
    AttributeData data, std::uint64_t num_tuples, const std::optional<AppendedData>& appended, EncodingInfo info,
    DecodeBudget& budget, ArraySection section);

// The declared arrays of a parallel file's point or cell data, classified the same way.
std::vector<ArrayMetaData> array_meta_data_from_xml(PAttributeData data);

// `attributes` (consumed) as inline binary arrays. Fields and lookup tables are not written;
// the first array of each role kind names its role. Fails as encode_data_array fails.
common::Result<AttributeData, ValidationError> attributes_to_xml(std::vector<model::Attribute> attributes,
                                                                 EncodingInfo info, Base64Text when = Base64Text::Now);

// One array as an inline binary record with its name and its kind's component count; colour
// scalars as bytes (floats in [0, 1] scaled to 0..255). Fails as encode_data_array fails.
common::Result<DataArray, ValidationError> data_array_to_xml(model::DataArray array, EncodingInfo info,
                                                             Base64Text when = Base64Text::Now);

}  // namespace skelda::xml
