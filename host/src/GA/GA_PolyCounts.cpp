/*
 * Describes polygon sizes as runs of equal size, with running totals. Appending size 3 twice and
 * then size 4 once gives two runs, 3 polygons and 10 vertices.
 */
#include <GA/GA_PolyCounts.h>

#include <stdexcept>
#include <string>

void GA_PolyCounts::append(int size, int count) {
  if (size < 0 || count < 0) {
    throw std::invalid_argument("GA_PolyCounts::append: negative size " + std::to_string(size) + " or count " +
                                std::to_string(count));
  }
  // The sum goes to a local, so an overflow throws with the runs and totals unchanged.
  GA_Size vertices = 0;
  if (__builtin_add_overflow(vertices_, static_cast<GA_Size>(size) * count, &vertices)) {
    throw std::length_error("GA_PolyCounts::append: too many vertices");
  }
  runs_.push_back(Run{size, count});
  polygons_ += count;
  vertices_ = vertices;
}

void GA_PolyCounts::clear() {
  runs_.clear();
  polygons_ = 0;
  vertices_ = 0;
}
