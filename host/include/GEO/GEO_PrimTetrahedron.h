#pragma once
// GEO_PrimTetrahedron: a tetrahedron (type GA_PRIMTETRAHEDRON) of four vertices.

#include <GA/GA_Primitive.h>

class GA_Detail;

class GEO_PrimTetrahedron : public GA_Primitive {
 public:
  // Appends one tetrahedron; with `appendpoints` its vertices get four new points (at the
  // origin), otherwise they have no point until GA_Detail::setVertexPoint wires them.
  static GEO_PrimTetrahedron* build(GA_Detail* detail, bool appendpoints = true);

  // Builds `ntets` tetrahedra, tetrahedron t wiring its vertices 0 to 3 to the points at
  // `startpt` plus point numbers 4t to 4t + 3. Vertices and primitives follow the offsets in
  // use, as for GEO_PrimPoly::buildBlock, with the same checks before anything is built
  // (std::invalid_argument also for a negative `ntets`). Returns the first new primitive's
  // offset (the next primitive offset when `ntets` is 0).
  static GA_Offset buildBlock(GA_Detail* detail, GA_Offset startpt, GA_Size npoints, GA_Size ntets,
                              const int* pointnumbers);

 private:
  friend class GA_PrimitiveList;
  using GA_Primitive::GA_Primitive;
};
