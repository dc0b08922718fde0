#pragma once
// Helpers of the legacy codec tests.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "vtk/src/legacy/read/parse_result.hpp"
#include "vtk/src/model/errors.hpp"

namespace skelda::parser::testing {

// The outcome of a reader over `input` in one line: "Done|<rest>", "Error <Kind> @<offset>"
// or "Incomplete".
template <class T>
std::string outcome(const ParseResult<T>& r, std::string_view input) {
  if (r.is_done()) return "Done|" + std::string(as_text(r.done().rest));
  if (r.is_error()) {
    const auto offset = r.error().position.data() - reinterpret_cast<const std::uint8_t*>(input.data());
    return "Error " + std::string(parse_error_kind_name(r.error().kind)) + " @" + std::to_string(offset);
  }
  return "Incomplete";
}

inline const Format kAscii{LegacyFileType::ASCII};
inline const Format kBinary{LegacyFileType::Binary};

// The outcome of a reader, with the debug form of its value when Done.
template <class T>
std::string with_value(const ParseResult<T>& r, std::string_view input) {
  std::string out = outcome(r, input);
  if (r.is_done()) out = common::debug_string(r.done().value) + " | " + out;
  return out;
}

// Big-endian bytes of a value.
template <class T>
std::string be(T v) {
  std::string out(sizeof(T), '\0');
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof(T));
  for (std::size_t i = 0; i < sizeof(T); ++i) out[sizeof(T) - 1 - i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace skelda::parser::testing
