/*
 * Appends one mesh to another: positions, face offsets and indices first, then the attributes of
 * each location. The element counts are taken before anything grows, because they serve both as
 * the shifts for the other mesh's offsets and indices and as the lengths by which attributes are
 * padded. Broken lengths or offsets end in an InternalError.
 */
#include "mesh/src/algo/merge/merge.hpp"

#include <fmt/format.h>

#include "common/src/debug.hpp"
#include "common/src/internal_error.hpp"
#include "mesh/src/mesh/polymesh.hpp"

namespace polvane {

namespace {

// The kind counts as well as the type: a direct and an indirect attribute of shared strings do not
// match.
bool matches(const Attribute& x, const Attribute& y) { return x.kind() == y.kind() && x.elem_type() == y.elem_type(); }

void check_length(const Attribute& attribute, std::string_view name, std::size_t expected) {
  if (attribute.len() != expected) {
    throw common::InternalError(fmt::format("merged attribute \"{}\" holds {} elements, {} expected", common::escaped(name),
                                            attribute.len(), expected));
  }
}

// Adds nothing when the default's type differs from the buffer's; the length check at the end of
// the merge catches that.
void extend_by_default(Attribute& attribute, std::size_t n) {
  std::visit([n](auto& d) { d.extend_by_default(n); }, attribute.data);
}

// Face offsets must run from 0 to the length of the index list.
void check_offsets(const PolyMesh& mesh) {
  if (mesh.offsets.front() != 0 || mesh.offsets.back() != mesh.indices.size()) {
    throw common::InternalError(fmt::format("PolyMesh offsets run from {} to {} over {} indices",
                                            mesh.offsets.front(), mesh.offsets.back(), mesh.indices.size()));
  }
}

}  // namespace

void merge_attribute_maps(AttributeMap& self, std::size_t a, AttributeMap&& other, std::size_t o) {
  for (auto& [name, theirs] : std::move(other).into_entries()) {
    if (Attribute* ours = self.find(name)) {
      if (matches(*ours, theirs)) {
        ours->buf().append(std::move(theirs.buf()));
      } else {
        // Their values are dropped here, so this is the last chance to check their length.
        check_length(theirs, name, o);
        extend_by_default(*ours, o);
      }
    } else {
      extend_by_default(theirs, a);
      // The defaults were added at the back and now move to the front. With a = 2 and o = 3, x y z
      // becomes x y z d d, then d d x y z.
      theirs.buf().rotate_right(a);
      self.insert_new(std::move(name), std::move(theirs));
    }
  }
  for (auto& [name, attribute] : self.entries_) {
    // Attributes only `self` has are still a long and get their o defaults here; those joined
    // above already hold a + o.
    if (attribute.len() < a + o) extend_by_default(attribute, o);
    check_length(attribute, name, a + o);
  }
}

void PolyMesh::merge(PolyMesh&& other) {
  const std::size_t num_v = vertex_positions.size();
  const std::size_t num_i = indices.size();
  const std::size_t num_f = num_faces();
  const std::size_t other_v = other.vertex_positions.size();
  const std::size_t other_i = other.indices.size();
  const std::size_t other_f = other.num_faces();
  check_offsets(*this);
  check_offsets(other);

  auto& positions = vertex_positions.data;
  positions.insert(positions.end(), other.vertex_positions.data.begin(), other.vertex_positions.data.end());
  // Starts at 1 because the other mesh's first offset, 0, would repeat our last one. Offsets 0 3 6
  // joined with 0 4 give 0 3 6 10.
  for (std::size_t k = 1; k < other.offsets.size(); ++k) offsets.push_back(other.offsets[k] + num_i);
  for (const std::uint64_t index : other.indices) indices.push_back(index + num_v);

  merge_attribute_maps(vertex_attributes, num_v, std::move(other.vertex_attributes), other_v);
  merge_attribute_maps(face_attributes, num_f, std::move(other.face_attributes), other_f);
  // Face vertices and face edges both have one element per index, hence the index counts for both.
  merge_attribute_maps(face_vertex_attributes, num_i, std::move(other.face_vertex_attributes), other_i);
  merge_attribute_maps(face_edge_attributes, num_i, std::move(other.face_edge_attributes), other_i);
  attribute_value_cache.merge(std::move(other.attribute_value_cache));
  other = PolyMesh{};
}

}  // namespace polvane
