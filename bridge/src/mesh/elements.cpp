#include "brannoc/mesh/elements.hpp"

#include <GA/GA_Range.h>

namespace bridge::host {

ElementRuns point_runs(const GA_Detail& detail) {
  ElementRuns points;
  const GA_Range range(detail.getPointMap());
  GA_Iterator it(range);
  GA_Offset start = 0;
  GA_Offset end = 0;
  while (it.blockAdvance(start, end)) points.append(start, end - start);
  return points;
}

}  // namespace bridge::host
