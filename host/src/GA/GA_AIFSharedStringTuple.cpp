/*
 * Answers string queries on an attribute known just by its base type. Each query casts to
 * GA_ATIString and forwards to it; when the cast gives null, the reply is neutral (0, null, false
 * or the invalid handle) and nothing is thrown here. The iterator walks the string table by handle
 * and steps over handles that have no text at present.
 */
#include <GA/GA_AIFSharedStringTuple.h>

#include <GA/GA_ATIString.h>

GA_AIFSharedStringTuple::iterator::iterator(const GA_ATIString* attrib, GA_Size count)
    : attrib_(attrib), count_(count) {
  skipHoles();
}

GA_AIFSharedStringTuple::iterator& GA_AIFSharedStringTuple::iterator::operator++() {
  ++index_;
  skipHoles();
  return *this;
}

const char* GA_AIFSharedStringTuple::iterator::getString() const {
  return atEnd() ? nullptr : attrib_->getTableString(getHandle());
}

// With handles 0 and 2 in use and 1 released, stepping on from 0 lands on 2. The constructor runs
// this too, so a table whose first handle is a hole still starts on a text.
void GA_AIFSharedStringTuple::iterator::skipHoles() {
  while (!atEnd() && !attrib_->getTableString(getHandle())) ++index_;
}

GA_Size GA_AIFSharedStringTuple::getTableEntries(const GA_Attribute* attrib) const {
  const GA_ATIString* strings = GA_ATIString::cast(attrib);
  return strings ? strings->getTableEntries() : 0;
}

GA_AIFSharedStringTuple::iterator GA_AIFSharedStringTuple::begin(const GA_Attribute* attrib) const {
  const GA_ATIString* strings = GA_ATIString::cast(attrib);
  // The bound is the table's capacity, holes included; the number of entries would end the walk
  // too early once a handle is released. A null attribute gets the bound 0.
  return iterator(strings, strings ? strings->getTableCapacity() : 0);
}

GA_StringIndexType GA_AIFSharedStringTuple::getHandle(const GA_Attribute* attrib, GA_Offset offset,
                                                      int component) const {
  const GA_ATIString* strings = GA_ATIString::cast(attrib);
  return strings ? strings->getHandle(offset, component) : GA_INVALID_STRING_INDEX;
}

const char* GA_AIFSharedStringTuple::getString(const GA_Attribute* attrib, GA_Offset offset, int component) const {
  const GA_ATIString* strings = GA_ATIString::cast(attrib);
  return strings ? strings->getString(offset, component) : nullptr;
}

const char* GA_AIFSharedStringTuple::getTableString(const GA_Attribute* attrib, GA_StringIndexType handle) const {
  const GA_ATIString* strings = GA_ATIString::cast(attrib);
  return strings ? strings->getTableString(handle) : nullptr;
}

bool GA_AIFSharedStringTuple::setString(GA_Attribute* attrib, GA_Offset offset, const UT_StringHolder& value,
                                        int component) const {
  GA_ATIString* strings = GA_ATIString::cast(attrib);
  if (!strings) return false;
  strings->setString(offset, value, component);
  return true;
}
