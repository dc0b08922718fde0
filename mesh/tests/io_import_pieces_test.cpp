// The pieces a VTK-to-mesh conversion leaves out: each named in one warning line (which piece,
// its file, why; for a missing point the cell and the first index that names none), a data set
// whose every piece is left out making no mesh, and one load of piece files, through one chain,
// however many kinds the load order tries.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/src/parallel.hpp"
#include "common/src/warning.hpp"
#include "io_import_models.hpp"
#include "mesh/src/io/vtk/import.hpp"
#include "mesh/src/io/vtk/import_piece.hpp"
#include "mesh/src/io/vtk/load_order.hpp"
#include "testsupport/src/support.hpp"
#include "vtk/src/load/import.hpp"
#include "vtk/src/load/load_chain.hpp"
#include "vtk/src/save/export.hpp"

namespace polvane::io {
namespace {

using test::CellType;
using Lines = std::vector<std::string>;
using U64s = common::LargeVector<std::uint64_t>;

Lines warnings_of(const std::function<void()>& run) {
  const common::WarningCollector collect;
  run();
  return collect.lines();
}

std::string left_out(std::size_t piece, const std::string& why) {
  return std::string(kPieceWarning) + std::to_string(piece) + " is left out: " + why;
}

// A piece that every conversion keeps: a triangle and a vertex cell over 3 points.
skelda::UnstructuredGridPiece good_grid_piece() {
  return test::ugrid_piece(3, {{CellType::Triangle, {0, 1, 2}}, {CellType::Vertex, {0}}});
}

skelda::UnstructuredGridPiece grid_piece(std::size_t num_points, test::CellVertices cells, std::vector<CellType> types) {
  return {test::points(num_points), {std::move(cells), std::move(types)}, {}};
}

struct GridCase {
  const char* what;
  skelda::UnstructuredGridPiece bad;
  std::string mesh_why, poly_why, cloud_why;  // of the unstructured mesh, polygon mesh, point cloud
};

// Piece 1, between two good ones, is left out with one warning line by each conversion; the
// good pieces still join. A point id near 2^64 does not wrap to a point of the joined mesh.
TEST(LeftOutPieces, EachGridPieceIsNamedWithWhy) {
  constexpr std::uint64_t kNearWrap = std::numeric_limits<std::uint64_t>::max() - 2;  // 2^64 - 3
  const std::string bit = "its points are Bit values";
  const std::string not_adding_up = "its cell list does not hold the cells it announces";
  const std::string backwards = "cell 1 ends at offset 1, before its start 3";
  const std::string beyond = "cell 1 ends at offset 6, past the 5 connectivity entries";
  const std::string few_types = "it has 2 cells but 1 cell types";
  skelda::UnstructuredGridPiece bits = good_grid_piece();
  bits.points = std::vector<skelda::Bit>(9);
  const std::vector<CellType> tri_vertex = {CellType::Triangle, CellType::Vertex};
  GridCase cases[] = {
      {"Bit points", bits, bit, bit, bit},
      {"a legacy list that does not add up", grid_piece(3, test::LegacyCellVertices{2, {3, 0, 1, 2}}, tri_vertex),
       not_adding_up, not_adding_up, not_adding_up},
      {"offsets that fall back", grid_piece(4, skelda::XmlCellVertices{{0, 1, 2, 0}, {3, 1, 4}}, {3, CellType::Triangle}),
       backwards, backwards, backwards},
      {"a cell beyond the connectivity", grid_piece(4, skelda::XmlCellVertices{{0, 1, 2, 0, 1}, {3, 6}}, tri_vertex),
       beyond, beyond, beyond},
      {"fewer types than cells", grid_piece(3, skelda::XmlCellVertices{{0, 1, 2, 0}, {3, 4}}, {CellType::Triangle}),
       few_types, few_types, few_types},
      {"cells naming points the piece lacks",
       test::ugrid_piece(3, {{CellType::Triangle, {0, 1, 8}}, {CellType::Vertex, {9}}}),
       "cell 0 names point 8, but the piece has 3 points", "cell 0 names point 8, but the piece has 3 points",
       "cell 1 names point 9, but the piece has 3 points"},
      {"a point id that would wrap when joined",
       test::ugrid_piece(3, {{CellType::Triangle, {0, 1, kNearWrap}}, {CellType::Vertex, {kNearWrap}}}),
       "cell 0 names point 18446744073709551613, but the piece has 3 points",
       "cell 0 names point 18446744073709551613, but the piece has 3 points",
       "cell 1 names point 18446744073709551613, but the piece has 3 points"},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto vtk = test::ugrid({good_grid_piece(), c.bad, good_grid_piece()});
    std::optional<Mesh> mesh;
    EXPECT_EQ(warnings_of([&] { mesh = unstructured_mesh_from_vtk(vtk); }), Lines{left_out(1, c.mesh_why)});
    ASSERT_TRUE(mesh.has_value());
    EXPECT_EQ(mesh->indices.flat_indices, (U64s{0, 1, 2, 3, 4, 5}));

    common::Result<PolyMesh, MeshIoError> poly = PolyMesh{};
    EXPECT_EQ(warnings_of([&] { poly = polymesh_from_vtk(vtk); }), Lines{left_out(1, c.poly_why)});
    ASSERT_TRUE(poly.ok());
    EXPECT_EQ(poly->indices, (U64s{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(poly->offsets, (U64s{0, 3, 6}));

    common::Result<PointCloud, MeshIoError> cloud = PointCloud{};
    EXPECT_EQ(warnings_of([&] { cloud = point_cloud_from_vtk(vtk); }), Lines{left_out(1, c.cloud_why)});
    ASSERT_TRUE(cloud.ok());
    EXPECT_EQ(cloud->vertex_positions.size(), 2u);
  }
}

// A long cell list is checked on several threads; the warning still names its first faulty
// cell, not a later one, whatever the threads.
TEST(LeftOutPieces, LongCellListsOnAnyThreads) {
  constexpr std::size_t kCells = 200000;
  U64s connectivity(3 * kCells);
  for (std::size_t i = 0; i < connectivity.size(); ++i) connectivity[i] = i % 3;
  U64s offsets(kCells);
  for (std::size_t k = 0; k < kCells; ++k) offsets[k] = 3 * (k + 1);
  const auto vtk_with = [&](const U64s& ends) {
    return test::ugrid({good_grid_piece(), grid_piece(3, skelda::XmlCellVertices{connectivity, ends},
                                                      std::vector<CellType>(kCells, CellType::Triangle))});
  };
  U64s backwards = offsets;
  backwards[150001] = 5;
  backwards[180000] = 3 * kCells + 7;
  U64s beyond = offsets;
  beyond[199999] = 3 * kCells + 1;
  for (const unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(threads);
    common::set_parallel_threads(threads);
    const auto whole = unstructured_mesh_from_vtk(vtk_with(offsets));
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->indices.num_cells(), kCells + 1);
    const auto backwards_vtk = vtk_with(backwards);
    EXPECT_EQ(warnings_of([&] { (void)unstructured_mesh_from_vtk(backwards_vtk); }),
              Lines{left_out(1, "cell 150001 ends at offset 5, before its start 450003")});
    const auto beyond_vtk = vtk_with(beyond);
    EXPECT_EQ(warnings_of([&] { (void)unstructured_mesh_from_vtk(beyond_vtk); }),
              Lines{left_out(1, "cell 199999 ends at offset 600001, past the 600000 connectivity entries")});
  }
  common::set_parallel_threads(0);
}

skelda::PolyDataPiece poly_piece(std::size_t num_points, std::optional<skelda::XmlCellVertices> verts,
                                 std::optional<skelda::XmlCellVertices> lines,
                                 std::optional<skelda::XmlCellVertices> polys) {
  const auto section = [](auto& cells) -> std::optional<test::CellVertices> {
    if (!cells) return std::nullopt;
    return test::CellVertices(std::move(*cells));
  };
  return {test::points(num_points), section(verts), section(lines), section(polys), std::nullopt, {}};
}

struct PolyCase {
  const char* what;
  skelda::PolyDataPiece bad;
  std::string poly_why, cloud_why;  // empty: the piece converts
};

// Cells of poly data are numbered verts, lines, polys, strips in the warnings as in the cell
// data; a conversion that does not read a section does not judge it.
TEST(LeftOutPieces, EachPolyDataPieceIsNamedWithWhy) {
  PolyCase cases[] = {
      {"a poly naming a point the piece lacks", poly_piece(3, test::xml_cells({{0}}), test::xml_cells({{0, 1}}), test::xml_cells({{0, 1, 5}})),
       "cell 2 names point 5, but the piece has 3 points", ""},
      {"a vertex naming a point the piece lacks", poly_piece(3, test::xml_cells({{0}, {4}}), std::nullopt, test::xml_cells({{0, 1, 2}})),
       "", "cell 1 names point 4, but the piece has 3 points"},
      {"a line that runs backwards",
       poly_piece(4, test::xml_cells({{0}}), skelda::XmlCellVertices{{0, 1, 2, 3}, {2, 1, 4}}, std::nullopt),
       "cell 2 ends at offset 1, before its start 2", ""},
  };
  for (PolyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto good = poly_piece(3, test::xml_cells({{0}}), std::nullopt, test::xml_cells({{0, 1, 2}}));
    const auto vtk = test::poly_data({good, c.bad});
    common::Result<PolyMesh, MeshIoError> poly = PolyMesh{};
    EXPECT_EQ(warnings_of([&] { poly = polymesh_from_vtk(vtk); }), c.poly_why.empty() ? Lines{} : Lines{left_out(1, c.poly_why)});
    ASSERT_TRUE(poly.ok());
    EXPECT_EQ(poly->num_faces(), c.poly_why.empty() ? 2u : 1u);
    common::Result<PointCloud, MeshIoError> cloud = PointCloud{};
    EXPECT_EQ(warnings_of([&] { cloud = point_cloud_from_vtk(vtk); }), c.cloud_why.empty() ? Lines{} : Lines{left_out(1, c.cloud_why)});
    ASSERT_TRUE(cloud.ok());
  }
}

std::string error_of(const MeshIoError& e) { return common::debug_string(e); }

// A data set whose every piece is left out makes no mesh, and a load order that then finds no
// kind fails instead of loading nothing; each fault is named once however many kinds it tries.
TEST(LeftOutPieces, EveryPieceLeftOutMakesNoMesh) {
  skelda::PolyDataPiece bits = poly_piece(3, std::nullopt, std::nullopt, test::xml_cells({{0, 1, 2}}));
  bits.points = std::vector<skelda::Bit>(9);
  const auto all_bits = test::poly_data({bits, bits});
  const Lines both = {left_out(0, "its points are Bit values"), left_out(1, "its points are Bit values")};
  EXPECT_EQ(warnings_of([&] { EXPECT_EQ(error_of(polymesh_from_vtk(all_bits).error()), "MissingMeshData"); }), both);
  EXPECT_EQ(warnings_of([&] { EXPECT_EQ(error_of(point_cloud_from_vtk(all_bits).error()), "MissingMeshData"); }), both);
  EXPECT_EQ(warnings_of([&] {
              EXPECT_EQ(error_of(mesh_in_load_order(all_bits, FirstAttempt::PolygonMesh).error()), "MissingMeshData");
            }),
            both);
  // Poly data without pieces still makes the empty cloud.
  EXPECT_EQ(std::get<PointCloud>(mesh_in_load_order(test::poly_data({}), FirstAttempt::PolygonMesh).value()).vertex_positions.size(), 0u);

  struct Case {
    const char* what;
    std::vector<skelda::UnstructuredGridPiece> pieces;
    Lines warnings;
  };
  skelda::UnstructuredGridPiece grid_bits = good_grid_piece();
  grid_bits.points = std::vector<skelda::Bit>(9);
  const Case cases[] = {
      // The unstructured mesh and the polygon mesh leave it out for the same point; the point
      // cloud finds no vertex cell in it.
      {"a triangle naming a point the piece lacks", {test::ugrid_piece(3, {{CellType::Triangle, {0, 1, 8}}})},
       {left_out(0, "cell 0 names point 8, but the piece has 3 points")}},
      // No kind fits the pixel, and the piece left out might have held one.
      {"a pixel and a piece left out",
       {test::ugrid_piece(4, {{CellType::Pixel, {0, 1, 2, 3}}}), grid_bits},
       {left_out(1, "its points are Bit values")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto vtk = test::ugrid(c.pieces);
    EXPECT_EQ(warnings_of([&] {
                EXPECT_EQ(error_of(mesh_in_load_order(vtk, FirstAttempt::UnstructuredMesh).error()), "MissingMeshData");
              }),
              c.warnings);
  }
  // A piece left out while another makes a mesh: one line, though two kinds were tried.
  const auto quads = test::ugrid({test::ugrid_piece(4, {{CellType::Quad, {0, 1, 2, 3}}}), grid_bits});
  common::Result<LoadedMesh, MeshIoError> loaded = LoadedMesh();
  EXPECT_EQ(warnings_of([&] { loaded = mesh_in_load_order(quads, FirstAttempt::UnstructuredMesh); }),
            Lines{left_out(1, "its points are Bit values")});
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(std::get<PolyMesh>(loaded.value()).num_faces(), 1u);
}

// ---- piece files --------------------------------------------------------------------------

class PieceFiles : public testing::Test {
 protected:
  std::string put(const std::string& name, const std::string& text) const {
    const std::string path = (dir_.path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  skelda::Vtk read(const std::string& name) const {
    auto vtk = skelda::import_file(dir_.path() / name);
    EXPECT_TRUE(vtk.ok()) << vtk.error().to_string();
    return std::move(vtk).value();
  }
  void put_model(const std::string& name, skelda::Vtk vtk) const {
    const auto written = skelda::export_file(std::move(vtk), dir_.path() / name);
    ASSERT_TRUE(written.ok()) << written.error().to_string();
  }

  testsupport::TempDir dir_;
};

// A piece file that is missing is named by its path as the parallel file gives it.
TEST_F(PieceFiles, AMissingFileIsNamed) {
  put_model("quad.vtu", test::ugrid({test::ugrid_piece(4, {{CellType::Quad, {0, 1, 2, 3}}})}));
  put("two.pvtu", testsupport::parallel_grid_doc({"quad.vtu", "gone\x1b]0;x.vtu"}));
  common::Result<LoadedMesh, MeshIoError> loaded = LoadedMesh();
  const Lines warnings = warnings_of([&] { loaded = mesh_in_load_order(read("two.pvtu"), FirstAttempt::UnstructuredMesh); });
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind(std::string(kPieceWarning) + "1 (\"gone\\u{1b}]0;x.vtu\") is left out: Skelda error: XML(IO(", 0), 0u)
      << warnings[0];
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(std::get<PolyMesh>(loaded.value()).num_faces(), 1u);
}

// The files of one load count once each time they are named, however many kinds it tries: a
// grid of 16,384 quads in piece files loads as a polygon mesh after the unstructured mesh
// finds no cell, and one more piece is more files than a load may open.
TEST_F(PieceFiles, OneLoadOneChain) {
  put_model("quad.vtu", test::ugrid({test::ugrid_piece(4, {{CellType::Quad, {0, 1, 2, 3}}})}));
  put("most.pvtu", testsupport::parallel_grid_doc(std::vector<std::string>(skelda::kMaxPieceFiles, "quad.vtu")));
  put("more.pvtu", testsupport::parallel_grid_doc(std::vector<std::string>(skelda::kMaxPieceFiles + 1, "quad.vtu")));

  const auto most = mesh_in_load_order(read("most.pvtu"), FirstAttempt::UnstructuredMesh);
  ASSERT_TRUE(most.ok()) << most.error().to_string();
  EXPECT_EQ(std::get<PolyMesh>(most.value()).num_faces(), skelda::kMaxPieceFiles);

  const skelda::Vtk more = read("more.pvtu");
  const std::string refused = "An error in mesh IO occurred: A Vtk IO error occurred: Failed to load piece data";
  const Lines warnings = warnings_of([&] {
    EXPECT_EQ(mesh_in_load_order(more, FirstAttempt::UnstructuredMesh).error().to_string(), refused);
    EXPECT_EQ(polymesh_from_vtk(more).error().to_string(), refused);
  });
  EXPECT_EQ(warnings, Lines{});
}

}  // namespace
}  // namespace polvane::io
