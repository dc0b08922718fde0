#pragma once
// Element numbers, codes and limits shared by the geometry classes.
//
// An offset is an element's storage slot in its detail; an index is its place in the detail's
// order of that element class. Offsets are not indices: the offset of a deleted element stays
// in use (vacant) and is not given out again, and the order of a class can be changed
// (GA_IndexMap::reorder), so index order and offset order can differ.

#include <SYS/SYS_Types.h>

using GA_Size = exint;
using GA_Offset = exint;
using GA_Index = exint;

inline constexpr GA_Offset GA_INVALID_OFFSET = -1;
inline constexpr GA_Index GA_INVALID_INDEX = -1;

constexpr bool GAisValid(exint offset_or_index) { return offset_or_index >= 0; }

// Attribute values are kept in pages of GA_PAGE_SIZE elements by offset; a block of
// GA_Iterator::blockAdvance never crosses a page boundary.
inline constexpr int GA_PAGE_BITS = 10;
inline constexpr GA_Size GA_PAGE_SIZE = GA_Size(1) << GA_PAGE_BITS;

// The element class an attribute belongs to.
enum GA_AttributeOwner : int {
  GA_ATTRIB_VERTEX = 0,
  GA_ATTRIB_POINT = 1,
  GA_ATTRIB_PRIMITIVE = 2,
  GA_ATTRIB_DETAIL = 3,
  GA_ATTRIB_OWNER_N = 4,
  GA_ATTRIB_INVALID = -1,
};

enum GA_AttributeScope : int {
  GA_SCOPE_PUBLIC = 0,
  GA_SCOPE_PRIVATE = 1,
  GA_SCOPE_GROUP = 2,
  GA_SCOPE_INVALID = -1,
};

// How an attribute stores one component. Booleans are kept as one byte holding 0 or 1.
enum GA_Storage : int {
  GA_STORE_INVALID = -1,
  GA_STORE_BOOL = 0,
  GA_STORE_UINT8 = 1,
  GA_STORE_INT8 = 2,
  GA_STORE_INT16 = 3,
  GA_STORE_INT32 = 4,
  GA_STORE_INT64 = 5,
  GA_STORE_REAL16 = 6,
  GA_STORE_REAL32 = 7,
  GA_STORE_REAL64 = 8,
  GA_STORE_STRING = 9,
};

// A primitive's type. Polygons (open or closed) and tetrahedra are the host's own; face
// builders take any other positive id as a face type of its own.
enum GA_PrimitiveTypeId : int {
  GA_PRIMNONE = 0,
  GA_PRIMPOLY = 1,
  GA_PRIMTETRAHEDRON = 21,
};

// A handle into a string attribute's table; negative for no string.
using GA_StringIndexType = int32;
inline constexpr GA_StringIndexType GA_INVALID_STRING_INDEX = -1;

// The storage that holds values of type T exactly.
template <typename T>
struct GA_StorageOf;
template <> struct GA_StorageOf<uint8> { static constexpr GA_Storage value = GA_STORE_UINT8; };
template <> struct GA_StorageOf<int8> { static constexpr GA_Storage value = GA_STORE_INT8; };
template <> struct GA_StorageOf<int16> { static constexpr GA_Storage value = GA_STORE_INT16; };
template <> struct GA_StorageOf<int32> { static constexpr GA_Storage value = GA_STORE_INT32; };
template <> struct GA_StorageOf<int64> { static constexpr GA_Storage value = GA_STORE_INT64; };
template <> struct GA_StorageOf<fpreal16> { static constexpr GA_Storage value = GA_STORE_REAL16; };
template <> struct GA_StorageOf<fpreal32> { static constexpr GA_Storage value = GA_STORE_REAL32; };
template <> struct GA_StorageOf<fpreal64> { static constexpr GA_Storage value = GA_STORE_REAL64; };

// Names for dumps and messages: "vertex", "point", "primitive", "detail"; "public",
// "private", "group"; "bool", "uint8", ..., "real64", "string". "invalid" for other codes.
const char* GAownerName(GA_AttributeOwner owner);
const char* GAscopeName(GA_AttributeScope scope);
const char* GAstorageName(GA_Storage storage);
