#pragma once
// vtkmodel remesh IN OUT: the load and save of the plug-in without the host in between. IN is
// read into a mesh exactly as `vtkmodel mesh` does; the mesh is converted with the converter
// of its kind and written to OUT by its extension, in the encodings of the save road.

#include <ostream>
#include <string>
#include <string_view>

#include "common/src/result.hpp"
#include "mesh_command.hpp"
#include "vtk/src/model/vtk.hpp"

namespace vtkmodel {

inline constexpr std::string_view kRemeshCommandHelp =
    "vtkmodel remesh IN OUT\n"
    "  Reads IN into a mesh as \"vtkmodel mesh\" does and writes that mesh to OUT: an\n"
    "  unstructured mesh as an unstructured grid; a polygon mesh or a point cloud as an\n"
    "  unstructured grid when OUT ends in \".vtu\", as poly data otherwise; no mesh as an empty\n"
    "  point cloud. OUT's extension chooses the format: \".vtk\" binary legacy, \".vtu\" and\n"
    "  \".vtp\" XML with inline binary arrays. Failures go to standard error, exit status 1,\n"
    "  and write nothing.\n";

// The model of `mesh` as the save road writes it to a file with extension `extension`
// (without its dot). The error is the conversion's text.
common::Result<skelda::Vtk, std::string> remesh_model(const LoadedMesh& mesh, std::string_view extension);

// Converts `mesh` and writes it to `out_path`: 0 on success, 1 with the error's text on `err`.
int run_remesh_command(const LoadedMesh& mesh, const std::string& out_path, std::ostream& err);

// The whole command: loads `in` with load_model and mesh_of_file, then run_remesh_command; a
// load that fails writes nothing.
int remesh_command(const std::string& in, const std::string& out, std::ostream& err);

}  // namespace vtkmodel
