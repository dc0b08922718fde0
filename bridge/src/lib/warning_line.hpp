#pragma once
// The one line a refused attribute insertion writes to standard output:
//   Warning: failed to add attribute "Cd" at VERTEX, with error: WrongSize { expected_size: 8, given_size: 6 }
// The name is printed as given, the location and the error in their debug forms.

#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/src/lib/codes.hpp"

namespace bridge {

inline constexpr std::string_view kAttributeWarning = "Warning: failed to add attribute \"";
inline constexpr std::string_view kStringAttributeWarning = "Warning: failed to add string attribute \"";

// The error part of the line for a tuple size the bridge does not carry (numbers take 1 to 16
// components, strings 1): "UnsupportedTupleSize(17)".
std::string unsupported_tuple_size(std::uint64_t tuple_size);

// The whole line, ending with a line break.
std::string insertion_warning_line(std::string_view lead, std::string_view name, AttribLocation location,
                                   std::string_view error_debug);
// Writes the line to standard output in one write.
void print_insertion_warning(std::string_view lead, std::string_view name, AttribLocation location,
                             std::string_view error_debug);

}  // namespace bridge
