#pragma once
// GA_IndexMap: the offsets and indices of one element class of a detail.
//
// New elements take the offsets after the last one in use and the indices after the last
// index. Deleting an element leaves its offset vacant (not given out again); reorder() gives
// the live elements any order. While neither happened the map is trivial (offset == index);
// otherwise index lookups go through tables that a lookup rebuilds once after deletions. Lookups
// may run on several threads at once while the class does not change.

#include <atomic>
#include <mutex>
#include <vector>

#include <GA/GA_OffsetList.h>
#include <GA/GA_Types.h>

class GA_Detail;

class GA_IndexMap {
 public:
  GA_IndexMap(const GA_IndexMap&) = delete;
  GA_IndexMap& operator=(const GA_IndexMap&) = delete;

  GA_AttributeOwner getOwner() const { return owner_; }
  GA_Detail& getDetail() const { return *detail_; }

  // The number of live elements.
  GA_Size indexSize() const { return offset_size_ - vacant_count_; }
  // The number of offsets in use, vacant ones included.
  GA_Size offsetSize() const { return offset_size_; }
  // True while offsets and indices agree.
  bool isTrivialMap() const { return vacant_count_ == 0 && !reordered_; }

  // True for the offset of a live element.
  bool isOffsetActive(GA_Offset offset) const {
    return offset >= 0 && offset < offset_size_ && (vacant_.empty() || !vacant_[static_cast<std::size_t>(offset)]);
  }
  // True for an offset in use whose element was deleted.
  bool isOffsetVacant(GA_Offset offset) const {
    return offset >= 0 && offset < offset_size_ && !vacant_.empty() && vacant_[static_cast<std::size_t>(offset)];
  }
  // GA_INVALID_INDEX for an offset that is vacant or not in use.
  GA_Index indexFromOffset(GA_Offset offset) const {
    if (!isOffsetActive(offset)) return GA_INVALID_INDEX;
    return isTrivialMap() ? offset : tableIndex(offset);
  }
  // GA_INVALID_OFFSET for an index at or past indexSize().
  GA_Offset offsetFromIndex(GA_Index index) const {
    if (index < 0 || index >= indexSize()) return GA_INVALID_OFFSET;
    return isTrivialMap() ? index : tableOffset(index);
  }

  // Gives the live elements the order `order` names: the element at order(i) becomes index i.
  // Throws std::invalid_argument unless `order` names every live offset exactly once.
  void reorder(const GA_OffsetList& order);

 private:
  friend class GA_Detail;
  GA_IndexMap(GA_Detail& detail, GA_AttributeOwner owner) : detail_(&detail), owner_(owner) {}

  // Appends `n` elements with consecutive offsets and returns the first (the offset the first
  // would have had when `n` is 0). Throws std::invalid_argument for a negative `n`.
  GA_Offset addElementBlock(GA_Size n);
  // Marks a live element deleted; its offset stays in use. Throws std::out_of_range for any
  // other offset.
  void destroyOffset(GA_Offset offset);
  // Builds the order table the first time the map stops being trivial.
  void startTables();
  // Drops deleted elements from the order and rebuilds the offset-to-index table.
  void compact() const;
  GA_Index tableIndex(GA_Offset offset) const;
  GA_Offset tableOffset(GA_Index index) const;

  GA_Detail* detail_;
  GA_AttributeOwner owner_;
  GA_Size offset_size_ = 0;
  GA_Size vacant_count_ = 0;
  bool reordered_ = false;
  std::vector<uint8> vacant_;  // one flag per offset, empty while no element was deleted
  // While the map is not trivial: the offsets in index order (deleted ones among them until
  // the next compaction), and each offset's index.
  mutable std::vector<GA_Offset> order_;
  mutable std::vector<GA_Index> index_of_offset_;
  mutable std::atomic<bool> stale_{false};
  mutable std::mutex compacting_;
};
