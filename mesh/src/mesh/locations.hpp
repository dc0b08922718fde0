#pragma once
// The attribute locations of each mesh kind: the map that holds the location's attributes and
// the element count every attribute there must have.
//
//   attributes<FaceIndex>(poly_mesh)      the face_attributes map
//   element_count<CellIndex>(tet_mesh)    the number of tetrahedra
//
// The cell-face location of a TetMesh has a map but no element count: nothing adds to it.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

#include "mesh/src/attrib/attribute_map.hpp"
#include "mesh/src/mesh/index.hpp"
#include "mesh/src/mesh/point_cloud.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/tetmesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"

namespace polvane {

namespace detail {
template <class M, class Loc>
struct LocationTraits {};

template <class M>
struct VertexLocation {
  static auto& map(auto& m) { return m.vertex_attributes; }
  static std::size_t count(const M& m) { return m.vertex_positions.size(); }
};
template <>
struct LocationTraits<PointCloud, VertexIndex> : VertexLocation<PointCloud> {};
template <>
struct LocationTraits<PolyMesh, VertexIndex> : VertexLocation<PolyMesh> {};
template <>
struct LocationTraits<TetMesh, VertexIndex> : VertexLocation<TetMesh> {};
template <>
struct LocationTraits<Mesh, VertexIndex> : VertexLocation<Mesh> {};

template <>
struct LocationTraits<PolyMesh, FaceIndex> {
  static auto& map(auto& m) { return m.face_attributes; }
  static std::size_t count(const PolyMesh& m) { return m.num_faces(); }
};
template <>
struct LocationTraits<PolyMesh, FaceVertexIndex> {
  static auto& map(auto& m) { return m.face_vertex_attributes; }
  static std::size_t count(const PolyMesh& m) { return m.indices.size(); }
};
template <>
struct LocationTraits<PolyMesh, FaceEdgeIndex> {
  static auto& map(auto& m) { return m.face_edge_attributes; }
  static std::size_t count(const PolyMesh& m) { return m.indices.size(); }
};
template <>
struct LocationTraits<TetMesh, CellIndex> {
  static auto& map(auto& m) { return m.cell_attributes; }
  static std::size_t count(const TetMesh& m) { return m.indices.size(); }
};
template <>
struct LocationTraits<TetMesh, CellVertexIndex> {
  static auto& map(auto& m) { return m.cell_vertex_attributes; }
  static std::size_t count(const TetMesh& m) { return 4 * m.indices.size(); }
};
template <>
struct LocationTraits<Mesh, CellIndex> {
  static auto& map(auto& m) { return m.cell_attributes; }
  static std::size_t count(const Mesh& m) { return m.indices.num_cells(); }
};
template <>
struct LocationTraits<Mesh, CellVertexIndex> {
  static auto& map(auto& m) { return m.cell_vertex_attributes; }
  static std::size_t count(const Mesh& m) { return m.indices.flat_indices.size(); }
};
}  // namespace detail

// Loc is an attribute location of the mesh kind M.
template <class M, class Loc>
concept HasLocation = requires(const M& m) { detail::LocationTraits<M, Loc>::count(m); };

template <class Loc, class M>
  requires HasLocation<M, Loc>
AttributeMap& attributes(M& mesh) {
  return detail::LocationTraits<M, Loc>::map(mesh);
}
template <class Loc, class M>
  requires HasLocation<M, Loc>
const AttributeMap& attributes(const M& mesh) {
  return detail::LocationTraits<M, Loc>::map(mesh);
}
template <class Loc, class M>
  requires HasLocation<M, Loc>
std::size_t element_count(const M& mesh) {
  return detail::LocationTraits<M, Loc>::count(mesh);
}

// Calls f(std::type_identity<Loc>{}) with the index type of `location` and returns true when
// it is a location of M; returns false otherwise.
template <class M, class F>
bool visit_location(Location location, F&& f) {
  const auto call = [&]<class Loc>(std::type_identity<Loc> tag) {
    if constexpr (HasLocation<M, Loc>) {
      f(tag);
      return true;
    } else {
      return false;
    }
  };
  switch (location) {
    case Location::Vertex: return call(std::type_identity<VertexIndex>{});
    case Location::Face: return call(std::type_identity<FaceIndex>{});
    case Location::FaceVertex: return call(std::type_identity<FaceVertexIndex>{});
    case Location::FaceEdge: return call(std::type_identity<FaceEdgeIndex>{});
    case Location::Cell: return call(std::type_identity<CellIndex>{});
    case Location::CellVertex: return call(std::type_identity<CellVertexIndex>{});
    case Location::CellFace: return call(std::type_identity<CellFaceIndex>{});
  }
  return false;
}

// Attribute names that VTK files reserve: the cell-data field "face_vertex_attributes" carries
// a polygon mesh's face-vertex attributes.
inline constexpr std::array<std::string_view, 1> kSpecialAttributeNames{"face_vertex_attributes"};
inline std::span<const std::string_view> special_attribute_names() { return kSpecialAttributeNames; }

}  // namespace polvane
