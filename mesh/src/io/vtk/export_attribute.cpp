/*
 * Converts mesh attributes into VTK arrays, choosing the array kind from the element's shape and,
 * for two special names, from the name as well. Run-time element types are turned into
 * compile-time value types, then the values are copied flat into a typed buffer. Indirect
 * attributes and shapes without a counterpart yield an empty result instead of an error.
 */
#include "mesh/src/io/vtk/export_attribute.hpp"

#include <array>
#include <type_traits>
#include <utility>

namespace polvane::io {

namespace {

using skelda::DataBuffer;
using skelda::FieldArray;
using skelda::model::DataArray;

// The numeric value type of `type`, with f(std::type_identity<V>{}); nothing for strings.
template <class F>
auto with_value_type(ElemType type, F&& f) -> std::optional<std::invoke_result_t<F, std::type_identity<float>>> {
  // The result type is deduced from the float case, so f must return something convertible to it
  // for every value type. It stays empty when no numeric type is visited.
  std::optional<std::invoke_result_t<F, std::type_identity<float>>> out;
  visit_numeric(type.value_type(), [&]<class V>(std::type_identity<V> tag) { out = f(tag); });
  return out;
}

// The elements of a direct numeric attribute, flat, in a buffer of their value type. The
// caller has matched the element type, so the copy cannot fail.
template <NumericValue V>
DataBuffer flat_buffer(const Attribute& attribute) {
  return DataBuffer(std::move(attribute.direct_values_flat<V>()).value());
}

// The array of a direct numeric attribute by the shape of its element type.
std::optional<skelda::model::Attribute> array_by_shape(std::string_view name, const Attribute& attribute) {
  const ElemType type = attribute.elem_type();
  const std::size_t n = type.component_count();
  auto made = with_value_type(type, [&]<class V>(std::type_identity<V>) -> std::optional<skelda::model::Attribute> {
    // Tensors are tested first because their nine components would otherwise be exported as a
    // generic array.
    if (type.is_tensor()) return DataArray::tensors(name).with_data(flat_buffer<V>(attribute));
    switch (n) {
      case 1:
      case 2:
      case 4:
        return DataArray::scalars(name, static_cast<std::uint32_t>(n)).with_data(flat_buffer<V>(attribute));
      case 3:
        return DataArray::vectors(name).with_data(flat_buffer<V>(attribute));
      default:
        break;
    }
    // Counts of 5 to 8 take this path; longer tuples need the separate flattening below.
    if (n < 9) return DataArray::generic(name, static_cast<std::uint32_t>(n)).with_data(flat_buffer<V>(attribute));
    std::optional<DataBuffer> values;
    // Maps the run-time count to a compile-time one. The inner condition keeps the long-array
    // flattening from being instantiated for tuples shorter than nine.
    visit_tuple_size<V>(n, [&]<class E>(std::type_identity<E>) {
      constexpr std::size_t kN = elem_type_of<E>.component_count();
      if constexpr (kN >= 9) values = std::move(flatten_long_array_attribute<V, kN>(attribute)).value();
    });
    if (!values) return std::nullopt;
    return DataArray::generic(name, static_cast<std::uint32_t>(n)).with_data(std::move(*values));
  });
  // The outer optional is empty for strings, the inner one when no tuple size matched; both reach
  // the caller as an empty result.
  if (!made) return std::nullopt;
  return std::move(*made);
}

bool is_float_tuple(ElemType type, std::size_t n) {
  return !type.is_tensor() && type.component_count() == n &&
         (type.value_type() == ValueType::F32 || type.value_type() == ValueType::F64);
}

// Requires an F32 or F64 attribute, since anything other than F32 is read as double.
DataBuffer float_buffer(const Attribute& attribute) {
  return attribute.elem_type().value_type() == ValueType::F32 ? flat_buffer<float>(attribute)
                                                              : flat_buffer<double>(attribute);
}

}  // namespace

std::optional<skelda::model::Attribute> attribute_to_vtk(std::string_view name, const Attribute& attribute) {
  if (attribute.kind() != AttributeKind::Direct) return std::nullopt;
  return array_by_shape(name, attribute);
}

std::optional<skelda::model::Attribute> named_attribute_to_vtk(std::string_view name, const Attribute& attribute) {
  if (attribute.kind() == AttributeKind::Direct) {
    const ElemType type = attribute.elem_type();
    // The name alone is not enough: an integer "N" or a four-component "uv" falls through to the
    // export by shape.
    if (name == "N" && is_float_tuple(type, 3)) return DataArray::normals(name).with_data(float_buffer(attribute));
    if (name == "uv" && (is_float_tuple(type, 2) || is_float_tuple(type, 3))) {
      return DataArray::tcoords(name, static_cast<std::uint32_t>(type.component_count()))
          .with_data(float_buffer(attribute));
    }
  }
  return attribute_to_vtk(name, attribute);
}

std::optional<FieldArray> face_vertex_attribute_to_field_array(std::string_view name, const Attribute& attribute) {
  if (attribute.kind() != AttributeKind::Direct) return std::nullopt;
  const ElemType type = attribute.elem_type();
  const std::size_t n = type.component_count();
  // Field arrays are limited to one to four components, so a tensor or a five-component tuple is
  // not exported here, though array_by_shape accepts both.
  if (type.is_tensor() || n < 1 || n > 4) return std::nullopt;
  auto values = with_value_type(type, [&]<class V>(std::type_identity<V>) { return flat_buffer<V>(attribute); });
  if (!values) return std::nullopt;
  return FieldArray{std::string(name), static_cast<std::uint32_t>(n), std::move(*values)};
}

}  // namespace polvane::io
