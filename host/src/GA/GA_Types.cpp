/*
 * Turns the owner, scope and storage enums into short lowercase names for messages, such as the
 * one GA_IndexMap::destroyOffset throws. A value without a case gives "invalid" instead of
 * failing. The results are string literals, so they are never null, outlive the caller and must
 * not be freed.
 */
#include <GA/GA_Types.h>

const char* GAownerName(GA_AttributeOwner owner) {
  switch (owner) {
    case GA_ATTRIB_VERTEX: return "vertex";
    case GA_ATTRIB_POINT: return "point";
    case GA_ATTRIB_PRIMITIVE: return "primitive";
    case GA_ATTRIB_DETAIL: return "detail";
    default: return "invalid";
  }
}

const char* GAscopeName(GA_AttributeScope scope) {
  switch (scope) {
    case GA_SCOPE_PUBLIC: return "public";
    case GA_SCOPE_PRIVATE: return "private";
    case GA_SCOPE_GROUP: return "group";
    default: return "invalid";
  }
}

const char* GAstorageName(GA_Storage storage) {
  switch (storage) {
    case GA_STORE_BOOL: return "bool";
    case GA_STORE_UINT8: return "uint8";
    case GA_STORE_INT8: return "int8";
    case GA_STORE_INT16: return "int16";
    case GA_STORE_INT32: return "int32";
    case GA_STORE_INT64: return "int64";
    case GA_STORE_REAL16: return "real16";
    case GA_STORE_REAL32: return "real32";
    case GA_STORE_REAL64: return "real64";
    case GA_STORE_STRING: return "string";
    default: return "invalid";
  }
}
