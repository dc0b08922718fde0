// Byte forms behind a size header, encoding buffers as inline Base64 arrays, and point and cell data between the schema's
// records and the model's attribute lists.

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <lz4.h>

#include "common/src/debug.hpp"
#include "vtk/src/xml/model/attributes.hpp"
#include "vtk/src/xml/model/decode.hpp"
#include "vtk/src/xml/model/encode.hpp"
#include "vtk/src/xml/write/records.hpp"
#include "xml_convert_test_util.hpp"

namespace skelda::xml {
namespace {

using namespace testing;  // NOLINT
constexpr auto BE = ByteOrder::BigEndian;
constexpr auto LE = ByteOrder::LittleEndian;

// Works only on an array whose first data item already holds its text: `at` throws when there is
// no item, and `std::get` throws on the `Binary` item that an `AtWrite` encoding leaves.
std::string text_of_array(const DataArray& a) { return std::string(std::get<data_item::Data>(a.data.at(0)).text.view()); }

// Pins the exact bytes behind the Base64 text, a size header followed by the values in the chosen
// byte order, along with the fields the encoder leaves at their defaults. The header counts bytes,
// not values, so three F64 give 24 and two I16 give 4.
TEST(EncodeDataArray, Records) {
  struct Case {
    const char* what;
    DataBuffer buffer;
    EncodingInfo info;
    ScalarType type;
    Bytes bytes;
  };
  // 1e300 is beyond the range of a float and 1.5 is no integer, so a detour through a narrower
  // type would change the bytes.
  const std::vector<double> three = {1.5, -2, 1e300};
  const Case cases[] = {
      {"empty F32", DataBuffer(std::vector<float>{}), info(BE), ScalarType::Float32, Bytes(8, 0)},
      {"bits as bytes", DataBuffer(std::vector<Bit>{Bit{1}, Bit{0}, Bit{1}}), info(LE), ScalarType::UInt8,
       concat({words({3}, 8, LE), Bytes{1, 0, 1}})},
      {"three F64 big-endian, 8-byte header", DataBuffer(three), info(BE), ScalarType::Float64,
       concat({words({24}, 8, BE), bytes_of(three, BE)})},
      {"three F64 big-endian, 4-byte header", DataBuffer(three), info(BE, ScalarType::UInt32), ScalarType::Float64,
       concat({words({24}, 4, BE), bytes_of(three, BE)})},
      {"I16 little-endian", DataBuffer(std::vector<std::int16_t>{-2, 3}), info(LE), ScalarType::Int16,
       concat({words({4}, 8, LE), bytes_of(std::vector<std::int16_t>{-2, 3}, LE)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DataArray a = encode_data_array(c.buffer, c.info).value();
    EXPECT_EQ(a.scalar_type, c.type);
    EXPECT_EQ(a.name, "");
    EXPECT_EQ(a.format, DataArrayFormat::Binary);
    EXPECT_EQ(a.offset, std::nullopt);
    // The encoder sees a flat buffer and knows nothing of tuples, so it reports one component. A
    // caller with vectors or tensors has to set the count afterwards, as `DecodesBack` does.
    EXPECT_EQ(a.num_comp, 1u);
    EXPECT_EQ(a.range_min, std::nullopt);
    EXPECT_EQ(a.range_max, std::nullopt);
    ASSERT_EQ(a.data.size(), 1u);
    EXPECT_EQ(text_of_array(a), b64(c.bytes));
  }
  EXPECT_EQ(text_of_array(encode_data_array(DataBuffer(std::vector<float>{}), info(BE)).value()), "AAAAAAAAAAA=");
  // Base64 makes four characters of every three bytes, the last group padded: 8 + 24 = 32 bytes
  // need 11 groups, so 44 characters. With the 4-byte header it is 28 bytes, 10 groups and 40
  // characters.
  EXPECT_EQ(text_of_array(encode_data_array(DataBuffer(three), info(BE)).value()).size(), 44u);
  EXPECT_EQ(text_of_array(encode_data_array(DataBuffer(three), info(BE, ScalarType::UInt32)).value()).size(), 40u);
}

// An array whose Base64 text the writer makes is written as the one encoded now, for every
// type, byte order, header width and compressor, past the writer's slices.
TEST(EncodeDataArray, TextAtWriteAsNow) {
  // Runs the array through the real serializer, since a deferred array has no text to look at
  // until it is written. Comparing the whole element also covers its attributes.
  const auto text = [](const DataArray& a) {
    std::string out;
    XmlSerializer s(out);
    EXPECT_TRUE(serialize(s, a).ok());
    return out;
  };
  for (std::size_t t = 0; t < model::kNumScalarTypes; ++t) {
    const auto type = static_cast<model::ScalarType>(t);
    // The three small counts reach each Base64 remainder for one-byte types: behind a 4-byte
    // header they give 4, 5 and 6 bytes, which leave 1, 2 and 0 over a multiple of three.
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{9001}}) {
      const DataBuffer buffer = model::visit_scalar_type(type, [&](auto id) {
        using T = typename decltype(id)::type;
        std::vector<T> v(n);
        for (std::size_t i = 0; i < n; ++i) {
          // The step of 37 is odd, so the bytes run through all 256 values before they repeat. The
          // cast wraps: index 7 gives 270, kept as 14.
          const auto byte = static_cast<std::uint8_t>(i * 37 + 11);
          if constexpr (std::is_same_v<T, Bit>) {
            v[i] = Bit{static_cast<std::uint8_t>(byte & 1)};
          } else {
            // Bytes of 128 and more turn negative in a signed one-byte type, so 159 at index 4
            // becomes -97 there. Wider types keep the positive value.
            v[i] = static_cast<T>(byte);
          }
        }
        return DataBuffer(std::move(v));
      });
      for (const ByteOrder order : {BE, LE}) {
        for (const ScalarType header : {ScalarType::UInt32, ScalarType::UInt64}) {
          for (const Compressor c : {Compressor::None, Compressor::ZLib}) {
            SCOPED_TRACE(common::debug_string(type) + " " + std::to_string(n) + " " + common::debug_string(order) + " " +
                         common::debug_string(header) + " " + common::debug_string(c));
            const DataArray now = encode_data_array(buffer, info(order, header, c)).value();
            // Both encodings start from the same buffer and settings, so a difference in the
            // output can come only from when the Base64 text is made.
            const DataArray later = encode_data_array(buffer, info(order, header, c), Base64Text::AtWrite).value();
            ASSERT_EQ(later.data.size(), 1u);
            // Makes sure the deferred path was taken. If the encoder made the text at once here
            // too, the comparison below would hold without testing anything.
            EXPECT_TRUE(std::holds_alternative<data_item::Binary>(later.data[0]));
            EXPECT_EQ(text(later), text(now));
          }
        }
      }
    }
  }
}

// What is encoded decodes to the same values, for every type, byte order and header width.
TEST(EncodeDataArray, DecodesBack) {
  // Starts at 1, unlike the loop of the test above, so the first scalar type takes no part in this
  // round trip.
  for (std::size_t t = 1; t < model::kNumScalarTypes; ++t) {
    const auto type = static_cast<model::ScalarType>(t);
    DataBuffer buffer = model::visit_scalar_type(type, [](auto id) {
      using T = typename decltype(id)::type;
      // Values up to 100 fit even a signed byte, so one list serves each type visited. The six
      // values also divide into two tuples of three.
      return DataBuffer(std::vector<T>{T(1), T(0), T(100), T(7), T(3), T(2)});
    });
    for (const ByteOrder order : {BE, LE}) {
      for (const ScalarType header : {ScalarType::UInt32, ScalarType::UInt64}) {
        SCOPED_TRACE(common::debug_string(type) + " " + common::debug_string(order) + " " + common::debug_string(header));
        DataArray a = encode_data_array(buffer, info(order, header)).value();
        // The encoder left one component. Without this the decoder would expect 2 × 1 values for
        // the two tuples asked for below and find six.
        a.num_comp = 3;
        // The array itself records neither byte order nor header width, so the decoder must be
        // given the same ones the encoder used.
        auto back = decode_data_array(std::move(a), 2, std::nullopt, info(order, header));
        ASSERT_TRUE(back.ok()) << common::debug_string(back.error());
        EXPECT_EQ(back->data, buffer);
      }
    }
  }
}

// Covers the forms that stay raw: no compressor, LZMA at any level shown, and level 0 for one-byte
// types. The header then holds the byte length of the values, so two U32 give 8, and it follows
// the byte order of the values.
TEST(BytesWithHeader, Uncompressed) {
  struct Case {
    const char* what;
    DataBuffer buf;
    HeaderWidth width;
    ByteOrder order;
    Compressor compressor;
    std::uint32_t level;
    Bytes want;
  };
  const Case cases[] = {
      {"u32 be h64", DataBuffer(std::vector<std::uint32_t>{1, 2}), HeaderWidth::U64, ByteOrder::BigEndian,
       Compressor::None, 0, {0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 2}},
      {"u32 le h32", DataBuffer(std::vector<std::uint32_t>{1, 2}), HeaderWidth::U32, ByteOrder::LittleEndian,
       Compressor::None, 0, {8, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}},
      {"empty", DataBuffer(), HeaderWidth::U32, ByteOrder::BigEndian, Compressor::None, 5, {0, 0, 0, 0}},
      {"lzma never compresses", DataBuffer(std::vector<std::int16_t>{-2}), HeaderWidth::U32, ByteOrder::BigEndian,
       Compressor::LZMA, 9, {0, 0, 0, 2, 0xff, 0xfe}},
      {"u8 zlib level 0 is raw", DataBuffer(Bytes{7, 8, 9}), HeaderWidth::U64, ByteOrder::LittleEndian,
       Compressor::ZLib, 0, {3, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9}},
      {"i8 lz4 level 0 is raw", DataBuffer(std::vector<std::int8_t>{-1}), HeaderWidth::U32, ByteOrder::BigEndian,
       Compressor::LZ4, 0, {0, 0, 0, 1, 0xff}},
      {"bit", DataBuffer(std::vector<Bit>{Bit{1}, Bit{0}}), HeaderWidth::U32, ByteOrder::BigEndian,
       Compressor::None, 0, {0, 0, 0, 2, 1, 0}},
      {"f64 be", DataBuffer(std::vector<double>{1.0}), HeaderWidth::U32, ByteOrder::BigEndian, Compressor::None, 0,
       {0, 0, 0, 8, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bytes_with_header(c.buf, c.width, c.order, c.compressor, c.level).value(), c.want);
  }
}

// Splits a form into its header, returned through `header`, and the bytes behind it. The enum's
// value serves as the header's length in bytes, and `form` must be at least that long. The header
// is read by hand so that the check doesn't lean on the code under test.
Bytes payload_of(const Bytes& form, HeaderWidth w, ByteOrder order, std::uint64_t& header) {
  const std::size_t n = static_cast<std::size_t>(w);
  header = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Takes the most significant byte first in either order. A little-endian 3, 0, 0, 0 is read
    // from its last byte back to its first and gives 3.
    const std::size_t k = order == ByteOrder::BigEndian ? i : n - 1 - i;
    header = (header << 8) | form[k];
  }
  return Bytes(form.begin() + static_cast<std::ptrdiff_t>(n), form.end());
}

TEST(BytesWithHeader, CompressedRoundTrip) {
  std::vector<std::int32_t> values(5000);
  // A short cycle from -40 to 56 leaves plenty of repetition to compress while still including
  // negative numbers.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i % 97) - 40;
  const DataBuffer buf(values);
  for (auto order : {ByteOrder::BigEndian, ByteOrder::LittleEndian}) {
    // The reference bytes are in the target order, because the values are put in that order before
    // they are compressed. Decompressing must give these bytes, not the host's.
    Bytes raw;
    buf.write_bytes(raw, order);
    for (auto width : {HeaderWidth::U32, HeaderWidth::U64}) {
      for (auto comp : {Compressor::ZLib, Compressor::LZ4}) {
        // Level 42 is above libdeflate's highest level, 12, and must still yield a valid form
        // rather than an error.
        for (std::uint32_t level : {0u, 1u, 9u, 42u}) {
          SCOPED_TRACE(::testing::Message() << int(comp) << " level " << level << " width " << int(width));
          const Bytes form = bytes_with_header(buf, width, order, comp, level).value();
          std::uint64_t header = 0;
          const Bytes payload = payload_of(form, width, order, header);
          // With compression the header counts the compressed bytes. The uncompressed size is
          // nowhere in the form, so the buffer below takes its size from `raw`.
          EXPECT_EQ(header, payload.size());
          Bytes back(raw.size());
          if (comp == Compressor::ZLib) {
            auto* d = libdeflate_alloc_decompressor();
            std::size_t got = 0;
            // Given a place for the output size, libdeflate accepts a stream shorter than the
            // buffer as a success, hence the separate check of `got`.
            EXPECT_EQ(libdeflate_zlib_decompress(d, payload.data(), payload.size(), back.data(), back.size(), &got),
                      LIBDEFLATE_SUCCESS);
            libdeflate_free_decompressor(d);
            EXPECT_EQ(got, raw.size());
          } else {
            // LZ4 returns the decompressed size, or a negative number on failure, so the one
            // comparison below catches both a bad block and a wrong length.
            const int got = LZ4_decompress_safe(reinterpret_cast<const char*>(payload.data()),
                                                reinterpret_cast<char*>(back.data()), static_cast<int>(payload.size()),
                                                static_cast<int>(back.size()));
            EXPECT_EQ(got, static_cast<int>(raw.size()));
          }
          EXPECT_EQ(back, raw);
          // zlib at level 0 only stores the bytes and adds its own framing, which makes the
          // payload larger than the input. LZ4 compresses at level 0 as well.
          if (level > 0 || comp == Compressor::LZ4) {
            EXPECT_LT(payload.size(), raw.size());
          }
        }
      }
    }
  }
}

// The raw shortcut of level 0 applies to one-byte types, as in the U8 and I8 cases above. An I16
// buffer at the same level still becomes a zlib stream.
TEST(BytesWithHeader, ZlibLevelZeroStillCompressesWideTypes) {
  const DataBuffer buf(std::vector<std::int16_t>{1, 2, 3});
  const Bytes form = bytes_with_header(buf, HeaderWidth::U32, ByteOrder::BigEndian, Compressor::ZLib, 0).value();
  std::uint64_t header = 0;
  const Bytes payload = payload_of(form, HeaderWidth::U32, ByteOrder::BigEndian, header);
  EXPECT_EQ(header, payload.size());
  ASSERT_GE(payload.size(), 2u);
  EXPECT_EQ(payload[0], 0x78);  // a zlib stream, not the raw six bytes
  // The zlib header and checksum alone take six bytes, so a stream that also carries the data must
  // be longer than that.
  EXPECT_NE(payload.size(), 6u);
}

// A role is given only when both the name and the component count fit; otherwise the array stays
// generic. Scalars take any count shown, texture coordinates 0 to 3, and vectors, normals and
// tensors exactly 3, 3 and 9.
TEST(Attributes, Classification) {
  const AttributeInfo roles{"s", "v", "n", "t", "tc"};
  // One name claimed by two roles: with three components it would suit vectors too, but scalars
  // are tried first and win.
  const AttributeInfo same{"x", "x", std::nullopt, std::nullopt, std::nullopt};
  struct Case {
    // A reference, so the last row binds to a temporary. Brace initialization of this array keeps
    // that temporary alive as long as the array; moving the rows into a `std::vector` would leave
    // it dangling.
    const AttributeInfo& roles;
    const char* name;
    std::uint32_t comp;
    ElementKind want;
  };
  const Case cases[] = {
      {roles, "s", 1, element_kind::Scalars{1, std::nullopt}},
      {roles, "s", 9, element_kind::Scalars{9, std::nullopt}},
      {roles, "v", 3, element_kind::Vectors{}},
      {roles, "v", 4, element_kind::Generic{4}},
      {roles, "n", 3, element_kind::Normals{}},
      {roles, "n", 2, element_kind::Generic{2}},
      {roles, "t", 9, element_kind::Tensors{}},
      {roles, "t", 6, element_kind::Generic{6}},
      {roles, "tc", 0, element_kind::TCoords{0}},
      {roles, "tc", 3, element_kind::TCoords{3}},
      {roles, "tc", 4, element_kind::Generic{4}},
      {roles, "S", 1, element_kind::Generic{1}},
      {roles, "", 1, element_kind::Generic{1}},
      {same, "x", 3, element_kind::Scalars{3, std::nullopt}},
      {AttributeInfo{"", std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "", 2, element_kind::Scalars{2, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.comp));
    EXPECT_EQ(classify_attribute(c.roles, c.name, c.comp), c.want);
  }
}

TEST(Attributes, FromXmlClassifiesEveryArray) {
  AttributeData d;
  d.scalars = "p";
  const auto ascii = [](std::string name, std::string text, std::uint32_t comp) {
    DataArray a = array(ScalarType::Float32, DataArrayFormat::Ascii, std::move(text), comp);
    a.name = std::move(name);
    return a;
  };
  // Four tuples are asked for below, so `p` needs 4 × 1 values and `q` 4 × 3. Only `p` is named by
  // a role, which leaves `q` generic.
  d.data_array = {ascii("p", "1 2 3 4", 1), ascii("q", "1 2 3 4 5 6 7 8 9 10 11 12", 3)};
  DecodeBudget budget(std::nullopt);
  const auto list = attributes_from_xml(d, 4, std::nullopt, info(BE), budget, ArraySection{0, "PointData"}).value();
  ASSERT_EQ(list.size(), 2u);
  const auto& p = std::get<model::DataArray>(list[0]);
  const auto& q = std::get<model::DataArray>(list[1]);
  EXPECT_EQ(p.name, "p");
  EXPECT_EQ(p.elem, ElementKind(element_kind::Scalars{1, std::nullopt}));
  EXPECT_EQ(q.name, "q");
  EXPECT_EQ(q.elem, ElementKind(element_kind::Generic{3}));
  EXPECT_EQ(q.data.len(), 12u);
}

// An array that does not decode holds values the file says the set has: the conversion is
// refused, naming the array, its section, its piece and why, instead of leaving it out.
TEST(Attributes, FromXmlRefusesAnArrayThatDoesNotDecode) {
  const auto ascii = [](ScalarType type, std::string text, std::uint32_t comp) {
    DataArray a = array(type, DataArrayFormat::Ascii, std::move(text), comp);
    a.name = "bad";
    return a;
  };
  struct Case {
    const char* what;
    DataArray array;
    std::string want;
  };
  // The expected count is tuples times components. In the third row 3 × 4294967295 must be
  // computed in 64 bits to give 12884901885; in 32 bits it would wrap to 4294967293.
  const Case cases[] = {
      {"a value beyond its type", ascii(ScalarType::Int8, "1 300 2", 1),
       R"(InvalidArray { piece: 3, section: "CellData", name: "bad", error: ParseInt(ParseIntError { kind: PosOverflow }) })"},
      {"two values for three tuples", ascii(ScalarType::Float32, "1 2", 1),
       R"(InvalidArray { piece: 3, section: "CellData", name: "bad", error: DataArraySizeMismatch { name: "bad", expected: 3, actual: 2 } })"},
      {"a component count no text can fill", ascii(ScalarType::Float32, "1 2 3", 4294967295u),
       R"(InvalidArray { piece: 3, section: "CellData", name: "bad", error: DataArraySizeMismatch { name: "bad", expected: 12884901885, actual: 3 } })"},
      {"not a number", ascii(ScalarType::Float64, "1 x 3", 1),
       R"(InvalidArray { piece: 3, section: "CellData", name: "bad", error: ParseFloat(ParseFloatError { kind: Invalid }) })"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AttributeData d;
    // The first array decodes, so the error has to come from the second, and a good neighbour
    // doesn't make the result a partial success.
    d.data_array = {array(ScalarType::Float32, DataArrayFormat::Ascii, "1 2 3", 1), c.array};
    DecodeBudget budget(std::nullopt);
    const auto r = attributes_from_xml(d, 3, std::nullopt, info(BE), budget, ArraySection{3, "CellData"});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(common::debug_string(r.error()), c.want);
  }
  // Built by hand to check the readable message, which `to_string` makes apart from the debug form
  // above. The inner error takes the expected count before the actual one: 3, 2 reads as "has 2,
  // should have 3".
  const ValidationError e = validation_error::InvalidArray{
      2, "PointData", "a", common::Box<ValidationError>(validation_error::DataArraySizeMismatch{"a", 3, 2})};
  EXPECT_EQ(e.to_string(), "Point data array \"a\" of piece 2 does not decode: Data array \"a\" has 2 elements, but should have 3");
}

// Parallel files describe arrays without their values, and type, name and component count are
// enough to classify them by the same roles.
TEST(Attributes, MetaData) {
  PAttributeData d;
  d.vectors = "v";
  d.data_array = {PDataArray{ScalarType::Float64, "v", 3}, PDataArray{ScalarType::UInt8, "c", 4}};
  EXPECT_EQ(array_meta_data_from_xml(d), (std::vector<ArrayMetaData>{{"v", element_kind::Vectors{}, model::ScalarType::F64},
                                                                      {"c", element_kind::Generic{4}, model::ScalarType::U8}}));
}

TEST(Attributes, ToXml) {
  const auto with = [](model::Attribute a, DataBuffer b) { return std::move(a).with_data(std::move(b)); };
  const DataBuffer f3(std::vector<float>{1, 2, 3});
  model::Attribute table = model::DataArray{"table", element_kind::LookupTable{}, DataBuffer(std::vector<float>{0, 0, 0, 1})};
  model::Attribute colours = model::DataArray{"rgb", element_kind::ColorScalars{3}, DataBuffer(std::vector<float>{0, 0.5, 1})};
  model::Attribute scalars =
      model::DataArray{"s", element_kind::Scalars{2, std::string("table")}, DataBuffer(std::vector<float>{1, 2})};
  // The order matters: two vector arrays compete for one role, the colours come before the
  // scalars, and the field and lookup table sit among arrays that are written.
  std::vector<model::Attribute> list = {
      with(model::DataArray::vectors("a"), f3),
      with(model::DataArray::vectors("b"), f3),
      model::Field{"face_vertex_attributes", {FieldArray{"f", 1, f3}}},
      with(model::DataArray::generic("g", 2), DataBuffer(std::vector<float>{1, 2})),
      table,
      colours,
      scalars,
      with(model::DataArray::tcoords("uv", 2), DataBuffer(std::vector<float>{1, 2})),
      with(model::DataArray::tensors("T"), DataBuffer(std::vector<float>(9))),
      with(model::DataArray::normals("N"), f3),
  };
  const AttributeData d = attributes_to_xml(list, info(BE)).value();
  // The first vector array gets the role and `b` is still written, only without one. The scalars
  // role goes to `s` although `rgb` comes earlier, so colours don't claim it.
  EXPECT_EQ(d.vectors, "a");
  EXPECT_EQ(d.scalars, "s");
  EXPECT_EQ(d.tcoords, "uv");
  EXPECT_EQ(d.tensors, "T");
  EXPECT_EQ(d.normals, "N");
  // Component counts come from each attribute's kind, replacing the single component that
  // `encode_data_array` reports: 3 for vectors, 9 for tensors.
  std::vector<std::pair<std::string, std::uint32_t>> written;
  for (const DataArray& a : d.data_array) written.emplace_back(a.name, a.num_comp);
  // The field and the lookup table are left out.
  EXPECT_EQ(written, (std::vector<std::pair<std::string, std::uint32_t>>{
                         {"a", 3}, {"b", 3}, {"g", 2}, {"rgb", 3}, {"s", 2}, {"uv", 2}, {"T", 9}, {"N", 3}}));
  // Colour scalars are written as bytes.
  EXPECT_EQ(d.data_array[3].scalar_type, ScalarType::UInt8);
  // Index 3 is `rgb`, since the field ahead of it has no entry. Each colour is scaled by 255 and
  // rounded: 0.5 gives 127.5 and so 128, where cutting off would give 127. The header is 3 because
  // each value is now one byte.
  EXPECT_EQ(text_of_array(d.data_array[3]), b64(concat({words({3}, 8, BE), Bytes{0, 128, 255}})));
}

}  // namespace
}  // namespace skelda::xml
