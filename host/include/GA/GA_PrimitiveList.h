#pragma once
// GA_PrimitiveList: the topology of a detail: per primitive its type, whether it is closed and
// its vertex list (one run of vertex offsets, or any list once vertices were added, removed or
// reordered); per vertex its point and its primitive.
//
// GA_Primitive objects are made only when asked for: hardenPrimitives() makes one per primitive
// offset, and get() hardens on demand. Their addresses stay valid while the detail lives.

#include <memory>
#include <unordered_map>
#include <vector>

#include <GA/GA_OffsetList.h>
#include <GA/GA_Types.h>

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
  bool isHardened() const { return table_.size() == entries_.size(); }

  // The live primitive at `offset`, hardened on demand; null for any other offset.
  const GA_Primitive* get(GA_Offset offset) const;
  GA_Primitive* get(GA_Offset offset) {
    return const_cast<GA_Primitive*>(static_cast<const GA_PrimitiveList*>(this)->get(offset));
  }

 private:
  friend class GA_Detail;
  friend class GA_Primitive;
  friend class GEO_Face;

  // One primitive offset: a run [start, start + size) of vertex offsets, or with `listed` the
  // list in listed_.
  struct Entry {
    GA_Offset start = GA_INVALID_OFFSET;
    int32 size = 0;
    int32 type = 0;
  };

  explicit GA_PrimitiveList(GA_Detail& detail);
  void resizePrimitives(GA_Size slots);
  void resizeVertices(GA_Size slots);

  GA_OffsetListRef vertexList(GA_Offset primitive) const {
    const Entry& entry = entries_[static_cast<std::size_t>(primitive)];
    if (listed_flag_[static_cast<std::size_t>(primitive)]) {
      const std::vector<GA_Offset>& list = listed_.at(primitive);
      return GA_OffsetListRef(list.data(), static_cast<GA_Size>(list.size()));
    }
    return GA_OffsetListRef(entry.start, entry.size);
  }
  // The primitive's vertex list as a list of its own, for a change.
  std::vector<GA_Offset>& listedVertices(GA_Offset primitive);

  struct Slot;

  GA_Detail* detail_;
  // Per primitive offset.
  std::vector<Entry> entries_;
  std::vector<uint8> closed_;
  std::vector<uint8> listed_flag_;
  std::unordered_map<GA_Offset, std::vector<GA_Offset>> listed_;
  // Per vertex offset; GA_INVALID_OFFSET where a vertex has no point or no primitive.
  std::vector<GA_Offset> vertex_point_;
  std::vector<GA_Offset> vertex_primitive_;
  // Hardened objects, by primitive offset, and the pages that hold them.
  mutable std::vector<GA_Primitive*> table_;
  mutable std::vector<std::unique_ptr<Slot[]>> pages_;
};
