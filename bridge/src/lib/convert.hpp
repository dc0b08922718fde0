#pragma once
// The mesh side's translations between the bridge's codes and the mesh model's types.

#include <cstdint>
#include <optional>

#include "bridge/src/lib/codes.hpp"
#include "bridge/src/lib/records.hpp"
#include "mesh/src/attrib/attribute/elem_type.hpp"
#include "mesh/src/mesh/index.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"

namespace bridge {

// How the host side sees an element type: its DataType and its components per element.
struct ElementClass {
  DataType data_type = DataType::UNSUPPORTED;
  std::uint64_t tuple_size = 0;
  bool operator==(const ElementClass&) const = default;
};

// The one table of the bridge's element types, behind Attribute::data_type and every export:
// a single value or a tuple of 2 to 16 values of i8, i32, i64, f32 or f64 is that value's
// DataType with 1 to 16 components; the shared string is STR with 1; everything else
// (unsigned and 16-bit values, tensors, tuples of strings) is UNSUPPORTED with 0.
ElementClass classify(polvane::ElemType type);

// The DataType of a bridge value type.
template <BridgeValue V>
inline constexpr DataType data_type_of = std::is_same_v<V, std::int8_t>    ? DataType::I8
                                         : std::is_same_v<V, std::int32_t> ? DataType::I32
                                         : std::is_same_v<V, std::int64_t> ? DataType::I64
                                         : std::is_same_v<V, float>        ? DataType::F32
                                                                           : DataType::F64;

// The mesh model's location of a code; none for a code outside AttribLocation.
std::optional<polvane::Location> mesh_location(AttribLocation location);

// By kind, never by number: the two enumerations order the kinds oppositely. A cell code other
// than Triangle is a tetrahedron, a clump type other than Tetrahedron a triangle.
polvane::MeshCellType to_mesh_cell_type(CellType type);
CellType to_cell_type(polvane::MeshCellType type);

}  // namespace bridge
