/*
 * Turns an element shape known only at run time into a compile-time element type, then hands the
 * values to import_vtk_array for that type and location.
 */
#pragma once
// The definition of import_values, for the source files that instantiate it.

#include <fmt/format.h>

#include <optional>
#include <type_traits>

#include "common/src/internal_error.hpp"
#include "mesh/src/attrib/attribute/elem_type.hpp"
#include "mesh/src/io/vtk/import_values.hpp"

namespace polvane::io::detail {

template <class Loc, class M, class V>
common::Result<void, MeshIoError> import_values(M& mesh, std::string_view name, std::span<const V> values,
                                                ElementShape shape, IndexList indices) {
  if (shape.tensor) {
    // Where Loc takes no tensors this line compiles to nothing, and a tensor shape falls through
    // to the throw.
    if constexpr (kImportsTensors<Loc>) return import_vtk_array<Loc, Tensor3<V>>(mesh, name, values, indices);
  } else {
    std::optional<common::Result<void, MeshIoError>> result;
    visit_tuple_size<V>(shape.components, [&]<class T>(std::type_identity<T>) {
      // Tested at compile time, so import_vtk_array is never instantiated here for wider types;
      // result then stays empty and the throw follows.
      if constexpr (elem_type_of<T>.component_count() <= kMaxImportComponents<Loc>) {
        result.emplace(import_vtk_array<Loc, T>(mesh, name, values, indices));
      }
    });
    if (result) return std::move(*result);
  }
  throw common::InternalError(fmt::format("no import of {} components{} at this location", shape.components,
                                          shape.tensor ? " as a tensor" : ""));
}

}  // namespace polvane::io::detail
