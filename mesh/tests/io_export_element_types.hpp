#pragma once
// The typed parts of the export tests that run over every element type: thin shims that build
// the attributes of one value type and hand them, type-erased, to plain code. The shims of
// each value type are compiled in a source file of their own (io_export_element_types_<type>.cpp),
// so that no file holds the code of every element type.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/src/result.hpp"
#include "mesh/src/attrib/attribute.hpp"
#include "mesh/src/attrib/attribute_error.hpp"
#include "mesh/src/attrib/attribute_map.hpp"
#include "value_types.hpp"
#include "vtk/src/model/data_buffer.hpp"

namespace polvane::test {

// An attribute of 3 counting elements of one element type, and the flat buffer of its values.
struct ShapeSample {
  ElemType type;
  std::size_t tuple_size;  // the N of an N-tuple; 0 for the tensor
  Attribute attribute;
  skelda::DataBuffer values;
};

// One for each element type of V: the 16 tuple sizes, then the tensor.
template <NumericValue V>
std::vector<ShapeSample> shape_samples();

// Adds to `map`, of a location of `count` elements, counting attributes of V: single values
// under V's name ("f32"), and tuples of 2 + i and of 12 + i % 5 values ("f32x2", "f32x12").
// Each insertion goes to expect_added.
template <NumericValue V>
void add_value_kinds(AttributeMap& map, std::size_t count, std::size_t i);

// Fails the test when the insertion of `name` was refused (io_export_reference_test.cpp).
void expect_added(const common::Result<Attribute*, AttributeError>& inserted, std::string_view name);

// A copy of a direct attribute whose values are V holding its elements `rows`, in that order.
template <NumericValue V>
Attribute gathered(const Attribute& attribute, std::span<const std::uint64_t> rows);

}  // namespace polvane::test
