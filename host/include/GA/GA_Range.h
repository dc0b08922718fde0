#pragma once
// GA_Range: the elements of one class of a detail, in index order: all of them, those of a
// group, or with `complement` those outside it (no element for a null group). Iterate it with
// begin() and end(), with a range-for loop, or with a GA_Iterator made from it.

#include <GA/GA_ElementGroup.h>
#include <GA/GA_IndexMap.h>
#include <GA/GA_Iterator.h>

class GA_Range {
 public:
  // Throws std::invalid_argument for a group of another class or detail.
  explicit GA_Range(const GA_IndexMap& map, const GA_ElementGroup* group = nullptr, bool complement = false);

  const GA_IndexMap& getIndexMap() const { return *map_; }
  GA_Iterator begin() const { return GA_Iterator(*map_, group_, complement_, 0); }
  GA_Iterator end() const { return GA_Iterator(*map_, group_, complement_, map_->indexSize()); }

 private:
  friend class GA_Iterator;
  const GA_IndexMap* map_;
  const GA_ElementGroup* group_;
  bool complement_;
};

inline GA_Iterator::GA_Iterator(const GA_Range& range) : GA_Iterator(range.begin()) {}

inline GA_Iterator::GA_Iterator(const GA_IndexMap& map, const GA_ElementGroup* group, bool complement,
                                GA_Index pos)
    : map_(&map),
      group_(group),
      complement_(complement),
      trivial_(map.isTrivialMap()),
      pos_(pos),
      end_(map.indexSize()) {
  if (!trivial_) map.compactIndices();
  if (!group_ && complement_) pos_ = end_;
  skip();
}
