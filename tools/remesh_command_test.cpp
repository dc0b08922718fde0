// vtkmodel remesh: the converter chosen per mesh kind and extension, and every corpus file the
// readers take, saved as ".vtk", ".vtu" and ".vtp" where its mesh kind fits, read back by the
// reference library with the loaded mesh's points, cells and arrays (tests/reference/roundtrip.py).

#include "remesh_command.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/src/support.hpp"
#include "vtk/src/load/import.hpp"

namespace vtkmodel {
namespace {

namespace fs = std::filesystem;

// Checks remesh at two levels. A table of hand-made meshes goes through remesh_model to see which
// data set and title come out, and run_remesh_command is then given a mesh that .vtp cannot hold.
// The parameterized suite loads each corpus file once, turns it into a mesh, saves that mesh under
// every extension fits allows, and hands source and result to the reference script for comparison.
struct KindCase {
  const char* what;
  LoadedMesh mesh;
  const char* extension;
  std::size_t data_set;  // alternative of model::DataSet
  const char* title;
};

// Zero-based positions compared with data.index() below, so reordering the variant's alternatives
// means changing these numbers too.
constexpr std::size_t kUnstructuredGrid = 3;
constexpr std::size_t kPolyData = 4;

polvane::PolyMesh one_triangle() {
  // The face list is a count followed by that many point indices: 3, then corners 0, 1 and 2.
  return polvane::PolyMesh::new_from_face_list({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                               std::vector<std::uint64_t>{3, 0, 1, 2})
      .value();
}

TEST(Remesh, ConverterByKindAndExtension) {
  polvane::PointCloud cloud;
  cloud.vertex_positions.data = {{0, 0, 0}};
  // The title follows the mesh kind and the data set follows the extension too: one_triangle()
  // stays "Polygonal Mesh" in all three rows, but .vtu turns it from poly data into an
  // unstructured grid. An empty monostate is treated as a point cloud.
  const KindCase cases[] = {
      {"unstructured mesh as .vtk", polvane::Mesh{}, "vtk", kUnstructuredGrid, "Unstructured Mesh"},
      {"unstructured mesh as .vtu", polvane::Mesh{}, "vtu", kUnstructuredGrid, "Unstructured Mesh"},
      {"polygon mesh as .vtk", one_triangle(), "vtk", kPolyData, "Polygonal Mesh"},
      {"polygon mesh as .vtp", one_triangle(), "vtp", kPolyData, "Polygonal Mesh"},
      {"polygon mesh as .vtu", one_triangle(), "vtu", kUnstructuredGrid, "Polygonal Mesh"},
      {"point cloud as .vtk", cloud, "vtk", kPolyData, "Point Cloud"},
      {"point cloud as .vtp", cloud, "vtp", kPolyData, "Point Cloud"},
      {"point cloud as .vtu", cloud, "vtu", kUnstructuredGrid, "Point Cloud"},
      {"nothing loaded as .vtk", std::monostate{}, "vtk", kPolyData, "Point Cloud"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto vtk = remesh_model(c.mesh, c.extension);
    // The assertion must come before value() is read, since a failed conversion has no model to
    // inspect.
    ASSERT_TRUE(vtk.ok()) << vtk.error();
    EXPECT_EQ(vtk.value().data.index(), c.data_set);
    EXPECT_EQ(vtk.value().title, c.title);
  }

  const testsupport::TempDir tmp;
  std::ostringstream err;
  EXPECT_EQ(run_remesh_command(polvane::Mesh{}, (tmp.path() / "mesh.vtp").string(), err), 1);
  EXPECT_EQ(err.str(),
            "XML error: The extension of the VTK file doesn't match the type specified in the VTKFile tag\n");
  // The refusal must also leave no partial output behind.
  EXPECT_FALSE(fs::exists(tmp.path() / "mesh.vtp"));
}

// An unstructured mesh (or no mesh) has no poly-data form.
bool fits(const LoadedMesh& mesh, const std::string& extension) {
  // The extension is tested first, so "vtk" and "vtu" accept every kind of mesh, monostate
  // included.
  return extension != "vtp" || !(std::holds_alternative<polvane::Mesh>(mesh) || std::holds_alternative<std::monostate>(mesh));
}

class RemeshCorpus : public testing::TestWithParam<std::string> {};

TEST_P(RemeshCorpus, ReferenceReadsTheLoadedMesh) {
  REQUIRE_REFERENCE_VTK();
  const fs::path in = testsupport::corpus_dir() / GetParam();
  auto vtk = load_model(in.string());
  ASSERT_TRUE(vtk.ok()) << vtk.error().to_string();
  const auto loaded = mesh_of_file(vtk.value(), in.string());
  ASSERT_TRUE(loaded.ok()) << loaded.error().to_string();
  const LoadedMesh& mesh = loaded.value();
  const testsupport::TempDir tmp;
  for (const std::string extension : {"vtk", "vtu", "vtp"}) {
    if (!fits(mesh, extension)) continue;
    SCOPED_TRACE(extension);
    const fs::path out = tmp.path() / (in.stem().string() + "." + extension);
    std::ostringstream err;
    // An assertion, not an expectation: without a written file the reference script has nothing to
    // compare.
    ASSERT_EQ(run_remesh_command(mesh, out.string(), err), 0) << err.str();
    // The script gets the original corpus file as well, so an error made while loading shows up
    // just as one made while saving does.
    const auto checked = testsupport::run_reference("roundtrip.py", {in.string(), out.string()});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, RemeshCorpus, testing::ValuesIn(testsupport::corpus_names(testsupport::kReadableCorpus)),
                         [](const testing::TestParamInfo<std::string>& info) { return testsupport::test_name_of(info.param); });

}  // namespace
}  // namespace vtkmodel
