/*
 * Builds and picks apart attributes of one value type V for the export tests. The shims turn a
 * tuple size known only at run time into an element type with visit_tuple_size, then call typed
 * code for it. Callers see only the declarations, so each value type needs one source file that
 * expands the macro at the end.
 */
#pragma once
// The definitions of the shims of io_export_element_types.hpp, for the source files that
// instantiate them.

#include <fmt/format.h>

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "io_export_element_types.hpp"
#include "io_export_test_util.hpp"
#include "mesh/src/mesh/insert.hpp"

namespace polvane::test {

template <NumericValue V>
std::vector<ShapeSample> shape_samples() {
  // The loop fills sizes 1 to kMaxTupleSize in order; the tensor comes last with size 0, which no
  // tuple has.
  std::vector<ShapeSample> out;
  for (std::size_t n = 1; n <= kMaxTupleSize; ++n) {
    visit_tuple_size<V>(n, [&]<class E>(std::type_identity<E>) {
      out.push_back({elem_type_of<E>, n, counting_attribute<E>(3), counting_buffer<E>(3)});
    });
  }
  out.push_back({elem_type_of<Tensor3<V>>, 0, counting_attribute<Tensor3<V>>(3), counting_buffer<Tensor3<V>>(3)});
  return out;
}

template <NumericValue V>
void add_value_kinds(AttributeMap& map, std::size_t count, std::size_t i) {
  const std::string v(value_type_name(value_type_of<V>));
  expect_added(insert_direct_attribute(map, count, v, counting<V>(count)), v);
  // For i from 0 to 9 the first size runs from 2 to 11 and the second stays within 12 to 16, so
  // the two names differ: i = 7 gives 9 and 14. At i = 10 both would be 12 and the names would
  // collide.
  for (const std::size_t size : {2 + i, 12 + i % 5}) {
    visit_tuple_size<V>(size, [&]<class E>(std::type_identity<E>) {
      const std::string name = fmt::format("{}x{}", v, size);
      expect_added(insert_direct_attribute(map, count, name, counting<E>(count)), name);
    });
  }
}

template <NumericValue V>
Attribute gathered(const Attribute& attribute, std::span<const std::uint64_t> rows) {
  // The element type is known only inside the lambda, so the result leaves it through this
  // optional.
  std::optional<Attribute> out;
  const auto gather = [&]<class E>(std::type_identity<E>) {
    const auto values = attribute.direct_values<E>().value();
    std::vector<E> picked(rows.size());
    // Rows may repeat or come in any order, but each must be below the element count, as the index
    // is not checked here.
    for (std::size_t k = 0; k < rows.size(); ++k) picked[k] = values[rows[k]];
    out = Attribute::new_direct(std::move(picked));
  };
  const ElemType type = attribute.elem_type();
  // A tensor is a different element type from a 9-tuple, so it has to be told apart before going
  // by component count.
  if (type.is_tensor()) {
    gather(std::type_identity<Tensor3<V>>{});
  } else {
    visit_tuple_size<V>(type.component_count(), gather);
  }
  return std::move(*out);
}

// The instances of one value type.
#define POLVANE_TEST_EXPORT_ELEMENT_TYPES(V)                                                     \
  template std::vector<ShapeSample> shape_samples<V>();                                          \
  template void add_value_kinds<V>(AttributeMap&, std::size_t, std::size_t);                     \
  template Attribute gathered<V>(const Attribute&, std::span<const std::uint64_t>);

}  // namespace polvane::test
