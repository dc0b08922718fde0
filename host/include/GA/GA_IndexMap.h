#pragma once
// GA_IndexMap: the offsets and indices of one element class of a detail.
//
// New elements take the offsets after the last one in use. While no element was deleted the
// map is trivial (offset == index) and keeps no tables; after a deletion it keeps one flag per
// offset and rebuilds its index tables once, on the first lookup that needs them.

#include <vector>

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
  bool isTrivialMap() const { return vacant_count_ == 0; }

  // Appends `n` elements with consecutive offsets and returns the first (the offset the
  // first would have had when `n` is 0). The detail gives them their attribute defaults.
  // Throws std::invalid_argument for a negative `n`.
  GA_Offset addElementBlock(GA_Size n);

  // True for the offset of a live element.
  bool isOffsetActive(GA_Offset offset) const {
    return offset >= 0 && offset < offset_size_ && (vacant_.empty() || !vacant_[offset]);
  }
  // GA_INVALID_INDEX for an offset that is vacant or not in use.
  GA_Index indexFromOffset(GA_Offset offset) const;
  // GA_INVALID_OFFSET for an index at or past indexSize().
  GA_Offset offsetFromIndex(GA_Index index) const;

  // Rebuilds the index tables after deletions; lookups call it when they need to.
  void compactIndices() const;

 private:
  friend class GA_Detail;
  friend class GA_Iterator;
  GA_IndexMap(GA_Detail& detail, GA_AttributeOwner owner) : detail_(&detail), owner_(owner) {}

  // Marks a live element deleted; its offset stays in use.
  void destroyOffset(GA_Offset offset);

  GA_Detail* detail_;
  GA_AttributeOwner owner_;
  GA_Size offset_size_ = 0;
  GA_Size vacant_count_ = 0;
  std::vector<uint8> vacant_;  // one flag per offset, empty while trivial
  mutable bool indices_compact_ = true;
  mutable std::vector<GA_Index> index_of_offset_;
  mutable std::vector<GA_Offset> offset_of_index_;
};
