#pragma once
// The outcome of every reader of the legacy parser, and the input they read.
//
// A reader takes the unread rest of the file and returns Done (the new rest and the value),
// Error (a kind and the place the failure was found) or Incomplete (the input ended before
// the reader could decide). A reader that fails consumes nothing.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "vtk/src/model/errors.hpp"
#include "vtk/src/model/types.hpp"

namespace skelda::parser {

// A read-only view of the unread input.
using Input = std::span<const std::uint8_t>;
// The value of a reader that only consumes.
using Nothing = std::monostate;

inline Input as_input(std::string_view text) {
  return Input(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}
inline std::string_view as_text(Input in) {
  return std::string_view(reinterpret_cast<const char*>(in.data()), in.size());
}

// How value blocks are read: ASCII tokens, or binary elements in a byte order.
struct Format {
  LegacyFileType file_type = LegacyFileType::ASCII;
  ByteOrder byte_order = ByteOrder::BigEndian;

  bool ascii() const { return file_type == LegacyFileType::ASCII; }
};

template <class T>
struct Done {
  Input rest;
  T value;
};

struct ParseError {
  ParseErrorKind kind = ParseErrorKind::Mismatch;
  Input position;  // the unread input where the failure was found

  friend void debug_fmt(common::DebugOut& o, const ParseError& e) {
    o.record("ParseError").field("kind", e.kind).field("remaining", e.position.size()).finish();
  }
};

struct Incomplete {
  SKELDA_DEBUG_UNIT(Incomplete)
};

// An Error or an Incomplete, as one reader hands it on to its caller.
struct Failure : std::variant<ParseError, Incomplete> {
  using variant::variant;
};

template <class T>
struct ParseResult : std::variant<Done<T>, ParseError, Incomplete> {
  using Base = std::variant<Done<T>, ParseError, Incomplete>;
  using Base::Base;
  ParseResult(Failure f) : Base(f.index() == 0 ? Base(std::get<0>(f)) : Base(Incomplete{})) {}  // NOLINT

  bool is_done() const { return this->index() == 0; }
  bool is_error() const { return this->index() == 1; }
  bool is_incomplete() const { return this->index() == 2; }

  Done<T>& done() & { return std::get<0>(*this); }
  const Done<T>& done() const& { return std::get<0>(*this); }
  Done<T>&& done() && { return std::get<0>(std::move(*this)); }
  const ParseError& error() const { return std::get<1>(*this); }

  // The failure of a result that is not Done.
  Failure failure() const {
    if (is_error()) return error();
    return Incomplete{};
  }
};

template <class T>
ParseResult<std::decay_t<T>> done(Input rest, T&& value) {
  return Done<std::decay_t<T>>{rest, std::forward<T>(value)};
}
inline ParseError fail(ParseErrorKind kind, Input at) { return ParseError{kind, at}; }

}  // namespace skelda::parser

// Runs a reader; when it is not Done, returns its failure from the enclosing reader,
// otherwise yields its Done (rest and value). A GNU statement expression like TRY.
#define TRY_PARSE(...)                                              \
  ({                                                                \
    auto try_parse_ = (__VA_ARGS__);                                \
    if (!try_parse_.is_done()) return try_parse_.failure();         \
    std::move(try_parse_).done();                                   \
  })
