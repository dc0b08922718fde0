#pragma once
// GA_ATIString: a shared-string attribute (storage GA_STORE_STRING). Each component of each
// element holds a handle into the attribute's string table, or GA_INVALID_STRING_INDEX for no
// string. Equal texts share one table entry. An entry leaves the table as soon as no element
// holds it, leaving a hole: handles are not positions in the table, can lie at or above the
// number of strings it holds, and a new text takes the lowest free handle.

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <GA/GA_Attribute.h>

template <typename T>
class GA_PageArray;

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
  GA_StringIndexType getHandle(GA_Offset offset, int component = 0) const;

  // The number of strings in the table.
  GA_Size getTableEntries() const { return static_cast<GA_Size>(lookup_.size()); }
  // One more than the highest handle ever given out: every handle an element holds is below it.
  GA_Size getTableCapacity() const { return static_cast<GA_Size>(table_.size()); }
  // The text of a handle, or null for a hole or a handle out of range.
  const char* getTableString(GA_StringIndexType handle) const {
    if (handle < 0 || handle >= static_cast<GA_StringIndexType>(table_.size())) return nullptr;
    const Entry& entry = table_[static_cast<std::size_t>(handle)];
    return entry.text ? entry.text->c_str() : nullptr;
  }

 private:
  friend class GA_Detail;
  GA_ATIString(GA_Detail& detail, GA_AttributeOwner owner, GA_AttributeScope scope,
               const UT_StringHolder& name, int tuple_size);

  void resizeSlots(GA_Size slots) override;
  void release(GA_StringIndexType handle);

  struct Entry {
    const std::string* text = nullptr;  // the key in lookup_; null for a hole
    GA_Size uses = 0;
  };

  std::unique_ptr<GA_PageArray<GA_StringIndexType>> handles_;
  std::unordered_map<std::string, GA_StringIndexType> lookup_;
  std::vector<Entry> table_;
  std::set<GA_StringIndexType> holes_;
};
