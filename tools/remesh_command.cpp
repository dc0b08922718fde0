/*
 * Converts a loaded mesh back into a VTK model and writes it to a file. remesh_command reads the
 * input with the load_model and mesh_of_file of the mesh command and hands the result to
 * run_remesh_command. That one finishes the conversion in remesh_model before export_file is given
 * the output path, so a failed conversion writes no file.
 */
#include "remesh_command.hpp"

#include <type_traits>
#include <utility>
#include <variant>

#include "mesh/src/io/vtk/mesh_to_vtk.hpp"
#include "vtk/src/load/import.hpp"
#include "vtk/src/save/export.hpp"

namespace vtkmodel {

namespace {

std::string extension_text(const std::string& path) { return skelda::path_extension(path).value_or(""); }

}  // namespace

common::Result<skelda::Vtk, std::string> remesh_model(const LoadedMesh& mesh, std::string_view extension) {
  // Only the exact text "vtu" sets this; any other extension, or none, gives poly data for polygon
  // meshes and point clouds. An unstructured mesh does not look at it.
  const bool as_unstructured_grid = extension == "vtu";
  auto converted = std::visit(
      [&](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, polvane::Mesh>) {
          return polvane::io::unstructured_mesh_to_vtk(m);
        } else if constexpr (std::is_same_v<M, polvane::PolyMesh>) {
          return polvane::io::polymesh_to_vtk(m, as_unstructured_grid);
        } else if constexpr (std::is_same_v<M, polvane::PointCloud>) {
          return polvane::io::point_cloud_to_vtk(m, as_unstructured_grid);
        } else {
          // Nothing loaded: a save of the empty geometry falls back on an empty point cloud.
          return polvane::io::point_cloud_to_vtk(polvane::PointCloud{}, as_unstructured_grid);
        }
      },
      mesh);
  if (!converted) return common::Err{converted.error().to_string()};
  return std::move(converted).value();
}

int run_remesh_command(const LoadedMesh& mesh, const std::string& out_path, std::ostream& err) {
  auto vtk = remesh_model(mesh, extension_text(out_path));
  if (!vtk) {
    err << vtk.error() << '\n';
    return 1;
  }
  // The model is moved into the export, so `vtk` must not be used after this.
  auto written = skelda::export_file(std::move(vtk).value(), out_path);
  if (!written) {
    err << written.error().to_string() << '\n';
    return 1;
  }
  return 0;
}

int remesh_command(const std::string& in, const std::string& out, std::ostream& err) {
  auto vtk = load_model(in);
  if (!vtk) {
    err << vtk.error().to_string() << '\n';
    return 1;
  }
  const auto mesh = mesh_of_file(vtk.value(), in);
  if (!mesh) {
    err << mesh.error().to_string() << '\n';
    return 1;
  }
  return run_remesh_command(mesh.value(), out, err);
}

}  // namespace vtkmodel
