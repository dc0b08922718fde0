#pragma once
// The load order of mesh kinds: what a load driver (and the vtkmodel commands that stand for
// one) makes of a model.

#include <cstdint>
#include <string_view>
#include <variant>

#include "common/src/result.hpp"
#include "mesh/src/io/vtk/import_piece.hpp"
#include "mesh/src/mesh/mesh_io_error.hpp"
#include "mesh/src/mesh/point_cloud.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/xml/model/to_model.hpp"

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
// (point_cloud_from_vtk); none when no kind fits. The load is a LoadPlan: the pieces are loaded
// once, through one chain, the kind is found by a look at their cells, and only that kind's
// conversion runs. A piece left out is named once (import.hpp); the attribute imports of the
// conversion may warn (import_attributes.hpp). Fails with MissingMeshData when no kind fits and a
// piece was left out (what it held might have fitted), and with the chain's error (a MeshIO
// error) when the load would open more piece files than it may. The model is taken: what the
// mesh keeps of it is moved, not copied, and each piece's record is freed once converted.
common::Result<LoadedMesh, MeshIoError> mesh_in_load_order(skelda::Vtk vtk, FirstAttempt first);

// The kinds of mesh a load makes.
enum class MeshKind : std::uint8_t { None, UnstructuredMesh, PolygonMesh, PointCloud };

// One load of a model into the first mesh kind of the load order, in three steps: the plan (the
// pieces loaded and the kind chosen by a look at their cells, warning of the pieces left out),
// the arrays that a model read cells first holds back decoded as far as the kind keeps them,
// then the one conversion.
class LoadPlan {
 public:
  // Fails as mesh_in_load_order fails.
  static common::Result<LoadPlan, MeshIoError> of(skelda::xml::CellsFirst model, FirstAttempt first);

  MeshKind kind() const { return kind_; }
  // Decodes the arrays the model and its piece files hold back that the kind keeps: none when it
  // makes no mesh; a point cloud's points and point data; every other kind's points, point data
  // and cell data. A piece file whose arrays fail is left out, and the kind is chosen again
  // without it. The arrays are then checked for the kind (LoadedPieces::check_arrays). Fails as
  // the reader fails for the model's own arrays, and as mesh_in_load_order fails.
  common::Result<void, ReadFailure> read_arrays();
  // The mesh, with the warning lines of the cells or points it leaves out or of the file that
  // makes none. The arrays must have been read.
  LoadedMesh make() &&;

 private:
  LoadPlan() = default;
  // The kind and the counts of the pieces kept; MissingMeshData when no kind fits and a piece
  // was left out.
  common::Result<void, MeshIoError> choose_kind();

  ModelPieces pieces_;
  FirstAttempt first_ = FirstAttempt::UnstructuredMesh;
  MeshKind kind_ = MeshKind::None;
  const char* label_ = nullptr;  // the data set that makes no mesh, for its warning
  std::uint64_t points_ = 0;     // the points and cells of the kept pieces, and the vertex cells
  std::uint64_t cells_ = 0;
  std::uint64_t vertex_cells_ = 0;
  std::uint64_t unnamed_points_ = 0;  // the points a point cloud leaves out
};
}  // namespace polvane::io
