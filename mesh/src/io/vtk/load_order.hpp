#pragma once
// The load order of mesh kinds: what a load driver (and the vtkmodel commands that stand for
// one) makes of a model.

#include <cstdint>
#include <string_view>
#include <variant>

#include "common/result.hpp"
#include "polvane/mesh/mesh_io_error.hpp"
#include "polvane/mesh/point_cloud.hpp"
#include "polvane/mesh/polymesh.hpp"
#include "polvane/mesh/unstructured_mesh.hpp"
#include "skelda/model/vtk.hpp"

namespace polvane::io {

// The mesh a load makes: none, or one of the three kinds, in this order.
using LoadedMesh = std::variant<std::monostate, Mesh, PolyMesh, PointCloud>;

// The kind a load tries first. Poly-data loads (".vtp", ".pvtp") start at the polygon mesh.
enum class FirstAttempt : std::uint8_t { UnstructuredMesh, PolygonMesh };

// The first attempt of a load of a file with extension `extension` (without its dot).
FirstAttempt first_attempt_for_extension(std::string_view extension);

// The first of these that `vtk` converts into: an unstructured mesh of triangles and
// tetrahedra (unstructured_mesh_from_vtk; tried only when `first` is UnstructuredMesh), a
// polygon mesh with at least one face (polymesh_from_vtk), a point cloud
// (point_cloud_from_vtk); none when no kind fits. The attempts are one load: the pieces are
// loaded once, through one chain, and a piece left out is named once (import.hpp). The errors
// of the attempts are dropped; the attribute imports of each attempt may warn
// (import_attributes.hpp). Fails with MissingMeshData when no kind fits and a piece was left
// out (what it held might have fitted), and with the chain's error (a MeshIO error) when the
// load would open more piece files than it may. The model is taken: what the mesh keeps of it is
// moved, not copied, where no later attempt reads it again.
common::Result<LoadedMesh, MeshIoError> mesh_in_load_order(skelda::Vtk vtk, FirstAttempt first);

}  // namespace polvane::io
