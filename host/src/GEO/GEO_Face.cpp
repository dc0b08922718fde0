#include <GEO/GEO_Face.h>

#include <limits>
#include <stdexcept>
#include <string>

#include <GA/GA_Detail.h>
#include <GEO/GEO_PrimPoly.h>

#include "GEO_BlockBuild.h"

GA_Offset GEO_Face::buildBlock(GA_PrimitiveTypeId type, GA_Detail* detail, GA_Offset startpt, GA_Size npoints,
                               const GEO_PolyCounts& sizes, const int* pointnumbers, bool closed) {
  if (type <= GA_PRIMNONE || type == GA_PRIMTETRAHEDRON) {
    throw std::invalid_argument("GEO_Face::buildBlock: " + std::to_string(type) + " is not a face type");
  }
  const GA_Size total = sizes.getNumVertices();
  GEOcheckBlockPoints("GEO_Face::buildBlock", detail, startpt, npoints, pointnumbers, total);

  const GA_Offset first = detail->getNumPrimitiveOffsets();
  // Each run is wired as soon as it is appended.
  for (const GA_PolyCounts::Run& run : sizes.runs()) {
    const GA_Offset vertex = detail->getNumVertexOffsets();
    detail->appendPrimitiveBlock(type, run.count, run.size, closed, true);
    const GA_Size n = static_cast<GA_Size>(run.count) * run.size;
    GEOsetBlockPoints(detail->getPrimitiveList().vertex_point_.data() + vertex, startpt, pointnumbers, n);
    pointnumbers += n;
  }

  detail->recordBlockBuild(GA_BlockBuild{type, first, sizes.getNumPolygons(), sizes.runs()});
  return first;
}

GEO_PrimPoly* GEO_PrimPoly::build(GA_Detail* detail, GA_Size npoints, bool open, bool appendpoints) {
  if (!detail) throw std::invalid_argument("GEO_PrimPoly::build: no detail");
  if (npoints < 0 || npoints > std::numeric_limits<int>::max()) {
    throw std::invalid_argument("GEO_PrimPoly::build: bad vertex count " + std::to_string(npoints));
  }
  const GA_Offset first_vertex = detail->getNumVertexOffsets();
  const GA_Offset primitive = detail->appendPrimitiveBlock(GA_PRIMPOLY, 1, npoints, !open);
  if (appendpoints) {
    const GA_Offset first_point = detail->appendPointBlock(npoints);
    for (GA_Size i = 0; i < npoints; ++i) detail->setVertexPoint(first_vertex + i, first_point + i);
  }
  return static_cast<GEO_PrimPoly*>(detail->getPrimitive(primitive));
}
