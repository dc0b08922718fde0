#pragma once
// The VTK-to-mesh conversions: a model of the unstructured-grid or poly-data kind becomes one
// mesh, its pieces converted in order and joined, their point and cell data imported as
// attributes (import_attributes.hpp). Each reads the model and never changes it. A load makes
// the first of them that fits, found by a look at the cells (LoadPlan, load_order.hpp):
// unstructured_mesh_from_vtk (not for ".vtp"), then polymesh_from_vtk when its mesh has a face,
// then point_cloud_from_vtk.
//
// Each call is one load: the pieces kept in other files are read through one chain, so that
// it opens at most skelda::kMaxPieceFiles files in all; beyond that the conversion fails (the
// chain's error as a MeshIO error; none for unstructured_mesh_from_vtk). A piece that cannot
// be loaded, whose points are Bit values, whose cell lists do not hold together (a list that
// does not add up, offsets that fall back or run past the connectivity, fewer cell types than
// cells), or whose faces or kept cells name a point it does not have, is left out with one
// warning line through common::warn (kPieceWarning in import_piece.hpp: the piece's number,
// its file when it names one, and why; for a missing point, the cell and the first index that
// names none); the other pieces still convert. A data set whose every piece is left out makes
// no mesh.

#include <optional>

#include "common/src/result.hpp"
#include "mesh/src/mesh/mesh_io_error.hpp"
#include "mesh/src/mesh/point_cloud.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"
#include "vtk/src/model/vtk.hpp"

namespace polvane::io {

// The points that vertex cells name, with the point data as vertex attributes (no cell data).
// Unstructured grids: the points of Vertex cells of one point and of PolyVertex cells, in cell
// order (a piece whose cells are all of other kinds is skipped). Poly data: the points of the
// verts section, or every point when the piece has none. Fails with UnsupportedDataFormat for
// other data sets, with MeshTypeMismatch for an unstructured grid that gives no point, and
// with MissingMeshData for poly data whose every piece is left out.
common::Result<PointCloud, MeshIoError> point_cloud_from_vtk(const skelda::Vtk& vtk);

// Polygons with the point data as vertex attributes, the cell data as face attributes and the
// cell-data field "face_vertex_attributes" as face-vertex attributes.
// Unstructured grids: lines of 2 points, triangles of 3, quads of 4 and polygons of any size
// become one face each, poly-lines one face per segment; other cells are dropped (a piece with
// dropped cells and no face is skipped). Poly data: every cell of the polys and then the strips
// section becomes one face, then every line one face per segment. Cell data follow VTK's cell
// numbering (verts, lines, polys, strips), the face-vertex field the corners of those cells in
// that order. Fails with UnsupportedDataFormat for other data sets, with MeshTypeMismatch for
// an unstructured grid that gives no face, and with MissingMeshData for poly data whose every
// piece is left out.
common::Result<PolyMesh, MeshIoError> polymesh_from_vtk(const skelda::Vtk& vtk);

// Triangles (cells of type Triangle with 3 points) and tetrahedra (Tetra with 4), in clumps of
// consecutive cells of one kind, with the point data as vertex attributes and the cell data of
// the kept cells as cell attributes. Pieces append their clumps without fusing them. None for
// another data set, when no piece keeps a cell, or when the load fails.
std::optional<Mesh> unstructured_mesh_from_vtk(const skelda::Vtk& vtk);

}  // namespace polvane::io
