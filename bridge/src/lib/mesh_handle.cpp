/*
 * Implements the handle that owns one mesh on the heap and passes attribute work on to the
 * bridge's insertion functions and iterator. The methods reach the mesh through mesh(), which
 * checks that the handle still owns one, so they need no check of their own. The template bodies
 * live here, and the instantiations at the end emit them for each mesh kind.
 */
#include "bridge/src/lib/mesh_handle.hpp"

#include <type_traits>

#include "bridge/src/lib/convert.hpp"
#include "bridge/src/lib/insert.hpp"
#include "common/src/internal_error.hpp"
#include "common/src/large_storage.hpp"
#include "mesh/src/mesh/locations.hpp"
#include "mesh/src/mesh/point_cloud.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/tetmesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"

namespace bridge::detail {

template <class M>
MeshHandle<M>::MeshHandle(M mesh) : mesh_(std::make_unique<M>(std::move(mesh))) {}
template <class M>
MeshHandle<M>::MeshHandle(MeshHandle&&) noexcept = default;
template <class M>
MeshHandle<M>& MeshHandle<M>::operator=(MeshHandle&&) noexcept = default;
// Defaulted here, where the mesh types are complete, because the header only forward-declares them
// and unique_ptr needs the full type to delete it.
template <class M>
MeshHandle<M>::~MeshHandle() = default;

template <class M>
const M& MeshHandle<M>::mesh() const {
  // The defaulted moves leave the source's pointer null, so a moved-from handle throws here
  // instead of dereferencing null.
  if (!mesh_) throw common::InternalError("mesh handle used after it was moved from");
  return *mesh_;
}
template <class M>
M& MeshHandle<M>::mesh() {
  if (!mesh_) throw common::InternalError("mesh handle used after it was moved from");
  return *mesh_;
}

template <class M>
std::vector<double> MeshHandle<M>::get_point_coords() const {
  const auto& positions = mesh().vertex_positions.data;
  std::vector<double> coords;
  // Three doubles per vertex: 8 vertices reserve 24, and the loop does not reallocate.
  coords.reserve(3 * positions.size());
  for (const auto& p : positions) coords.insert(coords.end(), p.begin(), p.end());
  return coords;
}

template <class M>
std::span<const std::array<double, 3>> MeshHandle<M>::point_positions() const {
  return mesh().vertex_positions.data;
}

template <class M>
void MeshHandle<M>::release_positions() {
  // The swap hands the storage to an empty temporary, which frees it at the end of the statement.
  // Spans from point_positions dangle afterwards, so a caller that needs the vertex count must
  // take it first.
  common::LargeVector<polvane::Position>().swap(mesh().vertex_positions.data);
}

template <class M>
AttribIter MeshHandle<M>::attrib_iter(AttribLocation location) const {
  // Stays default-constructed when mesh_location finds no match, which is the iterator that yields
  // nothing.
  AttribIter iter;
  if (const auto at = mesh_location(location)) {
    polvane::visit_location<M>(*at, [&]<class Loc>(std::type_identity<Loc>) {
      iter = AttribIter(polvane::attributes<Loc>(mesh()));
    });
  }
  return iter;
}

#define BRIDGE_DEFINE_ADD_ATTRIB(suffix, V)                                                               \
  template <class M>                                                                                      \
  void MeshHandle<M>::add_attrib_##suffix(AttribLocation location, std::string_view name,                \
                                          std::uint64_t tuple_size, std::span<const V> values) {          \
    add_numeric_attribute(mesh(), location, name, tuple_size, values);                                   \
  }
BRIDGE_DEFINE_ADD_ATTRIB(i8, std::int8_t)
BRIDGE_DEFINE_ADD_ATTRIB(i32, std::int32_t)
BRIDGE_DEFINE_ADD_ATTRIB(i64, std::int64_t)
BRIDGE_DEFINE_ADD_ATTRIB(f32, float)
BRIDGE_DEFINE_ADD_ATTRIB(f64, double)
#undef BRIDGE_DEFINE_ADD_ATTRIB

template <class M>
void MeshHandle<M>::add_attrib_str(AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                                   std::span<const std::string_view> table, std::span<const std::int64_t> indices) {
  add_string_attribute(mesh(), location, name, tuple_size, table, indices);
}

template <class M>
void debug_fmt(common::DebugOut& o, const MeshHandle<M>& handle) {
  // The last name is the fallback, reached by polvane::Mesh.
  constexpr std::string_view kName = std::is_same_v<M, polvane::PointCloud> ? "PointCloud"
                                     : std::is_same_v<M, polvane::PolyMesh> ? "PolyMesh"
                                     : std::is_same_v<M, polvane::TetMesh>  ? "TetMesh"
                                                                            : "UnstructuredMesh";
  o.tuple(kName).item(handle.mesh()).finish();
}

#define BRIDGE_INSTANTIATE_MESH_HANDLE(M, unused) \
  template class MeshHandle<M>;                  \
  template void debug_fmt<M>(common::DebugOut&, const MeshHandle<M>&);
// Has to follow the member definitions above, since an explicit instantiation emits only members
// already defined; the header's extern template declarations rely on these.
BRIDGE_FOR_EACH_MESH_KIND(BRIDGE_INSTANTIATE_MESH_HANDLE, )

}  // namespace bridge::detail
