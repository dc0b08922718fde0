/*
 * Splits an XML document into events, one per call, without copying its text. Reader moves pos_
 * through the input and keeps the names of the open elements in open_, against which end tags are
 * checked. next, peek and peek_raw share one waiting event in peeked_, and both peeks fill it
 * through read_event, which hands anything starting with "<" to read_markup. Attributes later
 * splits the attribute text of a start tag, on demand. Names, attribute text and character data
 * are views into the input with references left undecoded, so the input must outlive them.
 */
#include "vtk/src/xml/tokenize/tokenizer.hpp"

#include <string>

#include <fmt/format.h>

#include "common/src/parallel.hpp"
#include "vtk/src/xml/tokenize/text.hpp"

namespace skelda::xml {

namespace {

// The white space allowed after the name of an end tag.
constexpr bool is_end_tag_space(char c) { return is_xml_whitespace(c) || c == '\f'; }

// Folds ASCII letters of text only, so upper must already be in upper case.
bool starts_with_ci(std::string_view text, std::string_view upper) {
  if (text.size() < upper.size()) return false;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

// Where the last end tag of `name` ("</name", white space, ">") that lies within [lo, hi)
// starts, searched back from hi.
std::optional<std::size_t> last_end_tag(std::string_view in, std::size_t lo, std::size_t hi, std::string_view name) {
  std::string pattern = "</";
  pattern.append(name);
  // rfind may find a match that starts at or runs past hi. The tests of p against hi reject it,
  // and the search goes on further back.
  std::size_t from = hi;
  for (;;) {
    const std::size_t at = in.rfind(pattern, from);
    if (at == std::string_view::npos || at < lo) return std::nullopt;
    std::size_t p = at + pattern.size();
    while (p < hi && is_end_tag_space(in[p])) ++p;
    // A longer name that begins with this one is passed over here: searching for "Data",
    // "</DataArray>" has an "A" where white space or ">" must follow.
    if (p < hi && in[p] == '>') return at;
    // Without this return, at - 1 would wrap round to npos and rfind would start again from the
    // end of the input, without end.
    if (at == 0) return std::nullopt;
    from = at - 1;
  }
}

}  // namespace

SyntaxError Reader::error_at(std::size_t offset, std::string_view what) const {
  return SyntaxError{fmt::format("{} at byte {}", what, offset)};
}

common::Result<Event, SyntaxError> Reader::next() {
  if (peeked_) {
    Event e = *peeked_;
    peeked_.reset();
    return e;
  }
  return read_event(false);
}

common::Result<Event, SyntaxError> Reader::peek() {
  if (!peeked_) peeked_ = SKELDA_TRY(read_event(false));
  return *peeked_;
}

// Raw reading applies only when no event is waiting. After a peek() this returns that event, read
// the ordinary way, so raw data must be asked for first.
common::Result<Event, SyntaxError> Reader::peek_raw() {
  if (!peeked_) peeked_ = SKELDA_TRY(read_event(true));
  return *peeked_;
}

common::Result<Event, SyntaxError> Reader::read_event(bool raw) {
  // Second half of an empty element: `<a/>` gives a Start and, on the next read, this End. The
  // event is built before the pop, so both carry the same depth.
  if (pending_end_) {
    pending_end_ = false;
    Event e{EventKind::End, open_.back(), {}, {}, open_.size(), pos_};
    open_.pop_back();
    return e;
  }
  for (;;) {
    // End of input is not an error here, even with elements open. The event's depth tells the
    // caller how many there are.
    if (pos_ >= in_.size()) return Event{EventKind::Eof, {}, {}, {}, open_.size(), pos_};
    if (in_[pos_] == '<') {
      std::optional<Event> e = SKELDA_TRY(read_markup());
      if (!e) continue;  // a comment, declaration or processing instruction
      return *e;
    }
    // Leading white space is dropped and the event's offset points behind it, while trailing white
    // space stays in the text.
    std::size_t start = pos_;
    while (start < in_.size() && is_xml_whitespace(in_[start])) ++start;
    std::size_t end = 0;
    // Raw data may hold "<" as an ordinary byte, so its end is found from the end tag and not from
    // the next "<". If "<" comes first after the white space, it is read as markup even in raw
    // mode.
    if (raw && !open_.empty() && start < in_.size() && in_[start] != '<') {
      end = SKELDA_TRY(raw_data_end(start));
    } else {
      end = common::parallel_find(in_, '<', start);
      if (end == std::string_view::npos) end = in_.size();
    }
    // pos_ moves before the empty case is skipped, otherwise a stretch of white space would be
    // read again forever.
    pos_ = end;
    if (start == end) continue;
    return Event{EventKind::Text, {}, {}, in_.substr(start, end - start), open_.size(), start};
  }
}

common::Result<std::size_t, SyntaxError> Reader::raw_data_end(std::size_t from) {
  std::size_t limit = in_.size();
  // Below the root, the search stops at the root's last end tag, so text behind the root cannot
  // supply the end. The position is kept in root_end_ for later raw reads. When the root itself
  // holds the data, the whole input is searched.
  if (open_.size() > 1) {
    if (!root_end_) root_end_ = last_end_tag(in_, 0, in_.size(), open_.front()).value_or(in_.size());
    limit = *root_end_;
  }
  // The last matching end tag counts, not the first, so data bytes that happen to spell the tag do
  // not cut the data short. This suits an element that is the last of its name in the document.
  const auto at = last_end_tag(in_, from, limit, open_.back());
  if (!at) {
    return common::Err{error_at(
        from,
        fmt::format("raw data of `<{}>` has no end tag before the end of the root element", shown_name(open_.back())))};
  }
  return *at;
}

common::Result<std::optional<Event>, SyntaxError> Reader::read_markup() {
  const std::string_view rest = in_.substr(pos_);
  // An empty optional tells read_event to carry on with the next piece of input. pos_ must be past
  // the construct by then.
  const std::optional<Event> dropped;
  if (rest.starts_with("</")) return std::optional<Event>{SKELDA_TRY(read_end_tag())};
  if (rest.starts_with("<!--")) {
    // The search starts behind the opening four characters, so the dashes of `<!-->` do not also
    // close the comment.
    const std::size_t end = in_.find("-->", pos_ + 4);
    if (end == std::string_view::npos) return common::Err{error_at(pos_, "unclosed comment")};
    pos_ = end + 3;
    return dropped;
  }
  // This test and the comment test must come before the general "<!" one, which accepts nothing
  // but DOCTYPE.
  if (rest.starts_with("<![CDATA[")) {
    const std::size_t begin = pos_ + 9;
    const std::size_t end = in_.find("]]>", begin);
    if (end == std::string_view::npos) return common::Err{error_at(pos_, "unclosed CDATA section")};
    const Event e{EventKind::CData, {}, {}, in_.substr(begin, end - begin), open_.size(), pos_};
    pos_ = end + 3;
    return std::optional<Event>{e};
  }
  if (rest.starts_with("<!")) {
    if (!starts_with_ci(rest.substr(2), "DOCTYPE")) {
      return common::Err{
          error_at(pos_, "`<!` is not followed by a comment, a CDATA section or a document type declaration")};
    }
    // Nested declarations of an internal subset hold "<" and ">" in pairs.
    std::size_t depth = 1;
    std::size_t p = pos_ + 9;
    // In `<!DOCTYPE a [<!ELEMENT b ANY>]>` depth goes from 1 to 2 at the inner "<", back to 1 at
    // its ">", and reaches 0 at the last one.
    for (; p < in_.size(); ++p) {
      if (in_[p] == '<') {
        ++depth;
      } else if (in_[p] == '>' && --depth == 0) {
        break;
      }
    }
    if (p >= in_.size()) return common::Err{error_at(pos_, "unclosed document type declaration")};
    pos_ = p + 1;
    return dropped;
  }
  if (rest.starts_with("<?")) {
    const std::size_t end = in_.find("?>", pos_ + 2);
    if (end == std::string_view::npos) return common::Err{error_at(pos_, "unclosed processing instruction")};
    pos_ = end + 2;
    return dropped;
  }
  return std::optional<Event>{SKELDA_TRY(read_start_tag())};
}

common::Result<Event, SyntaxError> Reader::read_start_tag() {
  // The tag ends at the first ">" outside a quoted attribute value.
  char quote = 0;
  std::size_t p = pos_ + 1;
  for (; p < in_.size(); ++p) {
    const char c = in_[p];
    // Inside a value only the quote that opened it counts, so `<a b="x>y">` ends at its second ">"
    // and an apostrophe between double quotes changes nothing.
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      break;
    }
  }
  if (p >= in_.size()) return common::Err{error_at(pos_, "unclosed start tag")};
  std::string_view content = in_.substr(pos_ + 1, p - pos_ - 1);
  // A slash directly before the ">" marks an empty element. It is removed so that it ends up in
  // neither the name nor the attribute text.
  const bool empty = !content.empty() && content.back() == '/';
  if (empty) content.remove_suffix(1);
  std::size_t name_end = 0;
  while (name_end < content.size() && !is_xml_whitespace(content[name_end])) ++name_end;
  open_.push_back(content.substr(0, name_end));
  pending_end_ = empty;
  // The depth is taken after the push, so the root has depth 1, and its End event reports the
  // same.
  Event e{EventKind::Start, open_.back(), content.substr(name_end), {}, open_.size(), pos_};
  pos_ = p + 1;
  return e;
}

common::Result<Event, SyntaxError> Reader::read_end_tag() {
  const std::size_t gt = in_.find('>', pos_ + 2);
  if (gt == std::string_view::npos) return common::Err{error_at(pos_, "unclosed end tag")};
  std::string_view name = in_.substr(pos_ + 2, gt - pos_ - 2);
  while (!name.empty() && is_end_tag_space(name.back())) name.remove_suffix(1);
  // This must come before the comparison, since back() needs a non-empty open_.
  if (open_.empty()) {
    return common::Err{error_at(pos_, fmt::format("end tag `</{}>` closes no open element", shown_name(name)))};
  }
  if (name != open_.back()) {
    return common::Err{error_at(pos_, fmt::format("end tag `</{}>` does not match the open element `<{}>`",
                                                  shown_name(name), shown_name(open_.back())))};
  }
  Event e{EventKind::End, name, {}, {}, open_.size(), pos_};
  open_.pop_back();
  pos_ = gt + 1;
  return e;
}

common::Result<std::optional<Attribute>, SyntaxError> Attributes::next() {
  // Positions in text_ are shifted by offset_: with offset_ 40, an error at 3 is reported at byte
  // 43.
  const auto error = [this](std::size_t at, const std::string& what) {
    return SyntaxError{fmt::format("{} at byte {}", what, offset_ + at)};
  };
  while (pos_ < text_.size() && is_xml_whitespace(text_[pos_])) ++pos_;
  // An empty optional marks the end of the attributes and is not an error.
  if (pos_ == text_.size()) return std::optional<Attribute>{};
  const std::size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != '=' && !is_xml_whitespace(text_[pos_])) {
    if (text_[pos_] == '"' || text_[pos_] == '\'') return common::Err{error(pos_, "quote in an attribute name")};
    ++pos_;
  }
  const std::string_view name = text_.substr(start, pos_ - start);
  if (name.empty()) return common::Err{error(start, "attribute without a name")};
  while (pos_ < text_.size() && is_xml_whitespace(text_[pos_])) ++pos_;
  if (pos_ == text_.size() || text_[pos_] != '=') {
    return common::Err{error(start, fmt::format("attribute `{}` has no value", shown_name(name)))};
  }
  ++pos_;
  while (pos_ < text_.size() && is_xml_whitespace(text_[pos_])) ++pos_;
  if (pos_ == text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) {
    return common::Err{error(start, fmt::format("value of attribute `{}` is not in quotes", shown_name(name)))};
  }
  const char quote = text_[pos_++];
  // Only the same kind of quote closes the value. It is returned as written, with references
  // undecoded, and a repeated name is returned like any other.
  const std::size_t close = text_.find(quote, pos_);
  if (close == std::string_view::npos) {
    return common::Err{error(start, fmt::format("value of attribute `{}` is not closed", shown_name(name)))};
  }
  const std::string_view value = text_.substr(pos_, close - pos_);
  // No white space is required before the next name, so `a="1"b="2"` gives two attributes.
  pos_ = close + 1;
  return std::optional<Attribute>{Attribute{name, value}};
}

}  // namespace skelda::xml
