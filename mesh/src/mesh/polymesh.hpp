#pragma once
// PolyMesh: vertices and polygonal faces of any size, including none. Face k is the run of
// `indices` from offsets[k] up to offsets[k+1]; `offsets` is never empty, starts with 0, never
// decreases and ends with the length of `indices` (the mesh without faces has offsets [0]).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/result.hpp"
#include "mesh/src/attrib/attribute/value_cache.hpp"
#include "mesh/src/attrib/attribute_map.hpp"
#include "mesh/src/mesh/index.hpp"

namespace polvane {

// A counted face list whose count runs past its end: `index` is the first position past the
// list that the face would need, `len` the list's length.
struct FaceListError {
  std::size_t len;
  std::size_t index;
  bool operator==(const FaceListError&) const = default;
  // "index out of bounds: the len is {len} but the index is {index}"
  std::string to_string() const;
  SKELDA_DEBUG_RECORD(FaceListError, len, index)
};

struct PolyMesh {
  IntrinsicAttribute<Position, VertexIndex> vertex_positions;
  common::LargeVector<std::uint64_t> indices;
  common::LargeVector<std::uint64_t> offsets{0};
  AttributeMap vertex_attributes;
  AttributeMap face_attributes;
  AttributeMap face_vertex_attributes;  // one element per face corner
  AttributeMap face_edge_attributes;    // one element per face edge (as many as corners)
  AttributeValueCache attribute_value_cache;

  // A mesh of the given positions and the faces of a counted list: per face its count n, then
  // its n vertex indices (copied unchanged). A count running past the end is refused.
  static common::Result<PolyMesh, FaceListError> new_from_face_list(common::LargeVector<Position> positions,
                                                                    std::span<const std::uint64_t> face_list);
  // The same, the list's own storage becoming the mesh's indices: the counts are taken out in
  // place, and the storage past the indices given back.
  static common::Result<PolyMesh, FaceListError> new_from_face_list(common::LargeVector<Position> positions,
                                                                    common::LargeVector<std::uint64_t>&& face_list);

  // The length of `offsets` minus 1.
  std::size_t num_faces() const;

  // The faces in order, each a view of its run of `indices`. The mesh must not change while
  // the range is in use.
  class FaceRange;
  FaceRange face_iter() const;

  // Appends `other`: its vertex k becomes vertex V + k, its face k face F + k and its corner k
  // corner I + k (V, F, I: this mesh's counts before). The attribute maps merge by
  // merge_attribute_maps and the other's cached values join this cache.
  void merge(PolyMesh&& other);

  SKELDA_DEBUG_RECORD(PolyMesh, vertex_positions, indices, offsets, vertex_attributes, face_attributes,
               face_vertex_attributes, face_edge_attributes, attribute_value_cache)

 private:
  std::span<const std::uint64_t> face(std::size_t k) const;
};

// The faces of a PolyMesh in order, each a view of its run of `indices`.
class PolyMesh::FaceRange {
 public:
  class iterator {
   public:
    using value_type = std::span<const std::uint64_t>;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const PolyMesh* mesh, std::size_t k) : mesh_(mesh), k_(k) {}
    value_type operator*() const { return mesh_->face(k_); }
    iterator& operator++() {
      ++k_;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++k_;
      return old;
    }
    bool operator==(const iterator& other) const { return k_ == other.k_; }

   private:
    const PolyMesh* mesh_ = nullptr;
    std::size_t k_ = 0;
  };

  explicit FaceRange(const PolyMesh& mesh) : mesh_(&mesh) {}
  iterator begin() const { return iterator(mesh_, 0); }
  iterator end() const { return iterator(mesh_, mesh_->num_faces()); }
  std::size_t size() const { return mesh_->num_faces(); }

 private:
  const PolyMesh* mesh_;
};

inline PolyMesh::FaceRange PolyMesh::face_iter() const { return FaceRange(*this); }

}  // namespace polvane
