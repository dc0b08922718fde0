#pragma once
// insert_direct_attribute: adds a new direct attribute to one location of a mesh from a vector
// of elements, after two checks in this order: the vector's length must equal the location's
// element count (WrongSize; the name is not looked at), and the name must be free in that
// location's map (AlreadyExists). The vector's storage becomes the attribute's; on failure it
// is released and the mesh is unchanged.
//
//   insert_direct_attribute<FaceIndex>(poly_mesh, "Cd", std::vector<std::array<float, 3>>(..));
//   insert_direct_attribute(map, count, "Cd", ErasedVec::unset(ElemType::tuple(ValueType::F32, 3), count));
//
// The vector is typed (any element type) or an ErasedVec of a numeric element type, whose
// element type is known at run time only; visit_location reaches a location from its code.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/src/large_storage.hpp"
#include "common/src/result.hpp"
#include "mesh/src/attrib/attribute.hpp"
#include "mesh/src/attrib/attribute_error.hpp"
#include "mesh/src/attrib/attribute_map.hpp"
#include "mesh/src/mesh/locations.hpp"

namespace polvane {

// The checked insertion into a map whose location has `expected_count` elements.
inline common::Result<Attribute*, AttributeError> insert_direct_attribute(AttributeMap& map, std::size_t expected_count,
                                                                          std::string_view name, ErasedVec values) {
  if (values.size() != expected_count) return common::Err{attribute_error::WrongSize{expected_count, values.size()}};
  if (map.contains(name)) return common::Err{attribute_error::AlreadyExists{std::string(name)}};
  return &map.insert_new(std::string(name), Attribute::new_direct(std::move(values)));
}
template <Element T, class A>
common::Result<Attribute*, AttributeError> insert_direct_attribute(AttributeMap& map, std::size_t expected_count,
                                                                   std::string_view name, std::vector<T, A> values) {
  if (values.size() != expected_count) return common::Err{attribute_error::WrongSize{expected_count, values.size()}};
  if (map.contains(name)) return common::Err{attribute_error::AlreadyExists{std::string(name)}};
  return &map.insert_new(std::string(name), Attribute::new_direct(std::move(values)));
}

template <class Loc, class M, Element T, class A>
  requires HasLocation<M, Loc>
common::Result<Attribute*, AttributeError> insert_direct_attribute(M& mesh, std::string_view name,
                                                                   std::vector<T, A> values) {
  return insert_direct_attribute(attributes<Loc>(mesh), element_count<Loc>(mesh), name, std::move(values));
}
template <class Loc, class M>
  requires HasLocation<M, Loc>
common::Result<Attribute*, AttributeError> insert_direct_attribute(M& mesh, std::string_view name, ErasedVec values) {
  return insert_direct_attribute(attributes<Loc>(mesh), element_count<Loc>(mesh), name, std::move(values));
}

}  // namespace polvane
