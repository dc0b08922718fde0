#pragma once
// Element types of attributes and their runtime identity.
//
// An element is a single value V, a tuple std::array<V, N> (N from 2 to 16) or a 3x3 tensor
// (Tensor3<V>, three rows of three values) of one of the ten numeric value types; or a
// SharedString, or a tuple of 2 to 16 of them. Each element type has exactly one ElemType, the
// same everywhere in the process: a tuple size of 1 is the single value itself, and the 9-tuple
// and the tensor of one value type are different types.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/src/debug.hpp"
#include "mesh/src/attrib/attribute/shared_string.hpp"

namespace polvane {

// Value types in the order of the VTK buffer variants, then the shared string.
enum class ValueType : std::uint8_t { U8, I8, U16, I16, U32, I32, U64, I64, F32, F64, SharedString };

inline constexpr std::size_t kMaxTupleSize = 16;

template <class T>
using Tensor3 = std::array<std::array<T, 3>, 3>;

// The identity of an element type.
class ElemType {
 public:
  static constexpr ElemType scalar(ValueType v) { return ElemType(v, 1, false); }
  static constexpr ElemType tuple(ValueType v, std::size_t n) { return ElemType(v, n, false); }
  static constexpr ElemType tensor(ValueType v) { return ElemType(v, 9, true); }

  constexpr ValueType value_type() const { return value_; }
  // Values per element: 1 for a single value, N for an N-tuple, 9 for a tensor.
  constexpr std::size_t component_count() const { return count_; }
  constexpr bool is_tensor() const { return tensor_; }

  constexpr bool operator==(const ElemType&) const = default;

  // "f32", "[i8; 3]", "[[f64; 3]; 3]", "SharedString", "[SharedString; 2]".
  friend void debug_fmt(common::DebugOut& o, ElemType t);

 private:
  constexpr ElemType(ValueType v, std::size_t count, bool tensor)
      : value_(v), count_(static_cast<std::uint8_t>(count)), tensor_(tensor) {}
  ValueType value_;
  std::uint8_t count_;
  bool tensor_;
};

std::string_view value_type_name(ValueType v);

// The size in bytes of one value of a numeric value type (its alignment too); 0 for the shared
// string.
constexpr std::size_t value_size(ValueType v) {
  switch (v) {
    case ValueType::U8:
    case ValueType::I8: return 1;
    case ValueType::U16:
    case ValueType::I16: return 2;
    case ValueType::U32:
    case ValueType::I32:
    case ValueType::F32: return 4;
    case ValueType::U64:
    case ValueType::I64:
    case ValueType::F64: return 8;
    case ValueType::SharedString: return 0;
  }
  return 0;
}

namespace detail {
template <class V>
struct ValueTraits {};
#define POLVANE_VALUE_TYPE(T, Name) \
  template <>                       \
  struct ValueTraits<T> {           \
    static constexpr ValueType kType = ValueType::Name; \
  };
POLVANE_VALUE_TYPE(std::uint8_t, U8)
POLVANE_VALUE_TYPE(std::int8_t, I8)
POLVANE_VALUE_TYPE(std::uint16_t, U16)
POLVANE_VALUE_TYPE(std::int16_t, I16)
POLVANE_VALUE_TYPE(std::uint32_t, U32)
POLVANE_VALUE_TYPE(std::int32_t, I32)
POLVANE_VALUE_TYPE(std::uint64_t, U64)
POLVANE_VALUE_TYPE(std::int64_t, I64)
POLVANE_VALUE_TYPE(float, F32)
POLVANE_VALUE_TYPE(double, F64)
POLVANE_VALUE_TYPE(SharedString, SharedString)
#undef POLVANE_VALUE_TYPE
}  // namespace detail

// The ten numeric value types.
template <class V>
concept NumericValue = requires { detail::ValueTraits<V>::kType; } && !std::is_same_v<V, SharedString>;
// A numeric value type or the shared string.
template <class V>
concept ValueLike = requires { detail::ValueTraits<V>::kType; };

template <ValueLike V>
inline constexpr ValueType value_type_of = detail::ValueTraits<V>::kType;

namespace detail {
template <class T>
struct ElementTraits {};
template <ValueLike V>
struct ElementTraits<V> {
  using Value = V;
  static constexpr ElemType kType = ElemType::scalar(value_type_of<V>);
};
template <ValueLike V, std::size_t N>
  requires(N >= 2 && N <= kMaxTupleSize)
struct ElementTraits<std::array<V, N>> {
  using Value = V;
  static constexpr ElemType kType = ElemType::tuple(value_type_of<V>, N);
};
template <NumericValue V>
struct ElementTraits<Tensor3<V>> {
  using Value = V;
  static constexpr ElemType kType = ElemType::tensor(value_type_of<V>);
};
}  // namespace detail

// Every type an attribute can hold as its element.
template <class T>
concept Element = requires { detail::ElementTraits<T>::kType; };
template <class T>
concept NumericElement = Element<T> && NumericValue<typename detail::ElementTraits<T>::Value>;

template <Element T>
inline constexpr ElemType elem_type_of = detail::ElementTraits<T>::kType;

// The value type of an element type's components.
template <Element T>
using value_of = typename detail::ElementTraits<T>::Value;

// The element type of N values of V: V itself for N = 1, std::array<V, N> otherwise.
template <class V, std::size_t N>
using TupleOf = std::conditional_t<N == 1, V, std::array<V, N>>;

// Calls f(std::type_identity<V>{}) for the numeric value type v and returns true; returns
// false for the shared string.
template <class F>
bool visit_numeric(ValueType v, F&& f) {
  switch (v) {
    case ValueType::U8: f(std::type_identity<std::uint8_t>{}); return true;
    case ValueType::I8: f(std::type_identity<std::int8_t>{}); return true;
    case ValueType::U16: f(std::type_identity<std::uint16_t>{}); return true;
    case ValueType::I16: f(std::type_identity<std::int16_t>{}); return true;
    case ValueType::U32: f(std::type_identity<std::uint32_t>{}); return true;
    case ValueType::I32: f(std::type_identity<std::int32_t>{}); return true;
    case ValueType::U64: f(std::type_identity<std::uint64_t>{}); return true;
    case ValueType::I64: f(std::type_identity<std::int64_t>{}); return true;
    case ValueType::F32: f(std::type_identity<float>{}); return true;
    case ValueType::F64: f(std::type_identity<double>{}); return true;
    case ValueType::SharedString: return false;
  }
  return false;
}

// Calls f(std::type_identity<TupleOf<V, n>>{}) for a tuple size n from 1 to 16 and returns
// true; returns false for any other n.
template <ValueLike V, class F>
bool visit_tuple_size(std::size_t n, F&& f) {
  if (n < 1 || n > kMaxTupleSize) return false;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (void)((n == I + 1 ? (f(std::type_identity<TupleOf<V, I + 1>>{}), true) : false) || ...);
  }(std::make_index_sequence<kMaxTupleSize>{});
  return true;
}

}  // namespace polvane
