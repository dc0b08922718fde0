/*
 * Membership is one byte per element offset plus a running count, so adding or removing costs the
 * same at any group size. The bytes are indexed by offset, so resizeSlots has to cover an offset
 * before it is added or removed.
 */
#include <GA/GA_ElementGroup.h>

GA_ElementGroup::GA_ElementGroup(GA_Detail& detail, GA_AttributeOwner owner, const UT_StringHolder& name)
    : GA_Attribute(detail, owner, GA_SCOPE_GROUP, name, 1) {}

GA_ElementGroup::~GA_ElementGroup() = default;

const GA_AttributeType& GA_ElementGroup::theAttributeType() {
  static const GA_AttributeType type("group");
  return type;
}

void GA_ElementGroup::resizeSlots(GA_Size slots) {
  members_.resize(static_cast<std::size_t>(slots), 0);
  slots_ = slots;
}

void GA_ElementGroup::addOffset(GA_Offset offset) {
  checkElement(offset, 0);
  uint8& member = members_[static_cast<std::size_t>(offset)];
  // The count moves only when the byte flips: adding offset 5 twice raises entries_ by one.
  entries_ += member ? 0 : 1;
  member = 1;
}

void GA_ElementGroup::removeOffset(GA_Offset offset) {
  checkElement(offset, 0);
  uint8& member = members_[static_cast<std::size_t>(offset)];
  entries_ -= member ? 1 : 0;
  member = 0;
}
