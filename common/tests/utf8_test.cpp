#include "common/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

TEST(Utf8, WellFormedOnly) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
      {std::string("a\0b", 3), true},
      {"\x80", false},          // a continuation byte first
      {"\xC0\x80", false},      // overlong
      {"\xC0\xAF", false},      // overlong
      {"\xE0\x80\xAF", false},  // overlong
      {"\xC3", false},          // cut short
      {"\xE2\x82", false},      // cut short
      {"\xED\xA0\x80", false},  // surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xFF", false},
      {"\xC3\x28", false},  // no continuation byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_utf8(c.text), c.valid);
  }
}

// Long ASCII runs are read eight bytes at a time: a sequence at any place among them, and
// one cut short by the end, are still judged.
TEST(Utf8, SequencesInsideLongAsciiRuns) {
  for (std::size_t at = 0; at <= 17; ++at) {
    SCOPED_TRACE(at);
    std::string text(24, 'a');
    EXPECT_TRUE(is_utf8(text.substr(0, at) + "\xE2\x82\xAC" + text));
    EXPECT_FALSE(is_utf8(text.substr(0, at) + "\xE2\x28\xAC" + text));
    EXPECT_FALSE(is_utf8(text.substr(0, at) + "\xFF" + text));
    EXPECT_FALSE(is_utf8(text + text.substr(0, at) + "\xC3"));
  }
}

TEST(Utf8, DecodesOneSequence) {
  char32_t c = 0;
  EXPECT_EQ(decode_utf8("a", 0, c), 1u);
  EXPECT_EQ(c, U'a');
  EXPECT_EQ(decode_utf8("x\xC3\xA9", 1, c), 2u);
  EXPECT_EQ(c, U'\u00E9');
  EXPECT_EQ(decode_utf8("\xE2\x82\xAC", 0, c), 3u);
  EXPECT_EQ(c, U'\u20AC');
  EXPECT_EQ(decode_utf8("\xF0\x9F\x98\x80", 0, c), 4u);
  EXPECT_EQ(c, U'\U0001F600');
  EXPECT_EQ(decode_utf8("\xE2\x82", 0, c), 0u);
  EXPECT_EQ(decode_utf8("\xED\xA0\x80", 0, c), 0u);
}

}  // namespace
}  // namespace common
