#pragma once
// AttributeError: the failure of one attribute operation. The alternative index is the code.

#include <cstdint>
#include <string>
#include <variant>

#include "common/debug.hpp"
#include "polvane/attrib/attribute/elem_type.hpp"

namespace polvane {

namespace attribute_error {
struct AlreadyExists {
  std::string name;
  bool operator==(const AlreadyExists&) const = default;
  DEBUG_TUPLE(AlreadyExists, name)
};
struct TypeMismatch {
  ElemType expected;
  ElemType actual;
  bool operator==(const TypeMismatch&) const = default;
  DEBUG_RECORD(TypeMismatch, expected, actual)
};
struct DoesNotExist {
  std::string name;
  bool operator==(const DoesNotExist&) const = default;
  DEBUG_TUPLE(DoesNotExist, name)
};
struct WrongSize {
  std::uint64_t expected_size;
  std::uint64_t given_size;
  bool operator==(const WrongSize&) const = default;
  DEBUG_RECORD(WrongSize, expected_size, given_size)
};
struct KindMismatchFoundDirect {
  bool operator==(const KindMismatchFoundDirect&) const = default;
  DEBUG_UNIT(KindMismatchFoundDirect)
};
struct KindMismatchFoundIndirect {
  bool operator==(const KindMismatchFoundIndirect&) const = default;
  DEBUG_UNIT(KindMismatchFoundIndirect)
};
struct MissingAttributeValueCache {
  bool operator==(const MissingAttributeValueCache&) const = default;
  DEBUG_UNIT(MissingAttributeValueCache)
};
// A string index at or past the end of the string table (`len` texts).
struct IndexOutOfBounds {
  std::uint64_t len;
  std::int64_t index;
  bool operator==(const IndexOutOfBounds&) const = default;
  DEBUG_RECORD(IndexOutOfBounds, len, index)
};
}  // namespace attribute_error

struct AttributeError
    : std::variant<attribute_error::AlreadyExists, attribute_error::TypeMismatch, attribute_error::DoesNotExist,
                   attribute_error::WrongSize, attribute_error::KindMismatchFoundDirect,
                   attribute_error::KindMismatchFoundIndirect, attribute_error::MissingAttributeValueCache,
                   attribute_error::IndexOutOfBounds> {
  using variant::variant;
  bool operator==(const AttributeError&) const = default;
  std::string to_string() const;
};

}  // namespace polvane
