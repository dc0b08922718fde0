/*
 * Adds an attribute of strings to a mesh, given a table of texts and one table index per element.
 * add_string_attribute checks the tuple size and resolves the location to a type, then
 * insert_strings builds the attribute and puts it into the map of that location. A refusal travels
 * back as an optional Error and ends as one printed warning.
 */
#include <optional>
#include <string>
#include <type_traits>

#include "bridge/src/lib/convert.hpp"
#include "bridge/src/lib/error.hpp"
#include "bridge/src/lib/insert.hpp"
#include "bridge/src/lib/warning_line.hpp"
#include "mesh/src/attrib/attribute.hpp"
#include "mesh/src/mesh/locations.hpp"

namespace bridge::detail {

namespace {

// Why the string attribute cannot be added at location Loc of `mesh`, or none once it is.
template <class Loc, class M>
std::optional<Error> insert_strings(M& mesh, std::string_view name, std::span<const std::string_view> table,
                                    std::span<const std::int64_t> indices) {
  using namespace polvane::attribute_error;
  const std::size_t n = polvane::element_count<Loc>(mesh);
  // Only too few indices are refused here: 8 elements with 6 indices give WrongSize{8, 6}. This
  // comes before the name check, so a call with both problems reports the size.
  if (indices.size() < n) return Error(WrongSize{n, indices.size()});
  polvane::AttributeMap& map = polvane::attributes<Loc>(mesh);
  if (map.contains(name)) return Error(AlreadyExists{std::string(name)});
  // Filled before it enters the map, so that a refused fill leaves the mesh as it was.
  polvane::Attribute attribute = polvane::Attribute::new_indirect_filled(n, "");
  auto filled = polvane::set_indirect_strings(attribute, indices, table, mesh.attribute_value_cache);
  if (!filled) return Error(std::move(filled).error());
  map.insert_new(std::string(name), std::move(attribute));
  return std::nullopt;
}

}  // namespace

template <class M>
void add_string_attribute(M& mesh, AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                          std::span<const std::string_view> table, std::span<const std::int64_t> indices) {
  if (tuple_size != 1) {
    print_insertion_warning(kStringAttributeWarning, name, location, unsupported_tuple_size(tuple_size));
    return;
  }
  // Starts as an error so that a location mesh_location cannot resolve still warns; insert_strings
  // overwrites it, with nullopt on success.
  std::optional<Error> refused = Error(error::Internal{});
  // Decided at compile time, so insert_strings, which uses attribute_value_cache, is not
  // instantiated for a point cloud. Locations other than VERTEX keep the Internal error.
  if constexpr (std::is_same_v<M, polvane::PointCloud>) {
    // A point cloud has no value cache to hold the strings.
    if (location == AttribLocation::VERTEX) refused = Error(polvane::attribute_error::MissingAttributeValueCache{});
  } else if (const auto at = mesh_location(location)) {
    polvane::visit_location<M>(*at, [&]<class Loc>(std::type_identity<Loc>) {
      refused = insert_strings<Loc>(mesh, name, table, indices);
    });
  }
  if (refused) print_insertion_warning(kStringAttributeWarning, name, location, common::debug_string(*refused));
}

#define BRIDGE_INSTANTIATE_ADD_STRING(M, unused)                                                       \
  template void add_string_attribute<M>(M&, AttribLocation, std::string_view, std::uint64_t,           \
                                        std::span<const std::string_view>, std::span<const std::int64_t>);
BRIDGE_FOR_EACH_MESH_KIND(BRIDGE_INSTANTIATE_ADD_STRING, )

}  // namespace bridge::detail
