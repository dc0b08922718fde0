#include <GA/GA_PrimitiveList.h>

#include <new>

#include <GA/GA_Primitive.h>
#include <GEO/GEO_Face.h>
#include <GEO/GEO_PrimPoly.h>
#include <GEO/GEO_PrimTetrahedron.h>

#include "../UT/UT_BigArray.h"
static_assert(sizeof(GEO_Face) == sizeof(GA_Primitive) && sizeof(GEO_PrimPoly) == sizeof(GA_Primitive) &&
              sizeof(GEO_PrimTetrahedron) == sizeof(GA_Primitive));

struct GA_PrimitiveList::Slot {
  alignas(GA_Primitive) unsigned char bytes[sizeof(GA_Primitive)];
};

GA_PrimitiveList::GA_PrimitiveList(GA_Detail& detail) : detail_(&detail) {}

// The objects are trivially destructible; freeing their pages ends them.
GA_PrimitiveList::~GA_PrimitiveList() = default;

void GA_PrimitiveList::hardenPrimitives() const {
  for (std::size_t offset = table_.size(); offset < type_.size(); ++offset) {
    const std::size_t page = offset >> GA_PAGE_BITS;
    if (page == pages_.size()) pages_.push_back(std::make_unique<Slot[]>(GA_PAGE_SIZE));
    void* at = pages_[page][offset & (GA_PAGE_SIZE - 1)].bytes;
    const GA_Offset off = static_cast<GA_Offset>(offset);
    GA_Primitive* primitive;
    switch (type_[offset]) {
      case GA_PRIMNONE: primitive = new (at) GA_Primitive(*this, off); break;
      case GA_PRIMPOLY: primitive = new (at) GEO_PrimPoly(*this, off); break;
      case GA_PRIMTETRAHEDRON: primitive = new (at) GEO_PrimTetrahedron(*this, off); break;
      default: primitive = new (at) GEO_Face(*this, off); break;
    }
    table_.push_back(primitive);
  }
}

void GA_PrimitiveList::resizePrimitives(GA_Size slots) {
  const auto n = static_cast<std::size_t>(slots);
  UTresizeBig(type_, n, GA_PRIMNONE);
  UTresizeBig(vertex_start_, n, GA_INVALID_OFFSET);
  UTresizeBig(vertex_count_, n, 0);
  UTresizeBig(closed_, n, 0);
}

void GA_PrimitiveList::resizeVertices(GA_Size slots) {
  const auto n = static_cast<std::size_t>(slots);
  if (vertices_written_by_block_) {
    UTgrowBig(vertex_point_, n);
    UTgrowBig(vertex_primitive_, n);
    vertex_point_.resize(n);
    vertex_primitive_.resize(n);
    return;
  }
  UTresizeBig(vertex_point_, n, GA_INVALID_OFFSET);
  UTresizeBig(vertex_primitive_, n, GA_INVALID_OFFSET);
}
