#pragma once
// The tokens of legacy files: blanks and whitespace, line ends, keywords, numbers, type
// names, the file type and names. Tokens are looked at where they lie; only values are built.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vtk/src/legacy/read/parse_result.hpp"
#include "vtk/src/model/types.hpp"

namespace skelda::parser {

// Blanks are space and tab; whitespace adds LF and CR. No other byte is either.
constexpr bool is_blank(std::uint8_t c) { return c == ' ' || c == '\t'; }
constexpr bool is_whitespace(std::uint8_t c) { return is_blank(c) || c == '\n' || c == '\r'; }
constexpr bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// The input after its leading run of whitespace (possibly empty).
Input whitespace(Input in);
// The input after its leading run of blanks (possibly empty).
Input blanks(Input in);

// One line end, LF or CR LF. Empty input or a lone CR at the end is Incomplete; anything
// else fails with LineEnd.
ParseResult<Nothing> line_ending(Input in);

// Matches `word` over its own length, ASCII letters in either case and every other byte
// exactly; nothing needs to follow it. A mismatch fails with Mismatch; input that ends while
// every byte so far matched is Incomplete.
ParseResult<Nothing> keyword(Input in, std::string_view word);

// An optional "+" or "-" and one or more digits, for header numbers and signed values:
// no digit fails with NoDigit after the sign, a value outside T (any "-" for unsigned T)
// with OutOfRange at the token. Instantiated for std::uint8_t, std::uint16_t, std::uint32_t,
// std::uint64_t, std::int8_t, std::int16_t, std::int32_t and std::int64_t.
template <class T>
ParseResult<T> integer(Input in);

// Digits only, for the values of unsigned blocks: a first byte that is no digit (a sign
// included) fails with NoDigit, a value outside T with Conversion. Instantiated for the four
// unsigned types.
template <class T>
ParseResult<T> unsigned_integer(Input in);

// A decimal float: optional sign; a mantissa "1.", "1.5", ".5" or "1" ("." belongs to the
// first form only when a byte follows it); an optional exponent, taken whole or not at all.
// Correctly rounded; beyond the range it becomes infinity. No float fails with NoAlternative.
// Instantiated for float and double.
template <class T>
ParseResult<T> real(Input in);

// One of the eleven legacy type names ("bit" ... "double") by keyword match.
ParseResult<model::ScalarType> scalar_type(Input in);

// "ASCII" or "BINARY" by keyword match.
ParseResult<LegacyFileType> file_type(Input in);

// A name: the bytes up to the next whitespace or the end of the input, with every "%XX"
// (two hex digits) decoded to its byte. Empty input is Incomplete; bytes that are not
// UTF-8, before or after decoding, fail with Conversion at the name.
ParseResult<std::string> name(Input in);

// The name's text with "%XX" decoded; a "%" without two hex digits after it stays as it is.
std::string decode_name(std::string_view raw);
// The decoded text of a name's bytes; none when they are not UTF-8 before or after decoding.
std::optional<std::string> name_text(Input raw);

}  // namespace skelda::parser
