// The variant's mesh to the add function of its kind, and the failure text of a build.

#include <utility>
#include <variant>

#include "bridge/src/mesh/call_layer.hpp"
#include "bridge/src/mesh/host.hpp"
#include "common/src/utf8.hpp"

namespace bridge::host {

// Picks the add function by overload. NoMesh succeeds and leaves the detail untouched. The cast
// hands std::visit the plain variant that MeshVariant derives from.
AddResult add_to_detail(GU_Detail& detail, const MeshVariant& mesh) {
  struct Add {
    GU_Detail& detail;
    AddResult operator()(const TetMesh& m) const { return add_tetmesh(detail, m); }
    AddResult operator()(const PolyMesh& m) const { return add_polymesh(detail, m); }
    AddResult operator()(const PointCloud& m) const { return add_pointcloud(detail, m); }
    AddResult operator()(const UnstructuredMesh& m) const { return add_unstructured_mesh(detail, m); }
    AddResult operator()(const NoMesh&) const { return common::Ok; }
  };
  return std::visit(Add{detail}, static_cast<const MeshVariant::variant&>(mesh));
}

// Takes the mesh by value so that unstructured and polygon meshes can be moved into their add
// functions. The other kinds go on by const reference.
AddResult give_to_detail(GU_Detail& detail, MeshVariant mesh) {
  if (auto* unstructured = std::get_if<UnstructuredMesh>(&mesh)) {
    return add_unstructured_mesh(detail, std::move(*unstructured));
  }
  if (auto* poly = std::get_if<PolyMesh>(&mesh)) return add_polymesh(detail, std::move(*poly));
  return add_to_detail(detail, mesh);
}

// what() may hold bytes that are not UTF-8, so the message passes through lossy_utf8 first.
BuildError build_error(const std::exception_ptr& error) { return BuildError{common::lossy_utf8(exception_message(error))}; }

}  // namespace bridge::host
