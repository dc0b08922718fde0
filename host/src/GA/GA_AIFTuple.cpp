/*
 * Reads and writes numeric attributes known just by their base type. The overloads of get and set
 * go through two templates that cast to GA_ATINumeric and leave the conversion between storages to
 * its getValue and setValue.
 */
#include <GA/GA_AIFTuple.h>

#include <GA/GA_ATINumeric.h>

GA_Storage GA_AIFTuple::getStorage(const GA_Attribute* attrib) const {
  const GA_ATINumeric* numeric = GA_ATINumeric::cast(attrib);
  return numeric ? numeric->getStorage() : GA_STORE_INVALID;
}

int GA_AIFTuple::getTupleSize(const GA_Attribute* attrib) const {
  const GA_ATINumeric* numeric = GA_ATINumeric::cast(attrib);
  return numeric ? numeric->getTupleSize() : 0;
}

namespace {

template <typename T>
bool read(const GA_Attribute* attrib, GA_Offset offset, T& value, int component) {
  const GA_ATINumeric* numeric = GA_ATINumeric::cast(attrib);
  // On failure the caller's value is left as it was, so it holds a result only when true is
  // returned.
  if (!numeric) return false;
  value = numeric->getValue<T>(offset, component);
  return true;
}

template <typename T>
bool write(GA_Attribute* attrib, GA_Offset offset, T value, int component) {
  GA_ATINumeric* numeric = GA_ATINumeric::cast(attrib);
  if (!numeric) return false;
  // False means the attribute is not numeric; it says nothing of precision lost when the value is
  // converted to the storage.
  numeric->setValue<T>(offset, component, value);
  return true;
}

}  // namespace

// T is deduced from the type of v, so the caller's variable picks the conversion, whatever the
// attribute's storage.
bool GA_AIFTuple::get(const GA_Attribute* a, GA_Offset o, int32& v, int c) const { return read(a, o, v, c); }
bool GA_AIFTuple::get(const GA_Attribute* a, GA_Offset o, int64& v, int c) const { return read(a, o, v, c); }
bool GA_AIFTuple::get(const GA_Attribute* a, GA_Offset o, fpreal32& v, int c) const { return read(a, o, v, c); }
bool GA_AIFTuple::get(const GA_Attribute* a, GA_Offset o, fpreal64& v, int c) const { return read(a, o, v, c); }
bool GA_AIFTuple::set(GA_Attribute* a, GA_Offset o, int32 v, int c) const { return write(a, o, v, c); }
bool GA_AIFTuple::set(GA_Attribute* a, GA_Offset o, int64 v, int c) const { return write(a, o, v, c); }
bool GA_AIFTuple::set(GA_Attribute* a, GA_Offset o, fpreal32 v, int c) const { return write(a, o, v, c); }
bool GA_AIFTuple::set(GA_Attribute* a, GA_Offset o, fpreal64 v, int c) const { return write(a, o, v, c); }
