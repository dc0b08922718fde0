/*
 * Splits the input into the smallest pieces the legacy readers need: whitespace, line ends,
 * keywords, numbers, type words and names. Each reader looks only at the start of its view and
 * skips no leading whitespace, so callers run whitespace or blanks first, and which of the two
 * they choose decides whether a token may stand on a later line. The numeric readers first find
 * where a token ends and then convert exactly that text. The type readers try keyword on a list of
 * words and name the failure only after the last one.
 */
#include "vtk/src/legacy/read/tokens.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "common/src/parse_number.hpp"
#include "common/src/utf8.hpp"

namespace skelda::parser {

namespace {

// Changes A to Z only and ignores the locale; bytes of 128 and above compare as they are.
constexpr std::uint8_t ascii_lower(std::uint8_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// The end of the run of digits that starts at `from`.
std::size_t digits_end(Input in, std::size_t from) {
  while (from < in.size() && is_digit(in[from])) ++from;
  return from;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The end of the mantissa that starts at `from`, or `from` when there is none.
std::size_t mantissa_end(Input in, std::size_t from) {
  const std::size_t int_end = digits_end(in, from);
  const bool has_point = int_end < in.size() && in[int_end] == '.';
  // "1." or "1.5": a point after digits, with a byte after the point.
  if (int_end > from && has_point && int_end + 1 < in.size()) return digits_end(in, int_end + 1);
  // ".5"
  if (int_end == from && has_point && int_end + 1 < in.size() && is_digit(in[int_end + 1])) {
    return digits_end(in, int_end + 1);
  }
  // Bare digits end here. With neither digits nor a usable point, as in "." or "x", this equals
  // `from`, which real takes as no mantissa.
  return int_end;
}

// The token that ends with the digits from `digits_at` (after its sign), as a T; a value out
// of T's range fails with `out_of_range` at the token.
template <class T>
ParseResult<T> number_token(Input in, std::size_t digits_at, ParseErrorKind out_of_range) {
  // The whole run of digits is taken before the range is checked, so "300" as an 8-bit value fails
  // instead of reading 30 and leaving a 0. A run that reaches the end of the input counts as a
  // complete number, not as Incomplete.
  const std::size_t end = digits_end(in, digits_at);
  if (end == digits_at) return fail(ParseErrorKind::NoDigit, in.subspan(digits_at));
  auto value = common::parse_int<T>(as_text(in.first(end)));
  if (!value) return fail(out_of_range, in);
  return done(in.subspan(end), *value);
}

}  // namespace

Input whitespace(Input in) {
  const auto it = std::find_if_not(in.begin(), in.end(), is_whitespace);
  return in.subspan(static_cast<std::size_t>(it - in.begin()));
}

Input blanks(Input in) {
  const auto it = std::find_if_not(in.begin(), in.end(), is_blank);
  return in.subspan(static_cast<std::size_t>(it - in.begin()));
}

ParseResult<Nothing> line_ending(Input in) {
  if (!in.empty() && in[0] == '\n') return done(in.subspan(1), Nothing{});
  if (in.size() >= 2 && in[0] == '\r' && in[1] == '\n') return done(in.subspan(2), Nothing{});
  // A lone CR at the end may still be the first half of CR LF, so it is undecided; a CR followed
  // by any other byte is a LineEnd error.
  if (in.empty() || (in.size() == 1 && in[0] == '\r')) return Incomplete{};
  return fail(ParseErrorKind::LineEnd, in);
}

ParseResult<Nothing> keyword(Input in, std::string_view word) {
  const std::size_t n = std::min(in.size(), word.size());
  // The common length is compared first, so a wrong byte wins over a short input: for "SCALARS",
  // "SCAX" is a Mismatch and "SCAL" is Incomplete. What follows the word is not looked at, so a
  // caller that needs a whole word must check the next byte, as item_start does.
  for (std::size_t i = 0; i < n; ++i) {
    if (ascii_lower(in[i]) != ascii_lower(static_cast<std::uint8_t>(word[i]))) {
      return fail(ParseErrorKind::Mismatch, in);
    }
  }
  if (n < word.size()) return Incomplete{};
  return done(in.subspan(word.size()), Nothing{});
}

template <class T>
ParseResult<T> integer(Input in) {
  if (in.empty()) return Incomplete{};
  const std::size_t start = (in[0] == '+' || in[0] == '-') ? 1 : 0;
  if (start == in.size()) return Incomplete{};
  return number_token<T>(in, start, ParseErrorKind::OutOfRange);
}

template <class T>
ParseResult<T> unsigned_integer(Input in) {
  if (in.empty()) return Incomplete{};
  // Digits must start at the first byte: "+5" and "-5" fail with NoDigit, where integer steps over
  // the sign.
  return number_token<T>(in, 0, ParseErrorKind::Conversion);
}

template <class T>
ParseResult<T> real(Input in) {
  if (in.empty()) return Incomplete{};
  const std::size_t start = (in[0] == '+' || in[0] == '-') ? 1 : 0;
  std::size_t end = mantissa_end(in, start);
  if (end == start) return fail(ParseErrorKind::NoAlternative, in.subspan(start));
  if (end < in.size() && (in[end] == 'e' || in[end] == 'E')) {
    std::size_t exp = end + 1;
    if (exp < in.size() && (in[exp] == '+' || in[exp] == '-')) ++exp;
    const std::size_t exp_end = digits_end(in, exp);
    // The exponent is taken only if it has digits. "2e+" reads as 2 and leaves "e+" unread, while
    // "2e+3" is consumed in full.
    if (exp_end > exp) end = exp_end;
  }
  auto value = common::parse_float<T>(as_text(in.first(end)));
  if (!value) return fail(ParseErrorKind::NoAlternative, in.subspan(start));
  return done(in.subspan(end), *value);
}

// The template bodies are visible only in this source, so a number type used elsewhere needs its
// instantiation in this list or the program does not link.
template ParseResult<std::uint8_t> integer<std::uint8_t>(Input);
template ParseResult<std::uint16_t> integer<std::uint16_t>(Input);
template ParseResult<std::uint32_t> integer<std::uint32_t>(Input);
template ParseResult<std::uint64_t> integer<std::uint64_t>(Input);
template ParseResult<std::int8_t> integer<std::int8_t>(Input);
template ParseResult<std::int16_t> integer<std::int16_t>(Input);
template ParseResult<std::int32_t> integer<std::int32_t>(Input);
template ParseResult<std::int64_t> integer<std::int64_t>(Input);
template ParseResult<std::uint8_t> unsigned_integer<std::uint8_t>(Input);
template ParseResult<std::uint16_t> unsigned_integer<std::uint16_t>(Input);
template ParseResult<std::uint32_t> unsigned_integer<std::uint32_t>(Input);
template ParseResult<std::uint64_t> unsigned_integer<std::uint64_t>(Input);
template ParseResult<float> real<float>(Input);
template ParseResult<double> real<double>(Input);

ParseResult<model::ScalarType> scalar_type(Input in) {
  // No name is a prefix of another, so at most one can match and the order does not matter.
  bool incomplete = false;
  for (std::size_t i = 0; i < model::kNumScalarTypes; ++i) {
    const auto type = static_cast<model::ScalarType>(i);
    auto r = keyword(in, model::legacy_name(type));
    if (r.is_done()) return done(r.done().rest, type);
    incomplete = incomplete || r.is_incomplete();
  }
  // Decided after all names were tried, since an input that ends inside one name may still match a
  // later name in full.
  if (incomplete) return Incomplete{};
  return fail(ParseErrorKind::NoAlternative, in);
}

ParseResult<LegacyFileType> file_type(Input in) {
  constexpr std::array<std::pair<std::string_view, LegacyFileType>, 2> kWords = {
      {{"ASCII", LegacyFileType::ASCII}, {"BINARY", LegacyFileType::Binary}}};
  bool incomplete = false;
  for (const auto& [word, type] : kWords) {
    auto r = keyword(in, word);
    if (r.is_done()) return done(r.done().rest, type);
    incomplete = incomplete || r.is_incomplete();
  }
  if (incomplete) return Incomplete{};
  return fail(ParseErrorKind::NoAlternative, in);
}

std::string decode_name(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // "a%20b" becomes "a b", as 2 * 16 + 0 is 32. A percent sign without two hex digits after it
    // is kept, as in "50%". Decoded bytes are not scanned again, so "%2541" gives "%41".
    if (raw[i] == '%' && i + 2 < raw.size() && hex_value(raw[i + 1]) >= 0 && hex_value(raw[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(raw[i + 1]) * 16 + hex_value(raw[i + 2])));
      i += 2;
    } else {
      out.push_back(raw[i]);
    }
  }
  return out;
}

std::optional<std::string> name_text(Input raw) {
  if (!common::is_utf8(as_text(raw))) return std::nullopt;
  std::string decoded = decode_name(as_text(raw));
  // The second check is needed because escapes can produce any byte: "%FF" is plain ASCII before
  // decoding and not UTF-8 after it.
  if (!common::is_utf8(decoded)) return std::nullopt;
  return decoded;
}

ParseResult<std::string> name(Input in) {
  if (in.empty()) return Incomplete{};
  // Whitespace ends a name, so a space inside one has to be written as "%20". On a view that
  // starts with whitespace the token would be empty, hence the skip in the callers.
  const auto end = std::find_if(in.begin(), in.end(), is_whitespace);
  const Input raw = in.first(static_cast<std::size_t>(end - in.begin()));
  auto text = name_text(raw);
  if (!text) return fail(ParseErrorKind::Conversion, in);
  // Advances by the raw length, not the decoded one: "a%20b" consumes 5 bytes and yields 3.
  return done(in.subspan(raw.size()), std::move(*text));
}

}  // namespace skelda::parser
