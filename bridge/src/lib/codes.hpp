#pragma once
// The bridge's codes (AttribLocation, DataType, CellType, MeshTag, CookResultTag). Each is one
// byte and may hold any value; a value outside the list is treated as each operation says and
// prints in its numeric form, "AttribLocation(7)".

#include <cstdint>

#include "common/src/debug.hpp"

namespace bridge {

enum class AttribLocation : std::uint8_t { VERTEX = 0, FACE = 1, CELL = 2, FACEVERTEX = 3, CELLVERTEX = 4 };
enum class DataType : std::uint8_t { I8 = 0, I32 = 1, I64 = 2, F32 = 3, F64 = 4, STR = 5, UNSUPPORTED = 6 };
enum class CellType : std::uint8_t { Triangle = 0, Tetrahedron = 1 };
enum class MeshTag : std::uint8_t { TetMesh = 0, PolyMesh = 1, PointCloud = 2, UnstructuredMesh = 3, None = 4 };
enum class CookResultTag : std::uint8_t { SUCCESS = 0, WARNING = 1, ERROR = 2 };

// The member's name ("FACEVERTEX"), or the enumeration's name and the value ("AttribLocation(7)").
void debug_fmt(common::DebugOut& o, AttribLocation v);
void debug_fmt(common::DebugOut& o, DataType v);
void debug_fmt(common::DebugOut& o, CellType v);
void debug_fmt(common::DebugOut& o, MeshTag v);
void debug_fmt(common::DebugOut& o, CookResultTag v);

}  // namespace bridge
