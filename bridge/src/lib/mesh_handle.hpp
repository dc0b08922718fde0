#pragma once
// What every mesh handle offers (detail::MeshHandle): an opaque, move-only owner of one mesh of
// the mesh model's kind M, whose positions and attributes it reads and to which it adds
// attributes. The handles themselves, one per kind, are in handles.hpp.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "bridge/src/lib/attributes.hpp"
#include "bridge/src/lib/codes.hpp"
#include "common/src/debug.hpp"

namespace polvane {
struct PointCloud;
struct PolyMesh;
struct TetMesh;
struct Mesh;
}  // namespace polvane

namespace bridge::detail {

// What every mesh handle offers. M is the mesh model's kind that the handle owns.
template <class M>
class MeshHandle {
 public:
  explicit MeshHandle(M mesh);
  MeshHandle(MeshHandle&&) noexcept;
  MeshHandle& operator=(MeshHandle&&) noexcept;
  MeshHandle(const MeshHandle&) = delete;
  MeshHandle& operator=(const MeshHandle&) = delete;
  ~MeshHandle();

  // x, y and z of each vertex, in vertex order.
  std::vector<double> get_point_coords() const;
  // The same without a copy: the mesh's own positions, valid while the handle and its mesh are
  // unchanged.
  std::span<const std::array<double, 3>> point_positions() const;
  // Frees the positions of a mesh given away, once the host holds them; the mesh then has none.
  void release_positions();
  // The attributes of `location`; an iterator that yields nothing for a location this kind
  // of mesh does not have.
  AttribIter attrib_iter(AttribLocation location) const;

  // Adds the values as a direct attribute of tuple_size (1 to 16) components at `location`,
  // one element per tuple_size values. Warns on standard output, adding nothing, for another
  // tuple size and when the mesh refuses it (element count, then name); returns without a
  // word for a location this kind of mesh does not have. Throws BridgeException when the number of values is not a
  // multiple of tuple_size.
  void add_attrib_i8(AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                     std::span<const std::int8_t> values);
  void add_attrib_i32(AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                      std::span<const std::int32_t> values);
  void add_attrib_i64(AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                      std::span<const std::int64_t> values);
  void add_attrib_f32(AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                      std::span<const float> values);
  void add_attrib_f64(AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                      std::span<const double> values);
  // Adds a string attribute (tuple_size 1 only; others are warned): element i takes
  // the text table[indices[i]], or the empty text for a negative index; equal texts are stored
  // once per mesh. Warns on standard output, adding nothing, for a location this kind of mesh
  // does not have, fewer indices than elements, a taken name or an index past the table. A
  // point cloud, which cannot hold strings, always warns.
  void add_attrib_str(AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                      std::span<const std::string_view> table, std::span<const std::int64_t> indices);

  // The mesh itself, for the mesh side (conversions to and from VTK).
  const M& mesh() const;
  M& mesh();

 private:
  std::unique_ptr<M> mesh_;
};

// "PolyMesh(PolyMesh { .. })": the handle's name and the debug form of its mesh.
template <class M>
void debug_fmt(common::DebugOut& o, const MeshHandle<M>& handle);

extern template class MeshHandle<polvane::PointCloud>;
extern template class MeshHandle<polvane::PolyMesh>;
extern template class MeshHandle<polvane::TetMesh>;
extern template class MeshHandle<polvane::Mesh>;

}  // namespace bridge::detail
