#pragma once
// TetMesh: vertices and tetrahedra of four vertex indices each.

#include <array>
#include <cstdint>

#include "common/src/debug.hpp"
#include "mesh/src/attrib/attribute/value_cache.hpp"
#include "mesh/src/attrib/attribute_map.hpp"
#include "mesh/src/mesh/index.hpp"

namespace polvane {

struct TetMesh {
  IntrinsicAttribute<Position, VertexIndex> vertex_positions;
  IntrinsicAttribute<std::array<std::uint64_t, 4>, CellIndex> indices;
  AttributeMap vertex_attributes;
  AttributeMap cell_attributes;         // one element per tetrahedron
  AttributeMap cell_vertex_attributes;  // four per tetrahedron, in tetrahedron order
  AttributeMap cell_face_attributes;    // nothing adds to it
  AttributeValueCache attribute_value_cache;

  SKELDA_DEBUG_RECORD(TetMesh, vertex_positions, indices, vertex_attributes, cell_attributes, cell_vertex_attributes,
               cell_face_attributes, attribute_value_cache)
};

}  // namespace polvane
