/*
 * Keeps a compact entry for each primitive and the point and primitive of each vertex, and creates
 * the primitive objects only when get() first needs them. A primitive's vertices start as a
 * consecutive run given by the entry's start and size; listedVertices turns that into an explicit
 * list once the order or membership has to change.
 */
#include <GA/GA_PrimitiveList.h>

#include <new>

#include <GA/GA_Detail.h>
#include <GA/GA_Primitive.h>
#include <GEO/GEO_Face.h>
#include <GEO/GEO_PrimPoly.h>
#include <GEO/GEO_PrimTetrahedron.h>

// Slots are sized for GA_Primitive, so a derived class that added data would overrun its slot.
static_assert(sizeof(GEO_Face) == sizeof(GA_Primitive) && sizeof(GEO_PrimPoly) == sizeof(GA_Primitive) &&
              sizeof(GEO_PrimTetrahedron) == sizeof(GA_Primitive));

struct GA_PrimitiveList::Slot {
  alignas(GA_Primitive) unsigned char bytes[sizeof(GA_Primitive)];
};

GA_PrimitiveList::GA_PrimitiveList(GA_Detail& detail) : detail_(&detail) {}

// The objects are trivially destructible; freeing their pages ends them.
GA_PrimitiveList::~GA_PrimitiveList() = default;

// Builds every object up to the end of entries_, not just the one asked for. An object's class is
// chosen once, from its entry's type, so types must be set before a get() that reaches this. Pages
// do not move when more are added, so pointers already handed out stay valid.
void GA_PrimitiveList::hardenPrimitives() const {
  for (std::size_t offset = table_.size(); offset < entries_.size(); ++offset) {
    const std::size_t page = offset >> GA_PAGE_BITS;
    // Offsets are visited in ascending order, so at most one page is missing at a time.
    if (page == pages_.size()) pages_.push_back(std::make_unique<Slot[]>(GA_PAGE_SIZE));
    void* at = pages_[page][offset & (GA_PAGE_SIZE - 1)].bytes;
    const GA_Offset off = static_cast<GA_Offset>(offset);
    GA_Primitive* primitive;
    switch (entries_[offset].type) {
      case GA_PRIMNONE: primitive = new (at) GA_Primitive(*this, off); break;
      case GA_PRIMPOLY: primitive = new (at) GEO_PrimPoly(*this, off); break;
      case GA_PRIMTETRAHEDRON: primitive = new (at) GEO_PrimTetrahedron(*this, off); break;
      default: primitive = new (at) GEO_Face(*this, off); break;
    }
    table_.push_back(primitive);
  }
}

const GA_Primitive* GA_PrimitiveList::get(GA_Offset offset) const {
  if (!detail_->getPrimitiveMap().isOffsetActive(offset)) return nullptr;
  // Destroyed offsets get objects too, which keeps positions in table_ equal to offsets.
  if (offset >= static_cast<GA_Offset>(table_.size())) hardenPrimitives();
  return table_[static_cast<std::size_t>(offset)];
}

void GA_PrimitiveList::resizePrimitives(GA_Size slots) {
  const auto n = static_cast<std::size_t>(slots);
  entries_.resize(n);
  closed_.resize(n, 0);
  listed_flag_.resize(n, 0);
}

void GA_PrimitiveList::resizeVertices(GA_Size slots) {
  const auto n = static_cast<std::size_t>(slots);
  // New vertices begin with neither a point nor a primitive.
  vertex_point_.resize(n, GA_INVALID_OFFSET);
  vertex_primitive_.resize(n, GA_INVALID_OFFSET);
}

std::vector<GA_Offset>& GA_PrimitiveList::listedVertices(GA_Offset primitive) {
  const auto at = static_cast<std::size_t>(primitive);
  // The first call expands the run: start 12 and size 3 give {12, 13, 14}. Later calls return the
  // stored list, and the entry's start and size are not updated by edits to it.
  if (!listed_flag_[at]) {
    const Entry& entry = entries_[at];
    std::vector<GA_Offset> list(static_cast<std::size_t>(entry.size));
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = entry.start + static_cast<GA_Offset>(i);
    listed_[primitive] = std::move(list);
    listed_flag_[at] = 1;
  }
  return listed_[primitive];
}
