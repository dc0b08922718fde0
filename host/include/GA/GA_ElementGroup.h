#pragma once
// GA_ElementGroup: a named set of elements of one class, kept in its class's attribute
// dictionary with scope GA_SCOPE_GROUP. It has neither a numeric nor a string interface.

#include <vector>

#include <GA/GA_Attribute.h>

class GA_ElementGroup : public GA_Attribute {
 public:
  ~GA_ElementGroup() override;

  static const GA_AttributeType& theAttributeType();
  const GA_AttributeType& getType() const override { return theAttributeType(); }

  bool contains(GA_Offset offset) const {
    return offset >= 0 && offset < slots_ && members_[static_cast<std::size_t>(offset)] != 0;
  }
  // Throws std::out_of_range for an offset that is not a slot.
  void addOffset(GA_Offset offset);
  void removeOffset(GA_Offset offset);
  GA_Size entries() const { return entries_; }

 private:
  friend class GA_Detail;
  GA_ElementGroup(GA_Detail& detail, GA_AttributeOwner owner, const UT_StringHolder& name);

  void resizeSlots(GA_Size slots) override;

  std::vector<uint8> members_;
  GA_Size entries_ = 0;
};
