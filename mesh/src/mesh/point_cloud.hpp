#pragma once
// PointCloud: vertices and their attributes. It has no value cache, so it holds no indirect
// attributes.

#include "common/src/debug.hpp"
#include "mesh/src/attrib/attribute_map.hpp"
#include "mesh/src/mesh/index.hpp"

namespace polvane {

struct PointCloud {
  IntrinsicAttribute<Position, VertexIndex> vertex_positions;
  AttributeMap vertex_attributes;

  SKELDA_DEBUG_RECORD(PointCloud, vertex_positions, vertex_attributes)
};

}  // namespace polvane
