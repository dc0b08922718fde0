#pragma once
// GA_AIFTuple: the numeric tuple interface of a numeric attribute: its storage and tuple size,
// and one component of one element read or written as a 32- or 64-bit integer or float (with
// the conversions of GA_ATINumeric). Calls on an attribute that is not numeric return false,
// GA_STORE_INVALID or 0; a bad offset or component throws std::out_of_range.

#include <GA/GA_Types.h>

class GA_Attribute;

class GA_AIFTuple {
 public:
  GA_Storage getStorage(const GA_Attribute* attrib) const;
  int getTupleSize(const GA_Attribute* attrib) const;

  bool get(const GA_Attribute* attrib, GA_Offset offset, int32& value, int component = 0) const;
  bool get(const GA_Attribute* attrib, GA_Offset offset, int64& value, int component = 0) const;
  bool get(const GA_Attribute* attrib, GA_Offset offset, fpreal32& value, int component = 0) const;
  bool get(const GA_Attribute* attrib, GA_Offset offset, fpreal64& value, int component = 0) const;

  bool set(GA_Attribute* attrib, GA_Offset offset, int32 value, int component = 0) const;
  bool set(GA_Attribute* attrib, GA_Offset offset, int64 value, int component = 0) const;
  bool set(GA_Attribute* attrib, GA_Offset offset, fpreal32 value, int component = 0) const;
  bool set(GA_Attribute* attrib, GA_Offset offset, fpreal64 value, int component = 0) const;
};
