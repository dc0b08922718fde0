// Loads of meshes made by hand past the bridge's constructors: topology whose per-clump lists
// do not add up, and an attribute with more elements than its location, which stops the load.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <GEO/GEO_PrimPoly.h>
#include <GU/GU_Detail.h>

#include "bridge/src/lib/bridge.hpp"
#include "common/src/warning.hpp"
#include "host_test_util.hpp"
#include "mesh/src/attrib/attribute.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"
#include "test_util.hpp"

namespace bridge::host {
namespace {

using bridge::test::coords;
using Strings = std::vector<std::string>;
using U64s = std::vector<std::uint64_t>;

TEST(HostHandMade, ClumpListsThatDoNotAddUp) {
  const std::vector<CellType> two_triangles{CellType::Triangle, CellType::Triangle};
  UnstructuredMesh extra_type = make_unstructured_mesh(coords(3), U64s{3, 0, 1, 2}, two_triangles);
  extra_type.mesh().types.push_back(polvane::MeshCellType::Triangle);
  UnstructuredMesh short_list = make_unstructured_mesh(coords(3), U64s{3, 0, 1, 2, 3, 2, 1, 0}, two_triangles);
  short_list.mesh().indices.flat_indices.pop_back();
  struct Case {
    const UnstructuredMesh& mesh;
    std::string warning;
  };
  const Case cases[] = {
      {extra_type, "the mesh has 1 cell counts, 1 cell sizes and 2 cell types for its clumps"},
      {short_list, "the clumps take 6 point numbers but the list holds 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warning);
    GU_Detail detail;
    const common::WarningCollector warnings;
    EXPECT_TRUE(add_unstructured_mesh(detail, c.mesh).ok());
    EXPECT_EQ(warnings.lines(), Strings{"WARNING: The mesh's primitives and their attributes are left out: " + c.warning});
    EXPECT_EQ(detail.getNumPoints(), 3);
    EXPECT_EQ(detail.getNumPrimitives(), 0);
  }
}

// What an add throws stops it there: it takes back all it had added, points, primitives and the
// attributes it made, and returns the failure; nothing leaves the call.
TEST(HostHandMade, AnAddStoppedPartWayTakesBackWhatItAdded) {
  PolyMesh mesh = make_polymesh(coords(3), U64s{3, 0, 1, 2});
  mesh.mesh().face_attributes.insert_new("big", polvane::Attribute::new_direct(std::vector<float>{1, 2, 3}));
  mesh.add_attrib_f32(AttribLocation::VERTEX, "p", 1, std::vector<float>{1, 2, 3});
  GU_Detail detail;
  GEO_PrimPoly::build(&detail, 4);
  detail.addTuple(GA_STORE_INT32, GA_ATTRIB_PRIMITIVE, GA_SCOPE_PUBLIC, "kept", 1);
  const common::WarningCollector warnings;
  const AddResult added = give_to_detail(detail, MeshVariant::from(std::move(mesh)));
  ASSERT_FALSE(added.ok());
  EXPECT_EQ(added.error(), "The mesh was not fully added to the detail: the primitive attribute \"big\" holds 3 "
                          "elements for the 1 added");
  EXPECT_EQ(warnings.lines(), Strings{});
  EXPECT_EQ(detail.getNumPoints(), 4);
  EXPECT_EQ(detail.getNumPrimitives(), 1);
  EXPECT_EQ(detail.getNumVertices(), 4);
  EXPECT_EQ(test::public_names(detail, GA_ATTRIB_POINT), Strings{"P"});
  EXPECT_EQ(test::public_names(detail, GA_ATTRIB_PRIMITIVE), Strings{"kept"});
  // What is left is what the detail held, less the offsets the add had used.
  GEO_PrimPoly::build(&detail, 0);
  EXPECT_EQ(detail.getNumPrimitiveOffsets(), 3);
}

}  // namespace
}  // namespace bridge::host
