#pragma once
// Details built by hand for the plug-in's tests, each with a point, a primitive and a vertex
// attribute where it has primitives.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <GU/GU_Detail.h>

namespace plugin::test {

// The kinds of detail the tests save.
enum class Shape {
  Quads,                // 6 points, 2 quadrilaterals
  TrianglesAndTet,      // 7 points, 2 triangles, a quadrilateral and a tetrahedron
  Polygons,             // 7 points: a triangle, a pentagon, a 2-vertex and a 1-vertex polygon
  Tetrahedra,           // 5 points, 2 tetrahedra
  Points,               // 4 points, no primitive
  Empty,                // nothing
};

// Fills `detail` (empty) with the shape: points on a small grid, then the primitives; point
// attribute "temperature" (real32), primitive attribute "id" (int32, the primitive's index)
// and vertex attribute "uv" (real32, 2 components), where the class has elements.
void build(GU_Detail& detail, Shape shape);

// Closed polygons over the points from `first_point` on: per polygon its vertex count, then its
// point numbers. Returns the first primitive's offset.
GA_Offset add_polygons(GU_Detail& detail, GA_Offset first_point, const std::vector<int>& counted);

// The bytes as text, and text as bytes.
std::string text_of(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> bytes_of(std::string_view text);

}  // namespace plugin::test
