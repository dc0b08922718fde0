/*
 * Turns runtime tuple sizes and locations into element types by passing generic lambdas to
 * visit_tuple_size and visit_location. One template gives the live insertions to check_insertion;
 * the other two return records whose own C++ type does not depend on the element type. The macros
 * at the end instantiate the templates explicitly, so users of element_types.hpp need only its
 * declarations.
 */
#pragma once
// The definitions of the shims of element_types.hpp, for the source files that instantiate
// them.

#include <string>
#include <type_traits>
#include <vector>

#include "element_types.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "mesh/src/mesh/locations.hpp"

namespace polvane::test {

template <class V, class M>
int check_bridge_insertions(M& mesh, Location location) {
  int checked = 0;
  for (std::size_t n = 1; n <= kMaxTupleSize; ++n) {
    const bool located = visit_location<M>(location, [&]<class Loc>(std::type_identity<Loc>) {
      const bool sized = visit_tuple_size<V>(n, [&]<class E>(std::type_identity<E>) {
        check_insertion({location, value_type_of<V>, n, attributes<Loc>(mesh), element_count<Loc>(mesh),
                         [&mesh](std::string_view name, std::size_t count) {
                           return insert_direct_attribute<Loc>(mesh, name, std::vector<E>(count));
                         }},
                        checked);
      });
      // Checked inside the location lambda, where `sized` exists: a missing tuple size and a
      // missing location are then reported apart, and neither ends the loop.
      expect_reached(sized, "tuple size");
    });
    expect_reached(located, "location");
  }
  return checked;
}

template <NumericValue V>
std::vector<EmptyDirect> empty_direct_attributes() {
  std::vector<EmptyDirect> out;
  const auto add = [&]<class E>(std::type_identity<E>) {
    out.push_back({elem_type_of<E>, sizeof(E), alignof(E), Attribute::new_direct(std::vector<E>{})});
  };
  for (std::size_t n = 1; n <= kMaxTupleSize; ++n) visit_tuple_size<V>(n, add);
  // No tuple size reaches the tensor: it holds nine values like the 9-tuple but has its own
  // ElemType. Added by hand, it comes last, after the 16 tuples.
  add(std::type_identity<Tensor3<V>>{});
  return out;
}

template <ValueLike V>
std::vector<CopiedOut> copies_out(std::size_t from_size) {
  std::vector<CopiedOut> out;
  for (std::size_t n = from_size; n <= kMaxTupleSize; ++n) {
    visit_tuple_size<V>(n, [&]<class E>(std::type_identity<E>) {
      std::vector<E> elements(2);
      // Views the element as its first V, so the same code serves a bare V and an array of V.
      auto* first = reinterpret_cast<V*>(&elements[1]);
      if constexpr (std::is_same_v<V, SharedString>) {
        *first = SharedString("x");
      } else {
        *first = 200;
      }
      const auto attr = Attribute::new_direct(elements);
      // The type of `attr` depends on E here, so the call needs the `template` keyword to parse.
      const std::vector<E> copy = attr.template direct_values_to_vec<E>().value();
      out.push_back({elem_type_of<E>, copy == elements, common::debug_string(elements), common::debug_string(copy)});
    });
  }
  return out;
}

// The instances of one value type, and those of one of the bridge's value types.
#define POLVANE_TEST_ELEMENT_TYPES(V) template std::vector<EmptyDirect> empty_direct_attributes<V>();
// Already covers POLVANE_TEST_ELEMENT_TYPES; using both for one V would instantiate
// empty_direct_attributes twice.
#define POLVANE_TEST_BRIDGE_ELEMENT_TYPES(V)                                  \
  POLVANE_TEST_ELEMENT_TYPES(V)                                               \
  template int check_bridge_insertions<V, PolyMesh>(PolyMesh&, Location);    \
  template int check_bridge_insertions<V, TetMesh>(TetMesh&, Location);      \
  template int check_bridge_insertions<V, Mesh>(Mesh&, Location);
#define POLVANE_TEST_COPIES_OUT(V) template std::vector<CopiedOut> copies_out<V>(std::size_t);

}  // namespace polvane::test
