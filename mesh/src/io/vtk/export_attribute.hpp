#pragma once
// Mesh attributes as VTK arrays, on export.
//
//   attribute_to_vtk("Cd", attr)            by element type alone: scalars (1, 2 or 4 values),
//                                           vectors (3), tensors (3x3), generic (5 to 16)
//   named_attribute_to_vtk("N", attr)       "N" and "uv" as normals and texture coordinates
//                                           where their element types fit, else as above
//   face_vertex_attribute_to_field_array    one array of the "face_vertex_attributes" field
//
// Each returns nothing for an attribute with no VTK form (indirect storage, that is strings,
// and every element type outside the numeric ones); the caller leaves it out and names it in
// its warning line. Values are copied bit for bit into a buffer of their own value type, element after
// element, components in order (a tensor row by row). The same functions serve the vertex,
// face and cell attributes: the location plays no part in the rule.

#include <cstddef>
#include <optional>
#include <string_view>

#include "common/src/result.hpp"
#include "mesh/src/attrib/attribute.hpp"
#include "mesh/src/attrib/attribute_error.hpp"
#include "vtk/src/model/vtk.hpp"

namespace polvane::io {

// The values of a direct attribute of N-tuples of V (N from 9 to 16) as one flat buffer.
// Fails with KindMismatchFoundIndirect for an indirect attribute, then with TypeMismatch
// (expected: the N-tuple of V) for any other element type.
template <NumericValue V, std::size_t N>
  requires(N >= 9 && N <= kMaxTupleSize)
common::Result<skelda::DataBuffer, AttributeError> flatten_long_array_attribute(const Attribute& attribute) {
  SKELDA_TRY(attribute.check_access(AttributeKind::Direct, elem_type_of<std::array<V, N>>));
  return skelda::DataBuffer(SKELDA_TRY(attribute.direct_values_flat<V>()));
}

std::optional<skelda::model::Attribute> attribute_to_vtk(std::string_view name, const Attribute& attribute);

std::optional<skelda::model::Attribute> named_attribute_to_vtk(std::string_view name, const Attribute& attribute);

// A face-vertex attribute of single values or 2- to 4-tuples of a numeric value type as a
// field array of 1 to 4 components; nothing for every other attribute. Names play no part.
std::optional<skelda::FieldArray> face_vertex_attribute_to_field_array(std::string_view name,
                                                                       const Attribute& attribute);

}  // namespace polvane::io
