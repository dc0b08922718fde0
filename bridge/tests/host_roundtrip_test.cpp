// A detail saved as a mesh and loaded back into another detail: points, primitives and every
// exported kind of attribute come back as they were.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <GA/GA_ATIString.h>
#include <GA/GA_Handle.h>
#include <GU/GU_Detail.h>

#include "bridge/src/lib/bridge.hpp"
#include "host_test_util.hpp"

namespace bridge::host {
namespace {

// One public attribute of each exported kind on every element of a class: 8-bit integers,
// pairs of 32-bit integers, 64-bit integers, triples of 32-bit floats, 64-bit floats and
// strings (none on every third element).
void add_every_kind(GU_Detail& detail, GA_AttributeOwner owner) {
  const std::string prefix = GAownerName(owner);
  const auto add = [&](GA_Storage storage, const char* name, int tuple) {
    return detail.addTuple(storage, owner, GA_SCOPE_PUBLIC, prefix + "_" + name, tuple);
  };
  GA_RWHandleT<int8> i8(add(GA_STORE_INT8, "i8", 1));
  GA_RWHandleT<int32> i32(add(GA_STORE_INT32, "i32", 2));
  GA_RWHandleT<int64> i64(add(GA_STORE_INT64, "i64", 1));
  GA_RWHandleT<fpreal32> f32(add(GA_STORE_REAL32, "f32", 3));
  GA_RWHandleT<fpreal64> f64(add(GA_STORE_REAL64, "f64", 1));
  GA_ATIString* str = GA_ATIString::cast(add(GA_STORE_STRING, "str", 1));
  const GA_Size n = detail.getIndexMap(owner).offsetSize();
  for (GA_Offset e = 0; e < n; ++e) {
    i8.set(e, int8(-e));
    i32.set(e, 0, int32(e));
    i32.set(e, 1, int32(-1000 * e));
    i64.set(e, (int64(1) << 40) + e);
    for (int c = 0; c < 3; ++c) f32.set(e, c, 0.1f * float(e + c));
    f64.set(e, 1.0 / double(e + 3));
    if (e % 3 != 1) str->setString(e, "name " + std::to_string(e % 4));
  }
}

void add_every_class(GU_Detail& detail) {
  for (GA_AttributeOwner owner : {GA_ATTRIB_POINT, GA_ATTRIB_PRIMITIVE, GA_ATTRIB_VERTEX}) {
    add_every_kind(detail, owner);
  }
}

void add_positions(GU_Detail& detail, GA_Size n) {
  detail.appendPointBlock(n);
  for (GA_Offset p = 0; p < n; ++p) detail.setPos3(p, 0.1f * float(p), -float(p), 1e20f * float(p));
}

// The dump of a detail loaded from the mesh that `build` made of `saved`, or the build's error.
template <class Build>
std::string reloaded(const GU_Detail& saved, Build&& build) {
  auto mesh = build(saved);
  if (!mesh.ok()) return mesh.error().message;
  GU_Detail loaded;
  EXPECT_TRUE(give_to_detail(loaded, MeshVariant::from(std::move(mesh).value())).ok());
  return test::dump(loaded);
}

TEST(HostRoundTrip, PolygonMesh) {
  GU_Detail saved;
  add_positions(saved, 7);
  test::add_polygons(saved, 0, {3, 0, 1, 2, 4, 2, 1, 3, 4, 5, 4, 3, 5, 6, 0});
  add_every_class(saved);
  EXPECT_EQ(reloaded(saved, bridge::host::build_polymesh), test::dump(saved));
}

TEST(HostRoundTrip, TrianglesAndTetrahedra) {
  GU_Detail saved;
  add_positions(saved, 6);
  test::add_polygons(saved, 0, {3, 0, 1, 2, 3, 2, 1, 3});
  test::add_tetrahedra(saved, 0, {0, 1, 2, 4});
  test::add_polygons(saved, 0, {3, 3, 4, 5});
  test::add_tetrahedra(saved, 0, {1, 2, 3, 5, 0, 2, 4, 5});
  add_every_class(saved);
  EXPECT_EQ(reloaded(saved, bridge::host::build_unstructured_mesh), test::dump(saved));
}

TEST(HostRoundTrip, PointCloud) {
  GU_Detail saved;
  add_positions(saved, 5);
  add_every_kind(saved, GA_ATTRIB_POINT);
  testing::internal::CaptureStdout();
  auto mesh = bridge::host::build_pointcloud(saved);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: failed to add string attribute \"point_str\" at VERTEX, with error: "
            "Attrib(MissingAttributeValueCache)\n");
  ASSERT_TRUE(mesh.ok());
  GU_Detail loaded;
  EXPECT_TRUE(give_to_detail(loaded, MeshVariant::from(std::move(mesh).value())).ok());
  // A point cloud holds no strings: everything else comes back.
  EXPECT_EQ(test::public_names(loaded, GA_ATTRIB_POINT),
            (std::vector<std::string>{"P", "point_i8", "point_i32", "point_i64", "point_f32", "point_f64"}));
  for (const char* name : {"P", "point_i8", "point_i32", "point_i64", "point_f32", "point_f64"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(test::values_of(loaded, GA_ATTRIB_POINT, name), test::values_of(saved, GA_ATTRIB_POINT, name));
  }
}

}  // namespace
}  // namespace bridge::host
