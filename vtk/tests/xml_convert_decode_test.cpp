// Decoding one data array from ascii text, inline Base64 and appended data, raw or Base64,
// compressed block by block, with every region checked against the bytes present.

#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "common/src/debug.hpp"
#include "vtk/src/xml/model/decode.hpp"
#include "vtk/src/xml/model/encode.hpp"
#include "xml_convert_test_util.hpp"

namespace skelda::xml {
namespace {

using namespace testing;  // NOLINT
constexpr auto BE = ByteOrder::BigEndian;
constexpr auto LE = ByteOrder::LittleEndian;

// "ok " and the buffer's debug form, or the error's debug form.
std::string outcome(DataArray a, std::uint64_t tuples, const std::optional<AppendedData>& ad, EncodingInfo i) {
  // This form takes no DecodeBudget, so a call starts with the appended data unspent and the rows
  // of a table cannot affect one another. The array is taken by value because the decoder is
  // handed it by move.
  auto r = decode_data_array(std::move(a), tuples, ad, i);
  // An error's debug form has no "ok" in front, which is what EveryTruncationFails tests to tell a
  // failure from a success.
  if (!r) return common::debug_string(r.error());
  return "ok " + common::debug_string(r->data);
}

// Shared by the inline, raw and Base64 cases: a header word, size list or value run that reaches
// past the bytes present gives this one error, whatever count led there.
const std::string kEof = R"(IO(Custom { kind: UnexpectedEof, error: "failed to fill whole buffer" }))";

// One row of a decoding table. The count is in tuples, not values: 2 tuples of 3 components ask
// for 6 values.
struct Case {
  const char* what;
  DataArray array;
  std::uint64_t tuples;
  // Left empty for ascii and inline arrays. An appended array with nothing here must give
  // InvalidDataFormat.
  std::optional<AppendedData> appended;
  EncodingInfo info;
  std::string want;
};

// Rows are checked with EXPECT, so one wrong row does not hide those after it, and the trace names
// the row that failed.
void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(c.array, c.tuples, c.appended, c.info), c.want);
  }
}

TEST(DecodeDataArray, Ascii) {
  // The arrays made here carry the name "a", which the size mismatch errors below quote.
  const auto ascii = [](ScalarType t, std::string text, std::uint32_t comp = 1) {
    return array(t, DataArrayFormat::Ascii, std::move(text), comp);
  };
  DataArray meta_first = ascii(ScalarType::Int32, "");
  // The text "1 2" stands second, behind a meta item. The row asks for 0 tuples and must succeed,
  // so a decoder that searched on for the text would find 2 values and fail the count.
  meta_first.data = {data_item::Meta{}, data_item::Data{"1 2"}};
  DataArray no_content = ascii(ScalarType::Int32, "");
  // Removes even the empty text item, so the decoder meets a list with no first element and must
  // read it as no values.
  no_content.data.clear();
  // The value count is tuples times components, so 5 tuples of 0 components accept empty text. In
  // the last row 2^63 tuples of 2 components make 2^64, which does not fit: the expected count
  // stays at the largest 64-bit number instead of wrapping to 0, and the actual count is given as
  // 0 although the text holds one value.
  run({
      {"separators of every kind", ascii(ScalarType::Int32, " \t1\n\f2\r\n  3  "), 3, {}, info(BE), "ok I32([1, 2, 3])"},
      {"tuples of components", ascii(ScalarType::Int16, "1 2 3 4 5 6", 3), 2, {}, info(BE), "ok I16([1, 2, 3, 4, 5, 6])"},
      {"empty text, no values expected", ascii(ScalarType::Float64, "", 0), 5, {}, info(BE), "ok F64([])"},
      {"empty text, values expected", ascii(ScalarType::Float64, ""), 2, {}, info(BE),
       R"(DataArraySizeMismatch { name: "a", expected: 2, actual: 0 })"},
      {"one value too many", ascii(ScalarType::UInt8, "1 2 3"), 2, {}, info(BE),
       R"(DataArraySizeMismatch { name: "a", expected: 2, actual: 3 })"},
      {"minus one as UInt8", ascii(ScalarType::UInt8, "-1"), 1, {}, info(BE), "ParseInt(ParseIntError { kind: InvalidDigit })"},
      {"128 as Int8", ascii(ScalarType::Int8, "128"), 1, {}, info(BE), "ParseInt(ParseIntError { kind: PosOverflow })"},
      {"plus sign", ascii(ScalarType::UInt64, "+18446744073709551615"), 1, {}, info(BE), "ok U64([18446744073709551615])"},
      {"not a number", ascii(ScalarType::Float32, "1 x"), 2, {}, info(BE), "ParseFloat(ParseFloatError { kind: Invalid })"},
      {"float words in any case", ascii(ScalarType::Float32, "inf -INF 1e-3 -0"), 4, {}, info(BE),
       "ok F32([inf, -inf, 0.001, -0.0])"},
      {"a meta item first empties the text", meta_first, 0, {}, info(BE), "ok I32([])"},
      {"no content item", no_content, 0, {}, info(BE), "ok I32([])"},
      {"tuples times components overflow", ascii(ScalarType::Int32, "1", 2), std::uint64_t{1} << 63, {}, info(BE),
       R"(DataArraySizeMismatch { name: "a", expected: 18446744073709551615, actual: 0 })"},
  });
}

TEST(DecodeDataArray, InlineBinary) {
  // Three doubles take 24 bytes, the number placed in the header word of the first row.
  const std::vector<double> values = {1.5, -2, 1e300};
  // Header word and values are joined before encoding, so they form one Base64 run. Compressed
  // arrays differ: their header and their blocks are encoded apart and the two texts set side by
  // side.
  const auto bin = [](ScalarType t, const Bytes& b) { return array(t, DataArrayFormat::Binary, b64(b)); };
  const Bytes be_values = bytes_of(values, BE);
  // The word says 24 although two floats take 8 bytes. The row still decodes, since an inline
  // header word is passed over by its width alone.
  const Bytes raw = concat({words({24}, 4, LE), bytes_of(std::vector<float>{1, 2}, LE)});
  // Twelve bytes cut at 8 give two blocks: 7 and -8 in the first, 9 in the second. The header
  // words are 4 bytes wide and so need UInt32 in the row's info.
  const Blocks zipped = compress_blocks(bytes_of(std::vector<std::int32_t>{7, -8, 9}, LE), 8, Compressor::ZLib, 4, LE);
  // These are zlib blocks under an LZMA label. The row expects the missing library error, so their
  // content has no part in the result.
  const Blocks lzma_like = compress_blocks(be_values, 32768, Compressor::ZLib, 8, BE);
  // Without a header type the word is 8 bytes wide, which is why 4 bytes fail even when no values
  // are wanted. InvalidByte gives the position and the byte's value: a space is 32 at position 2,
  // a newline is 10 at position 4.
  run({
      {"8-byte header without header_type", bin(ScalarType::Float64, concat({words({24}, 8, BE), be_values})), 3, {},
       info(BE), "ok F64([1.5, -2.0, 1e300])"},
      {"4-byte header with UInt32", bin(ScalarType::Float32, raw), 2, {}, info(LE, ScalarType::UInt32),
       "ok F32([1.0, 2.0])"},
      // The header word is skipped unread: a wrong count does not matter, the values decide.
      {"header value not checked", bin(ScalarType::Float32, concat({words({99}, 4, LE), bytes_of(std::vector<float>{3}, LE)})),
       1, {}, info(LE, ScalarType::UInt32), "ok F32([3.0])"},
      {"fewer bytes than the header word", bin(ScalarType::Float32, words({0}, 4, LE)), 0, {}, info(LE), kEof},
      {"bad Base64", array(ScalarType::Int8, DataArrayFormat::Binary, "AA A"), 1, {}, info(LE),
       "Base64Decode(InvalidByte(2, 32))"},
      {"whitespace is not skipped", array(ScalarType::Int8, DataArrayFormat::Binary, "AAAA\nAAAA"), 1, {}, info(LE),
       "Base64Decode(InvalidByte(4, 10))"},
      {"compressed, blocks of 8 bytes",
       array(ScalarType::Int32, DataArrayFormat::Binary, b64(zipped.header) + b64(zipped.data)), 3, {},
       info(LE, ScalarType::UInt32, Compressor::ZLib), "ok I32([7, -8, 9])"},
      {"LZMA", array(ScalarType::Float64, DataArrayFormat::Binary, b64(lzma_like.header) + b64(lzma_like.data)), 3, {},
       info(BE, ScalarType::UInt64, Compressor::LZMA), "MissingCompressionLibrary(LZMA)"},
  });
}

// Long Base64 text is decoded a piece at a time; values split between pieces, and errors in
// any piece, come out as for a short text.
TEST(DecodeDataArray, LongBase64Text) {
  // Large enough for the smallest case to pass the length check below: 100000 one-byte values and
  // a 4-byte header are 100004 bytes, or 133340 characters, against 131072.
  const std::size_t n = 100000;
  std::vector<double> f64(n);
  std::vector<std::int16_t> i16(n);
  std::vector<std::uint8_t> u8(n);
  for (std::size_t i = 0; i < n; ++i) {
    f64[i] = static_cast<double>(i) / 3;
    // The product leaves the 16-bit range from i = 4682 on, where 32774 becomes -32762, so both
    // signs occur.
    i16[i] = static_cast<std::int16_t>(i * 7);
    u8[i] = static_cast<std::uint8_t>(i);
  }
  // Widths of 8, 2 and 1 bytes behind a 4- or 8-byte header shift where values start within the
  // 3-byte groups of Base64, so that values fall across group and piece borders in different ways.
  for (const DataBuffer& values : {DataBuffer(f64), DataBuffer(i16), DataBuffer(u8)}) {
    for (const ScalarType header : {ScalarType::UInt32, ScalarType::UInt64}) {
      for (const ByteOrder order : {LE, BE}) {
        SCOPED_TRACE(common::debug_string(values.scalar_type()) + " " + common::debug_string(header) + " " +
                     common::debug_string(order));
        // Encoder and decoder get the same order and header type. The round trip shows that the
        // two agree; the exact bytes are pinned by the tests with hand-made input.
        DataArray a = encode_data_array(values, info(order, header)).value();
        // Keeps the test from passing on short text: if n or the encoding shrank below this
        // length, decoding in pieces might no longer be reached.
        ASSERT_GT(std::get<data_item::Data>(a.data[0]).text.size(), std::size_t{1} << 17);
        auto r = decode_data_array(a, n, std::nullopt, info(order, header));
        ASSERT_TRUE(r.ok()) << common::debug_string(r.error());
        EXPECT_EQ(r->data, values);
      }
    }
  }
  // The encoded result is a temporary that dies with this statement, so its text is copied into a
  // string here. A view kept from it would dangle.
  const std::string good(std::get<data_item::Data>(encode_data_array(DataBuffer(f64), info(LE)).value().data[0]).text.view());
  std::string bad_char = good;
  // The reported position must count from the start of the whole text, not of the piece that holds
  // the character; 42 is the code of '*'.
  bad_char[100001] = '*';
  std::string early_padding = good;
  // Position 65535 is the last of the first 65536 characters, a multiple of 4. Padding there would
  // be legal if those characters were a whole text, so a decoder working by pieces must still
  // refuse it when more text follows.
  early_padding[65535] = '=';
  run({
      {"a bad character in a later piece", array(ScalarType::Float64, DataArrayFormat::Binary, bad_char), n, {}, info(LE),
       "Base64Decode(InvalidByte(100001, 42))"},
      {"padding at the end of a piece", array(ScalarType::Float64, DataArrayFormat::Binary, early_padding), n, {}, info(LE),
       "Base64Decode(InvalidByte(65535, 61))"},
  });
}

TEST(DecodeDataArray, AppendedUncompressed) {
  // Twelve bytes in all, a 4-byte word and two floats. Offset 12 is therefore exactly the end and
  // 13 is past it.
  const Bytes f32_le = concat({words({8}, 4, LE), bytes_of(std::vector<float>{1, 2}, LE)});
  const Bytes u16_le = concat({words({4}, 2, LE), bytes_of(std::vector<std::uint16_t>{5, 6}, LE)});
  // Two foreign bytes come first, so the array starts at offset 2 and its 8-byte header word is
  // not aligned.
  const Bytes two = concat({Bytes{'x', 'y'}, words({8}, 8, BE), bytes_of(std::vector<std::int32_t>{-1, 2}, BE)});
  // Unlike the inline form, a raw appended header word is compared with the size asked for: 3
  // floats need 12 bytes, the word says 8. The word is needed even for 0 tuples, so offset 12
  // fails. Base64 offsets count characters, not decoded bytes, hence 4 for the four leading
  // characters. In the last row 2^62 doubles would take 2^65 bytes, which must end as a plain
  // end-of-data error rather than a wrapped small size.
  run({
      {"raw at offset 0", appended_array(ScalarType::Float32, 0), 2, appended(Encoding::Raw, f32_le),
       info(LE, ScalarType::UInt32), "ok F32([1.0, 2.0])"},
      {"no offset attribute", appended_array(ScalarType::Float32, std::nullopt), 2, appended(Encoding::Raw, f32_le),
       info(LE, ScalarType::UInt32), "ok F32([1.0, 2.0])"},
      {"raw at an offset, big-endian", appended_array(ScalarType::Int32, 2), 2, appended(Encoding::Raw, two), info(BE),
       "ok I32([-1, 2])"},
      {"header word differs from the byte count", appended_array(ScalarType::Float32, 0), 3,
       appended(Encoding::Raw, f32_le), info(LE, ScalarType::UInt32), "UnexpectedBytesInAppendedData(12, 8)"},
      {"values beyond the end", appended_array(ScalarType::Float32, 0), 2,
       appended(Encoding::Raw, Bytes(f32_le.begin(), f32_le.end() - 1)), info(LE, ScalarType::UInt32), kEof},
      {"offset past the end", appended_array(ScalarType::Float32, 13), 2, appended(Encoding::Raw, f32_le),
       info(LE, ScalarType::UInt32), kEof},
      {"offset at the end", appended_array(ScalarType::Float32, 12), 0, appended(Encoding::Raw, f32_le),
       info(LE, ScalarType::UInt32), kEof},
      {"UInt16 header, raw: no header value can be read", appended_array(ScalarType::UInt16, 0), 2,
       appended(Encoding::Raw, u16_le), info(LE, ScalarType::UInt16), kEof},
      {"UInt16 header, Base64: the word is skipped", appended_array(ScalarType::UInt16, 0), 2,
       appended(Encoding::Base64, bytes_of_text(b64(u16_le))), info(LE, ScalarType::UInt16), "ok U16([5, 6])"},
      {"Base64 at a character offset", appended_array(ScalarType::Float32, 4), 2,
       appended(Encoding::Base64, bytes_of_text("QUJD" + b64(f32_le) + "\n  ")), info(LE, ScalarType::UInt32),
       "ok F32([1.0, 2.0])"},
      {"Base64 run beyond the end", appended_array(ScalarType::Float32, 0), 3,
       appended(Encoding::Base64, bytes_of_text(b64(f32_le))), info(LE, ScalarType::UInt32), kEof},
      {"no appended data", appended_array(ScalarType::Float32, 0), 2, std::nullopt, info(LE), "InvalidDataFormat"},
      {"byte count overflows", appended_array(ScalarType::Float64, 0), std::uint64_t{1} << 62,
       appended(Encoding::Raw, f32_le), info(LE), kEof},
  });
}

// Arrays of more than one block: each block is decompressed by itself and the outputs joined.
TEST(DecodeDataArray, AppendedCompressedBlocks) {
  // 20000 values of 4 bytes are 80000 bytes, the figure the block sizes below are set against.
  std::vector<std::int32_t> values(20000);
  std::iota(values.begin(), values.end(), -7);
  std::mt19937 rng(3);
  // The fixed seed gives the same values on each run. The random values among the rising ones make
  // a lost, repeated or misplaced block change the expected text.
  for (std::size_t i = 0; i < values.size(); i += 7) values[i] = static_cast<std::int32_t>(rng());
  // One expected text serves every combination, since compressor, byte order, header width and
  // block size must not show in the values.
  const std::string want = "ok " + common::debug_string(DataBuffer(values));
  for (const Compressor c : {Compressor::ZLib, Compressor::LZ4}) {
    for (const ByteOrder order : {LE, BE}) {
      for (const std::size_t width : {4u, 8u}) {
        // 1001 bytes: values split between blocks are joined in place.
        for (const std::size_t block : {std::size_t{1001}, std::size_t{32768}, std::size_t{80000}, std::size_t{1} << 20}) {
          // For 80000 bytes the sizes give 80 blocks with a last one of 921 bytes, 3 blocks with a
          // last one of 14464, one block filled exactly, and one block larger than the array.
          // Since 1001 is no multiple of 4, values there straddle blocks.
          SCOPED_TRACE(common::debug_string(c) + " " + common::debug_string(order) + " h" + std::to_string(width * 8) +
                       " block " + std::to_string(block));
          const Blocks b = compress_blocks(bytes_of(values, order), block, c, width, order);
          // The header type has to match the width the header words were written with, or the
          // block count and sizes would be read from the wrong bytes.
          const EncodingInfo i = info(order, width == 8 ? ScalarType::UInt64 : ScalarType::UInt32, c);
          // Three bytes of lead put the header at an odd offset, so its words cannot be read as
          // aligned integers.
          const Bytes lead = {'_', '_', '_'};
          EXPECT_EQ(outcome(appended_array(ScalarType::Int32, 3), values.size(), appended(Encoding::Raw, concat({lead, b.header, b.data})), i),
                    want);
          // Header and blocks are two separate Base64 runs, so the header may end in padding in
          // the middle of the text. The reader has to work out the header's encoded length to find
          // the blocks, and must accept white space after them.
          const std::string text = "XYZW" + b64(b.header) + b64(b.data) + "\n  ";
          EXPECT_EQ(outcome(appended_array(ScalarType::Int32, 4), values.size(), appended(Encoding::Base64, bytes_of_text(text)), i),
                    want);
        }
      }
    }
  }
}

TEST(DecodeDataArray, AppendedCompressedFailures) {
  // Six values in blocks of 8 bytes make three blocks of two values each.
  const Bytes raw = bytes_of(std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}, LE);
  const Blocks z = compress_blocks(raw, 8, Compressor::ZLib, 4, LE);
  const Blocks l = compress_blocks(raw, 8, Compressor::LZ4, 4, LE);
  const EncodingInfo zi = info(LE, ScalarType::UInt32, Compressor::ZLib);
  const EncodingInfo li = info(LE, ScalarType::UInt32, Compressor::LZ4);
  const auto raw_data = [](std::initializer_list<Bytes> parts) { return appended(Encoding::Raw, concat(parts)); };
  Bytes corrupt = z.data;
  // Inverts a byte behind the two-byte zlib header, inside the deflate data, so the failure comes
  // from the stream and not from its header.
  corrupt[3] ^= 0xff;
  // Header words are block count, block size, last block size, then one compressed size per block.
  // This one claims a single 24-byte block whose compressed size covers three streams; the first
  // stream ends after 8 bytes, which gives the values 1 and 2.
  const Bytes one_block_of_24 = words({1, 24, 0, z.data.size()}, 4, LE);
  // Three rows end here: blocks declared as 4 bytes that hold 8, a last block declared as 8 that
  // holds 24, and an array of 5 values, whose 20 bytes leave 4 for a third block of 8.
  const std::string declared_too_small = R"(IO(Custom { kind: InvalidData, error: "zlib stream larger than its declared size" }))";
  // Sizes from the header are checked against the bytes present before use. The block count
  // 0xffffffff would need about 16 GiB of size words. The sizes 0xffffffffffffffff and 16 would
  // add up to 15 if the sum wrapped, a length that could pass for a valid one.
  run({
      {"zlib", appended_array(ScalarType::Int32, 0), 6, raw_data({z.header, z.data}), zi, "ok I32([1, 2, 3, 4, 5, 6])"},
      {"lz4", appended_array(ScalarType::Int32, 0), 6, raw_data({l.header, l.data}), li, "ok I32([1, 2, 3, 4, 5, 6])"},
      {"LZMA after reading the header and the data", appended_array(ScalarType::Int32, 0), 6,
       raw_data({z.header, z.data}), info(LE, ScalarType::UInt32, Compressor::LZMA), "MissingCompressionLibrary(LZMA)"},
      {"LZMA whose data lie beyond the end", appended_array(ScalarType::Int32, 0), 6, raw_data({z.header}),
       info(LE, ScalarType::UInt32, Compressor::LZMA), kEof},
      {"corrupt zlib block", appended_array(ScalarType::Int32, 0), 6, raw_data({z.header, corrupt}), zi,
       R"(IO(Custom { kind: InvalidData, error: "corrupt deflate stream" }))"},
      {"corrupt LZ4 block", appended_array(ScalarType::Int32, 0), 6, raw_data({l.header, Bytes(l.data.size(), 0xff)}), li,
       R"(LZ4DecompressError(Lz4DecompressError { message: "corrupt LZ4 block, or one larger than its declared size" }))"},
      {"a block's output is bounded by its declared size", appended_array(ScalarType::Int32, 0), 6,
       raw_data({words({3, 4, 0}, 4, LE), Bytes(z.header.begin() + 12, z.header.end()), z.data}), zi, declared_too_small},
      {"last block size 0: the last block is whole", appended_array(ScalarType::Int32, 0), 6,
       raw_data({words({1, 24, 0}, 4, LE), words({zlib(raw).size()}, 4, LE), zlib(raw)}), zi,
       "ok I32([1, 2, 3, 4, 5, 6])"},
      {"one 24-byte block declared 8 bytes last", appended_array(ScalarType::Int32, 0), 6,
       raw_data({words({1, 24, 8}, 4, LE), words({zlib(raw).size()}, 4, LE), zlib(raw)}), zi, declared_too_small},
      {"fewer values fail the count", appended_array(ScalarType::Int32, 0), 7, raw_data({z.header, z.data}), zi,
       R"(DataArraySizeMismatch { name: "a", expected: 7, actual: 6 })"},
      {"a block's output is bounded by the array too", appended_array(ScalarType::Int32, 0), 5,
       raw_data({z.header, z.data}), zi, declared_too_small},
      // Hostile counts: nothing is sized by them before they are checked against the data.
      {"block count beyond the data", appended_array(ScalarType::Int32, 0), 6,
       raw_data({words({0xffffffff, 8, 0}, 4, LE), z.data}), zi, kEof},
      {"block header length overflows", appended_array(ScalarType::Int32, 0), 6,
       raw_data({words({0xffffffffffffffff, 8, 0}, 8, LE)}), info(LE, ScalarType::UInt64, Compressor::ZLib), kEof},
      {"compressed sizes beyond the data", appended_array(ScalarType::Int32, 0), 6,
       raw_data({words({1, 24, 0, 0xfffffff0}, 4, LE), z.data}), zi, kEof},
      {"compressed sizes overflow", appended_array(ScalarType::Int32, 0), 6,
       raw_data({words({2, 24, 0, 0xffffffffffffffff, 16}, 8, LE), z.data}), info(LE, ScalarType::UInt64, Compressor::ZLib),
       kEof},
      {"Base64 block count beyond the data", appended_array(ScalarType::Int32, 0), 6,
       appended(Encoding::Base64, bytes_of_text(b64(words({0x7fffffff}, 4, LE)))), zi, kEof},
      {"Base64 header of a 2-byte header type", appended_array(ScalarType::Int32, 0), 6,
       appended(Encoding::Base64, bytes_of_text(b64(words({1}, 2, LE)) + "AAAA")), info(LE, ScalarType::UInt16, Compressor::ZLib),
       kEof},
      {"Base64 sizes beyond the header count as 0", appended_array(ScalarType::Int32, 0), 0,
       appended(Encoding::Base64, bytes_of_text(b64(words({0, 8, 0}, 4, LE)))), zi, "ok I32([])"},
      // A block is one stream: bytes after its end are not read.
      {"three streams declared as one block", appended_array(ScalarType::Int32, 0), 2, raw_data({one_block_of_24, z.data}),
       zi, "ok I32([1, 2])"},
  });
}

// Each byte of the appended data decodes once: arrays that name the same bytes draw on one
// budget, so references cannot multiply what a file makes the reader allocate.
TEST(DecodeDataArray, AppendedBytesDecodeOnce) {
  // Sixteen bytes, 8 for the header word and 8 for the two floats. The budget figures below follow
  // from this.
  const Bytes f32 = concat({words({8}, 8, LE), bytes_of(std::vector<float>{1, 2}, LE)});
  const Bytes empty = words({0}, 8, LE);
  std::mt19937 rng(5);
  Bytes noise(4096);
  // Random bytes hardly compress, so the blocks stay far longer than the 56-byte zlib header. That
  // matters because the first decode leaves a budget of the header's size, and a second one must
  // not fit in it.
  for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(rng());
  const Blocks z = compress_blocks(noise, 1024, Compressor::ZLib, 8, LE);
  const Blocks l = compress_blocks(noise, 4096, Compressor::LZ4, 8, LE);
  // Hides the outer Case within this test. A row decodes one array per offset, in order, from the
  // same appended data.
  struct Case {
    const char* what;
    AppendedData data;
    std::vector<std::uint32_t> offsets;
    std::uint64_t count;
    EncodingInfo info;
    std::string want;  // of the last array; the others decode
  };
  // The budget starts at 16 bytes and two decodes take 8 each, so the third finds 0 left.
  const std::string reused_raw = R"(AppendedDataReused { name: "a", bytes: 8, left: 0 })";
  // A Base64 budget is the text's length turned into bytes: 16 bytes become 24 characters, counted
  // as 18, and two decodes of 8 leave 2. For compressed arrays the compressed bytes are drawn on,
  // not the decompressed ones, so the header's share is what remains after the first decode.
  const Case cases[] = {
      {"raw, two arrays of their own", appended(Encoding::Raw, concat({f32, f32})), {0, 16}, 2, info(LE), "ok F32([1.0, 2.0])"},
      // The header word is not drawn on: a block of 16 bytes gives its 8 value bytes twice.
      {"raw, the same block three times", appended(Encoding::Raw, f32), {0, 0, 0}, 2, info(LE), reused_raw},
      {"Base64, the same run three times", appended(Encoding::Base64, bytes_of_text(b64(f32))), {0, 0, 0}, 2, info(LE),
       R"(AppendedDataReused { name: "a", bytes: 8, left: 2 })"},
      {"empty arrays share their header freely", appended(Encoding::Raw, empty), {0, 0, 0, 0}, 0, info(LE), "ok F32([])"},
      {"zlib, the same blocks twice", appended(Encoding::Raw, concat({z.header, z.data})), {0, 0}, 1024,
       info(LE, ScalarType::UInt64, Compressor::ZLib),
       "AppendedDataReused { name: \"a\", bytes: " + std::to_string(z.data.size()) +
           ", left: " + std::to_string(z.header.size()) + " }"},
      {"LZ4 in Base64, the same blocks twice", appended(Encoding::Base64, bytes_of_text(b64(l.header) + b64(l.data))), {0, 0},
       1024, info(LE, ScalarType::UInt64, Compressor::LZ4),
       "AppendedDataReused { name: \"a\", bytes: " + std::to_string(l.data.size()) + ", left: " +
           std::to_string((b64(l.header).size() + b64(l.data).size() + 3) / 4 * 3 - l.data.size()) + " }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made once per row, outside the loop over the offsets. A new budget for each array would
    // never run out and the reuse would go unseen.
    DecodeBudget budget(c.data);
    std::string last;
    for (std::size_t i = 0; i < c.offsets.size(); ++i) {
      auto r = decode_data_array(appended_array(ScalarType::Float32, c.offsets[i]), c.count, c.data, c.info, budget);
      last = r ? "ok " + common::debug_string(r->data) : common::debug_string(r.error());
      // The earlier arrays have to decode, which shows that the budget runs out at the last one
      // and not sooner.
      if (i + 1 < c.offsets.size()) {
        ASSERT_EQ(last.rfind("ok", 0), 0u) << last;
      }
    }
    EXPECT_EQ(last, c.want);
  }
  // Each array decoded on its own has the whole appended data to itself.
  const AppendedData shared = appended(Encoding::Raw, f32);
  // Three decodes take 24 value bytes from data of 16, which works because outcome() shares no
  // budget between calls.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(outcome(appended_array(ScalarType::Float32, 0), 2, shared, info(LE)), "ok F32([1.0, 2.0])");
  }
}

// Every prefix of compressed appended data fails cleanly; the copies are exact so that the
// sanitizer sees any read past the end.
TEST(DecodeDataArray, EveryTruncationFails) {
  // Seven doubles are 56 bytes, so blocks of 16 give four, the last one half full.
  const Bytes raw = bytes_of(std::vector<double>{1, 2, 3, 4, 5, 6, 7}, BE);
  for (const Compressor c : {Compressor::ZLib, Compressor::LZ4}) {
    const Blocks b = compress_blocks(raw, 16, c, 8, BE);
    const Bytes whole = concat({b.header, b.data});
    const std::string text = b64(b.header) + b64(b.data);
    // Stops one short of the whole, which would decode. The lengths run from nothing through the
    // header and its size list into the last block.
    for (std::size_t n = 0; n < whole.size(); ++n) {
      SCOPED_TRACE(n);
      // rfind with position 0 gives 0 exactly when the text begins with "ok", so any other result
      // means the decode was refused.
      EXPECT_NE(outcome(appended_array(ScalarType::Float64, 0), 7, appended(Encoding::Raw, Bytes(whole.begin(), whole.begin() + n)),
                        info(BE, ScalarType::UInt64, c))
                    .rfind("ok", 0),
                0u);
    }
    // Cuts at each character, so within a group of four as well as between groups, and in the
    // header's run as well as in that of the blocks.
    for (std::size_t n = 0; n < text.size(); ++n) {
      SCOPED_TRACE(n);
      EXPECT_NE(outcome(appended_array(ScalarType::Float64, 0), 7, appended(Encoding::Base64, bytes_of_text(text.substr(0, n))),
                        info(BE, ScalarType::UInt64, c))
                    .rfind("ok", 0),
                0u);
    }
  }
}

}  // namespace
}  // namespace skelda::xml
