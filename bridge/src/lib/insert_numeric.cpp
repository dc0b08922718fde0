/*
 * Turns raw value bytes into a typed attribute and inserts it at the location chosen at run time.
 * The checks run before any storage is made, so a rejected call leaves the mesh untouched. Since
 * the value type is an argument, one instantiation per mesh kind serves every value type.
 */
#include <cstring>
#include <type_traits>

#include "bridge/src/lib/convert.hpp"
#include "bridge/src/lib/insert.hpp"
#include "bridge/src/lib/warning_line.hpp"
#include "mesh/src/attrib/attribute/erased_vec.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "mesh/src/mesh/locations.hpp"

namespace bridge::detail {

namespace {

constexpr const char* kValueCountMessage = "Given value array size is not a multiple of the tuple size.";

}  // namespace

template <class M>
void add_numeric_attribute(M& mesh, AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                           polvane::ValueType value, std::span<const std::byte> values) {
  // Must come first, as it also keeps a zero divisor out of the remainder and division below.
  if (tuple_size == 0 || tuple_size > polvane::kMaxTupleSize) {
    print_insertion_warning(kAttributeWarning, name, location, unsupported_tuple_size(tuple_size));
    return;
  }
  // Counts values, not elements: 96 bytes of F64 are 12 values, which a tuple size of 3 groups
  // into 4 elements.
  const std::size_t count = values.size() / polvane::value_size(value);
  if (count % tuple_size != 0) throw BridgeException(kValueCountMessage);
  const auto at = mesh_location(location);
  if (!at) return;
  polvane::visit_location<M>(*at, [&]<class Loc>(std::type_identity<Loc>) {
    auto elements = polvane::ErasedVec::unset(polvane::ElemType::tuple(value, tuple_size), count / tuple_size);
    const auto bytes = elements.bytes_mut();
    // An empty span may hold a null pointer, which memcpy does not allow even for zero bytes.
    if (!bytes.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    const auto inserted = polvane::insert_direct_attribute<Loc>(mesh, name, std::move(elements));
    if (!inserted) print_insertion_warning(kAttributeWarning, name, location, common::debug_string(inserted.error()));
  });
}

#define BRIDGE_INSTANTIATE_ADD_NUMERIC(M, unused)                                                     \
  template void add_numeric_attribute<M>(M&, AttribLocation, std::string_view, std::uint64_t,         \
                                         polvane::ValueType, std::span<const std::byte>);
BRIDGE_FOR_EACH_MESH_KIND(BRIDGE_INSTANTIATE_ADD_NUMERIC, )

}  // namespace bridge::detail
