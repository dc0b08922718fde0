/*
 * Checks DataBuffer, which holds an array of one scalar type chosen at run time, by building small
 * buffers from typed vectors or raw bytes and comparing what comes back. Bytes go in through
 * from_bytes and out through write_bytes, and a round trip needs the same byte order for both. The
 * remaining tests cover typed access, numeric conversion, colour bytes and text. Bit is one byte
 * wide like std::uint8_t but is kept as a separate type.
 */
#include "vtk/src/model/data_buffer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace skelda {
namespace {

using model::ScalarType;
using Bytes = std::vector<std::uint8_t>;

TEST(DataBuffer, Queries) {
  const DataBuffer d;
  EXPECT_EQ(d.scalar_type(), ScalarType::F32);
  EXPECT_TRUE(d.is_empty());
  const DataBuffer b(std::vector<std::int16_t>{1, 2, 3});
  EXPECT_EQ(b.len(), 3u);
  EXPECT_EQ(b.scalar_size(), 2u);
  EXPECT_EQ(b.num_bytes(), 6u);
  EXPECT_EQ(DataBuffer(std::vector<Bit>{Bit{1}}).scalar_type(), ScalarType::Bit);
  EXPECT_EQ(DataBuffer::empty(ScalarType::U64).scalar_type(), ScalarType::U64);
  // Typed access needs the exact element type: a std::int16_t buffer refuses std::uint16_t
  // although both are two bytes wide, and a Bit buffer refuses std::uint8_t.
  EXPECT_TRUE(b.as_slice<std::int16_t>().has_value());
  EXPECT_FALSE(b.as_slice<std::uint16_t>().has_value());
  EXPECT_FALSE(DataBuffer(std::vector<Bit>{}).as_slice<std::uint8_t>().has_value());
  EXPECT_EQ(DataBuffer(b).into_vec<std::int16_t>().value(), (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_FALSE(DataBuffer(b).into_vec<std::int32_t>().has_value());
}

TEST(DataBuffer, ScalarTypeTable) {
  struct Row {
    ScalarType t;
    std::size_t size;
    const char* legacy;
  };
  const Row rows[] = {{ScalarType::Bit, 1, "bit"},      {ScalarType::U8, 1, "unsigned_char"},
                      {ScalarType::I8, 1, "char"},      {ScalarType::U16, 2, "unsigned_short"},
                      {ScalarType::I16, 2, "short"},    {ScalarType::U32, 4, "unsigned_int"},
                      {ScalarType::I32, 4, "int"},      {ScalarType::U64, 8, "unsigned_long"},
                      {ScalarType::I64, 8, "long"},     {ScalarType::F32, 4, "float"},
                      {ScalarType::F64, 8, "double"}};
  for (const auto& r : rows) {
    EXPECT_EQ(model::size(r.t), r.size);
    EXPECT_EQ(model::legacy_name(r.t), r.legacy);
    EXPECT_EQ(DataBuffer::empty(r.t).scalar_type(), r.t);
  }
  EXPECT_EQ(model::from_element_type<double>().value(), ScalarType::F64);
  // Bit and char are both rejected as element types. Plain char is a distinct C++ type from signed
  // char and unsigned char, so it matches neither I8 nor U8.
  EXPECT_EQ(model::from_element_type<Bit>().error().to_string(), "Specified type is unsupported by VTK.");
  EXPECT_FALSE(model::from_element_type<char>().ok());
}

TEST(DataBuffer, FromBytes) {
  const Bytes seven = {1, 2, 3, 4, 5, 6, 7};
  // Seven bytes hold three whole 16-bit values; the last byte is dropped without an error.
  // Big-endian reads the pair 1, 2 as 0x0102, little-endian as 0x0201.
  EXPECT_EQ(DataBuffer::from_bytes(std::span<const std::uint8_t>(seven), ScalarType::U16, ByteOrder::BigEndian),
            DataBuffer(std::vector<std::uint16_t>{0x0102, 0x0304, 0x0506}));
  EXPECT_EQ(DataBuffer::from_bytes(std::span<const std::uint8_t>(seven), ScalarType::U16, ByteOrder::LittleEndian),
            DataBuffer(std::vector<std::uint16_t>{0x0201, 0x0403, 0x0605}));
  const Bytes three = {1, 2, 3};
  EXPECT_EQ(DataBuffer::from_bytes(std::span<const std::uint8_t>(three), ScalarType::F64, ByteOrder::BigEndian),
            DataBuffer(std::vector<double>{}));
  EXPECT_EQ(DataBuffer::from_bytes(Bytes(three), ScalarType::Bit, ByteOrder::BigEndian), DataBuffer(three));
  EXPECT_EQ(DataBuffer::from_bytes(Bytes{0xff, 5}, ScalarType::I8, ByteOrder::BigEndian),
            DataBuffer(std::vector<std::int8_t>{-1, 5}));
  const Bytes f = {0x3f, 0x80, 0, 0, 0xc0, 0, 0, 0};
  EXPECT_EQ(DataBuffer::from_bytes(Bytes(f), ScalarType::F32, ByteOrder::BigEndian),
            DataBuffer(std::vector<float>{1.0f, -2.0f}));
  // Round trip through the byte form in both orders.
  const DataBuffer v(std::vector<std::int64_t>{INT64_MIN, -1, 0, INT64_MAX});
  for (auto order : {ByteOrder::BigEndian, ByteOrder::LittleEndian}) {
    Bytes b;
    v.write_bytes(b, order);
    EXPECT_EQ(DataBuffer::from_bytes(Values<std::uint8_t>(b.begin(), b.end()), ScalarType::I64, order), v);
  }
}

TEST(DataBuffer, ReadScalar) {
  const Bytes b = {1, 2};
  EXPECT_EQ(read_scalar<std::uint16_t>(b, ByteOrder::BigEndian).value(), 258);
  EXPECT_EQ(read_scalar<std::uint16_t>(b, ByteOrder::LittleEndian).value(), 513);
  // Two bytes can't fill a 32-bit value. read_scalar reports this as an error, whereas from_bytes
  // turns three bytes into an empty F64 buffer.
  const auto short_read = read_scalar<std::uint32_t>(b, ByteOrder::BigEndian);
  ASSERT_FALSE(short_read.ok());
  EXPECT_EQ(short_read.error().kind, common::IoErrorKind::UnexpectedEof);
  EXPECT_EQ(short_read.error().to_string(), "failed to fill whole buffer");
}

TEST(DataBuffer, Casts) {
  using F = std::optional<std::vector<double>>;
  using U = std::optional<std::vector<std::uint64_t>>;
  // Bit buffers have no numeric conversion, so even an empty one gives no value, while an empty
  // byte buffer gives an empty vector.
  EXPECT_EQ(DataBuffer(std::vector<Bit>{}).into_f64_vec(), F());
  EXPECT_EQ(DataBuffer(Bytes{}).into_f64_vec(), F(std::vector<double>{}));
  EXPECT_EQ(DataBuffer(std::vector<float>{0.1f}).into_f64_vec(), F(std::vector<double>{double(0.1f)}));
  // 2^53 + 1 has no exact double; it rounds to 2^53, and the conversion accepts that loss.
  EXPECT_EQ(DataBuffer(std::vector<std::uint64_t>{(1ull << 53) + 1}).into_f64_vec(),
            F(std::vector<double>{9007199254740992.0}));

  // A single value that does not fit makes the whole conversion fail: the 3 is not returned when
  // -1 follows it.
  EXPECT_EQ(DataBuffer(std::vector<std::int32_t>{3, -1}).into_u64_vec(), U());
  EXPECT_EQ(DataBuffer(std::vector<std::int32_t>{3, 4}).into_u64_vec(), U(std::vector<std::uint64_t>{3, 4}));
  EXPECT_EQ(DataBuffer(std::vector<double>{0.9, 7.0}).into_u64_vec(), U(std::vector<std::uint64_t>{0, 7}));
  // The fraction is cut off toward zero and does not count against the range, so -0.5 becomes 0
  // and passes, while -1.0 fails.
  EXPECT_EQ(DataBuffer(std::vector<double>{-0.5, 2.9}).into_u64_vec(), U(std::vector<std::uint64_t>{0, 2}));
  EXPECT_EQ(DataBuffer(std::vector<double>{-1.0}).into_u64_vec(), U());
  EXPECT_EQ(DataBuffer(std::vector<double>{18446744073709551616.0}).into_u64_vec(), U());
  EXPECT_EQ(DataBuffer(std::vector<float>{std::nanf("")}).into_u64_vec(), U());
  EXPECT_EQ(DataBuffer(std::vector<Bit>{Bit{1}}).into_u64_vec(), U());
  EXPECT_EQ(DataBuffer(std::vector<std::uint16_t>{65535}).into_u64_vec(), U(std::vector<std::uint64_t>{65535}));
}

TEST(DataBuffer, IntoU64VecMovesU64Values) {
  DataBuffer u64(std::vector<std::uint64_t>{5, 1ull << 63});
  // The address of the storage is taken before the move. Finding the same address afterwards shows
  // that the vector was handed over without copying its elements.
  const std::uint64_t* at = std::get<Values<std::uint64_t>>(u64).data();
  const auto moved = std::move(u64).into_u64_vec();
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->data(), at);
  EXPECT_EQ(*moved, (std::vector<std::uint64_t>{5, 1ull << 63}));
  // Other types are converted as by the copying form.
  EXPECT_EQ(DataBuffer(std::vector<std::int64_t>{2, 3}).into_u64_vec(), (std::vector<std::uint64_t>{2, 3}));
  EXPECT_EQ(DataBuffer(std::vector<std::int64_t>{2, -3}).into_u64_vec(), std::nullopt);
}

TEST(DataBuffer, ColorBytes) {
  // Floating values are clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5, hence 128.
  // NaN maps to 0.
  EXPECT_EQ(color_bytes(DataBuffer(std::vector<float>{0, 0.5f, 1, -3, 7, std::nanf("")})),
            (std::vector<std::uint8_t>{0, 128, 255, 0, 255, 0}));
  // 0.12549 * 255 is about 31.99995, so plain truncation would give 31 here.
  EXPECT_EQ(color_bytes(DataBuffer(std::vector<double>{0.501961, 0.12549})), (std::vector<std::uint8_t>{128, 32}));
  // Integers are clamped to 0..255 without scaling. Taking the low byte instead would turn 300
  // into 44 and 2^40 into 0.
  EXPECT_EQ(color_bytes(DataBuffer(std::vector<std::int32_t>{-5, 7, 300})), (std::vector<std::uint8_t>{0, 7, 255}));
  EXPECT_EQ(color_bytes(DataBuffer(std::vector<std::uint64_t>{1ull << 40})), (std::vector<std::uint8_t>{255}));
  EXPECT_EQ(color_bytes(DataBuffer(std::vector<std::uint8_t>{3, 200})), (std::vector<std::uint8_t>{3, 200}));
}

TEST(DataBuffer, DisplayAndDebug) {
  EXPECT_EQ(DataBuffer(std::vector<std::int8_t>{-1, 0, 5}).to_string(), "-1 0 5");
  EXPECT_EQ(DataBuffer(std::vector<float>{0.1f, 1.0f, 1e20f}).to_string(), "0.1 1 1e+20");
  EXPECT_EQ(DataBuffer().to_string(), "");
  EXPECT_EQ(DataBuffer(std::vector<Bit>{Bit{1}, Bit{0}}).to_string(), "1 0");
  // The debug form names the scalar type and keeps a decimal point on whole floats, where
  // to_string prints 1.0f as plain 1.
  EXPECT_EQ(common::debug_string(DataBuffer(std::vector<float>{1.0f, 2.5f})), "F32([1.0, 2.5])");
  EXPECT_EQ(common::debug_string(DataBuffer(Bytes{3})), "U8([3])");
}

}  // namespace
}  // namespace skelda
