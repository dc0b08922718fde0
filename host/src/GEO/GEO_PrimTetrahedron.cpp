/*
 * Builds tetrahedra, either as a block over existing points or singly with optional new points.
 * Each has exactly four vertices, so the block form needs no size list and reads its point numbers
 * in groups of four.
 */
#include <GEO/GEO_PrimTetrahedron.h>

#include <stdexcept>
#include <string>

#include <GA/GA_Detail.h>

#include "../internal/SI_Records.h"
#include "../internal/UT_HostState.h"
#include "GEO_BlockBuild.h"

GA_Offset GEO_PrimTetrahedron::buildBlock(GA_Detail* detail, GA_Offset startpt, GA_Size npoints, GA_Size ntets,
                                          const int* pointnumbers) {
  const UT_HostCall call;
  GA_Size total = 0;
  // The product is checked for overflow because `total` bounds both the validation and the wiring
  // loop; 2 tetrahedra need 8 point numbers.
  if (ntets < 0 || __builtin_mul_overflow(ntets, GA_Size(4), &total)) {
    throw std::invalid_argument("GEO_PrimTetrahedron::buildBlock: bad tetrahedron count " + std::to_string(ntets));
  }
  GEOcheckBlockPoints("GEO_PrimTetrahedron::buildBlock", detail, startpt, npoints, pointnumbers, total);
  // Taken before the append, when the vertex count is still the offset of the first new vertex.
  // Tetrahedron t then owns vertices first_vertex + 4t to first_vertex + 4t + 3.
  const GA_Offset first_vertex = detail->getNumVertexOffsets();
  const GA_Offset first = detail->appendPrimitiveBlock(GA_PRIMTETRAHEDRON, ntets, 4, false);
  for (GA_Size i = 0; i < total; ++i) detail->setVertexPoint(first_vertex + i, startpt + pointnumbers[i]);
  // Recorded only once all points are wired; the runs stay empty because the size is always 4.
  SIrecordBlockBuild(detail, standin::BlockBuild{GA_PRIMTETRAHEDRON, first, ntets, {}});
  return first;
}

GEO_PrimTetrahedron* GEO_PrimTetrahedron::build(GA_Detail* detail, bool appendpoints) {
  if (!detail) throw std::invalid_argument("GEO_PrimTetrahedron::build: no detail");
  const GA_Offset primitive = detail->appendPrimitiveBlock(GA_PRIMTETRAHEDRON, 1, 4, false);
  // If false, the four vertices are left for the caller to wire.
  if (appendpoints) {
    const GA_OffsetListRef vertices = detail->getPrimitiveVertexList(primitive);
    const GA_Offset first_point = detail->appendPointBlock(4);
    for (GA_Size i = 0; i < 4; ++i) detail->setVertexPoint(vertices(i), first_point + i);
  }
  return static_cast<GEO_PrimTetrahedron*>(detail->getPrimitive(primitive));
}
