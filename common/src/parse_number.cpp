/*
 * Turns the two parse error types into text: to_string gives a sentence for a reader, and
 * debug_fmt writes a record holding the name of the kind. Both work from kind alone, so neither
 * can quote the text that was refused.
 */
#include "common/src/parse_number.hpp"

namespace common {

namespace {

std::string_view int_kind_name(ParseIntError::Kind k) {
  switch (k) {
    case ParseIntError::Kind::Empty: return "Empty";
    case ParseIntError::Kind::InvalidDigit: return "InvalidDigit";
    case ParseIntError::Kind::PosOverflow: return "PosOverflow";
    case ParseIntError::Kind::NegOverflow: return "NegOverflow";
  }
  // Reached only by a value outside the enumerators, which a cast can make. With no default case,
  // a compiler can warn when a new kind is not handled.
  return "InvalidDigit";
}

}  // namespace

std::string ParseIntError::to_string() const {
  switch (kind) {
    case Kind::Empty: return "cannot parse integer from empty string";
    case Kind::InvalidDigit: return "invalid digit found in string";
    case Kind::PosOverflow: return "number too large to fit in target type";
    case Kind::NegOverflow: return "number too small to fit in target type";
  }
  return "invalid digit found in string";
}

void debug_fmt(DebugOut& o, const ParseIntError& e) {
  o.record("ParseIntError").field("kind", RawName{int_kind_name(e.kind)}).finish();
}

std::string ParseFloatError::to_string() const {
  return kind == Kind::Empty ? "cannot parse float from empty string" : "invalid float literal";
}

void debug_fmt(DebugOut& o, const ParseFloatError& e) {
  o.record("ParseFloatError").field("kind", RawName{e.kind == ParseFloatError::Kind::Empty ? "Empty" : "Invalid"}).finish();
}

}  // namespace common
