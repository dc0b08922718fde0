#include "polvane/io/vtk/load_order.hpp"

#include "polvane/io/vtk/import.hpp"

namespace polvane::io {

FirstAttempt first_attempt_for_extension(std::string_view extension) {
  return extension == "vtp" || extension == "pvtp" ? FirstAttempt::PolygonMesh : FirstAttempt::UnstructuredMesh;
}

LoadedMesh mesh_in_load_order(const skelda::Vtk& vtk, FirstAttempt first) {
  if (first == FirstAttempt::UnstructuredMesh) {
    if (auto mesh = unstructured_mesh_from_vtk(vtk)) return std::move(*mesh);
  }
  if (auto poly = polymesh_from_vtk(vtk); poly && poly->num_faces() > 0) return std::move(poly).value();
  if (auto cloud = point_cloud_from_vtk(vtk)) return std::move(cloud).value();
  return std::monostate{};
}

}  // namespace polvane::io
