#pragma once
// Runs of element offsets in the order of a mesh's elements, so that values move in blocks:
// the elements of a detail that a save hands to a mesh, or that a load made from one.

#include <algorithm>
#include <vector>

#include <GA/GA_Detail.h>
#include <GA/GA_SplittableRange.h>
#include <GA/GA_Types.h>
#include <UT/UT_ParallelUtil.h>

namespace bridge::host {

struct OffsetRun {
  GA_Offset start;
  GA_Size count;
};

// Element offsets in order, as runs; a run that starts where the last one ends joins it.
class ElementRuns {
 public:
  ElementRuns() = default;
  ElementRuns(GA_Offset start, GA_Size count) { append(start, count); }

  void append(GA_Offset start, GA_Size count) {
    if (count <= 0) return;
    if (!runs_.empty() && runs_.back().start + runs_.back().count == start) {
      runs_.back().count += count;
    } else {
      runs_.push_back({start, count});
    }
    size_ += count;
  }
  void append(const ElementRuns& more) {
    for (const OffsetRun& run : more.runs_) append(run.start, run.count);
  }

  const std::vector<OffsetRun>& runs() const { return runs_; }
  // The number of elements.
  GA_Size size() const { return size_; }

 private:
  std::vector<OffsetRun> runs_;
  GA_Size size_ = 0;
};

// Calls write(start, n, k) for blocks of `elements` that never cross a page: the elements at
// offsets [start, start + n) are those of order k to k + n - 1. Elements in one run are written
// on the host's threads, each page by one of them; others run by run on the calling thread.
template <class Write>
void write_blocks(const GA_IndexMap& map, const ElementRuns& elements, const Write& write) {
  if (elements.runs().size() == 1) {
    const OffsetRun run = elements.runs().front();
    UTparallelFor(GA_SplittableRange(GA_Range(map, run.start, run.start + run.count)),
                  [&](const GA_SplittableRange& range) {
                    GA_Offset start = 0;
                    GA_Offset end = 0;
                    for (GA_Iterator it(range); it.blockAdvance(start, end);) write(start, end - start, start - run.start);
                  });
    return;
  }
  GA_Size k = 0;
  for (const OffsetRun& run : elements.runs()) {
    for (GA_Offset start = run.start; start < run.start + run.count;) {
      const GA_Offset end = std::min(run.start + run.count, (start | (GA_PAGE_SIZE - 1)) + 1);
      write(start, end - start, k);
      k += end - start;
      start = end;
    }
  }
}

// Every point of the detail, in index order: mesh vertex k is the point of index k.
ElementRuns point_runs(const GA_Detail& detail);

// The vertices of the primitives at offsets [first, first + count), primitive after primitive,
// each in its own list's order; read on the host's threads.
ElementRuns vertex_runs(const GA_Detail& detail, GA_Offset first, GA_Size count);

// The primitives a mesh kind keeps, and their vertices in the primitives' own order: mesh
// face or cell e is the e-th kept primitive, face or cell corner j the j-th of those vertices.
struct KeptPrimitives {
  ElementRuns primitives;
  ElementRuns vertices;
};

}  // namespace bridge::host
