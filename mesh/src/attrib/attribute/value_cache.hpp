#pragma once
// AttributeValueCache: the shared values of one mesh's indirect attributes, so that equal
// texts are stored once however many elements use them. Each entry holds one reference; no two
// entries are equal; entries are never removed while the mesh lives.

#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "common/src/debug.hpp"
#include "mesh/src/attrib/attribute/shared_string.hpp"

namespace polvane {

class AttributeValueCache {
 public:
  // The entry equal to `text`, or null.
  const SharedString* find(std::string_view text) const;
  // Takes `value` over: false (and `value` released) when an equal entry exists, else true.
  bool insert(SharedString value);
  // Puts every entry of `other` into this cache; values equal to an entry here are released.
  void merge(AttributeValueCache&& other);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // The entries, sorted by text.
  friend void debug_fmt(common::DebugOut& o, const AttributeValueCache& c);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    std::size_t operator()(const SharedString& s) const { return (*this)(s.view()); }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(const SharedString& a, const SharedString& b) const { return a == b; }
    bool operator()(const SharedString& a, std::string_view b) const { return a.view() == b; }
    bool operator()(std::string_view a, const SharedString& b) const { return a == b.view(); }
  };
  std::unordered_set<SharedString, Hash, Equal> entries_;
};

}  // namespace polvane
