#pragma once
// The typed parts of the mesh package's combination tests. Each is a thin shim that reaches
// the instances of one element type and hands what they give, type-erased, to a plain checking
// function; the shims of each value type are compiled in a source file of their own
// (element_types_<type>.cpp), so that no file holds the code of every element type.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/src/result.hpp"
#include "mesh/src/attrib/attribute.hpp"
#include "mesh/src/attrib/attribute_error.hpp"
#include "mesh/src/attrib/attribute_map.hpp"
#include "mesh/src/mesh/index.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/tetmesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"
#include "value_types.hpp"

namespace polvane::test {

// ---- insertion --------------------------------------------------------------------------

// One instance of insert_direct_attribute<Loc>(mesh, name, std::vector<E>(n)), reached from
// the runtime codes of a location, a value type and a tuple size.
struct InsertionProbe {
  Location location;
  ValueType value_type;
  std::size_t tuple_size;
  const AttributeMap& map;    // the location's attributes
  std::size_t element_count;  // the location's
  // Inserts n default elements under `name` through the instance.
  std::function<common::Result<Attribute*, AttributeError>(std::string_view name, std::size_t n)> insert;
};

// The checks of one instance (insert_test.cpp); adds 1 to `checked` when all of them ran.
void check_insertion(const InsertionProbe& probe, int& checked);
// Fails the test when a runtime code reached no instance (insert_test.cpp).
void expect_reached(bool reached, std::string_view code);

// Every tuple size of V at `location` of `mesh`, reached as the bridge reaches them, each
// instance given to check_insertion; returns how many were checked. Defined for the bridge's
// value types and the polygon, tetrahedral and unstructured meshes.
template <class V, class M>
int check_bridge_insertions(M& mesh, Location location);

// ---- default elements -------------------------------------------------------------------

// An empty direct attribute of element type E, with E's identity, size and alignment.
struct EmptyDirect {
  ElemType type;
  std::size_t size;
  std::size_t align;
  Attribute attribute;
};

// One for each element type of V: the 16 tuple sizes, then the tensor. Defined for the ten
// numeric value types.
template <NumericValue V>
std::vector<EmptyDirect> empty_direct_attributes();

// ---- copying out ------------------------------------------------------------------------

// Two elements of type E, the first value of the second one set, in a direct attribute: whether
// the copy direct_values_to_vec takes out equals them, and the debug forms of both.
struct CopiedOut {
  ElemType type;
  bool equal;
  std::string elements;
  std::string copy;
};

// One for each tuple of V from `from_size` to 16 values. Defined for u8 and the shared string.
template <ValueLike V>
std::vector<CopiedOut> copies_out(std::size_t from_size);

}  // namespace polvane::test
