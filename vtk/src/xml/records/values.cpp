/*
 * Turns short texts into typed values or a DeError. Extents and float triples pull tokens one at a
 * time from a shared splitter, whose character reader decides what separates them. Versions are
 * cut at dots, and appended content is checked by its first byte. The key-reading functions fetch
 * the text of a key and pass it to the matching parser.
 */
#include "vtk/src/xml/records/values.hpp"

#include <fmt/format.h>

#include "vtk/src/model/data_buffer.hpp"
#include "vtk/src/xml/tokenize/text.hpp"

namespace skelda::xml {

namespace {

// One character of a text: its length in bytes and whether it separates tokens.
struct Char {
  std::size_t len;
  bool separator;
};

// The tokens of `text` between separators, empty ones skipped.
template <class ReadChar>
class Tokens {
 public:
  Tokens(std::string_view text, ReadChar read_char) : text_(text), read_char_(read_char) {}

  std::optional<std::string_view> next() {
    pos_ = skip(pos_, true);
    if (pos_ == text_.size()) return std::nullopt;
    const std::size_t start = pos_;
    pos_ = skip(pos_, false);
    // The token is a view into the text given to the constructor, so that text must outlive it.
    return text_.substr(start, pos_ - start);
  }

 private:
  // Moves past the characters that are (or are not) separators.
  std::size_t skip(std::size_t at, bool separators) const {
    while (at < text_.size()) {
      const Char c = read_char_(text_, at);
      if (c.separator != separators) break;
      // A length of 0 would loop forever, and one running past the end would defeat the equality
      // test in next().
      at += c.len;
    }
    return at;
  }

  std::string_view text_;
  ReadChar read_char_;
  std::size_t pos_ = 0;
};

// Extents split at tab, line feed, form feed, carriage return and space.
Char extent_char(std::string_view text, std::size_t at) {
  const char c = text[at];
  // Vertical tab is not in this set, so "0\v1" stays one token.
  return Char{1, c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '};
}

// Float triples split at Unicode white space.
Char unicode_char(std::string_view text, std::size_t at) {
  char32_t c = 0;
  const std::size_t len = next_char(text, at, c);
  return Char{len, is_unicode_space(c)};
}

}  // namespace

common::Result<Extent, DeError> parse_extent(std::string_view text) {
  Extent extent;
  Tokens tokens(text, extent_char);
  for (std::size_t i = 0; i < extent.ranges.size(); ++i) {
    const auto token = tokens.next();
    // Here i is the number of tokens found: "0 10 0" fails with i = 3.
    if (!token) return common::Err{invalid_length(i, "a space separated sequence of 6 integers")};
    auto value = common::parse_int<std::int32_t>(*token);
    if (!value) return common::Err{DeError{"failed to parse integer: " + value.error().to_string()}};
    extent.ranges[i] = *value;
  }
  return extent;
}

common::Result<Extent, DeError> read_extent(Deserializer& de, const Key& key) {
  return parse_extent(SKELDA_TRY(read_text(de, key)));
}

common::Result<std::array<float, 3>, DeError> parse_float_triple(std::string_view text) {
  std::array<float, 3> values{};
  Tokens tokens(text, unicode_char);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto token = tokens.next();
    if (!token) return common::Err{invalid_length(i, "a space separated sequence of 3 floats")};
    auto value = parse_float_value<float>(*token);
    // Unlike in parse_extent, the parser's own reason is dropped.
    if (!value) return common::Err{DeError{"failed to parse float: invalid float literal"}};
    values[i] = *value;
  }
  return values;
}

common::Result<std::array<float, 3>, DeError> read_float_triple(Deserializer& de, const Key& key) {
  return parse_float_triple(SKELDA_TRY(read_text(de, key)));
}

common::Result<std::uint8_t, DeError> parse_version_part(std::optional<std::string_view> piece) {
  if (!piece) return common::Err{DeError{"need a major and minor version numbers"}};
  auto value = common::parse_int<std::uint8_t>(*piece);
  if (!value) return common::Err{DeError{"failed to parse version: " + value.error().to_string()}};
  return *value;
}

common::Result<Version, DeError> parse_version(std::string_view text) {
  const std::size_t dot = text.find('.');
  // Without a dot, substr takes the whole text. "2.1.7" gives major "2", then rest "1.7" and minor
  // "1".
  const std::uint8_t major = SKELDA_TRY(parse_version_part(text.substr(0, dot)));
  std::optional<std::string_view> minor_piece;
  // Without this test npos + 1 would wrap to 0, and "1" would be read as 1.1 instead of failing
  // for want of a minor number.
  if (dot != std::string_view::npos) {
    const std::string_view rest = text.substr(dot + 1);
    minor_piece = rest.substr(0, rest.find('.'));
  }
  const std::uint8_t minor = SKELDA_TRY(parse_version_part(minor_piece));
  return Version::make(major, minor);
}

common::Result<RawData, DeError> parse_raw_data(std::string_view bytes, ReadContents contents) {
  // Must come before front(), which is undefined on an empty view. A lone "_" passes both tests
  // and gives zero bytes.
  if (bytes.empty()) return RawData{};
  if (bytes.front() != '_') return common::Err{DeError{"Missing preceeding underscore"}};
  bytes.remove_prefix(1);
  const std::span raw(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  // Borrowed data points into the caller's bytes, which must outlive the result; a caller with a
  // temporary string needs the copy below.
  if (contents == ReadContents::Borrowed) return RawData{Held<std::vector<std::uint8_t>>::borrowed(raw)};
  return RawData{std::vector<std::uint8_t>(raw.begin(), raw.end())};
}

std::optional<Compressor> compressor_from_name(std::string_view text) {
  if (text.empty()) return Compressor::None;
  for (std::size_t i = 0; i < std::size(kCompressorNames); ++i) {
    // The table position becomes the enumeration value, so reordering the names changes the
    // result: "vtkZLibDataCompressor" at index 1 gives value 1.
    if (text == kCompressorNames[i]) return static_cast<Compressor>(i);
  }
  return std::nullopt;
}

}  // namespace skelda::xml
