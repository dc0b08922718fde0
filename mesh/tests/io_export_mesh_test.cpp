/*
 * Checks the conversion of whole meshes to VTK models: points, cells, point and cell data, the
 * warnings about attributes left out and the errors for meshes that cannot be converted. Most
 * tests build a small mesh, convert it and take the model apart with piece_of, which checks the
 * header fields on the way. expect_same_when_owned then converts by const reference and by rvalue,
 * since the two ways must not differ. Refused meshes are a table of closures, each run both ways.
 * A WarningCollector has to exist before the conversion whose warnings it is to hold.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/warning.hpp"
#include "io_export_test_util.hpp"
#include "mesh/src/io/vtk/mesh_to_vtk.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "test_meshes.hpp"

namespace polvane::io {
namespace {

using skelda::CellVertices;
using skelda::DataBuffer;
using skelda::FieldArray;
using skelda::LegacyCellVertices;
using skelda::model::CellType;
using skelda::model::DataArray;
using test::counting;
using test::counting_buffer;
using Arrays = std::vector<skelda::model::Attribute>;
using Strings = std::vector<std::string>;
// What follows this prefix is a list of location and quoted name, such as cell "s", separated by
// commas.
constexpr const char* kLeftOut = "WARNING: The mesh's attributes that have no VTK form here are left out: ";

// The smallest value that no longer fits in an unsigned 32-bit number, which is how the model's
// cells store counts and indices.
constexpr std::uint64_t k2To32 = std::uint64_t{1} << 32;

// Loc comes first so that a call names only the location and the other types are deduced. A failed
// assertion returns from this helper, not from the test that called it.
template <class Loc, class M, class E, class A>
void add(M& mesh, const char* name, std::vector<E, A> values) {
  ASSERT_TRUE(insert_direct_attribute<Loc>(mesh, name, std::move(values)).ok()) << name;
}

// The count is taken from the mesh, so the elements of Loc must exist before this is called.
template <class Loc, class M>
void add_strings(M& mesh, const char* name) {
  attributes<Loc>(mesh).insert_new(name, Attribute::new_indirect_filled(element_count<Loc>(mesh), "text"));
}

// The expected points are the coordinates laid end to end as doubles, three to a point.
DataBuffer points_buffer(std::size_t n) {
  std::vector<double> out;
  for (const auto& p : test::positions(n)) out.insert(out.end(), p.begin(), p.end());
  return DataBuffer(std::move(out));
}

// In the legacy layout each cell is its vertex count followed by its vertices, so two triangles
// take eight numbers. num_cells counts the cells, not the numbers in the list.
CellVertices legacy(std::uint32_t num_cells, const std::vector<std::uint32_t>& vertices) {
  return LegacyCellVertices{num_cells, {vertices.begin(), vertices.end()}};
}

// The one inline piece of a converted model, after the checks every model passes.
template <class P>
const P& piece_of(const skelda::Vtk& vtk, const char* title) {
  // The reference returned below leads into the model, so the caller has to keep `vtk` alive for
  // as long as it uses the piece. A model of the other data set kind makes std::get throw, which
  // ends the test.
  EXPECT_EQ(vtk.title, title);
  EXPECT_EQ(vtk.version, skelda::Version::make(0, 1));
  EXPECT_EQ(vtk.byte_order, skelda::ByteOrder::BigEndian);
  EXPECT_EQ(vtk.file_path, std::nullopt);
  using Set = std::conditional_t<std::is_same_v<P, skelda::PolyDataPiece>, skelda::model::data_set::PolyData,
                                 skelda::model::data_set::UnstructuredGrid>;
  const auto& set = std::get<Set>(vtk.data);
  EXPECT_FALSE(set.meta);
  // This throws because the ASSERT macros return without a value and cannot be used in a function
  // that returns one.
  if (set.pieces.size() != 1) throw std::runtime_error("not one piece");
  return *std::get<skelda::model::piece::Inline<P>>(set.pieces.front()).data;
}

// The model (or error) of a conversion, as text.
std::string outcome(const VtkResult& r) { return r ? common::debug_string(r.value()) : r.error().to_string(); }

// A copy of `mesh` given by rvalue, which the conversion takes apart as it goes, converts to the
// same model (or error), with the same warnings, as `mesh` given by const reference.
template <class M, class Convert>
void expect_same_when_owned(const M& mesh, Convert convert) {
  // Both outcomes are compared as text, so one comparison serves models and errors alike, and a
  // failure shows the two forms.
  std::string by_reference, owned;
  Strings by_reference_warnings, owned_warnings;
  {
    // Each conversion has a collector in a scope of its own; with a shared one the second list
    // would also hold the first one's warnings.
    const common::WarningCollector warnings;
    by_reference = outcome(convert(mesh));
    by_reference_warnings = warnings.lines();
  }
  {
    const common::WarningCollector warnings;
    // The rvalue is a fresh copy, so the caller's mesh is still whole afterwards and can be used
    // again.
    owned = outcome(convert(M(mesh)));
    owned_warnings = warnings.lines();
  }
  EXPECT_EQ(owned, by_reference);
  EXPECT_EQ(owned_warnings, by_reference_warnings);
}

// Forwarding keeps the value category of the argument. Passing m by name would make it an lvalue,
// and the conversion that consumes its mesh would not be tested.
const auto kUnstructured = [](auto&& m) { return unstructured_mesh_to_vtk(std::forward<decltype(m)>(m)); };
const auto kTets = [](auto&& m) { return tetmesh_to_vtk(std::forward<decltype(m)>(m)); };
auto polymesh_as(bool as_grid) {
  // as_grid is captured by value because the lambda outlives the call that makes it.
  return [as_grid](auto&& m) { return polymesh_to_vtk(std::forward<decltype(m)>(m), as_grid); };
}
auto point_cloud_as(bool as_grid) {
  return [as_grid](auto&& m) { return point_cloud_to_vtk(std::forward<decltype(m)>(m), as_grid); };
}

// Clump 0 spans cells 0 to 2 and indices 0 to 6, so its two cells have 6 / 2 = 3 vertices; clump 1
// has one cell of 10 - 6 = 4. The ten indices and three counts make the 13 numbers expected below.
// Strings and the attribute on cell corners have no VTK form here, so they appear in the warning
// and not in the model.
TEST(MeshToVtk, UnstructuredMeshClumps) {
  Mesh mesh;
  mesh.vertex_positions.data = test::positions(5);
  mesh.indices.clump_cell_offsets = {0, 2, 3};
  mesh.indices.clump_index_offsets = {0, 6, 10};
  mesh.indices.flat_indices = {0, 1, 2, 2, 1, 3, 0, 1, 2, 4};
  mesh.types = {MeshCellType::Triangle, MeshCellType::Tetrahedron};
  add<VertexIndex>(mesh, "t", counting<float>(5));
  add<CellIndex>(mesh, "m", counting<std::int32_t>(3));
  add_strings<CellIndex>(mesh, "s");
  add<CellVertexIndex>(mesh, "cv", counting<float>(10));

  const common::WarningCollector warnings;
  const auto vtk = unstructured_mesh_to_vtk(mesh).value();
  EXPECT_EQ(warnings.lines(), Strings{std::string(kLeftOut) + "cell \"s\", cell-vertex \"cv\""});
  const auto& piece = piece_of<skelda::UnstructuredGridPiece>(vtk, "Unstructured Mesh");
  EXPECT_EQ(piece.points, points_buffer(5));
  EXPECT_EQ(piece.cells.cell_verts, legacy(3, {3, 0, 1, 2, 3, 2, 1, 3, 4, 0, 1, 2, 4}));
  EXPECT_EQ(piece.cells.types, (std::vector{CellType::Triangle, CellType::Triangle, CellType::Tetra}));
  EXPECT_EQ(piece.data.point, Arrays{DataArray::scalars("t", 1).with_data(counting_buffer<float>(5))});
  EXPECT_EQ(piece.data.cell, Arrays{DataArray::scalars("m", 1).with_data(counting_buffer<std::int32_t>(3))});
  expect_same_when_owned(mesh, kUnstructured);
}

// Attributes added once the cells are converted give the model (and warnings) of a mesh that
// had them from the start, large indices read as zeros by then as well as small ones; what the
// adding throws goes through.
TEST(MeshToVtk, UnstructuredMeshAttributesAddedLate) {
  const auto add_attributes = [](Mesh& mesh) {
    // The sizes are read from the mesh at the time of the call. Run late, this relies on the
    // conversion having kept the lengths of the positions and indices, even if their contents are
    // gone.
    add<VertexIndex>(mesh, "t", counting<float>(mesh.vertex_positions.size()));
    add<CellIndex>(mesh, "m", counting<std::int32_t>(mesh.indices.num_cells()));
    add<CellVertexIndex>(mesh, "cv", counting<float>(mesh.indices.flat_indices.size()));
  };
  // The second size makes 2^20 indices, which covers large index arrays as well as small ones.
  for (const std::size_t tets : {std::size_t{2}, std::size_t{1} << 18}) {
    SCOPED_TRACE(tets);
    Mesh mesh;
    mesh.vertex_positions.data = test::positions(tets + 3);
    mesh.indices.clump_cell_offsets = {0, tets};
    mesh.indices.clump_index_offsets = {0, 4 * tets};
    mesh.indices.flat_indices.resize(4 * tets);
    // Cell c gets vertices c to c + 3: index 7 belongs to cell 1 and gives 1 + 3 = 4. The highest
    // vertex is tets + 2, hence the tets + 3 points.
    for (std::size_t i = 0; i < 4 * tets; ++i) mesh.indices.flat_indices[i] = i / 4 + i % 4;
    mesh.types = {MeshCellType::Tetrahedron};
    // The copy is taken before the attributes are added, so `mesh` itself starts without them.
    Mesh whole = mesh;
    add_attributes(whole);
    std::string expected, late;
    Strings expected_warnings, late_warnings;
    {
      const common::WarningCollector warnings;
      expected = outcome(unstructured_mesh_to_vtk(std::move(whole)));
      expected_warnings = warnings.lines();
    }
    {
      const common::WarningCollector warnings;
      // std::move is only a cast, so the callback, run from inside the conversion, adds to the
      // very mesh that is being taken apart.
      late = outcome(unstructured_mesh_to_vtk(std::move(mesh), [&] { add_attributes(mesh); }));
      late_warnings = warnings.lines();
    }
    EXPECT_EQ(late, expected);
    EXPECT_EQ(late_warnings, expected_warnings);
  }
  // The callback runs for a mesh without cells too, and its exception reaches the caller instead
  // of turning into an error result.
  Mesh failing;
  failing.vertex_positions.data = test::positions(3);
  EXPECT_THROW((void)unstructured_mesh_to_vtk(std::move(failing), [] { throw std::runtime_error("stop"); }),
               std::runtime_error);
}

// Points without cells are a valid model with an empty cell list. The second tetrahedron is listed
// backwards to show that the vertex order is kept. The name rules hold for cell data as for point
// data, so N on cells gives normals.
TEST(MeshToVtk, TetMesh) {
  TetMesh empty;
  empty.vertex_positions.data = test::positions(2);
  const auto none = tetmesh_to_vtk(empty).value();
  const auto& empty_piece = piece_of<skelda::UnstructuredGridPiece>(none, "Tetrahedral Mesh");
  EXPECT_EQ(empty_piece.points, points_buffer(2));
  EXPECT_EQ(empty_piece.cells, (skelda::model::Cells{legacy(0, {}), {}}));

  TetMesh mesh = test::tets(5, 2);
  mesh.indices.data[1] = {4, 3, 2, 1};
  add<VertexIndex>(mesh, "uv", counting<std::array<double, 2>>(5));
  add<CellIndex>(mesh, "N", counting<std::array<float, 3>>(2));
  // Two tetrahedra have 2 * 4 = 8 corners and as many faces, which is why both attributes below
  // take 8 values.
  add<CellVertexIndex>(mesh, "cv", counting<float>(8));
  mesh.cell_face_attributes.insert_new("cf", Attribute::new_direct(counting<float>(8)));
  const common::WarningCollector warnings;
  const auto vtk = tetmesh_to_vtk(mesh).value();
  // The left-out attributes are listed by location, with cell-vertex before cell-face.
  EXPECT_EQ(warnings.lines(), Strings{std::string(kLeftOut) + "cell-vertex \"cv\", cell-face \"cf\""});
  const auto& piece = piece_of<skelda::UnstructuredGridPiece>(vtk, "Tetrahedral Mesh");
  EXPECT_EQ(piece.cells,
            (skelda::model::Cells{legacy(2, {4, 0, 1, 2, 3, 4, 4, 3, 2, 1}), {CellType::Tetra, CellType::Tetra}}));
  EXPECT_EQ(piece.data.point, Arrays{DataArray::tcoords("uv", 2).with_data(counting_buffer<std::array<double, 2>>(5))});
  EXPECT_EQ(piece.data.cell, Arrays{DataArray::normals("N").with_data(counting_buffer<std::array<float, 3>>(2))});
  expect_same_when_owned(empty, kTets);
  expect_same_when_owned(mesh, kTets);
}

// One polygon mesh and the model expected from it. A section of poly data that is not written is
// nullopt, which differs from a section with no cells. face_values and corner_values give, for
// each written place, the original number of the face or corner now standing there.
struct PolyCase {
  const char* what;
  // Each face is its vertex count followed by its vertices.
  std::vector<std::uint64_t> face_list;
  bool as_unstructured_grid;
  // Poly data sections, or the unstructured grid's cells.
  std::optional<CellVertices> verts, lines, polys;
  // Set only in the rows that convert to an unstructured grid.
  std::optional<skelda::model::Cells> cells;
  std::vector<std::int32_t> face_values;  // the face attribute 0, 1, 2, ... in the written order
  std::vector<float> corner_values;       // the face-vertex attribute 0, 1, 2, ... likewise
};

// Faces of 3 and more vertices are polygons, of 2 lines, of 1 vertices, of none nothing; cell
// data and the face-vertex field follow the written cells.
TEST(MeshToVtk, PolyMeshFaces) {
  // Poly data writes vertices, then lines, then polygons, so faces can move; a grid keeps the
  // faces in their order. In the row with polygons first, the faces are a triangle, a line, a
  // vertex and a triangle, written as 2, 1, 0, 3. Their corners start at 0, 3, 5 and 6, so the
  // corner values become 5, then 3 and 4, then 0 to 2, then 6 to 8. A face without vertices is
  // dropped with its value, and with no faces the polygon section is still there, empty.
  const PolyCase cases[] = {
      {"triangle and quad",
       {3, 0, 1, 2, 4, 1, 2, 3, 4},
       false,
       std::nullopt,
       std::nullopt,
       legacy(2, {3, 0, 1, 2, 4, 1, 2, 3, 4}),
       std::nullopt,
       {0, 1},
       {0, 1, 2, 3, 4, 5, 6}},
      {"triangle and quad, unstructured",
       {3, 0, 1, 2, 4, 1, 2, 3, 4},
       true,
       {},
       {},
       {},
       skelda::model::Cells{legacy(2, {3, 0, 1, 2, 4, 1, 2, 3, 4}), {CellType::Polygon, CellType::Polygon}},
       {0, 1},
       {0, 1, 2, 3, 4, 5, 6}},
      {"no faces", {}, false, {}, {}, legacy(0, {}), {}, {}, {}},
      {"no faces, unstructured", {}, true, {}, {}, {}, skelda::model::Cells{legacy(0, {}), {}}, {}, {}},
      {"faces of 0, 1, 2, 3 and 5 vertices",
       {0, 1, 4, 2, 0, 5, 3, 0, 1, 2, 5, 1, 3, 5, 4, 0},
       false,
       legacy(1, {1, 4}),
       legacy(1, {2, 0, 5}),
       legacy(2, {3, 0, 1, 2, 5, 1, 3, 5, 4, 0}),
       {},
       {1, 2, 3, 4},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"polygons before a line and a vertex",
       {3, 0, 1, 2, 2, 3, 4, 1, 5, 3, 2, 3, 4},
       false,
       legacy(1, {1, 5}),
       legacy(1, {2, 3, 4}),
       legacy(2, {3, 0, 1, 2, 3, 2, 3, 4}),
       {},
       {2, 1, 0, 3},
       {5, 3, 4, 0, 1, 2, 6, 7, 8}},
      {"faces of 0, 1, 2, 3 and 5 vertices, unstructured",
       {0, 1, 4, 2, 0, 5, 3, 0, 1, 2, 5, 1, 3, 5, 4, 0},
       true,
       {},
       {},
       {},
       skelda::model::Cells{legacy(4, {1, 4, 2, 0, 5, 3, 0, 1, 2, 5, 1, 3, 5, 4, 0}),
                            {CellType::Vertex, CellType::Line, CellType::Polygon, CellType::Polygon}},
       {1, 2, 3, 4},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PolyMesh mesh = PolyMesh::new_from_face_list(test::positions(6), c.face_list).value();
    // Giving each face and corner its own number as value makes the converted arrays spell out the
    // order in which they were written.
    std::vector<std::int32_t> face_ids(mesh.num_faces());
    for (std::size_t i = 0; i < face_ids.size(); ++i) face_ids[i] = static_cast<std::int32_t>(i);
    std::vector<float> corner_ids(mesh.indices.size());
    for (std::size_t i = 0; i < corner_ids.size(); ++i) corner_ids[i] = static_cast<float>(i);
    add<FaceIndex>(mesh, "f", face_ids);
    add<FaceVertexIndex>(mesh, "c", corner_ids);

    const auto vtk = polymesh_to_vtk(mesh, c.as_unstructured_grid).value();
    // Both pieces hold their attributes in the same type, so this binds to the piece's own data
    // and the checks after the branches serve both forms.
    const auto& data = c.as_unstructured_grid ? piece_of<skelda::UnstructuredGridPiece>(vtk, "Polygonal Mesh").data
                                              : piece_of<skelda::PolyDataPiece>(vtk, "Polygonal Mesh").data;
    if (c.as_unstructured_grid) {
      EXPECT_EQ(piece_of<skelda::UnstructuredGridPiece>(vtk, "Polygonal Mesh").cells, c.cells);
    } else {
      const auto& piece = piece_of<skelda::PolyDataPiece>(vtk, "Polygonal Mesh");
      EXPECT_EQ(piece.points, points_buffer(6));
      EXPECT_EQ(piece.verts, c.verts);
      EXPECT_EQ(piece.lines, c.lines);
      EXPECT_EQ(piece.polys, c.polys);
      // No face list gives triangle strips, whatever its faces are.
      EXPECT_EQ(piece.strips, std::nullopt);
    }
    // The field comes after the face arrays. It is present even for a mesh without faces, where
    // its one array is empty.
    EXPECT_EQ(
        data.cell,
        (Arrays{DataArray::scalars("f", 1).with_data(DataBuffer(c.face_values)),
                skelda::model::Field{"face_vertex_attributes", {FieldArray{"c", 1, DataBuffer(c.corner_values)}}}}));
    expect_same_when_owned(mesh, polymesh_as(c.as_unstructured_grid));
  }
}

// Face arrays in map order (strings and other kinds left out), then the one field of the
// face-vertex attributes that convert, whatever their names.
TEST(MeshToVtk, PolyMeshCellData) {
  // The face attribute named like the field shows that the two may share a name and both appear.
  // uv becomes texture coordinates on faces but a plain field array on face corners, where names
  // have no meaning.
  PolyMesh mesh = test::poly(4, {3, 0, 1, 2, 3, 2, 1, 3});
  add<VertexIndex>(mesh, "N", counting<std::array<float, 3>>(4));
  add_strings<VertexIndex>(mesh, "name");
  add<FaceIndex>(mesh, "face_vertex_attributes", counting<std::uint8_t>(2));
  add_strings<FaceIndex>(mesh, "label");
  add<FaceIndex>(mesh, "uv", counting<std::array<double, 3>>(2));
  add<FaceVertexIndex>(mesh, "uv", counting<std::array<float, 2>>(6));
  add<FaceVertexIndex>(mesh, "long", counting<std::array<float, 5>>(6));
  add_strings<FaceVertexIndex>(mesh, "text");
  // Inserted after two attributes that do not convert, so leaving those out must not end or
  // disturb the list.
  add<FaceVertexIndex>(mesh, "rgba", counting<std::array<std::int8_t, 4>>(6));
  mesh.face_edge_attributes.insert_new("edge", Attribute::new_direct(counting<float>(6)));

  const common::WarningCollector warnings;
  const auto vtk = polymesh_to_vtk(mesh, false).value();
  EXPECT_EQ(warnings.lines(), Strings{std::string(kLeftOut) +
                                      "vertex \"name\", face \"label\", face-vertex \"long\", face-vertex \"text\", "
                                      "face-edge \"edge\""});
  const auto& piece = piece_of<skelda::PolyDataPiece>(vtk, "Polygonal Mesh");
  EXPECT_EQ(piece.data.point, Arrays{DataArray::normals("N").with_data(counting_buffer<std::array<float, 3>>(4))});
  EXPECT_EQ(piece.data.cell,
            (Arrays{DataArray::scalars("face_vertex_attributes", 1).with_data(counting_buffer<std::uint8_t>(2)),
                    DataArray::tcoords("uv", 3).with_data(counting_buffer<std::array<double, 3>>(2)),
                    skelda::model::Field{"face_vertex_attributes",
                                         {FieldArray{"uv", 2, counting_buffer<std::array<float, 2>>(6)},
                                          FieldArray{"rgba", 4, counting_buffer<std::array<std::int8_t, 4>>(6)}}}}));

  expect_same_when_owned(mesh, polymesh_as(false));
  expect_same_when_owned(mesh, polymesh_as(true));

  // When none of the face-vertex attributes converts, there is no field at all rather than one
  // without arrays.
  PolyMesh skipped = test::poly(3, {3, 0, 1, 2});
  add<FaceVertexIndex>(skipped, "long", counting<std::array<float, 5>>(3));
  add_strings<FaceVertexIndex>(skipped, "text");
  EXPECT_EQ(piece_of<skelda::PolyDataPiece>(polymesh_to_vtk(skipped, false).value(), "Polygonal Mesh").data.cell,
            Arrays{});
}

// As poly data the whole cloud is a single vertex cell that lists each point, {3, 0, 1, 2}; as a
// grid each point is a cell of its own. The point data is the same in both.
TEST(MeshToVtk, PointCloud) {
  PointCloud cloud;
  cloud.vertex_positions.data = test::positions(3);
  add<VertexIndex>(cloud, "id", counting<std::int64_t>(3));
  const Arrays point_data{DataArray::scalars("id", 1).with_data(counting_buffer<std::int64_t>(3))};

  const auto poly = point_cloud_to_vtk(cloud, false).value();
  const auto& poly_piece = piece_of<skelda::PolyDataPiece>(poly, "Point Cloud");
  EXPECT_EQ(poly_piece.points, points_buffer(3));
  EXPECT_EQ(poly_piece.verts, legacy(1, {3, 0, 1, 2}));
  EXPECT_FALSE(poly_piece.lines || poly_piece.polys || poly_piece.strips);
  EXPECT_EQ(poly_piece.data, (skelda::Attributes{point_data, {}}));

  const auto grid = point_cloud_to_vtk(cloud, true).value();
  const auto& grid_piece = piece_of<skelda::UnstructuredGridPiece>(grid, "Point Cloud");
  EXPECT_EQ(grid_piece.points, points_buffer(3));
  EXPECT_EQ(grid_piece.cells, (skelda::model::Cells{legacy(3, {1, 0, 1, 1, 1, 2}),
                                                    {CellType::Vertex, CellType::Vertex, CellType::Vertex}}));
  EXPECT_EQ(grid_piece.data, (skelda::Attributes{point_data, {}}));

  // The two forms differ for an empty cloud: poly data still has its one cell, now with a vertex
  // count of 0, while the grid has no cells.
  const PointCloud empty;
  const auto empty_poly = point_cloud_to_vtk(empty, false).value();
  EXPECT_EQ(piece_of<skelda::PolyDataPiece>(empty_poly, "Point Cloud").points, DataBuffer(std::vector<double>{}));
  EXPECT_EQ(piece_of<skelda::PolyDataPiece>(empty_poly, "Point Cloud").verts, legacy(1, {0}));
  const auto empty_grid = point_cloud_to_vtk(empty, true).value();
  EXPECT_EQ(piece_of<skelda::UnstructuredGridPiece>(empty_grid, "Point Cloud").cells,
            (skelda::model::Cells{legacy(0, {}), {}}));
  for (const bool as_grid : {false, true}) {
    expect_same_when_owned(cloud, point_cloud_as(as_grid));
    expect_same_when_owned(empty, point_cloud_as(as_grid));
  }
}

// `convert` takes whether the mesh is handed over by rvalue, so one row covers both ways, which
// must give the same `text`.
struct ErrorCase {
  const char* what;
  std::function<VtkResult(bool owned)> convert;
  const char* text;
};

// A valid mesh of the smallest kind. The cases below change a few of its fields, so the error can
// be traced to that change.
Mesh one_triangle() {
  Mesh mesh;
  mesh.vertex_positions.data = test::positions(3);
  mesh.indices.clump_cell_offsets = {0, 1};
  mesh.indices.clump_index_offsets = {0, 3};
  mesh.indices.flat_indices = {0, 1, 2};
  mesh.types = {MeshCellType::Triangle};
  return mesh;
}

// The conversion of the changed mesh, given by const reference or (owned) a copy by rvalue.
template <class M, class F, class Convert>
std::function<VtkResult(bool)> with(M mesh, F change, Convert convert) {
  // The closure owns the changed mesh and, not being mutable, sees it as const. It can therefore
  // be called repeatedly: the rvalue call consumes a copy made for it.
  change(mesh);
  return [mesh = std::move(mesh), convert](bool owned) { return owned ? convert(M(mesh)) : convert(mesh); };
}

TEST(MeshToVtk, RefusedMeshes) {
  const auto mesh = [](auto change) {
    return with<Mesh>(one_triangle(), change, kUnstructured);
  };
  // The faces are first built as a valid mesh of six points, and `change` then edits the result
  // directly, so it can set offsets or attribute lengths that do not match.
  const auto poly = [](std::initializer_list<std::uint64_t> faces, auto change, bool as_grid = false) {
    return with<PolyMesh>(test::poly(6, faces), change, polymesh_as(as_grid));
  };
  const auto tets = [](auto change) {
    return with<TetMesh>(test::tets(4, 1), change, kTets);
  };
  const ErrorCase cases[] = {
      {"vertex index of 2^32", mesh([](Mesh& m) { m.indices.flat_indices[1] = k2To32; }),
       "Cannot convert the mesh to VTK: the vertex index 4294967296 does not fit in 32 bits"},
      {"polygon vertex index of 2^32", poly({3, 0, 1, 2}, [](PolyMesh& m) { m.indices[2] = k2To32; }),
       "Cannot convert the mesh to VTK: the vertex index 4294967296 does not fit in 32 bits"},
      {"tetrahedron vertex index of 2^32", tets([](TetMesh& m) { m.indices.data[0][3] = k2To32; }),
       "Cannot convert the mesh to VTK: the vertex index 4294967296 does not fit in 32 bits"},
      {"2^32 cells", mesh([](Mesh& m) {
         // Only the offsets claim this size, so nothing large is allocated. The error names the
         // cell count although the offsets also run past the three indices, which pins the order
         // of the checks.
         m.indices.clump_cell_offsets = {0, k2To32};
         m.indices.clump_index_offsets = {0, 3 * k2To32};
       }),
       "Cannot convert the mesh to VTK: the cell count 4294967296 does not fit in 32 bits"},
      {"cells of 2^32 vertices", mesh([](Mesh& m) {
         // One cell of 2^32 vertices is also wrong for a triangle and runs past the indices; the
         // 32-bit check has to come first.
         m.indices.clump_index_offsets = {0, k2To32};
       }),
       "Cannot convert the mesh to VTK: the cell vertex count 4294967296 does not fit in 32 bits"},
      {"a face of 2^32 vertices",
       poly({3, 0, 1, 2},
            [](PolyMesh& m) {
              // The same order holds for polygons: the face's size is reported before its end is
              // compared with the number of indices.
              m.offsets = {0, k2To32};
            }),
       "Cannot convert the mesh to VTK: the cell vertex count 4294967296 does not fit in 32 bits"},
      {"a clump without cells", mesh([](Mesh& m) {
         // The second clump starts and ends at cell 1. It gets a type as well, so that the number
         // of types still matches the clumps.
         m.indices.clump_cell_offsets = {0, 1, 1};
         m.indices.clump_index_offsets = {0, 3, 3};
         m.types.push_back(MeshCellType::Triangle);
       }),
       "Cannot convert the mesh to VTK: clump 1 has no cells"},
      {"cells without vertices", mesh([](Mesh& m) {
         // One cell over an empty index range gives a vertex count of 0, which has an error of its
         // own.
         m.indices.clump_index_offsets = {0, 0};
       }),
       "Cannot convert the mesh to VTK: the cells of clump 0 have no vertices"},
      {"triangles of 4 vertices", mesh([](Mesh& m) {
         m.indices.clump_index_offsets = {0, 4};
         // The fourth index keeps the clump within the list, so that the mismatch with the cell
         // type is what gets reported.
         m.indices.flat_indices = {0, 1, 2, 0};
       }),
       "Cannot convert the mesh to VTK: the cells of clump 0 have 4 vertices, a Triangle has 3"},
      {"a clump of 2.5 cells", mesh([](Mesh& m) {
         // Two cells cannot share five indices evenly, so no vertex count can be derived.
         m.indices.clump_cell_offsets = {0, 2};
         m.indices.clump_index_offsets = {0, 5};
         m.indices.flat_indices = {0, 1, 2, 0, 1};
       }),
       "Cannot convert the mesh to VTK: clump 0 has 5 indices for 2 cells"},
      {"types shorter than the clumps", mesh([](Mesh& m) { m.types.clear(); }),
       "Cannot convert the mesh to VTK: 0 cell types for 1 clumps"},
      {"clumps past the indices", mesh([](Mesh& m) { m.indices.flat_indices.pop_back(); }),
       "Cannot convert the mesh to VTK: the clumps end at 3, past the 2 cell-vertex indices"},
      {"decreasing clump offsets", mesh([](Mesh& m) {
         // Clump 1 would run from cell 1 back to cell 0, and an unsigned difference would wrap to
         // a huge count.
         m.indices.clump_cell_offsets = {0, 1, 0};
         m.indices.clump_index_offsets = {0, 3, 6};
         m.types.push_back(MeshCellType::Triangle);
       }),
       "Cannot convert the mesh to VTK: the offsets of clump 1 decrease"},
      {"offset lists of different lengths", mesh([](Mesh& m) { m.indices.clump_index_offsets = {0}; }),
       "Cannot convert the mesh to VTK: the clump offsets have 2 and 1 entries"},
      {"no clump offsets", mesh([](Mesh& m) {
         // Even the starting 0 is gone from both lists, so equal lengths alone are not enough.
         m.indices.clump_cell_offsets.clear();
         m.indices.clump_index_offsets.clear();
       }),
       "Cannot convert the mesh to VTK: the clump offsets have 0 and 0 entries"},
      {"no face offsets", poly({3, 0, 1, 2}, [](PolyMesh& m) { m.offsets.clear(); }),
       "Cannot convert the mesh to VTK: the polygon mesh has no face offsets"},
      {"decreasing face offsets",
       poly({3, 0, 1, 2},
            [](PolyMesh& m) {
              // Face 1 starts at 3 and ends at 2.
              m.offsets = {0, 3, 2};
            }),
       "Cannot convert the mesh to VTK: face 1 ends at 2, before its start 3"},
      {"face offsets past the indices",
       poly({3, 0, 1, 2},
            [](PolyMesh& m) {
              // The face claims four corners while the mesh has three.
              m.offsets = {0, 4};
            }),
       "Cannot convert the mesh to VTK: the faces end at 4, past the 3 face-vertex indices"},
      {"a short face attribute where faces move",
       poly({3, 0, 1, 2, 2, 3, 4},
            [](PolyMesh& m) { m.face_attributes.insert_new("f", Attribute::new_direct(counting<float>(1))); }),
       "Cannot convert the mesh to VTK: the face attribute \"f\" has 1 elements for 2 faces"},
      {"a short face-vertex attribute where a face is left out",
       poly(
           {0, 3, 0, 1, 2},
           [](PolyMesh& m) { m.face_vertex_attributes.insert_new("c", Attribute::new_direct(counting<float>(2))); },
           true),
       "Cannot convert the mesh to VTK: the face-vertex attribute \"c\" has 2 elements for 3 face corners"},
  };
  for (const auto& c : cases) {
    // Taking the mesh apart must not change which error is found or how it reads, so each case
    // runs both ways.
    for (const bool owned : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (owned ? ", owned" : ""));
      const auto r = c.convert(owned);
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().to_string(), c.text);
    }
  }
  // The debug form shows that the error carries the kind of count and the value as data, apart
  // from the message.
  EXPECT_EQ(common::debug_string(mesh([](Mesh& m) { m.indices.flat_indices[0] = k2To32; })(false).error()),
            "CountOverflow { count: VertexIndex, value: 4294967296 }");
}

}  // namespace
}  // namespace polvane::io
