/*
 * Binds an index map to an optional group, refusing one of another class or detail, whose offsets
 * would name different elements.
 */
#include <GA/GA_Range.h>

#include <stdexcept>

GA_Range::GA_Range(const GA_IndexMap& map, const GA_ElementGroup* group, bool complement)
    : map_(&map), group_(group), complement_(complement) {
  if (group && (group->getOwner() != map.getOwner() || &group->getDetail() != &map.getDetail())) {
    throw std::invalid_argument("GA_Range: the group belongs to another class or detail");
  }
}
