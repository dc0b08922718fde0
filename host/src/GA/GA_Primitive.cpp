/*
 * A primitive knows its offset and asks its detail or list for the rest. Access by vertex position
 * goes through getVertexOffset, whose range check therefore also covers getPointOffset and
 * setVertexPoint.
 */
#include <GA/GA_Primitive.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include <GA/GA_Detail.h>

GA_Index GA_Primitive::getMapIndex() const { return getDetail().primitiveIndex(offset_); }

GA_Offset GA_Primitive::getVertexOffset(GA_Size i) const {
  const GA_OffsetListRef list = getVertexList();
  if (i < 0 || i >= list.size()) {
    throw std::out_of_range("GA_Primitive " + std::to_string(offset_) + ": vertex " + std::to_string(i) +
                            " outside its " + std::to_string(list.size()) + " vertices");
  }
  return list(i);
}

GA_Offset GA_Primitive::getPointOffset(GA_Size i) const { return getDetail().vertexPoint(getVertexOffset(i)); }

void GA_Primitive::setVertexPoint(GA_Size i, GA_Offset point) {
  if (point == GA_INVALID_OFFSET) throw std::out_of_range("GA_Primitive::setVertexPoint: no point");
  getDetail().setVertexPoint(getVertexOffset(i), point);
}

void GA_Primitive::reverse() {
  // A run of consecutive offsets cannot describe a descending order, so the primitive switches to
  // an explicit list. Vertices {6, 7, 8} become {8, 7, 6}, each keeping its point.
  std::vector<GA_Offset>& list = mutableList().listedVertices(offset_);
  std::reverse(list.begin(), list.end());
}
