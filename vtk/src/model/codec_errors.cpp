/*
 * Turns Base64 decoding errors into text, with the offending byte shown as its number, so '='
 * reads 61.
 */
#include "vtk/src/model/codec_errors.hpp"

#include <fmt/format.h>

namespace skelda::codec {

std::string Base64DecodeError::to_string() const {
  if (const auto* e = std::get_if<base64_error::InvalidByte>(this)) {
    return fmt::format("Invalid byte {}, offset {}.", e->byte, e->offset);
  }
  if (const auto* e = std::get_if<base64_error::InvalidLastSymbol>(this)) {
    return fmt::format("Invalid last symbol {}, offset {}.", e->byte, e->offset);
  }
  // Only InvalidLength remains here, and it carries no values.
  return "Encoded text cannot have a 6-bit remainder.";
}

}  // namespace skelda::codec
