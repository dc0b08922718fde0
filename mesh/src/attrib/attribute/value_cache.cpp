/*
 * Looks up, inserts and merges shared texts in a hash set that accepts plain string views, so a
 * lookup allocates no handle.
 */
#include "mesh/src/attrib/attribute/value_cache.hpp"

#include <algorithm>
#include <vector>

namespace polvane {

const SharedString* AttributeValueCache::find(std::string_view text) const {
  if (entries_.empty()) return nullptr;
  const auto it = entries_.find(text);
  return it == entries_.end() ? nullptr : &*it;
}

bool AttributeValueCache::insert(SharedString value) { return entries_.insert(std::move(value)).second; }

void AttributeValueCache::merge(AttributeValueCache&& other) {
  // Nodes move across without copying; duplicates stay behind in `other` until clear releases
  // them.
  entries_.merge(other.entries_);
  other.entries_.clear();
}

void debug_fmt(common::DebugOut& o, const AttributeValueCache& c) {
  std::vector<std::string_view> texts;
  texts.reserve(c.entries_.size());
  for (const auto& s : c.entries_) texts.push_back(s.view());
  // Sorting hides the set's unspecified iteration order.
  std::sort(texts.begin(), texts.end());
  o.list(texts.begin(), texts.end());
}

}  // namespace polvane
