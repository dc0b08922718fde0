#pragma once
// GA_Iterator: walks the elements of a GA_Range in index order, one offset at a time
// (operator++, getOffset) or in blocks of consecutive offsets (blockAdvance). The detail must
// not change while an iterator walks it.

#include <GA/GA_ElementGroup.h>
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
  friend bool operator==(const GA_Iterator& a, const GA_Iterator& b) {
    return a.map_ == b.map_ && a.pos_ == b.pos_;
  }

  // The next block of consecutive offsets [start, end), which never crosses a page boundary
  // (GA_PAGE_SIZE); false when no element is left. Moves the iterator past the block.
  bool blockAdvance(GA_Offset& start, GA_Offset& end);

 private:
  friend class GA_Range;
  GA_Iterator(const GA_IndexMap& map, const GA_ElementGroup* group, bool complement, GA_Index pos);

  GA_Offset offsetAt(GA_Index pos) const { return trivial_ ? pos : map_->offset_of_index_[static_cast<std::size_t>(pos)]; }
  bool selected(GA_Index pos) const { return !group_ || group_->contains(offsetAt(pos)) != complement_; }
  void skip() {
    while (pos_ < end_ && !selected(pos_)) ++pos_;
  }

  const GA_IndexMap* map_;
  const GA_ElementGroup* group_;
  bool complement_;
  bool trivial_;
  GA_Index pos_;
  GA_Index end_;
};

inline bool GA_Iterator::blockAdvance(GA_Offset& start, GA_Offset& end) {
  if (atEnd()) return false;
  start = getOffset();
  const GA_Offset page_end = (start | (GA_PAGE_SIZE - 1)) + 1;
  end = start + 1;
  ++pos_;
  while (pos_ < end_ && end < page_end && offsetAt(pos_) == end && selected(pos_)) {
    ++end;
    ++pos_;
  }
  skip();
  return true;
}
