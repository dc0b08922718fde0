#pragma once
// Helpers shared by the bridge's tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bridge/src/lib/bridge.hpp"

namespace bridge::test {

// What `run` writes to standard output.
inline std::string stdout_of(const std::function<void()>& run) {
  testing::internal::CaptureStdout();
  run();
  return testing::internal::GetCapturedStdout();
}

// The message of the BridgeException that `run` throws; "" when it returns.
inline std::string thrown_by(const std::function<void()>& run) {
  try {
    run();
  } catch (const BridgeException& e) {
    return e.what();
  }
  return "";
}

// x, y, z of n vertices.
inline std::vector<double> coords(std::size_t n) {
  std::vector<double> out;
  for (std::size_t i = 0; i < n; ++i) out.insert(out.end(), {double(i), 0.5 * double(i), -1.0});
  return out;
}

// The names of the attributes of one location, in walk order.
template <class Handle>
std::vector<std::string> names_at(const Handle& mesh, AttribLocation location) {
  std::vector<std::string> out;
  AttribIter iter = mesh.attrib_iter(location);
  while (iter.has_next()) out.emplace_back(iter.next().name());
  return out;
}

// The attribute of that name at one location; a handle without attribute when there is none.
template <class Handle>
Attribute attribute_at(const Handle& mesh, AttribLocation location, std::string_view name) {
  AttribIter iter = mesh.attrib_iter(location);
  while (iter.has_next()) {
    Attribute a = iter.next();
    if (a.name() == name) return a;
  }
  return Attribute();
}

// A polygon mesh of 4 vertices and the faces (0, 1, 2) and (0, 2, 3, 1): 2 faces, 7 corners.
inline PolyMesh small_polymesh() {
  const std::vector<std::uint64_t> polygons{3, 0, 1, 2, 4, 0, 2, 3, 1};
  return make_polymesh(coords(4), polygons);
}
// A tetrahedral mesh of 5 vertices and 2 tetrahedra: 8 corners.
inline TetMesh small_tetmesh() {
  const std::vector<std::uint64_t> tets{0, 1, 2, 3, 1, 2, 3, 4};
  return make_tetmesh(coords(5), tets);
}
// An unstructured mesh of 6 vertices: two triangles and a tetrahedron, 10 corners.
inline UnstructuredMesh small_unstructured_mesh() {
  const std::vector<std::uint64_t> cells{3, 0, 1, 2, 3, 2, 3, 4, 4, 1, 2, 3, 5};
  const std::vector<CellType> types{CellType::Triangle, CellType::Triangle, CellType::Tetrahedron};
  return make_unstructured_mesh(coords(6), cells, types);
}

}  // namespace bridge::test
