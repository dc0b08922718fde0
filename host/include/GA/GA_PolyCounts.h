#pragma once
// GA_PolyCounts: polygon sizes as runs, each a vertex count and the number of consecutive
// polygons that have it, kept exactly as appended (equal neighbours are not merged).

#include <vector>

#include <GA/GA_Types.h>

class GA_PolyCounts {
 public:
  struct Run {
    int size;   // vertices per polygon
    int count;  // polygons
    friend bool operator==(const Run&, const Run&) = default;
  };

  // Appends `count` polygons of `size` vertices. Throws std::invalid_argument when either is
  // negative.
  void append(int size, int count = 1);

  const std::vector<Run>& runs() const { return runs_; }
  exint entries() const { return static_cast<exint>(runs_.size()); }
  GA_Size getNumPolygons() const { return polygons_; }
  GA_Size getNumVertices() const { return vertices_; }
  void clear();

 private:
  std::vector<Run> runs_;
  GA_Size polygons_ = 0;
  GA_Size vertices_ = 0;
};
