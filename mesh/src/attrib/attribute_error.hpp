#pragma once
// AttributeError: the failure of one attribute operation. The alternative index is the code.

#include <cstdint>
#include <string>
#include <variant>

#include "common/src/debug.hpp"
#include "mesh/src/attrib/attribute/elem_type.hpp"

namespace polvane {

namespace attribute_error {
SKELDA_DEBUG_TUPLE_STRUCT(AlreadyExists, (std::string, name));
SKELDA_DEBUG_RECORD_STRUCT(TypeMismatch, (ElemType, expected), (ElemType, actual));
SKELDA_DEBUG_TUPLE_STRUCT(DoesNotExist, (std::string, name));
SKELDA_DEBUG_RECORD_STRUCT(WrongSize, (std::uint64_t, expected_size), (std::uint64_t, given_size));
SKELDA_DEBUG_UNIT_STRUCT(KindMismatchFoundDirect);
SKELDA_DEBUG_UNIT_STRUCT(KindMismatchFoundIndirect);
SKELDA_DEBUG_UNIT_STRUCT(MissingAttributeValueCache);
// A string index at or past the end of the string table (`len` texts).
SKELDA_DEBUG_RECORD_STRUCT(IndexOutOfBounds, (std::uint64_t, len), (std::int64_t, index));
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
