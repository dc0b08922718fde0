/*
 * Renders an Error by visiting the alternative it holds, and lends out the wrapped attribute
 * error.
 */
#include "bridge/src/lib/error.hpp"

namespace bridge {

std::string Error::to_string() const {
  struct Text {
    std::string operator()(const error::Attrib& e) const { return "Attribute: " + e.source.to_string(); }
    std::string operator()(const error::Internal&) const { return "Internal error"; }
    std::string operator()(const error::MeshMismatch&) const { return "Mesh mismatch error"; }
    std::string operator()(const error::AttribNotFound&) const { return "Attribute not found"; }
  };
  return std::visit(Text{}, static_cast<const variant&>(*this));
}

// The pointer aims into this Error, so it dangles once the Error is destroyed or assigned another
// alternative.
const polvane::AttributeError* Error::source() const {
  const auto* attrib = std::get_if<error::Attrib>(this);
  return attrib == nullptr ? nullptr : &attrib->source;
}

}  // namespace bridge
