#pragma once
// MeshVariant: one mesh handle of any kind, or none.

#include <utility>
#include <variant>

#include "bridge/src/lib/codes.hpp"
#include "bridge/src/lib/handles.hpp"
#include "common/src/debug.hpp"

namespace bridge {

// The member of a MeshVariant that holds no mesh.
struct NoMesh {
  bool operator==(const NoMesh&) const = default;
  friend void debug_fmt(common::DebugOut& o, const NoMesh&) { o.unit("None"); }
};

// One mesh of any kind, or none; index() is the MeshTag.
class MeshVariant : public std::variant<TetMesh, PolyMesh, PointCloud, UnstructuredMesh, NoMesh> {
 public:
  using variant::variant;
  MeshVariant() : variant(NoMesh{}) {}

  static MeshVariant from(TetMesh mesh) { return MeshVariant(std::move(mesh)); }
  static MeshVariant from(PolyMesh mesh) { return MeshVariant(std::move(mesh)); }
  static MeshVariant from(PointCloud mesh) { return MeshVariant(std::move(mesh)); }
  static MeshVariant from(UnstructuredMesh mesh) { return MeshVariant(std::move(mesh)); }

  MeshTag tag() const { return static_cast<MeshTag>(index()); }
  bool is_tetmesh() const { return tag() == MeshTag::TetMesh; }
  bool is_polymesh() const { return tag() == MeshTag::PolyMesh; }
  bool is_pointcloud() const { return tag() == MeshTag::PointCloud; }
  bool is_unstructured_mesh() const { return tag() == MeshTag::UnstructuredMesh; }

  // The mesh, moved out. Throws BridgeException("Mesh mismatch") for another kind or none.
  TetMesh into_tetmesh() &&;
  PolyMesh into_polymesh() &&;
  PointCloud into_pointcloud() &&;
  UnstructuredMesh into_unstructured_mesh() &&;
};

}  // namespace bridge
