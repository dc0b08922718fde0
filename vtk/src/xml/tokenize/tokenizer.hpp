#pragma once
// The pull tokenizer of XML documents: one forward pass over a byte block, events that are
// views into the block, one event of look-ahead, no tree and no recursion.
//
// Settings, fixed: an empty-element tag gives a start tag then an end tag; a text run has its
// leading white space (tab, line feed, carriage return, space) removed and is dropped when
// nothing is left, its trailing white space is kept; an end tag's name, less trailing white
// space, must equal the innermost open element's; comments, XML declarations, processing
// instructions and document-type declarations are consumed and dropped; attributes are not
// looked at until iterated (a name written twice is no error); references are not replaced.
// A text run ends at the next "<" byte, except the raw data that `peek_raw` delivers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/src/result.hpp"
#include "vtk/src/model/xml_errors.hpp"

namespace skelda::xml {

enum class EventKind : std::uint8_t { Start, End, Text, CData, Eof };

struct Event {
  EventKind kind = EventKind::Eof;
  std::string_view name;        // Start, End: the full name, prefix included
  std::string_view attributes;  // Start: the raw text after the name
  std::string_view text;        // Text: the raw bytes; CData: the bytes inside the section
  std::size_t depth = 0;        // Start, End: the number of open elements, this one included
  std::size_t offset = 0;       // where the event starts in the input
};

class Reader {
 public:
  explicit Reader(std::string_view input) : in_(input) {}

  common::Result<Event, SyntaxError> next();
  common::Result<Event, SyntaxError> peek();
  // Like `peek`, for the content of raw appended data: when the next event is a text run, it
  // runs from its first byte that is no white space to the start of the last end tag of the
  // innermost open element before the root's end tag (searched back from the end of the
  // input), so that it may hold any byte, "<" and NUL included.
  common::Result<Event, SyntaxError> peek_raw();

  std::string_view input() const { return in_; }
  std::size_t offset_of(std::string_view part) const { return static_cast<std::size_t>(part.data() - in_.data()); }

 private:
  common::Result<Event, SyntaxError> read_event(bool raw);
  common::Result<std::optional<Event>, SyntaxError> read_markup();
  common::Result<Event, SyntaxError> read_start_tag();
  common::Result<Event, SyntaxError> read_end_tag();
  common::Result<std::size_t, SyntaxError> raw_data_end(std::size_t from);
  SyntaxError error_at(std::size_t offset, std::string_view what) const;

  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<std::string_view> open_;  // names of the open elements, outermost first
  std::optional<Event> peeked_;
  bool pending_end_ = false;               // the end of an empty-element tag is due
  std::optional<std::size_t> root_end_;    // where the root's last end tag starts, once searched
};

struct Attribute {
  std::string_view name;
  std::string_view value;  // raw, between the quotes
};

// The attributes of one start tag in document order, parsed as they are taken.
class Attributes {
 public:
  // `text` is a start tag's attribute text; `offset` where it starts in the input.
  Attributes(std::string_view text, std::size_t offset) : text_(text), offset_(offset) {}

  // The next attribute, none when the text is used up, or the syntax error of the next one.
  common::Result<std::optional<Attribute>, SyntaxError> next();

 private:
  std::string_view text_;
  std::size_t offset_;
  std::size_t pos_ = 0;
};

}  // namespace skelda::xml
