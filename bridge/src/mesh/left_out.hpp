#pragma once
// The warning line of an attribute that a load or a save leaves out.

#include <string_view>

#include <GA/GA_Types.h>

namespace bridge::host {

// "point", "vertex", "primitive" or "detail".
const char* owner_label(GA_AttributeOwner owner);

// "WARNING: The point attribute "a" is left out: <why>".
void warn_attribute_left_out(GA_AttributeOwner owner, std::string_view name, std::string_view why);

}  // namespace bridge::host
