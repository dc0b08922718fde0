/*
 * Pins the exact text of the debug forms, character for character: structs described by the
 * SKELDA_DEBUG macros, strings with their escapes and length limit, floats, and I/O errors. The
 * sample types below cover the record, tuple and unit shapes, each once with the macro inside a
 * handwritten struct and once with a macro that declares the whole struct. Most tests compare a
 * returned string; the quote and float tables pass a fresh string to a writer and compare what it
 * then holds.
 */
#include "common/src/debug.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "common/src/io_error.hpp"

namespace {

struct Point {
  int x;
  std::string name;
  SKELDA_DEBUG_RECORD(Point, x, name)
};
struct Wrapper {
  std::optional<int> v;
  SKELDA_DEBUG_TUPLE(Wrapper, v)
};
struct Empty {
  SKELDA_DEBUG_UNIT(Empty)
};
// Adds no name of its own to the output: a Shape holding a Point prints exactly as that Point
// does.
struct Shape : std::variant<Empty, Wrapper, Point> {
  using variant::variant;
};

namespace declared {
SKELDA_DEBUG_UNIT_STRUCT(Nothing);
// Each field is a parenthesised (type, name) pair.
SKELDA_DEBUG_TUPLE_STRUCT(Pair, (int, a), (std::optional<std::string>, b));
SKELDA_DEBUG_RECORD_STRUCT(Named, (std::uint8_t, code), (std::vector<int>, values));
}  // namespace declared

TEST(Debug, Shapes) {
  using common::debug_string;
  EXPECT_EQ(debug_string(Point{1, "x"}), "Point { x: 1, name: \"x\" }");
  EXPECT_EQ(debug_string(Wrapper{5}), "Wrapper(Some(5))");
  EXPECT_EQ(debug_string(Wrapper{std::nullopt}), "Wrapper(None)");
  EXPECT_EQ(debug_string(Empty{}), "Empty");
  EXPECT_EQ(debug_string(Shape{Point{2, ""}}), "Point { x: 2, name: \"\" }");
  EXPECT_EQ(debug_string(std::vector<int>{1, 2}), "[1, 2]");
  EXPECT_EQ(debug_string(std::vector<int>{}), "[]");
  // The one-byte integer types print as numbers, not as characters.
  EXPECT_EQ(debug_string(std::int8_t{-3}), "-3");
  EXPECT_EQ(debug_string(std::uint8_t{200}), "200");
  EXPECT_EQ(debug_string(true), "true");
}

// Structs declared whole by the macros: fields in order, equality, debug form.
TEST(Debug, DeclaredStructs) {
  using common::debug_string;
  EXPECT_EQ(debug_string(declared::Nothing{}), "Nothing");
  EXPECT_EQ(declared::Nothing{}, declared::Nothing{});
  const declared::Pair pair{3, "x"};
  EXPECT_EQ(debug_string(pair), "Pair(3, Some(\"x\"))");
  EXPECT_EQ(pair, (declared::Pair{3, "x"}));
  // An optional without a value differs from one that holds a string, so equality looks at the
  // second field too.
  EXPECT_NE(pair, (declared::Pair{3, std::nullopt}));
  const declared::Named named{7, {1, 2}};
  EXPECT_EQ(debug_string(named), "Named { code: 7, values: [1, 2] }");
  EXPECT_NE(named, (declared::Named{7, {1}}));
}

TEST(Debug, StringEscapes) {
  EXPECT_EQ(common::debug_string(std::string("a\"b\\c\nd\re\tf") + std::string(1, '\0') + "\x01"),
            "\"a\\\"b\\\\c\\nd\\re\\tf\\0\\u{1}\"");
}

// The two ways of quoting differ only in NUL and in the bytes that are not UTF-8; controls of
// both C0 and C1 are escapes in both, so no quoted text reaches a terminal as a control.
TEST(Debug, QuoteModes) {
  struct Case {
    std::string text;
    const char* bytes;
    const char* characters;
  };
  // The first two bytes of the third text are U+0085 in UTF-8 and become one escape, while the
  // e-acute after the h stays as it is. In the fourth text 0x85 stands alone: it is escaped as
  // well, and 0xFF passes through unchanged. The last literal is split after \x9b because a hex
  // escape would otherwise take the following 2 as another digit.
  const Case cases[] = {
      {"a\"b\\c\td\re\nf", R"("a\"b\\c\td\re\nf")", R"("a\"b\\c\td\re\nf")"},
      {std::string(1, '\0') + "\x01\x1f\x7f", R"("\0\u{1}\u{1f}\u{7f}")", R"("\u{0}\u{1}\u{1f}\u{7f}")"},
      {"\xC2\x85h\xC3\xA9", "\"\\u{85}h\xC3\xA9\"", "\"\\u{85}h\xC3\xA9\""},
      {"\x85\xFF", "\"\\u{85}\xFF\"", "\"\\u{85}\xFF\""},
      {"\x1b]0;title\x07\x1b[2J\xC2\x9b" "2J", R"("\u{1b}]0;title\u{7}\u{1b}[2J\u{9b}2J")",
       R"("\u{1b}]0;title\u{7}\u{1b}[2J\u{9b}2J")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string bytes, characters;
    common::write_quoted(bytes, c.text, common::QuoteMode::Bytes);
    common::write_quoted(characters, c.text, common::QuoteMode::Characters);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(characters, c.characters);
  }
}

// `text` between double quotes, as the expected form of a quote.
std::string in_quotes(const std::string& text) {
  // Adds the quotes without escaping anything, so it suits only texts that need no escapes.
  std::string out = "\"";
  out += text;
  out += '"';
  return out;
}

// A long text is cut at kQuoteLimit bytes, never inside a character, and marked; escaped text
// without quotes escapes controls only.
TEST(Debug, QuotesAreBoundedAndEscapedTextsKeepTheirMarks) {
  const std::size_t limit = common::kQuoteLimit;
  const std::string cut = std::string(limit, 'x') + "...";
  // A text of exactly the limit is kept whole and gets no dots; the limit counts neither the
  // quotes nor the mark.
  EXPECT_EQ(common::quoted(std::string(limit, 'x')), in_quotes(std::string(limit, 'x')));
  EXPECT_EQ(common::quoted(std::string(50 << 20, 'x')), in_quotes(cut));
  EXPECT_EQ(common::debug_string(std::string(limit + 5, 'x')), in_quotes(cut));
  // An e-acute (2 bytes) across the limit is left out whole.
  const std::string accented = std::string(limit - 1, 'x') + "\xC3\xA9";
  // The text is limit + 1 bytes long, and a cut at the limit would split the last character. The
  // cut therefore moves back one byte, leaving limit - 1 letters before the dots.
  EXPECT_EQ(common::quoted(accented, common::QuoteMode::Characters), in_quotes(std::string(limit - 1, 'x') + "..."));
  EXPECT_EQ(common::escaped(std::string(limit + 1, 'x')), cut);
  EXPECT_EQ(common::escaped("Float32"), "Float32");
  // The double quote and the backslash stay bare here, unlike in the quoted form.
  EXPECT_EQ(common::escaped("a\"b\\c\td\x1b[2J", common::QuoteMode::Characters), "a\"b\\c\\td\\u{1b}[2J");
}

TEST(Debug, Floats) {
  struct Case {
    double v;
    bool single;
    const char* want;
  };
  // A whole number keeps a ".0" so that it still reads as a float, and an exponent is written
  // without a plus sign or padding: 1e20, 1.5e-7.
  const Case cases[] = {
      {1.0, false, "1.0"},      {0.1, false, "0.1"},       {0.1, true, "0.1"},
      {-2.5, true, "-2.5"},     {1e20, false, "1e20"},     {1.5e-7, false, "1.5e-7"},
      {std::numeric_limits<double>::quiet_NaN(), false, "NaN"},
      {std::numeric_limits<double>::infinity(), false, "inf"},
      {-std::numeric_limits<double>::infinity(), true, "-inf"},
  };
  for (const auto& c : cases) {
    std::string s;
    common::write_float_debug(s, c.v, c.single);
    EXPECT_EQ(s, c.want) << c.v;
  }
}

TEST(Debug, IoErrors) {
  using common::IoError;
  using common::IoErrorKind;
  EXPECT_EQ(common::debug_string(IoError::from_kind(IoErrorKind::NotFound)), "Kind(NotFound)");
  const auto custom = IoError::custom(IoErrorKind::UnexpectedEof, "failed to fill whole buffer");
  // The debug form shows the kind, whereas to_string() gives the message alone.
  EXPECT_EQ(common::debug_string(custom), "Custom { kind: UnexpectedEof, error: \"failed to fill whole buffer\" }");
  EXPECT_EQ(custom.to_string(), "failed to fill whole buffer");
  // Error number 2 is ENOENT, which maps to NotFound; the message is the system's text for that
  // number.
  const auto os = IoError::from_errno(2);
  EXPECT_EQ(os.kind, IoErrorKind::NotFound);
  EXPECT_EQ(os.to_string(), "No such file or directory (os error 2)");
  EXPECT_EQ(common::debug_string(os), "Os { code: 2, kind: NotFound, message: \"No such file or directory\" }");
}

}  // namespace
