#pragma once
// vtkmodel mesh FILE: the mesh the plug-in's load makes of FILE, as one JSON object.

#include <ostream>
#include <string>
#include <string_view>

#include "common/src/result.hpp"
#include "mesh/src/io/vtk/load_order.hpp"
#include "vtk/src/model/vtk.hpp"

namespace vtkmodel {

// The help of the command, with the form of its output.
inline constexpr std::string_view kMeshCommandHelp =
    "vtkmodel mesh FILE\n"
    "  Reads FILE by its extension and converts it into the mesh a load makes of it: for\n"
    "  \".vtk\", \".vtu\" and \".pvtu\" an unstructured mesh of triangles and tetrahedra, else a\n"
    "  polygon mesh with at least one face, else a point cloud; for \".vtp\" and \".pvtp\" a\n"
    "  polygon mesh with at least one face, else a point cloud. Prints one JSON object:\n"
    "    {\"kind\": \"UnstructuredMesh\" | \"PolyMesh\" | \"PointCloud\" | \"None\",\n"
    "     \"vertex_positions\": [[x, y, z], ...],\n"
    "     \"cells\": [[\"Triangle\" | \"Tetrahedron\", [vertex, ...]], ...],   (unstructured mesh)\n"
    "     \"faces\": [[vertex, ...], ...],                                 (polygon mesh)\n"
    "     \"attributes\": {LOCATION: [{\"name\": NAME, \"type\": TYPE, \"values\": [ELEMENT, ...]}, ...]}}\n"
    "  LOCATION is vertex, cell and cell_vertex (unstructured mesh), vertex, face, face_vertex\n"
    "  and face_edge (polygon mesh) or vertex (point cloud), each attribute in the order the\n"
    "  map holds it. TYPE is the element type: \"f32\", \"[i16; 3]\" (a tuple of 3),\n"
    "  \"[[f64; 3]; 3]\" (a 3x3 tensor) or \"SharedString\". ELEMENT is a number, an array of\n"
    "  numbers (a tuple), an array of 3 rows of 3 numbers (a tensor) or a string, in element\n"
    "  order. \"None\" (nothing else) when no kind fits the data set. Import warnings go to\n"
    "  standard error; a file that cannot be read, or whose pieces are left out so that no\n"
    "  kind fits, gives its error there and exit status 1.\n";

// The mesh of a file: none, or one of the three kinds.
using LoadedMesh = polvane::io::LoadedMesh;

// Reads the model of `path` by its extension.
common::Result<skelda::Vtk, skelda::VtkError> load_model(const std::string& path);

// The mesh a load of the file `path` makes of its model `vtk`: polvane::io::mesh_in_load_order
// with the first attempt of the file's extension.
common::Result<LoadedMesh, polvane::MeshIoError> mesh_of_file(const skelda::Vtk& vtk, const std::string& path);

// Writes `mesh` as the JSON object of kMeshCommandHelp.
void write_mesh_json(const LoadedMesh& mesh, std::ostream& out);

// Runs the command on `path`: 0 on success, 1 when the file cannot be read, when the load
// fails or when the output fails.
int run_mesh_command(const std::string& path);

}  // namespace vtkmodel
