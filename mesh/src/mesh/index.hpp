#pragma once
// Index types: each wraps one unsigned 64-bit index and names one attribute location, serving
// as its tag. IntrinsicAttribute: a per-element vector that is part of a mesh's own structure.

#include <array>
#include <cstdint>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/large_storage.hpp"

namespace polvane {

#define POLVANE_INDEX_TYPE(Name)                              \
  struct Name {                                               \
    std::uint64_t value = 0;                                  \
    bool operator==(const Name&) const = default;             \
    SKELDA_DEBUG_TUPLE(Name, value)                                  \
  };
POLVANE_INDEX_TYPE(VertexIndex)
POLVANE_INDEX_TYPE(FaceIndex)
POLVANE_INDEX_TYPE(FaceVertexIndex)
POLVANE_INDEX_TYPE(FaceEdgeIndex)
POLVANE_INDEX_TYPE(CellIndex)
POLVANE_INDEX_TYPE(CellVertexIndex)
POLVANE_INDEX_TYPE(CellFaceIndex)
#undef POLVANE_INDEX_TYPE

// The locations as a runtime code, in the order of the index types above.
enum class Location : std::uint8_t { Vertex, Face, FaceVertex, FaceEdge, Cell, CellVertex, CellFace };

// A vertex position: x, y, z.
using Position = std::array<double, 3>;

// Elements of type T, one per element of the location Loc.
template <class T, class Loc>
struct IntrinsicAttribute {
  common::LargeVector<T> data;

  std::size_t size() const { return data.size(); }
  bool operator==(const IntrinsicAttribute&) const = default;
  SKELDA_DEBUG_RECORD(IntrinsicAttribute, data)
};

}  // namespace polvane
