#pragma once
// Adding a detail's attributes to the mesh a save built from it: the public primitive, point
// and vertex attributes, each gathered for the elements the mesh holds. Numbers go by storage:
// boolean and 8-bit integers as i8, 32- and 64-bit integers and floats as such; unsigned 8-bit,
// 16-bit integer and 16-bit float attributes are not exported as numbers. An attribute with
// strings goes as strings. Private attributes, groups, the detail's own attributes and the
// positions ("P", which travel as the mesh's coordinates) are never exported.

#include "bridge/src/lib/bridge.hpp"
#include "bridge/src/mesh/elements.hpp"

class GA_Detail;

namespace bridge::host {

// The point attributes, on every point in index order: the mesh keeps every point.
void export_point_attributes(const GA_Detail& detail, PointCloud& mesh, const ElementRuns& points);

// The primitive attributes on the kept primitives, then the point attributes on every point,
// then the vertex attributes on the kept primitives' vertices.
void export_polymesh_attributes(const GA_Detail& detail, PolyMesh& mesh, const ElementRuns& points,
                                const KeptPrimitives& kept);
void export_tetmesh_attributes(const GA_Detail& detail, TetMesh& mesh, const ElementRuns& points,
                               const KeptPrimitives& kept);
void export_unstructured_mesh_attributes(const GA_Detail& detail, UnstructuredMesh& mesh, const ElementRuns& points,
                                         const KeptPrimitives& kept);

}  // namespace bridge::host
