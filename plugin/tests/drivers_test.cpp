// The load and save drivers, called directly: every save driver on a detail of its kind and on
// one without, the writing steps' failures, and the loads' mesh kinds, failures, warnings and
// piece files.

#include "plugin/src/drivers.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include <GU/GU_Detail.h>
#include "host/standin/dump.h"

#include "common/src/internal_error.hpp"
#include "common/src/warning.hpp"
#include "host_details.hpp"
#include "testsupport/src/support.hpp"

namespace plugin::test {
namespace {

namespace fs = std::filesystem;

const std::string kGridHead =
    R"(<VTKFile type="UnstructuredGrid" version="0.1" byte_order="BigEndian" header_type="UInt64"><UnstructuredGrid>)";
const std::string kPolyHead =
    R"(<VTKFile type="PolyData" version="0.1" byte_order="BigEndian" header_type="UInt64"><PolyData>)";

std::string legacy_head(const char* title, const char* data_set) {
  return std::string("# vtk DataFile Version 0.1\n") + title + "\nBINARY\n\nDATASET " + data_set + "\n";
}

struct SaveCase {
  const char* driver_name;
  SaveResult (*driver)(const GU_Detail&);
  Shape shape;
  std::string head;   // the file's first bytes, or
  std::string error;  // the failure's text
};

TEST(SaveDrivers, EachBuildsItsKindOrFailsWithTheBuildsText) {
  const SaveCase cases[] = {
      {"save_unstructured_mesh_vtk", save_unstructured_mesh_vtk, Shape::TrianglesAndTet,
       legacy_head("Unstructured Mesh", "UNSTRUCTURED_GRID"), ""},
      {"save_unstructured_mesh_vtk", save_unstructured_mesh_vtk, Shape::Quads, "", "No primitivies found"},
      {"save_polymesh_vtk", save_polymesh_vtk, Shape::Polygons, legacy_head("Polygonal Mesh", "POLYDATA"), ""},
      {"save_polymesh_vtk", save_polymesh_vtk, Shape::Tetrahedra, "", "No polygons found"},
      {"save_tetmesh_vtk", save_tetmesh_vtk, Shape::Tetrahedra, legacy_head("Tetrahedral Mesh", "UNSTRUCTURED_GRID"),
       ""},
      {"save_tetmesh_vtk", save_tetmesh_vtk, Shape::Quads, "", "No tetrahedra found"},
      {"save_pointcloud_vtk", save_pointcloud_vtk, Shape::Quads, legacy_head("Point Cloud", "POLYDATA"), ""},
      {"save_pointcloud_vtk", save_pointcloud_vtk, Shape::Empty, legacy_head("Point Cloud", "POLYDATA"), ""},
      {"save_unstructured_mesh_vtu", save_unstructured_mesh_vtu, Shape::TrianglesAndTet,
       kGridHead + R"(<Piece NumberOfPoints="7" NumberOfCells="3")", ""},
      {"save_unstructured_mesh_vtu", save_unstructured_mesh_vtu, Shape::Points, "", "No primitivies found"},
      {"save_polymesh_vtu", save_polymesh_vtu, Shape::Polygons, kGridHead + R"(<Piece NumberOfPoints="7" NumberOfCells="4")",
       ""},
      {"save_polymesh_vtu", save_polymesh_vtu, Shape::Empty, "", "No polygons found"},
      {"save_tetmesh_vtu", save_tetmesh_vtu, Shape::TrianglesAndTet, kGridHead + R"(<Piece NumberOfPoints="7" NumberOfCells="1")",
       ""},
      {"save_tetmesh_vtu", save_tetmesh_vtu, Shape::Polygons, "", "No tetrahedra found"},
      {"save_pointcloud_vtu", save_pointcloud_vtu, Shape::Points, kGridHead + R"(<Piece NumberOfPoints="4" NumberOfCells="4")",
       ""},
      {"save_polymesh_vtp", save_polymesh_vtp, Shape::Quads, kPolyHead + R"(<Piece NumberOfPoints="6" NumberOfLines="0" NumberOfStrips="0" NumberOfPolys="2" NumberOfVerts="0">)", ""},
      {"save_polymesh_vtp", save_polymesh_vtp, Shape::Tetrahedra, "", "No polygons found"},
      {"save_pointcloud_vtp", save_pointcloud_vtp, Shape::Tetrahedra, kPolyHead + R"(<Piece NumberOfPoints="5" NumberOfLines="0" NumberOfStrips="0" NumberOfPolys="0" NumberOfVerts="1">)", ""},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(std::string(c.driver_name) + " " + std::to_string(int(c.shape)));
    GU_Detail detail;
    build(detail, c.shape);
    const SaveResult file = c.driver(detail);
    if (!c.error.empty()) {
      ASSERT_FALSE(file.ok());
      EXPECT_EQ(file.error(), c.error);
      continue;
    }
    ASSERT_TRUE(file.ok()) << file.error();
    const std::string text = text_of(file.value());
    EXPECT_EQ(text.substr(0, c.head.size()), c.head);
    if (text.starts_with("<")) {
      // One line, no declaration, inline Base64 arrays only.
      EXPECT_EQ(text.find('\n'), std::string::npos);
      EXPECT_EQ(text.find("<?xml"), std::string::npos);
      EXPECT_EQ(text.find("compressor"), std::string::npos);
      EXPECT_EQ(text.find("AppendedData"), std::string::npos);
      EXPECT_EQ(text.find("format=\"ascii\""), std::string::npos);
      EXPECT_NE(text.find("format=\"binary\""), std::string::npos);
    }
  }
}

// A conversion that fails is the save's failure, with its text; a writer that fails on a model
// is an internal error, thrown.
TEST(SaveDrivers, ConversionFailsTheSaveAndWriterFailureThrows) {
  using polvane::io::mesh_to_vtk_error::Count;
  using polvane::io::mesh_to_vtk_error::CountOverflow;
  const SaveResult overflow =
      file_of(common::Err{polvane::io::MeshToVtkError(CountOverflow{Count::VertexIndex, 4294967296})}, FileKind::Xml);
  ASSERT_FALSE(overflow.ok());
  EXPECT_EQ(overflow.error(), "Cannot convert the mesh to VTK: the vertex index 4294967296 does not fit in 32 bits");

  // A piece in a file that does not exist: neither writer can write it.
  const auto unwritable = [] {
    skelda::Vtk vtk;
    vtk.data = skelda::model::data_set::UnstructuredGrid{
        std::nullopt, {skelda::model::piece::Source{"/nonexistent/folder/piece.vtu", std::nullopt}}};
    return polvane::io::VtkResult(std::move(vtk));
  };
  for (const FileKind kind : {FileKind::Legacy, FileKind::Xml}) {
    SCOPED_TRACE(int(kind));
    try {
      (void)file_of(unwritable(), kind);
      ADD_FAILURE() << "no exception";
    } catch (const common::InternalError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Failed to write Vtk data to byte buffer: ", 0), 0u) << e.what();
      EXPECT_GT(std::string(e.what()).size(), std::string("Failed to write Vtk data to byte buffer: ").size());
    }
  }
}

LoadResult load(LoadDriver driver, GU_Detail& detail, const std::string& text,
                const std::optional<std::string>& path = std::nullopt) {
  const auto bytes = bytes_of(text);
  return driver(detail, bytes, path, {});
}

const std::string kTrianglesAndQuad =
    "# vtk DataFile Version 4.2\nmixed\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 5 float\n"
    "0 0 0 1 0 0 1 1 0 0 1 0 2 0 0\nCELLS 3 13\n3 0 1 2\n4 0 1 2 3\n3 1 4 2\nCELL_TYPES 3\n5 9 5\n"
    "CELL_DATA 3\nSCALARS id int 1\nLOOKUP_TABLE default\n7 8 9\n";
const std::string kQuadOnly =
    "# vtk DataFile Version 4.2\nquad\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 4 float\n"
    "0 0 0 1 0 0 1 1 0 0 1 0\nCELLS 1 5\n4 0 1 2 3\nCELL_TYPES 1\n9\n";

GA_Size tetrahedra(const GU_Detail& detail) {
  GA_Size n = 0;
  for (GA_Index i = 0; i < detail.getNumPrimitives(); ++i) {
    n += detail.getPrimitive(detail.primitiveOffset(i))->getTypeId() == GA_PRIMTETRAHEDRON;
  }
  return n;
}

TEST(LoadDrivers, TheFirstMeshKindOfTheLoadOrderReachesTheDetail) {
  GU_Detail mixed;
  ASSERT_TRUE(load(load_vtk, mixed, kTrianglesAndQuad).ok());
  EXPECT_EQ(mixed.getNumPoints(), 5);
  EXPECT_EQ(mixed.getNumPrimitives(), 2);  // the triangles only
  ASSERT_NE(mixed.findAttribute(GA_ATTRIB_PRIMITIVE, "id"), nullptr);

  GU_Detail quad;
  ASSERT_TRUE(load(load_vtk, quad, kQuadOnly).ok());
  EXPECT_EQ(quad.getNumPrimitives(), 1);
  EXPECT_EQ(quad.getPrimitive(quad.primitiveOffset(0))->getVertexCount(), 4);

  // A poly-data load starts at the polygon mesh: the same grid loads without its tetrahedra.
  const std::string grid = text_of(testsupport::read_bytes(testsupport::corpus_dir() / "ugrid_ascii_h32_le.vtu"));
  GU_Detail as_vtu, as_vtp;
  ASSERT_TRUE(load(load_vtu, as_vtu, grid).ok());
  ASSERT_TRUE(load(load_vtp, as_vtp, grid).ok());
  EXPECT_GT(tetrahedra(as_vtu), 0);
  EXPECT_GT(as_vtp.getNumPrimitives(), 0);
  EXPECT_EQ(tetrahedra(as_vtp), 0);

  // The document's own type decides, not the driver: poly data loads through the ".vtu" one.
  const std::string poly = text_of(testsupport::read_bytes(testsupport::corpus_dir() / "poly_ascii_h32_le.vtp"));
  GU_Detail poly_as_vtu, poly_as_vtp;
  ASSERT_TRUE(load(load_vtu, poly_as_vtu, poly).ok());
  ASSERT_TRUE(load(load_vtp, poly_as_vtp, poly).ok());
  EXPECT_GT(poly_as_vtu.getNumPrimitives(), 0);
  EXPECT_EQ(poly_as_vtu.getNumPrimitives(), poly_as_vtp.getNumPrimitives());
}

TEST(LoadDrivers, UnreadableBytesFailWithTheReadersText) {
  GU_Detail detail;
  const LoadResult truncated = load(load_vtk, detail, kQuadOnly.substr(0, 70));
  ASSERT_FALSE(truncated.ok());
  EXPECT_EQ(truncated.error(), "Parse error: NoAlternative");
  const LoadResult not_xml = load(load_vtu, detail, "plain text");
  ASSERT_FALSE(not_xml.ok());
  EXPECT_EQ(not_xml.error(), "XML error: Deserialization error: Expecting Start event");
  EXPECT_EQ(detail.getNumPoints(), 0);
}

// What the import leaves out reaches the warning sink.
TEST(LoadDrivers, ImportWarningsGoToTheSink) {
  const std::string wrong_count = kQuadOnly + "POINT_DATA 4\nFIELD values 1\nt 1 3 float\n1 2 3\n";
  common::WarningCollector warnings;
  GU_Detail detail;
  const LoadResult loaded = load(load_vtk, detail, wrong_count);
  EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error());
  ASSERT_FALSE(warnings.lines().empty());
  // Each attempt of the load order that imports the array names it.
  for (const std::string& line : warnings.lines()) {
    EXPECT_EQ(line,
              "WARNING: Field attribute transfer error: An attribute error occurred: Given attribute size: 3, does not "
              "match expected size: 4");
  }
}

std::string dump(const GU_Detail& detail) {
  std::ostringstream out;
  standin::dumpDetail(detail, out);
  return out.str();
}

// A load calls bytes_read once, when the model holds the values, and reads the bytes no more:
// their holder frees them then, and the detail is the same (a later read would be caught under
// AddressSanitizer). Legacy ASCII and binary files, XML inline, appended raw and appended
// Base64 compressed ones, and a parallel file, whose pieces are read from their own files.
TEST(LoadDrivers, BytesAreFreedOnceRead) {
  const std::pair<const char*, LoadDriver> cases[] = {
      {"attrs_legacy_v42_ascii.vtk", load_vtk},        {"ugrid_legacy_v42_binary.vtk", load_vtk},
      {"ugrid_binary_zlib_h64_le.vtu", load_vtu},      {"ugrid_appended_raw_zlib_h32_be.vtu", load_vtu},
      {"poly_appended_b64_lz4_h64_le.vtp", load_vtp},  {"par_poly_2p.pvtp", load_vtp},
  };
  for (const auto& [name, driver] : cases) {
    SCOPED_TRACE(name);
    const fs::path file = testsupport::corpus_dir() / name;
    const auto bytes = testsupport::read_bytes(file);
    GU_Detail kept;
    ASSERT_TRUE(driver(kept, bytes, file.string(), {}).ok());
    ASSERT_GT(kept.getNumPoints(), 0);
    auto held = std::make_unique<std::vector<std::uint8_t>>(bytes);
    int calls = 0;
    GU_Detail freed;
    ASSERT_TRUE(driver(freed, *held, file.string(), [&] {
                  ++calls;
                  held.reset();
                }).ok());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dump(freed), dump(kept));
  }
  // A load that fails has read its bytes too.
  int calls = 0;
  GU_Detail detail;
  EXPECT_FALSE(load_vtu(detail, bytes_of("plain text"), std::nullopt, [&] { ++calls; }).ok());
  EXPECT_EQ(calls, 1);
}

TEST(LoadDrivers, PiecesResolveBesideTheFile) {
  const fs::path file = testsupport::corpus_dir() / "par_poly_2p.pvtp";
  const std::string text = text_of(testsupport::read_bytes(file));
  ASSERT_NE(fs::current_path(), file.parent_path());
  GU_Detail beside;
  ASSERT_TRUE(load(load_vtp, beside, text, file.string()).ok());
  EXPECT_GT(beside.getNumPrimitives(), 0);

  // Without a path, relative to the working folder, where they are not: every piece is left
  // out, with its warning line, and the load fails.
  GU_Detail elsewhere;
  const common::WarningCollector warnings;
  const LoadResult lost = load(load_vtp, elsewhere, text);
  ASSERT_FALSE(lost.ok());
  EXPECT_EQ(lost.error(), "Missing mesh data");
  EXPECT_EQ(warnings.lines().size(), 2u);
  EXPECT_EQ(elsewhere.getNumPoints(), 0);
}

}  // namespace
}  // namespace plugin::test
