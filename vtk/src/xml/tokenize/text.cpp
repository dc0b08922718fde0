/*
 * Decodes the text parts that the tokenizer hands out undecoded and prepares names for error
 * messages. unescape copies plain stretches and replaces each reference, going through
 * char_reference and append_utf8 for numeric ones. The other functions check UTF-8, step through
 * characters, trim white space or cut off a name prefix. No state is kept between calls, and the
 * functions that return a string_view return part of their argument, so the caller's text must
 * stay alive.
 */
#include "vtk/src/xml/tokenize/text.hpp"

#include <cstdint>

#include <fmt/format.h>

#include "common/src/debug.hpp"
#include "common/src/large_storage.hpp"
#include "common/src/utf8.hpp"

namespace skelda::xml {

namespace {

using common::decode_utf8;
using common::is_utf8;

// Expects a code point that char_reference has accepted, so no surrogate and nothing above
// 0x10FFFF. U+20AC takes the three-byte branch and becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Names the reference when it is short enough to quote.
SyntaxError reference_error(std::string_view what, std::string_view ref) {
  // The reference comes from unchecked input: it may be very long, when a stray "&" meets a
  // distant ";", or not be UTF-8. In both cases the message goes without it.
  if (ref.size() > 32 || !is_utf8(ref)) return SyntaxError{std::string(what)};
  return SyntaxError{fmt::format("{} `&{};`", what, common::escaped(ref, common::QuoteMode::Characters))};
}

// The character of a reference body "#123" or "#x7B"; the value is checked as it grows, so no
// digit string can overflow it.
common::Result<char32_t, SyntaxError> char_reference(std::string_view body) {
  // Just a lower-case "x" selects hexadecimal. "#X7B" is read as decimal and fails at the "X".
  const bool hex = body.size() > 1 && body[1] == 'x';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  const char32_t base = hex ? 16 : 10;
  char32_t value = 0;
  for (char c : digits) {
    const int d = hex ? hex_digit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (d < 0) return common::Err{reference_error("invalid character reference", body)};
    // Before this step value is at most 0x10FFFF, so the result is at most 17825791 and fits in 32
    // bits.
    value = value * base + static_cast<char32_t>(d);
    if (value > 0x10FFFF) return common::Err{reference_error("character reference out of range", body)};
  }
  // Covers "&#;" and "&#x;", which have no digits. Zero is tested after the loop so that leading
  // zeros, as in "&#0065;", are accepted.
  if (digits.empty() || value == 0 || (value >= 0xD800 && value <= 0xDFFF)) {
    return common::Err{reference_error("character reference to no valid character", body)};
  }
  return value;
}

}  // namespace

std::size_t next_char(std::string_view text, std::size_t i, char32_t& c) {
  const std::size_t n = decode_utf8(text, i, c);
  // The length returned is never 0, so a loop that adds it to its index moves on even over
  // malformed bytes.
  if (n != 0) return n;
  c = 0xFFFD;
  return 1;
}

common::Result<std::string_view, SyntaxError> check_utf8(std::string_view text, std::string_view what) {
  if (!is_utf8(text)) return common::Err{SyntaxError{fmt::format("{} is not valid UTF-8", what)}};
  return text;
}

common::Result<std::string, SyntaxError> unescape(std::string_view raw) {
  std::string out;
  // Every reference is at least as long as the character it stands for, so the result never
  // outgrows raw.
  common::reserve_large(out, raw.size());
  std::size_t amp = raw.find('&');
  if (amp == std::string_view::npos) {
    out.assign(raw);
    return out;
  }
  std::size_t done = 0;
  while (amp != std::string_view::npos) {
    // For "a&lt;b" this copies "a", the name "lt" adds "<", done becomes 5, and the last append
    // adds "b".
    out.append(raw.substr(done, amp - done));
    const std::size_t semi = raw.find(';', amp + 1);
    if (semi == std::string_view::npos) {
      return common::Err{SyntaxError{"a reference has no closing `;`"}};
    }
    const std::string_view name = raw.substr(amp + 1, semi - amp - 1);
    if (name == "lt") {
      out.push_back('<');
    } else if (name == "gt") {
      out.push_back('>');
    } else if (name == "amp") {
      out.push_back('&');
    } else if (name == "apos") {
      out.push_back('\'');
    } else if (name == "quot") {
      out.push_back('"');
    } else if (!name.empty() && name.front() == '#') {
      append_utf8(out, SKELDA_TRY(char_reference(name)));
    } else {
      return common::Err{reference_error("unknown entity", name)};
    }
    done = semi + 1;
    // The search goes on in raw behind the reference, so decoded output is not read again:
    // "&amp;lt;" gives "&lt;" and not "<".
    amp = raw.find('&', done);
  }
  out.append(raw.substr(done));
  return out;
}

std::string_view local_name(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_end_unicode_space(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    // Step back to the first byte of the last character.
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    char32_t c = 0;
    // The decoded character must fill exactly the bytes stepped over, so a malformed tail ends the
    // trimming and stays in the text. For "x" followed by C2 A0, the two bytes decode to U+00A0
    // and are cut.
    if (decode_utf8(text, start, c) != end - start || !is_unicode_space(c)) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string shown_name(std::string_view name) {
  if (!is_utf8(name)) return "(a name that is not UTF-8)";
  return common::escaped(name, common::QuoteMode::Characters);
}

std::string quoted_name(std::string_view name) {
  if (!is_utf8(name)) return common::quoted("(a name that is not UTF-8)");
  return common::quoted(name, common::QuoteMode::Characters);
}

}  // namespace skelda::xml
