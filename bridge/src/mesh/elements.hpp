#pragma once
// The elements of a detail that a save hands to a mesh, as runs of consecutive offsets in the
// order of the mesh's elements, so that values move in blocks.

#include <vector>

#include <GA/GA_Detail.h>
#include <GA/GA_Types.h>

namespace bridge::host {

struct OffsetRun {
  GA_Offset start;
  GA_Size count;
};

// Element offsets in order, as runs; a run that starts where the last one ends joins it.
class ElementRuns {
 public:
  void append(GA_Offset start, GA_Size count) {
    if (count <= 0) return;
    if (!runs_.empty() && runs_.back().start + runs_.back().count == start) {
      runs_.back().count += count;
    } else {
      runs_.push_back({start, count});
    }
    size_ += count;
  }

  const std::vector<OffsetRun>& runs() const { return runs_; }
  // The number of elements.
  GA_Size size() const { return size_; }

 private:
  std::vector<OffsetRun> runs_;
  GA_Size size_ = 0;
};

// Every point of the detail, in index order: mesh vertex k is the point of index k.
ElementRuns point_runs(const GA_Detail& detail);

// The primitives a mesh kind keeps, and their vertices in the primitives' own order: mesh
// face or cell e is the e-th kept primitive, face or cell corner j the j-th of those vertices.
struct KeptPrimitives {
  ElementRuns primitives;
  ElementRuns vertices;
};

}  // namespace bridge::host
