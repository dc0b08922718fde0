#pragma once
// GA_ATIString: a shared-string attribute (storage GA_STORE_STRING). Each component of each
// element holds a handle into the attribute's string table, or GA_INVALID_STRING_INDEX for no
// string. Equal texts share one table entry. An entry stays in the table when no element
// refers to it any more, until removeUnusedStrings() drops it; its handle then stays unused,
// so the table can have handles without an entry.

#include <string>
#include <unordered_map>
#include <vector>

#include <GA/GA_Attribute.h>

class GA_ATIString : public GA_Attribute {
 public:
  ~GA_ATIString() override;

  static const GA_AttributeType& theAttributeType();
  // The attribute as a string one, or null.
  static const GA_ATIString* cast(const GA_Attribute* attrib) {
    return attrib && &attrib->getType() == &theAttributeType() ? static_cast<const GA_ATIString*>(attrib)
                                                               : nullptr;
  }
  static GA_ATIString* cast(GA_Attribute* attrib) {
    return const_cast<GA_ATIString*>(cast(static_cast<const GA_Attribute*>(attrib)));
  }

  const GA_AttributeType& getType() const override { return theAttributeType(); }
  const GA_AIFSharedStringTuple* getAIFSharedStringTuple() const override;

  // Sets one component to `value`; the empty text clears it (no string).
  void setString(GA_Offset offset, const UT_StringHolder& value, int component = 0);
  // The text of one component, or null when it holds no string.
  const char* getString(GA_Offset offset, int component = 0) const {
    return getTableString(getHandle(offset, component));
  }
  GA_StringIndexType getHandle(GA_Offset offset, int component = 0) const {
    checkElement(offset, component);
    return handles_[static_cast<std::size_t>(offset * getTupleSize() + component)];
  }

  // The number of handles the table has given out: entries and handles without one.
  GA_Size getTableEntries() const { return static_cast<GA_Size>(table_.size()); }
  // The text of a handle, or null for a handle without entry or out of range.
  const char* getTableString(GA_StringIndexType handle) const {
    if (handle < 0 || handle >= static_cast<GA_StringIndexType>(table_.size())) return nullptr;
    const std::string* text = table_[static_cast<std::size_t>(handle)];
    return text ? text->c_str() : nullptr;
  }

  // Drops every table entry that no element refers to.
  void removeUnusedStrings();

 private:
  friend class GA_Detail;
  GA_ATIString(GA_Detail& detail, GA_AttributeOwner owner, GA_AttributeScope scope,
               const UT_StringHolder& name, int tuple_size);

  void resizeSlots(GA_Size slots) override;

  std::vector<GA_StringIndexType> handles_;  // slots * tuple size
  std::unordered_map<std::string, GA_StringIndexType> lookup_;
  std::vector<const std::string*> table_;  // by handle: the key in lookup_, null without entry
};
