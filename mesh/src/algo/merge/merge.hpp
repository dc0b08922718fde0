#pragma once
// Joining the attribute data of mesh pieces. Every attribute of a map holds exactly its
// location's element count (the length invariant); the merges require it of both inputs and
// keep it at the joined counts. A failed length check is a broken internal invariant.

#include <cstddef>

#include "mesh/src/attrib/attribute_map.hpp"

namespace polvane {

// Joins `other` (o elements per attribute) into `self` (a elements per attribute), so that
// every attribute of `self` then holds a + o elements, its own first:
//   name in both, same kind and element type: self's values, then other's;
//   name in both, otherwise: self's values, then o defaults of self's attribute;
//   name in self only: self's values, then o defaults;
//   name in other only: a defaults of other's attribute, then other's values (added last,
//   in other's order).
void merge_attribute_maps(AttributeMap& self, std::size_t a, AttributeMap&& other, std::size_t o);

}  // namespace polvane
