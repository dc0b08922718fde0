/*
 * Logs each host call in the detail's calls before any other work, so a build that then throws
 * still leaves its entry. The add functions then hand the mesh to a shared walk, which appends one
 * text line per attribute to the detail, and report Ok. The builds take the detail as const and
 * can still log because its call list is mutable.
 */
#include "fake_host.hpp"

#include <utility>

#include <fmt/format.h>

#include <stdexcept>

namespace bridge::host {

namespace {

// Reads every attribute of one location: has_next before each next, as the host side does.
template <class Handle>
void walk(GU_Detail& detail, const Handle& mesh, std::initializer_list<AttribLocation> locations) {
  // The order of the list is the order of the recorded lines, so a caller that reorders its
  // locations changes what a test reads back.
  for (const AttribLocation location : locations) {
    AttribIter iter = mesh.attrib_iter(location);
    while (iter.has_next()) {
      const Attribute attribute = iter.next();
      std::uint64_t tuple_size = 0;
      switch (attribute.data_type()) {
        case DataType::I8: tuple_size = attribute.get_data_i8().tuple_size; break;
        case DataType::I32: tuple_size = attribute.get_data_i32().tuple_size; break;
        case DataType::I64: tuple_size = attribute.get_data_i64().tuple_size; break;
        case DataType::F32: tuple_size = attribute.get_data_f32().tuple_size; break;
        case DataType::F64: tuple_size = attribute.get_data_f64().tuple_size; break;
        case DataType::STR: tuple_size = attribute.get_data_str().tuple_size(); break;
        // This continues the while loop, not just the switch, so an attribute of another type
        // leaves no line at all.
        default: continue;
      }
      detail.attributes.push_back(fmt::format("{} {} {} {}", common::debug_string(location), attribute.name(),
                                              common::debug_string(attribute.data_type()), tuple_size));
    }
  }
}

void fail_if_asked(const GU_Detail& detail) {
  if (detail.failure == GU_Detail::Failure::StdException) throw std::runtime_error(detail.message);
  // An int is no std::exception, so only a handler such as catch (...) stops it.
  if (detail.failure == GU_Detail::Failure::Other) throw 42;
}

}  // namespace

AddResult add_pointcloud(GU_Detail& detail, const PointCloud& mesh) {
  detail.calls.push_back({"add_pointcloud", &mesh});
  walk(detail, mesh, {AttribLocation::VERTEX});
  return common::Ok;
}
AddResult add_polymesh(GU_Detail& detail, const PolyMesh& mesh) {
  detail.calls.push_back({"add_polymesh", &mesh});
  walk(detail, mesh, {AttribLocation::FACE, AttribLocation::FACEVERTEX, AttribLocation::VERTEX});
  return common::Ok;
}
AddResult add_tetmesh(GU_Detail& detail, const TetMesh& mesh) {
  // The address is kept to tell which mesh was lent; it says nothing of the mesh's lifetime.
  detail.calls.push_back({"add_tetmesh", &mesh});
  walk(detail, mesh, {AttribLocation::VERTEX, AttribLocation::CELL, AttribLocation::CELLVERTEX});
  return common::Ok;
}
AddResult add_unstructured_mesh(GU_Detail& detail, const UnstructuredMesh& mesh) {
  detail.calls.push_back({"add_unstructured_mesh", &mesh});
  walk(detail, mesh, {AttribLocation::CELL, AttribLocation::CELLVERTEX, AttribLocation::VERTEX});
  return common::Ok;
}
// Nothing is moved out of the mesh, and the log shows the same entry as for a lent one.
AddResult add_polymesh(GU_Detail& detail, PolyMesh&& mesh) { return add_polymesh(detail, std::as_const(mesh)); }
AddResult add_unstructured_mesh(GU_Detail& detail, UnstructuredMesh&& mesh) {
  return add_unstructured_mesh(detail, std::as_const(mesh));
}
// Attributes are not walked here, so only the call is recorded.
void update_points(GU_Detail& detail, const PointCloud& mesh) { detail.calls.push_back({"update_points", &mesh}); }

PointCloud build_pointcloud(const GU_Detail& detail) {
  detail.calls.push_back({"build_pointcloud", nullptr});
  fail_if_asked(detail);
  return make_pointcloud(detail.coords);
}
PolyMesh build_polymesh(const GU_Detail& detail) {
  detail.calls.push_back({"build_polymesh", nullptr});
  fail_if_asked(detail);
  return make_polymesh(detail.coords, detail.polygons);
}
TetMesh build_tetmesh(const GU_Detail& detail) {
  detail.calls.push_back({"build_tetmesh", nullptr});
  fail_if_asked(detail);
  // The tets carry no counts: 0 1 2 3 is one tetrahedron, while a triangle in polygons is 3 0 1 2.
  return make_tetmesh(detail.coords, detail.tets);
}
UnstructuredMesh build_unstructured_mesh(const GU_Detail& detail) {
  detail.calls.push_back({"build_unstructured_mesh", nullptr});
  fail_if_asked(detail);
  return make_unstructured_mesh(detail.coords, detail.polygons, detail.cell_types);
}

}  // namespace bridge::host
