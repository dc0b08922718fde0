#pragma once
// Reading elements into records. Every element reader takes its element's keys one at a time:
// first its attributes in document order (the name as written), then its content in document
// order (a child element by its local name, text and CDATA under "$value"; in a record with
// a content field every child is "$value" too). It reads or skips each key's value by the
// value rules below, then reads the rest of the element to its end tag. Every failure is one
// `DeError` with its message; XML syntax errors become one as well.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/src/result.hpp"
#include "vtk/src/model/xml_errors.hpp"
#include "vtk/src/xml/records/types.hpp"
#include "vtk/src/xml/tokenize/tokenizer.hpp"

namespace skelda::xml {

// ---- messages -----------------------------------------------------------------------------

inline constexpr std::string_view kContentKey = "$value";

// "unknown field `{key}`, expected {names}"; names as in `expected_names`.
DeError unknown_field(std::string_view key, std::span<const std::string_view> names);
// "unknown variant `{value}`, expected {names}"
DeError unknown_variant(std::string_view value, std::span<const std::string_view> names);
DeError missing_field(std::string_view key);
DeError duplicate_field(std::string_view key);
// "invalid length {n}, expected {description}"
DeError invalid_length(std::size_t n, std::string_view description);
// "invalid type: string \"{text}\", expected {description}", the text quoted and escaped.
DeError invalid_type_string(std::string_view text, std::string_view description);
// `a`; `a` or `b`; one of `a`, `b`, `c`.
std::string expected_names(std::span<const std::string_view> names);

// The position of `text` in `names`, or the unknown-variant error.
common::Result<std::size_t, DeError> find_name(std::string_view text, std::span<const std::string_view> names);

// ---- the document -------------------------------------------------------------------------

// How the text of a value is decoded: references replaced and UTF-8 checked (texts); UTF-8
// checked only (numbers); taken as bytes (appended data). CDATA never has references replaced.
enum class TextMode : std::uint8_t { Unescaped, Checked, Raw };

class Deserializer {
 public:
  explicit Deserializer(std::string_view input, ReadContents contents = ReadContents::Copied)
      : reader_(input), contents_(contents) {}

  common::Result<Event, DeError> next();
  common::Result<Event, DeError> peek();
  // `peek` for the content of raw appended data (Reader::peek_raw).
  common::Result<Event, DeError> peek_raw();

  // Takes events until a start tag comes and returns it; text and CDATA before it are dropped.
  // An end tag fails with "Expecting End event", the end of input with "Expecting Start event".
  common::Result<Event, DeError> next_start();
  // Consumes everything up to and including the end tag of the element `start` opened.
  common::Result<void, DeError> read_to_end(const Event& start);

  // The text of a value: the next text or CDATA event; or, at a child's start tag, the text
  // or CDATA inside it (the rest of the child is read to its end tag). None is the empty text:
  // an end tag next (left unread), or a child with nothing inside. Another start tag inside
  // the child fails with "Expecting Start event", the end of input with "Unexpected
  // `Event::Eof`".
  common::Result<std::optional<Event>, DeError> next_text_event();
  common::Result<std::string, DeError> next_text(TextMode mode);
  // The text of a text or CDATA event.
  static common::Result<std::string, DeError> decode(const Event& text, TextMode mode);
  // decode(text, TextMode::Unescaped) as held contents; with `borrow`, a view of the document
  // when nothing in it is replaced (CDATA, or text without references).
  static common::Result<Held<std::string>, DeError> decode_held(const Event& text, bool borrow);

  const Reader& reader() const { return reader_; }
  bool borrows() const { return contents_ == ReadContents::Borrowed; }

 private:
  Reader reader_;
  ReadContents contents_;
};

// What the reading of one key's value gives: nothing, or the failure.
using KeyRead = common::Result<void, DeError>;

// One key of an element and where its value stands.
struct Key {
  enum class Source : std::uint8_t { Attribute, Child, Content };
  Source source = Source::Content;
  std::string_view name;   // the attribute's name, the child's local name, or "$value"
  std::string_view value;  // Attribute: the raw value

  bool is_attribute() const { return source == Source::Attribute; }
};

// The reading of one element by the record rule.
class Element {
 public:
  // Takes the element's start tag (Deserializer::next_start). `content_field`: the record
  // keeps the element's content, so every child element is keyed "$value".
  static common::Result<Element, DeError> begin(Deserializer& de, bool content_field);

  // The next key, or none at an end tag or the end of input (not taken). `raw_content`: a text
  // run next is the raw appended data (Reader::peek_raw).
  common::Result<std::optional<Key>, DeError> next_key(bool raw_content = false);
  // Hands every key that is left, in turn, to `on_key` (a callable taking `const Key&` and
  // returning KeyRead), up to the end tag or the end of input (not taken); the
  // first failure ends the loop and is returned. The one loop of the element readers.
  template <class OnKey>
  KeyRead for_each_key(OnKey&& on_key) {
    for (;;) {
      const std::optional<Key> key = SKELDA_TRY(next_key());
      if (!key) return common::Ok;
      SKELDA_TRY(on_key(*key));
    }
  }
  // Reads the rest of the element up to and including its end tag.
  common::Result<void, DeError> end();

  const Event& start() const { return start_; }
  Deserializer& de() const { return *de_; }

 private:
  Element(Deserializer& de, const Event& start, bool content_field);

  Deserializer* de_;
  Event start_;
  Attributes attributes_;
  bool content_field_;
};

// ---- values of keys -----------------------------------------------------------------------

// An element or attribute name, checked to be UTF-8.
common::Result<std::string_view, DeError> checked_name(std::string_view name);
// An attribute value with its references replaced, checked to be UTF-8.
common::Result<std::string, DeError> attribute_text(std::string_view raw);
// A text value: from an attribute, or by the text rule.
common::Result<std::string, DeError> read_text(Deserializer& de, const Key& key);
// An unsigned 32-bit value, references not replaced: "+", digits, at most 4294967295.
common::Result<std::uint32_t, DeError> read_u32(Deserializer& de, const Key& key);
// An enumeration name: an attribute's text; a child element's own full name (the child is then
// read to its end tag); content text. Gives its position in `names`.
common::Result<std::size_t, DeError> read_enum_index(Deserializer& de, const Key& key,
                                                     std::span<const std::string_view> names);
// Drops a value: an attribute still has its references replaced and UTF-8 checked, a child
// element is consumed whole, text is dropped.
common::Result<void, DeError> skip_value(Deserializer& de, const Key& key);
// The error for a record-valued key given as an attribute: the invalid-type error naming the
// attribute's text, or the error of replacing its references.
DeError invalid_attribute(const Key& key, std::string_view description);

}  // namespace skelda::xml
