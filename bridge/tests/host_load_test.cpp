// Loads: a mesh added to a detail by the host side of the bridge.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include <GEO/GEO_PrimPoly.h>
#include <GU/GU_Detail.h>
#include "host/standin/builds.h"
#include "host/standin/threads.h"

#include "bridge/src/lib/bridge.hpp"
#include "common/src/parallel.hpp"
#include "common/src/warning.hpp"
#include "host_test_util.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "test_util.hpp"

namespace bridge::host {
namespace {

using bridge::test::coords;
using test::public_names;
using test::shape_of;
using test::strings_of;
using test::values_of;
using U64s = std::vector<std::uint64_t>;
using Doubles = std::vector<double>;
using Strings = std::vector<std::string>;

std::vector<double> iota(std::size_t n, double from = 0) {
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = from + double(i);
  return out;
}
template <class T>
std::vector<T> as(const std::vector<double>& values) {
  return std::vector<T>(values.begin(), values.end());
}

// One builder call as the detail recorded it: "type 1 first 1 primitives 6 runs 3x2 4x3 3x1".
std::string describe(const standin::BlockBuild& build) {
  std::string out = fmt::format("type {} first {} primitives {}", int(build.type), build.first_primitive,
                                build.primitives);
  if (!build.runs.empty()) out += " runs";
  for (const auto& run : build.runs) out += fmt::format(" {}x{}", run.size, run.count);
  return out;
}
Strings builds_of(const GA_Detail& detail) {
  Strings out;
  for (const standin::BlockBuild& build : standin::blockBuilds(detail)) out.push_back(describe(build));
  return out;
}

// The points of a primitive's vertices, by offset.
std::vector<GA_Offset> points_of(const GA_Detail& detail, GA_Offset primitive) {
  const GA_Primitive& p = *detail.getPrimitive(primitive);
  std::vector<GA_Offset> out;
  for (GA_Size i = 0; i < p.getVertexCount(); ++i) out.push_back(p.getPointOffset(i));
  return out;
}

// Sizes 3, 3, 4, 4, 4, 3 make one build of three runs; each class's attribute starts at the
// first element the load made, after the detail's own triangle and its three points.
TEST(HostLoad, PolygonRunsAndStartsOnADetailWithGeometry) {
  GU_Detail detail;
  GEO_PrimPoly::build(&detail, 3);
  standin::clearBlockBuilds(detail);

  const U64s polygons{3, 0, 1, 2, 3, 2, 1, 3, 4, 0, 1, 3, 4, 4, 4, 3, 5, 6, 4, 5, 6, 7, 4, 3, 7, 6, 5};
  PolyMesh mesh = make_polymesh(coords(8), polygons);
  mesh.add_attrib_i32(AttribLocation::FACE, "id", 1, as<std::int32_t>(iota(6, 10)));
  mesh.add_attrib_f32(AttribLocation::FACEVERTEX, "corner", 1, as<float>(iota(21)));
  mesh.add_attrib_i64(AttribLocation::VERTEX, "n", 2, as<std::int64_t>(iota(16)));
  EXPECT_TRUE(add_polymesh(detail, mesh).ok());

  EXPECT_EQ(builds_of(detail), Strings{"type 1 first 1 primitives 6 runs 3x2 4x3 3x1"});
  EXPECT_EQ(detail.getNumPoints(), 11);
  EXPECT_EQ(detail.getNumVertices(), 24);
  EXPECT_EQ(points_of(detail, 1), (std::vector<GA_Offset>{3, 4, 5}));
  EXPECT_EQ(points_of(detail, 6), (std::vector<GA_Offset>{10, 9, 8}));
  EXPECT_EQ(shape_of(detail, GA_ATTRIB_PRIMITIVE, "id"), "primitive int32[1] public");
  EXPECT_EQ(values_of(detail, GA_ATTRIB_PRIMITIVE, "id"), (Doubles{0, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(shape_of(detail, GA_ATTRIB_VERTEX, "corner"), "vertex real32[1] public");
  Doubles corners(3, 0.0);
  for (double v : iota(21)) corners.push_back(v);
  EXPECT_EQ(values_of(detail, GA_ATTRIB_VERTEX, "corner"), corners);
  EXPECT_EQ(shape_of(detail, GA_ATTRIB_POINT, "n"), "point int64[2] public");
  Doubles n(6, 0.0);
  for (double v : iota(16)) n.push_back(v);
  EXPECT_EQ(values_of(detail, GA_ATTRIB_POINT, "n"), n);
}

// One attribute of each value type at each location of a polygon mesh: its class, storage,
// tuple size and values.
struct Typed {
  DataType type;
  std::uint64_t tuple_size;
  const char* storage;
};
constexpr Typed kTyped[] = {
    {DataType::I8, 2, "int8"},     {DataType::I32, 1, "int32"},  {DataType::I64, 3, "int64"},
    {DataType::F32, 3, "real32"}, {DataType::F64, 1, "real64"}, {DataType::STR, 1, "string"},
};

// Element e, component c holds e * 10 + c; strings are "s<e>", none for element 1.
void add_typed(PolyMesh& mesh, AttribLocation location, std::size_t elements, const Typed& t, const char* name) {
  std::vector<double> values;
  for (std::size_t e = 0; e < elements; ++e) {
    for (std::uint64_t c = 0; c < t.tuple_size; ++c) values.push_back(double(e * 10 + c));
  }
  switch (t.type) {
    case DataType::I8: mesh.add_attrib_i8(location, name, t.tuple_size, as<std::int8_t>(values)); break;
    case DataType::I32: mesh.add_attrib_i32(location, name, t.tuple_size, as<std::int32_t>(values)); break;
    case DataType::I64: mesh.add_attrib_i64(location, name, t.tuple_size, as<std::int64_t>(values)); break;
    case DataType::F32: mesh.add_attrib_f32(location, name, t.tuple_size, as<float>(values)); break;
    case DataType::F64: mesh.add_attrib_f64(location, name, t.tuple_size, values); break;
    default: {
      std::vector<std::string_view> table;
      std::vector<std::string> texts;
      std::vector<std::int64_t> indices;
      for (std::size_t e = 0; e < elements; ++e) texts.push_back(fmt::format("s{}", e));
      for (const auto& text : texts) table.push_back(text);
      for (std::size_t e = 0; e < elements; ++e) indices.push_back(e == 1 ? -1 : std::int64_t(e));
      mesh.add_attrib_str(location, name, 1, table, indices);
    }
  }
}

void check_typed(const GA_Detail& detail, GA_AttributeOwner owner, std::size_t elements, const Typed& t,
                 const char* name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(shape_of(detail, owner, name), fmt::format("{} {}[{}] public", GAownerName(owner), t.storage, t.tuple_size));
  if (t.type == DataType::STR) {
    Strings want;
    for (std::size_t e = 0; e < elements; ++e) want.push_back(e == 1 ? "" : fmt::format("s{}", e));
    EXPECT_EQ(strings_of(detail, owner, name), want);
    return;
  }
  Doubles want;
  for (std::size_t e = 0; e < elements; ++e) {
    for (std::uint64_t c = 0; c < t.tuple_size; ++c) want.push_back(double(e * 10 + c));
  }
  EXPECT_EQ(values_of(detail, owner, name), want);
}

TEST(HostLoad, EveryValueTypeAtEveryLocation) {
  struct Location {
    AttribLocation location;
    GA_AttributeOwner owner;
    std::size_t elements;
  };
  const Location locations[] = {{AttribLocation::FACE, GA_ATTRIB_PRIMITIVE, 2},
                                {AttribLocation::FACEVERTEX, GA_ATTRIB_VERTEX, 7},
                                {AttribLocation::VERTEX, GA_ATTRIB_POINT, 4}};
  PolyMesh mesh = bridge::test::small_polymesh();
  std::vector<std::string> names;
  for (const auto& l : locations) {
    for (const auto& t : kTyped) {
      names.push_back(fmt::format("a{}", names.size()));
      add_typed(mesh, l.location, l.elements, t, names.back().c_str());
    }
  }
  GU_Detail detail;
  EXPECT_TRUE(add_polymesh(detail, mesh).ok());
  std::size_t k = 0;
  for (const auto& l : locations) {
    for (const auto& t : kTyped) check_typed(detail, l.owner, l.elements, t, names[k++].c_str());
  }
}

// Clumps triangle x 2, tetrahedron x 1, triangle x 3: three builds, the cell and corner
// attributes on the primitives and vertices in clump order.
TEST(HostLoad, ClumpsOfAnUnstructuredMesh) {
  const U64s cells{3, 0, 1, 2, 3, 1, 2, 3, 4, 0, 1, 2, 3, 3, 4, 5, 6, 3, 5, 6, 7, 3, 4, 6, 7};
  const std::vector<CellType> types{CellType::Triangle, CellType::Triangle, CellType::Tetrahedron,
                                    CellType::Triangle, CellType::Triangle, CellType::Triangle};
  UnstructuredMesh mesh = make_unstructured_mesh(coords(8), cells, types);
  mesh.add_attrib_i32(AttribLocation::CELL, "c", 1, as<std::int32_t>(iota(6, 1)));
  mesh.add_attrib_f64(AttribLocation::CELLVERTEX, "w", 1, iota(19, 1));
  GU_Detail detail;
  EXPECT_TRUE(add_unstructured_mesh(detail, mesh).ok());

  EXPECT_EQ(builds_of(detail), (Strings{"type 1 first 0 primitives 2 runs 3x2", "type 21 first 2 primitives 1",
                                        "type 1 first 3 primitives 3 runs 3x3"}));
  std::vector<int> type_ids;
  for (GA_Offset p = 0; p < detail.getNumPrimitives(); ++p) type_ids.push_back(detail.getPrimitive(p)->getTypeId());
  EXPECT_EQ(type_ids, (std::vector<int>{1, 1, 21, 1, 1, 1}));
  EXPECT_EQ(points_of(detail, 2), (std::vector<GA_Offset>{0, 1, 2, 3}));
  EXPECT_EQ(values_of(detail, GA_ATTRIB_PRIMITIVE, "c"), iota(6, 1));
  EXPECT_EQ(values_of(detail, GA_ATTRIB_VERTEX, "w"), iota(19, 1));
}

TEST(HostLoad, TetrahedraInOneBuild) {
  TetMesh mesh = bridge::test::small_tetmesh();
  mesh.add_attrib_i8(AttribLocation::CELL, "t", 1, std::vector<std::int8_t>{-1, 2});
  mesh.add_attrib_f32(AttribLocation::CELLVERTEX, "w", 1, as<float>(iota(8)));
  mesh.add_attrib_f32(AttribLocation::VERTEX, "p", 1, as<float>(iota(5)));
  GU_Detail detail;
  detail.appendPointBlock(2);
  EXPECT_TRUE(add_tetmesh(detail, mesh).ok());
  EXPECT_EQ(builds_of(detail), Strings{"type 21 first 0 primitives 2"});
  EXPECT_EQ(points_of(detail, 1), (std::vector<GA_Offset>{3, 4, 5, 6}));
  EXPECT_EQ(values_of(detail, GA_ATTRIB_PRIMITIVE, "t"), (Doubles{-1, 2}));
  EXPECT_EQ(values_of(detail, GA_ATTRIB_VERTEX, "w"), iota(8));
  EXPECT_EQ(values_of(detail, GA_ATTRIB_POINT, "p"), (Doubles{0, 0, 0, 1, 2, 3, 4}));
}

// Positions are stored as the nearest 32-bit floats; beyond their range, infinities.
TEST(HostLoad, PositionsNarrowedTo32Bits) {
  GU_Detail detail;
  EXPECT_TRUE(add_pointcloud(detail, make_pointcloud(Doubles{0.1, 1e300, -1e300, 1e-50, 3, -4})).ok());
  ASSERT_EQ(detail.getNumPoints(), 2);
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(detail.getPos3(0).x(), 0.1f);
  EXPECT_EQ(detail.getPos3(0).y(), inf);
  EXPECT_EQ(detail.getPos3(0).z(), -inf);
  EXPECT_EQ(detail.getPos3(1).x(), 0.0f);
  EXPECT_EQ(detail.getPos3(1).y(), 3.0f);
  EXPECT_EQ(detail.getPos3(1).z(), -4.0f);
}

// A mesh with positions but no primitives of its kind adds nothing; a point cloud without
// points still creates its attributes.
TEST(HostLoad, EmptyTopologiesAndEmptyClouds) {
  const std::string empty = test::dump(GU_Detail());
  PolyMesh poly = make_polymesh(coords(3), U64s{});
  poly.add_attrib_f32(AttribLocation::VERTEX, "p", 1, std::vector<float>{1, 2, 3});
  const std::function<void(GU_Detail&)> adds[] = {
      [&](GU_Detail& d) { EXPECT_TRUE(add_polymesh(d, poly).ok()); },
      [&](GU_Detail& d) { EXPECT_TRUE(add_tetmesh(d, make_tetmesh(coords(3), U64s{})).ok()); },
      [&](GU_Detail& d) { EXPECT_TRUE(add_unstructured_mesh(d, make_unstructured_mesh(coords(3), U64s{}, {})).ok()); },
  };
  for (const auto& add : adds) {
    GU_Detail detail;
    add(detail);
    EXPECT_EQ(test::dump(detail), empty);
  }

  PointCloud cloud = make_pointcloud(Doubles{});
  cloud.add_attrib_f64(AttribLocation::VERTEX, "p", 2, Doubles{});
  GU_Detail detail;
  EXPECT_TRUE(add_pointcloud(detail, cloud).ok());
  EXPECT_EQ(detail.getNumPoints(), 0);
  EXPECT_EQ(shape_of(detail, GA_ATTRIB_POINT, "p"), "point real64[2] public");
}

// Names become valid host names; attributes of element types the host does not take, and
// string attributes the host refuses, are passed over.
TEST(HostLoad, NamesMadeValid) {
  PointCloud cloud = make_pointcloud(coords(2));
  cloud.add_attrib_f32(AttribLocation::VERTEX, "2 temp.x", 1, std::vector<float>{1, 2});
  cloud.add_attrib_i32(AttribLocation::VERTEX, "", 1, std::vector<std::int32_t>{1, 2});
  GU_Detail detail;
  const common::WarningCollector warnings;
  EXPECT_TRUE(add_pointcloud(detail, cloud).ok());
  EXPECT_EQ(public_names(detail, GA_ATTRIB_POINT), (Strings{"P", "_2_temp_x"}));
  EXPECT_EQ(values_of(detail, GA_ATTRIB_POINT, "_2_temp_x"), (Doubles{1, 2}));
  EXPECT_EQ(warnings.lines(),
            Strings{"WARNING: The point attribute \"\" is left out: the detail has no attribute of that name, kind "
                    "and storage and cannot make one"});
}

// What the detail cannot take is left out with one warning line each, and changes nothing
// already there: an attribute named as the positions, a second one whose valid name is the
// first's, one of an element type the host does not store, one of a storage other than the
// existing attribute of its name, and the components past those of an existing attribute.
TEST(HostLoad, AttributesTheDetailCannotTakeAreNamed) {
  polvane::PointCloud m;
  m.vertex_positions.data.resize(2, polvane::Position{});
  ASSERT_TRUE(polvane::insert_direct_attribute<polvane::VertexIndex>(m, "P", std::vector<std::array<float, 3>>{
                                                                                   {7, 7, 7}, {8, 8, 8}})
                  .ok());
  ASSERT_TRUE(polvane::insert_direct_attribute<polvane::VertexIndex>(m, "a b", std::vector<float>{1, 2}).ok());
  ASSERT_TRUE(polvane::insert_direct_attribute<polvane::VertexIndex>(m, "a_b", std::vector<float>{3, 4}).ok());
  ASSERT_TRUE(
      polvane::insert_direct_attribute<polvane::VertexIndex>(m, "rgb", std::vector<std::array<std::uint8_t, 3>>(2))
          .ok());
  ASSERT_TRUE(polvane::insert_direct_attribute<polvane::VertexIndex>(m, "id", std::vector<double>{5, 6}).ok());
  ASSERT_TRUE(polvane::insert_direct_attribute<polvane::VertexIndex>(m, "w", std::vector<std::array<float, 3>>{
                                                                                   {1, 2, 3}, {4, 5, 6}})
                  .ok());
  const PointCloud cloud{std::move(m)};

  GU_Detail detail;
  ASSERT_NE(detail.addTuple(GA_STORE_INT32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "id", 1, GA_Defaults(0.0), nullptr,
                            nullptr, GA_ReuseStrategy()),
            nullptr);
  ASSERT_NE(detail.addTuple(GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "w", 1, GA_Defaults(0.0), nullptr,
                            nullptr, GA_ReuseStrategy()),
            nullptr);
  const common::WarningCollector warnings;
  EXPECT_TRUE(add_pointcloud(detail, cloud).ok());
  EXPECT_EQ(warnings.lines(),
            (Strings{
                "WARNING: The point attribute \"P\" is left out: \"P\" is the detail's point positions",
                "WARNING: The point attribute \"a_b\" is left out: its host name \"a_b\" is already that of \"a b\"",
                "WARNING: The point attribute \"rgb\" is left out: its element type has no host storage",
                "WARNING: The point attribute \"id\" is left out: the detail has no attribute of that name, kind and "
                "storage and cannot make one",
                "WARNING: Components 1 to 2 of the point attribute \"w\" are left out: the detail's attribute of that "
                "name has 1",
            }));
  EXPECT_EQ(public_names(detail, GA_ATTRIB_POINT), (Strings{"P", "id", "w", "a_b"}));
  EXPECT_EQ(detail.getPos3(1).x(), 0.0f);
  EXPECT_EQ(values_of(detail, GA_ATTRIB_POINT, "a_b"), (Doubles{1, 2}));
  EXPECT_EQ(values_of(detail, GA_ATTRIB_POINT, "w"), (Doubles{1, 4}));
}

// The mesh with an attribute "f" on its faces or cells, "fv" on their corners and "p" (1, 2,
// ...) on its points.
template <class Handle>
MeshVariant with_attributes(Handle mesh, std::size_t faces, std::size_t corners) {
  const bool polygons = std::is_same_v<Handle, PolyMesh>;
  mesh.add_attrib_f64(polygons ? AttribLocation::FACE : AttribLocation::CELL, "f", 1, iota(faces, 7));
  mesh.add_attrib_f64(polygons ? AttribLocation::FACEVERTEX : AttribLocation::CELLVERTEX, "fv", 1, iota(corners));
  mesh.add_attrib_f64(AttribLocation::VERTEX, "p", 1, iota(mesh.get_point_coords().size() / 3, 1));
  return MeshVariant::from(std::move(mesh));
}

// Topology that names a point past the points added, or does not add up, builds no primitive
// and no primitive or vertex attribute; the points and their attributes stay, with a warning.
TEST(HostLoad, FaultyTopologyKeepsOnlyThePoints) {
  const std::uint64_t kFar = (std::uint64_t(1) << 32) + 1;
  const std::string lead = "WARNING: The mesh's primitives and their attributes are left out: ";
  struct Case {
    const char* what;
    std::function<MeshVariant()> make;
    std::size_t points;
    std::string warning;
  };
  const CellType kTri = CellType::Triangle;
  const CellType kTet = CellType::Tetrahedron;
  const Case cases[] = {
      {"a polygon naming point 2^32 + 1",
       [&] { return with_attributes(make_polymesh(coords(3), U64s{3, 0, 1, kFar}), 1, 3); }, 3,
       "point number 4294967297 of polygon 0 is not below the 3 points added"},
      {"the second polygon naming point 3 of 3",
       [&] { return with_attributes(make_polymesh(coords(3), U64s{3, 0, 1, 2, 3, 0, 1, 3}), 2, 6); }, 3,
       "point number 3 of polygon 1 is not below the 3 points added"},
      {"a tetrahedron naming point 2^32 + 1",
       [&] { return with_attributes(make_tetmesh(coords(4), U64s{0, 1, 2, kFar}), 1, 4); }, 4,
       "point number 4294967297 of tetrahedron 0 is not below the 4 points added"},
      {"a cell of the second clump naming point 2^32 + 1",
       [&] {
         return with_attributes(
             make_unstructured_mesh(coords(4), U64s{3, 0, 1, 2, 4, 0, 1, 2, kFar}, std::vector<CellType>{kTri, kTet}),
             2, 7);
       },
       4, "point number 4294967297 of clump 1, cell 0 is not below the 4 points added"},
      {"a clump of tetrahedra of three vertices",
       [&] {
         return with_attributes(
             make_unstructured_mesh(coords(3), U64s{3, 0, 1, 2, 3, 0, 2, 1}, std::vector<CellType>{kTet}), 2, 6);
       },
       3, "clump 0 of tetrahedra has 3 vertices per cell"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GU_Detail detail;
    const common::WarningCollector warnings;
    EXPECT_TRUE(add_to_detail(detail, c.make()).ok());
    EXPECT_EQ(warnings.lines(), Strings{fmt::format("{}{}", lead, c.warning)});
    EXPECT_EQ(detail.getNumPoints(), GA_Size(c.points));
    EXPECT_EQ(detail.getNumPrimitives(), 0);
    EXPECT_EQ(detail.getNumVertices(), 0);
    EXPECT_TRUE(standin::blockBuilds(detail).empty());
    EXPECT_EQ(public_names(detail, GA_ATTRIB_PRIMITIVE), Strings{});
    EXPECT_EQ(public_names(detail, GA_ATTRIB_VERTEX), Strings{});
    EXPECT_EQ(public_names(detail, GA_ATTRIB_POINT), (Strings{"P", "p"}));
    EXPECT_EQ(values_of(detail, GA_ATTRIB_POINT, "p"), iota(c.points, 1));
    EXPECT_EQ(detail.getPos3(GA_Offset(c.points - 1)).x(), float(c.points - 1));
  }
}

// A long mesh given away, its indices narrowed in place and its points on several threads,
// adds as the same mesh lent.
TEST(HostLoad, LongMeshesGivenAwayAddAsLent) {
  const std::size_t n = 70'000;
  U64s counted;
  for (std::size_t k = 0; k + 2 < n; ++k) counted.insert(counted.end(), {3, k, (k * 7) % n, (k * 13 + 1) % n});
  const std::function<MeshVariant()> makes[] = {
      [&] { return with_attributes(make_polymesh(iota(3 * n, 0.25), counted), n - 2, 3 * (n - 2)); },
      [&] {
        return with_attributes(
            make_unstructured_mesh(iota(3 * n, 0.25), counted, std::vector<CellType>(n - 2, CellType::Triangle)),
            n - 2, 3 * (n - 2));
      },
  };
  for (const auto& make : makes) {
    MeshVariant mesh = make();
    GU_Detail lent;
    GU_Detail given;
    EXPECT_TRUE(add_to_detail(lent, mesh).ok());
    EXPECT_TRUE(give_to_detail(given, std::move(mesh)).ok());
    EXPECT_EQ(builds_of(given), builds_of(lent));
    EXPECT_EQ(test::dump(given), test::dump(lent));
  }
}

// Long attributes after the points the detail had start inside a page: they are written a page
// at a time on the host's threads (the stand-in stops the process when two threads write one
// page), as on one thread.
TEST(HostLoad, LongAttributesOnAnyThreads) {
  const std::size_t n = 200'000;
  for (const unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(threads);
    common::set_parallel_threads(threads);
    standin::setThreadLimit(int(threads));
    PointCloud cloud = make_pointcloud(iota(3 * n, 0.5));
    cloud.add_attrib_f64(AttribLocation::VERTEX, "v", 3, iota(3 * n, 2));
    cloud.add_attrib_i32(AttribLocation::VERTEX, "k", 1, as<std::int32_t>(iota(n, -9)));
    GU_Detail detail;
    detail.appendPointBlock(5);
    EXPECT_TRUE(give_to_detail(detail, MeshVariant::from(std::move(cloud))).ok());
    Doubles v(15, 0.0);
    Doubles k(5, 0.0);
    for (const double x : iota(3 * n, 2)) v.push_back(x);
    for (const double x : iota(n, -9)) k.push_back(x);
    EXPECT_TRUE(values_of(detail, GA_ATTRIB_POINT, "v") == v);
    EXPECT_TRUE(values_of(detail, GA_ATTRIB_POINT, "k") == k);
  }
  common::set_parallel_threads(0);
  standin::setThreadLimit(0);
}

}  // namespace
}  // namespace bridge::host

namespace bridge::host {
namespace {

// The cloud's positions and numeric attributes go onto the detail's first points by index;
// a cloud of more points than the detail has changes nothing.
TEST(HostLoad, UpdatePoints) {
  GU_Detail detail;
  detail.appendPointBlock(3);
  detail.destroyPointOffset(0);
  PointCloud cloud = make_pointcloud(Doubles{1, 2, 3, 4, 5, 6});
  cloud.add_attrib_i32(AttribLocation::VERTEX, "n", 1, std::vector<std::int32_t>{7, 8});
  update_points(detail, cloud);
  EXPECT_EQ(detail.getPos3(1).x(), 1.0f);
  EXPECT_EQ(detail.getPos3(2).z(), 6.0f);
  EXPECT_EQ(values_of(detail, GA_ATTRIB_POINT, "n"), (Doubles{7, 8}));

  GU_Detail small;
  small.appendPointBlock(1);
  const common::WarningCollector warnings;
  update_points(small, cloud);
  EXPECT_EQ(warnings.lines(), Strings{"WARNING: The points were not updated: the mesh has 2 points, the detail 1"});
  EXPECT_EQ(small.getPos3(0).x(), 0.0f);
}

}  // namespace
}  // namespace bridge::host
