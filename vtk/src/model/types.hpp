#pragma once
// Small value types of the VTK model: file version, byte order, legacy data mode, poly-data
// sections and the eleven value types of data buffers.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/src/debug.hpp"
#include "common/src/result.hpp"

namespace skelda {

struct Version {
  std::uint8_t major = 0;
  std::uint8_t minor = 0;

  static constexpr Version make(std::uint8_t major, std::uint8_t minor) { return Version{major, minor}; }
  // "4.2"
  std::string to_string() const { return std::to_string(major) + "." + std::to_string(minor); }
  bool operator==(const Version&) const = default;
  SKELDA_DEBUG_RECORD(Version, major, minor)
};

enum class ByteOrder : std::uint8_t { BigEndian = 0, LittleEndian = 1 };

// The byte order of the machine the code runs on.
constexpr ByteOrder native_byte_order() {
  return std::endian::native == std::endian::little ? ByteOrder::LittleEndian : ByteOrder::BigEndian;
}

inline void debug_fmt(common::DebugOut& o, ByteOrder b) {
  o.raw(b == ByteOrder::BigEndian ? "BigEndian" : "LittleEndian");
}

enum class LegacyFileType : std::uint8_t { Binary = 0, ASCII = 1 };

inline void debug_fmt(common::DebugOut& o, LegacyFileType t) {
  o.raw(t == LegacyFileType::Binary ? "Binary" : "ASCII");
}

enum class PolyDataTopology : std::uint8_t { Verts = 0, Lines = 1, Polys = 2, Strips = 3 };

void debug_fmt(common::DebugOut& o, PolyDataTopology t);

// One bit value held in a whole byte (0 or 1 in every buffer the readers make).
enum class Bit : std::uint8_t {};

inline void debug_fmt(common::DebugOut& o, Bit b) { o.value(static_cast<unsigned>(b)); }

namespace model {

// The value type of a data buffer, numbered as the buffer's alternatives.
enum class ScalarType : std::uint8_t {
  Bit = 0, U8 = 1, I8 = 2, U16 = 3, I16 = 4, U32 = 5, I32 = 6, U64 = 7, I64 = 8, F32 = 9, F64 = 10,
};

inline constexpr std::size_t kNumScalarTypes = 11;

// Element size in bytes: 1, 1, 1, 2, 2, 4, 4, 8, 8, 4, 8.
constexpr std::size_t size(ScalarType t) {
  constexpr std::size_t kSizes[kNumScalarTypes] = {1, 1, 1, 2, 2, 4, 4, 8, 8, 4, 8};
  return kSizes[static_cast<std::size_t>(t)];
}

// The legacy type keyword: "bit", "unsigned_char", "char", ... "double". Also the display text.
std::string_view legacy_name(ScalarType t);
// The member name: "Bit", "U8", ... "F64".
std::string_view member_name(ScalarType t);

inline void debug_fmt(common::DebugOut& o, ScalarType t) { o.raw(member_name(t)); }

// The element type of each scalar type, and back.
template <ScalarType S> struct ElementOf;
template <> struct ElementOf<ScalarType::Bit> { using type = Bit; };
template <> struct ElementOf<ScalarType::U8> { using type = std::uint8_t; };
template <> struct ElementOf<ScalarType::I8> { using type = std::int8_t; };
template <> struct ElementOf<ScalarType::U16> { using type = std::uint16_t; };
template <> struct ElementOf<ScalarType::I16> { using type = std::int16_t; };
template <> struct ElementOf<ScalarType::U32> { using type = std::uint32_t; };
template <> struct ElementOf<ScalarType::I32> { using type = std::int32_t; };
template <> struct ElementOf<ScalarType::U64> { using type = std::uint64_t; };
template <> struct ElementOf<ScalarType::I64> { using type = std::int64_t; };
template <> struct ElementOf<ScalarType::F32> { using type = float; };
template <> struct ElementOf<ScalarType::F64> { using type = double; };
template <ScalarType S>
using element_t = typename ElementOf<S>::type;

template <class T> inline constexpr bool kIsElement = false;
template <> inline constexpr bool kIsElement<Bit> = true;
template <> inline constexpr bool kIsElement<std::uint8_t> = true;
template <> inline constexpr bool kIsElement<std::int8_t> = true;
template <> inline constexpr bool kIsElement<std::uint16_t> = true;
template <> inline constexpr bool kIsElement<std::int16_t> = true;
template <> inline constexpr bool kIsElement<std::uint32_t> = true;
template <> inline constexpr bool kIsElement<std::int32_t> = true;
template <> inline constexpr bool kIsElement<std::uint64_t> = true;
template <> inline constexpr bool kIsElement<std::int64_t> = true;
template <> inline constexpr bool kIsElement<float> = true;
template <> inline constexpr bool kIsElement<double> = true;

// The ten numeric element types (every element type but Bit).
template <class T>
concept NumericElement = kIsElement<T> && !std::is_same_v<T, Bit>;

template <class T>
  requires kIsElement<T>
constexpr ScalarType scalar_type_of() {
  if constexpr (std::is_same_v<T, Bit>) return ScalarType::Bit;
  else if constexpr (std::is_same_v<T, std::uint8_t>) return ScalarType::U8;
  else if constexpr (std::is_same_v<T, std::int8_t>) return ScalarType::I8;
  else if constexpr (std::is_same_v<T, std::uint16_t>) return ScalarType::U16;
  else if constexpr (std::is_same_v<T, std::int16_t>) return ScalarType::I16;
  else if constexpr (std::is_same_v<T, std::uint32_t>) return ScalarType::U32;
  else if constexpr (std::is_same_v<T, std::int32_t>) return ScalarType::I32;
  else if constexpr (std::is_same_v<T, std::uint64_t>) return ScalarType::U64;
  else if constexpr (std::is_same_v<T, std::int64_t>) return ScalarType::I64;
  else if constexpr (std::is_same_v<T, float>) return ScalarType::F32;
  else return ScalarType::F64;
}

// The failure of `from_element_type` for a type VTK has no name for.
struct UnsupportedElementType {
  std::string to_string() const { return "Specified type is unsupported by VTK."; }
  bool operator==(const UnsupportedElementType&) const = default;
  SKELDA_DEBUG_UNIT(UnsupportedElementType)
};

// The scalar type of one of the ten numeric element types; any other type is refused.
template <class T>
common::Result<ScalarType, UnsupportedElementType> from_element_type() {
  if constexpr (NumericElement<T>) {
    return scalar_type_of<T>();
  } else {
    return common::Err{UnsupportedElementType{}};
  }
}

// Calls f(std::type_identity<T>{}) with the element type of a runtime scalar type.
template <class F>
decltype(auto) visit_scalar_type(ScalarType t, F&& f) {
  switch (t) {
    case ScalarType::Bit: return f(std::type_identity<Bit>{});
    case ScalarType::U8: return f(std::type_identity<std::uint8_t>{});
    case ScalarType::I8: return f(std::type_identity<std::int8_t>{});
    case ScalarType::U16: return f(std::type_identity<std::uint16_t>{});
    case ScalarType::I16: return f(std::type_identity<std::int16_t>{});
    case ScalarType::U32: return f(std::type_identity<std::uint32_t>{});
    case ScalarType::I32: return f(std::type_identity<std::int32_t>{});
    case ScalarType::U64: return f(std::type_identity<std::uint64_t>{});
    case ScalarType::I64: return f(std::type_identity<std::int64_t>{});
    case ScalarType::F32: return f(std::type_identity<float>{});
    case ScalarType::F64: break;
  }
  return f(std::type_identity<double>{});
}

}  // namespace model
}  // namespace skelda
