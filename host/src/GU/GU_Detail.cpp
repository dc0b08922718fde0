/*
 * Keeps one process-wide list of geometry translators that owns each object handed to it.
 * Registration, counting, lookup by position and clearing all work on that list, and a pointer
 * obtained by lookup stays valid only until the list is cleared.
 */
#include <GU/GU_Detail.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <GEO/GEO_IOTranslator.h>
#include "host/standin/registry.h"

namespace {

std::vector<std::unique_ptr<GEO_IOTranslator>>& registry() {
  static std::vector<std::unique_ptr<GEO_IOTranslator>> translators;
  return translators;
}

}  // namespace

GU_Detail::~GU_Detail() = default;

void GU_Detail::registerIOTranslator(GEO_IOTranslator* translator) {
  if (!translator) return;
  auto& translators = registry();
  // The list takes ownership of the raw pointer, so storing it twice would delete it twice on
  // clearing.
  const bool known = std::any_of(translators.begin(), translators.end(),
                                 [&](const auto& registered) { return registered.get() == translator; });
  if (!known) translators.emplace_back(translator);
}

GA_Size standin::translatorCount() { return static_cast<GA_Size>(registry().size()); }

GEO_IOTranslator* standin::translator(GA_Size i) {
  auto& translators = registry();
  return i >= 0 && i < static_cast<GA_Size>(translators.size()) ? translators[static_cast<std::size_t>(i)].get()
                                                                 : nullptr;
}

void standin::clearTranslators() { registry().clear(); }
