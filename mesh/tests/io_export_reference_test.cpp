// Meshes with every kind of attribute, converted and written as legacy and XML files: the
// reference VTK library reads the expected points, cells and arrays, and this system's readers
// and VTK-to-mesh conversion give back the same mesh, up to the documented changes (faces of
// fewer than two vertices are not read back as faces, poly data gives polygons before lines,
// XML files carry no face-vertex field, strings are never written).

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io_export_element_types.hpp"
#include "io_export_test_util.hpp"
#include "mesh/src/io/vtk/import.hpp"
#include "mesh/src/io/vtk/mesh_to_vtk.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "test_meshes.hpp"
#include "testsupport/src/support.hpp"
#include "vtk/src/load/import.hpp"
#include "vtk/src/save/export.hpp"

namespace polvane::io {
namespace {

namespace fs = std::filesystem;
using test::counting;
using Rows = std::optional<std::vector<std::uint64_t>>;  // the written elements; none: all, in order

// ---- meshes -----------------------------------------------------------------------------

template <class Loc, class M, class E, class A>
void add(M& mesh, const std::string& name, std::vector<E, A> values) {
  test::expect_added(insert_direct_attribute<Loc>(mesh, name, std::move(values)), name);
}

// Single values, a tuple of 2 to 11 and one of 12 to 16 values of every value type (together
// every tuple size), one tensor, "N", "uv" and a string attribute.
void add_every_kind(AttributeMap& map, std::size_t n) {
  std::size_t i = 0;
  [&]<class... Vs>(test::Types<Vs...>) { (test::add_value_kinds<Vs>(map, n, i++), ...); }(test::NumericValueTypes{});
  test::expect_added(insert_direct_attribute(map, n, "stress", counting<Tensor3<float>>(n)), "stress");
  test::expect_added(insert_direct_attribute(map, n, "N", counting<std::array<float, 3>>(n)), "N");
  test::expect_added(insert_direct_attribute(map, n, "uv", counting<std::array<double, 2>>(n)), "uv");
  map.insert_new("name", Attribute::new_indirect_filled(n, "text"));
}

template <class Loc, class M>
void add_every_kind(M& mesh) {
  add_every_kind(attributes<Loc>(mesh), element_count<Loc>(mesh));
}

// A few cell attributes: a single value, normals, a long tuple, a tensor and strings.
template <class Loc, class M>
void add_cell_kinds(M& mesh) {
  const std::size_t n = element_count<Loc>(mesh);
  add<Loc>(mesh, "material", counting<std::int8_t>(n));
  add<Loc>(mesh, "N", counting<std::array<double, 3>>(n));
  add<Loc>(mesh, "wide", counting<std::array<std::uint64_t, 16>>(n));
  add<Loc>(mesh, "frame", counting<Tensor3<std::int32_t>>(n));
  attributes<Loc>(mesh).insert_new("tag", Attribute::new_indirect_filled(n, "cell"));
}

// Faces of 0, 1, 2, 3 and 5 vertices over 6 vertices, with every kind of attribute.
PolyMesh mixed_faces() {
  PolyMesh mesh = test::poly(6, {0, 1, 4, 2, 0, 5, 3, 0, 1, 2, 5, 1, 3, 5, 4, 0});
  add_every_kind<VertexIndex>(mesh);
  add_cell_kinds<FaceIndex>(mesh);
  add<FaceVertexIndex>(mesh, "w", counting<float>(11));
  add<FaceVertexIndex>(mesh, "uv", counting<std::array<std::int16_t, 2>>(11));
  add<FaceVertexIndex>(mesh, "rgb", counting<std::array<std::uint8_t, 3>>(11));
  add<FaceVertexIndex>(mesh, "rgba", counting<std::array<double, 4>>(11));
  add<FaceVertexIndex>(mesh, "five", counting<std::array<float, 5>>(11));
  mesh.face_vertex_attributes.insert_new("corner", Attribute::new_indirect_filled(11, "c"));
  return mesh;
}

// Triangle, tetrahedron, triangle: three clumps over 6 vertices.
Mesh mixed_cells() {
  Mesh mesh;
  mesh.vertex_positions.data = test::positions(6);
  mesh.indices.clump_cell_offsets = {0, 1, 2, 3};
  mesh.indices.clump_index_offsets = {0, 3, 7, 10};
  mesh.indices.flat_indices = {0, 1, 2, 1, 2, 3, 4, 3, 4, 5};
  mesh.types = {MeshCellType::Triangle, MeshCellType::Tetrahedron, MeshCellType::Triangle};
  add_every_kind<VertexIndex>(mesh);
  add_cell_kinds<CellIndex>(mesh);
  add<CellVertexIndex>(mesh, "cv", counting<float>(10));
  return mesh;
}

TetMesh two_tets() {
  TetMesh mesh = test::tets(5, 2);
  mesh.indices.data[1] = {1, 2, 3, 4};
  add_every_kind<VertexIndex>(mesh);
  add_cell_kinds<CellIndex>(mesh);
  return mesh;
}

PointCloud cloud(std::size_t n) {
  PointCloud out;
  out.vertex_positions.data = test::positions(n);
  add_every_kind<VertexIndex>(out);
  return out;
}

// A copy of `attribute` holding its elements `rows`, in that order.
Attribute gathered(const Attribute& attribute, const std::vector<std::uint64_t>& rows) {
  std::optional<Attribute> out;
  visit_numeric(attribute.elem_type().value_type(),
                [&]<class V>(std::type_identity<V>) { out = test::gathered<V>(attribute, rows); });
  return std::move(*out);
}

// The direct numeric attributes of `map`, in order, with their elements `rows` (all when
// none); `face_vertex`: only those of 1 to 4 components, as the face-vertex field takes them.
AttributeMap numeric(const AttributeMap& map, const Rows& rows = std::nullopt, bool face_vertex = false) {
  AttributeMap out;
  for (const auto& e : map) {
    const ElemType type = e.attribute.elem_type();
    if (e.attribute.kind() != AttributeKind::Direct || type.value_type() == ValueType::SharedString) continue;
    if (face_vertex && (type.is_tensor() || type.component_count() > 4)) continue;
    std::vector<std::uint64_t> all(e.attribute.len());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    out.insert_new(e.name, gathered(e.attribute, rows ? *rows : all));
  }
  return out;
}

// ---- what the reference library is expected to read -------------------------------------

std::string vtk_type_name(ValueType v) {
  constexpr const char* kNames[] = {"UInt8", "Int8",   "UInt16", "Int16",   "UInt32",
                                    "Int32", "UInt64", "Int64",  "Float32", "Float64"};
  return kNames[static_cast<std::size_t>(v)];
}

template <class V>
std::string number(V v) {
  if constexpr (sizeof(V) == 1) {
    return fmt::format("{}", static_cast<int>(v));
  } else {
    return fmt::format("{}", v);
  }
}

std::string role_of(const std::string& name, ElemType type) {
  const bool is_float = type.value_type() == ValueType::F32 || type.value_type() == ValueType::F64;
  if (type.is_tensor()) return R"(, "roles": ["tensors"])";
  if (name == "N" && is_float && type.component_count() == 3) return R"(, "roles": ["normals"])";
  if (name == "uv" && is_float && (type.component_count() == 2 || type.component_count() == 3)) {
    return R"(, "roles": ["tcoords"])";
  }
  return "";
}

// The description of the arrays of `map` as written, attributes without a VTK form left out.
void describe_arrays(std::vector<std::string>& out, const AttributeMap& map) {
  for (const auto& e : map) {
    const ElemType type = e.attribute.elem_type();
    visit_numeric(type.value_type(), [&]<class V>(std::type_identity<V>) {
      const auto values = e.attribute.direct_values_flat<V>().value();
      std::vector<std::string> texts;
      for (const V v : values) texts.push_back(number(v));
      out.push_back(fmt::format(R"({{"name": "{}", "type": "{}", "components": {}, "tuples": {}, "values": [{}]{}}})",
                                e.name, vtk_type_name(type.value_type()), type.component_count(), e.attribute.len(),
                                fmt::join(texts, ", "), role_of(e.name, type)));
    });
  }
}

struct Described {
  std::string dataset_type;
  common::LargeVector<Position> points;
  std::vector<std::pair<int, std::vector<std::uint64_t>>> cells;
  const AttributeMap* point_data;
  AttributeMap cell_data;
};

std::string description(const Described& d) {
  std::vector<std::string> points, cells, point_arrays, cell_arrays;
  for (const auto& p : d.points) points.push_back(fmt::format("[{}, {}, {}]", p[0], p[1], p[2]));
  for (const auto& [type, ids] : d.cells) cells.push_back(fmt::format("[{}, [{}]]", type, fmt::join(ids, ", ")));
  describe_arrays(point_arrays, numeric(*d.point_data));
  describe_arrays(cell_arrays, d.cell_data);
  return fmt::format(
      R"({{"dataset_type": "{}", "num_points": {}, "points_type": "Float64", "points": [{}], "num_cells": {}, "cells": [{}], "point_data": [{}], "cell_data": [{}], "field_data": []}})",
      d.dataset_type, d.points.size(), fmt::join(points, ", "), d.cells.size(), fmt::join(cells, ", "),
      fmt::join(point_arrays, ", "), fmt::join(cell_arrays, ", "));
}

// The face-vertex arrays a legacy file carries in its cell data: one tuple per corner of the
// written cells.
void add_face_vertex_arrays(AttributeMap& cell_data, const AttributeMap& face_vertex,
                            const std::vector<std::uint64_t>& corners) {
  for (auto& e : numeric(face_vertex, corners, true).into_entries()) {
    cell_data.insert_new(e.name, std::move(e.attribute));
  }
}

// ---- writing and reading ----------------------------------------------------------------

// Writes `vtk` in the format the extension of `path` names; returns the failure's text.
std::optional<std::string> write_model(skelda::Vtk vtk, const fs::path& path) {
  auto exported = skelda::export_file(std::move(vtk), path);
  if (!exported) return exported.error().to_string();
  return std::nullopt;
}

// The reference library's description of `path` compared with `expected`: the comparison's
// report, empty when everything matches.
std::string reference_mismatch(const fs::path& path, const std::string& expected, const fs::path& dir) {
  const auto described = testsupport::reference_describe(path);
  if (described.status != 0) {
    return "describe.py failed (" + std::to_string(described.status) + "): " + described.err + described.out;
  }
  const fs::path reference = dir / (path.filename().string() + ".json");
  std::ofstream(reference, std::ios::binary) << described.out;
  const auto compared = testsupport::run_reference("compare.py", {"--problems", "-", reference.string()}, expected);
  if (compared.status == 0) return "";
  return compared.out + compared.err;
}

struct Case {
  const char* what;
  const char* file;  // name of the written file, by extension
  std::function<VtkResult()> convert;
  std::function<std::string()> described;                    // what the reference library reads
  std::function<std::string(const skelda::Vtk&)> read_back;  // the debug form of the mesh read back
  std::function<std::string()> expected_back;                // the debug form of the mesh expected back
};

template <class M>
std::string debug_of(const common::Result<M, MeshIoError>& r) {
  return r.ok() ? common::debug_string(r.value()) : "error: " + r.error().to_string();
}

std::string read_polymesh(const skelda::Vtk& vtk) { return debug_of(polymesh_from_vtk(vtk)); }
std::string read_cloud(const skelda::Vtk& vtk) { return debug_of(point_cloud_from_vtk(vtk)); }
std::string read_mesh(const skelda::Vtk& vtk) {
  const auto mesh = unstructured_mesh_from_vtk(vtk);
  return mesh ? common::debug_string(*mesh) : "none";
}

// The mixed-face mesh as read back: faces of 1 vertex and none are gone; poly data gives the
// polygons first, then the lines.
std::string mixed_faces_back(bool poly_data, bool with_face_vertex) {
  const PolyMesh original = mixed_faces();
  const std::vector<std::uint64_t> faces =
      poly_data ? std::vector<std::uint64_t>{3, 4, 2} : std::vector<std::uint64_t>{2, 3, 4};
  const std::vector<std::uint64_t> corners = poly_data ? std::vector<std::uint64_t>{3, 4, 5, 6, 7, 8, 9, 10, 1, 2}
                                                       : std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  PolyMesh mesh = poly_data ? test::poly(6, {3, 0, 1, 2, 5, 1, 3, 5, 4, 0, 2, 0, 5})
                            : test::poly(6, {2, 0, 5, 3, 0, 1, 2, 5, 1, 3, 5, 4, 0});
  mesh.vertex_attributes = numeric(original.vertex_attributes);
  mesh.face_attributes = numeric(original.face_attributes, faces);
  if (with_face_vertex) mesh.face_vertex_attributes = numeric(original.face_vertex_attributes, corners, true);
  return common::debug_string(mesh);
}

std::string mixed_faces_described(bool poly_data, bool with_face_vertex) {
  const PolyMesh mesh = mixed_faces();
  Described d{poly_data ? "vtkPolyData" : "vtkUnstructuredGrid",
              mesh.vertex_positions.data,
              {{1, {4}}, {3, {0, 5}}, {poly_data ? 5 : 7, {0, 1, 2}}, {7, {1, 3, 5, 4, 0}}},
              &mesh.vertex_attributes,
              numeric(mesh.face_attributes, std::vector<std::uint64_t>{1, 2, 3, 4})};
  if (with_face_vertex) {
    add_face_vertex_arrays(d.cell_data, mesh.face_vertex_attributes, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  }
  return description(d);
}

template <class M>
std::string cells_described(const M& mesh, std::vector<std::pair<int, std::vector<std::uint64_t>>> cells) {
  return description(Described{"vtkUnstructuredGrid", mesh.vertex_positions.data, std::move(cells),
                               &mesh.vertex_attributes, numeric(mesh.cell_attributes)});
}

// A mesh with the direct numeric vertex and cell attributes of `mesh`.
template <class M>
Mesh as_read_back(const M& mesh, std::vector<std::uint64_t> cell_offsets, std::vector<std::uint64_t> index_offsets,
                  std::vector<std::uint64_t> flat, std::vector<MeshCellType> types) {
  Mesh out;
  out.vertex_positions = mesh.vertex_positions;
  out.indices.clump_cell_offsets = std::move(cell_offsets);
  out.indices.clump_index_offsets = std::move(index_offsets);
  out.indices.flat_indices.assign(flat.begin(), flat.end());
  out.types = std::move(types);
  out.vertex_attributes = numeric(mesh.vertex_attributes);
  out.cell_attributes = numeric(mesh.cell_attributes);
  return out;
}

std::string cloud_described(std::size_t n, bool poly_data) {
  const PointCloud c = cloud(n);
  std::vector<std::pair<int, std::vector<std::uint64_t>>> cells;
  std::vector<std::uint64_t> all;
  for (std::uint64_t i = 0; i < n; ++i) {
    all.push_back(i);
    if (!poly_data) cells.push_back({1, {i}});
  }
  if (poly_data) cells.push_back({2, all});
  return description(Described{poly_data ? "vtkPolyData" : "vtkUnstructuredGrid",
                               c.vertex_positions.data,
                               std::move(cells),
                               &c.vertex_attributes,
                               {}});
}

std::string cloud_back(std::size_t n) {
  const PointCloud original = cloud(n);
  PointCloud out;
  out.vertex_positions = original.vertex_positions;
  out.vertex_attributes = numeric(original.vertex_attributes);
  return common::debug_string(out);
}

std::vector<Case> cases() {
  std::vector<Case> out;
  for (const bool legacy : {true, false}) {
    const char* poly_file = legacy ? "poly.vtk" : "poly.vtp";
    const char* grid_file = legacy ? "grid.vtk" : "grid.vtu";
    out.push_back({"polygon mesh as poly data", poly_file, [] { return polymesh_to_vtk(mixed_faces(), false); },
                   [legacy] { return mixed_faces_described(true, legacy); }, read_polymesh,
                   [legacy] { return mixed_faces_back(true, legacy); }});
    out.push_back({"polygon mesh as an unstructured grid", grid_file,
                   [] { return polymesh_to_vtk(mixed_faces(), true); },
                   [legacy] { return mixed_faces_described(false, legacy); }, read_polymesh,
                   [legacy] { return mixed_faces_back(false, legacy); }});
    out.push_back({"unstructured mesh", grid_file, [] { return unstructured_mesh_to_vtk(mixed_cells()); },
                   [] {
                     return cells_described(mixed_cells(), {{5, {0, 1, 2}}, {10, {1, 2, 3, 4}}, {5, {3, 4, 5}}});
                   },
                   read_mesh,
                   [] {
                     return common::debug_string(
                         as_read_back(mixed_cells(), {0, 1, 2, 3}, {0, 3, 7, 10}, {0, 1, 2, 1, 2, 3, 4, 3, 4, 5},
                                      {MeshCellType::Triangle, MeshCellType::Tetrahedron, MeshCellType::Triangle}));
                   }});
    out.push_back({"tetrahedral mesh", grid_file, [] { return tetmesh_to_vtk(two_tets()); },
                   [] {
                     return cells_described(two_tets(), {{10, {0, 1, 2, 3}}, {10, {1, 2, 3, 4}}});
                   },
                   read_mesh,
                   [] {
                     return common::debug_string(as_read_back(two_tets(), {0, 2}, {0, 8}, {0, 1, 2, 3, 1, 2, 3, 4},
                                                              {MeshCellType::Tetrahedron}));
                   }});
    out.push_back({"point cloud as poly data", poly_file, [] { return point_cloud_to_vtk(cloud(4), false); },
                   [] { return cloud_described(4, true); }, read_cloud, [] { return cloud_back(4); }});
    out.push_back({"point cloud as an unstructured grid", grid_file, [] { return point_cloud_to_vtk(cloud(4), true); },
                   [] { return cloud_described(4, false); }, read_cloud, [] { return cloud_back(4); }});
  }
  // The empty cloud as poly data: one vertex cell naming no point.
  for (const char* file : {"empty.vtk", "empty.vtp"}) {
    out.push_back({"empty point cloud as poly data", file, [] { return point_cloud_to_vtk(cloud(0), false); },
                   [] { return cloud_described(0, true); }, read_cloud, [] { return cloud_back(0); }});
  }
  return out;
}

TEST(ExportReference, WrittenMeshesReadAsExpected) {
  REQUIRE_REFERENCE_VTK();
  const testsupport::TempDir tmp;
  for (const auto& c : cases()) {
    SCOPED_TRACE(fmt::format("{} ({})", c.what, c.file));
    const fs::path path = tmp.path() / c.file;
    const auto failed = write_model(c.convert().value(), path);
    ASSERT_FALSE(failed) << *failed;
    EXPECT_EQ(reference_mismatch(path, c.described(), tmp.path()), "");
    const auto read = skelda::import_file(path);
    ASSERT_TRUE(read.ok()) << read.error().to_string();
    EXPECT_EQ(c.read_back(read.value()), c.expected_back());
  }
}

}  // namespace
}  // namespace polvane::io

void polvane::test::expect_added(const common::Result<Attribute*, AttributeError>& inserted, std::string_view name) {
  ASSERT_TRUE(inserted.ok()) << name;
}
