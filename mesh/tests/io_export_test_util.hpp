#pragma once
// Attributes of counting values for the export tests.

#include <cstddef>
#include <vector>

#include "mesh/src/attrib/attribute.hpp"
#include "vtk/src/model/data_buffer.hpp"

namespace polvane::test {

// The values 1, -2, 3, -4, ... as V (unsigned types wrap, which is what a bit-for-bit copy
// must keep).
template <NumericValue V>
std::vector<V> counting_values(std::size_t n) {
  std::vector<V> out;
  for (std::size_t i = 0; i < n; ++i) {
    const long long v = (i % 2 == 0) ? static_cast<long long>(i + 1) : -static_cast<long long>(i + 1);
    out.push_back(static_cast<V>(v));
  }
  return out;
}

// `count` elements of E holding counting_values in element order.
template <NumericElement E>
common::LargeVector<E> counting(std::size_t count) {
  return group_values<E>(counting_values<value_of<E>>(count * elem_type_of<E>.component_count()));
}

template <NumericElement E>
Attribute counting_attribute(std::size_t count) {
  return Attribute::new_direct(counting<E>(count));
}

// The flat buffer of counting(count) as the export writes it.
template <NumericElement E>
skelda::DataBuffer counting_buffer(std::size_t count) {
  return skelda::DataBuffer(counting_values<value_of<E>>(count * elem_type_of<E>.component_count()));
}

}  // namespace polvane::test
