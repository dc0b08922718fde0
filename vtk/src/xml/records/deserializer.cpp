/*
 * Turns the events of the XML reader into what the record readers work with: elements, keys and
 * typed values. A record reader opens its element with Element::begin, which takes the start tag,
 * asks for one key after another, reads or skips the value of each, and closes with Element::end.
 * All of them advance one shared Deserializer, so its position is the common state: next_key only
 * peeks at content, and whoever handles the key must take the events behind it before the next key
 * is asked for. Syntax errors pass through `lift`, so callers handle DeError alone.
 */
#include "vtk/src/xml/records/deserializer.hpp"

#include <fmt/format.h>

#include "common/src/parallel.hpp"
#include "common/src/parse_number.hpp"
#include "vtk/src/xml/tokenize/text.hpp"

namespace skelda::xml {

namespace {

// Only the message survives the change of type.
DeError from_syntax(SyntaxError e) { return DeError{std::move(e.message)}; }

// The bridge from tokenizer results to record results: a value is moved through unchanged, an
// error is converted.
template <class T>
common::Result<T, DeError> lift(common::Result<T, SyntaxError> r) {
  if (!r) return common::Err{from_syntax(std::move(r).error())};
  return std::move(r).value();
}

// An event as the enumeration error names it.
std::string describe(const Event& e) {
  switch (e.kind) {
    case EventKind::Start: return fmt::format("Start({})", quoted_name(e.name));
    case EventKind::End: return fmt::format("End({})", quoted_name(e.name));
    case EventKind::Text: return fmt::format("Text({})", quoted_name(e.text));
    case EventKind::CData: return fmt::format("CData({})", quoted_name(e.text));
    case EventKind::Eof: break;
  }
  return "Eof";
}

}  // namespace

common::Result<std::string_view, DeError> checked_name(std::string_view name) {
  return lift(check_utf8(name, "name"));
}

// ---- messages -----------------------------------------------------------------------------

std::string expected_names(std::span<const std::string_view> names) {
  if (names.size() == 1) return fmt::format("`{}`", names[0]);
  if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out.append(", ");
    out.append(fmt::format("`{}`", names[i]));
  }
  return out;
}

DeError unknown_field(std::string_view key, std::span<const std::string_view> names) {
  return DeError{fmt::format("unknown field `{}`, expected {}", shown_name(key), expected_names(names))};
}

DeError unknown_variant(std::string_view value, std::span<const std::string_view> names) {
  return DeError{fmt::format("unknown variant `{}`, expected {}", shown_name(value), expected_names(names))};
}

DeError missing_field(std::string_view key) { return DeError{fmt::format("missing field `{}`", shown_name(key))}; }

DeError duplicate_field(std::string_view key) { return DeError{fmt::format("duplicate field `{}`", shown_name(key))}; }

DeError invalid_length(std::size_t n, std::string_view description) {
  return DeError{fmt::format("invalid length {}, expected {}", n, description)};
}

DeError invalid_type_string(std::string_view text, std::string_view description) {
  std::string message = "invalid type: string ";
  common::write_quoted(message, text, common::QuoteMode::Characters);
  message.append(", expected ");
  message.append(description);
  return DeError{std::move(message)};
}

// The match is exact, including case, and the first equal name wins. The result is a position, so
// the order of `names` carries meaning for the caller.
common::Result<std::size_t, DeError> find_name(std::string_view text, std::span<const std::string_view> names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) return i;
  }
  return common::Err{unknown_variant(text, names)};
}

// ---- the document -------------------------------------------------------------------------

common::Result<Event, DeError> Deserializer::next() { return lift(reader_.next()); }
common::Result<Event, DeError> Deserializer::peek() { return lift(reader_.peek()); }
common::Result<Event, DeError> Deserializer::peek_raw() { return lift(reader_.peek_raw()); }

common::Result<Event, DeError> Deserializer::next_start() {
  for (;;) {
    const Event e = SKELDA_TRY(next());
    switch (e.kind) {
      case EventKind::Start: return e;
      case EventKind::Text:
      case EventKind::CData: continue;
      // The end tag has already been taken when this error is returned, so reading cannot resume
      // at the enclosing element.
      case EventKind::End: return common::Err{DeError{"Expecting End event"}};
      case EventKind::Eof: return common::Err{DeError{"Expecting Start event"}};
    }
  }
}

// `start` must already be taken and its end tag must not be. It may be called partway through the
// element, since only the depth of the end tag matters.
common::Result<void, DeError> Deserializer::read_to_end(const Event& start) {
  for (;;) {
    const Event e = SKELDA_TRY(next());
    // Comparing depths instead of names lets elements of the same name nest: in <a><a></a></a> the
    // inner end tag lies deeper and does not stop the loop.
    if (e.kind == EventKind::End && e.depth == start.depth) return common::Ok;
    if (e.kind == EventKind::Eof) {
      return common::Err{DeError{fmt::format("unexpected end of input: element `<{}>` opened at byte {} is not closed",
                                             shown_name(start.name), start.offset)}};
    }
  }
}

common::Result<std::optional<Event>, DeError> Deserializer::next_text_event() {
  const Event e = SKELDA_TRY(peek());
  switch (e.kind) {
    case EventKind::Text:
    case EventKind::CData: SKELDA_TRY(next()); return std::optional<Event>{e};
    // This end tag belongs to the enclosing element, whose own end() still has to find it, so it
    // is only peeked at.
    case EventKind::End: return std::optional<Event>{};
    case EventKind::Eof: return common::Err{DeError{"Unexpected `Event::Eof`"}};
    case EventKind::Start: break;
  }
  // From here a child holds the value: its start tag is taken, then the first event inside it
  // decides.
  SKELDA_TRY(next());
  const Event inner = SKELDA_TRY(next());
  switch (inner.kind) {
    case EventKind::Text:
    // The rest of the child is dropped, so <Name>abc<x/></Name> gives "abc". The call is given the
    // child's start tag `e`, not `inner`, because the depth to return to is the child's.
    case EventKind::CData: SKELDA_TRY(read_to_end(e)); return std::optional<Event>{inner};
    // This is the child's own end tag, already taken by next(), so nothing more needs reading.
    case EventKind::End: return std::optional<Event>{};
    case EventKind::Start: return common::Err{DeError{"Expecting Start event"}};
    case EventKind::Eof: break;
  }
  return common::Err{DeError{"Unexpected `Event::Eof`"}};
}

common::Result<std::string, DeError> Deserializer::decode(const Event& text, TextMode mode) {
  if (mode == TextMode::Raw) return std::string(text.text);
  SKELDA_TRY(lift(check_utf8(text.text, "text")));
  // An ampersand inside CDATA is plain text; replacing references there would alter the value.
  if (mode == TextMode::Checked || text.kind == EventKind::CData) return std::string(text.text);
  return lift(unescape(text.text));
}

// Both ways check UTF-8 and give the same text; they differ in who owns it. A borrowed result
// points into the document and is valid only as long as its bytes are.
common::Result<Held<std::string>, DeError> Deserializer::decode_held(const Event& text, bool borrow) {
  if (!borrow) return Held<std::string>(SKELDA_TRY(decode(text, TextMode::Unescaped)));
  SKELDA_TRY(lift(check_utf8(text.text, "text")));
  // Without an ampersand there is no reference to replace, so "1 2 3" can be viewed in place,
  // while "1&#32;2" needs a string of its own.
  if (text.kind == EventKind::CData || common::parallel_find(text.text, '&') == std::string_view::npos) {
    return Held<std::string>::borrowed(text.text);
  }
  return Held<std::string>(SKELDA_TRY(lift(unescape(text.text))));
}

common::Result<std::string, DeError> Deserializer::next_text(TextMode mode) {
  const std::optional<Event> e = SKELDA_TRY(next_text_event());
  if (!e) return std::string();
  return decode(*e, mode);
}

// ---- elements -----------------------------------------------------------------------------

Element::Element(Deserializer& de, const Event& start, bool content_field)
    : de_(&de),
      start_(start),
      attributes_(start.attributes, de.reader().offset_of(start.attributes)),
      content_field_(content_field) {}

common::Result<Element, DeError> Element::begin(Deserializer& de, bool content_field) {
  const Event start = SKELDA_TRY(de.next_start());
  return Element(de, start, content_field);
}

// Attributes are used up before any content is looked at. An attribute key carries its raw value
// with it, whereas a child or content key has an empty value that must be read from the
// deserializer.
common::Result<std::optional<Key>, DeError> Element::next_key(bool raw_content) {
  const std::optional<Attribute> attribute = SKELDA_TRY(lift(attributes_.next()));
  if (attribute) {
    const std::string_view name = SKELDA_TRY(checked_name(attribute->name));
    return std::optional<Key>{Key{Key::Source::Attribute, name, attribute->value}};
  }
  // Peeking leaves the event for the value reader. A handler that returned without taking it would
  // be given the same key again, and for_each_key would not finish.
  const Event e = raw_content ? SKELDA_TRY(de_->peek_raw()) : SKELDA_TRY(de_->peek());
  switch (e.kind) {
    case EventKind::Text:
    case EventKind::CData: return std::optional<Key>{Key{Key::Source::Content, kContentKey, {}}};
    case EventKind::Start:
      if (content_field_) return std::optional<Key>{Key{Key::Source::Content, kContentKey, {}}};
      // The prefix is dropped for children, so <v:Points> is keyed "Points"; attribute names above
      // keep theirs.
      return std::optional<Key>{Key{Key::Source::Child, SKELDA_TRY(checked_name(local_name(e.name))), {}}};
    case EventKind::End:
    case EventKind::Eof: break;
  }
  // The end tag stays untaken for end(). At the end of input there is also no key, and it is end()
  // that then reports the unclosed element.
  return std::optional<Key>{};
}

common::Result<void, DeError> Element::end() { return de_->read_to_end(start_); }

// ---- values of keys -----------------------------------------------------------------------

common::Result<std::string, DeError> attribute_text(std::string_view raw) {
  SKELDA_TRY(lift(check_utf8(raw, "attribute value")));
  return lift(unescape(raw));
}

common::Result<std::string, DeError> read_text(Deserializer& de, const Key& key) {
  if (key.is_attribute()) return attribute_text(key.value);
  return de.next_text(TextMode::Unescaped);
}

common::Result<std::uint32_t, DeError> read_u32(Deserializer& de, const Key& key) {
  std::string text;
  if (key.is_attribute()) {
    // References stay as written, so a number spelled "&#49;2" fails to parse instead of giving
    // 12.
    text = std::string(SKELDA_TRY(lift(check_utf8(key.value, "attribute value"))));
  } else {
    text = SKELDA_TRY(de.next_text(TextMode::Checked));
  }
  auto value = common::parse_int<std::uint32_t>(text);
  if (!value) return common::Err{DeError{value.error().to_string()}};
  return *value;
}

common::Result<std::size_t, DeError> read_enum_index(Deserializer& de, const Key& key,
                                                     std::span<const std::string_view> names) {
  if (key.is_attribute()) return find_name(SKELDA_TRY(attribute_text(key.value)), names);
  const Event e = SKELDA_TRY(de.peek());
  if (e.kind == EventKind::Start) {
    SKELDA_TRY(de.next());
    // The full name is compared here, prefix included, unlike the local name used for keys.
    // Matching comes before read_to_end, so an unknown name fails without reading the child's
    // content.
    const std::string_view name = SKELDA_TRY(checked_name(e.name));
    const std::size_t index = SKELDA_TRY(find_name(name, names));
    SKELDA_TRY(de.read_to_end(e));
    return index;
  }
  // Only a text event is accepted as content; CDATA falls through to the error below, which names
  // the event that was found.
  if (e.kind == EventKind::Text) {
    SKELDA_TRY(de.next());
    return find_name(SKELDA_TRY(Deserializer::decode(e, TextMode::Unescaped)), names);
  }
  return common::Err{DeError{"Invalid event for Enum, expecting Text or Start, got: " + describe(e)}};
}

common::Result<void, DeError> skip_value(Deserializer& de, const Key& key) {
  if (key.is_attribute()) {
    // The decoded text is dropped, but a broken reference or bad UTF-8 in an ignored attribute
    // still fails the read.
    SKELDA_TRY(attribute_text(key.value));
    return common::Ok;
  }
  const Event e = SKELDA_TRY(de.next());
  // A text or CDATA event is complete once taken; only a child has more to consume.
  if (e.kind == EventKind::Start) SKELDA_TRY(de.read_to_end(e));
  return common::Ok;
}

// The result is an error either way: if the attribute's text cannot be decoded, that failure is
// reported in place of the type mismatch.
DeError invalid_attribute(const Key& key, std::string_view description) {
  auto text = attribute_text(key.value);
  if (!text) return std::move(text).error();
  return invalid_type_string(*text, description);
}

}  // namespace skelda::xml
