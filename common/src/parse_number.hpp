/*
 * Both parsers must use up the whole text, and report a refusal as an error kind in the Result.
 * parse_int accumulates the digits itself; parse_float settles a leading plus and leaves the rest
 * to fast_float.
 */
#pragma once
// Decimal text to numbers. Integers: an optional sign ("+" always, "-" for signed types),
// then one or more ASCII digits, range-checked. Floats: correctly rounded (fast_float);
// a value beyond the type's range becomes infinity.

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <fast_float/fast_float.h>

#include "common/src/debug.hpp"
#include "common/src/result.hpp"

namespace common {

struct ParseIntError {
  enum class Kind : std::uint8_t { Empty, InvalidDigit, PosOverflow, NegOverflow };
  Kind kind;

  std::string to_string() const;
  bool operator==(const ParseIntError&) const = default;
  friend void debug_fmt(DebugOut& o, const ParseIntError& e);
};

struct ParseFloatError {
  enum class Kind : std::uint8_t { Empty, Invalid };
  Kind kind;

  std::string to_string() const;
  bool operator==(const ParseFloatError&) const = default;
  friend void debug_fmt(DebugOut& o, const ParseFloatError& e);
};

template <class T>
  requires std::is_integral_v<T>
Result<T, ParseIntError> parse_int(std::string_view text) {
  using Kind = ParseIntError::Kind;
  if (text.empty()) return Err{ParseIntError{Kind::Empty}};
  bool negative = false;
  std::string_view digits = text;
  if (digits.front() == '+') {
    digits.remove_prefix(1);
  } else if (digits.front() == '-') {
    if constexpr (std::is_unsigned_v<T>) return Err{ParseIntError{Kind::InvalidDigit}};
    negative = true;
    digits.remove_prefix(1);
  }
  // A lone sign is InvalidDigit; Empty is kept for text of no characters.
  if (digits.empty()) return Err{ParseIntError{Kind::InvalidDigit}};
  // Accumulate in the unsigned type of the same width; magnitude may reach |min| for signed.
  using U = std::make_unsigned_t<T>;
  // For int8_t this is 127, or 128 after a minus sign, so that -128 can be read.
  const U limit = negative ? static_cast<U>(U(std::numeric_limits<T>::max()) + 1u)
                           : static_cast<U>(std::numeric_limits<T>::max());
  U value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return Err{ParseIntError{Kind::InvalidDigit}};
    const U d = static_cast<U>(c - '0');
    // Tested before multiplying, so that value * 10 + d stays within limit and cannot wrap. For
    // int8_t "128", value is 12 and d is 8: 12 > (127 - 8) / 10 = 11, an overflow. An overflow is
    // reported before a bad character further on is seen.
    if (value > (limit - d) / 10u) return Err{ParseIntError{negative ? Kind::NegOverflow : Kind::PosOverflow}};
    value = static_cast<U>(value * 10u + d);
  }
  // Negated in U because a magnitude of 128 does not fit int8_t: 0 - 128 wraps to 128, which
  // converts to -128.
  if (negative) return static_cast<T>(U(0) - value);
  return static_cast<T>(value);
}

template <class T>
  requires std::is_floating_point_v<T>
Result<T, ParseFloatError> parse_float(std::string_view text) {
  using Kind = ParseFloatError::Kind;
  if (text.empty()) return Err{ParseFloatError{Kind::Empty}};
  std::string_view body = text;
  if (body.front() == '+') {
    body.remove_prefix(1);
    // Without this check "+-1" would be read as -1.
    if (body.empty() || body.front() == '-' || body.front() == '+') return Err{ParseFloatError{Kind::Invalid}};
  }
  T value{};
  const auto res = fast_float::from_chars(body.data(), body.data() + body.size(), value);
  // from_chars stops at the first character it cannot use, so the pointer test is what refuses
  // "1.5x".
  if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return Err{ParseFloatError{Kind::Invalid}};
  return value;
}

}  // namespace common
