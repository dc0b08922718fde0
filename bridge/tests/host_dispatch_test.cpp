// The variant's mesh handed to the add of its kind, lent or given away, and the failure text of
// a build.

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include <GU/GU_Detail.h>

#include "bridge/src/mesh/host.hpp"
#include "host_test_util.hpp"
#include "test_util.hpp"

namespace bridge::host {
namespace {

// The primitives of each type, in index order: "1 1 21" is two polygons and a tetrahedron.
std::string primitive_types(const GU_Detail& detail) {
  std::string out;
  for (GA_Index i = 0; i < detail.getNumPrimitives(); ++i) {
    if (!out.empty()) out += ' ';
    out += std::to_string(int(detail.getPrimitiveTypeId(detail.primitiveOffset(i))));
  }
  return out;
}

// Each kind reaches the add of its kind; a lent mesh stays in its variant, and a mesh given away
// makes the same detail.
TEST(HostDispatch, EachKindReachesItsAdd) {
  const struct {
    MeshVariant (*make)();
    GA_Size points;
    std::string types;
  } cases[] = {
      {[] { return MeshVariant::from(bridge::test::small_tetmesh()); }, 5, "21 21"},
      {[] { return MeshVariant::from(bridge::test::small_polymesh()); }, 4, "1 1"},
      {[] { return MeshVariant::from(make_pointcloud(bridge::test::coords(3))); }, 3, ""},
      {[] { return MeshVariant::from(bridge::test::small_unstructured_mesh()); }, 6, "1 1 21"},
      {[] { return MeshVariant(); }, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.types);
    const MeshVariant mesh = c.make();
    GU_Detail lent;
    ASSERT_TRUE(add_to_detail(lent, mesh).ok());
    EXPECT_EQ(lent.getNumPoints(), c.points);
    EXPECT_EQ(primitive_types(lent), c.types);
    EXPECT_EQ(mesh.tag(), c.make().tag());
    GU_Detail given;
    ASSERT_TRUE(give_to_detail(given, c.make()).ok());
    EXPECT_EQ(test::dump(given), test::dump(lent));
  }
}

// What stopped a build becomes its text: what() up to its first NUL, made valid UTF-8; anything
// but a std::exception is an unknown error.
TEST(HostDispatch, BuildErrorsAreTheExceptionsText) {
  const struct {
    std::exception_ptr error;
    std::string want;
  } cases[] = {
      {std::make_exception_ptr(std::runtime_error("No polygons found")), "No polygons found"},
      {std::make_exception_ptr(BridgeException("index out of bounds: the len is 3 but the index is 3")),
       "index out of bounds: the len is 3 but the index is 3"},
      {std::make_exception_ptr(std::runtime_error("")), ""},
      {std::make_exception_ptr(42), "Unknown error"},
      {std::make_exception_ptr(std::runtime_error("caf\xE9 \xE2\x82 \xF0\x9F\x98\x80")), "caf\uFFFD \uFFFD \U0001F600"},
      {std::make_exception_ptr(std::runtime_error(std::string("cut\0off", 7))), "cut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(build_error(c.error).message, c.want);
  }
  GU_Detail empty;
  EXPECT_EQ(build_polymesh(empty).error().message, "No polygons found");
}

}  // namespace
}  // namespace bridge::host
