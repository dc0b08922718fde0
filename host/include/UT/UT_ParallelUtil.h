#pragma once
// The host's parallel loops. UTparallelFor splits a range into pieces and calls body(piece) for
// each on the host's threads (at most UT_Thread::getNumProcessors(), the calling thread among
// them), returning once every piece is done. A range is split while it is divisible and the
// pieces are fewer than the threads times `subscribe_ratio`; pieces are never split below
// `min_grain_size` elements. Every piece runs; once all are done, the exception of one piece
// that threw is thrown from UTparallelFor. Which one the host does not promise: the stand-in
// throws the last one in range order, so that no caller can rely on getting the first.
//
// A range type offers is_divisible(), size() and a splitting constructor Range(Range& r,
// UT_Split) that takes the upper part of r and leaves r the lower part.
//
// Two threads must not write one page of an attribute (GA_PAGE_SIZE elements): loops that write
// attributes split their ranges at page boundaries (GA_SplittableRange).

#include <cstddef>
#include <exception>
#include <vector>

struct UT_Split {};

template <typename T>
class UT_BlockedRange {
 public:
  UT_BlockedRange(T begin, T end, std::size_t grain = 1) : begin_(begin), end_(end), grain_(grain ? grain : 1) {}
  UT_BlockedRange(UT_BlockedRange& r, UT_Split) : begin_(r.middle()), end_(r.end_), grain_(r.grain_) {
    r.end_ = begin_;
  }

  T begin() const { return begin_; }
  T end() const { return end_; }
  std::size_t size() const { return end_ > begin_ ? static_cast<std::size_t>(end_ - begin_) : 0; }
  bool empty() const { return size() == 0; }
  bool is_divisible() const { return size() > grain_; }

 private:
  T middle() const { return begin_ + static_cast<T>(size() / 2); }

  T begin_;
  T end_;
  std::size_t grain_;
};

// Runs task(context, i) for each i below `tasks` on the host's threads; returns once all have
// run. A task must not throw.
void UTrunParallelTasks(std::size_t tasks, void (*task)(void* context, std::size_t i), void* context);
// The number of pieces UTparallelFor aims for with this subscribe ratio.
std::size_t UTparallelPieces(int subscribe_ratio);

template <typename Range, typename Body>
void UTparallelFor(const Range& range, const Body& body, int subscribe_ratio = 2, int min_grain_size = 1) {
  const std::size_t want = UTparallelPieces(subscribe_ratio);
  const auto grain = static_cast<std::size_t>(min_grain_size > 0 ? min_grain_size : 1);
  std::vector<Range> pieces;
  pieces.reserve(want > 0 ? want : 1);  // pieces are split in place: no reallocation
  pieces.push_back(range);
  for (bool split = true; split && pieces.size() < want;) {
    split = false;
    const std::size_t n = pieces.size();
    for (std::size_t i = 0; i < n && pieces.size() < want; ++i) {
      if (!pieces[i].is_divisible() || pieces[i].size() < 2 * grain) continue;
      pieces.emplace_back(pieces[i], UT_Split{});
      split = true;
    }
  }
  struct Loop {
    const Body* body;
    std::vector<Range>* pieces;
    std::vector<std::exception_ptr> errors;
  } loop{&body, &pieces, std::vector<std::exception_ptr>(pieces.size())};
  UTrunParallelTasks(
      pieces.size(),
      [](void* context, std::size_t i) {
        auto& l = *static_cast<Loop*>(context);
        try {
          (*l.body)((*l.pieces)[i]);
        } catch (...) {
          l.errors[i] = std::current_exception();
        }
      },
      &loop);
  for (auto error = loop.errors.rbegin(); error != loop.errors.rend(); ++error) {
    if (*error) std::rethrow_exception(*error);
  }
}

// The same for bodies that do little per element: the host splits the range no finer.
template <typename Range, typename Body>
void UTparallelForLightItems(const Range& range, const Body& body) {
  UTparallelFor(range, body, 2, 1024);
}

// body(range) on the calling thread.
template <typename Range, typename Body>
void UTserialFor(const Range& range, const Body& body) {
  body(range);
}
