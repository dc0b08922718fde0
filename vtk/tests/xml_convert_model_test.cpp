// Documents into the model and the model into records, data set kind by kind.

#include <gtest/gtest.h>

#include "common/src/debug.hpp"
#include "common/src/parallel.hpp"
#include "common/src/warning.hpp"
#include "vtk/src/xml/model/decode.hpp"
#include "vtk/src/xml/model/to_model.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"
#include "vtk/src/xml/write/from_model.hpp"
#include "xml_convert_test_util.hpp"

namespace skelda::xml {
namespace {

using namespace testing;  // NOLINT

// One type name fills both the root's type attribute and the data set element, so the two always
// agree here. The case where they differ has to spell out its document.
std::string doc(std::string_view type, std::string_view body, std::string_view root_attributes = "",
                std::string_view set_attributes = "") {
  return "<VTKFile type=\"" + std::string(type) + "\" version=\"1.0\" byte_order=\"LittleEndian\"" +
         std::string(root_attributes) + "><" + std::string(type) + std::string(set_attributes) + ">" + std::string(body) +
         "</" + std::string(type) + "></VTKFile>";
}

// No tuple count is written: the reader must take it from the piece's counts or extent, which is
// what the mismatch cases rely on.
std::string ascii(std::string_view type, std::string_view name, std::string_view values, int comp = 1) {
  return "<DataArray type=\"" + std::string(type) + "\" Name=\"" + std::string(name) +
         "\" format=\"ascii\" NumberOfComponents=\"" + std::to_string(comp) + "\">" + std::string(values) + "</DataArray>";
}

// Takes the whole path from text to model, so errors from the XML reader and from the model
// conversion arrive in the same form.
common::Result<Vtk, VtkError> model_of(const std::string& text) { return parse_xml_bytes(bytes_of_text(text)); }

// Gives "ok" for a document that reads, so a case that wrongly succeeds shows up as a plain text
// difference.
std::string error_of(const std::string& text) {
  auto r = model_of(text);
  return r ? "ok" : r.error().to_string();
}

// A model of another kind makes std::get throw, which fails the test. The result refers into v, so
// v must outlive it.
template <class Set>
const Set& set_of(const Vtk& v) {
  return std::get<Set>(v.data);
}
// Throws if the index is out of range or if the piece is a source reference rather than inline
// data. As with set_of, the reference lives only as long as the model.
template <class P, class Set>
const P& piece_of(const Set& s, std::size_t i = 0) {
  return *std::get<model::piece::Inline<P>>(s.pieces.at(i)).data;
}

// A single point. Pieces are not held to it: the rectilinear test puts a piece of 0 1 0 2 0 0
// under this extent and reads it without error.
const char* const kWhole = " WholeExtent=\"0 0 0 0 0 0\"";
// Four points of 3 components, 12 values. The array has an empty name, hence the name "" in the
// errors about points.
const std::string kPoints4 = "<Points>" + ascii("Float32", "", "0 0 0 1 0 0 0 1 0 0 0 1", 3) + "</Points>";

TEST(IntoVtk, Failures) {
  // Declares 0 points and 2 cells. Cases that pass kPoints4 give 12 point values where none are
  // declared, and still expect an error about the cells, so they also rely on the cells being
  // examined first.
  const auto ugrid_piece = [](std::string_view cells, std::string_view points = "") {
    return doc("UnstructuredGrid",
               "<Piece NumberOfPoints=\"0\" NumberOfCells=\"2\"><Cells>" + std::string(cells) + "</Cells>" +
                   std::string(points) + "</Piece>");
  };
  // Seven indices for two cells: 0 1 2 and then 0 1 2 3.
  const std::string conn = ascii("Int64", "connectivity", "0 1 2 0 1 2 3");
  // An offset is the end of a cell's run in the connectivity, so 3 and 7 mean 3 and 4 indices, and
  // the last one must equal the connectivity's length.
  const std::string offs = ascii("Int64", "offsets", "3 7");
  struct Case {
    const char* what;
    std::string doc;
    std::string want;
  };
  // Points are checked as 3 values each: 5 points want 15 and get 12, reported for the second
  // piece though the third is sound. Index arrays are counted in values, so a second component on
  // offsets gives 4 where 2 cells want 2. Errors in point and cell data are wrapped with piece
  // index, section and array name, as those arrays may be many; errors in points and cells come
  // bare.
  const Case cases[] = {
      {"type names another kind",
       "<VTKFile type=\"UnstructuredGrid\"><PolyData><Piece/></PolyData></VTKFile>",
       "XML error: Validation error: DataSetMismatch"},
      {"cell type without member", ugrid_piece(conn + offs + ascii("UInt8", "types", "5 200")),
       "XML error: Validation error: InvalidCellType(200)"},
      {"cell types not UInt8", ugrid_piece(conn + offs + ascii("Int32", "types", "5 9")),
       "XML error: Validation error: InvalidDataFormat"},
      {"negative offsets", ugrid_piece(conn + ascii("Int64", "offsets", "3 -7") + ascii("UInt8", "types", "5 9")),
       "XML error: Validation error: InvalidDataFormat"},
      {"fractional connectivity is cut, negative refused",
       ugrid_piece(ascii("Float32", "connectivity", "0 1 2 0 1 2 -3") + offs + ascii("UInt8", "types", "5 9")),
       "XML error: Validation error: InvalidDataFormat"},
      {"connectivity shorter than the last offset",
       ugrid_piece(ascii("Int64", "connectivity", "0 1 2") + offs + ascii("UInt8", "types", "5 9")),
       R"(XML error: Validation error: DataArraySizeMismatch { name: "connectivity", expected: 7, actual: 3 })"},
      {"cells are reported before missing points", ugrid_piece(conn + offs + ascii("UInt8", "types", "5")),
       R"(XML error: Validation error: DataArraySizeMismatch { name: "types", expected: 2, actual: 1 })"},
      {"no points", ugrid_piece(conn + offs + ascii("UInt8", "types", "5 9")), "XML error: Validation error: InvalidDataFormat"},
      {"rectilinear piece without coordinates", doc("RectilinearGrid", "<Piece Extent=\"0 1 0 0 0 0\"/>", "", kWhole),
       "XML error: Validation error: MissingCoordinates"},
      {"structured piece without points", doc("StructuredGrid", "<Piece Extent=\"0 1 0 0 0 0\"/>", "", kWhole),
       "XML error: Validation error: InvalidDataFormat"},
      {"second of three pieces has a short points array",
       doc("PolyData", "<Piece NumberOfPoints=\"4\">" + kPoints4 + "</Piece><Piece NumberOfPoints=\"5\">" + kPoints4 +
                           "</Piece><Piece NumberOfPoints=\"4\">" + kPoints4 + "</Piece>"),
       R"(XML error: Validation error: DataArraySizeMismatch { name: "", expected: 15, actual: 12 })"},
      {"appended points without appended data",
       doc("PolyData", "<Piece><Points><DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"appended\" "
                       "offset=\"0\"/></Points></Piece>"),
       "XML error: Validation error: InvalidDataFormat"},
      {"points of 2 components", doc("PolyData", "<Piece NumberOfPoints=\"2\"><Points>" + ascii("Float32", "", "0 0 1 1", 2) +
                                                     "</Points></Piece>"),
       "XML error: Validation error: InvalidPointComponents(2)"},
      {"points of 4 components", doc("UnstructuredGrid", "<Piece NumberOfPoints=\"1\" NumberOfCells=\"0\"><Points>" +
                                                             ascii("Float64", "", "0 0 1 1", 4) + "</Points></Piece>"),
       "XML error: Validation error: InvalidPointComponents(4)"},
      {"structured points of 1 component",
       doc("StructuredGrid", "<Piece Extent=\"0 1 0 0 0 0\"><Points>" + ascii("Float32", "", "0 1") + "</Points></Piece>", "",
           kWhole),
       "XML error: Validation error: InvalidPointComponents(1)"},
      {"a point data array one value short",
       doc("PolyData", "<Piece NumberOfPoints=\"4\">" + kPoints4 + "</Piece><Piece NumberOfPoints=\"4\"><PointData>" + ascii("Float64", "short", "1 2 3") +
                           "</PointData>" + kPoints4 + "</Piece>"),
       R"(XML error: Validation error: InvalidArray { piece: 1, section: "PointData", name: "short", error: )"
       R"(DataArraySizeMismatch { name: "short", expected: 4, actual: 3 } })"},
      {"a cell data array of a value beyond its type",
       doc("UnstructuredGrid", "<Piece NumberOfPoints=\"4\" NumberOfCells=\"1\"><CellData>" + ascii("Int8", "m", "300") +
                                   "</CellData>" + kPoints4 + "<Cells>" + ascii("Int64", "connectivity", "0 1 2") +
                                   ascii("Int64", "offsets", "3") + ascii("UInt8", "types", "5") + "</Cells></Piece>"),
       R"(XML error: Validation error: InvalidArray { piece: 0, section: "CellData", name: "m", error: )"
       R"(ParseInt(ParseIntError { kind: PosOverflow }) })"},
      {"offsets that decrease", ugrid_piece(conn + ascii("Int64", "offsets", "7 3") + ascii("UInt8", "types", "5 9"), kPoints4),
       R"(XML error: Validation error: DecreasingOffsets { cell: 1, offset: 3, previous: 7 })"},
      {"offsets of two components",
       ugrid_piece(conn + ascii("Int64", "offsets", "3 7 7 7", 2) + ascii("UInt8", "types", "5 9"), kPoints4),
       R"(XML error: Validation error: DataArraySizeMismatch { name: "offsets", expected: 2, actual: 4 })"},
      {"types of no component", ugrid_piece(conn + offs + ascii("UInt8", "types", "", 0), kPoints4),
       R"(XML error: Validation error: DataArraySizeMismatch { name: "types", expected: 2, actual: 0 })"},
      {"connectivity of two components",
       ugrid_piece(ascii("Int64", "connectivity", "0 0 1 1 2 2 0 0 1 1 2 2 3 3", 2) + offs + ascii("UInt8", "types", "5 9"),
                   kPoints4),
       R"(XML error: Validation error: DataArraySizeMismatch { name: "connectivity", expected: 7, actual: 14 })"},
      {"poly offsets that decrease",
       doc("PolyData", "<Piece NumberOfPoints=\"4\" NumberOfLines=\"2\">" + kPoints4 + "<Lines>" +
                           ascii("Int32", "connectivity", "0 1 2") + ascii("Int32", "offsets", "2 1") + "</Lines></Piece>"),
       R"(XML error: Validation error: DecreasingOffsets { cell: 1, offset: 1, previous: 2 })"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares the full message, so wording, the order of checks and the figures in the error are
    // all fixed by the table.
    EXPECT_EQ(error_of(c.doc), c.want);
  }
}

// Raw appended data runs to the last end tag of its element: one that comes before the data
// set, or a second one, would swallow the data set or be swallowed.
// The first decrease of a long list, checked on any threads.
TEST(IntoVtk, LongOffsetListsOnAnyThreads) {
  // The length, 196613, spans three full runs of 65536 and a short one of 5, so a check that
  // splits the list has borders and a tail to get right.
  constexpr std::size_t kRun = std::size_t{1} << 16;
  std::vector<std::uint64_t> offsets(3 * kRun + 5);
  // Steps of 3 leave room to lower one entry below its predecessor without making the entry after
  // it a decrease too.
  for (std::size_t c = 0; c < offsets.size(); ++c) offsets[c] = 3 * c;
  // The result must not depend on the number of threads, so one thread and eight are held to the
  // same answers.
  for (const unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(threads);
    common::set_parallel_threads(threads);
    EXPECT_TRUE(check_offsets_increase(offsets).ok());
    // The last entry of the first run, the first of the second and the very last of the list. A
    // decrease at the middle one shows only when compared across the border between two runs.
    for (const std::size_t at : {kRun - 1, kRun, offsets.size() - 1}) {
      std::vector<std::uint64_t> bad = offsets;
      // At 65535 the entry becomes 196601 after 196602, the smallest decrease there can be.
      bad[at] = bad[at - 1] - 1;
      // When the tested position is the last one there is no later entry to spoil, and writing 0
      // would overwrite the value under test.
      if (at + 1 < bad.size()) bad.back() = 0;  // a later decrease never wins
      const auto checked = check_offsets_increase(bad);
      ASSERT_FALSE(checked.ok());
      // The error carries the index of the first decrease with both offsets, whichever thread
      // finishes first.
      EXPECT_EQ(checked.error(), ValidationError(validation_error::DecreasingOffsets{at, bad[at], bad[at - 1]}));
    }
  }
  // The thread setting is not bound to a scope. Without this call the 8 from the loop would stay
  // in force for later tests in the same program.
  common::set_parallel_threads(0);
}

TEST(IntoVtk, RawAppendedDataLast) {
  // UInt32 makes the header word of the appended array 4 bytes wide, as the raw block below is
  // written.
  const std::string head =
      "<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"LittleEndian\" header_type=\"UInt32\">";
  // One point of three floats, read from offset 0 of the appended data. NumberOfCells is 0, so no
  // Cells element is needed.
  const std::string grid =
      "<UnstructuredGrid><Piece NumberOfPoints=\"1\" NumberOfCells=\"0\"><Points><DataArray type=\"Float32\" "
      "NumberOfComponents=\"3\" format=\"appended\" offset=\"0\"/></Points></Piece></UnstructuredGrid>";
  // Offset 0 is the byte after the underscore. The word 0x0c announces 12 bytes, three floats of
  // zero. The explicit length 4 is needed because the literal holds zero bytes, at which a plain C
  // string would end.
  const std::string raw = "<AppendedData encoding=\"raw\">_" + std::string("\x0c\0\0\0", 4) + std::string(12, '\0') +
                          "</AppendedData>";
  // Base64 text cannot contain a tag, so this form may stand before or after the data set. It must
  // give the same three zeros as the raw one.
  const std::string base64 = "<AppendedData encoding=\"base64\">_DAAAAAAAAAAAAAAAAAAAAA==</AppendedData>";
  const std::string tail = "</VTKFile>";
  // Raw bytes may look like markup, so the end is found from the last end tag; data ahead of the
  // grid would therefore take the grid in.
  const std::string before = "XML error: Deserialization error: AppendedData element with raw data must follow the data set";
  const std::string twice =
      "XML error: Deserialization error: AppendedData element with raw data must be the only AppendedData element";
  // With raw data both before and after the grid the error is about the second element, not about
  // the order, so the count is judged first. Comments and line breaks between two raw elements do
  // not hide the second.
  const std::pair<std::string, std::string> cases[] = {
      {head + grid + raw + tail, "ok"},
      {head + grid + base64 + tail, "ok"},
      {head + base64 + grid + tail, "ok"},
      {head + raw + grid + tail, before},
      {head + raw + grid + raw + tail, twice},
      {head + grid + raw + raw + tail, twice},
      {head + grid + raw + "\n<!-- x -->\n" + raw + tail, twice},
  };
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(text);
    const auto v = model_of(text);
    // ASSERT ends the test on a mismatch, so the model is not opened when it should have been
    // refused or the other way round.
    ASSERT_EQ(v.ok() ? "ok" : v.error().to_string(), want);
    if (v.ok()) {
      const auto& piece = piece_of<UnstructuredGridPiece>(set_of<model::data_set::UnstructuredGrid>(*v));
      // Shows that the appended bytes were found at the right place, not just that the document
      // was accepted.
      EXPECT_EQ(piece.points, DataBuffer(std::vector<float>{0, 0, 0}));
    }
  }
  // Raw bytes that hold only the start of such a tag, or no end tag before it, are data.
  for (const std::string bytes : {"<AppendedData>", "</AppendedData <AppendedData>", "</AppendedData><AppendedDatum>"}) {
    SCOPED_TRACE(bytes);
    // The extra bytes follow the 16 that the array reads, so they change nothing in the values.
    // They matter only to the search for a second AppendedData element, which must ask for a
    // complete end tag followed by a complete start tag.
    const std::string odd = "<AppendedData encoding=\"raw\">_" + std::string("\x0c\0\0\0", 4) + std::string(12, '\0') +
                            bytes + "</AppendedData>";
    EXPECT_TRUE(model_of(head + grid + odd + tail).ok());
  }
}

TEST(IntoVtk, UnstructuredGrid) {
  // The second piece has neither a cell count nor a Cells element, to test the defaults next to a
  // full piece.
  const auto v = model_of(doc(
      "UnstructuredGrid",
      "<Piece NumberOfPoints=\"4\" NumberOfCells=\"2\"><PointData Scalars=\"t\">" + ascii("Float64", "t", "1 2 3 4") +
          "</PointData><CellData>" + ascii("Int32", "m", "7 8") + "</CellData>" + kPoints4 +
          "<Cells>" + ascii("Int64", "connectivity", "0 1 2 0 1 2 3") + ascii("Int64", "offsets", "3 7") +
          ascii("UInt8", "types", "5 9") + "</Cells></Piece><Piece NumberOfPoints=\"4\">" + kPoints4 + "</Piece>",
      " header_type=\"UInt32\""));
  ASSERT_TRUE(v.ok()) << v.error().to_string();
  EXPECT_EQ(v->version, Version::make(1, 0));
  EXPECT_EQ(v->byte_order, ByteOrder::LittleEndian);
  // XML files have no title line as the legacy format does, so the model's title is left empty.
  EXPECT_EQ(v->title, "");
  // Empty because the model was parsed from bytes. Without a path there is no directory to resolve
  // relative piece sources against.
  EXPECT_EQ(v->file_path, std::nullopt);
  const auto& set = set_of<model::data_set::UnstructuredGrid>(*v);
  // Meta data belong to the parallel kinds, as the PUnstructuredGrid test shows; a plain file has
  // none.
  EXPECT_EQ(set.meta, std::nullopt);
  ASSERT_EQ(set.pieces.size(), 2u);
  const auto& p = piece_of<UnstructuredGridPiece>(set);
  // The VTK cell type codes 5 and 9 are the triangle and the quad.
  EXPECT_EQ(p.cells.types, (std::vector{model::CellType::Triangle, model::CellType::Quad}));
  // The cells stay in the XML layout, connectivity and end offsets, and are not turned into the
  // legacy list with its count words.
  EXPECT_EQ(p.cells.cell_verts, CellVertices(XmlCellVertices{{0, 1, 2, 0, 1, 2, 3}, {3, 7}}));
  EXPECT_EQ(p.num_points(), 4u);
  ASSERT_EQ(p.data.point.size(), 1u);
  // The array became Scalars because the Scalars attribute of PointData names it: one component,
  // and no lookup table.
  EXPECT_EQ(std::get<model::DataArray>(p.data.point[0]).elem, ElementKind(element_kind::Scalars{1, std::nullopt}));
  ASSERT_EQ(p.data.cell.size(), 1u);
  // A piece without cells has empty cells in the XML layout.
  EXPECT_EQ(piece_of<UnstructuredGridPiece>(set, 1).cells, model::Cells{});
}

// Binary index arrays of every integer type give the same cells; 64-bit ones are taken
// without a copy, and a negative Int64 index is refused as it is in text.
TEST(IntoVtk, BinaryIndexArrays) {
  // The header word holds the byte count in 4 little-endian bytes, which agrees with the UInt32
  // header type set on the root in cells_of. Word and values are encoded as one run.
  const auto binary = [](std::string_view type, std::string_view name, const Bytes& values) {
    return "<DataArray type=\"" + std::string(type) + "\" Name=\"" + std::string(name) + "\" format=\"binary\">" +
           b64(concat({words({values.size()}, 4, ByteOrder::LittleEndian), values})) + "</DataArray>";
  };
  // Connectivity and offsets share the type under test. The cell types stay ascii UInt8, so a
  // failure can only come from the index arrays.
  const auto cells_of = [&](std::string_view type, const Bytes& connectivity, const Bytes& offsets) {
    return model_of(doc("UnstructuredGrid",
                        "<Piece NumberOfPoints=\"4\" NumberOfCells=\"2\">" + kPoints4 + "<Cells>" +
                            binary(type, "connectivity", connectivity) + binary(type, "offsets", offsets) +
                            ascii("UInt8", "types", "5 9") + "</Cells></Piece>",
                        " header_type=\"UInt32\""));
  };
  const auto le = [](const auto& v) { return bytes_of(v, ByteOrder::LittleEndian); };
  // One expected value for all rows, since the stored width and sign of the indices must not show
  // in the model.
  const CellVertices want(XmlCellVertices{{0, 1, 2, 0, 1, 2, 3}, {3, 7}});
  struct Case {
    const char* type;
    Bytes connectivity, offsets;
  };
  // Signed and unsigned 64-bit input and two narrower types, one of each sign, which have to be
  // widened.
  const Case cases[] = {
      {"Int64", le(std::vector<std::int64_t>{0, 1, 2, 0, 1, 2, 3}), le(std::vector<std::int64_t>{3, 7})},
      {"UInt64", le(std::vector<std::uint64_t>{0, 1, 2, 0, 1, 2, 3}), le(std::vector<std::uint64_t>{3, 7})},
      {"Int32", le(std::vector<std::int32_t>{0, 1, 2, 0, 1, 2, 3}), le(std::vector<std::int32_t>{3, 7})},
      {"UInt8", le(std::vector<std::uint8_t>{0, 1, 2, 0, 1, 2, 3}), le(std::vector<std::uint8_t>{3, 7})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const auto v = cells_of(c.type, c.connectivity, c.offsets);
    ASSERT_TRUE(v.ok()) << v.error().to_string();
    EXPECT_EQ(piece_of<UnstructuredGridPiece>(set_of<model::data_set::UnstructuredGrid>(*v)).cells.cell_verts, want);
  }
  const Bytes offsets = le(std::vector<std::int64_t>{3, 7});
  // The negative index stands between valid ones, so looking at the first or last value is not
  // enough. Taken as unsigned it would be a huge index.
  const auto refused = cells_of("Int64", le(std::vector<std::int64_t>{0, 1, 2, 0, 1, -2, 3}), offsets);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().to_string(), "XML error: Validation error: InvalidDataFormat");
  // The lowest Int64 has no positive counterpart, so a sign test that negated the value first
  // would go wrong on it.
  const auto lowest = cells_of("Int64", le(std::vector<std::int64_t>{0, 1, 2, 0, 1, INT64_MIN, 3}), offsets);
  ASSERT_FALSE(lowest.ok());
  EXPECT_EQ(lowest.error().to_string(), "XML error: Validation error: InvalidDataFormat");
  // Above the largest Int64 as UInt64: read, then found beyond the points by later checks.
  const auto large = cells_of("UInt64", le(std::vector<std::uint64_t>{0, 1, 2, 0, 1, std::uint64_t{1} << 63, 3}),
                              le(std::vector<std::uint64_t>{3, 7}));
  // The index 2^63 has the same bits as the lowest Int64 refused above. The declared type alone
  // decides: as UInt64 it is a valid number and reading succeeds.
  ASSERT_TRUE(large.ok()) << large.error().to_string();
}

TEST(IntoVtk, PolyData) {
  // Verts and polys use different index types within one piece, Int32 and UInt8, and must still
  // arrive in the same layout.
  const auto v = model_of(doc(
      "PolyData", "<Piece NumberOfPoints=\"4\" NumberOfVerts=\"1\" NumberOfPolys=\"2\" NumberOfCells=\"9\"><CellData>" +
                      ascii("Int8", "c", "1 2 3") + "</CellData>" + kPoints4 + "<Verts>" + ascii("Int32", "connectivity", "3") +
                      ascii("Int32", "offsets", "1") + "</Verts><Polys>" + ascii("UInt8", "connectivity", "0 1 2 1 2 3") +
                      ascii("UInt8", "offsets", "3 6") + "</Polys></Piece>"));
  ASSERT_TRUE(v.ok()) << v.error().to_string();
  const auto& p = piece_of<PolyDataPiece>(set_of<model::data_set::PolyData>(*v));
  // One vertex cell naming point 3. Its offset 1 is the end of its run.
  EXPECT_EQ(p.verts, CellVertices(XmlCellVertices{{3}, {1}}));
  EXPECT_EQ(p.polys, CellVertices(XmlCellVertices{{0, 1, 2, 1, 2, 3}, {3, 6}}));
  // A section missing from the file stays absent in the model instead of becoming an empty list.
  EXPECT_EQ(p.lines, std::nullopt);
  EXPECT_EQ(p.strips, std::nullopt);
  EXPECT_EQ(p.data.cell.size(), 1u);  // 3 tuples: verts + polys, whatever NumberOfCells says
}

TEST(IntoVtk, StructuredKinds) {
  // A piece without an extent takes the whole extent.
  const auto with_whole = model_of("<VTKFile type=\"ImageData\"><ImageData WholeExtent=\"0 3 0 3 0 3\" Origin=\"1 2 3\" "
                                   "Spacing=\"0.5 1 2\"><Piece/><Piece Extent=\"0 3 0 3 0 0\"><PointData>" +
                                   ascii("Int16", "p", "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15") + "</PointData><CellData>" +
                                   ascii("Int16", "c", "0 1 2 3 4 5 6 7 8") + "</CellData></Piece></ImageData></VTKFile>");
  // The root here has no version or byte order, so this also shows that both may be left out.
  ASSERT_TRUE(with_whole.ok()) << with_whole.error().to_string();
  const auto& set = set_of<model::data_set::ImageData>(*with_whole);
  EXPECT_EQ(set.origin, (std::array<float, 3>{1, 2, 3}));
  // The model keeps spacing and origin as 32-bit floats; 0.5 is exact in binary, so comparing with
  // == is sound.
  EXPECT_EQ(set.spacing, (std::array<float, 3>{0.5f, 1, 2}));
  const auto& first = piece_of<ImageDataPiece>(set, 0);
  // The extent is taken over as index ranges, both ends included, so a start other than 0 would
  // survive.
  EXPECT_EQ(first.extent, model::Extent(model::ExtentRanges{{model::IndexRange{0, 3}, {0, 3}, {0, 3}}}));
  // Each range 0 to 3 names 4 points, and 4 x 4 x 4 is 64.
  EXPECT_EQ(first.extent.num_points(), 64u);
  // The flat piece has an extent of its own. Its third axis has one point, so it holds 4 x 4
  // points and 3 x 3 cells, which matches the 16 and 9 values given.
  const auto& flat = piece_of<ImageDataPiece>(set, 1);
  EXPECT_EQ(flat.data.point.size(), 1u);  // 16 points
  EXPECT_EQ(flat.data.cell.size(), 1u);   // 3 x 3 pixels, as VTK counts a flat piece

  // An axis of no points leaves no cell, as the model counts it: an empty cell array fits.
  const auto empty = model_of(doc("ImageData", "<Piece Extent=\"0 -1 0 1 0 1\"><PointData>" + ascii("Int16", "p", "") +
                                                   "</PointData><CellData>" + ascii("Int16", "c", "") + "</CellData></Piece>",
                                  "", " WholeExtent=\"0 -1 0 1 0 1\" Origin=\"0 0 0\" Spacing=\"1 1 1\""));
  // The range 0 to -1 has 0 points, so 0 x 2 x 2 values are expected and the empty arrays fit.
  ASSERT_TRUE(empty.ok()) << empty.error().to_string();
  const auto& none = piece_of<ImageDataPiece>(set_of<model::data_set::ImageData>(*empty));
  // A flat axis of one point counts as one layer of cells, but an axis of no points must bring the
  // product to 0.
  EXPECT_EQ(none.extent.num_cells(), 0u);
  // Arrays without values are kept as attributes rather than dropped, on points as on cells.
  EXPECT_EQ(none.data.point.size(), 1u);
  EXPECT_EQ(none.data.cell.size(), 1u);

  const auto rect = model_of(doc("RectilinearGrid", "<Piece Extent=\"0 1 0 2 0 0\"><Coordinates>" + ascii("Float64", "x", "0 1") +
                                                        ascii("Float64", "y", "0 1 2") + ascii("Float32", "z", "5") +
                                                        "</Coordinates></Piece>",
                                 "", kWhole));
  // The extent 0 1 0 2 0 0 asks for 2, 3 and 1 coordinates, one array per axis.
  ASSERT_TRUE(rect.ok()) << rect.error().to_string();
  const auto& coords = piece_of<RectilinearGridPiece>(set_of<model::data_set::RectilinearGrid>(*rect)).coords;
  EXPECT_EQ(coords.x.len(), 2u);
  EXPECT_EQ(coords.y.len(), 3u);
  // Each axis keeps its own scalar type: z stays Float32 beside two Float64 axes.
  EXPECT_EQ(coords.z, DataBuffer(std::vector<float>{5}));

  // Sizes of 0 (an end before the start) and beyond 32 bits do not wrap to small counts; counts
  // beyond 64 bits are refused.
  const auto huge = model_of(doc("StructuredGrid", "<Piece Extent=\"-2147483648 2147483647 -2147483648 2147483647 0 1\">" +
                                                       kPoints4 + "</Piece>",
                                 "", kWhole));
  // Two axes of 2^32 points and one of 2 make 2^65 points. Wrapped to 64 bits that would be 0, so
  // the count must be refused before it is compared with the array.
  EXPECT_EQ(huge.ok() ? "ok" : huge.error().to_string(), "XML error: Validation error: InvalidDataFormat");
  const auto wide = model_of(doc("StructuredGrid", "<Piece Extent=\"-2147483648 2147483647 0 0 0 0\">" + kPoints4 + "</Piece>",
                                 "", kWhole));
  // The axis has 2^32 points, times 3 components 12884901888 values. In 32 bits the axis would
  // wrap to 0 points; the error shows the true figure.
  EXPECT_EQ(wide.ok() ? "ok" : wide.error().to_string(),
            R"(XML error: Validation error: DataArraySizeMismatch { name: "", expected: 12884901888, actual: 12 })");
}

TEST(IntoVtk, ParallelKinds) {
  // The piece files named here need not exist: parsing records their names and does not open them.
  const auto v = model_of(
      "<VTKFile type=\"PUnstructuredGrid\"><PUnstructuredGrid GhostLevel=\"1\"><PPointData Vectors=\"v\">"
      "<PDataArray type=\"Float64\" Name=\"v\" NumberOfComponents=\"3\"/></PPointData><PPoints>"
      "<PDataArray type=\"Float32\" NumberOfComponents=\"3\"/></PPoints><Piece Source=\"a.vtu\"/><Piece Source=\"sub/b.vtu\"/>"
      "</PUnstructuredGrid></VTKFile>");
  ASSERT_TRUE(v.ok()) << v.error().to_string();
  const auto& set = set_of<model::data_set::UnstructuredGrid>(*v);
  // Checked with ASSERT because the next comparison dereferences the optional.
  ASSERT_TRUE(set.meta);

  // The expected fields in order: ghost level 1, points of type F32, then the declared attributes.
  // The array v is of kind Vectors because the Vectors attribute names it, and its type F64 is
  // separate from that of the points. The cell list is empty.
  EXPECT_EQ(**set.meta, MetaData(meta_data::UnstructuredGrid{
                            1, model::ScalarType::F32, {{{"v", element_kind::Vectors{}, model::ScalarType::F64}}, {}}}));
  // Unstructured pieces have no extent, so that part of the source stays empty. The path
  // "sub/b.vtu" is kept as written.
  EXPECT_EQ(set.pieces, (std::vector<model::Piece<UnstructuredGridPiece>>{model::piece::Source{"a.vtu", std::nullopt},
                                                                           model::piece::Source{"sub/b.vtu", std::nullopt}}));
  // A structured parallel piece also states which part of the whole it covers, here 0 to 2 of 0 to
  // 4, and this must be kept beside its source name.
  const auto image = model_of("<VTKFile type=\"PImageData\"><PImageData GhostLevel=\"0\" WholeExtent=\"0 4 0 0 0 0\" Origin=\"0 0 0\" "
                              "Spacing=\"1 1 1\">"
                              "<Piece Extent=\"0 2 0 0 0 0\" Source=\"x.vti\"/></PImageData></VTKFile>");
  ASSERT_TRUE(image.ok()) << image.error().to_string();
  EXPECT_EQ(set_of<model::data_set::ImageData>(*image).pieces.at(0),
            model::Piece<ImageDataPiece>(model::piece::Source{
                "x.vti", model::Extent(model::ExtentRanges{{model::IndexRange{0, 2}, {0, 0}, {0, 0}}})}));
}

// ---- model to records -------------------------------------------------------------------

Vtk model_with(model::DataSet data, ByteOrder order = ByteOrder::BigEndian) {
  // Gives the models below the version 0.1, a title and no file path. Big-endian unless asked
  // otherwise, so a test that checks for little-endian output cannot pass by the default.
  return Vtk{Version::make(0, 1), "title", order, std::move(data), std::nullopt};
}

const DataArray& only(const std::vector<DataArray>& arrays, std::size_t i = 0) { return arrays.at(i); }

// Reads back index arrays that hold their values inline. The default EncodingInfo must match the
// way the array was written, so the test below hands it arrays from the uncompressed writer. The
// value() calls expect success, and n must be the exact number of values.
std::vector<std::uint64_t> u64s(const DataArray& a, std::uint64_t n) {
  auto d = decode_data_array(a, n, std::nullopt, EncodingInfo{});
  const auto v = std::move(d.value().data).into_vec<std::uint64_t>().value();
  return {v.begin(), v.end()};
}

TEST(FromVtk, UnstructuredGrid) {
  UnstructuredGridPiece p;
  // Thirteen floats are four points and one value over. The piece must count 13 / 3 = 4 points.
  p.points = DataBuffer(std::vector<float>(13));
  // In the legacy layout a cell's count comes before its indices, here 4 and then 0 1 2 3, and the
  // leading 1 is the number of cells.
  p.cells = model::Cells{LegacyCellVertices{1, {4, 0, 1, 2, 3}}, {model::CellType::Tetra}};
  // One array of each sort. Of the three only "id" has a place in an XML file; the field and the
  // lookup table must be left out and named in the warning.
  p.data.cell = {model::Field{"face_vertex_attributes", {}},
                 model::DataArray{"id", element_kind::Scalars{1, std::nullopt}, DataBuffer(std::vector<std::int32_t>{5})},
                 model::DataArray{"lut", element_kind::LookupTable{}, DataBuffer(std::vector<float>{0, 0, 0, 1})}};
  // Has to exist before the conversion runs, since it gathers the warnings raised from then on.
  const common::WarningCollector warnings;
  auto f = from_vtk(model_with(model::DataSet::from_piece(p)), Compressor::ZLib, 6);
  ASSERT_TRUE(f.ok()) << f.error().to_string();
  // Both omissions come in a single line, in the order of the attributes, and the writer goes on
  // instead of failing.
  EXPECT_EQ(warnings.lines(), std::vector<std::string>{"WARNING: XML files hold no fields or lookup tables; left out: "
                                                       "the field \"face_vertex_attributes\", the lookup table \"lut\""});
  EXPECT_EQ(f->data_set_type, DataSetType::UnstructuredGrid);
  EXPECT_EQ(f->header_type, ScalarType::UInt64);
  EXPECT_EQ(f->compressor, Compressor::ZLib);
  EXPECT_EQ(f->version, Version::make(0, 1));
  // The writer puts the values inline in each array and makes no appended section.
  EXPECT_EQ(f->appended_data, std::nullopt);
  const Piece& x = std::get<data_set::UnstructuredGrid>(f->data_set).record.pieces.at(0);
  EXPECT_EQ(x.number_of_points, 4u);
  EXPECT_EQ(x.number_of_cells, 1u);
  // Extents belong to the structured kinds. An unstructured piece is described by its two counts
  // instead.
  EXPECT_EQ(x.extent, std::nullopt);
  ASSERT_TRUE(x.cells);
  EXPECT_EQ(x.cells->connectivity.name, "connectivity");
  // UInt8 is the type the reader insists on for cell types; another one would make the file
  // unreadable to parse_xml_bytes.
  EXPECT_EQ(x.cells->types.scalar_type, ScalarType::UInt8);
  EXPECT_EQ(x.points->data.num_comp, 3u);
  // The Scalars attribute of CellData holds the array's name, which is how a reader finds the
  // active scalars again.
  EXPECT_EQ(x.cell_data->scalars, "id");
  ASSERT_EQ(x.cell_data->data_array.size(), 1u);

  // Converted a second time without compression so that u64s can decode the index arrays with its
  // default settings.
  auto plain = from_vtk_uncompressed(model_with(model::DataSet::from_piece(p)));
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(plain->compressor, Compressor::None);
  const Piece& y = std::get<data_set::UnstructuredGrid>(plain->data_set).record.pieces.at(0);
  // The count word 4 of the legacy cell is gone from the connectivity and comes back as the end
  // offset 4.
  EXPECT_EQ(u64s(y.cells->connectivity, 4), (std::vector<std::uint64_t>{0, 1, 2, 3}));
  EXPECT_EQ(u64s(y.cells->offsets, 1), (std::vector<std::uint64_t>{4}));
}

TEST(FromVtk, PolyDataAndByteOrder) {
  PolyDataPiece p;
  // Nine doubles are the three points that both triangles use.
  p.points = DataBuffer(std::vector<double>(9));
  p.polys = CellVertices(XmlCellVertices{{0, 1, 2, 0, 2, 1}, {3, 6}});
  auto f = from_vtk_uncompressed(Vtk{Version::make(1, 0), "", ByteOrder::LittleEndian, model::DataSet::from_piece(p), std::nullopt});
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f->byte_order, ByteOrder::LittleEndian);
  EXPECT_EQ(f->version, Version::make(1, 0));
  const Piece& x = std::get<data_set::PolyData>(f->data_set).record.pieces.at(0);
  EXPECT_EQ(x.number_of_polys, 2u);
  // Counts cannot be negative, so a sum of 0 shows that each of them is 0. The general cell count
  // is among them: poly data count their cells by section.
  EXPECT_EQ(x.number_of_verts + x.number_of_lines + x.number_of_strips + x.number_of_cells, 0u);
  EXPECT_TRUE(x.polys);
  // Sections without cells are left out of the record rather than written as empty elements.
  EXPECT_FALSE(x.verts || x.lines || x.strips || x.cells);
  // Little-endian header and values.
  EXPECT_EQ(std::get<data_item::Data>(x.polys->offsets.data.at(0)).text, b64(concat({words({16}, 8, ByteOrder::LittleEndian),
                                                                                     words({3, 6}, 8, ByteOrder::LittleEndian)})));
}

TEST(FromVtk, StructuredAndField) {
  model::data_set::ImageData image;
  // Dimensions count points, while an XML extent names the first and last index: 3, 4 and 1 points
  // become 0 2, 0 3 and 0 0.
  image.extent = model::ExtentDims{{3, 4, 1}};
  image.pieces.emplace_back(ImageDataPiece{model::ExtentDims{{3, 4, 1}}, {}});
  auto f = from_vtk_uncompressed(model_with(image));
  ASSERT_TRUE(f.ok());
  const auto& x = std::get<data_set::ImageData>(f->data_set).record;
  EXPECT_EQ(x.whole_extent, (Extent{{0, 2, 0, 3, 0, 0}}));
  EXPECT_EQ(x.pieces.at(0).extent, (Extent{{0, 2, 0, 3, 0, 0}}));

  // A field: one cell per tuple; an array of no values is left out with a warning.
  model::Field field{"f",
                     {FieldArray{"a", 1, DataBuffer(std::vector<float>(5))},
                      FieldArray{"empty", 2, DataBuffer(std::vector<float>{})},
                      FieldArray{"b", 3, DataBuffer(std::vector<std::int8_t>(12))}}};
  const common::WarningCollector warnings;
  // A field has no grid of its own, so the writer makes an image for it, with one flat piece per
  // array.
  auto g = from_vtk_uncompressed(model_with(field));
  ASSERT_TRUE(g.ok());
  EXPECT_EQ(warnings.lines(),
            std::vector<std::string>{"WARNING: Field arrays of no values are left out of the XML file: \"empty\""});
  EXPECT_EQ(g->data_set_type, DataSetType::ImageData);
  const auto& y = std::get<data_set::ImageData>(g->data_set).record;
  // Array "a" has 5 tuples, so 5 cells in a row need the points 0 to 5. The whole extent spans the
  // longest array.
  EXPECT_EQ(y.whole_extent, (Extent{{0, 5, 0, 0, 0, 0}}));
  EXPECT_EQ(y.origin, (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(y.spacing, (std::array<float, 3>{1, 1, 1}));
  // Two pieces from three arrays: the empty one takes no piece, and "b" moves up to index 1.
  ASSERT_EQ(y.pieces.size(), 2u);
  EXPECT_EQ(y.pieces[0].extent, (Extent{{0, 5, 0, 0, 0, 0}}));
  // Twelve values of 3 components are 4 tuples, so 4 cells and the range 0 to 4.
  EXPECT_EQ(y.pieces[1].extent, (Extent{{0, 4, 0, 0, 0, 0}}));
  EXPECT_EQ(only(y.pieces[1].cell_data->data_array).name, "b");
  EXPECT_EQ(only(y.pieces[1].cell_data->data_array).num_comp, 3u);
  // Field arrays carry no role such as scalars, so none is marked as active.
  EXPECT_EQ(y.pieces[1].cell_data->scalars, std::nullopt);
}

// Names with white space come back as they were written; a name XML cannot hold is refused.
TEST(FromVtk, NamesXmlCanHold) {
  // The smallest piece that can carry a point array: one point and one value, with the name under
  // test.
  const auto with_name = [](std::string name) {
    PolyDataPiece p;
    p.points = DataBuffer(std::vector<float>{0, 0, 0});
    p.data.point.push_back(model::DataArray{std::move(name), element_kind::Generic{1}, DataBuffer(std::vector<float>{1})});
    return model_with(model::DataSet::from_piece(std::move(p)));
  };
  // An XML parser turns literal tabs and line breaks in an attribute into spaces and treats CR LF
  // as one line end. Such names survive only if the writer puts them as character references. Runs
  // of spaces must not be trimmed or joined either.
  for (const char* name : {"a\tb", "line\nbreak", "cr\rlf\r\n", " spaced  out "}) {
    SCOPED_TRACE(name);
    auto bytes = write_xml_bytes(with_name(name));
    ASSERT_TRUE(bytes.ok()) << bytes.error().to_string();
    auto back = parse_xml_bytes(*bytes);
    ASSERT_TRUE(back.ok()) << back.error().to_string();
    const auto& piece = piece_of<PolyDataPiece>(set_of<model::data_set::PolyData>(*back));
    EXPECT_EQ(piece.data.point.at(0).name(), name);
  }
  // U+0007 is outside the characters XML 1.0 permits, even as a reference, so the name cannot be
  // written in any form and the writer has to fail instead of changing it.
  const auto refused = write_xml_bytes(with_name("bell\x07"));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().to_string(),
            R"(XML error: Deserialization error: text "bell\u{7}" holds U+0007, which XML cannot hold)");
}

TEST(FromVtk, Refusals) {
  // Wraps the error in a VtkError before printing, so the expected texts carry the same "XML
  // error" lead as those from the reader.
  const auto error = [](model::DataSet data) {
    auto r = from_vtk_uncompressed(model_with(std::move(data)));
    return r ? std::string("ok") : VtkError(r.error()).to_string();
  };
  UnstructuredGridPiece bad_list;
  bad_list.points = DataBuffer(std::vector<float>(9));
  // Announces 2 cells while the list holds one triangle, so the walk over the count words runs
  // out. Two types are given, so the types agree with the announced count and are not the cause.
  bad_list.cells = model::Cells{LegacyCellVertices{2, {3, 0, 1, 2}}, {model::CellType::Triangle, model::CellType::Triangle}};
  UnstructuredGridPiece types_differ;
  types_differ.points = DataBuffer(std::vector<float>(9));
  // Here the list is sound and holds one cell, but there are two types.
  types_differ.cells = model::Cells{LegacyCellVertices{1, {3, 0, 1, 2}}, {model::CellType::Triangle, model::CellType::Vertex}};
  UnstructuredGridPiece no_points;
  no_points.cells = model::Cells{LegacyCellVertices{1, {3, 0, 1, 2}}, {model::CellType::Triangle}};
  PolyDataPiece bad_section;
  bad_section.points = DataBuffer(std::vector<float>(9));
  // Two line cells are announced, and the list ends after the first, which has one index.
  bad_section.lines = CellVertices(LegacyCellVertices{2, {1, 0}});
  // A count word beyond the indices after it: 4000000000 before 3 ids.
  UnstructuredGridPiece count_beyond;
  count_beyond.points = DataBuffer(std::vector<float>(9));
  // The count word is checked against the three indices that follow. Trusting it would mean
  // reading or reserving for 4000000000 entries.
  count_beyond.cells = model::Cells{LegacyCellVertices{1, {4000000000u, 0, 1, 2}}, {model::CellType::Polygon}};
  UnstructuredGridPiece decreasing;
  decreasing.points = DataBuffer(std::vector<float>(9));
  // The second cell would end at 1, before the first one ends at 2, and so have a negative length.
  decreasing.cells = model::Cells{XmlCellVertices{{0, 1, 2}, {2, 1}}, {model::CellType::Line, model::CellType::Vertex}};
  PolyDataPiece poly_short;
  poly_short.points = DataBuffer(std::vector<float>(9));
  // The last offset is 2 but three indices are given, so one of them belongs to no cell.
  poly_short.lines = CellVertices(XmlCellVertices{{0, 1, 2}, {2}});
  PolyDataPiece poly_no_points;
  // One vertex cell naming point 0, in a piece that has no points.
  poly_no_points.verts = CellVertices(XmlCellVertices{{0}, {1}});
  // Dimensions of 2 x 1 x 1 ask for two points, and the points buffer is empty.
  StructuredGridPiece grid_no_points{model::ExtentDims{{2, 1, 1}}, {}, {}};
  PolyDataPiece empty_vertex_cell;  // an empty point cloud: one vertex cell naming no point
  empty_vertex_cell.verts = CellVertices(LegacyCellVertices{1, {0}});
  model::data_set::ImageData too_wide;
  // The last index would be 2999999999, above 2147483647, the largest a signed 32-bit extent can
  // hold.
  too_wide.extent = model::ExtentDims{{3000000000u, 1, 1}};
  model::data_set::UnstructuredGrid missing;
  // A piece given by its source is loaded when the model is written, so a missing file shows up
  // here and not when the model is built.
  missing.pieces.emplace_back(model::piece::Source{"/nonexistent/dir/piece.vtu", std::nullopt});
  model::data_set::PolyData wrong_kind;
  // A loaded piece can hold a data set of any kind, so the type system does not stop a field
  // inside poly data. The writer has to compare the kinds itself.
  wrong_kind.pieces.emplace_back(model::piece::Loaded{common::Box<model::DataSet>(model::DataSet(model::Field{}))});
  struct Case {
    const char* what;
    model::DataSet data;
    std::string want;
  };
  // The last two rows mark the limit of the "without points" rule: a grid with nothing in it and a
  // cell that names no point are both accepted, since no index lacks its point.
  const Case cases[] = {
      {"cell list that does not convert", model::DataSet::from_piece(bad_list), "XML error: Validation error: InvalidDataFormat"},
      {"types differ from the cells", model::DataSet::from_piece(types_differ), "XML error: Validation error: InvalidDataFormat"},
      {"cells without points", model::DataSet::from_piece(no_points), "XML error: Validation error: InvalidDataFormat"},
      {"poly section that does not convert", model::DataSet::from_piece(bad_section),
       "XML error: Validation error: InvalidDataFormat"},
      {"count word beyond the indices", model::DataSet::from_piece(count_beyond),
       R"(XML error: Validation error: DataArraySizeMismatch { name: "connectivity", expected: 4000000000, actual: 3 })"},
      {"offsets that decrease", model::DataSet::from_piece(decreasing),
       "XML error: Validation error: DecreasingOffsets { cell: 1, offset: 1, previous: 2 }"},
      {"connectivity beyond the last offset", model::DataSet::from_piece(poly_short),
       R"(XML error: Validation error: DataArraySizeMismatch { name: "connectivity", expected: 2, actual: 3 })"},
      {"poly cells without points", model::DataSet::from_piece(poly_no_points), "XML error: Validation error: InvalidDataFormat"},
      {"structured grid without points", model::DataSet::from_piece(grid_no_points),
       "XML error: Validation error: InvalidDataFormat"},
      {"extent beyond 32 bits", too_wide, "XML error: Validation error: TooManyElements(3000000000)"},
      {"piece file missing", missing,
       R"(XML error: Model processing error: Skelda(XML(IO(Os { code: 2, kind: NotFound, message: "No such file or directory" }))))"},
      {"loaded piece of another kind", wrong_kind, "XML error: Model processing error: PieceDataMismatch"},
      {"empty grid", model::DataSet::from_piece(UnstructuredGridPiece{}), "ok"},
      {"cell naming no point, no points", model::DataSet::from_piece(empty_vertex_cell), "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The data are copied out of the const row, as the lambda takes its argument by value and
    // moves it on into the model.
    EXPECT_EQ(error(c.data), c.want);
  }
}

}  // namespace
}  // namespace skelda::xml
