#pragma once
// Point positions between a mesh (x, y and z as 64-bit floats) and a detail, whose positions
// are kept as 32-bit or 64-bit floats (GA_Detail::isPDouble). Into 64-bit positions values go
// as they are; into 32-bit ones each is rounded to the nearest float, values beyond the float
// range becoming the infinity of their sign. Reads lose nothing in either storage.

#include <array>
#include <span>
#include <vector>

#include <GA/GA_Types.h>

#include "bridge/src/mesh/elements.hpp"
#include "common/src/large_storage.hpp"

class GA_Detail;
class GU_Detail;

namespace bridge::host {

// The nearest float to `value`; the infinity of its sign beyond the float range.
float narrow_to_float(double value);

// Appends one point per position, its position written on the host's threads a page at a time;
// returns the first point's offset.
GA_Offset add_points(GU_Detail& detail, std::span<const std::array<double, 3>> xyz);

// Writes the positions onto the points of indices 0 to xyz.size() - 1, which the detail has.
void write_positions_by_index(GU_Detail& detail, std::span<const std::array<double, 3>> xyz);

// The position of each point of `points`, in order, as a mesh takes it over.
common::LargeVector<std::array<double, 3>> read_positions(const GA_Detail& detail, const ElementRuns& points);

}  // namespace bridge::host
