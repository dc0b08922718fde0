/*
 * Converts point and cell arrays between XML records, which keep each role as an array name beside
 * the arrays, and model attributes, which carry the role as a tag on the array itself. Reading
 * gathers the role names first, then classifies the arrays one by one by name and component count.
 * Writing goes the other way: it encodes each kept array and fills in a role name when the first
 * array of that kind appears. The inputs are consumed, with names and values moved along, so the
 * order of reads and moves matters.
 */
#include "vtk/src/xml/model/attributes.hpp"

#include "common/src/debug.hpp"
#include "common/src/warning.hpp"
#include "vtk/src/xml/model/decode.hpp"
#include "vtk/src/xml/model/encode.hpp"

namespace skelda::xml {

namespace {

// The role name an array of kind `k` gives; none for colour scalars, lookup tables and
// generic arrays.
std::optional<std::string>* role_of(AttributeData& d, const ElementKind& k) {
  if (std::holds_alternative<element_kind::Scalars>(k)) return &d.scalars;
  if (std::holds_alternative<element_kind::Vectors>(k)) return &d.vectors;
  if (std::holds_alternative<element_kind::Normals>(k)) return &d.normals;
  if (std::holds_alternative<element_kind::TCoords>(k)) return &d.tcoords;
  if (std::holds_alternative<element_kind::Tensors>(k)) return &d.tensors;
  return nullptr;
}

}  // namespace

ElementKind classify_attribute(const AttributeInfo& info, std::string_view name, std::uint32_t num_comp) {
  // An unset role matches nothing, not even an array with an empty name.
  const auto is = [&](const std::optional<std::string>& role) { return role && *role == name; };
  if (is(info.scalars)) return element_kind::Scalars{num_comp, std::nullopt};
  // A wrong component count falls through to the later tests: an array named as vectors with 2
  // components becomes TCoords{2} if it is also the texture-coordinate name, else Generic{2}.
  if (is(info.vectors) && num_comp == 3) return element_kind::Vectors{};
  if (is(info.normals) && num_comp == 3) return element_kind::Normals{};
  if (is(info.tensors) && num_comp == 9) return element_kind::Tensors{};
  if (is(info.tcoords) && num_comp < 4) return element_kind::TCoords{num_comp};
  return element_kind::Generic{num_comp};
}

common::Result<std::vector<model::Attribute>, ValidationError> attributes_from_xml(
    AttributeData data, std::uint64_t num_tuples, const std::optional<AppendedData>& appended, EncodingInfo info,
    DecodeBudget& budget, ArraySection section) {
  const AttributeInfo roles = attribute_info(data);
  std::vector<model::Attribute> out;
  out.reserve(data.data_array.size());
  for (DataArray& array : data.data_array) {
    // Copied because the decoder consumes the array, while the error below still needs its name.
    std::string name = array.name;
    auto decoded = decode_data_array(std::move(array), num_tuples, appended, info, budget);
    if (!decoded) {
      return common::Err{ValidationError(validation_error::InvalidArray{
          section.piece, std::string(section.name), std::move(name), common::Box<ValidationError>(std::move(decoded).error())})};
    }
    DecodedArray& d = decoded.value();
    // Computed in its own statement: the braces below evaluate left to right, so the name would
    // already be moved from when the classifier read it.
    ElementKind kind = classify_attribute(roles, d.name, d.num_comp);
    out.emplace_back(model::DataArray{std::move(d.name), std::move(kind), std::move(d.data)});
  }
  return out;
}

std::vector<ArrayMetaData> array_meta_data_from_xml(PAttributeData data) {
  const AttributeInfo roles = attribute_info(data);
  std::vector<ArrayMetaData> out;
  out.reserve(data.data_array.size());
  for (PDataArray& array : data.data_array) {
    ElementKind kind = classify_attribute(roles, array.name, array.num_comp);
    out.push_back(ArrayMetaData{std::move(array.name), std::move(kind), to_model_type(array.scalar_type)});
  }
  return out;
}

common::Result<AttributeData, ValidationError> attributes_to_xml(std::vector<model::Attribute> attributes,
                                                                 EncodingInfo info, Base64Text when) {
  AttributeData out;
  std::string left_out;
  for (model::Attribute& attribute : attributes) {
    auto* array = std::get_if<model::DataArray>(&attribute);
    // A lookup table is no array of the piece: its colours do not match the piece's points or
    // cells, and readers refuse a document whose array is too short. Fields are not written.
    if (!array || std::holds_alternative<element_kind::LookupTable>(array->elem)) {
      if (!left_out.empty()) left_out += ", ";
      left_out += array ? "the lookup table " : "the field ";
      common::write_quoted(left_out, array ? array->name : std::get<model::Field>(attribute).name);
      continue;
    }
    // Looked up before the array is moved below. With two Scalars arrays "a" and "b", the role
    // stays "a"; both are written, and "b" reads back as Generic.
    std::optional<std::string>* role = role_of(out, array->elem);
    if (role && !*role) *role = array->name;
    // A failed encoding returns here, dropping the arrays done so far and the warning about
    // left-out attributes.
    out.data_array.push_back(SKELDA_TRY(data_array_to_xml(std::move(*array), info, when)));
  }
  if (!left_out.empty()) common::warn("WARNING: XML files hold no fields or lookup tables; left out: " + left_out);
  return out;
}

common::Result<DataArray, ValidationError> data_array_to_xml(model::DataArray array, EncodingInfo info, Base64Text when) {
  const std::uint32_t num_comp = array.elem.num_comp();
  // Colours are bytes, as legacy files and their readers hold them.
  if (std::holds_alternative<element_kind::ColorScalars>(array.elem)) array.data = DataBuffer(color_bytes(array.data));
  DataArray out = SKELDA_TRY(encode_data_array(std::move(array.data), info, when));
  // The encoder is given only the values, so the name and component count are filled in
  // afterwards.
  out.name = std::move(array.name);
  out.num_comp = num_comp;
  return out;
}

}  // namespace skelda::xml
