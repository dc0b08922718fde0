// The live load and save drivers on the layouts the host keeps: positions of 32 or 64 bits,
// primitives whose vertices are not one run or were reversed, deleted points, vertices and
// primitives, reordered index maps, and attributes whose pages were never written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include <GA/GA_Handle.h>
#include <GEO/GEO_PrimPoly.h>
#include <GEO/GEO_PrimTetrahedron.h>
#include <GU/GU_Detail.h>
#include <UT/UT_IStream.h>
#include "host/standin/threads.h"

#include "common/src/parallel.hpp"
#include "common/src/warning.hpp"
#include "host_details.hpp"
#include "plugin/src/drivers.hpp"
#include "plugin/src/translators.hpp"

namespace plugin::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr GA_Storage kStorages[] = {GA_STORE_REAL32, GA_STORE_REAL64};

// What a 32-bit position keeps of a value: its nearest float, an infinity beyond their range.
double as_float(double value) {
  if (std::abs(value) > std::numeric_limits<float>::max()) return std::copysign(kInf, value);
  return static_cast<float>(value);
}

using Points = std::vector<UT_Vector3D>;

Points kept_by(GA_Storage storage, const Points& values) {
  if (storage == GA_STORE_REAL64) return values;
  Points out;
  for (const UT_Vector3D& v : values) out.emplace_back(as_float(v[0]), as_float(v[1]), as_float(v[2]));
  return out;
}

// The positions of the points from index `from` on, in index order.
Points positions(const GU_Detail& detail, GA_Index from = 0) {
  Points out;
  for (GA_Index i = from; i < detail.getNumPoints(); ++i) out.push_back(detail.getPos3D(detail.pointOffset(i)));
  return out;
}

// Values no 32-bit float holds, some beyond its range.
const Points kWide = {{0.1, 1.0 / 3, -2.5}, {1e300, -1e300, 1e-300}, {123456789.123456789, -0.7, 5}, {0, 1, 0}};

// Many points, over several pages.
Points many_points(int n) {
  Points out;
  for (int i = 0; i < n; ++i) out.emplace_back(i + 0.1, -i / 3.0, i % 7 == 0 ? 1e200 : i * 1e-9);
  return out;
}

std::string numbers(const Points& points) {
  std::string out;
  for (const UT_Vector3D& p : points) out += fmt::format("{} {} {} ", p[0], p[1], p[2]);
  return out;
}

// A file of the points with a triangle over the first three (and for a grid a tetrahedron over
// the first four), in the format of each load driver.
std::string legacy_grid(const Points& points) {
  return fmt::format(
      "# vtk DataFile Version 4.2\nwide\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS {} double\n{}\nCELLS 2 9\n"
      "3 0 1 2\n4 0 1 2 3\nCELL_TYPES 2\n5\n10\n",
      points.size(), numbers(points));
}

std::string xml_grid(const Points& points) {
  return fmt::format(
      R"(<VTKFile type="UnstructuredGrid" version="0.1" byte_order="LittleEndian"><UnstructuredGrid>)"
      R"(<Piece NumberOfPoints="{}" NumberOfCells="2"><Points>)"
      R"(<DataArray type="Float64" NumberOfComponents="3" format="ascii">{}</DataArray></Points><Cells>)"
      R"(<DataArray type="Int64" Name="connectivity" format="ascii">0 1 2 0 1 2 3</DataArray>)"
      R"(<DataArray type="Int64" Name="offsets" format="ascii">3 7</DataArray>)"
      R"(<DataArray type="UInt8" Name="types" format="ascii">5 10</DataArray>)"
      R"(</Cells></Piece></UnstructuredGrid></VTKFile>)",
      points.size(), numbers(points));
}

std::string xml_poly(const Points& points) {
  return fmt::format(
      R"(<VTKFile type="PolyData" version="0.1" byte_order="LittleEndian"><PolyData>)"
      R"(<Piece NumberOfPoints="{}" NumberOfVerts="0" NumberOfLines="0" NumberOfStrips="0" NumberOfPolys="1">)"
      R"(<Points><DataArray type="Float64" NumberOfComponents="3" format="ascii">{}</DataArray></Points><Polys>)"
      R"(<DataArray type="Int64" Name="connectivity" format="ascii">0 1 2</DataArray>)"
      R"(<DataArray type="Int64" Name="offsets" format="ascii">3</DataArray>)"
      R"(</Polys></Piece></PolyData></VTKFile>)",
      points.size(), numbers(points));
}

struct Loader {
  const char* name;
  LoadDriver driver;
  std::string (*file)(const Points&);
};
const Loader kLoaders[] = {{"load_vtk", load_vtk, legacy_grid}, {"load_vtu", load_vtu, xml_grid},
                           {"load_vtp", load_vtp, xml_poly}};

LoadResult load(const Loader& loader, GU_Detail& detail, const Points& points) {
  return loader.driver(detail, bytes_of(loader.file(points)), std::nullopt, {});
}

// A load writes the positions in the detail's own storage: as they are into 64-bit ones,
// rounded into 32-bit ones, with an infinity beyond the float range.
TEST(HostLayouts, LoadsKeepPositionsInTheDetailsStorage) {
  for (const Loader& loader : kLoaders) {
    for (const GA_Storage storage : kStorages) {
      SCOPED_TRACE(std::string(loader.name) + " " + GAstorageName(storage));
      GU_Detail detail(storage);
      ASSERT_TRUE(load(loader, detail, kWide).ok());
      EXPECT_EQ(positions(detail), kept_by(storage, kWide));
      EXPECT_EQ(detail.getNumPrimitives(), loader.driver == load_vtp ? 1 : 2);
    }
  }
}

// A load into a detail that holds points already appends its own after them, from an offset
// inside a page, and leaves the others and their never-written pages as they were.
TEST(HostLayouts, LoadsAppendAfterPointsThereAlready) {
  const Points points = many_points(3000);
  for (const Loader& loader : kLoaders) {
    for (const GA_Storage storage : kStorages) {
      SCOPED_TRACE(std::string(loader.name) + " " + GAstorageName(storage));
      GU_Detail detail(storage);
      detail.appendPointBlock(1500);
      detail.setPos3(700, UT_Vector3D(1, 2, 3));
      GA_RWHandleT<int32> before(detail.addTuple(GA_STORE_INT32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "before", 1,
                                                 GA_Defaults(int32{-4})));
      ASSERT_TRUE(load(loader, detail, points).ok());
      ASSERT_EQ(detail.getNumPoints(), 4500);
      EXPECT_EQ(positions(detail, 1500), kept_by(storage, points));
      const Points kept = positions(detail);
      for (GA_Index i = 0; i < 1500; ++i) {
        ASSERT_EQ(kept[std::size_t(i)], i == 700 ? UT_Vector3D(1, 2, 3) : UT_Vector3D()) << i;
      }
      EXPECT_EQ(before.get(0), -4);
      EXPECT_EQ(before.get(4499), -4);
    }
  }
}

using SaveDriver = SaveResult (*)(const GU_Detail&);

struct Saver {
  const char* name;
  SaveDriver driver;
  LoadDriver read_back;
  bool (*keeps)(const GU_Detail&, GA_Offset primitive);
};

bool keeps_triangles_and_tetrahedra(const GU_Detail& detail, GA_Offset primitive) {
  const GA_PrimitiveTypeId type = detail.getPrimitiveTypeId(primitive);
  return type == GA_PRIMTETRAHEDRON || (type == GA_PRIMPOLY && detail.getPrimitiveVertexCount(primitive) == 3);
}
bool keeps_polygons(const GU_Detail& detail, GA_Offset primitive) {
  return detail.getPrimitiveTypeId(primitive) == GA_PRIMPOLY;
}

// The save drivers the translators call, each with the load driver that reads its file back and
// what it keeps of a detail's primitives (the point clouds none).
const Saver kSavers[] = {
    {"save_unstructured_mesh_vtk", save_unstructured_mesh_vtk, load_vtk, keeps_triangles_and_tetrahedra},
    {"save_pointcloud_vtk", save_pointcloud_vtk, load_vtk, nullptr},
    {"save_unstructured_mesh_vtu", save_unstructured_mesh_vtu, load_vtu, keeps_triangles_and_tetrahedra},
    {"save_pointcloud_vtu", save_pointcloud_vtu, load_vtu, nullptr},
    {"save_polymesh_vtp", save_polymesh_vtp, load_vtp, keeps_polygons},
    {"save_pointcloud_vtp", save_pointcloud_vtp, load_vtp, nullptr},
};

// The file the driver saves of `detail`, read back into a detail of 64-bit positions.
void save_and_read_back(const Saver& saver, const GU_Detail& detail, GU_Detail& read) {
  const common::WarningCollector quiet;
  const SaveResult file = saver.driver(detail);
  ASSERT_TRUE(file.ok()) << file.error();
  ASSERT_TRUE(saver.read_back(read, *file, std::nullopt, {}).ok());
}

// A save reads positions of either storage with no loss.
TEST(HostLayouts, SavesReadPositionsOfEitherStorage) {
  for (const Saver& saver : kSavers) {
    for (const GA_Storage storage : kStorages) {
      SCOPED_TRACE(std::string(saver.name) + " " + GAstorageName(storage));
      GU_Detail detail(storage);
      const GA_Offset first = detail.appendPointBlock(GA_Size(kWide.size()));
      for (std::size_t i = 0; i < kWide.size(); ++i) detail.setPos3(first + GA_Offset(i), kWide[i]);
      add_polygons(detail, first, {3, 0, 1, 2});
      const int tet[] = {0, 1, 2, 3};
      GEO_PrimTetrahedron::buildBlock(&detail, first, detail.getNumPointOffsets(), 1, tet);
      GU_Detail read(GA_STORE_REAL64);
      save_and_read_back(saver, detail, read);
      EXPECT_EQ(positions(read), kept_by(storage, kWide));
    }
  }
}

// What a detail holds, walked in index order through the host's own calls: positions, each
// kept primitive as the indices of its vertices' points in its list's order, and the values
// of two point attributes and one primitive attribute.
struct Content {
  Points points;
  std::vector<std::vector<GA_Index>> primitives;
  std::vector<double> pid, untouched, id;
  bool operator==(const Content&) const = default;
};

std::vector<double> values_by_index(const GU_Detail& detail, GA_AttributeOwner owner, const char* name,
                                    const std::vector<GA_Offset>& offsets) {
  const GA_ROHandleT<fpreal64> handle(detail.findAttribute(owner, name));
  std::vector<double> out;
  for (const GA_Offset offset : offsets) out.push_back(handle.isValid() ? handle.get(offset) : -999);
  return out;
}

Content content(const GU_Detail& detail, bool (*keeps)(const GU_Detail&, GA_Offset)) {
  Content out;
  out.points = positions(detail);
  std::vector<GA_Offset> points;
  for (GA_Index i = 0; i < detail.getNumPoints(); ++i) points.push_back(detail.pointOffset(i));
  out.pid = values_by_index(detail, GA_ATTRIB_POINT, "pid", points);
  out.untouched = values_by_index(detail, GA_ATTRIB_POINT, "untouched", points);
  if (!keeps) return out;
  std::vector<GA_Offset> kept;
  for (GA_Index i = 0; i < detail.getNumPrimitives(); ++i) {
    const GA_Offset primitive = detail.primitiveOffset(i);
    if (!keeps(detail, primitive)) continue;
    kept.push_back(primitive);
    std::vector<GA_Index>& corners = out.primitives.emplace_back();
    const GA_OffsetListRef vertices = detail.getPrimitiveVertexList(primitive);
    for (GA_Size v = 0; v < vertices.size(); ++v) corners.push_back(detail.pointIndex(detail.vertexPoint(vertices(v))));
  }
  out.id = values_by_index(detail, GA_ATTRIB_PRIMITIVE, "id", kept);
  return out;
}

bool keeps_all(const GU_Detail&, GA_Offset) { return true; }

// A detail edited as a user edits one: primitives whose vertex lists are not one run, reversed,
// with a vertex removed; a deleted primitive, deleted points; both index maps reordered; a
// point attribute whose pages were never written; points over three pages.
void build_edited(GU_Detail& detail) {
  constexpr GA_Size kPoints = 2100;
  detail.appendPointBlock(kPoints);
  GA_RWHandleT<int32> pid(detail.addTuple(GA_STORE_INT32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "pid", 1));
  for (GA_Offset p = 0; p < kPoints; ++p) {
    detail.setPos3(p, UT_Vector3D(p + 0.1, p / 3.0, -p * 1e-7));
    pid.set(p, int32(100 + p));
  }
  detail.addTuple(GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "untouched", 1, GA_Defaults(7.0));
  const auto polygon = [&](std::vector<GA_Offset> points) {
    GEO_PrimPoly* poly = GEO_PrimPoly::build(&detail, GA_Size(points.size()), false, false);
    for (std::size_t i = 0; i < points.size(); ++i) poly->setVertexPoint(GA_Size(i), points[i]);
    return poly;
  };
  GEO_PrimPoly* reversed = polygon({0, 1, 2});
  GEO_PrimPoly* shrunk = polygon({1, 2, 3, 4});
  GEO_PrimTetrahedron* tet = GEO_PrimTetrahedron::build(&detail, false);
  for (GA_Size i = 0; i < 4; ++i) tet->setVertexPoint(i, GA_Offset(std::vector<int>{0, 1, 2, 5}[std::size_t(i)]));
  GEO_PrimPoly* gone = polygon({2, 3, 6});
  GEO_PrimPoly* grown = polygon({3, 4, 7});
  polygon({2000, 2050, 2099});
  reversed->reverse();
  shrunk->deleteVertex(3);
  grown->appendVertex(8);
  const GA_Offset gone_offset = gone->getMapOffset();
  detail.destroyPrimitiveOffset(gone_offset);
  for (const GA_Offset unused : {GA_Offset(9), GA_Offset(1500)}) ASSERT_TRUE(detail.destroyPointOffset(unused));
  GA_RWHandleT<int32> id(detail.addTuple(GA_STORE_INT32, GA_ATTRIB_PRIMITIVE, GA_SCOPE_PUBLIC, "id", 1));
  for (const GA_Offset p : detail.getPrimitiveRange()) id.set(p, int32(10 * p));

  GA_OffsetList points;
  for (GA_Offset p = kPoints - 1; p >= 0; --p) {
    if (detail.getPointMap().isOffsetActive(p)) points.append(p);
  }
  detail.getPointMap().reorder(points);
  detail.getPrimitiveMap().reorder(GA_OffsetList({5, 4, 2, 1, 0}));
}

// Every save walks the edited detail in index order and reads each vertex by its place in its
// primitive's list: the file read back holds the points, kept primitives and values of the
// detail's order.
TEST(HostLayouts, SavesWalkEditedDetailsInIndexOrder) {
  for (const GA_Storage storage : kStorages) {
    GU_Detail detail(storage);
    build_edited(detail);
    ASSERT_FALSE(HasFatalFailure());
    for (const Saver& saver : kSavers) {
      SCOPED_TRACE(std::string(saver.name) + " " + GAstorageName(storage));
      GU_Detail read(GA_STORE_REAL64);
      save_and_read_back(saver, detail, read);
      const Content expected = content(detail, saver.keeps);
      ASSERT_FALSE(expected.points.empty());
      EXPECT_EQ(content(read, saver.keeps ? keeps_all : nullptr), expected);
    }
  }
}

}  // namespace
}  // namespace plugin::test

namespace plugin::test {
namespace {

// The project's own threads keep to the host's limit, which each call of a translator hands on.
TEST(HostLayouts, TranslatorsKeepTheProjectToTheHostsThreads) {
  GU_Detail detail;
  build(detail, Shape::Quads);
  GEO_VtpIO translator;
  std::ostringstream out;
  standin::setThreadLimit(3);
  ASSERT_TRUE(translator.saveToStream(&detail, out).success());
  EXPECT_EQ(common::parallel_threads(100, std::size_t{1} << 30), 3u);
  standin::setThreadLimit(1);
  const std::string file = out.str();
  UT_IStream stream(file.data(), exint(file.size()));
  GU_Detail loaded;
  ASSERT_TRUE(translator.loadFromStream(&loaded, stream).success());
  EXPECT_EQ(common::parallel_threads(100, std::size_t{1} << 30), 1u);
  standin::setThreadLimit(0);
  ASSERT_TRUE(translator.saveToStream(&detail, out).success());
  EXPECT_EQ(common::parallel_threads(100, std::size_t{1} << 30), std::min(100u, std::max(1u, std::thread::hardware_concurrency())));
}

}  // namespace
}  // namespace plugin::test
