#pragma once
// Failures of the Base64 and LZ4 decoders. They live with the model, whose errors hold them.

#include <cstdint>
#include <string>
#include <variant>

#include "common/src/debug.hpp"

namespace skelda::codec {

namespace base64_error {
// A byte outside the alphabet (or misplaced padding) at an offset of the encoded text.
SKELDA_DEBUG_TUPLE_STRUCT(InvalidByte, (std::uint64_t, offset), (std::uint8_t, byte));
// The encoded text leaves a 6-bit remainder.
SKELDA_DEBUG_UNIT_STRUCT(InvalidLength);
// The last symbol has non-zero unused bits.
SKELDA_DEBUG_TUPLE_STRUCT(InvalidLastSymbol, (std::uint64_t, offset), (std::uint8_t, byte));
}  // namespace base64_error

struct Base64DecodeError
    : std::variant<base64_error::InvalidByte, base64_error::InvalidLength, base64_error::InvalidLastSymbol> {
  using variant::variant;
  // "Invalid byte 61, offset 3." / "Encoded text cannot have a 6-bit remainder." /
  // "Invalid last symbol 66, offset 3."
  std::string to_string() const;
};

struct Lz4DecompressError {
  std::string message;
  std::string to_string() const { return message; }
  bool operator==(const Lz4DecompressError&) const = default;
  SKELDA_DEBUG_RECORD(Lz4DecompressError, message)
};

}  // namespace skelda::codec
