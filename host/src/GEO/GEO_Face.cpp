/*
 * Builds faces in bulk or one at a time and edits the vertices of a face. Bulk building validates
 * everything, appends primitives run by run, wires their points and then records the build. Edits
 * work on the explicit list from listedVertices, because an inserted or removed vertex breaks the
 * consecutive run a face starts with.
 */
#include <GEO/GEO_Face.h>

#include <limits>
#include <stdexcept>
#include <string>

#include <GA/GA_Detail.h>
#include <GEO/GEO_PrimPoly.h>

#include "../internal/SI_Records.h"
#include "../internal/UT_HostState.h"
#include "GEO_BlockBuild.h"

GA_Offset GEO_Face::buildBlock(GA_PrimitiveTypeId type, GA_Detail* detail, GA_Offset startpt, GA_Size npoints,
                               const GEO_PolyCounts& sizes, const int* pointnumbers, bool closed) {
  const UT_HostCall call;
  // Every id above GA_PRIMNONE except the tetrahedron counts as a face here, not only GA_PRIMPOLY.
  if (type <= GA_PRIMNONE || type == GA_PRIMTETRAHEDRON) {
    throw std::invalid_argument("GEO_Face::buildBlock: " + std::to_string(type) + " is not a face type");
  }
  GEOcheckBlockPoints("GEO_Face::buildBlock", detail, startpt, npoints, pointnumbers, sizes.getNumVertices());
  // Read before anything is appended, so it is the offset of the first new primitive.
  const GA_Offset first = detail->getNumPrimitiveOffsets();
  for (const GA_PolyCounts::Run& run : sizes.runs()) {
    // The vertex count before the append is where this run's vertices begin. Two triangles
    // followed by one quad consume 6 point numbers, then 4, with pointnumbers advanced past each
    // run.
    const GA_Offset vertex = detail->getNumVertexOffsets();
    detail->appendPrimitiveBlock(type, run.count, run.size, closed);
    const GA_Size n = static_cast<GA_Size>(run.count) * run.size;
    for (GA_Size i = 0; i < n; ++i) detail->setVertexPoint(vertex + i, startpt + pointnumbers[i]);
    pointnumbers += n;
  }
  SIrecordBlockBuild(detail, standin::BlockBuild{type, first, sizes.getNumPolygons(), sizes.runs()});
  return first;
}

GA_Offset GEO_Face::insertVertex(GA_Offset point, GA_Size where) {
  std::vector<GA_Offset>& vertices = mutableList().listedVertices(getMapOffset());
  // A position equal to the vertex count is allowed and appends. Both checks precede appendVertex,
  // so a bad argument leaves no vertex behind that belongs to no list.
  if (where < 0 || where > static_cast<GA_Size>(vertices.size())) {
    throw std::out_of_range("GEO_Face::insertVertex: position " + std::to_string(where) + " outside the face");
  }
  if (!getDetail().getPointMap().isOffsetActive(point)) {
    throw std::out_of_range("GEO_Face::insertVertex: no live point at offset " + std::to_string(point));
  }
  const GA_Offset vertex = getDetail().appendVertex(getMapOffset(), point);
  // The map may have grown: the list is looked up again.
  std::vector<GA_Offset>& list = mutableList().listedVertices(getMapOffset());
  // The new vertex's offset comes from the detail, and its place in the face comes only from this
  // list: inserting vertex 9 at position 1 of {4, 5, 6} gives {4, 9, 5, 6}.
  list.insert(list.begin() + where, vertex);
  return vertex;
}

GA_Offset GEO_Face::appendVertex(GA_Offset point) { return insertVertex(point, getVertexCount()); }

void GEO_Face::deleteVertex(GA_Size i) {
  // Fetched first because it range checks i before the list is touched, and because the offset is
  // gone from the list after the erase.
  const GA_Offset vertex = getVertexOffset(i);
  std::vector<GA_Offset>& list = mutableList().listedVertices(getMapOffset());
  list.erase(list.begin() + i);
  getDetail().destroyVertex(vertex);
}

GEO_PrimPoly* GEO_PrimPoly::build(GA_Detail* detail, GA_Size npoints, bool open, bool appendpoints) {
  if (!detail) throw std::invalid_argument("GEO_PrimPoly::build: no detail");
  if (npoints < 0 || npoints > std::numeric_limits<int>::max()) {
    throw std::invalid_argument("GEO_PrimPoly::build: bad vertex count " + std::to_string(npoints));
  }
  const GA_Offset primitive = detail->appendPrimitiveBlock(GA_PRIMPOLY, 1, npoints, !open);
  // Without appendpoints no vertex is wired here, and the caller has to set the points. With it,
  // vertex i gets the i-th point of a new block.
  if (appendpoints) {
    const GA_OffsetListRef vertices = detail->getPrimitiveVertexList(primitive);
    const GA_Offset first_point = detail->appendPointBlock(npoints);
    for (GA_Size i = 0; i < npoints; ++i) detail->setVertexPoint(vertices(i), first_point + i);
  }
  // The cast relies on GA_PrimitiveList constructing a GEO_PrimPoly for type GA_PRIMPOLY.
  return static_cast<GEO_PrimPoly*>(detail->getPrimitive(primitive));
}
