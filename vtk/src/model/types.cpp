/*
 * Gives enumerators their display and keyword texts, each from a constant table indexed by the
 * enumerator's number, so a table's order must match its enum.
 */
#include "vtk/src/model/types.hpp"

namespace skelda {

void debug_fmt(common::DebugOut& o, PolyDataTopology t) {
  constexpr std::string_view kNames[] = {"Verts", "Lines", "Polys", "Strips"};
  o.raw(kNames[static_cast<std::size_t>(t)]);
}

namespace model {

std::string_view legacy_name(ScalarType t) {
  // The index is not checked, so `t` must be one of the eleven enumerators; U16 is 3 and gives
  // "unsigned_short".
  constexpr std::string_view kNames[kNumScalarTypes] = {"bit",  "unsigned_char", "char",          "unsigned_short",
                                                        "short", "unsigned_int", "int",           "unsigned_long",
                                                        "long", "float",         "double"};
  return kNames[static_cast<std::size_t>(t)];
}

std::string_view member_name(ScalarType t) {
  constexpr std::string_view kNames[kNumScalarTypes] = {"Bit", "U8",  "I8",  "U16", "I16", "U32",
                                                        "I32", "U64", "I64", "F32", "F64"};
  return kNames[static_cast<std::size_t>(t)];
}

}  // namespace model
}  // namespace skelda
