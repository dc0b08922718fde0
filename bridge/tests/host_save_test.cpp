// Saves: a mesh of each kind built from a detail by the host side of the bridge.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <GA/GA_ATIString.h>
#include <GA/GA_ElementGroup.h>
#include <GA/GA_Handle.h>
#include <GEO/GEO_Face.h>
#include <GEO/GEO_PrimPoly.h>
#include <GU/GU_Detail.h>

#include "bridge/src/lib/bridge.hpp"
#include "common/src/warning.hpp"
#include "host_test_util.hpp"
#include "test_util.hpp"

namespace bridge::host {
namespace {

using test::mesh_attributes;
using test::mesh_strings;
using test::mesh_values;
using Doubles = std::vector<double>;
using Strings = std::vector<std::string>;
using U64s = std::vector<std::uint64_t>;

// n points at (i, 2i, 3i), with the point attribute "pid" holding each point's offset.
void add_points(GU_Detail& detail, GA_Size n) {
  const GA_Offset first = detail.appendPointBlock(n);
  GA_RWHandleT<int32> pid(detail.addTuple(GA_STORE_INT32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "pid", 1));
  for (GA_Offset p = first; p < first + n; ++p) {
    detail.setPos3(p, float(p), float(2 * p), float(3 * p));
    pid.set(p, int32(p));
  }
}

// Numbers every element of a class: the attribute `name` of int32 holds 10 * offset.
void number_elements(GU_Detail& detail, GA_AttributeOwner owner, const char* name) {
  GA_RWHandleT<int32> handle(detail.addTuple(GA_STORE_INT32, owner, GA_SCOPE_PUBLIC, name, 1));
  for (GA_Offset e = 0; e < detail.getIndexMap(owner).offsetSize(); ++e) handle.set(e, int32(10 * e));
}

// Builds faces of another type than polygons, as the host's other face classes do.
struct OtherFace : GEO_Face {
  using GEO_Face::buildBlock;
};

// A quad, a triangle, a tetrahedron, a triangle of another primitive type and an open
// triangle, over 8 points of which the last is used by none.
void build_mixed(GU_Detail& detail) {
  add_points(detail, 8);
  test::add_polygons(detail, 0, {4, 0, 1, 2, 3, 3, 0, 1, 4});
  test::add_tetrahedra(detail, 0, {0, 1, 2, 5});
  GEO_PolyCounts one_triangle;
  one_triangle.append(3);
  const int other[] = {1, 2, 3};
  OtherFace::buildBlock(GA_PrimitiveTypeId(5), &detail, 0, 8, one_triangle, other);
  const int open[] = {4, 5, 6};
  GEO_PrimPoly::buildBlock(&detail, 0, 8, one_triangle, open, false);
  number_elements(detail, GA_ATTRIB_PRIMITIVE, "id");
  number_elements(detail, GA_ATTRIB_VERTEX, "v");
}

// Each kind keeps its primitives in order, with their attributes; every point stays, with
// its point attributes, also those of no kept primitive.
TEST(HostSave, EachKindKeepsItsPrimitives) {
  GU_Detail detail;
  build_mixed(detail);
  const Doubles every_point{0, 1, 2, 3, 4, 5, 6, 7};
  const std::string out = bridge::test::stdout_of([&] {
    const auto poly = bridge::host::build_polymesh(detail);
    ASSERT_TRUE(poly.ok());
    EXPECT_EQ(poly->get_indices(), (U64s{4, 0, 1, 2, 3, 3, 0, 1, 4, 3, 4, 5, 6}));
    EXPECT_EQ(mesh_values(*poly, AttribLocation::FACE, "id"), (Doubles{0, 10, 40}));
    EXPECT_EQ(mesh_values(*poly, AttribLocation::FACEVERTEX, "v"),
              (Doubles{0, 10, 20, 30, 40, 50, 60, 140, 150, 160}));
    EXPECT_EQ(mesh_values(*poly, AttribLocation::VERTEX, "pid"), every_point);

    const auto tets = bridge::host::build_tetmesh(detail);
    ASSERT_TRUE(tets.ok());
    EXPECT_EQ(tets->get_indices(), (U64s{0, 1, 2, 5}));
    EXPECT_EQ(mesh_values(*tets, AttribLocation::CELL, "id"), (Doubles{20}));
    EXPECT_EQ(mesh_values(*tets, AttribLocation::CELLVERTEX, "v"), (Doubles{70, 80, 90, 100}));
    EXPECT_EQ(mesh_values(*tets, AttribLocation::VERTEX, "pid"), every_point);

    const auto mixed = bridge::host::build_unstructured_mesh(detail);
    ASSERT_TRUE(mixed.ok());
    EXPECT_EQ(mixed->get_indices(), (U64s{0, 1, 4, 0, 1, 2, 5, 4, 5, 6}));
    EXPECT_EQ(mixed->get_cell_types(),
              (std::vector<CellType>{CellType::Triangle, CellType::Tetrahedron, CellType::Triangle}));
    EXPECT_EQ(mesh_values(*mixed, AttribLocation::CELL, "id"), (Doubles{10, 20, 40}));
    EXPECT_EQ(mesh_values(*mixed, AttribLocation::CELLVERTEX, "v"),
              (Doubles{40, 50, 60, 70, 80, 90, 100, 140, 150, 160}));
    EXPECT_EQ(mesh_values(*mixed, AttribLocation::VERTEX, "pid"), every_point);

    const auto cloud = bridge::host::build_pointcloud(detail);
    ASSERT_TRUE(cloud.ok());
    EXPECT_EQ(mesh_values(*cloud, AttribLocation::VERTEX, "pid"), every_point);
    EXPECT_EQ(cloud->get_point_coords().size(), 24u);
  });
  EXPECT_EQ(out, "");
}

// The unstructured mesh built without its attributes holds none; adding them later makes the
// mesh of the whole build, and fails as the whole build fails.
TEST(HostSave, AttributesAddedLater) {
  GU_Detail detail;
  build_mixed(detail);
  auto late = bridge::host::build_unstructured_mesh_cells(detail);
  ASSERT_TRUE(late.ok());
  EXPECT_TRUE(mesh_attributes(late->mesh, AttribLocation::CELL).empty());
  EXPECT_TRUE(mesh_attributes(late->mesh, AttribLocation::VERTEX).empty());
  late->add_attributes(late->mesh);
  const auto whole = bridge::host::build_unstructured_mesh(detail);
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(common::debug_string(late->mesh), common::debug_string(*whole));

  GA_ATIString::cast(detail.addTuple(GA_STORE_STRING, GA_ATTRIB_PRIMITIVE, GA_SCOPE_PUBLIC, "label", 1))
      ->setString(1, "caf\xE9");
  auto failing = bridge::host::build_unstructured_mesh_cells(detail);
  ASSERT_TRUE(failing.ok());
  std::string message;
  try {
    failing->add_attributes(failing->mesh);
  } catch (...) {
    message = build_error(std::current_exception()).message;
  }
  EXPECT_EQ(message, bridge::host::build_unstructured_mesh(detail).error().message);
  EXPECT_EQ(message, "String \"caf\uFFFD\" of attribute \"label\" is not valid UTF-8");
}

TEST(HostSave, NothingOfTheKind) {
  GU_Detail empty;
  GU_Detail quads;
  add_points(quads, 4);
  test::add_polygons(quads, 0, {4, 0, 1, 2, 3});
  const auto cloud = bridge::host::build_pointcloud(empty);
  ASSERT_TRUE(cloud.ok());
  EXPECT_TRUE(cloud->get_point_coords().empty());
  EXPECT_EQ(bridge::host::build_polymesh(empty).error().message, "No polygons found");
  EXPECT_EQ(bridge::host::build_tetmesh(empty).error().message, "No tetrahedra found");
  EXPECT_EQ(bridge::host::build_unstructured_mesh(empty).error().message, "No primitivies found");
  EXPECT_EQ(bridge::host::build_unstructured_mesh(quads).error().message, "No primitivies found");
  EXPECT_EQ(bridge::host::build_tetmesh(quads).error().message, "No tetrahedra found");
  EXPECT_EQ(bridge::host::build_polymesh(quads)->get_indices(), (U64s{4, 0, 1, 2, 3}));
}

// A polygon without vertices is a face of no corners.
TEST(HostSave, PolygonWithoutVertices) {
  GU_Detail detail;
  add_points(detail, 3);
  test::add_polygons(detail, 0, {0, 3, 0, 1, 2, 0});
  number_elements(detail, GA_ATTRIB_PRIMITIVE, "id");
  number_elements(detail, GA_ATTRIB_VERTEX, "v");
  const auto poly = bridge::host::build_polymesh(detail);
  ASSERT_TRUE(poly.ok());
  EXPECT_EQ(poly->get_indices(), (U64s{0, 3, 0, 1, 2, 0}));
  EXPECT_EQ(mesh_values(*poly, AttribLocation::FACE, "id"), (Doubles{0, 10, 20}));
  EXPECT_EQ(mesh_values(*poly, AttribLocation::FACEVERTEX, "v"), (Doubles{0, 10, 20}));
}

// Positions in point index order, widened from 32-bit floats; point values follow them.
TEST(HostSave, PositionsInIndexOrder) {
  GU_Detail detail;
  add_points(detail, 3);
  detail.setPos3(0, 0.1f, -2.5f, 1e30f);
  detail.destroyPointOffset(1);
  const auto cloud = bridge::host::build_pointcloud(detail);
  ASSERT_TRUE(cloud.ok());
  EXPECT_EQ(cloud->get_point_coords(), (Doubles{double(0.1f), -2.5, double(1e30f), 2, 4, 6}));
  EXPECT_EQ(cloud->get_point_coords()[0], 0.10000000149011612);
  EXPECT_EQ(mesh_values(*cloud, AttribLocation::VERTEX, "pid"), (Doubles{0, 2}));
}

// Numbers go by storage: boolean as 8-bit integers, unsigned 8-bit, 16-bit integers and
// 16-bit floats not at all, each named in a warning line; strings as strings.
TEST(HostSave, StorageDispatch) {
  GU_Detail detail;
  detail.appendPointBlock(3);
  test::add_polygons(detail, 0, {3, 0, 1, 2});
  const auto add = [&](GA_Storage storage, const char* name, int tuple) {
    return detail.addTuple(storage, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, name, tuple);
  };
  GA_RWHandleT<int32> b(add(GA_STORE_BOOL, "b", 1));
  b.set(0, 1);
  b.set(2, 7);
  add(GA_STORE_UINT8, "u8", 1);
  GA_RWHandleT<int32> i8(add(GA_STORE_INT8, "i8", 1));
  i8.set(0, 300);
  i8.set(1, 200);
  i8.set(2, -128);
  add(GA_STORE_INT16, "i16", 1);
  GA_RWHandleT<int32>(add(GA_STORE_INT32, "i32", 2)).set(1, 1, -7);
  GA_RWHandleT<int64>(add(GA_STORE_INT64, "i64", 1)).set(2, int64(1) << 40);
  add(GA_STORE_REAL16, "f16", 1);
  GA_RWHandleT<fpreal32>(add(GA_STORE_REAL32, "f32", 3)).set(0, 2, 0.5f);
  GA_RWHandleT<fpreal64>(add(GA_STORE_REAL64, "f64", 1)).set(1, 0.1);
  GA_ATIString::cast(add(GA_STORE_STRING, "s", 1))->setString(1, "x");

  const common::WarningCollector warnings;
  const auto poly = bridge::host::build_polymesh(detail);
  ASSERT_TRUE(poly.ok());
  const std::string why = "is left out: its storage has no form in the files saved (unsigned 8-bit, 16-bit integer "
                          "or 16-bit float)";
  EXPECT_EQ(warnings.lines(), (Strings{"WARNING: The point attribute \"u8\" " + why,
                                       "WARNING: The point attribute \"i16\" " + why,
                                       "WARNING: The point attribute \"f16\" " + why}));
  EXPECT_EQ(mesh_attributes(*poly, AttribLocation::VERTEX),
            (Strings{"b I8 1", "i8 I8 1", "i32 I32 2", "i64 I64 1", "f32 F32 3", "f64 F64 1", "s STR 1"}));
  EXPECT_EQ(mesh_values(*poly, AttribLocation::VERTEX, "b"), (Doubles{1, 0, 1}));
  EXPECT_EQ(mesh_values(*poly, AttribLocation::VERTEX, "i8"), (Doubles{44, -56, -128}));
  EXPECT_EQ(mesh_values(*poly, AttribLocation::VERTEX, "i32"), (Doubles{0, 0, 0, -7, 0, 0}));
  EXPECT_EQ(mesh_values(*poly, AttribLocation::VERTEX, "i64"), (Doubles{0, 0, double(int64(1) << 40)}));
  EXPECT_EQ(mesh_values(*poly, AttribLocation::VERTEX, "f32"), (Doubles{0, 0, 0.5, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(mesh_values(*poly, AttribLocation::VERTEX, "f64"), (Doubles{0, 0.1, 0}));
  EXPECT_EQ(mesh_strings(*poly, AttribLocation::VERTEX, "s"), (Strings{"", "x", ""}));
}

// Private attributes, groups, the detail's own attributes and the positions stay home; the
// detail's public attributes are named in a warning line on each save.
TEST(HostSave, NeverExported) {
  GU_Detail detail;
  detail.appendPointBlock(3);
  test::add_polygons(detail, 0, {3, 0, 1, 2});
  for (GA_AttributeOwner owner : {GA_ATTRIB_POINT, GA_ATTRIB_PRIMITIVE, GA_ATTRIB_VERTEX}) {
    detail.addTuple(GA_STORE_REAL32, owner, GA_SCOPE_PRIVATE, "hidden", 1);
    detail.createElementGroup(owner, "group")->addOffset(0);
  }
  detail.addTuple(GA_STORE_REAL32, GA_ATTRIB_DETAIL, GA_SCOPE_PUBLIC, "whole", 1);
  const common::WarningCollector warnings;
  const auto mixed = bridge::host::build_unstructured_mesh(detail);
  ASSERT_TRUE(mixed.ok());
  for (AttribLocation location : {AttribLocation::VERTEX, AttribLocation::CELL, AttribLocation::CELLVERTEX}) {
    EXPECT_EQ(mesh_attributes(*mixed, location), Strings{});
  }
  const auto cloud = bridge::host::build_pointcloud(detail);
  EXPECT_EQ(mesh_attributes(*cloud, AttribLocation::VERTEX), Strings{});
  const std::string line =
      "WARNING: The detail attribute \"whole\" is left out: the files saved hold no attributes of the whole detail";
  EXPECT_EQ(warnings.lines(), (Strings{line, line}));
}

TEST(HostSave, StringValues) {
  GU_Detail detail;
  detail.appendPointBlock(3);
  test::add_polygons(detail, 0, {3, 0, 1, 2, 3, 0, 2, 1, 3, 1, 2, 0});
  GA_ATIString* name = GA_ATIString::cast(detail.addTuple(GA_STORE_STRING, GA_ATTRIB_PRIMITIVE, GA_SCOPE_PUBLIC,
                                                          "name", 1));
  name->setString(0, "a");
  name->setString(1, "b");
  name->setString(1, "c");  // "b" stays in the table, used by none
  const auto poly = bridge::host::build_polymesh(detail);
  ASSERT_TRUE(poly.ok());
  EXPECT_EQ(mesh_strings(*poly, AttribLocation::FACE, "name"), (Strings{"a", "c", ""}));
}

// A detail edited as users edit them: primitive and point orders changed, a primitive deleted,
// vertex lists reversed, shortened and grown past one run, and a string table with a hole below
// a handle in use. Each build walks primitives in index order and reads every vertex by its place
// in its primitive's list, for the topology and the vertex values alike.
TEST(HostSave, EditedDetailsAreReadInIndexAndListOrder) {
  GU_Detail detail;
  add_points(detail, 9);
  const auto polygon = [&](std::vector<GA_Offset> points) {
    GEO_PrimPoly* poly = GEO_PrimPoly::build(&detail, GA_Size(points.size()), false, false);
    for (std::size_t i = 0; i < points.size(); ++i) poly->setVertexPoint(GA_Size(i), points[i]);
    return poly;
  };
  GEO_PrimPoly* reversed = polygon({0, 1, 2});  // primitive 0, vertices 0-2
  GEO_PrimPoly* shrunk = polygon({1, 2, 3, 4});  // primitive 1, vertices 3-6
  test::add_tetrahedra(detail, 0, {0, 1, 2, 5});  // primitive 2, vertices 7-10
  polygon({2, 3, 6});                             // primitive 3, vertices 11-13
  GEO_PrimPoly* grown = polygon({3, 4, 7});       // primitive 4, vertices 14-16
  reversed->reverse();
  shrunk->deleteVertex(0);
  grown->appendVertex(8);  // vertex 17
  detail.destroyPrimitiveOffset(3);
  detail.getPointMap().reorder(GA_OffsetList({8, 7, 6, 5, 4, 3, 2, 1, 0}));
  detail.getPrimitiveMap().reorder(GA_OffsetList({4, 2, 1, 0}));
  GA_RWHandleT<fpreal32> v(detail.addTuple(GA_STORE_REAL32, GA_ATTRIB_VERTEX, GA_SCOPE_PUBLIC, "v", 1));
  for (const GA_Offset vertex : detail.getVertexRange()) v.set(vertex, float(vertex) + 0.5f);
  GA_ATIString* name = GA_ATIString::cast(detail.addTuple(GA_STORE_STRING, GA_ATTRIB_PRIMITIVE, GA_SCOPE_PUBLIC,
                                                          "name", 1));
  name->setString(0, "gone");
  name->setString(1, "one");
  name->setString(2, "two");
  name->setString(4, "four");
  name->setString(0, "");      // "gone" leaves a hole at handle 0,
  name->setString(0, "zero");  // which "zero" takes again
  name->setString(2, "");      // "two" leaves a hole at handle 2, below "four"'s
  ASSERT_EQ(name->getTableEntries(), 3);
  ASSERT_EQ(name->getHandle(4), 3);

  // Point p has index 8 - p.
  const auto poly = bridge::host::build_polymesh(detail);
  ASSERT_TRUE(poly.ok());
  EXPECT_EQ(poly->get_indices(), (U64s{4, 5, 4, 1, 0, 3, 6, 5, 4, 3, 6, 7, 8}));
  EXPECT_EQ(mesh_values(*poly, AttribLocation::FACEVERTEX, "v"),
            (Doubles{14.5, 15.5, 16.5, 17.5, 4.5, 5.5, 6.5, 2.5, 1.5, 0.5}));
  EXPECT_EQ(mesh_strings(*poly, AttribLocation::FACE, "name"), (Strings{"four", "one", "zero"}));
  EXPECT_EQ(mesh_values(*poly, AttribLocation::VERTEX, "pid"), (Doubles{8, 7, 6, 5, 4, 3, 2, 1, 0}));

  const auto mixed = bridge::host::build_unstructured_mesh(detail);
  ASSERT_TRUE(mixed.ok());
  EXPECT_EQ(mixed->get_indices(), (U64s{8, 7, 6, 3, 6, 5, 4, 6, 7, 8}));
  EXPECT_EQ(mesh_values(*mixed, AttribLocation::CELLVERTEX, "v"),
            (Doubles{7.5, 8.5, 9.5, 10.5, 4.5, 5.5, 6.5, 2.5, 1.5, 0.5}));

  const auto tets = bridge::host::build_tetmesh(detail);
  ASSERT_TRUE(tets.ok());
  EXPECT_EQ(tets->get_indices(), (U64s{8, 7, 6, 3}));
  EXPECT_EQ(mesh_values(*tets, AttribLocation::CELLVERTEX, "v"), (Doubles{7.5, 8.5, 9.5, 10.5}));
}

// A vertex without a point fails every build that keeps its primitive.
TEST(HostSave, VertexWithoutAPointFailsTheBuild) {
  GU_Detail unwired;
  add_points(unwired, 4);
  test::add_polygons(unwired, 0, {3, 0, 1, 2});
  test::add_tetrahedra(unwired, 0, {0, 1, 2, 3});
  unwired.setVertexPoint(1, GA_INVALID_OFFSET);
  unwired.setVertexPoint(6, GA_INVALID_OFFSET);
  EXPECT_EQ(bridge::host::build_polymesh(unwired).error().message, "Vertex 1 of primitive 0 refers to no point");
  EXPECT_EQ(bridge::host::build_unstructured_mesh(unwired).error().message, "Vertex 1 of primitive 0 refers to no point");
  EXPECT_EQ(bridge::host::build_tetmesh(unwired).error().message, "Vertex 3 of primitive 1 refers to no point");
  EXPECT_TRUE(bridge::host::build_pointcloud(unwired).ok());

  // Of faults in primitives walked on several threads, the first in index order is named,
  // whichever piece of the walk the host's loop throws from.
  GU_Detail many;
  add_points(many, 3);
  std::vector<int> triangles;
  for (int t = 0; t < 40000; ++t) triangles.insert(triangles.end(), {3, 0, 1, 2});
  test::add_polygons(many, 0, triangles);
  many.setVertexPoint(3 * 100 + 1, GA_INVALID_OFFSET);
  many.setVertexPoint(3 * 39000 + 2, GA_INVALID_OFFSET);
  EXPECT_EQ(bridge::host::build_polymesh(many).error().message, "Vertex 1 of primitive 100 refers to no point");
}

// A string that is not UTF-8 fails the build on every kind; its bytes reach the failure
// text as U+FFFD.
TEST(HostSave, StringNotUtf8FailsTheBuild) {
  GU_Detail detail;
  detail.appendPointBlock(4);
  test::add_polygons(detail, 0, {3, 0, 1, 2});
  test::add_tetrahedra(detail, 0, {0, 1, 2, 3});
  GA_ATIString::cast(detail.addTuple(GA_STORE_STRING, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "label", 1))
      ->setString(2, "caf\xE9");
  const std::string want = "String \"caf\uFFFD\" of attribute \"label\" is not valid UTF-8";
  EXPECT_EQ(bridge::host::build_pointcloud(detail).error().message, want);
  EXPECT_EQ(bridge::host::build_polymesh(detail).error().message, want);
  EXPECT_EQ(bridge::host::build_tetmesh(detail).error().message, want);
  EXPECT_EQ(bridge::host::build_unstructured_mesh(detail).error().message, want);
}

}  // namespace
}  // namespace bridge::host
