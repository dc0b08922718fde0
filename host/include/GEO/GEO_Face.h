#pragma once
// GEO_Face: a primitive whose vertices run in a line, open or closed.

#include <GA/GA_Primitive.h>
#include <GEO/GEO_PolyCounts.h>

class GA_Detail;

class GEO_Face : public GA_Primitive {
 public:
  bool isClosed() const { return list().closed_[at()] != 0; }
  void setClosed(bool closed) { mutableList().closed_[at()] = closed ? 1 : 0; }

  // Adds a vertex wired to the live point `point` at the end of the face, or before vertex
  // `where`; returns its offset (after the vertex offsets in use, so that the face's vertices
  // are no longer one run). Throws std::out_of_range for a bad point or `where`.
  GA_Offset appendVertex(GA_Offset point);
  GA_Offset insertVertex(GA_Offset point, GA_Size where);
  // Removes vertex `i` from the face and deletes it (its offset stays vacant). Throws
  // std::out_of_range for a bad `i`.
  void deleteVertex(GA_Size i);

 protected:
  using GA_Primitive::GA_Primitive;

  // Builds sizes.getNumPolygons() faces of type `type`, in run order, each taking the next
  // point numbers from `pointnumbers` (sizes.getNumVertices() of them). A point number p
  // wires its vertex to the point at offset `startpt` + p. The new vertices follow the
  // detail's vertex offsets in use, face after face, each face's one run, and the new faces its
  // primitive offsets. Returns the offset of the first new face (the next primitive offset when
  // none is built).
  //
  // `npoints` is the detail's point offset count the point numbers were made for. Everything
  // is checked before anything is built, so a refused call leaves the detail unchanged:
  // std::invalid_argument for a type that is not a face type (GA_PRIMTETRAHEDRON, or not
  // positive), a negative `startpt`, or an `npoints` beyond the detail's point offsets;
  // std::out_of_range for a point number p with p < 0, startpt + p >= npoints, or no live
  // point at startpt + p.
  static GA_Offset buildBlock(GA_PrimitiveTypeId type, GA_Detail* detail, GA_Offset startpt, GA_Size npoints,
                              const GEO_PolyCounts& sizes, const int* pointnumbers, bool closed = true);

 private:
  friend class GA_PrimitiveList;
};
