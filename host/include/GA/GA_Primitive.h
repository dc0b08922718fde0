#pragma once
// GA_Primitive: one primitive of a detail, a view of its entry in the detail's primitive list.
// Polygons are GEO_PrimPoly objects (faces built with another type id GEO_Face objects) and
// tetrahedra GEO_PrimTetrahedron objects, so a cast by type id is sound.

#include <GA/GA_PrimitiveList.h>
#include <GA/GA_Types.h>

class GA_Primitive {
 public:
  GA_Primitive(const GA_Primitive&) = delete;
  GA_Primitive& operator=(const GA_Primitive&) = delete;

  GA_PrimitiveTypeId getTypeId() const { return static_cast<GA_PrimitiveTypeId>(list_->type_[at()]); }
  GA_Offset getMapOffset() const { return offset_; }
  GA_Detail& getDetail() const { return *list_->detail_; }

  GA_Size getVertexCount() const { return list_->vertex_count_[at()]; }
  // The offset of vertex `i`; throws std::out_of_range unless 0 <= i < getVertexCount().
  GA_Offset getVertexOffset(GA_Size i) const {
    if (i < 0 || i >= getVertexCount()) throwVertexOutOfRange(i);
    return list_->vertex_start_[at()] + i;
  }
  // The point of vertex `i` (GA_INVALID_OFFSET when it has none); same check.
  GA_Offset getPointOffset(GA_Size i) const {
    return list_->vertex_point_[static_cast<std::size_t>(getVertexOffset(i))];
  }

 protected:
  GA_Primitive(const GA_PrimitiveList& list, GA_Offset offset) : list_(&list), offset_(offset) {}
  ~GA_Primitive() = default;

  std::size_t at() const { return static_cast<std::size_t>(offset_); }
  const GA_PrimitiveList& list() const { return *list_; }
  GA_PrimitiveList& mutableList() const { return const_cast<GA_PrimitiveList&>(*list_); }

 private:
  friend class GA_PrimitiveList;
  [[noreturn]] void throwVertexOutOfRange(GA_Size i) const;

  const GA_PrimitiveList* list_;
  GA_Offset offset_;
};
