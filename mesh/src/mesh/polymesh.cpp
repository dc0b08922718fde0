/*
 * Builds polygon meshes from counted face lists and reads their faces back. Both constructors run
 * the same loop, read_faces, which splits the list into vertex indices and end offsets; one writes
 * into fresh storage, the other over the list itself. The face accessors then work from those
 * offsets and throw an InternalError when they find them inconsistent.
 */
#include "mesh/src/mesh/polymesh.hpp"

#include <cstring>

#include <fmt/format.h>

#include "common/src/internal_error.hpp"
#include "common/src/large_storage.hpp"

namespace polvane {

std::string FaceListError::to_string() const {
  return fmt::format("index out of bounds: the len is {} but the index is {}", len, index);
}

namespace {

// The indices of the counted list at `list` (`len` numbers) written at `out` face after face,
// which may be `list` itself (each face moves down), with the end offset of each face; false for
// a count running past the end.
bool read_faces(const std::uint64_t* list, std::size_t len, std::uint64_t* out, common::LargeVector<std::uint64_t>& offsets) {
  std::size_t written = 0;
  for (std::size_t p = 0; p < len;) {
    const std::uint64_t n = list[p];
    // p < len holds here, so the subtraction cannot wrap, whereas p + n + 1 could overflow for a
    // huge count.
    if (n > len - p - 1) return false;
    // The ranges may overlap in place, hence memmove. The target stays behind the source, so
    // unread counts are not overwritten: [3,0,1,2,4,0,1,2,3] becomes 0,1,2,0,1,2,3 with offsets
    // 0,3,7.
    std::memmove(out + written, list + p + 1, n * sizeof(std::uint64_t));
    written += n;
    offsets.push_back(written);
    p += n + 1;
  }
  return true;
}

}  // namespace

common::Result<PolyMesh, FaceListError> PolyMesh::new_from_face_list(common::LargeVector<Position> positions,
                                                                     std::span<const std::uint64_t> face_list) {
  PolyMesh mesh;
  mesh.vertex_positions.data = std::move(positions);
  const std::size_t len = face_list.size();
  mesh.indices = common::unset_vector<std::uint64_t>(len);
  if (!read_faces(face_list.data(), len, mesh.indices.data(), mesh.offsets)) return common::Err{FaceListError{len, len}};
  // The list's length was only an upper bound, since each face also spends one entry on its count.
  // An empty list leaves offsets at [0] and so no indices.
  mesh.indices.resize(mesh.offsets.back());
  return mesh;
}

common::Result<PolyMesh, FaceListError> PolyMesh::new_from_face_list(common::LargeVector<Position> positions,
                                                                     common::LargeVector<std::uint64_t>&& face_list) {
  PolyMesh mesh;
  mesh.vertex_positions.data = std::move(positions);
  const std::size_t len = face_list.size();
  // On this failure the caller's list is not moved from, but the faces before the bad count have
  // already been shifted down in it.
  if (!read_faces(face_list.data(), len, face_list.data(), mesh.offsets)) return common::Err{FaceListError{len, len}};
  const std::size_t kept = mesh.offsets.back();
  // This must come before the move, while face_list still owns the storage.
  common::release_pages(face_list.data() + kept, (len - kept) * sizeof(std::uint64_t));
  face_list.resize(kept);
  mesh.indices = std::move(face_list);
  return mesh;
}

std::size_t PolyMesh::num_faces() const {
  if (offsets.empty()) throw common::InternalError("PolyMesh offsets are empty (length 0, at least 1 expected)");
  return offsets.size() - 1;
}

std::span<const std::uint64_t> PolyMesh::face(std::size_t k) const {
  const std::uint64_t begin = offsets[k];
  const std::uint64_t end = offsets[k + 1];
  // With begin > end the length below would wrap. k itself is not checked and must be less than
  // num_faces().
  if (begin > end || end > indices.size()) {
    throw common::InternalError(fmt::format("PolyMesh face {} spans offsets {}..{} of {} indices", k, begin, end,
                                            indices.size()));
  }
  return std::span(indices).subspan(begin, end - begin);
}

}  // namespace polvane
