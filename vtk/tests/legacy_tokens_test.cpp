/*
 * Checks the readers of the legacy format from the smallest tokens (line ends, keywords, numbers,
 * names) up to the file header and whole data blocks. Most tests run a table of inputs through a
 * reader, flatten the three-way result into a line of text with testing::outcome and compare that
 * with the expected text, so a row pins down the unread rest or the error offset as well as
 * success or failure. The offset is a pointer difference, so a reader and outcome must be given
 * the same storage, and that storage must outlive the result. The tests share no mutable state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "legacy_test_util.hpp"
#include "vtk/src/legacy/read/header.hpp"
#include "vtk/src/legacy/read/tokens.hpp"
#include "vtk/src/legacy/read/value_block.hpp"

namespace skelda::parser {
namespace {

using testing::outcome;
using namespace std::string_literals;

TEST(LegacyTokens, WhitespaceBlanksAndLineEnds) {
  // Both skippers return the remaining input instead of a ParseResult: skipping nothing is no
  // failure, so empty input simply gives an empty rest.
  EXPECT_TRUE(whitespace(as_input("")).empty());
  EXPECT_EQ(as_text(whitespace(as_input(" \t\r\n x"))), "x");
  // blanks stops in front of a line end where whitespace runs across it. Readers that must stay on
  // one line depend on that difference.
  EXPECT_EQ(as_text(blanks(as_input(" \t\nx"))), "\nx");
  // NUL, form feed and vertical tab are not whitespace.
  for (const std::string& s : {"\0x"s, "\fx"s, "\vx"s}) EXPECT_EQ(whitespace(as_input(s)).size(), 2u);

  struct Case {
    std::string_view input;
    std::string_view expected;
  };
  // A lone "\r" is Incomplete because the "\n" of a pair may still arrive, while "\rx" can no
  // longer become a line end. Its error points at the "\r", the start of the token, not at the
  // byte that broke it. Blanks before the line end are not skipped here.
  const Case cases[] = {
      {"\nab", "Done|ab"}, {"\r\nab", "Done|ab"}, {"\r", "Incomplete"}, {"", "Incomplete"},
      {"x", "Error LineEnd @0"}, {"\rx", "Error LineEnd @0"}, {" \n", "Error LineEnd @0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // c.input goes to both calls, so the offset is measured from the first byte the reader saw.
    EXPECT_EQ(outcome(line_ending(as_input(c.input)), c.input), c.expected);
  }
}

TEST(LegacyTokens, KeywordsMatchLettersInEitherCase) {
  struct Case {
    std::string_view input;
    std::string_view word;
    std::string_view expected;
  };
  // A short input is Incomplete as long as what is there agrees with the word, as with "SCAL" for
  // "SCALARS". "SCALES" differs at its fifth letter, yet the error is placed at 0, where the
  // keyword began.
  const Case cases[] = {
      {"POINT_DATA 5", "POINT_DATA", "Done| 5"},
      {"Point_Data", "POINT_DATA", "Done|"},
      {"point_dataX", "POINT_DATA", "Done|X"},  // no word boundary
      {"ASCIIX", "ASCII", "Done|X"},
      {"COLOR-SCALARS", "COLOR_SCALARS", "Error Mismatch @0"},  // "_" only matches itself
      {"SCAL", "SCALARS", "Incomplete"},
      {"", "SCALARS", "Incomplete"},
      {"SCALES", "SCALARS", "Error Mismatch @0"},
      {"#", "#", "Done|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(outcome(keyword(as_input(c.input), c.word), c.input), c.expected);
  }
}

// Appends the parsed number to the outcome, so "0012ab" becomes "Done|ab=12". std::to_string has
// no overload for 8-bit types, so these are promoted to int and print as numbers, not as
// characters.
template <class T>
std::string with_number(const ParseResult<T>& r, std::string_view s) {
  std::string out = outcome(r, s);
  if (r.is_done()) out += "=" + std::to_string(r.done().value);
  return out;
}
// Runs the reader that accepts a sign. The returned string owns its text, so nothing refers to s
// afterwards.
template <class T>
std::string read_int(std::string_view s) {
  return with_number(integer<T>(as_input(s)), s);
}
// Runs the digits-only reader. It takes no sign and reports a value that is too large as
// Conversion, where integer reports OutOfRange.
template <class T>
std::string read_digits(std::string_view s) {
  return with_number(unsigned_integer<T>(as_input(s)), s);
}

TEST(LegacyTokens, IntegerTokens) {
  struct Case {
    // Holds the finished text, not the input, because the target type differs from row to row: the
    // readers already run while the table is being built.
    std::string got;
    std::string_view expected;
  };
  // Range errors point at the start of the token, but a missing digit is reported where the digit
  // was expected, so "- 5" fails at 1, after the sign. An unsigned target refuses a minus sign
  // even for "-0". The values around 4294967295 and 18446744073709551615 fix the exact upper
  // limits of 32 and 64 bits.
  const Case cases[] = {
      {read_int<std::uint32_t>("+5"), "Done|=5"},
      {read_int<std::uint32_t>("0012ab"), "Done|ab=12"},
      {read_int<std::uint32_t>("1.5"), "Done|.5=1"},
      {read_int<std::uint32_t>("-0"), "Error OutOfRange @0"},
      {read_int<std::uint32_t>("4294967295"), "Done|=4294967295"},
      {read_int<std::uint32_t>("4294967296"), "Error OutOfRange @0"},
      {read_int<std::uint64_t>("18446744073709551615"), "Done|=18446744073709551615"},
      {read_int<std::int8_t>("-128"), "Done|=-128"},
      {read_int<std::int8_t>("128"), "Error OutOfRange @0"},
      {read_int<std::int64_t>("-9223372036854775808"), "Done|=-9223372036854775808"},
      {read_int<std::int32_t>("-"), "Incomplete"},
      {read_int<std::int32_t>(""), "Incomplete"},
      {read_int<std::int32_t>("x"), "Error NoDigit @0"},
      {read_int<std::int32_t>("- 5"), "Error NoDigit @1"},
      {read_int<std::int32_t>("+-1"), "Error NoDigit @1"},
      {read_int<std::uint8_t>("256"), "Error OutOfRange @0"},
      // Digits only: the values of unsigned blocks.
      {read_digits<std::uint32_t>("+1"), "Error NoDigit @0"},
      {read_digits<std::uint8_t>("256"), "Error Conversion @0"},
      {read_digits<std::uint16_t>("65535 "), "Done| =65535"},
      {read_digits<std::uint64_t>(""), "Incomplete"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

// Formats with 17 significant digits, enough to tell any two doubles apart. A float is widened
// exactly first, so its rounding stays visible: "0.1" read as float prints 0.10000000149011612,
// not the 0.10000000000000001 of a double.
template <class T>
std::string read_real(std::string_view s) {
  auto r = real<T>(as_input(s));
  std::string out = outcome(r, s);
  if (r.is_done()) {
    // The longest %.17g output of a double takes 24 characters, so 64 leaves ample room for it and
    // the "=".
    char buf[64];
    std::snprintf(buf, sizeof buf, "=%.17g", static_cast<double>(r.done().value));
    out += buf;
  }
  return out;
}

TEST(LegacyTokens, FloatTokens) {
  struct Case {
    std::string got;
    std::string_view expected;
  };
  // An exponent is taken only when it has digits: "1e+" yields 1 and leaves "e+" unread. Values
  // beyond the range of the type are not errors but become infinity or zero, as 3.4e39 does for
  // float. A lone "-" is an error here, unlike in the integer reader, where it is Incomplete.
  const Case cases[] = {
      {read_real<double>("5"), "Done|=5"},
      {read_real<double>("-5"), "Done|=-5"},
      {read_real<double>("5. "), "Done| =5"},
      {read_real<double>("5."), "Done|.=5"},  // a point at the very end is not part of it
      {read_real<double>(".5"), "Done|=0.5"},
      {read_real<double>("+.5"), "Done|=0.5"},
      {read_real<double>("-.5"), "Done|=-0.5"},
      {read_real<double>("5.e3"), "Done|=5000"},
      {read_real<double>("1.5E+2"), "Done|=150"},
      {read_real<double>("00012"), "Done|=12"},
      {read_real<double>("1e"), "Done|e=1"},
      {read_real<double>("1e+"), "Done|e+=1"},
      {read_real<double>("1e5"), "Done|=100000"},
      {read_real<double>("1.e5 "), "Done| =100000"},
      {read_real<double>("12.e"), "Done|e=12"},
      {read_real<double>("1.2.3"), "Done|.3=1.2"},
      {read_real<double>("0x10"), "Done|x10=0"},
      {read_real<double>("0.1"), "Done|=0.10000000000000001"},
      {read_real<float>("0.1"), "Done|=0.10000000149011612"},
      {read_real<float>("3.4e39"), "Done|=inf"},
      {read_real<double>("-1e400"), "Done|=-inf"},
      {read_real<float>("1e-50"), "Done|=0"},
      {read_real<double>("."), "Error NoAlternative @0"},
      {read_real<double>("-."), "Error NoAlternative @1"},
      {read_real<double>("-"), "Error NoAlternative @1"},
      {read_real<double>("e5"), "Error NoAlternative @0"},
      {read_real<double>("inf"), "Error NoAlternative @0"},
      {read_real<double>("nan"), "Error NoAlternative @0"},
      {read_real<double>(" 1"), "Error NoAlternative @0"},
      {read_real<double>(""), "Incomplete"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(LegacyTokens, TypeNamesAndFileType) {
  struct Case {
    std::string_view input;
    std::string_view expected;
    // The default lets rows that expect no value leave the type out; it is compared only when the
    // reader is Done.
    model::ScalarType type = model::ScalarType::Bit;
  };
  using S = model::ScalarType;
  // Names match as prefixes without a word boundary, so "int64" reads as the 32-bit "int" and
  // leaves "64" for the next reader. "unsigned_" is Incomplete because it can still grow into a
  // known name, whereas "unsigned char" already fails at the space.
  const Case cases[] = {
      {"bit", "Done|", S::Bit},        {"unsigned_char", "Done|", S::U8},   {"char", "Done|", S::I8},
      {"unsigned_short", "Done|", S::U16}, {"short", "Done|", S::I16},   {"unsigned_int", "Done|", S::U32},
      {"int", "Done|", S::I32},        {"unsigned_long", "Done|", S::U64}, {"long", "Done|", S::I64},
      {"Float", "Done|", S::F32},      {"DOUBLE", "Done|", S::F64},
      {"integer", "Done|eger", S::I32}, {"int64", "Done|64", S::I32},
      {"vtkIdType", "Error NoAlternative @0"}, {"unsigned char", "Error NoAlternative @0"},
      {"uint", "Error NoAlternative @0"}, {"signed_char", "Error NoAlternative @0"},
      {"vtktypeint64", "Error NoAlternative @0"}, {"unsigned_", "Incomplete"}, {"", "Incomplete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    auto r = scalar_type(as_input(c.input));
    EXPECT_EQ(outcome(r, c.input), c.expected);
    if (r.is_done()) {
      EXPECT_EQ(r.done().value, c.type);
    }
  }

  EXPECT_EQ(file_type(as_input("ascii")).done().value, LegacyFileType::ASCII);
  EXPECT_EQ(file_type(as_input("Binary\n")).done().value, LegacyFileType::Binary);
  // "BIN" may still become "BINARY", so more input is awaited. The next check shows that leading
  // blanks are the caller's to skip.
  EXPECT_EQ(outcome(file_type(as_input("BIN")), "BIN"), "Incomplete");
  EXPECT_EQ(outcome(file_type(as_input(" ASCII")), " ASCII"), "Error NoAlternative @0");
}

TEST(LegacyTokens, Names) {
  struct Case {
    std::string input;
    std::string expected;  // the name, or the outcome
  };
  // A name ends at the first blank or line end, and percent escapes are decoded after that, which
  // is how "with%20space" can contain a space. UTF-8 is checked on the decoded bytes: "%FF" is
  // plain ASCII in the input and still fails.
  const Case cases[] = {
      {"temperature float", "temperature"},
      {"with%20space 1", "with space"},
      {"100%25%22q%22", "100%\"q\""},
      {"a%2", "a%2"},             // no two hex digits: kept
      {"%zz%4a", "%zzJ"},        // lower-case hex digits decode too
      {"caf\xC3\xA9\n", "caf\xC3\xA9"},
      {"\"quoted\"\t", "\"quoted\""},
      {"bad\xFF\xFE name", "Error Conversion @0"},
      {"%FF", "Error Conversion @0"},  // decodes to a byte that is not UTF-8
      {"", "Incomplete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    auto r = name(as_input(c.input));
    // A Done row compares the decoded name alone; other rows compare the outcome text.
    EXPECT_EQ(r.is_done() ? r.done().value : outcome(r, c.input), c.expected);
  }
}

TEST(LegacyTokens, Header) {
  struct Case {
    std::string input;
    std::string expected;  // outcome, then version, title and file type when Done
  };
  // The offsets follow from the first line: "# vtk DataFile Version " takes 23 bytes, so the
  // version starts at 23, "2.0" ends at 26 and the title starts at 27. With the title "t", the
  // file type is expected at 29, and an empty line there is not skipped. Text before the "#" is
  // passed over, and blanks between the words are optional but may not cross a line end. The title
  // loses its leading blanks and keeps its trailing ones. The line end after the file type is left
  // unread.
  const Case cases[] = {
      {"# vtk DataFile Version 2.0\nHello\nASCII\nDATASET", "Done|\nDATASET 2.0 [Hello] ASCII"},
      {"# vtk DataFile Version 2.0\r\nHello\r\nASCII\r\n", "Done|\r\n 2.0 [Hello] ASCII"},
      {"# vtk DataFile Version 2.0\n\tT x\nBINARY", "Done| 2.0 [T x] Binary"},
      {"xyz # vtk DataFile Version 2.0\nt\nASCII", "Done| 2.0 [t] ASCII"},
      {"line one\nline two\n# vtk DataFile Version 4.2\nt\nASCII", "Done| 4.2 [t] ASCII"},
      {"#vtkDataFileVersion2.0\nt\nascii data", "Done|data 2.0 [t] ASCII"},
      {"# VTK datafile version 4.2\n t # x  \nASCII", "Done| 4.2 [t # x  ] ASCII"},
      {"# vtk DataFile Version 02.05\nt\nASCII", "Done| 2.5 [t] ASCII"},
      {"# vtk DataFile Version 2.0\nt\n\nASCII", "Error NoAlternative @29"},
      {"# vtk DataFile Version +2.+0\n  \nASCII", "Done| 2.0 [] ASCII"},
      {"# vtk DataFile Version 2 . 0 \nt\nASCII", "Done| 2.0 [t] ASCII"},
      {"# DataFile Version 2.0\nt\nASCII", "Error Mismatch @2"},
      {"# vtk\nDataFile Version 2.0\nt\nASCII", "Error Mismatch @5"},
      {"# vtk DataFile Version 2\nt\nASCII", "Error Mismatch @24"},
      {"# vtk DataFile Version 256.0\nt\nASCII", "Error OutOfRange @23"},
      {"# vtk DataFile Version -0.0\nt\nASCII", "Error OutOfRange @23"},
      {"# vtk DataFile Version 2.0.1\nt\nASCII", "Error LineEnd @26"},
      {"# vtk DataFile Version 2.0x\nt\nASCII", "Error LineEnd @26"},
      {"# vtk DataFile Version 2.0\rt\nASCII", "Error LineEnd @26"},
      {"# vtk DataFile Version 2.0\nbad\xFF\xFE\nASCII", "Error Conversion @27"},
      {"# vtk DataFile Version 2.0\nno line end", "Error NotFound @27"},
      {"# vtk DataFile Version 2.0\n   ", "Incomplete"},
      {"# vtk DataFile Version 2.0\nt\nASC", "Incomplete"},
      {"# vtk DataFi", "Incomplete"},
      {"no hash at all", "Error NotFound @0"},
      {"  ", "Incomplete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    auto r = header(as_input(c.input));
    std::string got = outcome(r, c.input);
    if (r.is_done()) {
      const Header& h = r.done().value;
      // The version is printed from its parsed numbers, so "02.05" shows as 2.5.
      got += " " + h.version.to_string() + " [" + h.title + "] " + common::debug_string(h.file_type);
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST(LegacyValueBlocks, Ascii) {
  const Format ascii{LegacyFileType::ASCII};
  {
    const std::string_view in = " 1\n2\r\n3 \n";
    // Whitespace is skipped before the first value and after the last one, line ends included,
    // which is why nothing is left over.
    auto r = value_block<float>(as_input(in), 3, ascii);
    EXPECT_EQ(outcome(r, in), "Done|");
    EXPECT_EQ(r.done().value, (std::vector<float>{1, 2, 3}));
  }
  struct Case {
    std::string_view input;
    std::uint64_t n;
    std::string_view expected;
  };
  // A bad value is reported at the start of the block, not at the value itself: "1 2 x" fails at 0
  // although the "x" is at 4.
  const Case cases[] = {
      {"1 2", 3, "Incomplete"},
      {"1 2  \n", 3, "Incomplete"},
      {"1 2 x", 3, "Error BadValue @0"},
      {"1 2 3 4", 3, "Done|4"},
      {"1 2 3", 0, "Done|1 2 3"},  // nothing read, no whitespace either
      {"  9", 1, "Done|"},        // the last value may end the input
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(outcome(value_block<float>(as_input(c.input), c.n, ascii), c.input), c.expected);
  }
  // Signed values need no separator where the next token cannot continue the last.
  EXPECT_EQ(value_block<std::int32_t>(as_input("1-2"), 2, ascii).done().value, (std::vector<std::int32_t>{1, -2}));
  // Unsigned blocks take digits only, so a plus sign that integer would accept is refused.
  // Whatever the cause, a sign or a value out of range, the block reports BadValue.
  EXPECT_EQ(outcome(value_block<std::uint32_t>(as_input("+1"), 1, ascii), "+1"), "Error BadValue @0");
  EXPECT_EQ(outcome(value_block<std::uint8_t>(as_input("256"), 1, ascii), "256"), "Error BadValue @0");
  // In ASCII each bit is a number of its own, stored in one byte. It is not reduced to 0 or 1, so
  // 255 comes back unchanged.
  EXPECT_EQ(value_block<Bit>(as_input("0 1 2 255"), 4, ascii).done().value, (std::vector<std::uint8_t>{0, 1, 2, 255}));
  EXPECT_EQ(value_block<std::int8_t>(as_input("-128 127"), 2, ascii).done().value,
            (std::vector<std::int8_t>{-128, 127}));
  EXPECT_EQ(outcome(value_block<std::int8_t>(as_input("-129"), 1, ascii), "-129"), "Error BadValue @0");
}

TEST(LegacyValueBlocks, Binary) {
  const Format binary{LegacyFileType::Binary};
  // The s suffix is needed because the data contains NUL bytes; a view made from the bare literal
  // would end at the first one.
  const std::string two_floats = "\x3F\x80\x00\x00\x40\x00\x00\x00"s;
  EXPECT_EQ(value_block<float>(as_input(two_floats), 2, binary).done().value, (std::vector<float>{1, 2}));
  // outcome uses its second argument only to compute an error offset, so an empty view is enough
  // where Incomplete is expected.
  EXPECT_EQ(outcome(value_block<float>(as_input("\x3F\x80\x00"s), 1, binary), ""), "Incomplete");
  // The same bytes in the other byte order.
  const std::string le = "\x00\x00\x80\x3F"s;
  // Format without a byte order reads big-endian, as the checks above show, so the reversed bytes
  // need LittleEndian to give 1 again.
  EXPECT_EQ(value_block<float>(as_input(le), 1, Format{LegacyFileType::Binary, ByteOrder::LittleEndian}).done().value,
            (std::vector<float>{1}));
  // Any byte may start a block, whitespace bytes included.
  EXPECT_EQ(value_block<std::uint8_t>(as_input(" \t\n\r"), 4, binary).done().value,
            (std::vector<std::uint8_t>{32, 9, 10, 13}));
  // The sign and the byte order are tested together: FF FE is -2 when read big-endian and would be
  // -257 the other way round.
  EXPECT_EQ(value_block<std::int16_t>(as_input("\xFF\xFE"s), 1, binary).done().value, (std::vector<std::int16_t>{-2}));
  EXPECT_EQ(value_block<std::uint64_t>(as_input(testing::be<std::uint64_t>(1ull << 40)), 1, binary).done().value,
            (std::vector<std::uint64_t>{1ull << 40}));

  // Bit blocks: eight values to a byte, most significant bit first.
  const std::string bits = "\xAA\xBB\xCC"s;
  // Nine bits take two bytes. AA gives 1,0,1,0,1,0,1,0 and the top bit of BB gives the ninth
  // value; the other seven bits of BB are dropped, so the rest starts at CC.
  auto nine = value_block<Bit>(as_input(bits), 9, binary);
  EXPECT_EQ(nine.done().value, (std::vector<std::uint8_t>{1, 0, 1, 0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(nine.done().rest.size(), 1u);
  // 25 bits need a fourth byte, while 24 use up the three bytes exactly.
  EXPECT_EQ(outcome(value_block<Bit>(as_input(bits), 25, binary), bits), "Incomplete");
  EXPECT_EQ(value_block<Bit>(as_input(bits), 24, binary).done().rest.size(), 0u);
}

TEST(LegacyValueBlocks, CountsBeyondTheInputAllocateNothing) {
  // A count the input cannot hold ends at once, without reserving the count's storage.
  for (const Format f : {Format{LegacyFileType::ASCII}, Format{LegacyFileType::Binary}}) {
    // Reserving this many doubles would throw std::length_error and fail the test.
    EXPECT_TRUE(value_block<double>(as_input("1 2 3"), std::numeric_limits<std::uint64_t>::max(), f).is_incomplete());
    // Rounding the largest count up to whole bytes as (n + 7) / 8 would wrap to 6 / 8 = 0 and make
    // the block look complete, so the size has to be worked out without that overflow.
    EXPECT_TRUE(value_block<Bit>(as_input("1 2 3"), std::numeric_limits<std::uint64_t>::max(), f).is_incomplete());
    // The ull suffix keeps the product in 64 bits: 38654705655 values, or about 154 GB as F32.
    EXPECT_TRUE(data_buffer(as_input("1 2"), 4294967295ull * 9, model::ScalarType::F32, f).is_incomplete());
  }
}

TEST(LegacyValueBlocks, DataBufferTypes) {
  using S = model::ScalarType;
  const Format ascii{LegacyFileType::ASCII};
  // Relies on the enumerators of ScalarType running from 0 to kNumScalarTypes - 1 without gaps. A
  // type added there is covered by this loop without further changes.
  for (std::size_t i = 0; i < model::kNumScalarTypes; ++i) {
    const auto type = static_cast<S>(i);
    SCOPED_TRACE(model::legacy_name(type));
    // "1 0 1" is valid text for every scalar type, Bit included, so one input serves the whole
    // loop.
    auto r = data_buffer(as_input("1 0 1"), 3, type, ascii);
    // Stops the test here on failure, because the lines below read done().
    ASSERT_TRUE(r.is_done());
    // Bits are unpacked to one byte each, so their buffer reports U8; the other types keep their
    // own.
    EXPECT_EQ(r.done().value.scalar_type(), type == S::Bit ? S::U8 : type);
    EXPECT_EQ(r.done().value.len(), 3u);
    // A count of zero still yields a buffer of the requested type, so an empty array does not lose
    // its type.
    EXPECT_EQ(data_buffer(as_input("1"), 0, type, ascii).done().value.scalar_type(), type == S::Bit ? S::U8 : type);
  }
}

}  // namespace
}  // namespace skelda::parser
