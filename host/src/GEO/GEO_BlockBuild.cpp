#include "GEO_BlockBuild.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include <GA/GA_Detail.h>

#include "../UT/UT_ParallelUtil.h"

void GEOcheckBlockPoints(const char* builder, const GA_Detail* detail, GA_Offset startpt, GA_Size npoints,
                         const int* pointnumbers, GA_Size count) {
  const std::string who = builder;
  if (!detail) throw std::invalid_argument(who + ": no detail");
  if (startpt < 0) throw std::invalid_argument(who + ": negative first point offset " + std::to_string(startpt));
  if (npoints < 0 || npoints > detail->getNumPointOffsets()) {
    throw std::invalid_argument(who + ": point count " + std::to_string(npoints) + " beyond the detail's " +
                                std::to_string(detail->getNumPointOffsets()) + " point offsets");
  }
  if (count > 0 && !pointnumbers) throw std::invalid_argument(who + ": no point numbers");
  const GA_IndexMap& points = detail->getPointMap();
  const auto n = static_cast<std::size_t>(count);
  // The first faulty entry of all ranges is the one named.
  std::atomic<std::size_t> faulty{n};
  UTparallelForRange(n, n * sizeof(int), [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const int p = pointnumbers[i];
      if (p < 0 || p >= npoints - startpt || !points.isOffsetActive(startpt + p)) {
        std::size_t seen = faulty.load();
        while (i < seen && !faulty.compare_exchange_weak(seen, i)) {
        }
        return;
      }
    }
  });
  const std::size_t i = faulty.load();
  if (i == n) return;
  throw std::out_of_range(who + ": point number " + std::to_string(pointnumbers[i]) + " (entry " + std::to_string(i) +
                          ") names no live point below point count " + std::to_string(npoints) + " from offset " +
                          std::to_string(startpt));
}

void GEOsetBlockPoints(GA_Offset* points, GA_Offset startpt, const int* pointnumbers, GA_Size count) {
  const auto n = static_cast<std::size_t>(count);
  UTparallelForRange(n, n * (sizeof(int) + sizeof(GA_Offset)), [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) points[i] = startpt + pointnumbers[i];
  });
}
