// Values with a grammar of their own, enumeration names and the records' debug forms.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "vtk/src/xml/records/values.hpp"
#include "vtk/src/xml/tokenize/text.hpp"

namespace skelda::xml {
namespace {

// Brings success and failure to one string, so that a single table can hold both. `show` is called
// only on a value, and its result must convert to a string.
template <class T, class F>
std::string shown(common::Result<T, DeError> r, F show) {
  return r.ok() ? show(*r) : "error: " + r.error().message;
}

std::string extent_of(std::string_view text) {
  // Prints the bare ranges, without the `Extent(...)` wrapper that the debug form of the whole
  // record has.
  return shown(parse_extent(text), [](const Extent& e) { return common::debug_string(e.ranges); });
}

TEST(XmlValues, Extent) {
  struct Case {
    std::string text;
    std::string want;
  };
  // Space, tab, line feed, form feed and carriage return separate the numbers. A vertical tab or
  // no-break space does not, so `2\v3` is a single token that fails as an integer. Tokens after
  // the sixth are never parsed, which is why `seven` does no harm. A bad token is reported ahead
  // of a wrong count: `x 1 2 3 4` has five tokens but gives the digit error. Values must fit a
  // signed 32-bit integer.
  const Case cases[] = {
      {"0 10 0 10 0 0", "[0, 10, 0, 10, 0, 0]"},
      {"\t0\n10\f0\r10    0 0 \n", "[0, 10, 0, 10, 0, 0]"},
      {"1 2 3 4 5 6 seven", "[1, 2, 3, 4, 5, 6]"},
      {"+7 -0 -2147483648 2147483647 0 0", "[7, 0, -2147483648, 2147483647, 0, 0]"},
      {"1 2 3 4 5", "error: invalid length 5, expected a space separated sequence of 6 integers"},
      {"", "error: invalid length 0, expected a space separated sequence of 6 integers"},
      {"1 2 3 1.5 5 6", "error: failed to parse integer: invalid digit found in string"},
      {"1 2\v3 4 5 6 7", "error: failed to parse integer: invalid digit found in string"},
      {"1 2\xC2\xA0" "3 4 5 6 7", "error: failed to parse integer: invalid digit found in string"},
      {"1 2 3 4 5 +", "error: failed to parse integer: invalid digit found in string"},
      {"2147483648 0 0 0 0 0", "error: failed to parse integer: number too large to fit in target type"},
      {"-2147483649 0 0 0 0 0", "error: failed to parse integer: number too small to fit in target type"},
      {"x 1 2 3 4", "error: failed to parse integer: invalid digit found in string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(extent_of(c.text), c.want);
  }
}

TEST(XmlValues, FloatTriple) {
  // The array is compared by its debug form because a NaN would not compare equal to itself.
  const auto triple = [](std::string_view text) {
    return shown(parse_float_triple(text), [](const std::array<float, 3>& v) { return common::debug_string(v); });
  };
  struct Case {
    std::string text;
    std::string want;
  };
  // Unlike the extent, this splits at Unicode white space too, so the vertical tab, U+00A0 and
  // U+3000 part four numbers, of which the fourth is ignored. Too large a value becomes infinity
  // and too small a one zero, without an error. A token must be a decimal literal to its last
  // character: hexadecimal floats and `nan(1)`, which the C library's strtof accepts, are
  // rejected, as is `1x`.
  const Case cases[] = {
      {"1e3 -2.5 .5", "[1000.0, -2.5, 0.5]"},
      {"5. +1 0", "[5.0, 1.0, 0.0]"},
      {"inf -Infinity NaN", "[inf, -inf, NaN]"},
      {"1e39 1e-50 0", "[inf, 0.0, 0.0]"},
      {"1\v2\xC2\xA0" "3\xE3\x80\x80" "4", "[1.0, 2.0, 3.0]"},
      {"0.1 0.2 0.3 junk", "[0.1, 0.2, 0.3]"},
      {"1 2", "error: invalid length 2, expected a space separated sequence of 3 floats"},
      {"", "error: invalid length 0, expected a space separated sequence of 3 floats"},
      {"1e 2 3", "error: failed to parse float: invalid float literal"},
      {"1,5 2 3", "error: failed to parse float: invalid float literal"},
      {"0x1p3 2 3", "error: failed to parse float: invalid float literal"},
      {"- 2 3", "error: failed to parse float: invalid float literal"},
      {"infin 2 3", "error: failed to parse float: invalid float literal"},
      {"nan(1) 2 3", "error: failed to parse float: invalid float literal"},
      {"1x 2 3", "error: failed to parse float: invalid float literal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(triple(c.text), c.want);
  }
  const auto minus_nan = parse_float_triple("-nan 0 0");
  ASSERT_TRUE(minus_nan.ok());
  // The sign has to be read with signbit, as no comparison with a NaN can show it.
  EXPECT_TRUE(std::isnan((*minus_nan)[0]) && std::signbit((*minus_nan)[0]));
  // Correctly rounded: the nearest float, ties to even, subnormals kept.
  const auto rounded = parse_float_triple("16777217 1.4e-45 3.4028235e38");
  ASSERT_TRUE(rounded.ok());
  // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218; the tie goes to the
  // one with the even significand.
  EXPECT_EQ((*rounded)[0], 16777216.0f);
  // The smallest subnormal is about 1.4013e-45, so this input must neither become zero nor fail as
  // an underflow.
  EXPECT_EQ((*rounded)[1], std::numeric_limits<float>::denorm_min());
  // The decimal is slightly above the largest float but nearer to it than to the overflow
  // threshold, so it must not become infinity.
  EXPECT_EQ((*rounded)[2], std::numeric_limits<float>::max());
}

TEST(XmlValues, Version) {
  const auto version = [](std::string_view text) {
    // The text form has the major and minor numbers only, so a third part as in `1.0.2` leaves no
    // trace in it.
    return shown(parse_version(text), [](const Version& v) { return v.to_string(); });
  };
  struct Case {
    std::string text;
    std::string want;
  };
  // Each number must fit in 8 bits: 255 is accepted and 256 is too large. A plus sign and leading
  // zeros are allowed, but a minus sign and surrounding white space are not. The major number is
  // parsed before the minor one is missed, so `x` gives the digit error while `1` gives the one
  // about two numbers. `1.` does have a second part, an empty one, and therefore fails as an
  // integer.
  const Case cases[] = {
      {"1.0", "1.0"},
      {"0.1", "0.1"},
      {"1.0.2", "1.0"},
      {"+1.+0", "1.0"},
      {"007.255", "7.255"},
      {"1", "error: need a major and minor version numbers"},
      {"", "error: failed to parse version: cannot parse integer from empty string"},
      {".", "error: failed to parse version: cannot parse integer from empty string"},
      {"1.", "error: failed to parse version: cannot parse integer from empty string"},
      {"256.0", "error: failed to parse version: number too large to fit in target type"},
      {" 1.0", "error: failed to parse version: invalid digit found in string"},
      {"-1.0", "error: failed to parse version: invalid digit found in string"},
      {"1.-0", "error: failed to parse version: invalid digit found in string"},
      {"x", "error: failed to parse version: invalid digit found in string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(version(c.text), c.want);
  }
}

TEST(XmlValues, RawDataAndWhiteSpace) {
  const auto raw = [](std::string_view bytes) {
    // Building the string from iterators keeps the full length, even if the data holds zero bytes.
    return shown(parse_raw_data(bytes), [](const RawData& d) { return std::string(d.bytes.begin(), d.bytes.end()); });
  };
  EXPECT_EQ(raw(""), "");
  EXPECT_EQ(raw("_"), "");
  // Exactly one underscore is the marker and is dropped; a second one belongs to the data, so
  // `__<` begins with `_` after parsing.
  EXPECT_EQ(raw("_abcd"), "abcd");
  EXPECT_EQ(raw("__<\n"), "_<\n");
  EXPECT_EQ(raw("abc"), "error: Missing preceeding underscore");
  // White space before the marker is not skipped here, so it must be gone before the call. Text
  // from Reader::peek_raw starts at the underscore already.
  EXPECT_EQ(raw(" _abc"), "error: Missing preceeding underscore");
  for (char c : {' ', '\t', '\n', '\r'}) EXPECT_TRUE(is_xml_whitespace(c));
  // Only the four characters above count. The form feed is left out, in line with the reader,
  // which keeps it as text, and so is the byte 0xA0, which is negative where char is signed.
  for (char c : {'\f', '\v', '\0', '\xA0', 'a'}) EXPECT_FALSE(is_xml_whitespace(c));
}

TEST(XmlValues, EnumerationNames) {
  EXPECT_EQ(from_name<ScalarType>("Float32").value(), ScalarType::Float32);
  EXPECT_EQ(from_name<DataSetType>("PUnstructuredGrid").value(), DataSetType::PUnstructuredGrid);
  EXPECT_EQ(from_name<DataSetType>("PolyData").value(), DataSetType::PolyData);
  EXPECT_EQ(from_name<ByteOrder>("LittleEndian").value(), ByteOrder::LittleEndian);
  EXPECT_EQ(from_name<Encoding>("base64").value(), Encoding::Base64);
  EXPECT_EQ(from_name<Encoding>("raw").value(), Encoding::Raw);
  EXPECT_EQ(from_name<DataArrayFormat>("ascii").value(), DataArrayFormat::Ascii);
  // Generic because each enumeration gives a result of a different type.
  const auto message = [](auto r) { return r.ok() ? std::string("ok") : r.error().message; };
  // The names stand in the order of the enumerators, so adding or moving one changes this message.
  const std::string scalar_names =
      "one of `Int8`, `UInt8`, `Int16`, `UInt16`, `Int32`, `UInt32`, `Int64`, `UInt64`, `Float32`, `Float64`";
  const std::string data_set_names =
      "one of `ImageData`, `PolyData`, `RectilinearGrid`, `StructuredGrid`, `UnstructuredGrid`, `PImageData`, "
      "`PPolyData`, `PRectilinearGrid`, `PStructuredGrid`, `PUnstructuredGrid`";
  // Names match exactly, with case and surrounding spaces significant. The unknown name is quoted
  // as given, space included. A choice of two is worded with `or`, and a longer one with `one of`
  // and commas.
  const std::pair<std::string, std::string> cases[] = {
      {message(from_name<ScalarType>("float32")), "unknown variant `float32`, expected " + scalar_names},
      {message(from_name<ScalarType>(" Float32")), "unknown variant ` Float32`, expected " + scalar_names},
      {message(from_name<ScalarType>("Float32 ")), "unknown variant `Float32 `, expected " + scalar_names},
      {message(from_name<ScalarType>("Bit")), "unknown variant `Bit`, expected " + scalar_names},
      {message(from_name<DataSetType>("Polydata")), "unknown variant `Polydata`, expected " + data_set_names},
      {message(from_name<ByteOrder>("littleendian")),
       "unknown variant `littleendian`, expected `BigEndian` or `LittleEndian`"},
      {message(from_name<Encoding>("RAW")), "unknown variant `RAW`, expected `base64` or `raw`"},
      {message(from_name<Encoding>("Base64")), "unknown variant `Base64`, expected `base64` or `raw`"},
      {message(from_name<DataArrayFormat>("ASCII")),
       "unknown variant `ASCII`, expected one of `appended`, `binary`, `ascii`"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
  // Every value survives writing its name and reading it back.
  for (std::size_t i = 0; i < xml_names<ScalarType>().size(); ++i) {
    // The cast needs enumerators that count up from 0 without gaps, as many as there are names.
    const auto t = static_cast<ScalarType>(i);
    EXPECT_EQ(from_name<ScalarType>(xml_name(t)).value(), t);
  }
  for (std::size_t i = 0; i < xml_names<DataSetType>().size(); ++i) {
    // The same numbering is needed here, with the parallel types following the serial ones.
    const auto t = static_cast<DataSetType>(i);
    EXPECT_EQ(from_name<DataSetType>(xml_name(t)).value(), t);
  }
}

TEST(XmlValues, Compressor) {
  EXPECT_EQ(compressor_from_name("vtkLZ4DataCompressor"), Compressor::LZ4);
  EXPECT_EQ(compressor_from_name("vtkZLibDataCompressor"), Compressor::ZLib);
  EXPECT_EQ(compressor_from_name("vtkLZMADataCompressor"), Compressor::LZMA);
  EXPECT_EQ(compressor_from_name(""), Compressor::None);
  for (const char* unknown : {"vtkzlibdatacompressor", "vtkZLibDataCompressor ", "None"}) {
    // An unknown name gives nullopt, which is distinct from the value Compressor::None. Even the
    // text `None` is unknown, so a caller can tell an unsupported compressor from no compressor.
    EXPECT_EQ(compressor_from_name(unknown), std::nullopt) << unknown;
  }
}

TEST(XmlRecords, DebugForms) {
  // This also pins the defaults of a new file record: version 1.0, big endian and an unstructured
  // grid without pieces. The payload prints the name of its record type, `Unstructured`, inside
  // the name of the data set kind.
  EXPECT_EQ(
      common::debug_string(VTKFile{}),
      "VTKFile { data_set_type: UnstructuredGrid, version: Version { major: 1, minor: 0 }, byte_order: BigEndian, "
      "header_type: None, compressor: None, appended_data: None, data_set: UnstructuredGrid(Unstructured { "
      "pieces: [] }) }");
  EXPECT_EQ(common::debug_string(Extent{{0, 1, 2, 3, 4, 5}}), "Extent([0, 1, 2, 3, 4, 5])");
  EXPECT_EQ(common::debug_string(AppendedData{Encoding::Base64, RawData{{65, 0}}}),
            "AppendedData { encoding: Base64, data: RawData([65, 0]) }");
  // The quotes inside the string are escaped once by the debug form and once more by the C++
  // literal. The alternatives of the variant print under their own names, without a wrapper for
  // the variant.
  EXPECT_EQ(common::debug_string(std::vector<Data>{data_item::Data{"1 \"2\""}, data_item::Meta{}}),
            "[Data(\"1 \\\"2\\\"\"), Meta { information_key: () }]");
  EXPECT_EQ(common::debug_string(PDataArray{ScalarType::Float64, "x", 3}),
            "PDataArray { scalar_type: Float64, name: \"x\", num_comp: 3 }");
  // Optional fields print as `Some(...)` or `None`, while the plain `num_comp` prints bare. The
  // initializer goes by position, so it depends on the order of the fields.
  EXPECT_EQ(
      common::debug_string(DataArray{ScalarType::UInt8, "t", DataArrayFormat::Ascii, 4u, 1, 0.5, std::nullopt, {}}),
      "DataArray { scalar_type: UInt8, name: \"t\", format: Ascii, offset: Some(4), num_comp: 1, range_min: "
      "Some(0.5), range_max: None, data: [] }");
  // Only the first 34 characters are compared, up to the middle of the first field name. That is
  // enough to show that the parallel poly data holds a `PUnstructured` record.
  EXPECT_EQ(common::debug_string(DataSet{data_set::PPolyData{}}).substr(0, 34), "PPolyData(PUnstructured { ghost_le");
  AttributeData point_data;
  // Sets a single attribute, so that a mix-up between the similar optional fields would show in
  // the output.
  point_data.vectors = "v";
  EXPECT_EQ(common::debug_string(point_data), "AttributeData { scalars: None, vectors: Some(\"v\"), normals: None, "
                                              "tensors: None, tcoords: None, data_array: [] }");
  PAttributeData parallel_data;
  parallel_data.tcoords = "t";
  parallel_data.data_array = {PDataArray{ScalarType::Int8, "t", 2}};
  EXPECT_EQ(common::debug_string(parallel_data),
            "PAttributeData { scalars: None, vectors: None, normals: None, tensors: None, tcoords: Some(\"t\"), "
            "data_array: [PDataArray { scalar_type: Int8, name: \"t\", num_comp: 2 }] }");
  // Here `header_type` is a plain value that defaults to UInt64, unlike the optional one of
  // VTKFile, which starts as `None`.
  EXPECT_EQ(common::debug_string(EncodingInfo{}),
            "EncodingInfo { byte_order: BigEndian, header_type: UInt64, compressor: None, compression_level: 0 }");
  // The type is derived from the alternative held, so it needs no separate field to be kept in
  // step.
  EXPECT_EQ(DataSet{data_set::StructuredGrid{}}.type(), DataSetType::StructuredGrid);
}

}  // namespace
}  // namespace skelda::xml
