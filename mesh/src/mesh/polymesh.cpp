#include "polvane/mesh/polymesh.hpp"

#include <fmt/format.h>

#include "common/internal_error.hpp"
#include "common/large_storage.hpp"

namespace polvane {

std::string FaceListError::to_string() const {
  return fmt::format("index out of bounds: the len is {} but the index is {}", len, index);
}

common::Result<PolyMesh, FaceListError> PolyMesh::new_from_face_list(common::LargeVector<Position> positions,
                                                                     std::span<const std::uint64_t> face_list) {
  PolyMesh mesh;
  mesh.vertex_positions.data = std::move(positions);
  common::reserve_large(mesh.indices, face_list.size());
  const std::size_t len = face_list.size();
  for (std::size_t p = 0; p < len;) {
    const std::uint64_t n = face_list[p];
    if (n > len - p - 1) return common::Err{FaceListError{len, len}};
    mesh.indices.insert(mesh.indices.end(), face_list.begin() + static_cast<std::ptrdiff_t>(p + 1),
                        face_list.begin() + static_cast<std::ptrdiff_t>(p + 1 + n));
    mesh.offsets.push_back(mesh.indices.size());
    p += n + 1;
  }
  return mesh;
}

std::size_t PolyMesh::num_faces() const {
  if (offsets.empty()) throw common::InternalError("PolyMesh offsets are empty (length 0, at least 1 expected)");
  return offsets.size() - 1;
}

std::span<const std::uint64_t> PolyMesh::face(std::size_t k) const {
  const std::uint64_t begin = offsets[k];
  const std::uint64_t end = offsets[k + 1];
  if (begin > end || end > indices.size()) {
    throw common::InternalError(fmt::format("PolyMesh face {} spans offsets {}..{} of {} indices", k, begin, end,
                                            indices.size()));
  }
  return std::span(indices).subspan(begin, end - begin);
}

}  // namespace polvane
