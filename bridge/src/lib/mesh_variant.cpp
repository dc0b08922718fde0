/*
 * Moves the handle of a requested kind out of a MeshVariant, leaving the variant without a mesh.
 */
#include "bridge/src/lib/mesh_variant.hpp"

#include "bridge/src/lib/records.hpp"

namespace bridge {

namespace {

template <class Handle>
Handle take(MeshVariant& variant) {
  auto* held = std::get_if<Handle>(&static_cast<MeshVariant::variant&>(variant));
  // Thrown before anything is moved, so a mismatch leaves the variant as it was.
  if (held == nullptr) throw BridgeException("Mesh mismatch");
  Handle out = std::move(*held);
  // Without this, tag() would still name the old kind although its handle is moved from.
  variant = NoMesh{};
  return out;
}

}  // namespace

TetMesh MeshVariant::into_tetmesh() && { return take<TetMesh>(*this); }
PolyMesh MeshVariant::into_polymesh() && { return take<PolyMesh>(*this); }
PointCloud MeshVariant::into_pointcloud() && { return take<PointCloud>(*this); }
UnstructuredMesh MeshVariant::into_unstructured_mesh() && { return take<UnstructuredMesh>(*this); }

}  // namespace bridge
