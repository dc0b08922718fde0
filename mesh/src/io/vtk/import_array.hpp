#pragma once
// import_vtk_array: one flat run of VTK values becomes one named direct attribute at one
// location of a mesh. Written once, generic over the location (index type), the element type
// (a single value, a tuple of 2 to 16 values or a 3x3 tensor of one of the ten value types)
// and the mesh kind; the dispatchers instantiate it for every combination they can name.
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
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/src/large_storage.hpp"
#include "common/src/parallel.hpp"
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

// The elements of type T made from `values`, read in order or through `indices`, whose
// entries all name whole tuples.
template <NumericElement T>
common::LargeVector<T> collect_elements(std::span<const value_of<T>> values, IndexList indices) {
  constexpr std::size_t kC = elem_type_of<T>.component_count();
  static_assert(sizeof(T) == kC * sizeof(value_of<T>));
  if (!indices) return group_values<T>(values);
  auto out = common::unset_vector<T>(indices->size());
  common::parallel_runs(out.size(), std::size_t{1} << 16, out.size() * sizeof(T), [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) std::memcpy(&out[k], values.data() + (*indices)[k] * kC, sizeof(T));
  });
  return out;
}

// import_vtk_array into `map`, the attributes of a location of `element_count` elements; the
// locations of one element type share it, so its code is compiled once per element type.
template <NumericElement T>
common::Result<void, MeshIoError> import_elements(AttributeMap& map, std::size_t element_count, std::string_view name,
                                                  std::span<const value_of<T>> values, IndexList indices) {
  constexpr ElementShape kShape{elem_type_of<T>.component_count(), elem_type_of<T>.is_tensor()};
  if (auto refused = refuse_partial_elements(values.size(), kShape, indices, element_count)) {
    return common::Err{std::move(*refused)};
  }
  SKELDA_TRY(insert_direct_attribute(map, element_count, name, collect_elements<T>(values, indices)));
  return common::Ok;
}

}  // namespace detail

template <class Loc, NumericElement T, class M>
  requires HasLocation<M, Loc>
common::Result<void, MeshIoError> import_vtk_array(M& mesh, std::string_view name,
                                                   std::span<const value_of<T>> values, IndexList indices = std::nullopt) {
  return detail::import_elements<T>(attributes<Loc>(mesh), element_count<Loc>(mesh), name, values, indices);
}

}  // namespace polvane::io
