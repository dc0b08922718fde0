#include "common/src/utf8.hpp"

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

// The plain reading of `text`, one sequence after another.
bool decodes_whole(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t n = decode_utf8(text, i, c);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// A long text is checked in runs on several threads: characters that span the cuts between
// runs, and bad bytes on either side of a cut, are judged as in one pass.
TEST(Utf8, LongTextsCheckedInRuns) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const std::string pattern = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // 1 + 2 + 3 + 4 bytes
  std::string around;  // characters of every length across a cut
  for (int i = 0; i < 8; ++i) around += pattern;
  const std::string bad[] = {"\x80", "\xFF", "\xC3", "\x80\x80\x80\x80", "\xF0\x9F\x98", "\xED\xA0\x80"};
  // Every place of the pattern falls on the cut.
  for (std::size_t shift = 0; shift < pattern.size(); ++shift) {
    std::string text(2 * kMiB + 5, 'a');
    const std::size_t f = kMiB - 40 + shift;
    text.replace(f, around.size(), around);
    EXPECT_TRUE(is_utf8(text)) << shift;
    for (std::size_t at = f + 36 - shift; at < f + 44 - shift; ++at) {
      for (const std::string& b : bad) {
        text.replace(at, b.size(), b);
        SCOPED_TRACE(::testing::Message() << "bad " << b.size() << " at the cut "
                                          << static_cast<long>(at) - static_cast<long>(kMiB));
        EXPECT_EQ(is_utf8(text), decodes_whole(std::string_view(text).substr(f, around.size())));
        text.replace(at, b.size(), std::string_view(around).substr(at - f, b.size()));
      }
    }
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

namespace common {
namespace {

// Each maximal part that starts no well-formed sequence becomes one U+FFFD: the longest start
// of a sequence there, or one byte.
TEST(Utf8, LossyReplacesWhatIsNotUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"caf\xE9 \xE2\x82 \xF0\x9F\x98\x80", "caf\uFFFD \uFFFD \U0001F600"},
      {"\xC0\x80|\xED\xA0\x80|\xF4\x90|\xFF", "\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD|\uFFFD\uFFFD|\uFFFD"},
      {"\xE0\xA0", "\uFFFD"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(lossy_utf8(text), want);
  }
}

}  // namespace
}  // namespace common
