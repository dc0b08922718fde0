#pragma once
// AttributeMap: the attributes of one location of a mesh, by name. Names are compared byte for
// byte and are unique within a map; iteration follows insertion order, so everything written
// from a mesh comes out in the same order on every run.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/src/debug.hpp"
#include "mesh/src/attrib/attribute.hpp"

namespace polvane {

class AttributeMap {
 public:
  struct Entry {
    std::string name;
    Attribute attribute;
  };

  const Attribute* find(std::string_view name) const;
  Attribute* find(std::string_view name);
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  // Adds an attribute under a name the map does not hold (a broken invariant otherwise) and
  // returns it; the reference stays valid until the map next changes.
  Attribute& insert_new(std::string name, Attribute attribute);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The entries in insertion order.
  auto begin() const { return entries_.cbegin(); }
  auto end() const { return entries_.cend(); }

  // Takes the map apart into its entries, in insertion order.
  std::vector<Entry> into_entries() &&;

  // {"name": Attribute { .. }, ..}
  friend void debug_fmt(common::DebugOut& o, const AttributeMap& m);

 private:
  friend void merge_attribute_maps(AttributeMap& self, std::size_t a, AttributeMap&& other, std::size_t o);

  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
};

}  // namespace polvane
