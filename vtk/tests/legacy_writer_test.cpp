/*
 * Builds small models in memory, runs them through the legacy writer and compares the result with
 * exact bytes or exact error strings. Most tests wrap a data set with model_of, then call written
 * for the bytes or write_error for the message; the later tests also call the attribute, block,
 * name and number writers directly. Expected files are put together from header text and be(...)
 * values, so a changed space, line break or count fails a test. Two tests also feed the output to
 * the legacy parser, and one saves a piece to a temporary directory and has the writer load it
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "legacy_test_util.hpp"
#include "testsupport/src/support.hpp"
#include "vtk/src/legacy/read/reader.hpp"
#include "vtk/src/legacy/write/writer.hpp"
#include "vtk/src/save/export.hpp"

namespace skelda::writer {
namespace {

using parser::testing::be;
using namespace std::string_literals;

// A failed write is recorded as a test failure with the error's text, but the function still
// returns the bytes written so far, so the caller's own comparison runs as well.
std::string written(Vtk vtk) {
  std::vector<std::uint8_t> out;
  auto r = write_legacy(out, std::move(vtk));
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().to_string());
  return std::string(out.begin(), out.end());
}

// Success comes back as "ok" and not as an empty string, so a write that wrongly succeeds shows up
// plainly when compared with an expected message.
std::string write_error(Vtk vtk) {
  std::vector<std::uint8_t> out;
  auto r = write_legacy(out, std::move(vtk));
  return r.ok() ? "ok" : r.error().to_string();
}

// The expected headers in the tests rely on these defaults: version 4.2, the title "title" and
// big-endian blocks. The file path is left unset, so a piece that refers to another file has no
// directory to be looked up in.
Vtk model_of(model::DataSet data, Version version = {4, 2}, ByteOrder order = ByteOrder::BigEndian) {
  return Vtk{version, "title", order, std::move(data), std::nullopt};
}

// The nine doubles are three points, which is why the expected output says "POINTS 3 double". The
// cells are left to the caller so that both ways of holding them can be tried on the same
// geometry.
model::DataSet triangle(CellVertices cells, Attributes data = {}) {
  PolyDataPiece piece;
  piece.points = DataBuffer(std::vector<double>{0, 0, 0, 1, 0, 0, 0, 1, 0});
  piece.polys = std::move(cells);
  piece.data = std::move(data);
  return model::DataSet::from_piece(std::move(piece));
}

TEST(LegacyWriter, ExactBytesOfOneTriangle) {
  std::string points;
  for (double v : {0., 0., 0., 1., 0., 0., 0., 1., 0.}) points += be(v);
  // "POLYGONS 1 4" means one cell and four words: the cell's length 3, then its three point
  // indices. The empty POINT_DATA and CELL_DATA sections are written with their counts even though
  // there are no arrays.
  const std::string expected = "# vtk DataFile Version 0.1\ntitle\nBINARY\n\nDATASET POLYDATA\nPOINTS 3 double\n" +
                               points + "\n\nPOLYGONS 1 4\n" + be(3u) + be(0u) + be(1u) + be(2u) +
                               "\n\nPOINT_DATA 3\n\nCELL_DATA 1\n\n";
  // The legacy form is a cell count and one flat list in which each cell's length comes before its
  // indices, so {3, 0, 1, 2} goes out word for word.
  EXPECT_EQ(written(model_of(triangle(LegacyCellVertices{1, {3, 0, 1, 2}}), {0, 1})), expected);
  // The same cells held as connectivity and offsets give the same bytes.
  EXPECT_EQ(written(model_of(triangle(XmlCellVertices{{0, 1, 2}, {3}}), {0, 1})), expected);
}

TEST(LegacyWriter, ExactBytesOfAnUnstructuredGridWithAttributes) {
  UnstructuredGridPiece piece;
  piece.points = DataBuffer(std::vector<float>{1, 2, 3});
  piece.cells = model::Cells{LegacyCellVertices{1, {1, 0}}, {model::CellType::Vertex}};
  // Two names need escaping here: the space in the array name becomes %20, and the percent sign in
  // the table name becomes %25. Without the second, a reader that decodes escapes could not tell a
  // literal percent sign from the start of one.
  piece.data.point.push_back(
      model::DataArray{"with space", element_kind::Scalars{1, "my%table"}, DataBuffer(std::vector<float>{0.5f})});
  // Colours held as floats are written as one byte per component. 0 gives 00, 0.5 gives 0.5 * 255
  // = 127.5 rounded to 80 hex, 1 gives ff, and 2 is clamped to 1 and gives ff too. The four values
  // make one colour, hence "lut 1".
  piece.data.point.push_back(model::DataArray{"lut", element_kind::LookupTable{}, DataBuffer(std::vector<float>{0, 0.5f, 1, 2})});
  // The low end is clamped as well: -1 is written as 00.
  piece.data.cell.push_back(model::DataArray{"rgb", element_kind::ColorScalars{3}, DataBuffer(std::vector<float>{0, 1, -1})});
  // A one-component generic array is written as SCALARS with the default table. Its single bit
  // lands in the highest bit of a byte, giving 80 hex.
  piece.data.cell.push_back(model::DataArray{"bits", element_kind::Generic{1}, DataBuffer(std::vector<Bit>{Bit{1}})});
  // The literals with colour bytes carry the s suffix because they contain zero bytes. As plain C
  // strings they would end at the first zero and the expected text would be too short.
  const std::string expected =
      "# vtk DataFile Version 4.2\ntitle\nBINARY\n\nDATASET UNSTRUCTURED_GRID\nPOINTS 1 float\n" + be(1.0f) + be(2.0f) +
      be(3.0f) + "\n\nCELLS 1 2\n" + be(1u) + be(0u) + "\n\nCELL_TYPES 1\n" + be(1u) + "\n" +
      "\nPOINT_DATA 1\n\nSCALARS with%20space float 1\nLOOKUP_TABLE my%25table\n" + be(0.5f) + "\n" +
      "\nLOOKUP_TABLE lut 1\n\x00\x80\xff\xff\n"s +  //
      "\nCELL_DATA 1\n\nCOLOR_SCALARS rgb 3\n\x00\xff\x00\n"s + "\nSCALARS bits bit 1\nLOOKUP_TABLE default\n\x80\n"s +
      "\n";
  EXPECT_EQ(written(model_of(model::DataSet::from_piece(std::move(piece)))), expected);
}

TEST(LegacyWriter, ByteOrderChangesOnlyTheBlocks) {
  const auto ugrid = [](ByteOrder order) {
    UnstructuredGridPiece piece;
    piece.points = DataBuffer(std::vector<float>{1, 2, 3});
    piece.cells = model::Cells{LegacyCellVertices{1, {1, 0}}, {model::CellType::Vertex}};
    // -2 is FF FE in big-endian and FE FF in little-endian, so a block written in the wrong order
    // cannot pass unnoticed, as it would with a value such as 0 or -1.
    piece.data.point.push_back(model::DataArray{"s", element_kind::Scalars{1, std::nullopt}, DataBuffer(std::vector<std::int16_t>{-2})});
    return model_of(model::DataSet::from_piece(std::move(piece)), {4, 2}, order);
  };
  // Not const, because the flips below edit this string in place until it should equal the
  // big-endian one.
  std::string little = written(ugrid(ByteOrder::LittleEndian));
  const std::string big = written(ugrid(ByteOrder::BigEndian));
  ASSERT_EQ(little.size(), big.size());
  EXPECT_NE(little, big);
  // Reversing each value of the little-endian blocks gives the big-endian file.
  const auto flip = [&](std::string_view after, std::size_t width, std::size_t count) {
    // The block starts right after its header text, so the search string has to include the line
    // break that ends the header.
    std::size_t at = little.find(after) + after.size();
    for (std::size_t i = 0; i < count; ++i, at += width) std::reverse(little.begin() + at, little.begin() + at + width);
  };
  // Width and count follow the type of each block: three 4-byte floats, two 4-byte cell words, one
  // 4-byte cell type and one 2-byte scalar. Text outside these ranges is left alone, so the final
  // comparison also proves that the headers do not depend on the byte order.
  flip("POINTS 1 float\n", 4, 3);
  flip("CELLS 1 2\n", 4, 2);
  flip("CELL_TYPES 1\n", 4, 1);
  flip("LOOKUP_TABLE default\n", 2, 1);
  EXPECT_EQ(little, big);
}

TEST(LegacyWriter, StructuredKinds) {
  // Image data: no points; ASPECT_RATIO before version 2; counts from the extent.
  model::data_set::ImageData image;
  // Three points along each axis make 3 * 3 * 3 = 27 points and 2 * 2 * 2 = 8 cells, the counts
  // expected in the data sections below.
  image.extent = model::ExtentDims{{3, 3, 3}};
  image.origin = {0.5f, -1, 1e20f};
  // These values test number formatting: a small one that must not use an exponent, a negative
  // zero that keeps its sign, and one close to the largest float, written out with all its digits.
  image.spacing = {1e-6f, -0.0f, 3e38f};
  image.pieces.emplace_back(ImageDataPiece{image.extent, {}});
  const std::string tail =
      "DATASET STRUCTURED_POINTS\nDIMENSIONS 3 3 3\nORIGIN 0.5 -1 100000000000000000000\n";
  EXPECT_EQ(written(model_of(image, {1, 0})),
            "# vtk DataFile Version 1.0\ntitle\nBINARY\n\n" + tail +
                "ASPECT_RATIO 0.000001 -0 300000000000000000000000000000000000000\n\nPOINT_DATA 27\n\nCELL_DATA 8\n\n");
  EXPECT_EQ(written(model_of(image, {2, 0})), "# vtk DataFile Version 2.0\ntitle\nBINARY\n\n" + tail +
                                                  "SPACING 0.000001 -0 300000000000000000000000000000000000000\n"
                                                  "\nPOINT_DATA 27\n\nCELL_DATA 8\n\n");
  // An origin or spacing that is no number has no text the reader takes.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // NaN and both infinities are tried, in different components, so a check of the first component
  // alone would not be enough to pass.
  const struct {
    std::array<float, 3> origin, spacing;
    const char* error;
  } not_numbers[] = {
      {{0, std::nanf(""), 0}, {1, 1, 1}, "Data set: Structured points: Origin"},
      {{-kInf, 0, 0}, {1, 1, 1}, "Data set: Structured points: Origin"},
      {{0, 0, 0}, {1, 1, kInf}, "Data set: Structured points: Spacing: Header"},
      {{0, 0, 0}, {std::nanf(""), 1, 1}, "Data set: Structured points: Spacing: Header"},
  };
  for (const auto& c : not_numbers) {
    model::data_set::ImageData bad = image;
    bad.origin = c.origin;
    bad.spacing = c.spacing;
    EXPECT_EQ(write_error(model_of(bad)), c.error);
    // The keyword for spacing differs before version 2, but the refusal and its message must be
    // the same.
    EXPECT_EQ(write_error(model_of(bad, {1, 0})), c.error);
  }

  // Structured grid: the points must match the dimensions.
  const auto sgrid = [](std::size_t points) {
    // Three floats per point. Dimensions 3 x 3 x 2 need 18 points and give 2 * 2 * 1 = 4 cells, so
    // 18 is accepted below and 17 is refused.
    StructuredGridPiece piece{model::ExtentDims{{3, 3, 2}}, DataBuffer(std::vector<float>(3 * points)), {}};
    return model_of(model::DataSet::from_piece(std::move(piece)));
  };
  EXPECT_NE(written(sgrid(18)).find("\nPOINT_DATA 18\n\nCELL_DATA 4\n"), std::string::npos);
  EXPECT_EQ(write_error(sgrid(17)), "Data set: Structured grid: Points: Sizes");

  // Rectilinear grid: one coordinate per point along each axis, as DIMENSIONS says.
  const auto rgrid = [](std::array<std::uint32_t, 3> dims) {
    // The coordinate arrays stay at 3, 2 and 1 values whatever dimensions are passed in, so a
    // mismatch is made by changing the dimensions alone.
    RectilinearGridPiece rect{model::ExtentDims{dims},
                              {DataBuffer(std::vector<float>{0, 1, 2}), DataBuffer(std::vector<double>{0, 1}),
                               DataBuffer(std::vector<float>{0})},
                              {}};
    return model_of(model::DataSet::from_piece(std::move(rect)));
  };
  const std::string r = written(rgrid({3, 2, 1}));
  // Each axis keeps its own number type: X is written as float and Y as double.
  EXPECT_NE(r.find("DIMENSIONS 3 2 1\nX_COORDINATES 3 float\n"), std::string::npos);
  EXPECT_NE(r.find("\nY_COORDINATES 2 double\n"), std::string::npos);
  EXPECT_NE(r.find("\nPOINT_DATA 6\n\nCELL_DATA 2\n"), std::string::npos);  // flat: 2 x 1 pixels
  // With 9 x 9 x 9 all three axes are wrong and X is the one reported. With 3 x 2 x 2 the X and Y
  // arrays fit, so the check has to reach Z, which has one coordinate where two are needed.
  EXPECT_EQ(write_error(rgrid({9, 9, 9})), "Data set: Rectilinear grid: X coords: Sizes");
  EXPECT_EQ(write_error(rgrid({3, 2, 2})), "Data set: Rectilinear grid: Z coords: Sizes");

  // Dimensions a legacy count cannot hold, or counts beyond 64 bits, are refused, never wrapped.
  const model::Extent widest = model::ExtentRanges{{model::IndexRange{INT32_MIN, INT32_MAX}, {}, {}}};
  model::data_set::ImageData wide = image;
  wide.extent = widest;
  wide.pieces.front() = ImageDataPiece{widest, {}};
  EXPECT_EQ(write_error(model_of(wide)), "Data set: Structured points: Dimensions");
  // Here each dimension fits in 32 bits, but the product is 2^(22 + 21 + 21) = 2^64, which would
  // wrap to 0 in a 64-bit point count.
  wide.extent = model::ExtentDims{{1u << 22, 1u << 21, 1u << 21}};
  EXPECT_EQ(write_error(model_of(wide)), "Data set: Structured points: Dimensions");
  StructuredGridPiece huge{widest, {}, {}};
  EXPECT_EQ(write_error(model_of(model::DataSet::from_piece(std::move(huge)))), "Data set: Structured grid: Dimensions");
}

TEST(LegacyWriter, CellCounts) {
  // Connectivity after the last offset is dropped, and the counts follow the written list.
  const std::string xml = written(model_of(triangle(XmlCellVertices{{0, 1, 2, 7, 7}, {3}})));
  EXPECT_NE(xml.find("POLYGONS 1 4\n" + be(3u) + be(0u) + be(1u) + be(2u) + "\n"), std::string::npos);
  // 4294967296 is 2^32. Cell indices are written as 32-bit words, so cutting it down would
  // silently turn it into point 0.
  EXPECT_EQ(write_error(model_of(triangle(XmlCellVertices{{0, 1, 4294967296ull}, {3}}))),
            "Data set: Poly data: Cells: Data: None");

  // Poly data without cells; poly-data cell counts add up over the sections.
  PolyDataPiece poly;
  poly.points = DataBuffer(std::vector<float>{0, 0, 0});
  // CELL_DATA is still written, with a count of 0, when there are no cells.
  EXPECT_NE(written(model_of(model::DataSet::from_piece(poly))).find("\n\n\nPOINT_DATA 1\n\nCELL_DATA 0\n"),
            std::string::npos);
  poly.verts = LegacyCellVertices{1, {1, 0}};
  // Offsets 3 and 6 make two strips of three indices each. The legacy list also needs a length per
  // strip, so the header says 2 cells and 2 + 6 = 8 words. With the single vertex cell above, the
  // piece has 1 + 2 = 3 cells.
  poly.strips = XmlCellVertices{{0, 0, 0, 0, 0, 0}, {3, 6}};
  const std::string both = written(model_of(model::DataSet::from_piece(poly)));
  EXPECT_NE(both.find("VERTICES 1 2\n"), std::string::npos);
  EXPECT_NE(both.find("TRIANGLE_STRIPS 2 8\n"), std::string::npos);
  EXPECT_NE(both.find("\nCELL_DATA 3\n"), std::string::npos);

  // Every data array holds one tuple per point or cell of its section, or the file would be
  // misread after it.
  struct Misfit {
    const char* what;
    model::Attribute array;
    // True puts the array in the cell data, where three tuples are needed; false puts it in the
    // point data, where one is needed.
    bool cell;
    // Null means that the write has to succeed.
    const char* error;
  };
  // The sizes are chosen against one point and three cells. Ten values at five per tuple, for
  // instance, are two whole tuples and still fail, since the section has a single point. The first
  // entry is the control that shows a fitting array passing.
  const Misfit misfits[] = {
      {"3 cell scalars for 3 cells", model::DataArray{"s", element_kind::Scalars{1, std::nullopt}, DataBuffer(std::vector<int>(3))}, true, nullptr},
      {"2 cell scalars for 3 cells", model::DataArray{"s", element_kind::Scalars{1, std::nullopt}, DataBuffer(std::vector<int>(2))}, true, "Attribute: Scalars: Sizes"},
      {"2 values of point vectors", model::DataArray{"v", element_kind::Vectors{}, DataBuffer(std::vector<float>(2))}, false, "Attribute: Vectors: Sizes"},
      {"a long generic array of 2 tuples for 1 point", model::DataArray{"g", element_kind::Generic{5}, DataBuffer(std::vector<float>(10))}, false, "Attribute: Field array: Sizes"},
      // Nor can it hold an empty name, which would shift every word after it.
      {"unnamed scalars", model::DataArray{"", element_kind::Scalars{1, std::nullopt}, DataBuffer(std::vector<int>(3))}, true, "Attribute: Scalars: Header"},
      {"an unnamed lookup table", model::DataArray{"s", element_kind::Scalars{1, ""}, DataBuffer(std::vector<int>(3))}, true, "Attribute: Scalars: Header"},
      {"an unnamed field", model::Field{"", {FieldArray{"a", 1, DataBuffer(std::vector<int>(3))}}}, true, "Attribute: Field: Header"},
      {"an unnamed field array", model::Field{"f", {FieldArray{"", 1, DataBuffer(std::vector<int>(3))}}}, true, "Attribute: Field array: Header"},
      // Lookup tables and field arrays have no count line of the section, but must hold whole
      // colours and tuples.
      {"a lookup table of 6 values", model::DataArray{"l", element_kind::LookupTable{}, DataBuffer(std::vector<float>(6))}, false, "Attribute: Lookup table: Sizes"},
      {"a field array of 3 values in pairs", model::Field{"f", {FieldArray{"a", 2, DataBuffer(std::vector<int>(3))}}}, true, "Attribute: Field array: Sizes"},
  };
  for (const Misfit& m : misfits) {
    SCOPED_TRACE(m.what);
    // Each case starts from a fresh copy of the poly data, so no array from an earlier case is
    // left in it.
    PolyDataPiece with = poly;
    (m.cell ? with.data.cell : with.data.point).push_back(m.array);
    const Vtk vtk = model_of(model::DataSet::from_piece(std::move(with)));
    if (m.error) {
      EXPECT_EQ(write_error(vtk), m.error);
    } else {
      EXPECT_NE(written(vtk).find("\nCELL_DATA 3\n\nSCALARS s int 1\n"), std::string::npos);
    }
  }

  // The cell-type list is written whole; the CELL_DATA count is the number of cells.
  UnstructuredGridPiece grid{DataBuffer(std::vector<float>{0, 0, 0}), {LegacyCellVertices{2, {1, 0, 1, 0}}, {model::CellType::Vertex}}, {}};
  // The grid has two cells but a single cell type. The two counts therefore differ in the file,
  // and CELL_DATA has to follow the cells.
  const std::string g = written(model_of(model::DataSet::from_piece(std::move(grid))));
  EXPECT_NE(g.find("\nCELLS 2 4\n"), std::string::npos);
  EXPECT_NE(g.find("\nCELL_TYPES 1\n"), std::string::npos);
  EXPECT_NE(g.find("\nCELL_DATA 2\n"), std::string::npos);
}

// The title is one line the reader gives back as it is: no line break, and UTF-8.
TEST(LegacyWriter, Titles) {
  // The byte FF never occurs in valid UTF-8. The other titles hold a line feed or a carriage
  // return, alone, in the middle or at the end.
  for (const char* title : {"a\nb", "a\rb", "trailing\r", "\n", "\xFF"}) {
    SCOPED_TRACE(title);
    // A field without arrays is about the smallest data set there is, so the title decides the
    // outcome.
    Vtk vtk = model_of(model::Field{"f", {}});
    vtk.title = title;
    std::vector<std::uint8_t> out;
    const auto r = write_legacy(out, std::move(vtk));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().to_string(), "Header: Title");
    // The title is checked before anything is written, so the output buffer is still empty after
    // the failure.
    EXPECT_TRUE(out.empty());
  }
  // An empty title and a tab are accepted, as is a character of two UTF-8 bytes.
  for (const char* title : {"", "a\tb", "x y \xC3\xA9"}) {
    SCOPED_TRACE(title);
    Vtk vtk = model_of(model::Field{"f", {}});
    vtk.title = title;
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(write_legacy(out, std::move(vtk)).ok());
    const auto back = parser::parse_legacy(out);
    ASSERT_TRUE(back.is_done());
    EXPECT_EQ(back.done().value.title, title);
  }
}

TEST(LegacyWriter, Pieces) {
  const std::string header = "# vtk DataFile Version 4.2\ntitle\nBINARY\n\n";
  EXPECT_EQ(write_error(model_of(model::data_set::PolyData{})), "Data set: Missing piece data");
  model::data_set::PolyData source;
  // The piece names a file, but the model has no path of its own, so the reference cannot be
  // resolved and counts as missing.
  source.pieces.emplace_back(model::piece::Source{"piece.vtp", std::nullopt});
  EXPECT_EQ(write_error(model_of(source)), "Data set: Missing piece data");
  model::data_set::PolyData other;
  // The loaded data set is image data inside a poly data model, so its pieces are of the wrong
  // kind.
  other.pieces.emplace_back(model::piece::Loaded{common::Box<model::DataSet>(model::data_set::ImageData{})});
  EXPECT_EQ(write_error(model_of(other)), "Data set: Piece data mismatch");

  // A loaded data set of the same kind gives its first piece; later pieces are not written.
  const model::DataSet one = triangle(LegacyCellVertices{1, {3, 0, 1, 2}});
  model::data_set::PolyData loaded;
  loaded.pieces.emplace_back(model::piece::Loaded{common::Box<model::DataSet>(one)});
  // This second piece has no cells, unlike the first, so output taken from it would differ from
  // the expected bytes.
  loaded.pieces.emplace_back(std::get<model::data_set::PolyData>(triangle(LegacyCellVertices{})).pieces.front());
  EXPECT_EQ(written(model_of(loaded)), written(model_of(one)));

  // A piece kept in another file is read from it, relative to the model's file path.
  const testsupport::TempDir dir;
  // The piece is saved through the general export and read back while writing. Its points and
  // cells must survive that trip closely enough to give the same legacy bytes as the model in
  // memory.
  ASSERT_TRUE(export_file(model_of(one), dir.path() / "piece.vtp").ok());
  Vtk referencing = model_of(source);
  // The test never creates whole.pvtp; the path just supplies the directory in which piece.vtp is
  // found.
  referencing.file_path = (dir.path() / "whole.pvtp").string();
  EXPECT_EQ(written(std::move(referencing)), written(model_of(one)));

  // Only the header is written before a missing piece fails the write.
  std::vector<std::uint8_t> out;
  EXPECT_FALSE(write_legacy(out, model_of(model::data_set::UnstructuredGrid{})).ok());
  // Unlike a bad title, a missing piece is found after the header has gone out, so a caller must
  // not take a failed write to mean an untouched buffer.
  EXPECT_EQ(std::string(out.begin(), out.end()), header);
}

TEST(LegacyWriter, FieldsAndGenericArrays) {
  // Writes one attribute with no file around it and returns either its bytes or its error text.
  // Messages from this route start with "Attribute:", while those for a whole file start with
  // "Data set:" in the checks below.
  const auto attribute = [](model::Attribute a) {
    std::vector<std::uint8_t> out;
    auto r = write_attribute(out, std::move(a), ByteOrder::BigEndian);
    return r.ok() ? std::string(out.begin(), out.end()) : r.error().to_string();
  };
  const auto generic = [](std::uint32_t n, std::size_t values) {
    return model::DataArray{"g", element_kind::Generic{n}, DataBuffer(std::vector<std::uint8_t>(values, 7))};
  };
  // The component count picks the form of a generic array: 4 is written as SCALARS, 3 as VECTORS,
  // and 6 as a FIELD with a single array, whose 12 values make 12 / 6 = 2 tuples.
  EXPECT_EQ(attribute(generic(4, 4)), "SCALARS g unsigned_char 4\nLOOKUP_TABLE default\n\x07\x07\x07\x07\n");
  EXPECT_EQ(attribute(generic(3, 3)), "VECTORS g unsigned_char\n\x07\x07\x07\n");
  EXPECT_EQ(attribute(generic(6, 12)), "FIELD Skelda_auxiliary 1\ng 6 2 unsigned_char\n" + std::string(12, '\x07') + "\n");
  // With zero components there is no tuple count to work out, so the array is refused even though
  // it is empty.
  EXPECT_EQ(attribute(generic(0, 0)), "Attribute: Field array: Header");
  // An empty buffer still gives a full header with its type name, followed by the line break that
  // ends the block.
  EXPECT_EQ(attribute(model::DataArray{"t", element_kind::TCoords{2}, DataBuffer(std::vector<float>{})}),
            "TEXTURE_COORDINATES t 2 float\n\n");
  EXPECT_EQ(attribute(model::DataArray{"n", element_kind::Normals{}, DataBuffer(std::vector<double>{})}), "NORMALS n double\n\n");
  EXPECT_EQ(attribute(model::DataArray{"t", element_kind::Tensors{}, DataBuffer(std::vector<std::int64_t>{})}),
            "TENSORS t long\n\n");
  EXPECT_EQ(attribute(model::DataArray{"l", element_kind::LookupTable{}, DataBuffer(std::vector<float>(8, 1.0f))}),
            "LOOKUP_TABLE l 2\n" + std::string(8, '\xff') + "\n");
  // The header of a field array gives name, components, tuples and type in that order: four values
  // in pairs are "2 2". The quote in the name becomes %22.
  EXPECT_EQ(attribute(model::Field{"my field", {FieldArray{"a\"b", 2, DataBuffer(std::vector<std::int32_t>{1, 2, 3, 4})}}}),
            "FIELD my%20field 1\na%22b 2 2 int\n" + be(1) + be(2) + be(3) + be(4) + "\n");
  // Values that are not whole colours or tuples would be read short, and every item after them
  // misread or lost.
  EXPECT_EQ(attribute(model::DataArray{"l", element_kind::LookupTable{}, DataBuffer(std::vector<float>(10, 1.0f))}),
            "Attribute: Lookup table: Sizes");
  EXPECT_EQ(attribute(model::Field{"my field", {FieldArray{"a\"b", 2, DataBuffer(std::vector<std::int32_t>{1, 2, 3})}}}),
            "Attribute: Field array: Sizes");

  // A field data set is its FIELD block alone.
  const model::DataSet field = model::Field{"f", {FieldArray{"a", 1, DataBuffer(std::vector<double>{0.5})}}};
  EXPECT_EQ(written(model_of(field)), "# vtk DataFile Version 4.2\ntitle\nBINARY\n\nFIELD f 1\na 1 1 double\n" + be(0.5) + "\n\n");
  EXPECT_EQ(write_error(model_of(model::Field{"f", {FieldArray{"a", 0, DataBuffer()}}})), "Data set: Field array: Header");
  EXPECT_EQ(write_error(model_of(model::Field{"f", {FieldArray{"a", 2, DataBuffer(std::vector<double>{1, 2, 3})}}})),
            "Data set: Field array: Sizes");
  // Its names are tokens of at least one byte too, as the reader needs them.
  EXPECT_EQ(write_error(model_of(model::Field{"", {FieldArray{"a", 1, DataBuffer(std::vector<double>{0.5})}}})),
            "Data set: Field data header");
  EXPECT_EQ(write_error(model_of(model::Field{"f", {FieldArray{"", 1, DataBuffer(std::vector<double>{0.5})}}})),
            "Data set: Field array: Header");
  // Both fields are empty of values, so no size check can catch them. The test accepts a refusal
  // or a file the parser reads, and fails on a file that is written but cannot be read.
  for (const model::DataSet& unnamed :
       {model::DataSet(model::Field{"", {}}), model::DataSet(model::Field{"f", {FieldArray{"", 1, DataBuffer()}}})}) {
    std::vector<std::uint8_t> out;
    const bool wrote = write_legacy(out, model_of(unnamed)).ok();
    EXPECT_TRUE(!wrote || parser::parse_legacy(out).is_done()) << "written but not read back";
  }
}

TEST(LegacyWriter, BlocksNamesAndNumbers) {
  const auto block = [](DataBuffer b) {
    std::vector<std::uint8_t> out;
    write_data_buffer(out, std::move(b), ByteOrder::BigEndian);
    return std::string(out.begin(), out.end());
  };
  // Bits fill each byte from the highest down and the rest is padded with zeros: 1, 0, 2, 0, 1
  // gives 10101000, or A8 hex. The 2 counts as a set bit.
  EXPECT_EQ(block(DataBuffer(std::vector<Bit>{Bit{1}, Bit{0}, Bit{2}, Bit{0}, Bit{1}})), "\xA8\n");
  // Nine bits need a second byte, which holds the ninth in its highest position.
  EXPECT_EQ(block(DataBuffer(std::vector<Bit>(9, Bit{1}))), "\xFF\x80\n");
  EXPECT_EQ(block(DataBuffer(std::vector<Bit>{})), "\n");
  EXPECT_EQ(block(DataBuffer(std::vector<std::uint16_t>{258})), "\x01\x02\n");

  struct Name {
    std::string_view in, out;
  };
  // Encoding works byte by byte, so the two-byte letter turns into two escapes. The pair "~!"
  // marks the edges of what stays as it is: "!" comes right after the space in ASCII, and "~" is
  // the last printable character.
  for (const Name& n : {Name{"plain_Name-1.0", "plain_Name-1.0"}, Name{"with space", "with%20space"},
                        Name{"100%", "100%25"}, Name{"\"q\"", "%22q%22"}, Name{"tab\there", "tab%09here"},
                        Name{"caf\xC3\xA9", "caf%C3%A9"}, Name{"~!", "~!"}}) {
    EXPECT_EQ(encode_name(n.in), n.out);
  }

  struct Float {
    float in;
    std::string_view out;
  };
  // Numbers are written without an exponent and with the fewest digits that still give the same
  // float. 1.5e-45f is stored as the smallest positive float, about 1.4e-45, for which the single
  // digit 1 is enough. NaN and infinity do get a text here; refusing them is left to the code that
  // writes origin and spacing.
  for (const Float& f : {Float{1.0f, "1"}, Float{0.1f, "0.1"}, Float{1e-6f, "0.000001"}, Float{-2.5f, "-2.5"},
                         Float{1e20f, "100000000000000000000"}, Float{123456.7f, "123456.7"}, Float{-0.0f, "-0"},
                         Float{0.0f, "0"}, Float{1.5e-45f, "0.000000000000000000000000000000000000000000001"},
                         Float{std::nanf(""), "NaN"}, Float{-std::numeric_limits<float>::infinity(), "-inf"}}) {
    EXPECT_EQ(positional_float(f.in), f.out);
  }
}

TEST(LegacyWriter, WrittenFilesReadBack) {
  UnstructuredGridPiece piece;
  piece.points = DataBuffer(std::vector<double>{0, 0, 0, 1, 0, 0, 0, 1, 0});
  piece.cells = model::Cells{LegacyCellVertices{1, {3, 0, 1, 2}}, {model::CellType::Triangle}};
  // Two components for three points take six values. The table name has to match the lookup table
  // added next, and its percent sign must survive escaping and decoding in both places.
  piece.data.point.push_back(model::DataArray{"a b", element_kind::Scalars{2, "t%1"}, DataBuffer(std::vector<std::int8_t>{-1, 0, 1, 2, 3, 4})});
  // Just 0 and 1 are used because colours are stored as bytes: 0.5 would come back as 128 / 255,
  // and the final comparison would fail.
  piece.data.point.push_back(model::DataArray{"t%1", element_kind::LookupTable{}, DataBuffer(std::vector<float>{0, 1, 0, 1})});
  piece.data.point.push_back(model::DataArray{"v", element_kind::Vectors{}, DataBuffer(std::vector<float>(9, 0.25f))});
  piece.data.cell.push_back(model::DataArray{"rgb", element_kind::ColorScalars{3}, DataBuffer(std::vector<std::uint8_t>{1, 2, 3})});
  // 2^63 is too large for a signed 64-bit integer, so a reader or writer that treats the type as
  // signed is caught.
  piece.data.cell.push_back(model::Field{"f", {FieldArray{"x y", 1, DataBuffer(std::vector<std::uint64_t>{1ull << 63})}}});
  const Vtk vtk = model_of(model::DataSet::from_piece(piece), {3, 1});

  std::vector<std::uint8_t> out;
  // The model is passed as a copy and not moved, since it is needed unchanged for the comparison
  // at the end.
  ASSERT_TRUE(write_legacy(out, vtk).ok());
  auto back = parser::parse_legacy(out);
  ASSERT_TRUE(back.is_done());
  // Nothing may be left over: a wrong count could still parse and leave bytes behind.
  EXPECT_TRUE(back.done().rest.empty());
  // The whole model is compared, including version, title, byte order and the absent file path.
  EXPECT_EQ(back.done().value, vtk);
}

}  // namespace
}  // namespace skelda::writer
