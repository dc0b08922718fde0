#pragma once
// GA_Primitive: one primitive of a detail, a view of its entry in the detail's primitive list.
// Polygons are GEO_PrimPoly objects (faces built with another type id GEO_Face objects) and
// tetrahedra GEO_PrimTetrahedron objects, so a cast by type id is sound.
//
// A primitive's vertices are a list of vertex offsets (getVertexList): one run of consecutive
// offsets as a block builder makes them, or any list once vertices are added, removed or
// reordered. Vertex i is the i-th of the list, whatever its offset.

#include <GA/GA_OffsetList.h>
#include <GA/GA_PrimitiveList.h>
#include <GA/GA_Types.h>

class GA_Primitive {
 public:
  GA_Primitive(const GA_Primitive&) = delete;
  GA_Primitive& operator=(const GA_Primitive&) = delete;

  GA_PrimitiveTypeId getTypeId() const { return static_cast<GA_PrimitiveTypeId>(list_->entries_[at()].type); }
  GA_Offset getMapOffset() const { return offset_; }
  GA_Index getMapIndex() const;
  GA_Detail& getDetail() const { return *list_->detail_; }

  GA_OffsetListRef getVertexList() const { return list_->vertexList(offset_); }
  GA_Size getVertexCount() const { return getVertexList().size(); }
  // The offset of vertex `i`; throws std::out_of_range unless 0 <= i < getVertexCount().
  GA_Offset getVertexOffset(GA_Size i) const;
  // The point of vertex `i` (GA_INVALID_OFFSET when it has none); same check.
  GA_Offset getPointOffset(GA_Size i) const;
  // Wires vertex `i` to a live point; throws std::out_of_range for a bad `i` or point.
  void setVertexPoint(GA_Size i, GA_Offset point);
  // Reverses the order of the vertices.
  void reverse();

 protected:
  GA_Primitive(const GA_PrimitiveList& list, GA_Offset offset) : list_(&list), offset_(offset) {}
  ~GA_Primitive() = default;

  std::size_t at() const { return static_cast<std::size_t>(offset_); }
  const GA_PrimitiveList& list() const { return *list_; }
  GA_PrimitiveList& mutableList() const { return const_cast<GA_PrimitiveList&>(*list_); }

 private:
  friend class GA_PrimitiveList;

  const GA_PrimitiveList* list_;
  GA_Offset offset_;
};
