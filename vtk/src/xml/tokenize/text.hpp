#pragma once
// Decoding of the texts of an XML document: UTF-8 checks, reference replacement, white space
// classes and the quoting of values in messages.

#include <string>
#include <string_view>

#include "common/src/result.hpp"
#include "vtk/src/model/xml_errors.hpp"

namespace skelda::xml {

// Tab, line feed, carriage return and space: the white space the tokenizer trims.
constexpr bool is_xml_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// `text` when it is UTF-8, else the UTF-8 error naming `what` ("attribute value", "text", ...).
common::Result<std::string_view, SyntaxError> check_utf8(std::string_view text, std::string_view what);

// Replaces the five predefined entities (lt, gt, amp, apos, quot) and decimal or hexadecimal
// character references. Any other entity, a reference without its ";", and a reference to
// character 0 or to no character at all are errors.
common::Result<std::string, SyntaxError> unescape(std::string_view raw);

// The part of a prefixed name after its first ":"; the whole name when it has none.
std::string_view local_name(std::string_view name);

// Decodes the character at text[i] into `c` and returns its length; a malformed sequence
// counts as one byte decoded as U+FFFD.
std::size_t next_char(std::string_view text, std::size_t i, char32_t& c);

// True for the characters of the Unicode White_Space property.
bool is_unicode_space(char32_t c);
// `text` (UTF-8) without its trailing Unicode white space.
std::string_view trim_end_unicode_space(std::string_view text);

// A name as messages show it between their own marks (`<name>`): escaped and cut as
// common::write_escaped does, or replaced when it is not UTF-8.
std::string shown_name(std::string_view name);
// The same in double quotes (common::write_quoted).
std::string quoted_name(std::string_view name);

}  // namespace skelda::xml
