// The XML writer: the serializer's field and end steps and value forms, the element of every
// record, and whole documents.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vtk/src/xml/write/records.hpp"

namespace skelda::xml {
namespace {

// A record of the test's own whose serialize writes the given text.
struct Raw {
  std::string text;
};
// Stands in the namespace of Raw so that argument-dependent lookup finds it from templates in
// headers included earlier. The text goes out unescaped, which lets a test hand over whole
// elements as field values.
Written serialize(XmlSerializer& s, const Raw& r) {
  s.raw(std::string_view(r.text));
  return common::Ok;
}

template <class T>
std::string written(const T& value) {
  std::string out;
  XmlSerializer s(out);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns a string. After a failure the text written so far is still returned and
  // compared.
  EXPECT_TRUE(serialize(s, value).ok());
  return out;
}

TEST(XmlSerializer, ValueForms) {
  EXPECT_EQ(written(std::string("a&b<c>d'e\"f")), "a&amp;b&lt;c&gt;d&apos;e&quot;f");
  EXPECT_EQ(written(std::string()), "");
  EXPECT_EQ(written(std::uint32_t{0}), "0");
  EXPECT_EQ(written(std::uint32_t{4294967295u}), "4294967295");
  EXPECT_EQ(written(std::int32_t{-1}), "-1");
  EXPECT_EQ(written(Extent{{0, 9, 0, 9, -1, 1}}), "0 9 0 9 -1 1");
  EXPECT_EQ(written(std::array<float, 3>{1, 0.5f, -2}), "1 0.5 -2");
  // An unset optional and Compressor::None both give empty text. ElementBuilder leaves out a field
  // whose text is empty, so this is how optional attributes vanish from an element.
  EXPECT_EQ(written(std::optional<std::uint32_t>()), "");
  EXPECT_EQ(written(Version::make(1, 0)), "1.0");
  EXPECT_EQ(written(Compressor::None), "");
  EXPECT_EQ(written(Compressor::LZ4), "vtkLZ4DataCompressor");
  EXPECT_EQ(written(DataSetType::PUnstructuredGrid), "PUnstructuredGrid");
  EXPECT_EQ(written(ByteOrder::LittleEndian), "LittleEndian");
}

// Numbers are written in positional form with the fewest digits that read back to the same value,
// and without an exponent. Hence 1e-7 becomes 0.0000001, while 0.30000000000000004 keeps all its
// digits because 0.3 is a different double.
TEST(XmlSerializer, FloatForm) {
  struct Case {
    double value;
    // Chooses the float overload of float_text. The width matters for the digits: 0.1 as a float,
    // if widened to double first, would need many more digits than "0.1" to be told apart from its
    // neighbours.
    bool single;
    // Null when the full text is too long to spell out; only its start and the lack of an exponent
    // are then checked.
    const char* want;
  };
  const Case cases[] = {
      {1.0, false, "1"},
      {0.5, false, "0.5"},
      {0.1, false, "0.1"},
      {0.1, true, "0.1"},
      {1e-7, false, "0.0000001"},
      {1e20, false, "100000000000000000000"},
      {1e20, true, "100000000000000000000"},
      {-0.0, false, "-0"},
      {-2.5, true, "-2.5"},
      {std::nan(""), false, "NaN"},
      {std::numeric_limits<double>::infinity(), false, "inf"},
      {-std::numeric_limits<double>::infinity(), true, "-inf"},
      {0.30000000000000004, false, "0.30000000000000004"},
      {std::numeric_limits<double>::denorm_min(), false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string text = c.single ? float_text(static_cast<float>(c.value)) : float_text(c.value);
    if (c.want) {
      EXPECT_EQ(text, c.want);
    } else {
      // The smallest denormal is about 4.9e-324, so its positional text starts with a long run of
      // zeros. Finding those zeros and no 'e' shows that very small values do not fall back to
      // scientific form.
      EXPECT_EQ(text.substr(0, 7), "0.00000");
      EXPECT_EQ(text.find('e'), std::string::npos);
    }
  }
}

// A builder whose fields are given as (key, text) pairs of Raw values.
std::string element(std::string_view name, const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  ElementBuilder b(out, name);
  // Each pair goes through the same write_field as a real record member, in the given order, so a
  // case controls both the text and the order in which the builder sees it.
  for (const auto& [key, text] : fields) EXPECT_TRUE(b.write_field(key, Raw{text}).ok());
  // end closes the element and is called on an rvalue, as the last use of the builder.
  EXPECT_TRUE(std::move(b).end().ok());
  return out;
}

// The builder decides from the text of a field where it belongs. Empty text is dropped, text
// starting with '<' becomes a child, other text becomes an attribute, and the key "$value" marks
// content that is taken over unchanged.
TEST(ElementBuilder, FieldAndEndSteps) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string want;
  };
  // A child under an ordinary key is renamed in its start tag and, if it has one, its end tag: Key
  // with <Own><I/></Own> gives <Key><I/></Key>. Text such as "<Own", where no character ends the
  // name, is instead wrapped whole in the key's tags. An attribute written after a child still
  // lands in the start tag, so the order of calls does not decide between tag and content.
  const Case cases[] = {
      {"no fields", {}, "<E/>"},
      {"only empty fields", {{"a", ""}, {"$value", ""}}, "<E/>"},
      {"attributes only", {{"a", "1"}, {"b", "x y"}}, R"(<E a="1" b="x y"/>)"},
      {"content", {{"$value", "text"}}, "<E>text</E>"},
      {"an attribute after a child", {{"$value", "<C/>"}, {"a", "1"}}, R"(<E a="1"><C/></E>)"},
      {"a child takes the key as name", {{"Key", R"(<Own x="1"/>)"}}, R"(<E><Key x="1"/></E>)"},
      {"in both tags", {{"Key", "<Own><I/></Own>"}}, "<E><Key><I/></Key></E>"},
      {"a bare start tag without name end", {{"Key", "<Own"}}, "<E><Key><Own</Key></E>"},
      {"under $value a child keeps its name", {{"$value", "<Own/>"}}, "<E><Own/></E>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(element("E", c.fields), c.want);
  }
}

TEST(ElementBuilder, EndTagNotFound) {
  std::string out;
  ElementBuilder b(out, "E");
  // The name ends at '>', so the builder looks for a closing tag to rename and finds none.
  auto r = b.write_field("Key", Raw{"<Own>text"});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "end tag not found");
  // A failed field leaves no trace: the builder can still be ended, and the element comes out as
  // if the field had never been written.
  EXPECT_TRUE(std::move(b).end().ok());
  EXPECT_EQ(out, "<E/>");
}

// An array with one inline item, present even when text is empty. The text need not be valid
// base64, since the writer copies it without decoding; the tests use single letters to tell arrays
// apart. The component count keeps its default, which shows up as 1 in the expected elements.
DataArray binary_array(std::string name, std::string text) {
  DataArray a;
  a.scalar_type = ScalarType::UInt8;
  a.name = std::move(name);
  a.format = DataArrayFormat::Binary;
  a.data.emplace_back(data_item::Data{std::move(text)});
  return a;
}

// White space a reader would turn into spaces is written as character references; characters
// XML cannot hold, and text that is not UTF-8, are refused with nothing written.
TEST(XmlElements, TextsXmlCanHold) {
  EXPECT_EQ(written(std::string("a\tb\nc\rd")), "a&#9;b&#10;c&#13;d");
  // Sequences of one to four bytes pass through unchanged, including a control character above the
  // ASCII range and U+FFFD, the direct neighbour of the refused U+FFFE.
  EXPECT_EQ(written(std::string("\x7f\xC2\x85\xC3\xA9\xEF\xBF\xBD\xF0\x9F\x98\x80")),
            "\x7f\xC2\x85\xC3\xA9\xEF\xBF\xBD\xF0\x9F\x98\x80");
  // Some literals are split, as in "a\x01" "b", because a hex escape takes in every hex digit that
  // follows and would swallow the b. The zero character needs an explicit length, as a string
  // built from a plain literal would end before it.
  const std::pair<std::string, std::string> refused[] = {
      {"a\x01" "b", R"(text "a\u{1}b" holds U+0001, which XML cannot hold)"},
      {std::string("\0", 1), R"(text "\u{0}" holds U+0000, which XML cannot hold)"},
      {"x\x1f", R"(text "x\u{1f}" holds U+001F, which XML cannot hold)"},
      {"\xEF\xBF\xBE", "text \"\xEF\xBF\xBE\" holds U+FFFE, which XML cannot hold"},
      {"\xEF\xBF\xBF", "text \"\xEF\xBF\xBF\" holds U+FFFF, which XML cannot hold"},
      {"a\xFF" "b", "text is not valid UTF-8"},
  };
  for (const auto& [text, message] : refused) {
    SCOPED_TRACE(text);
    // Starts with earlier output in place, so the check below catches both text added by the
    // refused call and text removed by it.
    std::string out = "<";
    XmlSerializer s(out);
    const Written r = serialize(s, text);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, message);
    EXPECT_EQ(out, "<");
  }
  // A record with such a name is no document.
  DataArray named = binary_array("a\tb", "");
  EXPECT_EQ(written(named), R"(<DataArray type="UInt8" Name="a&#9;b" format="binary" NumberOfComponents="1"/>)");
  named.name = "a\x02";
  std::string out;
  XmlSerializer s(out);
  // The type attribute comes before Name, yet the output stays empty: a failure inside a field
  // must also take back the part of the element that was already begun.
  EXPECT_EQ(serialize(s, named).error().message, R"(text "a\u{2}" holds U+0002, which XML cannot hold)");
  EXPECT_EQ(out, "");
}

TEST(XmlElements, DataArrays) {
  // An empty name means no Name attribute at all, not Name="".
  DataArray plain = binary_array("", "AAAA");
  EXPECT_EQ(written(plain), R"(<DataArray type="UInt8" format="binary" NumberOfComponents="1">AAAA</DataArray>)");
  DataArray full = binary_array("a<&\"", "");
  // Zero is a real offset and is written, because the attribute depends on whether the optional is
  // set and not on its value.
  full.offset = 0;
  full.range_min = -0.5;
  full.range_max = 1e20;
  // Items are joined in list order with nothing put between them, so the blank after 1 comes from
  // the first item itself. A Meta item becomes a <Data/> child in the middle of the text.
  full.data = {data_item::Data{"1 "}, data_item::Meta{}, data_item::Data{"2"}};
  EXPECT_EQ(written(full), R"(<DataArray type="UInt8" Name="a&lt;&amp;&quot;" format="binary" offset="0" NumberOfComponents="1" )"
                           R"(RangeMin="-0.5" RangeMax="100000000000000000000">1 <Data/>2</DataArray>)");
  DataArray empty = binary_array("e", "");
  // One item with empty text and no items at all must give the same self-closed element.
  empty.data.emplace_back(data_item::Data{""});
  EXPECT_EQ(written(empty), R"(<DataArray type="UInt8" Name="e" format="binary" NumberOfComponents="1"/>)");
  empty.data.clear();
  EXPECT_EQ(written(empty), R"(<DataArray type="UInt8" Name="e" format="binary" NumberOfComponents="1"/>)");
  EXPECT_EQ(written(PDataArray{ScalarType::Float32, "p", 3}), R"(<PDataArray type="Float32" Name="p" NumberOfComponents="3"/>)");
}

TEST(XmlElements, Pieces) {
  // Counts held as plain numbers are written even when zero, while the unset Extent and
  // NumberOfCells are left out. PointData and CellData exist in a default piece and are written
  // although they are empty.
  Piece bare;
  EXPECT_EQ(written(bare), R"(<Piece NumberOfPoints="0" NumberOfLines="0" NumberOfStrips="0" NumberOfPolys="0" )"
                           R"(NumberOfVerts="0"><PointData/><CellData/></Piece>)");
  Piece poly;
  poly.number_of_points = 3;
  poly.number_of_polys = 1;
  // Set but empty, which is written like an unset one: only Vectors appears in the expected
  // PointData.
  poly.point_data->scalars = "";
  poly.point_data->vectors = "v";
  poly.points = Points{binary_array("", "P")};
  poly.polys = Topo{binary_array("connectivity", "C"), binary_array("offsets", "O")};
  // Assigned after polys but expected before them, since elements follow the field order of the
  // record and not the order of assignment.
  poly.verts = Topo{binary_array("connectivity", "c"), binary_array("offsets", "o")};
  EXPECT_EQ(written(poly),
            R"(<Piece NumberOfPoints="3" NumberOfLines="0" NumberOfStrips="0" NumberOfPolys="1" NumberOfVerts="0">)"
            R"(<PointData Vectors="v"/><CellData/>)"
            R"(<Points><DataArray type="UInt8" format="binary" NumberOfComponents="1">P</DataArray></Points>)"
            R"(<Verts><DataArray type="UInt8" Name="connectivity" format="binary" NumberOfComponents="1">c</DataArray>)"
            R"(<DataArray type="UInt8" Name="offsets" format="binary" NumberOfComponents="1">o</DataArray></Verts>)"
            R"(<Polys><DataArray type="UInt8" Name="connectivity" format="binary" NumberOfComponents="1">C</DataArray>)"
            R"(<DataArray type="UInt8" Name="offsets" format="binary" NumberOfComponents="1">O</DataArray></Polys></Piece>)");
  Piece image;
  image.extent = Extent{{0, 1, -2, 2, 0, 0}};
  image.number_of_cells = 4;
  image.cell_data->data_array.push_back(binary_array("c", "X"));
  EXPECT_EQ(written(image), R"(<Piece Extent="0 1 -2 2 0 0" NumberOfPoints="0" NumberOfCells="4" NumberOfLines="0" )"
                            R"(NumberOfStrips="0" NumberOfPolys="0" NumberOfVerts="0"><PointData/><CellData>)"
                            R"(<DataArray type="UInt8" Name="c" format="binary" NumberOfComponents="1">X</DataArray>)"
                            R"(</CellData></Piece>)");
  // A piece source is written under the key "Piece".
  const auto as_piece = [](const PieceSource& p) {
    std::string out;
    ElementBuilder b(out, "P");
    EXPECT_TRUE(b.write_field("Piece", p).ok());
    EXPECT_TRUE(std::move(b).end().ok());
    return out;
  };
  EXPECT_EQ(written(PieceSource{}), "<PieceSource/>");
  EXPECT_EQ(as_piece(PieceSource{}), "<P><Piece/></P>");
  EXPECT_EQ(as_piece(PieceSource{Extent{{0, 1, 0, 1, 0, 1}}, "a b.vtu"}), R"(<P><Piece Extent="0 1 0 1 0 1" Source="a b.vtu"/></P>)");
}

VTKFile file_of(DataSet set) {
  VTKFile f;
  // Has to come before set is moved into the file below, because the type is read from set itself.
  // Byte order and compressor keep their defaults, which are written as BigEndian and as no
  // attribute.
  f.data_set_type = set.type();
  f.version = Version::make(0, 1);
  f.header_type = ScalarType::UInt64;
  f.data_set = std::move(set);
  return f;
}

std::string document(const VTKFile& f) {
  std::string out;
  // The string and the byte vector go through separate overloads of serialize, and both must give
  // the same bytes. Each document test checks this on the way, without a test of its own.
  EXPECT_TRUE(serialize(f, out).ok());
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(serialize(f, bytes).ok());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), out);
  return out;
}

// Takes the component count as well, so that a point array can hold its three coordinates in one
// text such as "0 0 0".
DataArray ascii_array(ScalarType type, std::string name, std::string text, std::uint32_t comp = 1) {
  DataArray a;
  a.scalar_type = type;
  a.name = std::move(name);
  a.format = DataArrayFormat::Ascii;
  a.num_comp = comp;
  a.data.emplace_back(data_item::Data{std::move(text)});
  return a;
}

TEST(XmlDocument, WorkedExamples) {
  // A data set without pieces still gets its element, closed in itself, since the root needs it to
  // hold the content that its type attribute names.
  EXPECT_EQ(document(file_of(data_set::UnstructuredGrid{})),
            R"(<VTKFile type="UnstructuredGrid" version="0.1" byte_order="BigEndian" header_type="UInt64">)"
            R"(<UnstructuredGrid/></VTKFile>)");

  // The smallest useful grid: one point and one cell, whose connectivity, offsets and types each
  // hold a single number. The nameless points array shows again that an empty name gives no
  // attribute.
  Piece piece;
  piece.number_of_points = 1;
  piece.number_of_cells = 1;
  piece.points = Points{ascii_array(ScalarType::Float32, "", "0 0 0", 3)};
  piece.cells = Cells{ascii_array(ScalarType::Int64, "connectivity", "0"), ascii_array(ScalarType::Int64, "offsets", "1"),
                      ascii_array(ScalarType::UInt8, "types", "1")};
  EXPECT_EQ(document(file_of(data_set::UnstructuredGrid{Unstructured{{piece}}})),
            R"(<VTKFile type="UnstructuredGrid" version="0.1" byte_order="BigEndian" header_type="UInt64"><UnstructuredGrid>)"
            R"(<Piece NumberOfPoints="1" NumberOfCells="1" NumberOfLines="0" NumberOfStrips="0" NumberOfPolys="0" )"
            R"(NumberOfVerts="0"><PointData/><CellData/><Points><DataArray type="Float32" format="ascii" )"
            R"(NumberOfComponents="3">0 0 0</DataArray></Points><Cells><DataArray type="Int64" Name="connectivity" )"
            R"(format="ascii" NumberOfComponents="1">0</DataArray><DataArray type="Int64" Name="offsets" format="ascii" )"
            R"(NumberOfComponents="1">1</DataArray><DataArray type="UInt8" Name="types" format="ascii" )"
            R"(NumberOfComponents="1">1</DataArray></Cells></Piece></UnstructuredGrid></VTKFile>)");

  VTKFile poly = file_of(data_set::PolyData{});
  poly.version = Version::make(1, 0);
  poly.byte_order = ByteOrder::LittleEndian;
  poly.header_type = ScalarType::UInt32;
  poly.compressor = Compressor::ZLib;
  // The bytes are taken as already encoded: four times 'A' comes out as AAAA after the leading
  // underscore and is not encoded again. The section is expected ahead of the data set element.
  poly.appended_data = AppendedData{Encoding::Base64, RawData{{'A', 'A', 'A', 'A'}}};
  EXPECT_EQ(document(poly),
            R"(<VTKFile type="PolyData" version="1.0" byte_order="LittleEndian" header_type="UInt32" )"
            R"(compressor="vtkZLibDataCompressor"><AppendedData encoding="base64">_AAAA</AppendedData><PolyData/></VTKFile>)");
}

TEST(XmlDocument, RootAndDataSets) {
  VTKFile bare = file_of(data_set::PolyData{});
  // Without a header type the root has no header_type attribute at all, rather than a default one.
  bare.header_type.reset();
  // With no bytes the underscore is left out too, so the element closes itself.
  bare.appended_data = AppendedData{Encoding::Raw, RawData{}};
  EXPECT_EQ(document(bare), R"(<VTKFile type="PolyData" version="0.1" byte_order="BigEndian">)"
                            R"(<AppendedData encoding="raw"/><PolyData/></VTKFile>)");

  VTKFile raw = file_of(data_set::PolyData{});
  // Raw bytes are copied without escaping, so '<', '&', a zero and a byte that is not valid UTF-8
  // must all survive. Such a document is no longer well-formed XML as a whole.
  raw.appended_data = AppendedData{Encoding::Raw, RawData{{'<', '&', 0, 0xff, '>'}}};
  const std::string text = document(raw);
  // The explicit length carries the search text past its zero byte, where a string built from a
  // plain literal would stop. Only this section is searched for, not the whole document.
  EXPECT_NE(text.find(std::string("<AppendedData encoding=\"raw\">_<&\0\xff></AppendedData><PolyData/>", 60)),
            std::string::npos);

  ImageData image{Extent{{0, 2, 0, 3, 0, 0}}, {0, 0.5f, 1}, {1, 1, 2}, {}};
  EXPECT_EQ(document(file_of(data_set::ImageData{image})),
            R"(<VTKFile type="ImageData" version="0.1" byte_order="BigEndian" header_type="UInt64">)"
            R"(<ImageData WholeExtent="0 2 0 3 0 0" Origin="0 0.5 1" Spacing="1 1 2"/></VTKFile>)");

  PUnstructured punstructured;
  // Parallel points hold a PDataArray, which declares type, name and component count but has no
  // values. The point and cell groups stay unset here, so unlike in a Piece no empty elements
  // appear for them.
  punstructured.points = PPoints{PDataArray{ScalarType::Float32, "Points", 3}};
  punstructured.pieces = {PieceSource{std::nullopt, "a.vtu"}};
  EXPECT_EQ(document(file_of(data_set::PUnstructuredGrid{punstructured})),
            R"(<VTKFile type="PUnstructuredGrid" version="0.1" byte_order="BigEndian" header_type="UInt64">)"
            R"(<PUnstructuredGrid GhostLevel="0"><PPoints><PDataArray type="Float32" Name="Points" NumberOfComponents="3"/>)"
            R"(</PPoints><Piece Source="a.vtu"/></PUnstructuredGrid></VTKFile>)");

  PRectilinearGrid prect;
  prect.whole_extent = Extent{{-1, 1, 0, 0, 0, 0}};
  // The group is optional and unset by default, so it must be given a value before the arrows
  // below may reach into it.
  prect.point_data = PAttributeData{};
  prect.point_data->scalars = "s";
  prect.point_data->data_array = {PDataArray{ScalarType::Int8, "s", 1}};
  // The coordinates were never set, yet three nameless Int8 arrays are expected: PCoordinates is a
  // plain member and is written with its defaults. The unset cell data is left out.
  EXPECT_EQ(document(file_of(data_set::PRectilinearGrid{prect})),
            R"(<VTKFile type="PRectilinearGrid" version="0.1" byte_order="BigEndian" header_type="UInt64">)"
            R"(<PRectilinearGrid GhostLevel="0" WholeExtent="-1 1 0 0 0 0"><PPointData Scalars="s">)"
            R"(<PDataArray type="Int8" Name="s" NumberOfComponents="1"/></PPointData><PCoordinates>)"
            R"(<PDataArray type="Int8" NumberOfComponents="1"/><PDataArray type="Int8" NumberOfComponents="1"/>)"
            R"(<PDataArray type="Int8" NumberOfComponents="1"/></PCoordinates></PRectilinearGrid></VTKFile>)");

  // The type attribute is written as it is, also when it names another kind.
  VTKFile mismatched = file_of(data_set::StructuredGrid{});
  // Changed after file_of has set the matching type. The writer takes the attribute from this
  // field and the element name from the data set, so the two can differ.
  mismatched.data_set_type = DataSetType::PolyData;
  EXPECT_EQ(document(mismatched), R"(<VTKFile type="PolyData" version="0.1" byte_order="BigEndian" header_type="UInt64">)"
                                  R"(<StructuredGrid WholeExtent="0 0 0 0 0 0"/></VTKFile>)");
}

// Every field of every data set: written in field order, and read back as written.
TEST(XmlDocument, EveryDataSetInFieldOrder) {
  const Extent whole{{0, 2, -1, 3, 0, 1}};
  const std::vector<Piece> pieces = {Piece{}};
  PAttributeData point_data;
  point_data.scalars = "p";
  point_data.data_array = {PDataArray{ScalarType::Int8, "p", 1}};
  PAttributeData cell_data;
  cell_data.vectors = "c";
  const PPoints points{PDataArray{ScalarType::Float64, "P", 3}};
  // A different name and type for each axis, so that swapped coordinates would change the text.
  const PCoordinates coords{{PDataArray{ScalarType::Int8, "x", 1}, PDataArray{ScalarType::Int16, "y", 1},
                             PDataArray{ScalarType::Int32, "z", 1}}};
  // One source with an extent and one without, to cover the attribute both present and absent in a
  // list of repeated elements.
  const std::vector<PieceSource> sources = {PieceSource{Extent{{0, 1, 0, 1, 0, 1}}, "a"},
                                            PieceSource{std::nullopt, "b"}};

  const std::string piece = R"(<Piece NumberOfPoints="0" NumberOfLines="0" NumberOfStrips="0" NumberOfPolys="0" )"
                            R"(NumberOfVerts="0"><PointData/><CellData/></Piece>)";
  // Shared by the parallel cases below that set both groups. PCellData has an attribute but no
  // arrays, so it closes itself while PPointData wraps a child.
  const std::string groups = R"(<PPointData Scalars="p"><PDataArray type="Int8" Name="p" NumberOfComponents="1"/>)"
                             R"(</PPointData><PCellData Vectors="c"/>)";
  const std::string ppoints = R"(<PPoints><PDataArray type="Float64" Name="P" NumberOfComponents="3"/></PPoints>)";
  const std::string pcoords = R"(<PCoordinates><PDataArray type="Int8" Name="x" NumberOfComponents="1"/>)"
                              R"(<PDataArray type="Int16" Name="y" NumberOfComponents="1"/>)"
                              R"(<PDataArray type="Int32" Name="z" NumberOfComponents="1"/></PCoordinates>)";
  const std::string psources = R"(<Piece Extent="0 1 0 1 0 1" Source="a"/><Piece Source="b"/>)";
  const std::string extent = R"(WholeExtent="0 2 -1 3 0 1")";
  const std::string image = extent + R"( Origin="1 2 3" Spacing="0.5 1 2")";
  // Each set is filled by position, so the order of the braces follows the fields of its record.
  // The ghost levels run from 2 to 6, one per parallel kind, and origin and spacing differ, so a
  // mixed-up field shows in the text. The last case leaves the point data unset and therefore
  // expects only PCellData instead of the shared groups.
  const struct {
    DataSet set;
    std::string element;
  } cases[] = {
      {data_set::ImageData{{whole, {1, 2, 3}, {0.5f, 1, 2}, pieces}},
       "<ImageData " + image + ">" + piece + "</ImageData>"},
      {data_set::PolyData{{pieces}}, "<PolyData>" + piece + "</PolyData>"},
      {data_set::RectilinearGrid{{whole, pieces}}, "<RectilinearGrid " + extent + ">" + piece + "</RectilinearGrid>"},
      {data_set::StructuredGrid{{whole, pieces}}, "<StructuredGrid " + extent + ">" + piece + "</StructuredGrid>"},
      {data_set::UnstructuredGrid{{pieces}}, "<UnstructuredGrid>" + piece + "</UnstructuredGrid>"},
      {data_set::PImageData{{2, whole, {1, 2, 3}, {0.5f, 1, 2}, point_data, cell_data, sources}},
       R"(<PImageData GhostLevel="2" )" + image + ">" + groups + psources + "</PImageData>"},
      {data_set::PPolyData{{3, point_data, cell_data, points, sources}},
       R"(<PPolyData GhostLevel="3">)" + groups + ppoints + psources + "</PPolyData>"},
      {data_set::PRectilinearGrid{{4, whole, point_data, cell_data, coords, sources}},
       R"(<PRectilinearGrid GhostLevel="4" )" + extent + ">" + groups + pcoords + psources + "</PRectilinearGrid>"},
      {data_set::PStructuredGrid{{5, whole, point_data, cell_data, points, sources}},
       R"(<PStructuredGrid GhostLevel="5" )" + extent + ">" + groups + ppoints + psources + "</PStructuredGrid>"},
      {data_set::PUnstructuredGrid{{6, std::nullopt, cell_data, points, sources}},
       R"(<PUnstructuredGrid GhostLevel="6"><PCellData Vectors="c"/>)" + ppoints + psources + "</PUnstructuredGrid>"},
  };
  for (const auto& c : cases) {
    const VTKFile file = file_of(c.set);
    const std::string text = document(file);
    // The type attribute is built from the set with xml_name, so each case has to spell out only
    // the element inside the root.
    EXPECT_EQ(text, R"(<VTKFile type=")" + std::string(xml_name(c.set.type())) +
                        R"(" version="0.1" byte_order="BigEndian" header_type="UInt64">)" + c.element + "</VTKFile>");
    // The span only views text, which has to stay alive during the read. Comparing whole files
    // also covers what the text leaves out: absent attributes must come back as the defaults that
    // the file started with.
    const auto read = read_vtk_file(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // ASSERT here, because the next line dereferences the result, which holds a value only on
    // success.
    ASSERT_TRUE(read.ok()) << text << ": " << read.error().message;
    EXPECT_EQ(*read, file) << text;
  }
}

}  // namespace
}  // namespace skelda::xml
