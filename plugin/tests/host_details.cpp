/*
 * Turns each Shape into a small table of point numbers and builds a detail from it, so that tests
 * can state exact counts. The order is fixed: points first, then the polygons and tetrahedra that
 * refer to them, then attributes, which are sized by the elements present by then.
 */
#include "host_details.hpp"

#include <GA/GA_Handle.h>
#include <GEO/GEO_Face.h>
#include <GEO/GEO_PolyCounts.h>
#include <GEO/GEO_PrimPoly.h>
#include <GEO/GEO_PrimTetrahedron.h>

namespace plugin::test {

namespace {

struct Topology {
  int points;
  // Each polygon's vertex count precedes its point numbers, which count from the shape's first
  // point.
  std::vector<int> polygons;  // counted
  std::vector<int> tets;      // four point numbers each
};

Topology topology(Shape shape) {
  switch (shape) {
    case Shape::Quads: return {6, {4, 0, 1, 4, 3, 4, 1, 2, 5, 4}, {}};
    // The quadrilateral sits between the two triangles, and no primitive uses point 5.
    case Shape::TrianglesAndTet: return {7, {3, 0, 1, 2, 4, 0, 1, 3, 2, 3, 1, 4, 3}, {0, 1, 2, 6}};
    case Shape::Polygons: return {7, {3, 0, 1, 2, 5, 2, 3, 4, 5, 6, 2, 0, 6, 1, 3}, {}};
    case Shape::Tetrahedra: return {5, {}, {0, 1, 2, 3, 1, 2, 3, 4}};
    case Shape::Points: return {4, {}, {}};
    case Shape::Empty: return {0, {}, {}};
  }
  return {};
}

// Component c of element i gets 0.5 * i + c converted to T: element 3 of "uv" holds 1.5 and 2.5,
// while an int32 truncates, giving 0, 0, 1, 1. An owner without elements gets no attribute at all.
template <class T>
void fill(GU_Detail& detail, GA_AttributeOwner owner, GA_Storage storage, const char* name, int tuple) {
  const GA_Size n = detail.getIndexMap(owner).indexSize();
  if (n == 0) return;
  GA_RWHandleT<T> handle(detail.addTuple(storage, owner, GA_SCOPE_PUBLIC, name, tuple));
  for (GA_Size i = 0; i < n; ++i) {
    for (int c = 0; c < tuple; ++c) handle.set(detail.getIndexMap(owner).offsetFromIndex(i), c, T(0.5 * i + c));
  }
}

}  // namespace

GA_Offset add_polygons(GU_Detail& detail, GA_Offset first_point, const std::vector<int>& counted) {
  GEO_PolyCounts sizes;
  std::vector<int> points;
  // Steps over a count and its points: {3, 0, 1, 2, 4, 0, 1, 3, 2} is read at 0, then 4, and ends
  // at 9.
  for (std::size_t i = 0; i < counted.size(); i += std::size_t(counted[i]) + 1) {
    sizes.append(counted[i]);
    points.insert(points.end(), counted.begin() + std::ptrdiff_t(i) + 1,
                  counted.begin() + std::ptrdiff_t(i) + 1 + counted[i]);
  }
  return GEO_PrimPoly::buildBlock(&detail, first_point, detail.getNumPointOffsets(), sizes, points.data(),
                              true);
}

void build(GU_Detail& detail, Shape shape) {
  const Topology t = topology(shape);
  const GA_Offset first = detail.appendPointBlock(t.points);
  // Rows of three, rising with the index: point 4 lies at (1, 1, 1).
  for (int i = 0; i < t.points; ++i) detail.setPos3(first + i, float(i % 3), float(i / 3), 0.25f * float(i));
  if (!t.polygons.empty()) add_polygons(detail, first, t.polygons);
  if (!t.tets.empty()) {
    GEO_PrimTetrahedron::buildBlock(&detail, first, detail.getNumPointOffsets(), GA_Size(t.tets.size() / 4),
                                    t.tets.data());
  }
  fill<float>(detail, GA_ATTRIB_POINT, GA_STORE_REAL32, "temperature", 1);
  fill<int32>(detail, GA_ATTRIB_PRIMITIVE, GA_STORE_INT32, "id", 1);
  fill<float>(detail, GA_ATTRIB_VERTEX, GA_STORE_REAL32, "uv", 2);
}

std::string text_of(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<std::uint8_t> bytes_of(std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

}  // namespace plugin::test
