/*
 * Prints the bridge's one-byte codes by name for debug output. Each debug_fmt overload passes its
 * value, as a plain byte, to write_code together with a table of names, and the byte is the index
 * into that table.
 */
#include "bridge/src/lib/codes.hpp"

#include <array>
#include <string>
#include <string_view>

namespace bridge {

namespace {

// The member named by `value`, or the enumeration's numeric form.
template <std::size_t N>
void write_code(common::DebugOut& o, std::string_view enumeration, const std::array<std::string_view, N>& members,
                std::uint8_t value) {
  // The code may hold any byte, so the bound is checked before the table is read: location 3
  // prints "FACEVERTEX", while 7 is past the five names and takes the numeric form.
  if (value < N) {
    o.raw(members[value]);
  } else {
    o.raw(enumeration);
    o.raw("(");
    // to_string takes the byte as an integer, so it prints as digits and not as a character.
    o.raw(std::to_string(value));
    o.raw(")");
  }
}

// The names of each table stand in the order of the enumerators' values in the header; a new
// enumerator needs its name at the matching index and a larger array size.
constexpr std::array<std::string_view, 5> kLocations{"VERTEX", "FACE", "CELL", "FACEVERTEX", "CELLVERTEX"};
constexpr std::array<std::string_view, 7> kDataTypes{"I8", "I32", "I64", "F32", "F64", "STR", "UNSUPPORTED"};
constexpr std::array<std::string_view, 2> kCellTypes{"Triangle", "Tetrahedron"};
constexpr std::array<std::string_view, 5> kMeshTags{"TetMesh", "PolyMesh", "PointCloud", "UnstructuredMesh", "None"};
constexpr std::array<std::string_view, 3> kCookResultTags{"SUCCESS", "WARNING", "ERROR"};

}  // namespace

void debug_fmt(common::DebugOut& o, AttribLocation v) {
  write_code(o, "AttribLocation", kLocations, static_cast<std::uint8_t>(v));
}
void debug_fmt(common::DebugOut& o, DataType v) { write_code(o, "DataType", kDataTypes, static_cast<std::uint8_t>(v)); }
void debug_fmt(common::DebugOut& o, CellType v) { write_code(o, "CellType", kCellTypes, static_cast<std::uint8_t>(v)); }
void debug_fmt(common::DebugOut& o, MeshTag v) { write_code(o, "MeshTag", kMeshTags, static_cast<std::uint8_t>(v)); }
void debug_fmt(common::DebugOut& o, CookResultTag v) {
  write_code(o, "CookResultTag", kCookResultTags, static_cast<std::uint8_t>(v));
}

}  // namespace bridge
