// The JSON form of `vtkmodel mesh`, the kind it picks for each extension, and the frame that
// turns what a command throws into one line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>

#include "command_guard.hpp"
#include "common/src/internal_error.hpp"
#include "common/src/warning.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "mesh_command.hpp"
#include "remesh_command.hpp"
#include "testsupport/src/support.hpp"

namespace vtkmodel {
namespace {

namespace fs = std::filesystem;

// The text includes the newline that write_mesh_json adds, so the expected strings end in one.
std::string json_of(const LoadedMesh& mesh) {
  std::ostringstream out;
  write_mesh_json(mesh, out);
  return out.str();
}

// Compares the whole text for each kind, which fixes the order of the keys, the nesting of the
// arrays and the form of the numbers, not just the values.
TEST(MeshCommand, WritesEachKindAsOneObject) {
  polvane::Mesh mesh;
  mesh.vertex_positions.data = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1.5}};
  mesh.indices.clump_cell_offsets = {0, 1, 2};
  // The triangle takes flat indices 0 to 2 and the tetrahedron 3 to 6, so 7 is both the last
  // offset and the length of the list.
  mesh.indices.clump_index_offsets = {0, 3, 7};
  mesh.indices.flat_indices = {0, 1, 2, 0, 1, 2, 3};
  mesh.types = {polvane::MeshCellType::Triangle, polvane::MeshCellType::Tetrahedron};
  polvane::Tensor3<std::int8_t> t{};
  // A single value off the diagonal shows the row order: it must come out as the third number of
  // the second row, and swapped rows and columns would move it.
  t[1][2] = -5;
  ASSERT_TRUE(polvane::insert_direct_attribute<polvane::CellIndex>(mesh, "t", std::vector{t, t}).ok());
  ASSERT_TRUE(polvane::insert_direct_attribute<polvane::VertexIndex>(mesh, "f", std::vector<float>{0.5f, 1, 2, 3}).ok());
  EXPECT_EQ(json_of(mesh),
            "{\"kind\":\"UnstructuredMesh\",\"vertex_positions\":[[0,0,0],[1,0,0],[0,1,0],[0,0,1.5]],"
            "\"cells\":[[\"Triangle\",[0,1,2]],[\"Tetrahedron\",[0,1,2,3]]],"
            "\"attributes\":{\"vertex\":[{\"name\":\"f\",\"type\":\"f32\",\"values\":[0.5,1,2,3]}],"
            "\"cell\":[{\"name\":\"t\",\"type\":\"[[i8; 3]; 3]\",\"values\":[[[0,0,0],[0,0,-5],[0,0,0]],"
            "[[0,0,0],[0,0,-5],[0,0,0]]]}],\"cell_vertex\":[]}}\n");

  // The face list holds a vertex count followed by that many indices: 2, then 0 and 1, makes one
  // face.
  auto poly = polvane::PolyMesh::new_from_face_list({{0, 0, 0}, {1, 0, 0}}, std::vector<std::uint64_t>{2, 0, 1}).value();
  // One value for each corner of the only face, hence two.
  poly.face_vertex_attributes.insert_new("name", polvane::Attribute::new_indirect_filled(2, "x"));
  ASSERT_TRUE(polvane::insert_direct_attribute<polvane::FaceIndex>(poly, "id", std::vector<std::array<std::uint64_t, 2>>{{7, 8}}).ok());
  EXPECT_EQ(json_of(poly),
            "{\"kind\":\"PolyMesh\",\"vertex_positions\":[[0,0,0],[1,0,0]],\"faces\":[[0,1]],"
            "\"attributes\":{\"vertex\":[],\"face\":[{\"name\":\"id\",\"type\":\"[u64; 2]\",\"values\":[[7,8]]}],"
            "\"face_vertex\":[{\"name\":\"name\",\"type\":\"SharedString\",\"values\":[\"x\",\"x\"]}],\"face_edge\":[]}}\n");
  // An empty cloud still has all its keys, unlike the missing mesh below, which has the kind
  // alone.
  EXPECT_EQ(json_of(polvane::PointCloud{}), "{\"kind\":\"PointCloud\",\"vertex_positions\":[],\"attributes\":{\"vertex\":[]}}\n");
  EXPECT_EQ(json_of(std::monostate{}), "{\"kind\":\"None\"}\n");
}

// The load order itself is tested with mesh_in_load_order in mesh/tests.
TEST(MeshCommand, TriesTheKindsInTheOrderOfTheFilesExtension) {
  // Three points without any cells: no face can be made of them, so the polygon attempt has to
  // give way to a point cloud.
  skelda::PolyDataPiece poly_piece{std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {}, {}, {}};
  skelda::UnstructuredGridPiece triangle{std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0},
                                         {skelda::XmlCellVertices{{0, 1, 2}, {3}}, {skelda::model::CellType::Triangle}},
                                         {}};
  skelda::Vtk grid;
  grid.data = skelda::model::DataSet::from_piece(triangle);
  // The index is the position in LoadedMesh: 0 none, 1 unstructured mesh, 2 polygon mesh, 3 point
  // cloud. The same triangle gives 1 or 2 depending on the extension alone, since ".vtp" starts
  // with the polygon mesh.
  EXPECT_EQ(mesh_of_file(grid, "grid.vtk")->index(), 1u);
  EXPECT_EQ(mesh_of_file(grid, "dir/grid.pvtu")->index(), 1u);
  EXPECT_EQ(mesh_of_file(grid, "grid.vtp")->index(), 2u);
  skelda::Vtk points;
  points.data = skelda::model::DataSet::from_piece(poly_piece);
  EXPECT_EQ(mesh_of_file(points, "points.vtp")->index(), 3u);
  skelda::Vtk image;
  image.data = skelda::model::data_set::ImageData{};
  // That no kind fits is a successful result holding the empty alternative, not an error.
  EXPECT_EQ(mesh_of_file(image, "image.vtk")->index(), 0u);
}

// Whatever a command throws ends it with one line and status 1: here the warning of a piece
// left out fails, as when memory runs out while it is written, or breaks an invariant.
TEST(MeshCommand, WhatACommandThrowsEndsItWithOneLine) {
  const testsupport::TempDir tmp;
  const fs::path in = tmp.path() / "bad_index.vtk";
  // The cell refers to point 9 while only points 0 to 2 exist, which is what raises the warning
  // that the sink below answers with a throw.
  std::ofstream(in, std::ios::binary) << "# vtk DataFile Version 4.2\nt\nASCII\nDATASET UNSTRUCTURED_GRID\n"
                                         "POINTS 3 float\n0 0 0 1 0 0 0 1 0\nCELLS 1 4\n3 0 1 9\nCELL_TYPES 1\n5\n";
  const fs::path out = tmp.path() / "out.vtu";
  struct Case {
    const char* what;
    std::function<void()> fail;
    std::string line;
  };
  const Case cases[] = {
      {"memory runs out", [] { throw std::bad_alloc(); }, "Out of memory\n"},
      {"an invariant breaks", [] { throw common::InternalError("Box accessed after move"); },
       "Internal error: Box accessed after move\n"},
      {"something else is thrown", [] { throw 7; }, "Internal error: unknown exception\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stays in place for both commands of the case, so each of them meets the same failure.
    const common::ScopedWarningSink failing([&](std::string_view) { c.fail(); });
    std::ostringstream err;
    EXPECT_EQ(run_guarded(err, [&] { return run_mesh_command(in.string()); }), 1);
    EXPECT_EQ(err.str(), c.line);
    std::ostringstream remesh_err;
    // The guard and the command share one stream, so the comparison below also proves that the
    // command printed nothing of its own before the throw.
    EXPECT_EQ(run_guarded(remesh_err, [&] { return remesh_command(in.string(), out.string(), remesh_err); }), 1);
    EXPECT_EQ(remesh_err.str(), c.line);
    // The throw comes during the load, before the export could create the file.
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
}  // namespace vtkmodel
