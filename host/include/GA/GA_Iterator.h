#pragma once
// GA_Iterator: walks the elements of a GA_Range in the range's order, one offset at a time
// (operator++, getOffset) or in blocks of consecutive offsets (blockAdvance). The detail must
// not change while an iterator walks it.

#include <GA/GA_IndexMap.h>

class GA_Range;

class GA_Iterator {
 public:
  explicit GA_Iterator(const GA_Range& range);

  bool atEnd() const { return pos_ >= end_; }
  GA_Offset getOffset() const { return offsetAt(pos_); }
  GA_Offset operator*() const { return getOffset(); }
  GA_Iterator& operator++() {
    ++pos_;
    skip();
    return *this;
  }
  friend bool operator==(const GA_Iterator& a, const GA_Iterator& b) { return a.map_ == b.map_ && a.pos_ == b.pos_; }

  // The next block [start, end) of elements with consecutive offsets that are next to each
  // other in the range's order, never crossing a page boundary (GA_PAGE_SIZE); false when no
  // element is left. Moves the iterator past the block.
  bool blockAdvance(GA_Offset& start, GA_Offset& end);

 private:
  friend class GA_Range;
  GA_Iterator(const GA_Range& range, exint pos);

  GA_Offset offsetAt(exint pos) const { return ordered_ ? map_->offsetFromIndex(pos) : pos; }
  // An offset range passes over vacant offsets.
  void skip() {
    if (!ordered_) {
      while (pos_ < end_ && !map_->isOffsetActive(pos_)) ++pos_;
    }
  }

  const GA_IndexMap* map_;
  bool ordered_;
  exint pos_;
  exint end_;
};

inline bool GA_Iterator::blockAdvance(GA_Offset& start, GA_Offset& end) {
  if (atEnd()) return false;
  start = getOffset();
  const GA_Offset page_end = (start | (GA_PAGE_SIZE - 1)) + 1;
  end = start + 1;
  ++pos_;
  while (pos_ < end_ && end < page_end && offsetAt(pos_) == end && (ordered_ || map_->isOffsetActive(end))) {
    ++end;
    ++pos_;
  }
  skip();
  return true;
}
