#pragma once
// GA_AIFSharedStringTuple: the shared-string interface of a string attribute: its table (the
// entries in handle order through an iterator) and one component of one element as a handle
// or a text. Calls on an attribute that is not a string attribute give 0, an iterator at its
// end, GA_INVALID_STRING_INDEX, null or false; a bad offset or component throws
// std::out_of_range.

#include <UT/UT_StringHolder.h>
#include <GA/GA_Types.h>

class GA_Attribute;
class GA_ATIString;

class GA_AIFSharedStringTuple {
 public:
  // Walks the table's entries in handle order, skipping handles without an entry.
  class iterator {
   public:
    bool atEnd() const { return index_ >= count_; }
    iterator& operator++();
    GA_StringIndexType getHandle() const { return static_cast<GA_StringIndexType>(index_); }
    const char* getString() const;

   private:
    friend class GA_AIFSharedStringTuple;
    iterator(const GA_ATIString* attrib, GA_Size count);
    void skipHoles();

    const GA_ATIString* attrib_;
    GA_Size index_ = 0;
    GA_Size count_;
  };

  // The number of strings in the table. Handles are not table positions: with holes in the
  // table, a handle can be at or above this number.
  GA_Size getTableEntries(const GA_Attribute* attrib) const;
  iterator begin(const GA_Attribute* attrib) const;

  GA_StringIndexType getHandle(const GA_Attribute* attrib, GA_Offset offset, int component = 0) const;
  // The text of one component, or null when it holds no string.
  const char* getString(const GA_Attribute* attrib, GA_Offset offset, int component = 0) const;
  // The text of a table handle, or null.
  const char* getTableString(const GA_Attribute* attrib, GA_StringIndexType handle) const;
  bool setString(GA_Attribute* attrib, GA_Offset offset, const UT_StringHolder& value,
                 int component = 0) const;
};
