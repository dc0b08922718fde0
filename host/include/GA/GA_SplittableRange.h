#pragma once
// GA_SplittableRange: a range that UTparallelFor splits at page boundaries, so that each piece
// writes whole pages of the attributes it fills. Only ranges in offset order split; an ordered
// range stays one piece. A piece is walked as any range (GA_Iterator, blockAdvance).

#include <cstddef>

#include <UT/UT_ParallelUtil.h>
#include <GA/GA_Range.h>

class GA_SplittableRange : public GA_Range {
 public:
  explicit GA_SplittableRange(const GA_Range& range) : GA_Range(range) {}
  GA_SplittableRange(GA_SplittableRange& r, UT_Split) : GA_Range(r) {
    const exint first_page = r.begin_ >> GA_PAGE_BITS;
    const exint last_page = (r.end_ - 1) >> GA_PAGE_BITS;
    const exint boundary = ((first_page + last_page + 1) / 2) << GA_PAGE_BITS;
    begin_ = boundary;
    r.end_ = boundary;
  }

  // More than one page of offsets, in offset order.
  bool is_divisible() const { return !ordered_ && end_ - begin_ > 0 && ((end_ - 1) >> GA_PAGE_BITS) > (begin_ >> GA_PAGE_BITS); }
  // The offsets (or indices) it spans.
  std::size_t size() const { return end_ > begin_ ? static_cast<std::size_t>(end_ - begin_) : 0; }
};
