/*
 * Forwards to createTupleAttribute; the options, attribute options and reuse strategy are ignored,
 * so passing them changes nothing.
 */
#include <GEO/GEO_Detail.h>

GA_Attribute* GEO_Detail::addTuple(GA_Storage storage, GA_AttributeOwner owner, GA_AttributeScope scope,
                                   const UT_StringHolder& name, int tuple_size, const GA_Defaults& defaults,
                                   const UT_Options*, const GA_AttributeOptions*, const GA_ReuseStrategy&) {
  return createTupleAttribute(storage, owner, scope, name, tuple_size, defaults);
}
