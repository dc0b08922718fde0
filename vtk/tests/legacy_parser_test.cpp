// Data-set sections, the five data-set bodies and whole files.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>

#include "common/src/parallel.hpp"
#include "common/src/warning.hpp"
#include "legacy_test_util.hpp"
#include "testsupport/src/support.hpp"
#include "vtk/src/legacy/read/data_set.hpp"
#include "vtk/src/legacy/read/reader.hpp"
#include "vtk/src/legacy/write/writer.hpp"

namespace skelda::parser {
namespace {

using testing::be;
using testing::outcome;
using namespace std::string_literals;

using testing::kAscii;
using testing::kBinary;
using testing::with_value;

// A point takes three values, and only float and double are accepted as their type. Keywords and
// type names are read without regard to case.
TEST(LegacyDataSetSections, Points) {
  struct Case {
    std::string input;
    Format format;
    std::string expected;
  };
  // A failure up to the count keeps its own kind and place, as OutOfRange at 7 for "POINTS -1".
  // After the count it becomes BadSection right behind the count: "POINTS 1 " is 9 bytes long, so
  // a bad type, line end or value is reported at 9. Input that merely ends is Incomplete, also for
  // a count of 4294967295, whose block would need 24 bytes a point.
  const Case cases[] = {
      {"POINTS 2 float\n1 2 3 4 5 6\nX", kAscii, "F32([1.0, 2.0, 3.0, 4.0, 5.0, 6.0]) | Done|X"},
      {"points 1 Double\n1 2 3", kAscii, "F64([1.0, 2.0, 3.0]) | Done|"},
      {"POINTS1 float \t\n1 2 3", kAscii, "F32([1.0, 2.0, 3.0]) | Done|"},
      {"POINTS 0 float\n", kAscii, "F32([]) | Done|"},
      {"POINTS 1 float\n" + be(1.0f) + be(2.0f) + be(-0.5f), kBinary, "F32([1.0, 2.0, -0.5]) | Done|"},
      {"POINTS 1 float\n\x20\x00\x00\x00"s + be(2.0f) + be(3.0f), kBinary,
       "F32([1.0842022e-19, 2.0, 3.0]) | Done|"},  // a block may start with a blank byte
      {"POINTS 1 int\n1 2 3", kAscii, "Error BadSection @9"},
      {"POINTS 1 vtktypeint64\n1 2 3", kAscii, "Error BadSection @9"},
      {"POINTS 1 float\r\n1 2 3", kAscii, "Error BadSection @9"},
      {"POINTS 1 float 1 2 3", kAscii, "Error BadSection @9"},
      {"POINTS 1 float\n1 2 x", kAscii, "Error BadSection @9"},
      {"POINTS 1 float\n1 2", kAscii, "Incomplete"},
      {"POINTS 1 float", kAscii, "Incomplete"},
      {"POINTS 1 flo", kAscii, "Incomplete"},
      {"POINTS -1 float\n", kAscii, "Error OutOfRange @7"},
      {"POINTS x float\n", kAscii, "Error NoDigit @7"},
      {"POINT 1 float\n", kAscii, "Error Mismatch @0"},
      {"POINTS 4294967295 double\n1 2 3", kBinary, "Incomplete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(with_value(points(as_input(c.input), c.format), c.input), c.expected);
  }
  // A Done outcome needs no offset, so an empty text can stand in for the input.
  EXPECT_EQ(with_value(coordinates(as_input("Y_COORDINATES 2 double\n-1 1"), Axis::Y, kAscii), ""),
            "F64([-1.0, 1.0]) | Done|");
  // The caller names the axis, and the keyword must agree with it; this is what holds the three
  // coordinate lists to their order.
  EXPECT_TRUE(coordinates(as_input("X_COORDINATES 2 double\n-1 1"), Axis::Y, kAscii).is_error());
}

// The header gives the number of cells and the number of words, and the words include the count in
// front of each cell. Two triangles therefore declare 2 * (1 + 3) = 8 words.
TEST(LegacyDataSetSections, CellLists) {
  struct Case {
    std::string input;
    Format format;
    std::string expected;
  };
  // Failures in the list are placed at its first word: 10 after "CELLS 1 2\n", 13 after "POLYGONS
  // 2 4\n". In "POLYGONS 2 4" the first cell uses all four words and leaves none for the second;
  // in "POLYGONS 1 4\n2 0 1 2" one word is left over. Both are refused. Blanks may follow the
  // header, but a carriage return may not, and a plus sign is refused here although CELL_TYPES
  // takes one.
  const Case cases[] = {
      {"CELLS 2 8\n3 0 1 2 3 0 2 3\nCELL_TYPES", kAscii,
       "Legacy { num_cells: 2, vertices: [3, 0, 1, 2, 3, 0, 2, 3] } | Done|CELL_TYPES"},
      {"CELLS 2 9\n3 0 1 2 3 0 2 3\nCELL_TYPES", kAscii, "Error BadValue @10"},
      {"CELLS 1 2\n+1 0", kAscii, "Error BadValue @10"},
      {"CELLS 1 2 \r\n1 0", kAscii, "Error Mismatch @10"},
      {"CELLS 1 2 x\n1 0", kAscii, "Error Mismatch @10"},
      {"CELLS 1 2", kAscii, "Incomplete"},
      {"CELLS 1 2\n" + be(1u) + be(7u), kBinary, "Legacy { num_cells: 1, vertices: [1, 7] } | Done|"},
      // The values are exactly the declared cells, each a vertex count and that many indices.
      {"CELLS 1 2\n" + be(5u) + be(7u), kBinary, "Error BadValue @10"},
      {"CELLS 2 2\n" + be(1u) + be(7u), kBinary, "Error BadValue @10"},
      {"POLYGONS 2 4\n3 0 1 2\n", kAscii, "Error BadValue @13"},
      {"POLYGONS 4294967295 4\n3 0 1 2\n", kAscii, "Error BadValue @22"},
      {"POLYGONS 1 4\n4000000000 0 1 2\n", kAscii, "Error BadValue @13"},
      {"POLYGONS 1 4\n2 0 1 2\n", kAscii, "Error BadValue @13"},
      {"POLYGONS 0 0\n", kAscii, "Legacy { num_cells: 0, vertices: [] } | Done|"},
      // The OFFSETS/CONNECTIVITY layout of newer files is refused rather than read as counts.
      {"CELLS 2 4\nOFFSETS vtktypeint64\n0 2 4\n", kAscii, "Error BadSection @10"},
      {"POLYGONS 2 4\noffsets vtktypeint64\n" + be<std::int64_t>(0), kBinary, "Error BadSection @13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // cell_verts is told which keyword to expect; rfind with position 0 tests whether the input
    // starts with it.
    const std::string_view word = c.input.rfind("POLYGONS", 0) == 0 ? "POLYGONS" : "CELLS";
    EXPECT_EQ(with_value(cell_verts(as_input(c.input), word, c.format), c.input), c.expected);
  }
}

// Long binary lists, checked on several threads when every cell has the first one's count.
TEST(LegacyDataSetSections, LongCellListsOnAnyThreads) {
  // Enough cells for a list of about 1.5 million words, so that the check has work to share out
  // between threads.
  constexpr std::uint32_t kCells = 300'000;
  // Builds a list of kCells cells with four indices each, except that the cell numbered cell gets
  // count indices. The header states cells as the number of cells, which may be wrong on purpose,
  // but the true number of words.
  const auto list = [&](std::uint32_t cell, std::uint32_t count, std::uint32_t cells) {
    std::string words;
    for (std::uint32_t c = 0; c < kCells; ++c) {
      const std::uint32_t n = c == cell ? count : 4;
      words += be(n);
      for (std::uint32_t k = 0; k < n; ++k) words += be(c + k);
    }
    return "CELLS " + std::to_string(cells) + " " + std::to_string(words.size() / 4) + "\n" + words;
  };
  struct Case {
    std::string what, input;
    bool done;
  };
  // One odd cell shifts all cells after it, so a check that steps by the first cell's size must
  // notice it and fall back on the counts. The triangle sits in the middle and the longer cell at
  // the very end, where a check in parts could miss it. With one cell fewer declared, the last
  // five words belong to no cell.
  const Case cases[] = {
      {"tetrahedra", list(0, 4, kCells), true},
      {"a triangle among tetrahedra", list(kCells / 2, 3, kCells), true},
      {"a longer last cell", list(kCells - 1, 9, kCells), true},
      {"one cell fewer than the words hold", list(0, 4, kCells - 1), false},
      {"one cell more", list(0, 4, kCells + 1), false},
  };
  // The verdict must not depend on the number of threads, so the same lists are read with one and
  // with eight.
  for (const unsigned threads : {1u, 8u}) {
    common::set_parallel_threads(threads);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const auto r = cell_verts(as_input(c.input), "CELLS", kBinary);
      // Stops the test on a wrong verdict, since the value below may be taken only from a Done
      // result.
      ASSERT_EQ(r.is_done(), c.done);
      if (c.done) {
        const std::size_t header = c.input.find('\n') + 1;
        // The vertices keep the count words as well, so their number is that of all four-byte
        // words after the header line.
        EXPECT_EQ(std::get<LegacyCellVertices>(r.done().value).vertices.size(), (c.input.size() - header) / 4);
      }
    }
  }
  common::set_parallel_threads(0);
}

// A type is a four-byte integer in binary and a number in ASCII, and either way it must be one of
// the known cell types: 5, 10 and 12 are, while 15 and 261 are not.
TEST(LegacyDataSetSections, CellTypes) {
  struct Case {
    std::string input;
    Format format;
    std::string expected;
  };
  // A bad type is reported at the start of the list, 13 after "CELL_TYPES 1\n", wherever in the
  // list it stands. The count 18446744073709551615 is the largest 64-bit value, and four times it
  // does not fit in 64 bits; the result must still be Incomplete and not come from a wrapped size.
  const Case cases[] = {
      {"CELL_TYPES 2\n\x00\x00\x00\x05\x00\x00\x00\x0A"s, kBinary, "[Triangle, Tetra] | Done|"},
      // A binary type whose high bytes are not zero is above 255, refused as in ASCII.
      {"CELL_TYPES 2\n\x00\x00\x00\x05\x12\x34\x56\x0A"s, kBinary, "Error BadValue @13"},
      {"CELL_TYPES 1\n\x00\x00\x01\x05"s, kBinary, "Error BadValue @13"},
      {"CELL_TYPES 1\n\xFF\xFF\xFF\xFF"s, kBinary, "Error BadValue @13"},
      {"CELL_TYPES 1\n261", kAscii, "Error BadValue @13"},
      {"CELL_TYPES 1\n-1", kAscii, "Error BadValue @13"},
      {"CELL_TYPES 3\n5\n+10\n12\n\nX", kAscii, "[Triangle, Tetra, Hexahedron] | Done|X"},
      {"CELL_TYPES 3\n5 +10 300", kAscii, "Error BadValue @13"},
      {"CELL_TYPES 1\n15", kAscii, "Error BadValue @13"},
      {"CELL_TYPES 1\nx", kAscii, "Error BadValue @13"},
      {"CELL_TYPES 1\n" + be(15), kBinary, "Error BadValue @13"},
      {"CELL_TYPES 0\n", kAscii, "[] | Done|"},
      {"CELL_TYPES 2\n5", kAscii, "Incomplete"},
      {"CELL_TYPES 18446744073709551615\n5 5", kAscii, "Incomplete"},
      {"CELL_TYPES 18446744073709551615\n\x00\x00\x00\x05"s, kBinary, "Incomplete"},
      {"CELL_TYPES 1 \r\n5", kAscii, "Error Mismatch @13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(with_value(cell_types(as_input(c.input), c.format), c.input), c.expected);
  }
  // In the other byte order the type is the first byte of each integer, the others zero.
  const Format little{LegacyFileType::Binary, ByteOrder::LittleEndian};
  EXPECT_EQ(cell_type_data(as_input("\x05\x00\x00\x00"s), 1, little).done().value,
            (std::vector<model::CellType>{model::CellType::Triangle}));
  // Here the last byte is the highest, so the integer is 0x01000005 and not 5.
  EXPECT_TRUE(cell_type_data(as_input("\x05\x00\x00\x01"s), 1, little).is_error());
  // The three dimensions may be spread over lines, and the line end after the last one is
  // consumed.
  EXPECT_EQ(with_value(dimensions(as_input("DIMENSIONS 3 2\n1\nX")), ""), "[3, 2, 1] | Done|X");
}

// The body of a data set after its kind keyword, in debug form.
std::string body(ParseResult<model::DataSet> (*read)(Input, Format), std::string_view input, Format format = kAscii) {
  // The readers start behind the kind keyword, which is why the inputs begin with the line end or
  // blank that follows it.
  return with_value(read(as_input(input), format), input);
}

// DIMENSIONS, ORIGIN and SPACING may come in any order, but each must come once before the
// attributes. ASPECT_RATIO stands for SPACING.
TEST(LegacyDataSets, StructuredPoints) {
  const std::string image =
      "ImageData { extent: Dims([3, 2, 1]), origin: [0.5, -1.0, 2.0], spacing: [0.25, 0.5, 1.0], meta: None, pieces: "
      "[Inline(ImageDataPiece { extent: Dims([3, 2, 1]), data: Attributes { point: [], cell: [] } })] } | Done|";
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"\nDIMENSIONS 3 2 1\nORIGIN 0.5 -1 2\nSPACING 0.25 0.5 1\n", image},
      {"\nSPACING 0.25 0.5 1\nORIGIN 0.5 -1 2\nDIMENSIONS 3 2 1\n", image},
      {"\nORIGIN 0.5 -1 2 ASPECT_RATIO .25 .5 1 DIMENSIONS 3 2\n1", image},
      {"\nDIMENSIONS 3 2 1\nSPACING 0.25 0.5 1\nCELL_DATA 0\n", "Error ItemSet @37"},
      {"\nDIMENSIONS 3 2 1\nSPACING 0.25 0.5 1\n", "Incomplete"},
      {"\nDIMENSIONS 3 2 1\nORIGIN 0.5 -1 2\nORIGIN 0 0 0\nSPACING 0.25 0.5 1\n", "Error ItemSet @34"},
      {"\nDIMENSIONS 3 2 1\nORIGIN 0.5 -1 2\nSPACE 1 1 1", "Error ItemSet @34"},
      {"\nDIMENSIONS 3 2 1\nORIGIN 0.5 -1 2\nSPAC", "Error ItemSet @34"},
      {"\nDIMENSIONS 3 2 1\nORIGIN 0.5 -1 2\nASPECT_RAT", "Incomplete"},
      // A second DIMENSIONS after the three is where the attributes would begin.
      {"\nDIMENSIONS 3 2 1\nORIGIN 0.5 -1 2\nSPACING 0.25 0.5 1\nDIMENSIONS 1 1 1\n",
       image + "DIMENSIONS 1 1 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(body(structured_points, c.input), c.expected);
  }
}

// Points, coordinates and point and cell arrays that do not fit the dimensions refuse the body.
TEST(LegacyDataSets, StructuredSetsFitTheirDimensions) {
  using Body = ParseResult<model::DataSet> (*)(Input, Format);
  // 2 * 2 * 1 points and one cell.
  const std::string image = "\nDIMENSIONS 2 2 1\nORIGIN 0 0 0\nSPACING 1 1 1\n";
  // 1 * 2 * 1 points and one cell: a direction with a single point does not bring the cell count
  // to zero.
  const std::string grid = " DIMENSIONS 1 2 1\nPOINTS 2 float\n0 0 0 0 1 0\n";
  // One hundred values for the four points of the image, well formed in themselves, so only the
  // comparison with the dimensions can refuse them.
  std::string hundred = "POINT_DATA 100\nSCALARS s float 1\nLOOKUP_TABLE default\n";
  for (int i = 0; i < 100; ++i) hundred += "1 ";
  struct Case {
    Body body;
    std::string input;
    std::string expected;
  };
  // The sizes are compared once the body has been read, and a misfit is reported at its start,
  // offset 0. The product of three times 4294967295 is beyond 64 bits and must not wrap round to a
  // number that fits. In a field the tuples count: "a 1 3 int" has three for four points. A lookup
  // table belongs to no point or cell, so its single entry passes next to four scalars.
  const Case cases[] = {
      {structured_grid, " DIMENSIONS 2 2 2\nPOINTS 1 float\n0 0 0\n", "Error BadValue @0"},
      {structured_grid, " DIMENSIONS 1000 100 100\nPOINTS 0 float\n", "Error BadValue @0"},
      {structured_grid, " DIMENSIONS 4294967295 4294967295 4294967295\nPOINTS 0 float\n", "Error BadValue @0"},
      {structured_grid, grid + "POINT_DATA 3\nSCALARS s int 1\n1 2 3\n", "Error BadValue @0"},
      {structured_grid, grid + "CELL_DATA 2\nSCALARS c int 1\n1 2\n", "Error BadValue @0"},
      {structured_grid, grid + "CELL_DATA 1\nSCALARS c int 1\n7\nPOINT_DATA 2\nSCALARS p int 1\n1 2\n", "Done|"},
      {rectilinear_grid,
       "\nDIMENSIONS 5 5 5\nX_COORDINATES 1 float\n0\nY_COORDINATES 1 float\n0\nZ_COORDINATES 1 float\n0\n",
       "Error BadValue @0"},
      {rectilinear_grid,
       "\nDIMENSIONS 2 1 1\nX_COORDINATES 2 float\n0 1\nY_COORDINATES 1 float\n0\nZ_COORDINATES 1 float\n0\n",
       "Done|"},
      {structured_points, image + hundred, "Error BadValue @0"},
      {structured_points, image + "POINT_DATA 4\nFIELD f 1\na 1 3 int\n1 2 3\n", "Error BadValue @0"},
      {structured_points, image + "POINT_DATA 4\nSCALARS s int 1\nLOOKUP_TABLE t\n1 2 3 4\nLOOKUP_TABLE t 1\n0 0 0 1\n",
       "Done|"},
      {structured_points, image + "CELL_DATA 1\nCOLOR_SCALARS c 3\n0 0 1\n", "Done|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(outcome(c.body(as_input(c.input), kAscii), c.input), c.expected);
  }
}

TEST(LegacyDataSets, GridsAndMetaData) {
  // In a structured grid the METADATA between the points and the attributes is skipped, and the
  // attributes after it are still read.
  EXPECT_EQ(body(structured_grid,
                 " DIMENSIONS 1 1 1\nPOINTS 1 float\n1 2 3\nMETADATA\nINFORMATION 0\n\nPOINT_DATA 1\nSCALARS s int 1\n5"),
            "StructuredGrid { extent: Dims([1, 1, 1]), meta: None, pieces: [Inline(StructuredGridPiece { extent: Dims([1, "
            "1, 1]), points: F32([1.0, 2.0, 3.0]), data: Attributes { point: [DataArray(DataArrayBase { name: \"s\", elem: "
            "Scalars { num_comp: 1, lookup_table: None }, data: I32([5]) })], cell: [] } })] } | Done|");

  // The Z list is double while the others are float, to show that each axis keeps its own type.
  const std::string coords = "\nDIMENSIONS 2 1 1\nX_COORDINATES 2 float\n0 1\nY_COORDINATES 1 float\n0\nZ_COORDINATES 1 double\n0\n";
  const std::string point_data = "POINT_DATA 2\nSCALARS s int 1\n1 2\n";
  const auto rgrid = [&](std::string_view tail) {
    const std::string input = coords + std::string(tail);
    auto r = rectilinear_grid(as_input(input), kAscii);
    EXPECT_TRUE(r.is_done());
    const auto& set = std::get<model::data_set::RectilinearGrid>(r.done().value);
    // The body reader gives a single inline piece, whose data is reached through a pointer.
    const auto& piece = *std::get<model::piece::Inline<RectilinearGridPiece>>(set.pieces.at(0)).data;
    EXPECT_EQ(piece.coords.z, DataBuffer(std::vector<double>{0}));
    return std::to_string(piece.data.point.size()) + " | " + std::string(as_text(r.done().rest));
  };
  // Its METADATA stands after the attributes; directly after the coordinates it hides them.
  EXPECT_EQ(rgrid(point_data + "METADATA\nX\n\n"), "1 | ");
  // The METADATA is taken as the end of the body: no arrays are read, and the rest starts at
  // POINT_DATA.
  EXPECT_EQ(rgrid("METADATA\nX\n\n" + point_data), "0 | " + point_data);
  // Without its X list the grid is refused, since the coordinates must come in the order X, Y, Z.
  EXPECT_TRUE(rectilinear_grid(as_input("\nDIMENSIONS 2 1 1\nY_COORDINATES 1 float\n0\n"), kAscii).is_error());
}

// After the points come either both CELLS and CELL_TYPES, in that order, or neither of them.
TEST(LegacyDataSets, UnstructuredGrid) {
  const std::string points = "\nPOINTS 3 float\n0 0 0 1 0 0 0 1 0\n";
  struct Case {
    std::string tail;
    std::string expected;  // cells and attributes, or the outcome
  };
  // The points take 34 bytes, so the cell list starts at 34 + 10 = 44 and, with its line of 8
  // bytes, CELL_TYPES at 52. A wrong number of types is reported at the CELL_TYPES section, and a
  // wrong list at its first word. The cut "CEL" is Incomplete and does not pass for a grid without
  // cells.
  const Case cases[] = {
      {"CELLS 1 4\n3 0 1 2\nCELL_TYPES 1\n5\nCELL_DATA 1\nSCALARS c int 1\n7\n",
       "Cells { cell_verts: Legacy { num_cells: 1, vertices: [3, 0, 1, 2] }, types: [Triangle] } 0/1 | Done|"},
      {"METADATA\nINFORMATION 0\n\nCELLS 1 4\n3 0 1 2\nCELL_TYPES 1\n5\n",
       "Cells { cell_verts: Legacy { num_cells: 1, vertices: [3, 0, 1, 2] }, types: [Triangle] } 0/0 | Done|"},
      // One cell type per cell, and a cell list of exactly the cells and words it declares.
      {"CELLS 1 4\n3 0 1 2\nCELL_TYPES 2\n5 5\n", "Error BadValue @52"},
      {"CELLS 2 4\n3 0 1 2\nCELL_TYPES 1\n5\n", "Error BadValue @44"},
      {"CELLS 4294967295 4\n3 0 1 2\nCELL_TYPES 1\n5\n", "Error BadValue @53"},
      {"CELLS 1 4\n4000000000 0 1 2\nCELL_TYPES 1\n5\n", "Error BadValue @44"},
      {"CELLS 1 5\n3 0 1 2 7\nCELL_TYPES 1\n5\n", "Error BadValue @44"},
      {"CELLS 2 4\n1 0 1 1\nCELL_TYPES 2\n1 1\n",
       "Cells { cell_verts: Legacy { num_cells: 2, vertices: [1, 0, 1, 1] }, types: [Vertex, Vertex] } 0/0 | Done|"},
      {"CELLS 1 1\n0\nCELL_TYPES 1\n7\n",
       "Cells { cell_verts: Legacy { num_cells: 1, vertices: [0] }, types: [Polygon] } 0/0 | Done|"},
      {"CELLS 1 4\n3 0 1 2\nPOINT_DATA 3\n", "Error Mismatch @52"},
      {"CELL_TYPES 1\n5\nCELLS 1 4\n3 0 1 2\n", "Error Mismatch @34"},
      {"CELLS 1 4\n3 0 1 2\nCELL_TYPES 1\n", "Incomplete"},
      // A grid without cells has neither section, as VTK writes empty grids.
      {"", "Cells { cell_verts: Legacy { num_cells: 0, vertices: [] }, types: [] } 0/0 | Done|"},
      {"POINT_DATA 3\nSCALARS p int 1\n1 2 3\n",
       "Cells { cell_verts: Legacy { num_cells: 0, vertices: [] }, types: [] } 1/0 | Done|"},
      {"CEL", "Incomplete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    const std::string input = points + c.tail;
    auto r = unstructured_grid(as_input(input), kAscii);
    std::string got = outcome(r, input);
    if (r.is_done()) {
      const auto& set = std::get<model::data_set::UnstructuredGrid>(r.done().value);
      const auto& piece = *std::get<model::piece::Inline<UnstructuredGridPiece>>(set.pieces.at(0)).data;
      // The two numbers are the point arrays and the cell arrays, so "0/1" is a grid with one cell
      // array.
      got = common::debug_string(piece.cells) + " " + std::to_string(piece.data.point.size()) + "/" +
            std::to_string(piece.data.cell.size()) + " | " + got;
    }
    EXPECT_EQ(got, c.expected);
  }
}

// Which poly-data sections a body read: "V1 L2 P3 S4" by the cell counts of its sections.
std::string poly_sections(std::string_view input) {
  // A failed body gives its outcome; otherwise the string names the sections, the number of point
  // arrays after an "a", and the rest.
  auto r = poly_data(as_input(input), kAscii);
  if (!r.is_done()) return outcome(r, input);
  const auto& set = std::get<model::data_set::PolyData>(r.done().value);
  const auto& piece = *std::get<model::piece::Inline<PolyDataPiece>>(set.pieces.at(0)).data;
  std::string out;
  // The order here is fixed, so the printed string does not depend on the order in which the input
  // had the sections.
  const std::pair<char, const std::optional<CellVertices>*> fields[] = {
      {'V', &piece.verts}, {'L', &piece.lines}, {'P', &piece.polys}, {'S', &piece.strips}};
  for (const auto& [letter, cells] : fields) {
    // A section that the input lacked is an empty optional and prints nothing.
    if (*cells) out += std::string(1, letter) + std::to_string((*cells)->num_cells()) + " ";
  }
  return out + "a" + std::to_string(piece.data.point.size()) + " | " + std::string(as_text(r.done().rest));
}

TEST(LegacyDataSets, PolyDataSectionsInEveryOrder) {
  // Each kind has its own cell count, so the field a section lands in shows where it came from.
  const std::array<std::pair<char, std::string>, 4> kinds = {{{'V', "VERTICES 1 2\n1 0\n"},
                                                               {'L', "LINES 2 6\n2 0 1 2 1 2\n"},
                                                               {'P', "POLYGONS 3 12\n3 0 1 2 3 0 1 2 3 0 1 2\n"},
                                                               {'S', "TRIANGLE_STRIPS 4 8\n1 0 1 1 1 2 1 0\n"}}};
  int orders = 0;
  // Each mask from 1 to 15 is one non-empty choice of the four kinds.
  for (unsigned mask = 1; mask < 16; ++mask) {
    std::vector<int> chosen;
    for (int k = 0; k < 4; ++k) {
      // Pushed in rising order, because next_permutation reaches all orders only when it starts
      // from the sorted one. The do loop makes sure that this first order is tried too.
      if (mask & (1u << k)) chosen.push_back(k);
    }
    do {
      std::string input = "\nPOINTS 3 float\n0 0 0 1 0 0 0 1 0\n";
      for (int k : chosen) input += kinds[k].second;
      input += "POINT_DATA 3\nSCALARS s int 1\n1 2 3\n";
      std::string expected;
      for (int k = 0; k < 4; ++k) {
        // Kind k was given k + 1 cells above, so lines must show as "L2" wherever they stood.
        if (mask & (1u << k)) expected += std::string(1, kinds[k].first) + std::to_string(k + 1) + " ";
      }
      SCOPED_TRACE(input);
      EXPECT_EQ(poly_sections(input), expected + "a1 | ");
      ++orders;
    } while (std::next_permutation(chosen.begin(), chosen.end()));
  }
  // 4 * 1 orders of one kind, 6 * 2 of two, 4 * 6 of three and 24 of all four make 64.
  EXPECT_EQ(orders, 64);
}

// The body stays Done when a cell section cannot be read: that section and all that follows go to
// the rest. It is up to the whole-file parse to refuse such a file.
TEST(LegacyDataSets, PolyDataEnds) {
  const std::string pts = "\nPOINTS 3 float\n0 0 0 1 0 0 0 1 0\n";
  const std::string polys = "POLYGONS 1 4\n3 0 1 2\n";
  const std::string attrs = "POINT_DATA 3\nSCALARS s int 1\n1 2 3\n";
  struct Case {
    std::string tail;
    std::string expected;
  };
  // METADATA is skipped directly after the points but ends the body after a cell section. Once
  // four sections have been read, a fifth stays in the rest and the attributes behind it are not
  // reached. The OFFSETS layout is the exception that fails the body itself, at 34 bytes of points
  // plus 13 of header = 47.
  const Case cases[] = {
      {"", "a0 | "},
      {"METADATA\nX\n\n" + polys + attrs, "P1 a1 | "},
      {polys + "METADATA\nX\n\nLINES 1 3\n2 0 1\n" + attrs, "P1 a0 | METADATA\nX\n\nLINES 1 3\n2 0 1\n" + attrs},
      {"POLYGONS 1 4\n3 0 1\n", "a0 | POLYGONS 1 4\n3 0 1\n"},
      {"POLYGONS 1 4\n3 0 x 2\n" + attrs, "a0 | POLYGONS 1 4\n3 0 x 2\n" + attrs},
      {polys + "POLYGONS 2 4\n1 0 1 1\n" + attrs, "P1 a1 | "},  // each kind keeps its first section
      {polys + "LINES 1 3\n2 0 1\n" + "VERTICES 1 2\n1 0\n" + "TRIANGLE_STRIPS 1 4\n3 0 1 2\n" + polys + attrs,
       "V1 L1 P1 S1 a0 | " + polys + attrs},
      {"POLYGONS 2 4\nOFFSETS vtktypeint64\n0 2 4\nCONNECTIVITY vtktypeint64\n0 1 1 2\n", "Error BadSection @47"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    EXPECT_EQ(poly_sections(pts + c.tail), c.expected);
  }
}

// The outcome of a whole-file parse, with the data set's kind and the rest when Done.
std::string file(std::string_view input) {
  auto r = parse_legacy(as_input(input));
  if (!r.is_done()) return outcome(r, input);
  const Vtk& v = r.done().value;
  // Indexed by the variant's index, so the names must stay in the order of its alternatives.
  constexpr std::string_view kKinds[] = {"ImageData", "StructuredGrid", "RectilinearGrid", "UnstructuredGrid",
                                         "PolyData", "Field"};
  return std::string(kKinds[v.data.index()]) + " " + v.version.to_string() + " [" + v.title + "] | Done|" +
         std::string(as_text(r.done().rest));
}

// A whole file has no more input to come, so the end of the input is an error here and not
// Incomplete.
TEST(LegacyParse, WholeFiles) {
  const common::WarningCollector warnings;  // trailing text, which UnreadTextIsNamedInOneWarning checks
  // 35 bytes: 27 for the version line, 2 for the title and 6 for the format. A data set that
  // cannot be read is reported at this offset, whatever failed inside it.
  const std::string head = "# vtk DataFile Version 4.2\nt\nASCII\n";
  const std::string poly = "POINTS 1 float\n0 0 0\n";
  const std::string scalars = "POINT_DATA 1\nSCALARS s float 1\nLOOKUP_TABLE default\n0\n";
  struct Case {
    std::string input;
    std::string expected;
  };
  // Text before the header line is skipped. Once a data set is complete, a refused item is
  // reported at its own start: 35 + 17 + 21 = 73 behind the points, 13 more for an item within
  // POINT_DATA, and 73 + 54 = 127 behind the scalars. Field data stands without a DATASET line;
  // "DATASET FIELD" is refused.
  const Case cases[] = {
      {head + "DATASET POLYDATA\n" + poly, "PolyData 4.2 [t] | Done|"},
      {"\n\n  junk\n" + head + "dataset polydata\n" + poly, "PolyData 4.2 [t] | Done|"},
      {head + "DATASET\nPOLYDATA\n" + poly, "Error NoAlternative @35"},
      {head + "DATASET\nUNSTRUCTURED_GRID\n" + poly, "UnstructuredGrid 4.2 [t] | Done|"},
      {head + "DATASET IMAGE_DATA\n" + poly, "Error NoAlternative @35"},
      {head + "DATASET UNSTRUCTURED_GRID\nCELLS 0 0\n\nCELL_TYPES 0\n\n", "Error NoAlternative @35"},
      // Attribute items after what was read would be lost: the file is refused.
      {head + "\n\nFIELD f 1\na 1 2 int\n1 2\nPOINT_DATA 2\nSCALARS s int 1\n1 2\n", "Error NoAlternative @61"},
      {head + "DATASET POLYDATA\n" + poly + "POINT_DATA 1\nSCALARS s vtktypeint64 1\n1\n", "Error NoAlternative @86"},
      // So would a cell section cut short or holding a bad value.
      {head + "DATASET POLYDATA\n" + poly + "POLYGONS 1 4\n3 0 0", "Error NoAlternative @73"},
      {head + "DATASET POLYDATA\n" + poly + "POLYGONS 1 4\n3 0 0 x\nPOINT_DATA 1\n", "Error NoAlternative @73"},
      {head + "DATASET UNSTRUCTURED_GRID\n" + poly + "CELLS 1 2\n1 0\nCELL_TYPES 1\n", "Error NoAlternative @35"},
      {head + "DATASET FIELD f 0\n", "Error NoAlternative @35"},
      {head + "DATASET POLYDATA\n" + poly + "garbage\x01\x02 DATASET POLYDATA\n", "PolyData 4.2 [t] | Done|garbage\x01\x02 DATASET POLYDATA\n"},
      // Text after a complete data set that merely begins like a keyword is no item.
      {head + "DATASET POLYDATA\n" + poly + "lines of trailing comment\n", "PolyData 4.2 [t] | Done|lines of trailing comment\n"},
      {head + "DATASET POLYDATA\n" + poly + "Fieldnotes\n", "PolyData 4.2 [t] | Done|Fieldnotes\n"},
      {head + "DATASET POLYDATA\n" + poly + "POINT_DATASET 1\n", "PolyData 4.2 [t] | Done|POINT_DATASET 1\n"},
      {head + "DATASET POLYDATA\n" + poly + "Cells: none\n", "PolyData 4.2 [t] | Done|Cells: none\n"},
      // A whole keyword with what its item needs after it is one, cut short or not read.
      {head + "DATASET POLYDATA\n" + poly + scalars + "lines 1 2\n1 0\n", "Error NoAlternative @127"},
      {head + "DATASET POLYDATA\n" + poly + scalars + "lines of trailing comment\n",
       "PolyData 4.2 [t] | Done|lines of trailing comment\n"},
      {head + "DATASET POLYDATA\n" + poly + scalars + "CELL_DATA\n", "Error NoAlternative @127"},
      {head + "DATASET POLYDATA\n" + poly + "POLYGONS", "Error NoAlternative @73"},
      {head + "DATASET POLYDATA\n" + poly + "Field notes 1\n", "Error NoAlternative @73"},
      {head + "DATASET POLYDATA\nPOINTS 2 float\n0 0 0", "Error NoAlternative @35"},
      {head + "DATASET POLYD", "Error NoAlternative @35"},
      {head, "Error NoAlternative @35"},
      {"", "Error Truncated @0"},
      {"# vtk DataFile Vers", "Error Truncated @0"},
      {"# vtk DataFile Version 4.2\n", "Error Truncated @0"},
      {"no hash at all", "Error NotFound @0"},
      {"# vtk DataFile Version 4.2\n\xFF\nASCII\n", "Error Conversion @27"},
      {"# vtk DataFile Version 4.2\nno line end", "Error NotFound @27"},
      {"# vtk DataFile Version 4.2\nt\nTEXT\n", "Error NoAlternative @29"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(file(c.input), c.expected);
  }
  // Trailing text that is no item leaves the model as it is without it.
  const std::string whole = head + "DATASET POLYDATA\n" + poly + scalars;
  for (const char* trailing : {"lines of trailing comment\n", "Fieldnotes"}) {
    auto with = parse_legacy(as_input(whole + trailing));
    auto without = parse_legacy(as_input(whole));
    ASSERT_TRUE(with.is_done() && without.is_done()) << trailing;
    // Compares the models only, as the rest differs by the trailing text.
    EXPECT_EQ(with.done().value, without.done().value) << trailing;
  }
}

// Text after the last section read is named in one warning line, with its offset and first
// word escaped and cut short, and the file is read as without it; an item cut short refuses the
// file, as an item that could not be read.
TEST(LegacyParse, UnreadTextIsNamedInOneWarning) {
  // 79 bytes, the offset at which text right behind the points is named.
  const std::string head = "# vtk DataFile Version 4.2\nt\nASCII\nDATASET POLYDATA\nPOINTS 2 float\n0 0 0 1 0 0\n";
  // 81 bytes: BINARY is one letter longer than ASCII, and the 12 bytes of the point are followed
  // by a line feed.
  const std::string binary_head = "# vtk DataFile Version 4.2\nt\nBINARY\nDATASET POLYDATA\nPOINTS 1 float\n" + be(1.0f) +
                                  be(2.0f) + be(3.0f) + "\n";
  const std::string scalars = "POINT_DATA 2\nSCALARS s float 1\nLOOKUP_TABLE default\n";
  const std::string at = "WARNING: The legacy file's text from byte ";
  struct Case {
    std::string input;
    std::string expected;  // the warning lines, or the failure
  };
  // Blanks alone give no warning. A misspelt item within a section is named at 79 + 13 = 92,
  // behind the POINT_DATA line, and a value too many at 79 + 52 + 4 = 135. A keyword cut short is
  // only named, but a whole keyword whose values are cut short refuses the file at the start of
  // its section. Control characters are escaped, and a long word is cut to kQuoteLimit characters.
  const Case cases[] = {
      {head, ""},
      {head + "\n \r\n\t", ""},
      {head + "POINT_DATA 2\nSCALAR s float\n1 2\n", at + "92 on is not read: \"SCALAR\""},
      {head + "POINTDATA 2\nSCALARS s float\n1 2\n", at + "79 on is not read: \"POINTDATA\""},
      {head + "POINT_DATA 2\nVECTOR v float\n0 0 0 1 1 1\n", at + "92 on is not read: \"VECTOR\""},
      {head + scalars + "1 2 3\n", at + "135 on is not read: \"3\""},
      {head + "7 7 7\n", at + "79 on is not read: \"7\""},
      {head + "POINT_DA", at + "79 on is not read: \"POINT_DA\""},
      {binary_head + "CELL_DA", at + "81 on is not read: \"CELL_DA\""},
      {head + scalars + "1", "Error NoAlternative @79"},
      {binary_head + "POINT_DATA 1\nSCALARS s float 1\nLOOKUP_TABLE default\n\x3f\x80"s, "Error NoAlternative @81"},
      {head + "lines of trailing comment\n", at + "79 on is not read: \"lines\""},
      {head + "\x1b]0;x\x07\x1b[2J", at + "79 on is not read: \"\\u{1b}]0;x\\u{7}\\u{1b}[2J\""},
      {head + std::string(100000, 'z') + " z", at + "79 on is not read: \"" + std::string(common::kQuoteLimit, 'z') + "...\""},
  };
  for (const auto& c : cases) {
    // Leaves out the header that the inputs share; substr would throw for an input shorter than 60
    // bytes, and the shortest has 79.
    SCOPED_TRACE(c.input.substr(60));
    // Made anew for each case, so it holds the lines of this parse alone.
    const common::WarningCollector warnings;
    auto r = parse_legacy(as_input(c.input));
    std::string got = r.is_done() ? "" : outcome(r, c.input);
    // The lines are joined without a separator, so a second warning would break the comparison.
    for (const std::string& line : warnings.lines()) got += line;
    EXPECT_EQ(got, c.expected);
  }
  // The model is the one read without the text.
  const common::WarningCollector warnings;
  // The unread item leaves its section without arrays, which is the same model as that of an empty
  // section.
  EXPECT_EQ(parse_legacy(as_input(head + "POINT_DATA 2\nSCALAR s float\n1 2\n")).done().value,
            parse_legacy(as_input(head + "POINT_DATA 2\n")).done().value);
}

// The file does not say its byte order; the caller passes it and the model records it.
TEST(LegacyParse, ModelAndByteOrder) {
  const std::string binary = "# vtk DataFile Version 3.0\n Title  \nBINARY\nDATASET POLYDATA\nPOINTS 1 float\n";
  // The same three floats in both orders: 1.0f is 3f 80 00 00 with the high byte first and 00 00
  // 80 3f with the low byte first.
  for (const auto& [order, bytes] : {std::pair{ByteOrder::BigEndian, be(1.0f) + be(2.0f) + be(3.0f)},
                                     std::pair{ByteOrder::LittleEndian, "\0\0\x80\x3f\0\0\0\x40\0\0\x40\x40"s}}) {
    const std::string input = binary + bytes;
    auto r = parse_legacy(as_input(input), order);
    ASSERT_TRUE(r.is_done());
    const Vtk& v = r.done().value;
    EXPECT_EQ(v.byte_order, order);
    // Blanks in front of the title are dropped, those behind it are kept.
    EXPECT_EQ(v.title, "Title  ");
    EXPECT_EQ(v.version, (Version{3, 0}));
    EXPECT_FALSE(v.file_path);
    const auto& set = std::get<model::data_set::PolyData>(v.data);
    EXPECT_FALSE(set.meta);
    EXPECT_EQ(std::get<model::piece::Inline<PolyDataPiece>>(set.pieces.at(0)).data->points,
              DataBuffer(std::vector<float>{1, 2, 3}));
  }
  auto ascii = parse_legacy(as_input("# vtk DataFile Version 3.0\nt\nASCII\nDATASET POLYDATA\nPOINTS 0 float\n"));
  // No order is passed here, so this is the default.
  EXPECT_EQ(ascii.done().value.byte_order, ByteOrder::BigEndian);

  EXPECT_EQ(to_vtk_error(Failure(ParseError{ParseErrorKind::NoAlternative, {}})).to_string(), "Parse error: NoAlternative");
  // Incomplete has no parse error to name, so it turns into the general one.
  EXPECT_EQ(to_vtk_error(Failure(Incomplete{})).to_string(), "Unknown error");
}

// Every prefix of a file, each in a buffer of its own exact size, parses or fails cleanly;
// when it parses, the model can be written.
TEST(LegacyParse, EveryPrefixOfCorpusFiles) {
  const auto files = testsupport::corpus_files(
      "(attrs_legacy_v42_ascii|attrs_legacy_v42_binary_fd|ugrid_legacy_v42_binary|poly_legacy_v42_binary|"
      "spoints_legacy_v42_ascii|rgrid_legacy_v42_binary|ugrid_bits_legacy_v42_binary|poly_legacy_v51_binary)\\.vtk");
  // A file that is missing or renamed would otherwise leave the pattern without a match and go
  // untested in silence.
  ASSERT_EQ(files.size(), 8u);
  const common::WarningCollector warnings;  // a prefix that ends inside a keyword names it
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<std::uint8_t> whole = testsupport::read_bytes(path);
    std::size_t parsed = 0;
    // From the empty input up to and including the whole file.
    for (std::size_t n = 0; n <= whole.size(); ++n) {
      // A copy and not a view into the whole file, so that a read past the prefix leaves the
      // allocation and does not quietly find the file's next bytes.
      const std::vector<std::uint8_t> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
      auto r = parse_legacy(prefix);
      // An assertion, because at the end of a file Incomplete must already have been turned into
      // an error.
      ASSERT_FALSE(r.is_incomplete());
      if (r.is_done()) {
        ++parsed;
        // The writer may refuse a model taken from a cut file, so its result is dropped; it only
        // has to return.
        std::vector<std::uint8_t> out;
        (void)writer::write_legacy(out, std::move(r.done().value));
      }
    }
    // A file that reads as a whole is its own longest prefix and must have been counted. For a
    // file that the reader refuses, none need parse.
    EXPECT_TRUE(parsed > 0 || !parse_legacy(whole).is_done());
  }
}

}  // namespace
}  // namespace skelda::parser
