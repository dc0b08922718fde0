/*
 * Checks a block builder's input without altering the detail, so a builder that calls it first can
 * fail before it has appended anything.
 */
#include "GEO_BlockBuild.h"

#include <stdexcept>
#include <string>

#include <GA/GA_Detail.h>

void GEOcheckBlockPoints(const char* builder, const GA_Detail* detail, GA_Offset startpt, GA_Size npoints,
                         const int* pointnumbers, GA_Size count) {
  const std::string who = builder;
  if (!detail) throw std::invalid_argument(who + ": no detail");
  if (startpt < 0) throw std::invalid_argument(who + ": negative first point offset " + std::to_string(startpt));
  if (npoints < 0 || npoints > detail->getNumPointOffsets()) {
    throw std::invalid_argument(who + ": point count " + std::to_string(npoints) + " beyond the detail's " +
                                std::to_string(detail->getNumPointOffsets()) + " point offsets");
  }
  // A null array is accepted when there are no entries to read.
  if (count > 0 && !pointnumbers) throw std::invalid_argument(who + ": no point numbers");
  const GA_IndexMap& points = detail->getPointMap();
  for (GA_Size i = 0; i < count; ++i) {
    const int p = pointnumbers[i];
    // Point numbers count from startpt, while npoints is an end bound on offsets: with startpt 10
    // and npoints 14, the valid numbers are 0 to 3. The range tests come first so that
    // isOffsetActive is asked only about offsets within the bound.
    if (p < 0 || p >= npoints - startpt || !points.isOffsetActive(startpt + p)) {
      throw std::out_of_range(who + ": point number " + std::to_string(p) + " (entry " + std::to_string(i) +
                              ") names no live point below point count " + std::to_string(npoints) + " from offset " +
                              std::to_string(startpt));
    }
  }
}
