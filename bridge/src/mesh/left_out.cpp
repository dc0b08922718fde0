/*
 * Turns an attribute's class, name and reason into one warning line, shared by the callers that
 * leave attributes out.
 */
#include "bridge/src/mesh/left_out.hpp"

#include <fmt/format.h>

#include "common/src/debug.hpp"
#include "common/src/warning.hpp"

namespace bridge::host {

const char* owner_label(GA_AttributeOwner owner) {
  switch (owner) {
    case GA_ATTRIB_VERTEX: return "vertex";
    case GA_ATTRIB_POINT: return "point";
    case GA_ATTRIB_PRIMITIVE: return "primitive";
    // Also takes any value outside the three above, so the label is never null.
    default: return "detail";
  }
}

void warn_attribute_left_out(GA_AttributeOwner owner, std::string_view name, std::string_view why) {
  common::warn(
      fmt::format("WARNING: The {} attribute {} is left out: {}", owner_label(owner), common::quoted(name), why));
}

}  // namespace bridge::host
