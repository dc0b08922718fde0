/*
 * Turns a counted run of values at the front of the input into a typed vector, from ASCII tokens
 * or packed binary elements. data_buffer makes the runtime scalar type a template argument and
 * calls value_block, which picks ascii_block or binary_block by the format. A finished block hands
 * back the unread rest beside its values.
 */
#include "vtk/src/legacy/read/value_block.hpp"

#include <algorithm>

#include "vtk/src/legacy/read/tokens.hpp"

namespace skelda::parser {

namespace {

template <class T>
ParseResult<block_value_t<T>> value_token(Input in) {
  if constexpr (std::is_same_v<T, Bit>) {
    // The number is kept as read, so a bit written as 7 yields 7, not 1.
    return unsigned_integer<std::uint8_t>(in);
  } else if constexpr (std::is_floating_point_v<T>) {
    return real<T>(in);
  } else if constexpr (std::is_unsigned_v<T>) {
    return unsigned_integer<T>(in);
  } else {
    return integer<T>(in);
  }
}

template <class T>
ParseResult<Values<block_value_t<T>>> ascii_block(Input in, std::uint64_t n) {
  Values<block_value_t<T>> out;
  // A value takes a byte and, but for the last, one more to end it.
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(n, in.size() / 2 + 1)));
  Input at = in;
  for (std::uint64_t i = 0; i < n; ++i) {
    at = whitespace(at);
    auto token = value_token<T>(at);
    if (token.is_error()) return fail(ParseErrorKind::BadValue, in);
    if (token.is_incomplete()) return Incomplete{};
    out.push_back(token.done().value);
    at = whitespace(token.done().rest);
  }
  return done(at, std::move(out));
}

template <class T>
ParseResult<Values<block_value_t<T>>> binary_block(Input in, std::uint64_t n, ByteOrder order) {
  if constexpr (std::is_same_v<T, Bit>) {
    // Rounded up without adding to n first, so an n near 2^64 cannot wrap; 10 bits take 1 + 1 = 2
    // bytes.
    const std::uint64_t bytes = n / 8 + (n % 8 != 0 ? 1 : 0);
    if (bytes > in.size()) return Incomplete{};
    Values<std::uint8_t> out(static_cast<std::size_t>(n));
    // Value 9, for example, is byte 1 shifted right by 6.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = (in[i / 8] >> (7 - i % 8)) & 1u;
    return done(in.subspan(static_cast<std::size_t>(bytes)), std::move(out));
  } else {
    // Dividing the input size instead of multiplying n keeps a huge count from wrapping past this
    // test, and makes the product below fit.
    if (n > in.size() / sizeof(T)) return Incomplete{};
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(T);
    return done(in.subspan(bytes), elements_from_bytes<T>(in.first(bytes), order));
  }
}

}  // namespace

template <class T>
ParseResult<Values<block_value_t<T>>> value_block(Input in, std::uint64_t n, Format format) {
  // An empty block consumes nothing, not even whitespace that follows.
  if (n == 0) return done(in, Values<block_value_t<T>>{});
  if (format.ascii()) return ascii_block<T>(in, n);
  return binary_block<T>(in, n, format.byte_order);
}

// The template body lives in this file, so other files can link only the types listed here.
#define SKELDA_INSTANTIATE_BLOCK(T) \
  template ParseResult<Values<block_value_t<T>>> value_block<T>(Input, std::uint64_t, Format);
SKELDA_INSTANTIATE_BLOCK(Bit)
SKELDA_INSTANTIATE_BLOCK(std::uint8_t)
SKELDA_INSTANTIATE_BLOCK(std::int8_t)
SKELDA_INSTANTIATE_BLOCK(std::uint16_t)
SKELDA_INSTANTIATE_BLOCK(std::int16_t)
SKELDA_INSTANTIATE_BLOCK(std::uint32_t)
SKELDA_INSTANTIATE_BLOCK(std::int32_t)
SKELDA_INSTANTIATE_BLOCK(std::uint64_t)
SKELDA_INSTANTIATE_BLOCK(std::int64_t)
SKELDA_INSTANTIATE_BLOCK(float)
SKELDA_INSTANTIATE_BLOCK(double)
#undef SKELDA_INSTANTIATE_BLOCK

ParseResult<DataBuffer> data_buffer(Input in, std::uint64_t count, model::ScalarType type, Format format) {
  return model::visit_scalar_type(type, [&](auto id) -> ParseResult<DataBuffer> {
    using T = typename decltype(id)::type;
    auto block = TRY_PARSE(value_block<T>(in, count, format));
    return done(block.rest, DataBuffer(std::move(block.value)));
  });
}

}  // namespace skelda::parser
