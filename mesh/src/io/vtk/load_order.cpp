#include "polvane/io/vtk/load_order.hpp"

#include "polvane/io/vtk/import.hpp"
#include "polvane/io/vtk/import_piece.hpp"

namespace polvane::io {

FirstAttempt first_attempt_for_extension(std::string_view extension) {
  return extension == "vtp" || extension == "pvtp" ? FirstAttempt::PolygonMesh : FirstAttempt::UnstructuredMesh;
}

common::Result<LoadedMesh, MeshIoError> mesh_in_load_order(const skelda::Vtk& vtk, FirstAttempt first) {
  auto pieces = TRY(load_model_pieces(vtk));
  if (first == FirstAttempt::UnstructuredMesh) {
    if (auto mesh = unstructured_mesh_from_pieces(pieces)) return LoadedMesh(std::move(*mesh));
  }
  if (auto poly = polymesh_from_pieces(pieces); poly && poly->num_faces() > 0) return LoadedMesh(std::move(poly).value());
  if (auto cloud = point_cloud_from_pieces(pieces)) return LoadedMesh(std::move(cloud).value());
  if (any_left_out(pieces)) return common::Err{MeshIoError(mesh_io_error::MissingMeshData{})};
  return LoadedMesh();
}

}  // namespace polvane::io
