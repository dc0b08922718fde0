#pragma once
// Attribute: one named attribute of a mesh, held under its name in the AttributeMap of its
// location. Its storage is direct (the elements themselves, contiguous) or indirect (one
// SharedString handle per element, shared through the mesh's AttributeValueCache). Either
// way `buf` records the element type, and `default_element`, of the same type, is what padding
// appends.
//
// Typed access checks the storage kind first, then the element type; values are never
// converted between element types.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/large_storage.hpp"
#include "common/src/result.hpp"
#include "mesh/src/attrib/attribute/elem_type.hpp"
#include "mesh/src/attrib/attribute/erased_vec.hpp"
#include "mesh/src/attrib/attribute/value_cache.hpp"
#include "mesh/src/attrib/attribute_error.hpp"

namespace polvane {

struct DirectData {
  ErasedVec buf;
  ErasedValue default_element;
  // Appends n clones of the default; nothing when the default's type differs from buf's.
  void extend_by_default(std::size_t n);
  SKELDA_DEBUG_RECORD(DirectData, buf, default_element)
};

struct IndirectData {
  ErasedVec buf;                // SharedString handles
  ErasedValue default_element;  // a SharedString handle
  // Appends n more handles to the default's value.
  void extend_by_default(std::size_t n);
  SKELDA_DEBUG_RECORD(IndirectData, buf, default_element)
};

enum class AttributeKind : std::uint8_t { Direct = 0, Indirect = 1 };

struct AttributeStorage : std::variant<DirectData, IndirectData> {
  using variant::variant;
  // Direct(DirectData { .. }) or Indirect(IndirectData { .. }).
  friend void debug_fmt(common::DebugOut& o, const AttributeStorage& s);
};

struct Attribute {
  AttributeStorage data;

  // A direct attribute that takes over the elements of `values`, of a numeric element type (an
  // empty vector without capacity first gets room for one element), with an all-zero default
  // element.
  static Attribute new_direct(ErasedVec values);
  // The same over a typed vector, of any element type, whose storage it takes over.
  template <Element T>
  static Attribute new_direct(common::LargeVector<T> values) {
    if constexpr (NumericElement<T>) {
      return new_direct(ErasedVec(std::move(values)));
    } else {
      if (values.capacity() == 0) values.reserve(1);
      return Attribute{DirectData{ErasedVec(std::move(values)), ErasedValue(T{})}};
    }
  }
  // The same with a copy of a plain vector's elements.
  template <Element T>
  static Attribute new_direct(const std::vector<T>& values) {
    return new_direct(common::LargeVector<T>(values.begin(), values.end()));
  }
  // An indirect string attribute of n elements that, like its default, all refer to one
  // shared copy of `default_text`.
  static Attribute new_indirect_filled(std::size_t n, std::string_view default_text);

  AttributeKind kind() const { return static_cast<AttributeKind>(data.index()); }
  ElemType elem_type() const { return buf().elem_type(); }
  std::size_t len() const { return buf().size(); }
  // The element buffer, of either kind.
  const ErasedVec& buf() const;
  ErasedVec& buf();
  const ErasedValue& default_element() const;

  // Checks that this attribute is of `kind` and of element type `type`:
  // KindMismatchFoundIndirect / KindMismatchFoundDirect, then TypeMismatch.
  common::Result<void, AttributeError> check_access(AttributeKind kind, ElemType type) const;

  // The elements of a direct attribute of element type T.
  template <Element T>
  common::Result<std::span<const T>, AttributeError> direct_values() const {
    SKELDA_TRY(check_access(AttributeKind::Direct, elem_type_of<T>));
    return buf().view<T>();
  }
  // The handles of an indirect attribute of element type T.
  template <Element T>
  common::Result<std::span<const T>, AttributeError> indirect_values() const {
    SKELDA_TRY(check_access(AttributeKind::Indirect, elem_type_of<T>));
    return buf().view<T>();
  }
  // A copy of the elements of a direct attribute of element type T (shared strings gain one
  // reference per handle copied).
  template <Element T>
  common::Result<std::vector<T>, AttributeError> direct_values_to_vec() const {
    const auto values = SKELDA_TRY(direct_values<T>());
    return std::vector<T>(values.begin(), values.end());
  }
  // The values of a direct numeric attribute whose components are V, of any shape, copied
  // flat: element after element, the components of each in order (a tensor row by row).
  // TypeMismatch names the element type of V of this attribute's shape.
  template <NumericValue V>
  common::Result<common::LargeVector<V>, AttributeError> direct_values_flat() const {
    const std::span<const V> values = SKELDA_TRY(direct_values_flat_view<V>());
    return common::LargeVector<V>(values.begin(), values.end());
  }
  // The same values in place, valid while the attribute is unchanged.
  template <NumericValue V>
  common::Result<std::span<const V>, AttributeError> direct_values_flat_view() const {
    const ElemType actual = elem_type();
    const ElemType wanted = actual.is_tensor() ? ElemType::tensor(value_type_of<V>)
                                               : ElemType::tuple(value_type_of<V>, actual.component_count());
    SKELDA_TRY(check_access(AttributeKind::Direct, wanted));
    const auto raw = buf().bytes();
    // Elements of V components are stored as arrays of V, one after another.
    return std::span<const V>(reinterpret_cast<const V*>(raw.data()), raw.size() / sizeof(V));
  }

  SKELDA_DEBUG_RECORD(Attribute, data)
};

// Sets element i of an indirect string attribute to the text table[indices[i]] for every
// non-negative index, sharing equal texts through `cache` (an entry of the cache first, then
// the attribute's default, else a new text that the cache also takes). Checks, in this order,
// before anything changes: KindMismatchFoundDirect; an attribute without elements succeeds
// untouched; TypeMismatch; fewer indices than elements (WrongSize); an index past the table
// (IndexOutOfBounds). Indices after the first len() are ignored.
common::Result<void, AttributeError> set_indirect_strings(Attribute& attribute, std::span<const std::int64_t> indices,
                                                          std::span<const std::string_view> table,
                                                          AttributeValueCache& cache);

// Groups a flat run of values into elements of type T, in order: element k is values
// k*C to k*C+C-1 (C the component count of T). A trailing part of fewer than C values is
// left out.
template <NumericElement T>
common::LargeVector<T> group_values(std::span<const value_of<T>> values) {
  auto out = common::unset_vector<T>(values.size() / elem_type_of<T>.component_count());
  if (!out.empty()) std::memcpy(out.data(), values.data(), out.size() * sizeof(T));
  return out;
}

}  // namespace polvane
