/*
 * Gives a default value per component as a real or an integer, whichever kind was stored.
 */
#include <GA/GA_Defaults.h>

#include <algorithm>

#include "GA_Convert.h"

namespace {

template <typename T>
T pick(const std::vector<T>& values, int component) {
  if (values.empty()) return T(0);
  // The index is clamped to the list: with defaults {1, 2}, component 5 gives 2 and component -1
  // gives 1.
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(component, 0)), values.size() - 1);
  return values[at];
}

}  // namespace

fpreal64 GA_Defaults::getF(int component) const {
  return is_integer_ ? static_cast<fpreal64>(pick(integers_, component)) : pick(reals_, component);
}

int64 GA_Defaults::getI(int component) const {
  return is_integer_ ? pick(integers_, component) : GAconvertValue<int64>(pick(reals_, component));
}
