/*
 * Checks a flat array of numbers and adds it to a mesh as an attribute. The run-time location and
 * tuple size are turned into compile-time types by two nested visits, whose innermost body does
 * the insertion and prints a warning if the mesh refuses it.
 */
#pragma once
// The definition of add_numeric_attribute, for the source files that instantiate it.

#include <type_traits>

#include "bridge/src/lib/convert.hpp"
#include "bridge/src/lib/insert.hpp"
#include "bridge/src/lib/warning_line.hpp"
#include "mesh/src/attrib/attribute.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "mesh/src/mesh/locations.hpp"

namespace bridge::detail {

inline constexpr const char* kValueCountMessage = "Given value array size is not a multiple of the tuple size.";

template <class M, BridgeValue V>
void add_numeric_attribute(M& mesh, AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                           std::span<const V> values) {
  // Zero has to be turned away before the remainder below, which would otherwise divide by zero.
  if (tuple_size == 0 || tuple_size > polvane::kMaxTupleSize) {
    print_insertion_warning(kAttributeWarning, name, location, unsupported_tuple_size(tuple_size));
    return;
  }
  // With tuple_size 3, 7 values leave a remainder of 1 and throw, while 6 pass as two elements. A
  // bad count throws even for a location the mesh lacks, as the lookup comes after.
  if (values.size() % tuple_size != 0) throw BridgeException(kValueCountMessage);
  const auto at = mesh_location(location);
  if (!at) return;
  polvane::visit_location<M>(*at, [&]<class Loc>(std::type_identity<Loc>) {
    polvane::visit_tuple_size<V>(tuple_size, [&]<class E>(std::type_identity<E>) {
      const auto inserted = polvane::insert_direct_attribute<Loc>(mesh, name, polvane::group_values<E>(values));
      if (!inserted) print_insertion_warning(kAttributeWarning, name, location, common::debug_string(inserted.error()));
    });
  });
}

#define BRIDGE_INSTANTIATE_ADD_NUMERIC(M, V)                                                                  \
  template void add_numeric_attribute<M, V>(M&, AttribLocation, std::string_view, std::uint64_t, \
                                            std::span<const V>);

}  // namespace bridge::detail
