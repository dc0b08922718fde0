#pragma once
// Mesh-to-VTK conversion: each mesh kind as a Vtk with one inline piece, ready for the legacy
// and XML writers. Every model has version 0.1, big-endian byte order, no file path and the
// converter's title ("Unstructured Mesh", "Tetrahedral Mesh", "Polygonal Mesh", "Point
// Cloud"). Points are the vertex positions as F64; vertex attributes become point data and
// cell (face) attributes cell data, each through named_attribute_to_vtk in map order. The
// attributes without a VTK form (strings, and every attribute of the cell corners of an
// unstructured or tetrahedral mesh, of the face edges and of the tetrahedron faces) are left
// out, named in one warning line. Cell lists are written in the count-prefixed layout.
//
//   auto vtk = polymesh_to_vtk(mesh, /*as_unstructured_grid=*/false);
//   if (!vtk) ... vtk.error().to_string() ...
//
// The model's cell lists hold 32-bit counts and indices: a vertex index, a per-cell vertex
// count or a cell count above 4294967295 fails with CountOverflow. A mesh whose topology breaks
// its kind's invariants fails with InvalidMesh. A mesh given by const reference is only read;
// one given by rvalue gives the same model (or error) and is taken apart on the way: each of
// its arrays is freed once converted, its pages given back at once, so that the whole mesh and
// the whole model are never held together. It is left with unspecified contents.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "common/src/debug.hpp"
#include "common/src/result.hpp"
#include "mesh/src/mesh/point_cloud.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/tetmesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"
#include "vtk/src/model/vtk.hpp"

namespace polvane::io {

namespace mesh_to_vtk_error {
// What did not fit in 32 bits.
enum class Count : std::uint8_t { VertexIndex, CellVertexCount, CellCount };
inline void debug_fmt(common::DebugOut& o, Count c) {
  o.raw(c == Count::VertexIndex ? "VertexIndex" : c == Count::CellVertexCount ? "CellVertexCount" : "CellCount");
}

SKELDA_DEBUG_RECORD_STRUCT(CountOverflow, (Count, count), (std::uint64_t, value));
SKELDA_DEBUG_TUPLE_STRUCT(InvalidMesh, (std::string, detail));
}  // namespace mesh_to_vtk_error

struct MeshToVtkError : std::variant<mesh_to_vtk_error::CountOverflow, mesh_to_vtk_error::InvalidMesh> {
  using variant::variant;
  bool operator==(const MeshToVtkError&) const = default;
  // "Cannot convert the mesh to VTK: the vertex index 4294967296 does not fit in 32 bits",
  // "Cannot convert the mesh to VTK: clump 1 has no cells".
  std::string to_string() const;
};

using VtkResult = common::Result<skelda::Vtk, MeshToVtkError>;

// An unstructured grid of the clumps' cells in order: Tetra (10) for the cells of a
// Tetrahedron clump, Triangle (5) for the others. Invalid: offset lists of different lengths
// or empty, decreasing offsets, a clump without cells or with cells of no vertex, a clump
// whose index span is not a whole number of cells, index offsets past the flat list, fewer
// types than clumps.
VtkResult unstructured_mesh_to_vtk(const Mesh& mesh);
VtkResult unstructured_mesh_to_vtk(Mesh&& mesh);
// The same, `add_attributes` adding the mesh's attributes once its cells are converted: the pages
// of its indices are given back by then (the indices read as zeros but keep their count, as the
// positions keep theirs), so that the indices and the attributes are never held at once. What
// add_attributes throws goes through.
VtkResult unstructured_mesh_to_vtk(Mesh&& mesh, const std::function<void()>& add_attributes);

// An unstructured grid of one Tetra (10) cell per tetrahedron.
VtkResult tetmesh_to_vtk(const TetMesh& mesh);
VtkResult tetmesh_to_vtk(TetMesh&& mesh);

// A face of three or more vertices is a polygon, one of two vertices a line and one of a single
// vertex a vertex cell; a face without vertices has no VTK cell and is left out, with its face
// attributes (the reference library refuses polygons of fewer than three points).
// As poly data: the verts, lines and polys sections (polys always present, the other two
// when they hold a cell); as an unstructured grid: the faces in mesh order with the cell
// types Polygon (7), Line (3) and Vertex (1). Cell data follow the written cells (verts,
// lines, then polys in poly data), and end with the field "face_vertex_attributes" when a
// face-vertex attribute converts (face_vertex_attribute_to_field_array): one tuple per corner
// of the written cells, in their order. Invalid: empty or decreasing offsets, offsets past
// the indices, and, where faces are reordered or left out, a face or face-vertex attribute
// with fewer elements than its location.
VtkResult polymesh_to_vtk(const PolyMesh& mesh, bool as_unstructured_grid);
VtkResult polymesh_to_vtk(PolyMesh&& mesh, bool as_unstructured_grid);

// As poly data: one verts cell listing every vertex in order (a cloud without vertices gives
// one cell of no vertex). As an unstructured grid: one Vertex (1) cell per vertex, none for
// an empty cloud. No cell data.
VtkResult point_cloud_to_vtk(const PointCloud& cloud, bool as_unstructured_grid);
VtkResult point_cloud_to_vtk(PointCloud&& cloud, bool as_unstructured_grid);

}  // namespace polvane::io
