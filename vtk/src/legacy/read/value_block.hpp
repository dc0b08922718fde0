#pragma once
// Value blocks: a counted run of values of one type, as ASCII tokens or binary elements.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "vtk/src/legacy/read/parse_result.hpp"
#include "vtk/src/model/data_buffer.hpp"
#include "vtk/src/model/types.hpp"

namespace skelda::parser {

// The values a block of element type T yields: bit blocks give one byte (0 or 1 when binary)
// per value.
template <class T>
using block_value_t = std::conditional_t<std::is_same_v<T, Bit>, std::uint8_t, T>;

// Reads exactly n values of T (any model element type).
// ASCII: each value is a token with whitespace before and after it (unsigned types and bit
// values digits only, signed types an integer token, floats a float token); a bad token
// fails with BadValue at the block's start, input that ends first is Incomplete, and the
// whitespace after the last value is consumed.
// Binary: the elements back to back from the first byte, in the format's byte order,
// nothing skipped; a bit block is ceil(n / 8) bytes of eight values each, most significant
// bit first. Fewer bytes than the block needs is Incomplete.
// Storage is never reserved for more values than the rest of the input can hold.
template <class T>
ParseResult<Values<block_value_t<T>>> value_block(Input in, std::uint64_t n, Format format);

// A block of `count` values of `type` as a DataBuffer of that type; "bit" gives U8.
ParseResult<DataBuffer> data_buffer(Input in, std::uint64_t count, model::ScalarType type, Format format);

}  // namespace skelda::parser
