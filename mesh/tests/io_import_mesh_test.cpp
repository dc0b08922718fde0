// The three VTK-to-mesh conversions: the cell rules of each mesh kind, the numbering of cells
// and corners that cell data and the face-vertex field follow, the clumps of the unstructured
// mesh, the pieces that are skipped, the join of pieces, and the order a load tries them in.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/parallel.hpp"
#include "common/src/warning.hpp"
#include "io_import_models.hpp"
#include "mesh/src/io/vtk/import.hpp"
#include "mesh/src/io/vtk/import_attributes.hpp"
#include "mesh/src/io/vtk/import_piece.hpp"
#include "mesh/src/io/vtk/load_order.hpp"

namespace polvane::io {
namespace {

namespace ek = skelda::element_kind;
using test::CellType;
using test::TypedCell;
using U64s = std::vector<std::uint64_t>;
using Faces = std::vector<U64s>;

// Copies each face's range of vertex numbers into its own vector, so that meshes can be compared
// with literal lists.
Faces faces_of(const PolyMesh& mesh) {
  Faces out;
  for (const auto face : mesh.face_iter()) out.emplace_back(face.begin(), face.end());
  return out;
}

// Cell data "cell" holding each VTK cell's number and the face-vertex field "corner" holding
// each connectivity position, so that a mesh shows where its faces and corners came from.
skelda::Attributes numbering(std::size_t num_cells, std::size_t num_corners) {
  skelda::Attributes data;
  data.cell.push_back(test::generic("cell", 1, test::iota<std::uint64_t>(num_cells)));
  // The reserved field travels in the cell data, next to the ordinary "cell" array, and the import
  // turns its array into the face-vertex attribute "corner".
  data.cell.push_back(
      test::field("face_vertex_attributes", {test::field_array("corner", 1, test::iota<std::uint64_t>(num_corners))}));
  return data;
}

// What a polygon mesh looks like from outside: its faces, the VTK cell each face came from, and
// the connectivity position each corner came from. A face with the right points but the wrong
// origin still differs.
struct Numbered {
  Faces faces;
  U64s source_cells;
  U64s corner_sources;
  bool operator==(const Numbered&) const = default;
};
// GoogleTest finds this overload through the argument's namespace and uses it to print both sides
// of a failed comparison.
void PrintTo(const Numbered& n, std::ostream* os) {
  *os << common::debug_string(n.faces) << " cells " << common::debug_string(n.source_cells) << " corners "
      << common::debug_string(n.corner_sources);
}

// Works just for meshes made from pieces that carry numbering(), since it reads the two attributes
// by name and value type.
Numbered numbered(const PolyMesh& mesh) {
  return {faces_of(mesh), test::values_of<std::uint64_t>(mesh.face_attributes, "cell"),
          test::values_of<std::uint64_t>(mesh.face_vertex_attributes, "corner")};
}

std::string error_of(const MeshIoError& e) { return common::debug_string(e); }

// ---- unstructured grids as polygon meshes -------------------------------------------------

struct UgridCase {
  const char* what;
  std::vector<TypedCell> cells;
  std::optional<Numbered> want;  // none: no face (MeshTypeMismatch)
};

// Checks one rule per case for grids turned into polygon meshes. Since each case carries numbered
// cell and corner data, it also checks that dropped cells still use up their cell number and their
// connectivity positions.
TEST(UnstructuredGridToPolyMesh, FollowsTheCellRules) {
  const UgridCase cases[] = {
      {"a triangle, a quad and a pentagon",
       {{CellType::Triangle, {0, 1, 2}}, {CellType::Quad, {0, 1, 2, 3}}, {CellType::Polygon, {4, 3, 2, 1, 0}}},
       Numbered{{{0, 1, 2}, {0, 1, 2, 3}, {4, 3, 2, 1, 0}}, {0, 1, 2}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}},
      {"a poly-line of 4 at positions 5 to 8",
       {{CellType::Triangle, {0, 1, 2}}, {CellType::Line, {3, 4}}, {CellType::PolyLine, {5, 6, 7, 0}}},
       Numbered{{{0, 1, 2}, {3, 4}, {5, 6}, {6, 7}, {7, 0}}, {0, 1, 2, 2, 2}, {0, 1, 2, 3, 4, 5, 6, 6, 7, 7, 8}}},
      {"lines of 1 and 3, a triangle of 4 and a quad of 3 are dropped",
       {{CellType::Line, {0}}, {CellType::Line, {0, 1, 2}}, {CellType::Triangle, {0, 1, 2, 3}},
        {CellType::Quad, {0, 1, 2}}, {CellType::Line, {1, 2}}},
       Numbered{{{1, 2}}, {4}, {11, 12}}},
      {"a polygon of no point; poly-lines of 0 and 1 make nothing",
       {{CellType::PolyLine, {}}, {CellType::PolyLine, {3}}, {CellType::Polygon, {}}},
       Numbered{{{}}, {2}, {}}},
      {"strips, pixels, vertices and tetrahedra are dropped",
       {{CellType::TriangleStrip, {0, 1, 2, 3}}, {CellType::Pixel, {0, 1, 2, 3}}, {CellType::Vertex, {0}},
        {CellType::Tetra, {0, 1, 2, 3}}, {CellType::Triangle, {2, 3, 4}}},
       Numbered{{{2, 3, 4}}, {4}, {13, 14, 15}}},
      {"only unsupported cells: the piece is skipped", {{CellType::Tetra, {0, 1, 2, 3}}, {CellType::Vertex, {1}}}, {}},
      {"no cells", {}, {}},
      {"only short poly-lines: vertices and no face", {{CellType::PolyLine, {1}}}, {}},
      {"a face naming a point the piece lacks skips it",
       {{CellType::Triangle, {0, 1, 2}}, {CellType::Triangle, {0, 1, 8}}}, {}},
      {"a dropped cell naming a point the piece lacks does not",
       {{CellType::Triangle, {0, 1, 2}}, {CellType::Tetra, {0, 1, 8, 99}}},
       Numbered{{{0, 1, 2}}, {0}, {0, 1, 2}}},
  };
  for (const UgridCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Sums the points of all cells, dropped ones too, because the corner data is indexed by
    // position in the full connectivity.
    std::size_t corners = 0;
    for (const auto& cell : c.cells) corners += cell.points.size();
    // The piece has 8 points, numbered 0 to 7, which makes point 8 the first one that does not
    // exist.
    const auto vtk = test::ugrid({test::ugrid_piece(8, c.cells, numbering(c.cells.size(), corners))});
    auto mesh = polymesh_from_vtk(vtk);
    // The cases without an expected mesh share one error, whether the piece had nothing usable or
    // was skipped for a point it lacks.
    if (!c.want) {
      ASSERT_FALSE(mesh.ok());
      EXPECT_EQ(error_of(mesh.error()), "MeshTypeMismatch");
      continue;
    }
    ASSERT_TRUE(mesh.ok()) << error_of(mesh.error());
    EXPECT_EQ(numbered(mesh.value()), *c.want);
    // The points are taken whole: those that no face names stay in the mesh too.
    EXPECT_EQ(mesh->vertex_positions.size(), 8u);
  }
}

// Cell lists that do not hold together skip the piece, and so do offsets that fall back, which
// would let later cells read the same connectivity again.
TEST(UnstructuredGridToPolyMesh, SkipsPiecesWhoseCellsDoNotHoldTogether) {
  using skelda::XmlCellVertices;
  // Builds a piece straight from cell lists and types, since ugrid_piece derives consistent ones
  // from typed cells and could not express these cases.
  const auto piece = [](test::CellVertices cells, std::vector<CellType> types) {
    return skelda::UnstructuredGridPiece{test::points(4), {std::move(cells), std::move(types)}, {}};
  };
  const std::vector<CellType> three_triangles(3, CellType::Triangle);
  // Offsets 3, 1, 4: the second cell runs backwards, the third would read 1 2 0 again.
  const auto backwards = test::ugrid({piece(XmlCellVertices{{0, 1, 2, 0}, {3, 1, 4}}, three_triangles)});
  EXPECT_EQ(error_of(polymesh_from_vtk(backwards).error()), "MeshTypeMismatch");

  struct Bad {
    const char* what;
    test::CellVertices cells;
    std::vector<CellType> types;
  };
  // In turn: two offsets but one type; a second cell ending at 6 where the connectivity has 5
  // entries; a legacy list that announces 2 cells and holds the words of one; and the same words
  // under the largest 32-bit cell count, a count that the four words cannot back up.
  const Bad bad[] = {
      {"fewer types than cells", XmlCellVertices{{0, 1, 2, 0, 1, 2}, {3, 6}}, {CellType::Triangle}},
      {"a kept cell beyond the connectivity", XmlCellVertices{{0, 1, 2, 0, 1}, {3, 6}}, {CellType::Triangle, CellType::Triangle}},
      {"a legacy list that does not add up", test::LegacyCellVertices{2, {3, 0, 1, 2}}, three_triangles},
      {"a legacy list of 2^32 - 1 cells", test::LegacyCellVertices{std::numeric_limits<std::uint32_t>::max(), {3, 0, 1, 2}},
       three_triangles},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    auto vtk = test::ugrid({piece(b.cells, b.types)});
    // The three conversions are given the same record, so the rule holds for each kind of mesh.
    // The unstructured one reports through an empty optional and the other two through an error.
    EXPECT_FALSE(polymesh_from_vtk(vtk).ok());
    EXPECT_FALSE(unstructured_mesh_from_vtk(vtk).has_value());
    EXPECT_FALSE(point_cloud_from_vtk(vtk).ok());
  }
}

// ---- poly data as polygon meshes ------------------------------------------------------------

using Cells = std::vector<U64s>;

// An absent section and a present one without cells are different inputs, which is why these are
// optionals around lists.
struct Sections {
  std::optional<Cells> verts, lines, polys, strips;
};

skelda::PolyDataPiece poly_piece(std::size_t num_points, const Sections& s, skelda::Attributes data = {}) {
  // Keeps that difference: nullopt stays an absent section, while an empty list becomes a section
  // with no cells. The rest is written in the XML layout.
  const auto section = [](const auto& cells) -> std::optional<test::CellVertices> {
    if (!cells) return std::nullopt;
    return test::CellVertices(test::xml_cells(*cells));
  };
  return {test::points(num_points), section(s.verts), section(s.lines), section(s.polys), section(s.strips),
          std::move(data)};
}

struct PolyCase {
  const char* what;
  Sections sections;
  Numbered want;
};

// Two orders meet here. Cells are numbered verts, lines, polys, strips, but faces are made from
// polys, strips and then lines. Face and corner data are right only if each face remembers its
// place in the first order.
TEST(PolyDataToPolyMesh, NumbersCellsAndCornersInVtkOrder) {
  // In the first case the line is cell 0 at positions 0 to 2, the polys are cells 1 and 2 at 3 to
  // 9, and the strip is cell 3 at 10 to 14. The line's two segments come last with cell 0 twice
  // and corners 0 1 1 2, and the strip stays one face of five points. In the second case the verts
  // make no face but add 2 cells and 3 positions, which shifts every number by 2 or 3.
  const PolyCase cases[] = {
      {"polys, a strip and a line: faces polys, strips, lines; cells lines, polys, strips",
       {{}, {{{5, 6, 7}}}, {{{0, 1, 2}, {2, 3, 4, 5}}}, {{{0, 1, 2, 3, 4}}}},
       Numbered{{{0, 1, 2}, {2, 3, 4, 5}, {0, 1, 2, 3, 4}, {5, 6}, {6, 7}},
                {1, 2, 3, 0, 0},
                {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 1, 1, 2}}},
      {"the same after a vertex and a poly-vertex",
       {{{{0}, {1, 2}}}, {{{5, 6, 7}}}, {{{0, 1, 2}, {2, 3, 4, 5}}}, {{{0, 1, 2, 3, 4}}}},
       Numbered{{{0, 1, 2}, {2, 3, 4, 5}, {0, 1, 2, 3, 4}, {5, 6}, {6, 7}},
                {3, 4, 5, 2, 2},
                {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 3, 4, 4, 5}}},
      {"faces of two points written as lines come back in the same place",
       {{{{0}}}, {{{1, 2}, {3, 4}}}, {{{0, 1, 2}}}, {}},
       Numbered{{{0, 1, 2}, {1, 2}, {3, 4}}, {3, 1, 2}, {5, 6, 7, 1, 2, 3, 4}}},
      {"polys only", {{}, {}, {{{0, 1, 2}, {1, 2, 3}}}, {}}, Numbered{{{0, 1, 2}, {1, 2, 3}}, {0, 1}, {0, 1, 2, 3, 4, 5}}},
      {"lines of fewer than two points make no face",
       {{}, {{{1}, {}, {2, 3}}}, {{{0, 1, 2}}}, {}},
       Numbered{{{0, 1, 2}, {2, 3}}, {3, 2}, {3, 4, 5, 1, 2}}},
  };
  for (const PolyCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t cells = 0;
    std::size_t corners = 0;
    // Verts are counted although they make no face, since they come first in the numbering and the
    // data needs a tuple for each cell.
    for (const auto* s : {&c.sections.verts, &c.sections.lines, &c.sections.polys, &c.sections.strips}) {
      if (!*s) continue;
      cells += (*s)->size();
      for (const auto& cell : **s) corners += cell.size();
    }
    auto mesh = polymesh_from_vtk(test::poly_data({poly_piece(8, c.sections, numbering(cells, corners))}));
    ASSERT_TRUE(mesh.ok()) << error_of(mesh.error());
    EXPECT_EQ(numbered(mesh.value()), c.want);
  }
}

TEST(PolyDataToPolyMesh, CellDataTooShortForTheFacesIsRefused) {
  // 2 polys, 1 strip, 1 line of 3 points: the faces take cells 1, 2, 3, 0, 0; 3 tuples
  // cannot serve cell 3.
  skelda::Attributes data;
  data.cell.push_back(test::generic("c", 1, test::iota<float>(3)));
  const Sections s{{}, {{{5, 6, 7}}}, {{{0, 1, 2}, {2, 3, 4}}}, {{{0, 1, 2, 3, 4}}}};
  PolyMesh mesh;
  const std::string err = test::stderr_of([&] { mesh = polymesh_from_vtk(test::poly_data({poly_piece(8, s, data)})).value(); });
  // The largest source cell is 3, so 4 tuples are expected. The cells are numbered with the line
  // first, which is why the last cell is the strip.
  EXPECT_EQ(err, std::string(kAttributeWarning) +
                     "An attribute error occurred: Given attribute size: 3, does not match expected size: 4\n");
  // 2 polys, 1 strip and 2 line segments. The refused array costs the mesh its attribute but none
  // of its faces.
  EXPECT_EQ(mesh.num_faces(), 5u);
  EXPECT_TRUE(mesh.face_attributes.empty());
}

TEST(PolyDataToPolyMesh, KeepsPiecesWithoutFacesAndSkipsBrokenOnes) {
  // Only verts: every point, no face, and no error for poly data.
  auto verts_only = polymesh_from_vtk(test::poly_data({poly_piece(4, {{{{0}, {3}}}, {}, {}, {}})}));
  // Differs from an unstructured grid, where a lone piece without faces gives MeshTypeMismatch.
  ASSERT_TRUE(verts_only.ok());
  EXPECT_EQ(verts_only->vertex_positions.size(), 4u);
  EXPECT_EQ(verts_only->num_faces(), 0u);

  // Holds a whole piece rather than Sections, because most of these cell lists cannot be produced
  // by xml_cells; they are put in place after the piece is built.
  struct Bad {
    const char* what;
    skelda::PolyDataPiece piece;
  };
  std::vector<Bad> bad;
  bad.push_back({"a poly beyond its connectivity", poly_piece(4, {})});
  // One poly ending at 4 over a connectivity of 3 entries.
  bad.back().piece.polys = test::CellVertices(skelda::XmlCellVertices{{0, 1, 2}, {4}});
  bad.push_back({"a strip that runs backwards", poly_piece(4, {})});
  // The second strip would end at 2, before its start at 3.
  bad.back().piece.strips = test::CellVertices(skelda::XmlCellVertices{{0, 1, 2, 3}, {3, 2}});
  bad.push_back({"a line beyond its connectivity", poly_piece(4, {})});
  bad.back().piece.lines = test::CellVertices(skelda::XmlCellVertices{{0, 1}, {3}});
  bad.push_back({"a line that runs backwards", poly_piece(4, {{}, {}, {{{0, 1, 2}}}, {}})});
  // The ends 2, 1, 4 fall back at the second line. The piece also has a good triangle, which must
  // not be taken either.
  bad.back().piece.lines = test::CellVertices(skelda::XmlCellVertices{{0, 1, 2, 3}, {2, 1, 4}});
  bad.push_back({"a verts section that does not add up", poly_piece(4, {{}, {}, {{{0, 1, 2}}}, {}})});
  // Announces 3 cells where the words hold just one, {1, 0}. Verts make no faces, yet they take
  // part in the numbering, so an unreadable section skips the piece as well.
  bad.back().piece.verts = test::CellVertices(test::LegacyCellVertices{3, {1, 0}});
  // The pieces have 4 points, numbered 0 to 3, so point 4 is one too far. The next two cases
  // repeat this for strips and lines, each beside a valid poly.
  bad.push_back({"a poly naming a point the piece lacks", poly_piece(4, {{}, {}, {{{0, 1, 4}}}, {}})});
  bad.push_back({"a strip naming a point the piece lacks", poly_piece(4, {{}, {}, {{{0, 1, 2}}}, {{{0, 1, 2, 4}}}})});
  bad.push_back({"a line naming a point the piece lacks", poly_piece(4, {{}, {{{3, 4}}}, {{{0, 1, 2}}}, {}})});
  bad.push_back({"Bit points", poly_piece(4, {{}, {}, {{{0, 1, 2}}}, {}})});
  // 12 values are the coordinates of 4 points, so the count is right and just the value type rules
  // the piece out.
  bad.back().piece.points = std::vector<skelda::Bit>(12);
  for (Bad& b : bad) {
    SCOPED_TRACE(b.what);
    // The broken piece between two triangles of 3 points: only those two join.
    auto mesh = polymesh_from_vtk(test::poly_data(
        {poly_piece(3, {{}, {}, {{{0, 1, 2}}}, {}}), std::move(b.piece), poly_piece(3, {{}, {}, {{{2, 1, 0}}}, {}})}));
    ASSERT_TRUE(mesh.ok());
    // The last triangle, 2 1 0, is shifted by the 3 points of the first piece to 5 4 3. Had the 4
    // points of the broken piece been kept, it would read 9 8 7.
    EXPECT_EQ(faces_of(mesh.value()), (Faces{{0, 1, 2}, {5, 4, 3}}));
  }

  // Indices past the last poly's end are no corner, even one that names no point.
  auto tail = poly_piece(3, {});
  // The single poly ends at 3, so the fourth index, 9, belongs to no cell and is not checked
  // against the 3 points.
  tail.polys = test::CellVertices(skelda::XmlCellVertices{{0, 1, 2, 9}, {3}});
  auto tailed = polymesh_from_vtk(test::poly_data({std::move(tail)}));
  ASSERT_TRUE(tailed.ok());
  EXPECT_EQ(faces_of(tailed.value()), (Faces{{0, 1, 2}}));
}

TEST(PolyMeshImport, JoinsPiecesAndRefusesOtherDataSets) {
  // Pieces of 4 and 3 points, each with the triangle 0 1 2; the second adds a face attribute.
  skelda::Attributes second;
  // Just the second piece has "id", which shows what the join gives to faces of a piece without
  // it.
  second.cell.push_back(test::generic("id", 1, std::vector<std::int32_t>{7}));
  auto mesh = polymesh_from_vtk(test::ugrid({test::ugrid_piece(4, {{CellType::Triangle, {0, 1, 2}}}),
                                             test::ugrid_piece(3, {{CellType::Triangle, {0, 1, 2}}}, second)}));
  ASSERT_TRUE(mesh.ok());
  EXPECT_EQ(mesh->vertex_positions.size(), 7u);
  // The second triangle is shifted by the 4 points of the first piece, including its point 3 that
  // no face uses.
  EXPECT_EQ(faces_of(mesh.value()), (Faces{{0, 1, 2}, {4, 5, 6}}));
  // The face from the piece without "id" is filled with 0, so that the attribute has one value per
  // face.
  EXPECT_EQ(test::values_of<std::int32_t>(mesh->face_attributes, "id"), (std::vector<std::int32_t>{0, 7}));

  // A piece with points and no cells adds its vertices to a joined mesh.
  auto joined = polymesh_from_vtk(test::ugrid({test::ugrid_piece(2, {}), test::ugrid_piece(3, {{CellType::Triangle, {0, 1, 2}}})}));
  ASSERT_TRUE(joined.ok());
  // The piece of 2 points shifts the triangle to 2 3 4. On its own such a piece gives
  // MeshTypeMismatch; beside a piece with faces its points are kept.
  EXPECT_EQ(faces_of(joined.value()), (Faces{{2, 3, 4}}));

  // Image data and a bare field are well-formed data sets of the wrong kind. They get an error of
  // their own, distinct from a grid that yields no mesh.
  for (const auto& other : {test::vtk_of(test::model::data_set::ImageData{}), test::vtk_of(test::model::Field{})}) {
    EXPECT_EQ(error_of(polymesh_from_vtk(other).error()), "UnsupportedDataFormat");
    EXPECT_EQ(error_of(point_cloud_from_vtk(other).error()), "UnsupportedDataFormat");
    EXPECT_FALSE(unstructured_mesh_from_vtk(other).has_value());
  }
  // Without pieces the two data sets differ: a grid needs at least one face, while poly data gives
  // an empty mesh.
  EXPECT_EQ(error_of(polymesh_from_vtk(test::ugrid({})).error()), "MeshTypeMismatch");
  auto empty_poly = polymesh_from_vtk(test::poly_data({}));
  ASSERT_TRUE(empty_poly.ok());
  // Offsets hold one entry more than there are faces, so even a mesh without faces has the leading
  // 0.
  EXPECT_EQ(empty_poly->offsets, U64s{0});
}

// ---- unstructured meshes ------------------------------------------------------------------

struct MeshCase {
  const char* what;
  std::vector<TypedCell> cells;
  // One type per clump, while both offset lists below have one entry more, so that clump i spans
  // entries i to i + 1.
  std::vector<MeshCellType> types;
  U64s cell_offsets;
  U64s index_offsets;
  U64s source_cells;
};

// A clump is a run of kept cells of one type. The cases show what ends a run and what does not,
// and the "cell" data shows which input cells remain.
TEST(UnstructuredMeshImport, ClumpsKeptCells) {
  // In the first case the two leading triangles share a clump of 2 cells and 6 indices, the
  // tetrahedron adds 1 and 4, and the last triangle opens a third clump with 1 and 3; it does not
  // go back to the first. In the second case the quad is gone before runs are formed, so the
  // triangles around it stay together with source cells 0 and 2.
  const MeshCase cases[] = {
      {"triangle, triangle, tetrahedron, triangle",
       {{CellType::Triangle, {0, 1, 2}}, {CellType::Triangle, {1, 2, 3}}, {CellType::Tetra, {0, 1, 2, 3}},
        {CellType::Triangle, {2, 3, 4}}},
       {MeshCellType::Triangle, MeshCellType::Tetrahedron, MeshCellType::Triangle},
       {0, 2, 3, 4},
       {0, 6, 10, 13},
       {0, 1, 2, 3}},
      {"a quad between two triangles is dropped; they stay one clump",
       {{CellType::Triangle, {0, 1, 2}}, {CellType::Quad, {0, 1, 2, 3}}, {CellType::Triangle, {2, 3, 4}}},
       {MeshCellType::Triangle},
       {0, 2},
       {0, 6},
       {0, 2}},
      {"a triangle of 4 points and a tetrahedron of 3 are dropped",
       {{CellType::Triangle, {0, 1, 2, 3}}, {CellType::Tetra, {0, 1, 2}}, {CellType::Tetra, {0, 1, 2, 3}}},
       {MeshCellType::Tetrahedron},
       {0, 1},
       {0, 4},
       {2}},
      {"a dropped cell may name a missing point",
       {{CellType::Hexahedron, {0, 1, 2, 3, 9, 9, 9, 9}}, {CellType::Triangle, {2, 3, 4}}},
       {MeshCellType::Triangle},
       {0, 1},
       {0, 3},
       {1}},
  };
  for (const MeshCase& c : cases) {
    SCOPED_TRACE(c.what);
    skelda::Attributes data;
    data.cell.push_back(test::generic("cell", 1, test::iota<std::uint64_t>(c.cells.size())));
    // Five points, 0 to 4. The hexahedron names point 9 without harm because dropped cells are not
    // checked.
    auto mesh = unstructured_mesh_from_vtk(test::ugrid({test::ugrid_piece(5, c.cells, data)}));
    ASSERT_TRUE(mesh.has_value());
    EXPECT_EQ(mesh->types, c.types);
    EXPECT_EQ(mesh->indices.clump_cell_offsets, c.cell_offsets);
    EXPECT_EQ(mesh->indices.clump_index_offsets, c.index_offsets);
    EXPECT_EQ(test::values_of<std::uint64_t>(mesh->cell_attributes, "cell"), c.source_cells);
  }
  // Three ways to get no mesh: cells of unsupported types, a kept triangle that names point 5 of
  // points 0 to 4, and no cells.
  for (const auto& cells : std::vector<std::vector<TypedCell>>{
           {{CellType::Quad, {0, 1, 2, 3}}, {CellType::Line, {0, 1}}, {CellType::Vertex, {0}}},
           {{CellType::Triangle, {0, 1, 5}}},
           {}}) {
    EXPECT_FALSE(unstructured_mesh_from_vtk(test::ugrid({test::ugrid_piece(5, cells)})).has_value());
  }
  EXPECT_FALSE(unstructured_mesh_from_vtk(test::ugrid({})).has_value());
  // Poly data makes no unstructured mesh even when its one polygon is a triangle.
  EXPECT_FALSE(unstructured_mesh_from_vtk(test::poly_data({poly_piece(3, {{}, {}, {{{0, 1, 2}}}, {}})})).has_value());
}

// A grid long enough for several threads gives the same mesh on any number of them, whether
// every cell is kept or one far down the list is dropped.
TEST(UnstructuredMeshImport, LongGridsOnAnyThreads) {
  constexpr std::size_t kCells = 200000;
  constexpr std::size_t kDropped = 150001;
  std::vector<TypedCell> cells;
  // The points are c % 5 to c % 5 + 3, at most 7, so 8 points are enough. The shift from cell to
  // cell makes a misplaced cell visible in the indices.
  for (std::uint64_t c = 0; c < kCells; ++c) cells.push_back({CellType::Tetra, {c % 5, c % 5 + 1, c % 5 + 2, c % 5 + 3}});
  for (const bool drop : {false, true}) {
    std::vector<TypedCell> grid = cells;
    if (drop) grid[kDropped].type = CellType::Triangle;  // a triangle of 4 points is dropped
    // The expected source list: each cell in order, with the dropped one removed, so that later
    // cells move up by one.
    U64s sources(kCells);
    std::iota(sources.begin(), sources.end(), std::uint64_t{0});
    if (drop) sources.erase(sources.begin() + kDropped);
    for (const unsigned threads : {1u, 8u}) {
      SCOPED_TRACE(testing::Message() << "drop " << drop << ", threads " << threads);
      common::set_parallel_threads(threads);
      skelda::Attributes data;
      data.cell.push_back(test::generic("cell", 1, test::iota<std::uint64_t>(kCells)));
      auto mesh = unstructured_mesh_from_vtk(test::ugrid({test::ugrid_piece(8, grid, data)}));
      // Called before the ASSERT, because a failing ASSERT returns from the test and would leave
      // the chosen thread count set for the tests after it.
      common::set_parallel_threads(0);
      ASSERT_TRUE(mesh.has_value());
      EXPECT_EQ(mesh->types, std::vector{MeshCellType::Tetrahedron});
      // One clump in both runs: the dropped cell leaves no gap that would split the tetrahedra.
      EXPECT_EQ(mesh->indices.clump_cell_offsets, (U64s{0, sources.size()}));
      EXPECT_EQ(mesh->indices.flat_indices.size(), 4 * sources.size());
      // Looks at the first index of the cell stored at place 150001. When nothing is dropped this
      // is 150001 % 5 = 1; with the drop, cell 150002 has moved up and gives 2.
      EXPECT_EQ(mesh->indices.flat_indices[4 * kDropped], drop ? (kDropped + 1) % 5 : kDropped % 5);
      EXPECT_EQ(test::values_of<std::uint64_t>(mesh->cell_attributes, "cell"), sources);
    }
  }
}

// Cell data of a grid whose cells are all kept reads as through the list 0, 1, ...: an array
// with more whole tuples than cells gives the first ones, and one with a last tuple cut short
// too; one with fewer is refused. Arrays that fit, of one value per cell, and fields among
// them, import as they are.
TEST(UnstructuredMeshImport, CellDataOfAGridWithEveryCellKept) {
  skelda::Attributes data;
  data.cell.push_back(test::generic("exact", 1, std::vector<std::int32_t>{7, 8, 9}));
  data.cell.push_back(test::generic("more", 1, test::iota<double>(5)));
  // 7 floats in pairs are 3 whole tuples and one value over, which is ignored.
  data.cell.push_back(test::generic("pairs", 2, test::iota<float>(7)));
  // 2 values for 3 cells, the one array here that cannot serve the mesh.
  data.cell.push_back(test::generic("fewer", 1, test::iota<std::uint8_t>(2)));
  data.cell.push_back(test::field("f", {test::field_array("g", 1, std::vector<std::int16_t>{-1, -2, -3})}));
  const auto grid = test::ugrid({test::ugrid_piece(
      5, {{CellType::Triangle, {0, 1, 2}}, {CellType::Triangle, {1, 2, 3}}, {CellType::Triangle, {2, 3, 4}}},
      std::move(data))});
  // Has to exist before the conversion, as it gathers the warnings given while it is alive; they
  // are compared at the end instead of being captured from stderr.
  const common::WarningCollector warnings;
  const auto mesh = unstructured_mesh_from_vtk(grid);
  ASSERT_TRUE(mesh.has_value());
  EXPECT_EQ(test::values_of<std::int32_t>(mesh->cell_attributes, "exact"), (std::vector<std::int32_t>{7, 8, 9}));
  EXPECT_EQ(test::values_of<double>(mesh->cell_attributes, "more"), (std::vector<double>{0, 1, 2}));
  using Pair = std::array<float, 2>;
  EXPECT_EQ(test::values_of<Pair>(mesh->cell_attributes, "pairs"), (std::vector<Pair>{{0, 1}, {2, 3}, {4, 5}}));
  // A refused array leaves no attribute behind, not even a partly filled one, and the field after
  // it still imports.
  EXPECT_EQ(mesh->cell_attributes.find("fewer"), nullptr);
  EXPECT_EQ(test::values_of<std::int16_t>(mesh->cell_attributes, "g"), (std::vector<std::int16_t>{-1, -2, -3}));
  EXPECT_EQ(warnings.lines(),
            std::vector<std::string>{"WARNING: Attribute transfer error: An attribute error occurred: Given attribute "
                                     "size: 2, does not match expected size: 3"});
}

// Joins five pieces, of which one is left out and two give no cells, to show how points, clumps
// and attributes are matched when pieces do not line up.
TEST(UnstructuredMeshImport, JoinsPiecesClumpByClump) {
  const auto data = [](std::initializer_list<float> point, std::initializer_list<std::int8_t> cell) {
    skelda::Attributes d;
    // An empty list adds no array at all, which is a different case from an array without values.
    if (point.size() > 0) d.point.push_back(test::generic("p", 1, std::vector<float>(point)));
    if (cell.size() > 0) d.cell.push_back(test::generic("c", 1, std::vector<std::int8_t>(cell)));
    return d;
  };
  skelda::UnstructuredGridPiece bits = test::ugrid_piece(3, {{CellType::Triangle, {0, 1, 2}}});
  // 9 Bit values are the coordinates of 3 points, so the piece is complete apart from its value
  // type.
  bits.points = std::vector<skelda::Bit>(9);
  skelda::Attributes only_cell;
  only_cell.cell.push_back(test::generic("c2", 1, std::vector<std::int8_t>{5}));
  std::vector<skelda::UnstructuredGridPiece> pieces;
  pieces.push_back(test::ugrid_piece(3, {{CellType::Triangle, {0, 1, 2}}}, data({1, 2, 3}, {-1})));
  // The quad is dropped together with its cell value -9, but the 2 points and their data 4 and 5
  // stay.
  pieces.push_back(test::ugrid_piece(2, {{CellType::Quad, {0, 1, 0, 1}}}, data({4, 5}, {-9})));  // no kept cell
  pieces.push_back(std::move(bits));  // left out, with a warning
  pieces.push_back(test::ugrid_piece(0, {}, data({7}, {})));  // no point: no point data, no warning
  pieces.push_back(test::ugrid_piece(3, {{CellType::Triangle, {2, 1, 0}}}, data({6, 7, 8}, {-2})));
  // The last piece gets a second array, "c2", which no earlier piece has.
  pieces.back().data.cell.push_back(std::move(only_cell.cell.front()));
  std::optional<Mesh> mesh;
  const std::string err = test::stderr_of([&] { mesh = unstructured_mesh_from_vtk(test::ugrid(std::move(pieces))); });
  // The 2 is the piece's place in the list, counted from 0. The piece without points, number 3,
  // gives no warning although its point data has a value too many.
  EXPECT_EQ(err, std::string(kPieceWarning) + "2 is left out: its points are Bit values\n");
  ASSERT_TRUE(mesh.has_value());
  EXPECT_EQ(mesh->vertex_positions.size(), 8u);
  // The last triangle, 2 1 0, is shifted by 3 + 2 = 5 points to 7 6 5. Neither the Bit piece nor
  // the empty one adds to the shift.
  EXPECT_EQ(mesh->indices.flat_indices, (U64s{0, 1, 2, 7, 6, 5}));
  // Two triangle clumps in a row: runs are not merged across pieces, so each piece's clumps keep
  // their own bounds.
  EXPECT_EQ(mesh->types, (std::vector<MeshCellType>{MeshCellType::Triangle, MeshCellType::Triangle}));
  EXPECT_EQ(mesh->indices.clump_cell_offsets, (U64s{0, 1, 2}));
  EXPECT_EQ(mesh->indices.clump_index_offsets, (U64s{0, 3, 6}));
  EXPECT_EQ(test::values_of<float>(mesh->vertex_attributes, "p"), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(test::values_of<std::int8_t>(mesh->cell_attributes, "c"), (std::vector<std::int8_t>{-1, -2}));
  // The cell from the first piece, which lacks "c2", is filled with 0.
  EXPECT_EQ(test::values_of<std::int8_t>(mesh->cell_attributes, "c2"), (std::vector<std::int8_t>{0, 5}));
}

// ---- point clouds -------------------------------------------------------------------------

struct CloudCase {
  const char* what;
  std::vector<std::vector<std::uint32_t>> cells;  // legacy layout
  std::vector<CellType> types;
  std::optional<U64s> points;  // none: MeshTypeMismatch
};

// The x of every cloud vertex, which is the number of the point it came from.
U64s point_numbers(const PointCloud& cloud) {
  // Relies on test::points giving point i the x coordinate i, so that a position can be traced
  // back to its point.
  U64s out;
  for (const Position& p : cloud.vertex_positions.data) out.push_back(static_cast<std::uint64_t>(p[0]));
  return out;
}

// A grid gives one cloud vertex for each point named by a vertex or poly-vertex cell, in the order
// of naming, not one for each point of the piece.
TEST(PointCloudImport, TakesThePointsOfVertexCells) {
  // The piece has points 0 to 2, so naming point 3 skips it. A point named twice becomes two
  // vertices, and 2 0 1 stays in that order. A Vertex cell must hold exactly one point, else it is
  // dropped; without any usable cell the result is MeshTypeMismatch.
  const CloudCase cases[] = {
      {"three vertex cells", {{0}, {1}, {2}}, {CellType::Vertex, CellType::Vertex, CellType::Vertex}, U64s{0, 1, 2}},
      {"a poly-vertex", {{2, 0, 1}}, {CellType::PolyVertex}, U64s{2, 0, 1}},
      {"a vertex cell of 2 points is dropped", {{0, 1}}, {CellType::Vertex}, std::nullopt},
      {"only triangles", {{0, 1, 2}}, {CellType::Triangle}, std::nullopt},
      {"a vertex and a triangle", {{0}, {0, 1, 2}}, {CellType::Vertex, CellType::Triangle}, U64s{0}},
      {"a point named twice", {{1}, {1}}, {CellType::Vertex, CellType::Vertex}, U64s{1, 1}},
      {"a point the piece lacks", {{0}, {3}}, {CellType::Vertex, CellType::Vertex}, std::nullopt},
      {"fewer types than cells", {{0}, {1}}, {CellType::Vertex}, std::nullopt},
      {"no cells", {}, {}, std::nullopt},
  };
  for (const CloudCase& c : cases) {
    SCOPED_TRACE(c.what);
    skelda::UnstructuredGridPiece piece{test::points(3), {test::legacy_cells(c.cells), c.types}, {}};
    auto cloud = point_cloud_from_vtk(test::ugrid({std::move(piece)}));
    if (!c.points) {
      ASSERT_FALSE(cloud.ok());
      EXPECT_EQ(error_of(cloud.error()), "MeshTypeMismatch");
      continue;
    }
    ASSERT_TRUE(cloud.ok());
    EXPECT_EQ(point_numbers(cloud.value()), *c.points);
  }
  // A kept cell that runs past the end of the words skips the piece.
  skelda::UnstructuredGridPiece cut{test::points(3), {test::LegacyCellVertices{1, {3, 0, 1}}, {CellType::PolyVertex}}, {}};
  // The cell announces 3 points and just two words follow.
  EXPECT_FALSE(point_cloud_from_vtk(test::ugrid({std::move(cut)})).ok());
  // 7 values are 2 points: naming point 2 skips the piece.
  skelda::UnstructuredGridPiece seven{test::iota<float>(7), {test::legacy_cells({{2}}), {CellType::Vertex}}, {}};
  EXPECT_FALSE(point_cloud_from_vtk(test::ugrid({std::move(seven)})).ok());
}

TEST(PointCloudImport, TakesTheVertsOfPolyData) {
  struct Case {
    const char* what;
    std::optional<Cells> verts;
    U64s points;
  };
  // Each piece has 4 points. An absent verts section and an empty one both mean every point, in
  // order; once verts name points, just those are taken, in the order named.
  const Case cases[] = {
      {"no verts section: every point", std::nullopt, {0, 1, 2, 3}},
      {"verts 3 and 0", Cells{{3}, {0}}, {3, 0}},
      {"one verts cell of every point", Cells{{0, 1, 2, 3}}, {0, 1, 2, 3}},
      {"an empty verts section, as the reference library writes points alone: every point", Cells{}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The line and the polygon are there in every case to show that they neither add vertices nor
    // stop the conversion.
    auto cloud = point_cloud_from_vtk(test::poly_data({poly_piece(4, {c.verts, {{{0, 1}}}, {{{0, 1, 2}}}, {}})}));
    ASSERT_TRUE(cloud.ok());
    EXPECT_EQ(point_numbers(cloud.value()), c.points);
  }
  auto none = point_cloud_from_vtk(test::poly_data({}));
  // Poly data without pieces gives an empty cloud, not an error, as it does for polygon meshes.
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none->vertex_positions.size(), 0u);
}

TEST(PointCloudImport, MatchesPointDataToVerticesAndJoinsPieces) {
  const auto piece = [](std::size_t n, std::vector<skelda::model::Attribute> point) {
    skelda::Attributes data;
    data.point = std::move(point);
    // Every piece carries this array, and its name must not appear among the attributes checked
    // below.
    data.cell.push_back(test::generic("cell data is not taken", 1, test::iota<float>(n)));
    return poly_piece(n, {}, std::move(data));
  };
  std::vector<skelda::PolyDataPiece> pieces;
  pieces.push_back(piece(3, {test::generic("both", 1, test::iota<float>(3))}));
  pieces.push_back(piece(2, {}));
  // 6 Bit values make 2 points, so the value type alone leaves this piece out, and no vertex of it
  // appears in the result.
  pieces.back().points = std::vector<skelda::Bit>(6);  // left out, with a warning
  pieces.push_back(piece(2, {test::generic("both", 1, test::iota<float>(2)), test::generic("second", 2, test::iota<std::int32_t>(4))}));
  // Verts naming some points, or the points in another order: each vertex takes the tuple of
  // its point.
  pieces.push_back(piece(3, {test::generic("partial", 1, test::iota<float>(3))}));
  pieces.back().verts = test::CellVertices(test::xml_cells({{1}}));
  pieces.push_back(piece(3, {test::generic("both", 1, test::iota<float>(3))}));
  pieces.back().verts = test::CellVertices(test::xml_cells({{2}, {0}}));
  PointCloud cloud;
  const std::string err = test::stderr_of([&] { cloud = point_cloud_from_vtk(test::poly_data(std::move(pieces))).value(); });
  EXPECT_EQ(err, std::string(kPieceWarning) + "1 is left out: its points are Bit values\n");
  // The pieces give 3, 2, 1 and 2 vertices, 8 together. The last four entries show points picked
  // by verts: point 1 alone, then 2 before 0.
  EXPECT_EQ(point_numbers(cloud), (U64s{0, 1, 2, 0, 1, 1, 2, 0}));
  EXPECT_EQ(test::names_of(cloud.vertex_attributes), (std::vector<std::string>{"both", "second", "partial"}));
  // The sixth vertex is 0 because its piece has "partial" and not "both". The last two follow the
  // verts, so they read tuples 2 and 0.
  EXPECT_EQ(test::values_of<float>(cloud.vertex_attributes, "both"), (std::vector<float>{0, 1, 2, 0, 1, 0, 2, 0}));
  // The lone vertex from point 1 takes tuple 1 and not tuple 0, and the vertices of the other
  // pieces are filled with 0.
  EXPECT_EQ(test::values_of<float>(cloud.vertex_attributes, "partial"), (std::vector<float>{0, 0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(common::debug_string(cloud.vertex_attributes.find("second")->buf()),
            "[[0, 0], [0, 0], [0, 0], [0, 1], [2, 3], [0, 0], [0, 0], [0, 0]]");

  // Vertex cells of an unstructured grid pick the tuples the same way.
  skelda::Attributes picked;
  picked.point.push_back(test::generic("p", 1, test::iota<float>(3)));
  auto grid_cloud = point_cloud_from_vtk(test::ugrid({skelda::UnstructuredGridPiece{
      test::points(3), {test::legacy_cells({{2}, {1}}), {CellType::Vertex, CellType::Vertex}}, picked}}));
  ASSERT_TRUE(grid_cloud.ok());
  // The vertex cells name point 2 and then point 1, and the values follow that order.
  EXPECT_EQ(test::values_of<float>(grid_cloud->vertex_attributes, "p"), (std::vector<float>{2, 1}));

  // An unstructured grid without cells gives no point.
  skelda::Attributes data;
  data.point.push_back(test::generic("p", 1, test::iota<float>(3)));
  std::string no_points;
  no_points = test::stderr_of([&] {
    // Unlike poly data without verts, which takes every point. The unused point data must not
    // cause a warning, which the capture around this line checks.
    EXPECT_EQ(error_of(point_cloud_from_vtk(test::ugrid({test::ugrid_piece(3, {}, data)})).error()), "MeshTypeMismatch");
  });
  EXPECT_EQ(no_points, "");
}

// A piece kept in another file cannot be had here: it is left out like one that fails to load,
// with a warning in each load.
TEST(PieceLoading, PiecesInOtherFilesAreSkipped) {
  test::model::data_set::UnstructuredGrid grid;
  grid.pieces.emplace_back(test::ugrid_piece(3, {{CellType::Triangle, {0, 1, 2}}}));
  // The second of three pieces names a file and holds no data. The good pieces on both sides show
  // that the join carries on after it.
  grid.pieces.emplace_back(test::model::piece::Source{"missing_piece.vtu", std::nullopt});
  grid.pieces.emplace_back(test::ugrid_piece(3, {{CellType::Triangle, {0, 1, 2}}}));
  const auto vtk = test::vtk_of(std::move(grid));
  std::string err = test::stderr_of([&] {
    const auto mesh = unstructured_mesh_from_vtk(vtk);
    ASSERT_TRUE(mesh.has_value());
    // The last triangle is shifted by the 3 points of the first piece alone, so the piece left out
    // takes no vertex numbers.
    EXPECT_EQ(mesh->indices.flat_indices, (U64s{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(polymesh_from_vtk(vtk)->num_faces(), 2u);
  });
  const std::string line = std::string(kPieceWarning) +
                           "1 (\"missing_piece.vtu\") is left out: Skelda error: XML(IO(Os { code: 2, kind: NotFound, "
                           "message: \"No such file or directory\" }))\n";
  // The line appears twice because each of the two conversions tries to load the piece and reports
  // it.
  EXPECT_EQ(err, line + line);
}

// ---- the load order -----------------------------------------------------------------------

struct LoadOrderCase {
  const char* what;
  skelda::Vtk vtk;
  FirstAttempt first;
  // Compared with the variant's index, where 0 stands for no mesh.
  std::size_t kind;  // alternative of LoadedMesh
  // Empty by default, so a case that lists no warnings demands that none is given.
  std::vector<std::string> warnings = {};
};

// Each case fixes both the kind of mesh chosen and the warnings about what that kind cannot hold,
// so that nothing is lost from a data set unseen.
TEST(LoadOrder, TakesTheFirstKindThatFits) {
  // These numbers follow the order of the alternatives in LoadedMesh and have to change with it.
  constexpr std::size_t kNone = 0, kMesh = 1, kPoly = 2, kCloud = 3;
  const auto grid = [](std::vector<TypedCell> cells) { return test::ugrid({test::ugrid_piece(4, cells)}); };
  const auto poly = [](const Sections& sections) { return test::poly_data({poly_piece(4, sections)}); };
  const std::vector<TypedCell> triangle = {{CellType::Triangle, {0, 1, 2}}};
  const Sections one_polygon = {{}, {}, {{{0, 1, 2, 3}}}, {}};
  const Sections one_vertex = {{{{2}}}, {}, {}, {}};
  // Returns a list so that it can serve as a whole expectation, or give its line through [0] when
  // a second warning follows.
  const auto cells_left_out = [](const char* counts, const char* kind) {
    return std::vector<std::string>{std::string("WARNING: ") + counts + " cells are left out: a " + kind +
                                    " has no place for them"};
  };
  // A point cloud keeps only the points its vertex cells name, and names the others.
  const auto points_left_out = [](const char* counts) {
    return std::string("WARNING: ") + counts + " points are left out: a point cloud keeps the points its vertex "
                                               "cells name";
  };
  // A triangle with a quad stays an unstructured mesh and the quad is reported, since the first
  // kind that fits wins even if a later one would keep more. The one-vertex poly data becomes a
  // cloud although polymesh_from_vtk accepts it, because a polygon mesh without faces is passed
  // over. In the cloud of one vertex from 4 points, 3 points are reported as left out. Poly data
  // without cells keeps every point, so it has no warning.
  LoadOrderCase cases[] = {
      {"a triangle grid", grid(triangle), FirstAttempt::UnstructuredMesh, kMesh},
      {"a triangle and a quad", grid({{CellType::Triangle, {0, 1, 2}}, {CellType::Quad, {0, 1, 2, 3}}}),
       FirstAttempt::UnstructuredMesh, kMesh,
       cells_left_out("1 of the data set's 2", "mesh of triangles and tetrahedra")},
      {"a vertex and a pixel", grid({{CellType::Vertex, {0}}, {CellType::Pixel, {0, 1, 2, 3}}}),
       FirstAttempt::UnstructuredMesh, kCloud,
       {cells_left_out("1 of the data set's 2", "point cloud")[0], points_left_out("3 of the data set's 4")}},
      {"a vertex and a vertex cell of two points", grid({{CellType::Vertex, {0}}, {CellType::Vertex, {1, 2}}}),
       FirstAttempt::UnstructuredMesh, kCloud,
       {cells_left_out("1 of the data set's 2", "point cloud")[0], points_left_out("3 of the data set's 4")}},
      {"a triangle grid, polygons first", grid(triangle), FirstAttempt::PolygonMesh, kPoly},
      {"a grid of a quad", grid({{CellType::Quad, {0, 1, 2, 3}}}), FirstAttempt::UnstructuredMesh, kPoly},
      {"a grid of vertices", grid({{CellType::Vertex, {0}}, {CellType::Vertex, {3}}}), FirstAttempt::UnstructuredMesh,
       kCloud, {points_left_out("2 of the data set's 4")}},
      {"a grid of vertices naming every point", grid({{CellType::PolyVertex, {3, 2, 1, 0}}, {CellType::Vertex, {0}}}),
       FirstAttempt::UnstructuredMesh, kCloud},
      {"a grid of a pixel", grid({{CellType::Pixel, {0, 1, 2, 3}}}), FirstAttempt::UnstructuredMesh, kNone,
       {"WARNING: The data set's 4 points and 1 cells make no mesh: nothing of it is loaded"}},
      {"a grid without cells", grid({}), FirstAttempt::UnstructuredMesh, kNone,
       {"WARNING: The data set's 4 points and 0 cells make no mesh: nothing of it is loaded"}},
      {"poly data with a polygon", poly(one_polygon), FirstAttempt::UnstructuredMesh, kPoly},
      {"poly data with a polygon, polygons first", poly(one_polygon), FirstAttempt::PolygonMesh, kPoly},
      {"poly data with a vertex", poly(one_vertex), FirstAttempt::PolygonMesh, kCloud,
       {points_left_out("3 of the data set's 4")}},
      {"poly data without cells", poly({}), FirstAttempt::PolygonMesh, kCloud},
      {"image data", test::vtk_of(test::model::data_set::ImageData{}), FirstAttempt::UnstructuredMesh, kNone,
       {"WARNING: The file holds image data, which makes no mesh: nothing of it is loaded"}},
  };
  for (const LoadOrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that each case starts with no warnings.
    const common::WarningCollector warnings;
    EXPECT_EQ(mesh_in_load_order(c.vtk, c.first).value().index(), c.kind);
    EXPECT_EQ(warnings.lines(), c.warnings);
  }
  const auto cloud = mesh_in_load_order(poly(one_vertex), FirstAttempt::PolygonMesh);
  // Point 2 of the helper's points is 2, 20, -2, so this checks the whole position and not just
  // the count.
  EXPECT_EQ(std::get<PointCloud>(cloud.value()).vertex_positions.data, (common::LargeVector<Position>{{2, 20, -2}}));
}

// The attempts of a load order share the records: an attempt that makes no mesh of its kind
// leaves them whole for the next, legacy cell lists and attributes included, and the mesh of
// the kind that fits is the one its own conversion makes.
TEST(LoadOrder, AnAttemptThatFailsLeavesTheRecordsWhole) {
  // Two pieces: a quad with a vertex cell, and a lone vertex. No cell is a triangle or
  // tetrahedron, so the first attempt must fail before the polygon mesh succeeds.
  const auto model = [](bool legacy) {
    skelda::Attributes data;
    data.point.push_back(test::generic("height", 1, test::iota<float>(4)));
    data.cell.push_back(test::generic("id", 1, test::iota<std::int32_t>(2)));
    skelda::UnstructuredGridPiece piece =
        test::ugrid_piece(4, {{CellType::Quad, {0, 1, 2, 3}}, {CellType::Vertex, {2}}}, std::move(data));
    // Swaps in the same two cells in the legacy layout and leaves types and attributes as they
    // were, so both rounds expect the same mesh.
    if (legacy) piece.cells.cell_verts = test::legacy_cells({{0, 1, 2, 3}, {2}});
    return test::ugrid({std::move(piece), test::ugrid_piece(2, {{CellType::Vertex, {1}}})});
  };
  for (const bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy cells" : "XML cells");
    const skelda::Vtk vtk = model(legacy);
    const auto loaded = mesh_in_load_order(vtk, FirstAttempt::UnstructuredMesh);
    const auto& poly = std::get<PolyMesh>(loaded.value());
    // The direct conversion runs on the same record after the load, so equal text also shows that
    // the load did not use it up.
    EXPECT_EQ(common::debug_string(poly), common::debug_string(polymesh_from_vtk(vtk).value()));
    // Four values, not six: the second piece has no cell that makes a face, so it is skipped and
    // adds no vertices.
    EXPECT_EQ(test::values_of<float>(poly.vertex_attributes, "height"), (std::vector<float>{0, 1, 2, 3}));
    // Just the quad's value remains; the vertex cell, number 1, makes no face.
    EXPECT_EQ(test::values_of<std::int32_t>(poly.face_attributes, "id"), (std::vector<std::int32_t>{0}));
  }
}

// The extension chooses where the order starts, not which kinds are possible. An unnamed type,
// given as the empty extension, starts at the unstructured mesh.
TEST(LoadOrder, PolyDataExtensionsStartAtThePolygonMesh) {
  for (const char* extension : {"vtk", "vtu", "pvtu", ""}) {
    EXPECT_EQ(first_attempt_for_extension(extension), FirstAttempt::UnstructuredMesh) << extension;
  }
  for (const char* extension : {"vtp", "pvtp"}) {
    EXPECT_EQ(first_attempt_for_extension(extension), FirstAttempt::PolygonMesh) << extension;
  }
}

}  // namespace
}  // namespace polvane::io
