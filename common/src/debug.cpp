/*
 * Turns text and floating-point values into the printable forms used by debug output and messages,
 * appending to a string the caller owns. Quoting runs through append_escaped, which walks the text
 * character by character up to the cut and picks an escape or a plain copy. Floats get their
 * shortest digits first, and the debug form then reshapes them.
 */
#include "common/src/debug.hpp"

#include <charconv>
#include <cmath>

#include "common/src/utf8.hpp"

namespace common {

namespace {

// The escape of a character that has one of its own, else null.
const char* named_escape(char32_t c) {
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return nullptr;
  }
}

void append_unicode_escape(std::string& out, char32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  char digits[8];
  std::size_t n = 0;
  do {
    digits[n++] = kHex[c & 0xf];
    c >>= 4;
  } while (c != 0);
  out.append("\\u{");
  while (n > 0) out.push_back(digits[--n]);
  out.push_back('}');
}

// The length of the part of `text` a quote shows: all of it, or kQuoteLimit bytes cut back to
// the first byte of a character.
std::size_t shown_length(std::string_view text) {
  if (text.size() <= kQuoteLimit) return text.size();
  std::size_t cut = kQuoteLimit;
  // text[cut] is the first byte left out; while it is a continuation byte, the cut falls inside a
  // character. A three-byte character starting at byte 255 moves the cut from 256 to 255. Three
  // steps cover UTF-8's four-byte maximum and bound the loss in text that is not UTF-8.
  for (int k = 0; k < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++k) --cut;
  return cut;
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

// The escaped text of write_quoted (`in_quotes`) or write_escaped, cut as shown_length says.
void append_escaped(std::string& out, std::string_view text, QuoteMode mode, bool in_quotes) {
  const std::size_t end = shown_length(text);
  std::size_t i = 0;
  while (i < end) {
    char32_t c = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (c >= 0x80) {
      n = decode_utf8(text.substr(0, end), i, c);
      if (n == 0) {  // not UTF-8: the byte's value
        c = static_cast<unsigned char>(text[i]);
        n = 1;
      }
    }
    const char* escape = named_escape(c);
    // Outside quotes, a quote or backslash falls through to the plain copy below.
    if (escape && (in_quotes || (c != '"' && c != '\\'))) {
      out.append(escape);
    } else if (c == 0 && mode == QuoteMode::Bytes) {
      out.append("\\0");
    } else if (is_control(c)) {
      append_unicode_escape(out, c);
    } else {
      // Copies the source bytes instead of encoding c again, so a stray byte such as 0xff passes
      // through unchanged.
      out.append(text.substr(i, n));
    }
    i += n;
  }
  if (end < text.size()) out.append("...");
}

template <class F>
void append_shortest(std::string& out, F value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

}  // namespace

void write_quoted(std::string& out, std::string_view text, QuoteMode mode) {
  out.push_back('"');
  append_escaped(out, text, mode, true);
  out.push_back('"');
}

void write_escaped(std::string& out, std::string_view text, QuoteMode mode) { append_escaped(out, text, mode, false); }

std::string quoted(std::string_view text, QuoteMode mode) {
  std::string out;
  write_quoted(out, text, mode);
  return out;
}

std::string escaped(std::string_view text, QuoteMode mode) {
  std::string out;
  write_escaped(out, text, mode);
  return out;
}

void write_float_shortest(std::string& out, double value) { append_shortest(out, value); }
void write_float_shortest(std::string& out, float value) { append_shortest(out, value); }

void write_float_debug(std::string& out, double value, bool is_single) {
  if (std::isnan(value)) {
    out.append("NaN");
    return;
  }
  if (std::isinf(value)) {
    out.append(value < 0 ? "-inf" : "inf");
    return;
  }
  std::string digits;
  if (is_single) {
    // Narrowing first yields the digits a float needs: 0.1f widened to double would print as
    // 0.10000000149011612.
    append_shortest(digits, static_cast<float>(value));
  } else {
    append_shortest(digits, value);
  }
  const auto e = digits.find('e');
  if (e == std::string::npos) {
    out.append(digits);
    if (digits.find('.') == std::string::npos) out.append(".0");
    return;
  }
  // "1.5e+20" -> "1.5e20", "1e-07" -> "1e-7"
  out.append(digits, 0, e + 1);
  std::size_t i = e + 1;
  if (digits[i] == '+') {
    ++i;
  } else if (digits[i] == '-') {
    out.push_back('-');
    ++i;
  }
  while (i + 1 < digits.size() && digits[i] == '0') ++i;
  out.append(digits, i, std::string::npos);
}

}  // namespace common
