#pragma once
// bridge::Error: the mesh side's failures. None crosses as a number: the host side receives
// the display text as a BridgeException, and the insertion warning lines print the debug form.

#include <string>
#include <variant>

#include "bridge/src/lib/records.hpp"
#include "common/src/debug.hpp"
#include "mesh/src/attrib/attribute_error.hpp"

namespace bridge {

namespace error {
struct Attrib {
  polvane::AttributeError source;
  bool operator==(const Attrib&) const = default;
  SKELDA_DEBUG_TUPLE(Attrib, source)
};
struct Internal {
  bool operator==(const Internal&) const = default;
  SKELDA_DEBUG_UNIT(Internal)
};
struct MeshMismatch {
  bool operator==(const MeshMismatch&) const = default;
  SKELDA_DEBUG_UNIT(MeshMismatch)
};
struct AttribNotFound {
  bool operator==(const AttribNotFound&) const = default;
  SKELDA_DEBUG_UNIT(AttribNotFound)
};
}  // namespace error

struct Error : std::variant<error::Attrib, error::Internal, error::MeshMismatch, error::AttribNotFound> {
  using variant::variant;
  Error(polvane::AttributeError e) : variant(error::Attrib{std::move(e)}) {}  // NOLINT(implicit)

  bool operator==(const Error&) const = default;
  // "Attribute: " and the attribute error's text, "Internal error", "Mesh mismatch error",
  // "Attribute not found".
  std::string to_string() const;
  // The wrapped attribute error of Attrib; null for the others.
  const polvane::AttributeError* source() const;
  // The exception that carries this error to the host side.
  BridgeException to_exception() const { return BridgeException(to_string()); }
};

}  // namespace bridge
