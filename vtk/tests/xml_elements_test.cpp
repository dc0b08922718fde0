// The element readers: keys, defaults, repeats, unknown keys, value rules and messages.

#include <cmath>

#include <gtest/gtest.h>

#include "xml_test_support.hpp"

namespace skelda::xml {
namespace {

using namespace std::string_literals;
using testing::Case;
using testing::expect_outcomes;
using testing::first_piece;
using testing::in_data_set;
using testing::in_piece;
using testing::in_point_data;
using testing::read;

// Feeds small hand-written documents to the reader and compares either the exact error message or
// the records that come out. Builders wrap a fragment in the elements it needs, so a case shows
// just the part under test, and the tables pair a document with "ok" or its message. The tests go
// from the root inwards, through appended data, data sets, pieces, attribute data and arrays, to
// the parallel forms and very deep or oversized input. Many cases hold two problems at once and so
// fix which one is reported first.
const std::string kRootNames =
    "one of `type`, `version`, `byte_order`, `header_type`, `compressor`, `AppendedData`, `ImageData`, `PolyData`, "
    "`RectilinearGrid`, `StructuredGrid`, `UnstructuredGrid`, `PImageData`, `PPolyData`, `PRectilinearGrid`, "
    "`PStructuredGrid`, `PUnstructuredGrid`";
const std::string kDataSetNames =
    "one of `ImageData`, `PolyData`, `RectilinearGrid`, `StructuredGrid`, `UnstructuredGrid`, `PImageData`, "
    "`PPolyData`, `PRectilinearGrid`, `PStructuredGrid`, `PUnstructuredGrid`";
// Expected for a bad value type on the root, on DataArray and on PDataArray alike. A known type
// that cannot be a header type gets a shorter list of two names instead.
const std::string kScalarNames =
    "one of `Int8`, `UInt8`, `Int16`, `UInt16`, `Int32`, `UInt32`, `Int64`, `UInt64`, `Float32`, `Float64`";
const std::string kCompressors = "one of `vtkLZ4DataCompressor`, `vtkZLibDataCompressor`, `vtkLZMADataCompressor`";
const std::string kPieceNames =
    "one of `Extent`, `NumberOfPoints`, `NumberOfCells`, `NumberOfLines`, `NumberOfStrips`, `NumberOfPolys`, "
    "`NumberOfVerts`, `PointData`, `CellData`, `Polys`, `Points`, `Cells`, `Verts`, `Lines`, `Strips`, `Coordinates`";
// One message covers a missing, a misnamed and a wrongly cased array in Cells.
const std::string kCellsMessage =
    "Cells data arrays must contain three DataArrays named \"connectivity\", \"offsets\" and \"types\"";
const std::string kTopoMessage = "Topo data arrays must contain two DataArrays named \"connectivity\" and \"offsets\"";

// The smallest DataArray that reads: type and format are required, everything else has a default.
// Having no name, it also serves as the array that a topology section refuses.
const std::string kArray = "<DataArray type='Int32' format='ascii'/>";
// `more` is pasted in right after the quoted name, so it must begin with a blank. named("offsets",
// " NumberOfComponents='2'") ends in Name='offsets' NumberOfComponents='2'/>. Nothing is escaped,
// so a name holding a quote or "&" would change the markup.
std::string named(std::string_view name, std::string_view more = "") {
  return "<DataArray type='Int32' format='ascii' Name='" + std::string(name) + "'" + std::string(more) + "/>";
}
// Parallel arrays describe data held elsewhere and need no format, so the type alone is enough.
const std::string kPArray = "<PDataArray type='Int32'/>";

// A parallel unstructured grid around `fragment`, with the required points.
std::string in_parallel(std::string_view fragment, std::string_view attributes = "") {
  // `attributes` lands inside the open tag and must begin with a blank. A fragment that is to read
  // without error must bring at least one Piece with a Source, since the wrapper supplies just
  // GhostLevel and PPoints.
  return "<VTKFile><PUnstructuredGrid GhostLevel='0'" + std::string(attributes) + "><PPoints>" + kPArray +
         "</PPoints>" + std::string(fragment) + "</PUnstructuredGrid></VTKFile>";
}
const PUnstructured& parallel(const VTKFile& f) { return std::get<data_set::PUnstructuredGrid>(f.data_set).record; }

// ---- the entry and the root ---------------------------------------------------------------

TEST(XmlEntry, Documents) {
  // The name of the root is not checked, and reading stops at its end, so markup that is broken
  // after that point does no harm. Positions count bytes from 0: the end tag that follows
  // "<VTKFile>" starts at byte 9.
  expect_outcomes({
      {"", "Expecting Start event"},
      {"<?xml version='1.0'?>\n<!-- only a comment -->\n", "Expecting Start event"},
      {"</VTKFile>", "end tag `</VTKFile>` closes no open element at byte 0"},
      {"\xEF\xBB\xBF<?xml version='1.0'?><!DOCTYPE x><Anything/>", "ok"},
      {"<VTKFile/></stray><<<", "ok"},
      {"<VTKFile>", "unexpected end of input: element `<VTKFile>` opened at byte 0 is not closed"},
      {"<VTKFile></VTKFile", "unclosed end tag at byte 9"},
  });
}

TEST(XmlRoot, Defaults) {
  auto r = read("<Whatever/>");
  ASSERT_TRUE(r.ok());
  // Compares the whole record with a default one; the lines below then fix what those defaults
  // are, which this equality alone would not notice if they changed.
  EXPECT_EQ(*r, VTKFile{});
  EXPECT_EQ(r->data_set_type, DataSetType::UnstructuredGrid);
  EXPECT_EQ(r->version, Version::make(1, 0));
  EXPECT_EQ(r->byte_order, ByteOrder::BigEndian);
  EXPECT_FALSE(r->header_type.has_value());
  EXPECT_EQ(r->compressor, Compressor::None);
  EXPECT_FALSE(r->appended_data.has_value());
  EXPECT_TRUE(std::get<data_set::UnstructuredGrid>(r->data_set).record.pieces.empty());
}

TEST(XmlRoot, Keys) {
  // Attributes are taken in order, then children. "type" goes from PolyData to ImageData, and
  // version from 0.1 to 2.3. The data set goes from the grid to the poly data, and the root's
  // "type" has no say in which record is held.
  auto kinds = read(
      "<VTKFile type='PolyData' type='ImageData' byte_order='LittleEndian' header_type='UInt32' version='0.1'>"
      "<version>2.3</version><UnstructuredGrid><Piece/></UnstructuredGrid>"
      "<PolyData><Piece/><Piece/></PolyData></VTKFile>");
  ASSERT_TRUE(kinds.ok()) << kinds.error().message;
  EXPECT_EQ(kinds->data_set_type, DataSetType::ImageData);  // the later "type" wins
  EXPECT_EQ(kinds->version, Version::make(2, 3));           // the child after the attribute wins
  EXPECT_EQ(kinds->byte_order, ByteOrder::LittleEndian);
  EXPECT_EQ(kinds->header_type, ScalarType::UInt32);
  ASSERT_EQ(kinds->data_set.type(), DataSetType::PolyData);  // the second data set replaces the first
  EXPECT_EQ(std::get<data_set::PolyData>(kinds->data_set).record.pieces.size(), 2u);

  auto two_grids = read("<VTKFile><UnstructuredGrid><Piece/></UnstructuredGrid>"
                        "<UnstructuredGrid><Piece/><Piece/><Piece/></UnstructuredGrid></VTKFile>");
  ASSERT_TRUE(two_grids.ok());
  // The second grid replaces the first instead of adding to it: 3 pieces, not 4.
  EXPECT_EQ(std::get<data_set::UnstructuredGrid>(two_grids->data_set).record.pieces.size(), 3u);

  struct Compress {
    std::string doc;
    Compressor want;
  };
  // An empty value stands for no compressor. The character reference &#76; is "L", so the last
  // case shows that references are resolved before the name is looked up. As a child element,
  // compressor is read from its text.
  const Compress compressors[] = {
      {"<VTKFile compressor='vtkZLibDataCompressor'/>", Compressor::ZLib},
      {"<VTKFile compressor=''/>", Compressor::None},
      {"<VTKFile compressor='vtkLZMADataCompressor'/>", Compressor::LZMA},
      {"<VTKFile><compressor>vtkLZ4DataCompressor</compressor></VTKFile>", Compressor::LZ4},
      {"<VTKFile compressor='vtk&#76;Z4DataCompressor'/>", Compressor::LZ4},
  };
  for (const auto& c : compressors) {
    SCOPED_TRACE(c.doc);
    auto f = read(c.doc);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f->compressor, c.want);
  }
}

TEST(XmlRoot, Errors) {
  // For the enumerated keys type, byte_order and header_type, a child element is read by its tag
  // name, not its text, which is why <type>PolyData</type> complains of `type`. A data-set key
  // given as an attribute takes its value as the kind first and then fails because a string is no
  // record. Attributes are handled one by one, so of two bad ones the earlier is reported, and
  // type='Bad' is refused before the malformed attribute behind it is reached.
  expect_outcomes({
      {"<VTKFile xmlns='x'/>", "unknown field `xmlns`, expected " + kRootNames},
      {"<VTKFile>text</VTKFile>", "unknown field `$value`, expected " + kRootNames},
      {"<VTKFile><![CDATA[x]]></VTKFile>", "unknown field `$value`, expected " + kRootNames},
      {"<VTKFile><FieldData/></VTKFile>", "unknown field `FieldData`, expected " + kRootNames},
      {"<VTKFile><type>PolyData</type></VTKFile>", "unknown variant `type`, expected " + kDataSetNames},
      {"<VTKFile><byte_order/></VTKFile>", "unknown variant `byte_order`, expected `BigEndian` or `LittleEndian`"},
      {"<VTKFile><header_type/></VTKFile>", "unknown variant `header_type`, expected " + kScalarNames},
      {"<VTKFile><v:type/></VTKFile>", "unknown variant `v:type`, expected " + kDataSetNames},
      {"<VTKFile type='polydata'/>", "unknown variant `polydata`, expected " + kDataSetNames},
      {"<VTKFile byte_order='littleendian'/>",
       "unknown variant `littleendian`, expected `BigEndian` or `LittleEndian`"},
      {"<VTKFile header_type='UInt16 '/>", "unknown variant `UInt16 `, expected " + kScalarNames},
      // Size headers are 4 or 8 bytes; a compressor the reader does not know is not taken as none.
      {"<VTKFile header_type='UInt16'/>", "unknown variant `UInt16`, expected `UInt32` or `UInt64`"},
      {"<VTKFile header_type='Int64'/>", "unknown variant `Int64`, expected `UInt32` or `UInt64`"},
      {"<VTKFile compressor='vtkzlibdatacompressor'/>", "unknown variant `vtkzlibdatacompressor`, expected " + kCompressors},
      {"<VTKFile compressor='vtkZLibDataCompressor '/>", "unknown variant `vtkZLibDataCompressor `, expected " + kCompressors},
      {"<VTKFile compressor='None'/>", "unknown variant `None`, expected " + kCompressors},
      {"<VTKFile version='1'/>", "need a major and minor version numbers"},
      {"<VTKFile version='1.x'/>", "failed to parse version: invalid digit found in string"},
      {"<VTKFile UnstructuredGrid='x'/>", "unknown variant `x`, expected " + kDataSetNames},
      {"<VTKFile UnstructuredGrid='PolyData'/>", "invalid type: string \"PolyData\", expected struct Unstructured"},
      {"<VTKFile PolyData='StructuredGrid'/>", "invalid type: string \"StructuredGrid\", expected struct Grid"},
      {"<VTKFile ImageData='PImageData'/>", "invalid type: string \"PImageData\", expected struct PImageData"},
      {"<VTKFile ImageData='PPolyData'/>", "invalid type: string \"PPolyData\", expected struct PUnstructured"},
      {"<VTKFile><v:PolyData><Piece/></v:PolyData></VTKFile>",
       "unknown variant `v:PolyData`, expected " + kDataSetNames},
      {"<VTKFile type='x' byte_order='y'/>", "unknown variant `x`, expected " + kDataSetNames},
      {"<VTKFile byte_order='y' type='x'/>", "unknown variant `y`, expected `BigEndian` or `LittleEndian`"},
      {"<VTKFile type=PolyData/>", "value of attribute `type` is not in quotes at byte 9"},
      {"<VTKFile type='PolyData' bad/>", "attribute `bad` has no value at byte 25"},
      {"<VTKFile type='Bad' bad/>", "unknown variant `Bad`, expected " + kDataSetNames},
  });
}

// File content in messages is escaped and cut short, so a hostile value can neither drive the
// terminal nor make a message as long as itself; ordinary values read as before.
TEST(XmlRoot, MessagesQuoteFileContentSafely) {
  // 2 to the power of 20, or 1048576 characters, used both as a value and as an attribute name.
  const std::string huge(1 << 20, 'x');
  // The expected form of a long quotation: the first kQuoteLimit characters and three dots.
  const std::string cut = std::string(common::kQuoteLimit, 'x') + "...";
  expect_outcomes({
      {"<VTKFile type='\x1b]0;owned\x07\x1b[2J'/>", "unknown variant `\\u{1b}]0;owned\\u{7}\\u{1b}[2J`, expected " + kDataSetNames},
      {"<VTKFile type='a&#10;b'/>", "unknown variant `a\\nb`, expected " + kDataSetNames},
      {"<VTKFile type='" + huge + "'/>", "unknown variant `" + cut + "`, expected " + kDataSetNames},
      {"<VTKFile " + huge + "='1'/>", "unknown field `" + cut + "`, expected " + kRootNames},
      {"<VTKFile><x\x1b[2J/></VTKFile>", "unknown field `x\\u{1b}[2J`, expected " + kRootNames},
      {"<VTKFile></VTKFile\x1b[2J>", "end tag `</VTKFile\\u{1b}[2J>` does not match the open element `<VTKFile>` at byte 9"},
      {"<VTKFile type='&\x1b;'/>", "unknown entity `&\\u{1b};`"},
  });
}

// ---- appended data ------------------------------------------------------------------------

std::string appended_bytes(std::string_view doc) {
  auto r = read(doc);
  // Errors and absence become strings too, so each case is a single comparison of text and a
  // failure prints the message.
  if (!r) return "error: " + r.error().message;
  if (!r->appended_data) return "absent";
  const auto& a = *r->appended_data;
  // Shows the bytes as stored. Base64 content is not decoded by the reader, so "_abcd" gives
  // "base64:abcd".
  return std::string(a.encoding == Encoding::Raw ? "raw:" : "base64:") +
         std::string(a.data.bytes.begin(), a.data.bytes.end());
}

TEST(XmlAppendedData, EncodingsAndContent) {
  struct AppendedCase {
    std::string element;
    std::string want;
  };
  // The data starts after the underscore. Base64 ends at the first markup and loses its trailing
  // white space, though a value of nothing but blanks keeps them. Raw data runs to the last end
  // tag before the end of the root, so an earlier </AppendedData> belongs to the data. References
  // in element text stay as written, while those in a $value attribute are resolved. The s suffix
  // on the case with \0 is needed because a plain literal would be cut at that byte when made a
  // string.
  const AppendedCase cases[] = {
      {"<AppendedData encoding='base64'>\n  _abcd\n   </AppendedData>", "base64:abcd"},
      {"<AppendedData encoding='raw'>\n  _abcd\n   </AppendedData>", "raw:abcd\n   "},
      {"<AppendedData encoding='base64'>_   </AppendedData>", "base64:   "},
      {"<AppendedData/>", "raw:"},
      {"<AppendedData encoding='base64'/>", "base64:"},
      {"<AppendedData encoding='raw'>_</AppendedData>", "raw:"},
      {"<AppendedData encoding='base64'>_a&amp;b</AppendedData>", "base64:a&amp;b"},
      {"<AppendedData encoding='base64'><![CDATA[_ab ]]></AppendedData>", "base64:ab"},
      {"<AppendedData encoding='base64'>_abc<x/>more<y></y></AppendedData>", "base64:abc"},
      {"<AppendedData encoding='base64'><x>_abc</x>rest</AppendedData>", "base64:abc"},
      // Raw data is binary: "<", NUL and even its own end tag may occur in it.
      {"<AppendedData encoding='raw'>_a<b\0\xff</c></AppendedData>"s, "raw:a<b\0\xff</c>"s},
      {"<AppendedData encoding='raw'>_abc<x/></AppendedData>", "raw:abc<x/>"},
      {"<AppendedData encoding='raw'>_x</AppendedData>y</AppendedData>", "raw:x</AppendedData>y"},
      {"<AppendedData encoding='raw'>_x&#0;]]></AppendedData >", "raw:x&#0;]]>"},
      {"<AppendedData encoding='raw'><![CDATA[_x<]]></AppendedData>", "raw:x<"},
      {"<AppendedData encoding='raw' $value='_a&amp;'/>", "raw:a&"},
      {"<AppendedData encoding='base64'>_a</AppendedData><AppendedData encoding='raw'>_b</AppendedData>", "raw:b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    EXPECT_EQ(appended_bytes("<VTKFile><PolyData><Piece/></PolyData>" + c.element + "</VTKFile>"), c.want);
  }
  // An empty attribute counts as no appended data at all, unlike the empty element above, which
  // gives a present but empty record.
  EXPECT_EQ(appended_bytes("<VTKFile AppendedData=''/>"), "absent");
}

TEST(XmlAppendedData, Errors) {
  const auto root = [](std::string_view element) { return "<VTKFile>" + std::string(element) + "</VTKFile>"; };
  // Without an encoding attribute the first item of the content is taken for the encoding: "_abc"
  // is then an unknown one, and "raw" is a known one in the wrong place. A repeated encoding is
  // read as the content and fails for want of an underscore. The raw data starts at byte 38: 9
  // bytes for the root's tag and 29 for <AppendedData encoding='raw'>.
  expect_outcomes({
      {"<VTKFile AppendedData='x\"y'/>", "invalid type: string \"x\\\"y\", expected Appended bytes or base64 data"},
      {root("<AppendedData>_abc</AppendedData>"), "unknown variant `_abc`, expected `base64` or `raw`"},
      {root("<AppendedData>raw</AppendedData>"),
       "AppendedData element must contain only a single \"encoding\" attribute"},
      {root("<AppendedData><raw/></AppendedData>"),
       "AppendedData element must contain only a single \"encoding\" attribute"},
      {root("<AppendedData $value='raw'/>"), "AppendedData element must contain only a single \"encoding\" attribute"},
      {root("<AppendedData><![CDATA[raw]]></AppendedData>"),
       "Invalid event for Enum, expecting Text or Start, got: CData(\"raw\")"},
      {root("<AppendedData foo='1'/>"), "unknown field `foo`, expected `encoding` or `$value`"},
      {root("<AppendedData encoding='raw' foo='1'/>"), "unknown field `foo`, expected `encoding` or `$value`"},
      {root("<AppendedData encoding='RAW'/>"), "unknown variant `RAW`, expected `base64` or `raw`"},
      {root("<AppendedData encoding='raw'>abc</AppendedData>"), "Missing preceeding underscore"},
      {root("<AppendedData encoding='base64'> x_abc</AppendedData>"), "Missing preceeding underscore"},
      {root("<AppendedData encoding='raw' encoding='raw'/>"), "Missing preceeding underscore"},
      {"<VTKFile><AppendedData encoding='raw'>_abc</VTKFile>",
       "raw data of `<AppendedData>` has no end tag before the end of the root element at byte 38"},
      {"<VTKFile><AppendedData encoding='raw'>_abc",
       "raw data of `<AppendedData>` has no end tag before the end of the root element at byte 38"},
      {"<VTKFile><AppendedData encoding='raw'>_abc</AppendedData>",
       "unexpected end of input: element `<VTKFile>` opened at byte 0 is not closed"},
  });
}

// ---- data-set elements --------------------------------------------------------------------

TEST(XmlDataSet, RequiredKeysAndRepeats) {
  const auto doc = [](std::string_view element) { return "<VTKFile>" + std::string(element) + "</VTKFile>"; };
  // Missing keys are reported in a fixed order, not all together: a bare PUnstructuredGrid lacks
  // GhostLevel, then PPoints, then Piece. An attribute and a child of the same name count as a
  // repeat. Pieces must follow each other directly, so another element between two of them makes
  // the second a duplicate. Here a repeat is an error, whereas at the root and inside a piece the
  // later key wins.
  expect_outcomes({
      {doc("<ImageData WholeExtent='0 1 0 1 0 0' Origin='0 0 0' Spacing='1 1 1'/>"), "missing field `Piece`"},
      {doc("<ImageData/>"), "missing field `WholeExtent`"},
      {doc("<ImageData WholeExtent='0 1 0 1 0 0'><Piece/></ImageData>"), "missing field `Origin`"},
      {doc("<PolyData/>"), "missing field `Piece`"},
      {doc("<RectilinearGrid/>"), "missing field `WholeExtent`"},
      {doc("<StructuredGrid WholeExtent='0 0 0 0 0 0'/>"), "missing field `Piece`"},
      {doc("<PUnstructuredGrid/>"), "missing field `GhostLevel`"},
      {doc("<PUnstructuredGrid GhostLevel='0'/>"), "missing field `PPoints`"},
      {doc("<PUnstructuredGrid GhostLevel='0'><PPoints>" + kPArray + "</PPoints></PUnstructuredGrid>"),
       "missing field `Piece`"},
      {doc("<PImageData GhostLevel='0'/>"), "missing field `WholeExtent`"},
      {doc("<PRectilinearGrid GhostLevel='0' WholeExtent='0 0 0 0 0 0'/>"), "missing field `PCoordinates`"},
      {doc("<PStructuredGrid GhostLevel='0' WholeExtent='0 0 0 0 0 0'/>"), "missing field `PPoints`"},
      {doc("<StructuredGrid WholeExtent='0 0 0 0 0 0'><WholeExtent>0 0 0 0 0 0</WholeExtent></StructuredGrid>"),
       "duplicate field `WholeExtent`"},
      {doc("<StructuredGrid WholeExtent='0 0 0 0 0 0' WholeExtent='0 0 0 0 0 0'/>"), "duplicate field `WholeExtent`"},
      {doc("<PolyData><Piece/><FieldData/><Piece/></PolyData>"), "duplicate field `Piece`"},
      {doc("<PolyData><v:Piece/><v:Piece/><Piece/></PolyData>"), "duplicate field `Piece`"},
      {doc("<PolyData><Piece/>text</PolyData>"), "Expecting End event"},
      {doc("<PolyData Piece='x'/>"), "invalid type: string \"x\", expected a sequence"},
      {doc("<PolyData Piece=''/>"), "invalid type: string \"\", expected a sequence"},
      {in_parallel("<PPointData/><PPointData/><Piece Source='a'/>"), "duplicate field `PPointData`"},
      {in_parallel("<Piece Source='a'/>", " PPointData=''"), "ok"},
      {in_parallel("<Piece Source='a'/>", " PCellData='x'"),
       "invalid type: string \"x\", expected struct PAttributeData"},
      {in_parallel("<Piece Source='a'/>", " PPoints='x'"), "invalid type: string \"x\", expected struct PPoints"},
      {doc("<PRectilinearGrid GhostLevel='0' WholeExtent='0 0 0 0 0 0' PCoordinates='x'/>"),
       "invalid type: string \"x\", expected an array of 3 PDataArrays"},
  });
}

TEST(XmlDataSet, GhostLevel) {
  // The value goes into the attribute unescaped, so a case can also pass a character reference.
  const auto with = [](std::string_view ghost) {
    return "<VTKFile><PPolyData GhostLevel='" + std::string(ghost) + "'><PPoints>" + kPArray +
           "</PPoints><Piece Source='p'/></PPolyData></VTKFile>";
  };
  auto f = read(with("+2"));
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(std::get<data_set::PPolyData>(f->data_set).record.ghost_level, 2u);
  // The level is an unsigned 32-bit number: 4294967295 fits and one more does not. A plus sign is
  // accepted; blanks, a minus sign even before 0, and character references are not. &#50; would be
  // the digit 2 if it were resolved.
  expect_outcomes({
      {with(" 2"), "invalid digit found in string"},
      {with("-0"), "invalid digit found in string"},
      {with("+"), "invalid digit found in string"},
      {with("&#50;"), "invalid digit found in string"},
      {with("4294967296"), "number too large to fit in target type"},
      {with(""), "cannot parse integer from empty string"},
      {with("4294967295"), "ok"},
  });
}

TEST(XmlDataSet, ImageDataValuesAsAttributesOrChildren) {
  // GhostLevel='x' and Other='y' are unknown to a serial image, so they are ignored without
  // looking at their values, and FieldData is skipped with all that is nested in it.
  auto attrs = read("<VTKFile><ImageData WholeExtent='0 10 0 10 0 0' Origin='1 2 3' Spacing='.5 .5 1' GhostLevel='x' "
                    "Other='y'><FieldData><x><y/></x></FieldData><Piece/></ImageData></VTKFile>");
  auto children = read("<VTKFile><ImageData><WholeExtent> 0 10 0 10 0 0 </WholeExtent><Origin>1 2 3</Origin>"
                       "<Spacing><![CDATA[.5 .5 1]]></Spacing><Piece/></ImageData></VTKFile>");
  ASSERT_TRUE(attrs.ok()) << attrs.error().message;
  ASSERT_TRUE(children.ok()) << children.error().message;
  // Equality of the two files shows that attributes, child text and CDATA lead to the same values,
  // with blanks around the numbers making no difference.
  EXPECT_EQ(*attrs, *children);
  const ImageData& image = std::get<data_set::ImageData>(attrs->data_set).record;
  EXPECT_EQ(image.whole_extent, (Extent{{0, 10, 0, 10, 0, 0}}));
  EXPECT_EQ(image.origin, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(image.spacing, (std::array<float, 3>{0.5f, 0.5f, 1}));
  EXPECT_EQ(image.pieces.size(), 1u);
}

TEST(XmlDataSet, PieceRuns) {
  // Pieces are read as one run of neighbouring elements and keep the order of the document.
  auto two = read(in_data_set("<Piece NumberOfPoints='1'/><Piece NumberOfPoints='2'/>", "PolyData"));
  ASSERT_TRUE(two.ok());
  const auto& pieces = std::get<data_set::PolyData>(two->data_set).record.pieces;
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[1].number_of_points, 2u);
  // Text between items does not end the run: the next start tag is an item whatever its name.
  auto texts = read(in_data_set("<Piece/>text<Other NumberOfPoints='3'/><FieldData/>", "PolyData"));
  ASSERT_TRUE(texts.ok()) << texts.error().message;
  const auto& run = std::get<data_set::PolyData>(texts->data_set).record.pieces;
  ASSERT_EQ(run.size(), 2u);
  EXPECT_EQ(run[1].number_of_points, 3u);
  // A run whose first item is prefixed goes on through that name only.
  auto prefixed = read(in_data_set("<v:Piece/><v:Piece/><FieldData/>", "PolyData"));
  ASSERT_TRUE(prefixed.ok());
  EXPECT_EQ(std::get<data_set::PolyData>(prefixed->data_set).record.pieces.size(), 2u);
}

// ---- pieces -------------------------------------------------------------------------------

TEST(XmlPiece, LaterKeysWin) {
  auto empty = read(in_piece(""));
  ASSERT_TRUE(empty.ok());
  // A piece without keys is valid and equals a default one; no count or section is required.
  EXPECT_EQ(first_piece(*empty), Piece{});
  // The keys are applied in order. Points goes from 4 to 5 and cells from 1 to 7, a plus sign
  // being allowed. The empty Points and Strips attributes mean absent, so the later child supplies
  // the points and strips stays unset. The child v:Points is accepted under its local name,
  // although the root refuses a prefixed data set.
  auto f = read(in_data_set("<Piece NumberOfPoints='4' NumberOfCells='1' NumberOfCells='+7' Extent='1 2 3 4 5 6' "
                            "Points='' Strips=''><NumberOfPoints>5</NumberOfPoints><Extent>0 0 0 0 0 1</Extent>"
                            "<PointData Scalars='a'/><PointData Vectors='b'/><v:Points>" +
                            kArray + "<Other/></v:Points><Verts>" + named("connectivity") + named("offsets") +
                            "</Verts><Verts>" + named("offsets") + named("connectivity", " NumberOfComponents='2'") +
                            "</Verts></Piece>"));
  ASSERT_TRUE(f.ok()) << f.error().message;
  const Piece& p = first_piece(*f);
  EXPECT_EQ(p.number_of_points, 5u);
  EXPECT_EQ(p.number_of_cells, 7u);
  EXPECT_EQ(p.extent, (Extent{{0, 0, 0, 0, 0, 1}}));
  // The second PointData replaces the first as a whole. The two are not merged, so the name set by
  // the first is lost.
  EXPECT_EQ(p.point_data->scalars, std::nullopt);
  EXPECT_EQ(p.point_data->vectors, "b");
  ASSERT_TRUE(p.points.has_value());
  EXPECT_EQ(p.points->data.scalar_type, ScalarType::Int32);
  ASSERT_TRUE(p.verts.has_value());
  EXPECT_EQ(p.verts->connectivity.num_comp, 2u);  // the second "Verts" replaces the first
  EXPECT_FALSE(p.strips.has_value());
  // A count read as child text: leading blanks are dropped by the tokenizer, trailing ones kept.
  auto child = read(in_piece("<NumberOfPoints>\n  7</NumberOfPoints>"));
  ASSERT_TRUE(child.ok());
  EXPECT_EQ(first_piece(*child).number_of_points, 7u);
  // Counts are not compared with the arrays.
  EXPECT_EQ(testing::outcome(in_data_set("<Piece NumberOfPoints='100'><Points>" + kArray + "</Points></Piece>")), "ok");
  auto extent = read(in_data_set("<Piece Extent='1 2 3 4 5 6' Extent=''/>"));
  ASSERT_TRUE(extent.ok());
  // The later, empty attribute clears the extent that the earlier one had set.
  EXPECT_FALSE(first_piece(*extent).extent.has_value());
}

// A piece pays for the sections it holds: an empty one is its counts and one pointer per
// section, so a file of many empty pieces takes memory in proportion to its size.
TEST(XmlPiece, EmptyPieceIsSmall) {
  // The six counts are points, cells, lines, strips, polys and verts. The nine pointers stand for
  // point data, cell data, points, cells, coordinates and the four topology sections. The last 8
  // bytes leave room for padding. Holding one of the sections by value would break the bound.
  EXPECT_LE(sizeof(Piece), sizeof(std::optional<Extent>) + 6 * sizeof(std::uint32_t) + 9 * sizeof(void*) + 8);
  auto f = read(in_data_set("<Piece/><Piece><PointData/></Piece>"));
  ASSERT_TRUE(f.ok());
  const auto& pieces = std::get<data_set::UnstructuredGrid>(f->data_set).record.pieces;
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], pieces[1]);  // empty point data equals none
  EXPECT_FALSE(pieces[1].points.has_value());
}

TEST(XmlPiece, Errors) {
  // White space between children is ignored, but a CDATA section counts as content even when
  // blank. An empty Extent child is a list of length 0, where an empty Extent attribute means no
  // extent. The bad count in NumberOfPoints='x' is reported before the unquoted attribute after it
  // is reached. Coordinates stops after its third array, so a DataArray without a type and loose
  // text behind it go unread.
  expect_outcomes({
      {in_data_set("<Piece Source='a.vtu'/>"), "unknown field `Source`, expected " + kPieceNames},
      {in_piece("text"), "unknown field `$value`, expected " + kPieceNames},
      {in_piece("<![CDATA[ ]]>"), "unknown field `$value`, expected " + kPieceNames},
      {in_piece("<FieldData/>"), "unknown field `FieldData`, expected " + kPieceNames},
      {in_piece("\n  <PointData/>\n  <CellData/>\n"), "ok"},
      {in_data_set("<Piece Points='x'/>"), "invalid type: string \"x\", expected struct Points"},
      {in_data_set("<Piece Points='a&quot;b'/>"), "invalid type: string \"a\\\"b\", expected struct Points"},
      {in_data_set("<Piece Points='&bogus;'/>"), "unknown entity `&bogus;`"},
      {in_data_set("<Piece Cells='x'/>"), "invalid type: string \"x\", expected topo data"},
      {in_data_set("<Piece Strips='x'/>"), "invalid type: string \"x\", expected topo data"},
      {in_data_set("<Piece Coordinates='x'/>"), "invalid type: string \"x\", expected an array of 3 DataArrays"},
      {in_data_set("<Piece PointData=''/>"), "invalid type: string \"\", expected struct AttributeData"},
      {in_data_set("<Piece CellData='x'/>"), "invalid type: string \"x\", expected struct AttributeData"},
      {in_piece("<Extent/>"), "invalid length 0, expected a space separated sequence of 6 integers"},
      {in_data_set("<Piece Extent='1 2 3 4 5'/>"),
       "invalid length 5, expected a space separated sequence of 6 integers"},
      {in_piece("<NumberOfPoints>7 </NumberOfPoints>"), "invalid digit found in string"},
      {in_piece("<NumberOfPoints><x/></NumberOfPoints>"), "Expecting Start event"},
      {in_piece("<NumberOfPoints></NumberOfPoints>"), "cannot parse integer from empty string"},
      {in_data_set("<Piece NumberOfPoints=' 7'/>"), "invalid digit found in string"},
      {in_data_set("<Piece NumberOfPoints='-0'/>"), "invalid digit found in string"},
      {in_data_set("<Piece NumberOfPoints='&#55;'/>"), "invalid digit found in string"},
      {in_data_set("<Piece NumberOfPoints='4294967296'/>"), "number too large to fit in target type"},
      {in_data_set("<Piece NumberOfPoints='x' NumberOfCells=1/>"), "invalid digit found in string"},
      {in_piece("<Points/>"), "missing field `DataArray`"},
      {in_piece("<Points>" + kArray + kArray + "</Points>"), "duplicate field `DataArray`"},
      {in_piece("<Points DataArray='x'/>"), "invalid type: string \"x\", expected struct DataArray"},
      {in_piece("<Coordinates>" + kArray + kArray + "</Coordinates>"),
       "invalid length 2, expected an array of 3 DataArrays"},
      {in_piece("<Coordinates/>"), "invalid length 0, expected an array of 3 DataArrays"},
      {in_piece("<Coordinates>" + kArray + kArray + kArray + "<DataArray/>junk</Coordinates>"), "ok"},
      {in_piece("<Coordinates>" + kPArray + "</Coordinates>"), "unknown field `PDataArray`, expected `DataArray`"},
      {in_piece("<Coordinates DataArray='x'/>"), "invalid type: string \"x\", expected struct DataArray"},
  });
}

TEST(XmlPiece, CellsAndTopology) {
  // The arrays are matched by name, so their order in the element is free.
  auto f = read(in_piece("<Cells>" + named("types") + named("offsets", " NumberOfComponents='2'") +
                         named("offsets") + named("connectivity") + "</Cells>"));
  ASSERT_TRUE(f.ok()) << f.error().message;
  const Cells& cells = *first_piece(*f).cells;
  EXPECT_EQ(cells.connectivity.name, "connectivity");
  EXPECT_EQ(cells.offsets.num_comp, 1u);  // of two "offsets" the later counts
  EXPECT_EQ(cells.types.name, "types");
  // Wraps the arrays in a Cells element of an otherwise empty piece.
  const auto cells_of = [](std::string_view arrays) { return in_piece("<Cells>" + std::string(arrays) + "</Cells>"); };
  // Does the same for a section whose name is given, so the four topology sections can share the
  // cases.
  const auto section = [](std::string_view name, std::string_view arrays) {
    return in_piece("<" + std::string(name) + ">" + std::string(arrays) + "</" + std::string(name) + ">");
  };
  // Names are compared with regard to case, so "Types" does not count as "types". An array with
  // another name ends the reading at once, before the unknown <x/> after it is looked at. Topology
  // sections accept two names and refuse "types", and Cells must have all three.
  expect_outcomes({
      {cells_of(named("connectivity") + named("offsets")), kCellsMessage},
      {cells_of(named("connectivity") + named("offsets") + named("Types")), kCellsMessage},
      {cells_of(named("connectivity") + named("bogus") + "<x/>"), kCellsMessage},
      {in_piece("<Cells Name='x'/>"), "unknown field `Name`, expected `DataArray`"},
      {cells_of("text"), "unknown field `$value`, expected `DataArray`"},
      {cells_of("<PDataArray/>"), "unknown field `PDataArray`, expected `DataArray`"},
      {section("Verts", ""), kTopoMessage},
      {section("Lines", named("connectivity") + named("offsets") + named("types")), kTopoMessage},
      {section("Polys", named("connectivity") + kArray), kTopoMessage},
      {section("Strips", named("offsets") + named("connectivity")), "ok"},
  });
}

// ---- point and cell data ------------------------------------------------------------------

TEST(XmlAttributeData, NamesAndArrays) {
  // The first child here is named Scalars, yet it is read as an array: in this place the name of
  // the element does not matter. Text and CDATA between arrays are passed over.
  auto f = read(in_piece("<PointData Other='&amp;' Scalars='s' Normals='' Vectors='s' TCoords='missing' x:Tensors='t'>"
                         "text<Scalars type='Int8' format='binary'/>" +
                         kArray + "<![CDATA[cdata]]>" + kArray + "</PointData><CellData/>"));
  ASSERT_TRUE(f.ok()) << f.error().message;
  const AttributeData& d = *first_piece(*f).point_data;
  EXPECT_EQ(d.scalars, "s");
  EXPECT_EQ(d.vectors, "s");
  // An empty name means that no array is marked, the same as leaving the attribute out.
  EXPECT_EQ(d.normals, std::nullopt);
  // The name is kept although no array carries it; the reader does not look it up.
  EXPECT_EQ(d.tcoords, "missing");
  // A prefixed attribute is a different key and is ignored, unlike a prefixed child of a piece.
  EXPECT_EQ(d.tensors, std::nullopt);
  ASSERT_EQ(d.data_array.size(), 3u);
  EXPECT_EQ(d.data_array[0].scalar_type, ScalarType::Int8);
  EXPECT_EQ(first_piece(*f).cell_data, AttributeData{});
  // A repeated name is an error even when the first one was empty and so set nothing. Text is
  // allowed between arrays but not after the last one. The value of an ignored attribute still has
  // its references resolved, so an unknown entity in it fails.
  expect_outcomes({
      {in_piece("<PointData Scalars='' Scalars='a'/>"), "duplicate field `Scalars`"},
      {in_piece("<CellData TCoords='a' TCoords='a'/>"), "duplicate field `TCoords`"},
      {in_piece("<PointData Other='&bogus;'/>"), "unknown entity `&bogus;`"},
      {in_piece("<PointData $value='x'/>"), "invalid type: string \"x\", expected a sequence"},
      {in_point_data(kArray + "text"), "Expecting End event"},
      {in_point_data("text"), "Expecting End event"},
      {in_point_data("<DataArray/>"), "missing field `type`"},
  });
  // The parallel form follows the same rules: text before an array is passed over, and an element
  // called Any is read as an array because of where it stands.
  auto parallel_data = read(in_parallel("<PCellData Scalars='a'>text<Any type='Float32' Name='n'/>" + kPArray +
                                        "</PCellData><Piece Source='p'/>"));
  ASSERT_TRUE(parallel_data.ok()) << parallel_data.error().message;
  const PUnstructured& pu = parallel(*parallel_data);
  // In the parallel record a section that the file leaves out stays unset.
  EXPECT_FALSE(pu.point_data.has_value());
  ASSERT_TRUE(pu.cell_data.has_value());
  EXPECT_EQ(pu.cell_data->scalars, "a");
  ASSERT_EQ(pu.cell_data->data_array.size(), 2u);
  EXPECT_EQ(pu.cell_data->data_array[0], (PDataArray{ScalarType::Float32, "n", 1}));
}

// ---- arrays -------------------------------------------------------------------------------

// The first array of the point data of a document holding `array` there.
common::Result<DataArray, DeError> array_of(std::string_view array) {
  auto f = read(in_point_data(array));
  // Passes the reader's error on, so the tests of arrays can compare its message directly.
  if (!f) return common::Err{f.error()};
  // The array is returned by value because f ends with this function. at(0) throws if the document
  // held no array.
  return first_piece(*f).point_data->data_array.at(0);
}

TEST(XmlDataArray, Attributes) {
  // An element closed in itself and one with an empty body must give equal arrays.
  for (const std::string doc :
       {"<DataArray type='Float32' format='ascii'/>", "<DataArray type='Float32' format='ascii'></DataArray>"}) {
    auto a = array_of(doc);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(*a, (DataArray{ScalarType::Float32, "", DataArrayFormat::Ascii, std::nullopt, 1, std::nullopt,
                             std::nullopt, {}}));
  }
  // "Format" is not "format", so it is ignored along with "extra". Zero components are accepted as
  // they stand. A range value too large for a double becomes infinity, where an integer that does
  // not fit is an error.
  auto full = array_of("<DataArray Format='x' type='UInt64' Name='a&amp;b' format='appended' offset='+12' "
                       "NumberOfComponents='0' RangeMin='-1.5e3' RangeMax='1e400' extra=''/>");
  ASSERT_TRUE(full.ok()) << full.error().message;
  EXPECT_EQ(full->scalar_type, ScalarType::UInt64);
  EXPECT_EQ(full->name, "a&b");
  EXPECT_EQ(full->format, DataArrayFormat::Appended);
  EXPECT_EQ(full->offset, 12u);
  EXPECT_EQ(full->num_comp, 0u);
  EXPECT_EQ(full->range_min, -1500.0);
  EXPECT_EQ(full->range_max, std::numeric_limits<double>::infinity());
  // For offset and the range an empty value means absent, while an empty NumberOfComponents is
  // refused in the table below.
  auto empties = array_of("<DataArray type='Int8' format='binary' offset='' RangeMin='' RangeMax='NaN' Name=\"'\"/>");
  ASSERT_TRUE(empties.ok());
  EXPECT_FALSE(empties->offset || empties->range_min);
  // NaN compares unequal to itself, so EXPECT_EQ could not check this value.
  EXPECT_TRUE(std::isnan(*empties->range_max));
  EXPECT_EQ(empties->name, "'");

  const auto arr = [](std::string_view attributes) {
    return in_point_data("<DataArray " + std::string(attributes) + "/>");
  };
  // Keys are taken from the attributes alone: a <type> child is content and leaves the type
  // missing, unlike in a PDataArray. The missing type is also reported before the mismatched
  // <x></y> that follows the array is read. Numbers take neither blanks nor character references,
  // not even &#51; for 3. An ignored attribute must still have valid references, and content must
  // be valid UTF-8.
  expect_outcomes({
      {arr(""), "missing field `type`"},
      {arr("format='ascii'"), "missing field `type`"},
      {arr("type='Int8'"), "missing field `format`"},
      {arr("type='Int8' FORMAT='ascii'"), "missing field `format`"},
      {arr("type='Int8' format='ASCII'"), "unknown variant `ASCII`, expected one of `appended`, `binary`, `ascii`"},
      {arr("type='int8' format='ascii'"), "unknown variant `int8`, expected " + kScalarNames},
      {arr("type='Int8' format='ascii' NumberOfComponents=''"), "cannot parse integer from empty string"},
      {arr("type='Int8' format='ascii' NumberOfComponents='&#51;'"), "invalid digit found in string"},
      {arr("type='Int8' format='ascii' offset='-1'"), "invalid digit found in string"},
      {arr("type='Int8' format='ascii' offset='4294967296'"), "number too large to fit in target type"},
      {arr("type='Int8' format='ascii' RangeMin=' 1'"), "invalid float literal"},
      {arr("type='Int8' format='ascii' RangeMin='1.0f'"), "invalid float literal"},
      {arr("type='Int8' format='ascii' RangeMax='&#49;'"), "invalid float literal"},
      {arr("Name='' type='Int8' format='ascii' Name='x'"), "duplicate field `Name`"},
      {arr("type='Int8' type='Int8' format='ascii'"), "duplicate field `type`"},
      {arr("type='Int8' format='ascii' offset='' offset=''"), "duplicate field `offset`"},
      {arr("type='Int8' format='ascii' $value='x'"), "invalid type: string \"x\", expected a sequence"},
      {arr("type='Int8' format='ascii' other='&bogus;'"), "unknown entity `&bogus;`"},
      {in_point_data("<DataArray format='ascii'><type>Int32</type></DataArray>"), "missing field `type`"},
      {in_point_data("<DataArray format='ascii'>1 2</DataArray><x></y>"), "missing field `type`"},
      {in_point_data("<DataArray type='Int8' format='ascii'>&bogus;</DataArray>"), "unknown entity `&bogus;`"},
      {in_point_data("<DataArray type='Int8' format='ascii'>\xff</DataArray>"), "text is not valid UTF-8"},
  });
}

TEST(XmlDataArray, Content) {
  // Prints the list of items, or the error, as one string that a case can compare in full.
  const auto items = [](std::string_view content) {
    auto a = array_of("<DataArray type='Int32' format='ascii'>" + std::string(content) + "</DataArray>");
    return a.ok() ? common::debug_string(a->data) : "error: " + a.error().message;
  };
  struct ContentCase {
    std::string content;
    std::string want;
  };
  // A comment or a child element splits the text into separate items, and a child becomes Meta
  // whatever its name. Plain text is trimmed at both ends, CDATA just at its end, so "  1 2  "
  // keeps its two leading blanks. A blank CDATA section still yields an item, an empty one. The
  // bytes C2 A0 and E2 80 83 are the no-break space and the em space, which are trimmed like
  // blanks.
  const ContentCase cases[] = {
      {"\n    1 2 3\n    4 5 6\n  ", "[Data(\"1 2 3\\n    4 5 6\")]"},
      {"1 2<InformationKey name='x'><Value index='0'>7</Value></InformationKey>3",
       "[Data(\"1 2\"), Meta { information_key: () }, Data(\"3\")]"},
      {"1<!-- c -->2", "[Data(\"1\"), Data(\"2\")]"},
      {"<![CDATA[  1 2  ]]>", "[Data(\"  1 2\")]"},
      {"<![CDATA[   ]]>", "[Data(\"\")]"},
      {"<![CDATA[&amp;]]>&amp;", "[Data(\"&amp;\"), Data(\"&\")]"},
      {"1 2\xC2\xA0\xE2\x80\x83", "[Data(\"1 2\")]"},
      {"<type>Int32</type>", "[Meta { information_key: () }]"},
      {"", "[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(items(c.content), c.want);
  }
}

// Read with ReadContents::Borrowed, texts without references and appended bytes are views of
// the document; a text with references is replaced into a copy.
TEST(XmlDataArray, BorrowedContentsAreViewsOfTheDocument) {
  // Three texts for three paths: plain text, whose trailing blank is cut by a shorter view, a
  // CDATA section, and a text with a reference. &#32; is a blank, so the value "4 5" stands
  // nowhere in the document.
  const std::string doc =
      "<VTKFile><PolyData><Piece><PointData>"
      "<DataArray type='Int32' format='ascii'>1 2 </DataArray>"
      "<DataArray type='Int32' format='ascii'><![CDATA[3]]></DataArray>"
      "<DataArray type='Int32' format='ascii'>4&#32;5</DataArray>"
      "</PointData></Piece></PolyData><AppendedData encoding='base64'>_abcd  </AppendedData></VTKFile>";
  // The borrowed result points into this vector, so it is declared outside the loop and outlives
  // each result.
  const std::vector<std::uint8_t> bytes(doc.begin(), doc.end());
  // Tells whether an address lies inside the document's bytes, which checks the is_borrowed flag
  // against where the data really is.
  const auto within = [&](const void* p) {
    const auto* c = static_cast<const std::uint8_t*>(p);
    return c >= bytes.data() && c < bytes.data() + bytes.size();
  };
  for (const ReadContents contents : {ReadContents::Copied, ReadContents::Borrowed}) {
    const bool borrowed = contents == ReadContents::Borrowed;
    SCOPED_TRACE(borrowed);
    const auto r = read_vtk_file(bytes, contents);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& arrays = std::get<data_set::PolyData>(r->data_set).record.pieces.at(0).point_data->data_array;
    ASSERT_EQ(arrays.size(), 3u);
    // The return type is spelled out as a reference. A deduced one would copy the held text, and
    // the address compared below would no longer be that of the record's own.
    const auto text = [&](std::size_t i) -> const Held<std::string>& {
      return std::get<data_item::Data>(arrays[i].data.at(0)).text;
    };
    EXPECT_EQ(text(0).view(), "1 2");
    EXPECT_EQ(text(1).view(), "3");
    EXPECT_EQ(text(2).view(), "4 5");
    EXPECT_EQ(text(0).is_borrowed(), borrowed);
    EXPECT_EQ(text(1).is_borrowed(), borrowed);
    // Resolving the reference needs storage of its own, so this text is a copy in both modes.
    EXPECT_FALSE(text(2).is_borrowed());
    EXPECT_EQ(within(text(0).view().data()), borrowed);
    const auto& appended = r->appended_data.value().data.bytes;
    EXPECT_EQ(std::string(appended.begin(), appended.end()), "abcd");
    EXPECT_EQ(appended.is_borrowed(), borrowed);
    EXPECT_EQ(within(appended.view().data()), borrowed);
  }
}

TEST(XmlPDataArray, Keys) {
  // Returns the first parallel array of a document that is otherwise valid, or the reader's error.
  // The array is taken by value because the file it came from ends here.
  const auto first = [](std::string_view array) -> common::Result<PDataArray, DeError> {
    auto f = read(in_parallel("<PPointData>" + std::string(array) + "</PPointData><Piece Source='p'/>"));
    if (!f) return common::Err{f.error()};
    return parallel(*f).point_data->data_array.at(0);
  };
  EXPECT_EQ(first("<PDataArray type='Int32'>text</PDataArray>").value(), (PDataArray{ScalarType::Int32, "", 1}));
  // Name and NumberOfComponents may also be children, with or without a prefix, and their text has
  // its references resolved. Unknown attributes and children are skipped, and the Name nested
  // inside Other does not count as a second one.
  EXPECT_EQ(first("<PDataArray type='Int8' format='x' $value='y'><Name>n&amp;m</Name><x:NumberOfComponents>3"
                  "</x:NumberOfComponents><Other><Name/></Other></PDataArray>")
                .value(),
            (PDataArray{ScalarType::Int8, "n&m", 3}));
  // Builds the same document as above but returns its text, for the table of messages.
  const auto parray = [](std::string_view array) {
    return in_parallel("<PPointData>" + std::string(array) + "</PPointData><Piece Source='p'/>");
  };
  // As at the root, a type given as a child is read by its tag name, hence the unknown variant
  // `type`. An attribute and a child with the same key are a repeat, and the repeat is reported
  // before the child's value is considered.
  expect_outcomes({
      {parray("<PDataArray Name='x'/>"), "missing field `type`"},
      {parray("<PDataArray><type>Int8</type></PDataArray>"), "unknown variant `type`, expected " + kScalarNames},
      {parray("<PDataArray type='Int8'><type>Int8</type></PDataArray>"), "duplicate field `type`"},
      {parray("<PDataArray type='Int8' Name='a'><Name>b</Name></PDataArray>"), "duplicate field `Name`"},
      {parray("<PDataArray type='Int8' NumberOfComponents=''/>"), "cannot parse integer from empty string"},
  });
}

// ---- parallel pieces, points and coordinates ----------------------------------------------

TEST(XmlParallel, PieceSources) {
  // Sources are kept letter for letter, including the blanks around " b c ", and an empty one is
  // accepted; references are resolved. The empty Extent means none. NumberOfPoints='x' is no key
  // of a parallel piece, so its bad value goes unnoticed, as do its children and text.
  auto f =
      read(in_parallel("<Piece Source='a.vtu'/><Piece Source=' b c ' Extent='0 1 2 3 4 5' NumberOfPoints='x'>"
                       "<PointData/>text</Piece><Piece Source='' Extent=''/><Piece><Source>d&amp;e</Source></Piece>"));
  ASSERT_TRUE(f.ok()) << f.error().message;
  const auto& pieces = parallel(*f).pieces;
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0], (PieceSource{std::nullopt, "a.vtu"}));
  EXPECT_EQ(pieces[1], (PieceSource{Extent{{0, 1, 2, 3, 4, 5}}, " b c "}));
  EXPECT_EQ(pieces[2], (PieceSource{std::nullopt, ""}));
  EXPECT_EQ(pieces[3], (PieceSource{std::nullopt, "d&e"}));
  // Unlike a serial piece, where the later key wins, a parallel piece refuses a repeated key, even
  // if the first was empty. Source must be present, although it may be empty.
  expect_outcomes({
      {in_parallel("<Piece Extent='' Extent='0 1 0 1 0 1' Source='a'/>"), "duplicate field `Extent`"},
      {in_parallel("<Piece Source='a'><Source>b</Source></Piece>"), "duplicate field `Source`"},
      {in_parallel("<Piece Extent='0 1 0 1 0 1'/>"), "missing field `Source`"},
      {in_parallel("<Piece Source='a' Extent='0 1'/>"),
       "invalid length 2, expected a space separated sequence of 6 integers"},
      {in_parallel("<Piece><Source><x/></Source></Piece>"), "Expecting Start event"},
      {in_parallel("<Piece Source='a' Other='&bogus;'/>"), "unknown entity `&bogus;`"},
  });
  // An element without text gives an empty string rather than a missing field.
  auto empty_source = read(in_parallel("<Piece><Source/></Piece>"));
  ASSERT_TRUE(empty_source.ok());
  EXPECT_EQ(parallel(*empty_source).pieces[0].source, "");
}

TEST(XmlParallel, PointsAndCoordinates) {
  // Puts the fragment inside PPoints; `attributes` must begin with a blank because it follows the
  // tag name directly.
  const auto points = [](std::string_view content, std::string_view attributes = "") {
    return "<VTKFile><PStructuredGrid GhostLevel='0' WholeExtent='0 0 0 0 0 0'><PPoints" + std::string(attributes) +
           ">" + std::string(content) + "</PPoints><Piece Source='p'/></PStructuredGrid></VTKFile>";
  };
  // The tag is left open on purpose: `content` begins inside it and has to bring its own ">". That
  // lets one parameter carry attributes as well as children, as in " Name='x'>".
  const auto coords = [](std::string_view content) {
    return "<VTKFile><PRectilinearGrid GhostLevel='0' WholeExtent='0 0 0 0 0 0'><PCoordinates" + std::string(content) +
           "</PCoordinates><Piece Source='p'/></PRectilinearGrid></VTKFile>";
  };
  // Reading stops after the third array. The fourth, the element with the wrong name and the text
  // are skipped without an error.
  auto three = read(coords("><PDataArray type='Int8'/><PDataArray type='Int16'/><PDataArray type='Int32'/>"
                           "<PDataArray type='Int64'/><DataArray/>text"));
  ASSERT_TRUE(three.ok()) << three.error().message;
  const auto& arrays = std::get<data_set::PRectilinearGrid>(three->data_set).record.coords.arrays;
  EXPECT_EQ(arrays[0].scalar_type, ScalarType::Int8);
  EXPECT_EQ(arrays[2].scalar_type, ScalarType::Int32);
  // PPoints passes over unknown attributes, text and other elements around its one array.
  // PCoordinates is strict until it has three: an attribute, an element or a text it does not know
  // is an error.
  expect_outcomes({
      {points(""), "missing field `PDataArray`"},
      {points(kPArray + kPArray), "duplicate field `PDataArray`"},
      {points("text<Other/>" + kPArray, " foo='1'"), "ok"},
      {points("", " PDataArray='x'"), "invalid type: string \"x\", expected struct PDataArray"},
      {coords(">"), "invalid length 0, expected an array of 3 PDataArrays"},
      {coords(">" + kPArray + kPArray), "invalid length 2, expected an array of 3 PDataArrays"},
      {coords(" Name='x'>"), "unknown field `Name`, expected `PDataArray`"},
      {coords("><DataArray/>"), "unknown field `DataArray`, expected `PDataArray`"},
      {coords(">" + kPArray + "text"), "unknown field `$value`, expected `PDataArray`"},
      {coords(" PDataArray='x'>"), "invalid type: string \"x\", expected struct PDataArray"},
  });
}

// ---- hostile input ------------------------------------------------------------------------

std::string nested(std::size_t depth, bool closed = true) {
  // Repeats the open tag `depth` times: nested(2) is "<x><x></x></x>", and with closed = false it
  // is "<x><x>".
  std::string s;
  for (std::size_t i = 0; i < depth; ++i) s += "<x>";
  if (closed) {
    for (std::size_t i = 0; i < depth; ++i) s += "</x>";
  }
  return s;
}

TEST(XmlHostile, DeepNestingIsSkippedWithoutRecursion) {
  // Deep enough that a reader spending one nested call on each level would risk running out of
  // stack.
  constexpr std::size_t kDepth = 100000;
  // Covers the places where unknown content is skipped: beside the pieces, inside an array and
  // inside a parallel piece. In the unclosed case the message names FieldData, the element being
  // skipped, and not the innermost <x>; it starts at byte 35, after 9, 18 and 8 bytes of tags. At
  // the root the first <x> is refused before its depth matters.
  expect_outcomes({
      {in_data_set("<Piece/><FieldData>" + nested(kDepth) + "</FieldData>"), "ok"},
      {in_point_data("<DataArray type='Int8' format='ascii'>" + nested(kDepth) + "</DataArray>"), "ok"},
      {in_parallel("<Piece Source='a'>" + nested(kDepth) + "</Piece>"), "ok"},
      {"<VTKFile><UnstructuredGrid><Piece/><FieldData>" + nested(kDepth, false),
       "unexpected end of input: element `<FieldData>` opened at byte 35 is not closed"},
      {"<VTKFile>" + nested(kDepth) + "</VTKFile>", "unknown field `x`, expected " + kRootNames},
  });
}

TEST(XmlHostile, CountsDoNotSizeAnything) {
  // Each number is 4294967295, the largest that 32 bits hold. Storage reserved from the counts
  // would run to gigabytes for a document of a few hundred bytes.
  auto f = read(in_data_set("<Piece NumberOfPoints='4294967295' NumberOfCells='4294967295'><Points><DataArray "
                            "type='Float32' format='ascii' NumberOfComponents='4294967295' offset='4294967295'/>"
                            "</Points></Piece>"));
  ASSERT_TRUE(f.ok());
  // The value comes through unchanged, neither clamped nor checked against the empty array.
  EXPECT_EQ(first_piece(*f).points->data.num_comp, 4294967295u);
}

}  // namespace
}  // namespace skelda::xml
