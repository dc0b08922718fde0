#pragma once
// GEO_PrimPoly: a polygon (type GA_PRIMPOLY), open or closed, of any vertex count.

#include <GEO/GEO_Face.h>

class GEO_PrimPoly : public GEO_Face {
 public:
  // Appends one polygon of `npoints` vertices. With `appendpoints` each vertex gets a new
  // point (at the origin), in order; otherwise the vertices have no point until
  // GA_Detail::setVertexPoint wires them. Throws std::invalid_argument for a negative or too
  // large `npoints`.
  static GEO_PrimPoly* build(GA_Detail* detail, GA_Size npoints, bool open = false, bool appendpoints = true);

  // Builds a block of polygons of the sizes `polygonsizes` over the point numbers
  // `polygonpointnumbers`, as GEO_Face::buildBlock builds faces of type GA_PRIMPOLY.
  static GA_Offset buildBlock(GA_Detail* detail, GA_Offset startpt, GA_Size npoints, const GEO_PolyCounts& polygonsizes,
                              const int* polygonpointnumbers, bool closed = true) {
    return GEO_Face::buildBlock(GA_PRIMPOLY, detail, startpt, npoints, polygonsizes, polygonpointnumbers, closed);
  }

 private:
  friend class GA_PrimitiveList;
  using GEO_Face::GEO_Face;
};
