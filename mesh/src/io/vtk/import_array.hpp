#pragma once
// import_vtk_array: one flat run of VTK values becomes one named direct attribute at one
// location of a mesh. Written once over bytes, for any location, element type (a single value,
// a tuple of 2 to 16 values or a 3x3 tensor of one of the ten value types) and mesh kind; the
// typed form and the dispatch's import_values name the element type at compile time or at run
// time.
//
//   import_vtk_array<FaceIndex, std::array<float, 3>>(poly_mesh, "Cd", values, source_cell_indices);
//
// Element k is tuple k of the values, or, with an index list, tuple indices[k]; a tuple of C
// values starts at value C times its number. Checks, in this order, each failing with
// MeshIoError::Attrib(WrongSize) or (AlreadyExists) and leaving the mesh as it was:
//   1. the values supply whole elements: without an index list, a value count that is a
//      multiple of C (tensors drop a trailing part of fewer than nine values instead); with
//      one, every entry names a tuple wholly inside the values;
//   2. the element count equals the location's;
//   3. the name is free in the location's map.
// The values are copied once, into the vector that becomes the attribute's storage; nothing is
// read outside them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "common/src/large_storage.hpp"
#include "common/src/result.hpp"
#include "mesh/src/attrib/attribute.hpp"
#include "mesh/src/attrib/attribute/elem_type.hpp"
#include "mesh/src/attrib/attribute_map.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "mesh/src/mesh/locations.hpp"
#include "mesh/src/mesh/mesh_io_error.hpp"

namespace polvane::io {

// The list naming the tuple of each element of a location; none reads the values in order.
using IndexList = std::optional<std::span<const std::uint64_t>>;

// The element types a location imports: single values, tuples of up to 16 values and 3x3
// tensors; the face-vertex location only single values and tuples of up to 4.
template <class Loc>
inline constexpr std::size_t kMaxImportComponents = std::is_same_v<Loc, FaceVertexIndex> ? 4 : kMaxTupleSize;
template <class Loc>
inline constexpr bool kImportsTensors = !std::is_same_v<Loc, FaceVertexIndex>;

// The shape of the elements an array imports as: `components` values (1 to 16), or a 3x3
// tensor.
struct ElementShape {
  std::uint32_t components = 1;
  bool tensor = false;
  bool operator==(const ElementShape&) const = default;
};

namespace detail {

// The refusal of `num_values` values that cannot supply whole elements of `components` values
// (a tensor: `tensor`) for a location of `element_count` elements, read in order or through
// `indices`; none when they can. The refusal carries two counts that describe the misfit and
// never agree: without an index list the values the location needs against the values given,
// with one the tuples the first bad entry needs against the whole tuples given.
std::optional<MeshIoError> refuse_partial_elements(std::size_t num_values, ElementShape shape, IndexList indices,
                                                   std::size_t element_count);

// The broken invariant of a shape that import_values does not import at its location.
[[noreturn]] void throw_no_import(ElementShape shape);

// The elements of the numeric element type `type` made from `values`, the bytes of a flat run
// of its value type, read in order or through `indices`, whose entries all name whole tuples.
ErasedVec collect_elements(ElemType type, std::span<const std::byte> values, IndexList indices);

// import_vtk_array of `values`, the bytes of a flat run of the value type of `type`, as elements
// of `type` into `map`, the attributes of a location of `element_count` elements.
common::Result<void, MeshIoError> import_elements(AttributeMap& map, std::size_t element_count, std::string_view name,
                                                  ElemType type, std::span<const std::byte> values, IndexList indices);

// import_vtk_array of `values`, the bytes of a flat run of values of type `value`, as elements
// of `shape` at location Loc of `mesh`. A shape the location does not import
// (kMaxImportComponents, kImportsTensors) is a broken invariant.
template <class Loc, class M>
  requires HasLocation<M, Loc>
common::Result<void, MeshIoError> import_values(M& mesh, std::string_view name, ValueType value,
                                                std::span<const std::byte> values, ElementShape shape,
                                                IndexList indices) {
  const bool imported = shape.tensor ? kImportsTensors<Loc>
                                     : shape.components >= 1 && shape.components <= kMaxImportComponents<Loc>;
  if (!imported) throw_no_import(shape);
  const ElemType type = shape.tensor ? ElemType::tensor(value) : ElemType::tuple(value, shape.components);
  return import_elements(attributes<Loc>(mesh), element_count<Loc>(mesh), name, type, values, indices);
}

}  // namespace detail

template <class Loc, NumericElement T, class M>
  requires HasLocation<M, Loc>
common::Result<void, MeshIoError> import_vtk_array(M& mesh, std::string_view name,
                                                   std::span<const value_of<T>> values, IndexList indices = std::nullopt) {
  return detail::import_elements(attributes<Loc>(mesh), element_count<Loc>(mesh), name, elem_type_of<T>,
                                 std::as_bytes(values), indices);
}

}  // namespace polvane::io
