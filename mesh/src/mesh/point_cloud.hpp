#pragma once
// PointCloud: vertices and their attributes. It has no value cache, so it holds no indirect
// attributes.

#include "common/debug.hpp"
#include "polvane/attrib/attribute_map.hpp"
#include "polvane/mesh/index.hpp"

namespace polvane {

struct PointCloud {
  IntrinsicAttribute<Position, VertexIndex> vertex_positions;
  AttributeMap vertex_attributes;

  DEBUG_RECORD(PointCloud, vertex_positions, vertex_attributes)
};

}  // namespace polvane
