#pragma once
// GA_Range: a selection of the live elements of one class of a detail. A range over a whole
// class, or over an interval of offsets, walks the elements in offset order; an ordered range
// (GA_Range::ordered) walks an interval of indices in index order, which differs from offset
// order once elements were deleted or the class reordered. Walk it with begin() and end(), a
// range-for loop, or a GA_Iterator. The class must not change while a range of it is in use.

#include <GA/GA_IndexMap.h>
#include <GA/GA_Iterator.h>

class GA_Range {
 public:
  struct ordered {};

  // Every live element of the class, in offset order.
  explicit GA_Range(const GA_IndexMap& map) : GA_Range(map, GA_Offset(0), map.offsetSize()) {}
  // The live elements of offsets [start, end), clipped to the offsets in use, in offset order.
  GA_Range(const GA_IndexMap& map, GA_Offset start, GA_Offset end);
  // The elements of indices [start, end), clipped to the live ones, in index order.
  GA_Range(const GA_IndexMap& map, GA_Index start, GA_Index end, const ordered&);

  const GA_IndexMap& getIndexMap() const { return *map_; }
  bool isOrdered() const { return ordered_; }
  bool empty() const { return begin_ >= end_; }
  GA_Iterator begin() const { return GA_Iterator(*this); }
  GA_Iterator end() const { return GA_Iterator(*this, end_); }

 protected:
  friend class GA_Iterator;
  const GA_IndexMap* map_;
  bool ordered_;
  // Offsets of an offset range, indices of an ordered one.
  exint begin_;
  exint end_;
};

inline GA_Range::GA_Range(const GA_IndexMap& map, GA_Offset start, GA_Offset end)
    : map_(&map), ordered_(false), begin_(start < 0 ? 0 : start), end_(end > map.offsetSize() ? map.offsetSize() : end) {}

inline GA_Range::GA_Range(const GA_IndexMap& map, GA_Index start, GA_Index end, const ordered&)
    : map_(&map), ordered_(true), begin_(start < 0 ? 0 : start), end_(end > map.indexSize() ? map.indexSize() : end) {}

inline GA_Iterator::GA_Iterator(const GA_Range& range, exint pos)
    : map_(range.map_), ordered_(range.ordered_), pos_(pos), end_(range.end_ > pos ? range.end_ : pos) {
  skip();
}

inline GA_Iterator::GA_Iterator(const GA_Range& range) : GA_Iterator(range, range.begin_) {}
