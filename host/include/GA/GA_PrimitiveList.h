#pragma once
// GA_PrimitiveList: the topology of a detail in flat arrays: per primitive its type, its first
// vertex offset, its vertex count and whether it is closed; per vertex its point and its
// primitive. A primitive's vertices have consecutive offsets.
//
// GA_Primitive objects are made only when asked for: hardenPrimitives() makes one per
// primitive offset (in pages, not one allocation each), and get() hardens on demand. Their
// addresses stay valid while the detail lives.

#include <memory>
#include <vector>

#include <GA/GA_Types.h>
#include <UT/UT_BigVector.h>

class GA_Detail;
class GA_Primitive;

class GA_PrimitiveList {
 public:
  GA_PrimitiveList(const GA_PrimitiveList&) = delete;
  GA_PrimitiveList& operator=(const GA_PrimitiveList&) = delete;
  ~GA_PrimitiveList();

  // Makes the GA_Primitive objects of every primitive that has none yet.
  void hardenPrimitives() const;
  // True when every primitive has its object.
  bool isHardened() const { return table_.size() == type_.size(); }

  // The primitive at `offset`, hardened on demand; null for an offset not in use.
  const GA_Primitive* get(GA_Offset offset) const {
    if (offset < 0 || offset >= static_cast<GA_Offset>(type_.size())) return nullptr;
    if (offset >= static_cast<GA_Offset>(table_.size())) hardenPrimitives();
    return table_[static_cast<std::size_t>(offset)];
  }
  GA_Primitive* get(GA_Offset offset) {
    return const_cast<GA_Primitive*>(static_cast<const GA_PrimitiveList*>(this)->get(offset));
  }

 private:
  friend class GA_Detail;
  friend class GA_Primitive;
  friend class GEO_Face;
  friend class GEO_PrimTetrahedron;

  explicit GA_PrimitiveList(GA_Detail& detail);
  void resizePrimitives(GA_Size slots);
  void resizeVertices(GA_Size slots);

  struct Slot;

  GA_Detail* detail_;
  // Per primitive offset.
  UT_BigVector<int32> type_;
  UT_BigVector<GA_Offset> vertex_start_;
  UT_BigVector<int32> vertex_count_;
  UT_BigVector<uint8> closed_;
  // Per vertex offset; GA_INVALID_OFFSET where a vertex has no point or no primitive.
  UT_BigVector<GA_Offset> vertex_point_;
  UT_BigVector<GA_Offset> vertex_primitive_;
  // While set, new vertex slots are left for the primitive block that adds them to write.
  bool vertices_written_by_block_ = false;
  // Hardened objects, by primitive offset, and the pages that hold them.
  mutable std::vector<GA_Primitive*> table_;
  mutable std::vector<std::unique_ptr<Slot[]>> pages_;
};
