/*
 * Keeps entries in a vector for order and a name-to-position index for lookup; the two must change
 * together.
 */
#include "mesh/src/attrib/attribute_map.hpp"

#include <fmt/format.h>

#include "common/src/debug.hpp"
#include "common/src/internal_error.hpp"

namespace polvane {

const Attribute* AttributeMap::find(std::string_view name) const {
  const auto it = index_.find(name);
  return it == index_.end() ? nullptr : &entries_[it->second].attribute;
}

Attribute* AttributeMap::find(std::string_view name) {
  const auto it = index_.find(name);
  return it == index_.end() ? nullptr : &entries_[it->second].attribute;
}

Attribute& AttributeMap::insert_new(std::string name, Attribute attribute) {
  // The position is the size before the push, which is where the new entry will land. The index
  // copies the name, so it is still intact for the error message and the move below.
  const auto [it, inserted] = index_.try_emplace(name, entries_.size());
  if (!inserted) throw common::InternalError(fmt::format("attribute \"{}\" inserted twice", common::escaped(name)));
  try {
    entries_.push_back(Entry{std::move(name), std::move(attribute)});
  } catch (...) {
    // Without this rollback, a failed push would leave the name pointing past the last entry.
    index_.erase(it);
    throw;
  }
  return entries_.back().attribute;
}

std::vector<AttributeMap::Entry> AttributeMap::into_entries() && {
  index_.clear();
  std::vector<Entry> out = std::move(entries_);
  entries_.clear();
  return out;
}

void debug_fmt(common::DebugOut& o, const AttributeMap& m) {
  o.raw("{");
  for (std::size_t i = 0; i < m.entries_.size(); ++i) {
    if (i != 0) o.raw(", ");
    o.value(m.entries_[i].name).raw(": ");
    o.value(m.entries_[i].attribute);
  }
  o.raw("}");
}

}  // namespace polvane
