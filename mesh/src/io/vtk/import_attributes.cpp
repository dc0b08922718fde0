/*
 * Walks the attribute lists of a VTK piece and turns each array that has an element shape into a
 * mesh attribute. The shape functions decide from kind and component count whether an array is
 * imported, and the why functions word the refusal from the same limits, so the two must change
 * together. import_vtk_attributes consumes its list, moves or copies each buffer into the mesh and
 * hands the reserved fields back; import_face_vertex_field then takes those. A failed array costs
 * a warning and does not stop the walk.
 */
#include "mesh/src/io/vtk/import_attributes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <variant>

#include "common/src/debug.hpp"
#include "common/src/warning.hpp"
#include "mesh/src/io/vtk/import_array.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "mesh/src/mesh/locations.hpp"

namespace polvane::io {

namespace model = skelda::model;
namespace ek = skelda::element_kind;

namespace {

std::optional<ElementShape> components_up_to(std::uint32_t n, std::uint32_t max) {
  if (n < 1 || n > max) return std::nullopt;
  return ElementShape{n, false};
}

// Scalars and texture coordinates take up to this many components.
constexpr std::uint32_t kMaxScalarComponents = 4;

// std::visit needs an overload for every alternative of the kind, so a new kind without one here
// does not compile.
struct ShapeOfKind {
  using R = std::optional<ElementShape>;
  R operator()(const ek::ColorScalars&) const { return std::nullopt; }
  R operator()(const ek::LookupTable&) const { return std::nullopt; }
  R operator()(const ek::Scalars& s) const { return components_up_to(s.num_comp, kMaxScalarComponents); }
  R operator()(const ek::Vectors&) const { return ElementShape{3, false}; }
  R operator()(const ek::Normals&) const { return ElementShape{3, false}; }
  R operator()(const ek::TCoords& t) const { return components_up_to(t.n, kMaxScalarComponents); }
  // The flag keeps a 3x3 tensor apart from a Generic of nine components, which gets {9, false};
  // the two compare unequal and become different element types.
  R operator()(const ek::Tensors&) const { return ElementShape{9, true}; }
  R operator()(const ek::Generic& g) const { return components_up_to(g.n, kMaxTupleSize); }
};

std::string components_why(std::string_view what, std::size_t max, std::uint32_t n) {
  return fmt::format("{} take 1 to {} components, not {}", what, max, n);
}

// Why ShapeOfKind gives none; empty for the kinds it always shapes.
struct WhyNoShape {
  std::string operator()(const ek::ColorScalars&) const { return "colour scalars make no mesh attribute"; }
  std::string operator()(const ek::LookupTable&) const { return "lookup tables make no mesh attribute"; }
  std::string operator()(const ek::Scalars& s) const {
    return components_why("scalars", kMaxScalarComponents, s.num_comp);
  }
  std::string operator()(const ek::TCoords& t) const {
    return components_why("texture coordinates", kMaxScalarComponents, t.n);
  }
  std::string operator()(const ek::Generic& g) const { return components_why("attributes", kMaxTupleSize, g.n); }
  // Catches the kinds without an overload above: Vectors, Normals and Tensors, which always have a
  // shape. A new kind that can be refused needs its own overload, or its reason would silently be
  // empty.
  std::string operator()(const auto&) const { return {}; }
};

// The import of one buffer as elements of `shape` at location Loc; a Bit buffer's bytes as u8.
template <class Loc, class M>
common::Result<void, MeshIoError> import_buffer(M& mesh, std::string_view name, const skelda::DataBuffer& data,
                                                ElementShape shape, IndexList indices) {
  return std::visit(
      [&]<class E>(const skelda::Values<E>& v) {
        // Bit is a one-byte enumeration; its bytes are read as u8 values.
        constexpr ValueType kValue = [] {
          if constexpr (std::is_same_v<E, skelda::Bit>) {
            return ValueType::U8;
          } else {
            return value_type_of<E>;
          }
        }();
        // import_values throws an InternalError for a shape that Loc does not import, so the
        // caller must take `shape` from the function that applies the limits of this location.
        return detail::import_values<Loc>(mesh, name, kValue, std::as_bytes(std::span<const E>(v)), shape, indices);
      },
      static_cast<const skelda::BufferStorage&>(data));
}

// import_buffer for a buffer the import may take: single values read in order, as many as the
// location has elements, become the attribute's storage as they are. The checks and their
// failures are import_buffer's.
template <class Loc, class M>
common::Result<void, MeshIoError> import_owned_buffer(M& mesh, std::string_view name, skelda::DataBuffer& data,
                                                      ElementShape shape, IndexList indices) {
  // A hundred scalars for a hundred vertices, read without a list, are moved and not copied.
  // Tuples and tensors always take the copying path, because their attribute has another element
  // type than the buffer. The length test comes before the move, so a buffer of the wrong length
  // is still intact when import_buffer refuses it.
  if (!indices && shape == ElementShape{1, false} && data.len() == element_count<Loc>(mesh)) {
    // Stays empty when no move was tried, which is the case for Bit: its values must first be
    // reread as u8, so the call goes on to import_buffer.
    std::optional<common::Result<Attribute*, AttributeError>> taken;
    std::visit(
        [&]<class E>(skelda::Values<E>& v) {
          if constexpr (!std::is_same_v<E, skelda::Bit>) {
            taken.emplace(insert_direct_attribute<Loc>(mesh, name, std::move(v)));
          }
        },
        static_cast<skelda::BufferStorage&>(data));
    // Once a move was tried its result is final, even a failure such as a name already in use: the
    // buffer has been given away and must not be read again below.
    if (taken) {
      if (!*taken) return common::Err{MeshIoError::from_attribute_error(std::move(*taken).error())};
      return common::Ok;
    }
  }
  return import_buffer<Loc>(mesh, name, data, shape, indices);
}

void warn_failed(std::string_view prefix, const MeshIoError& error) {
  common::warn(fmt::format("{}{}", prefix, error.to_string()));
}

}  // namespace

std::optional<ElementShape> import_shape(const skelda::ElementKind& kind) {
  return std::visit(ShapeOfKind{}, static_cast<const skelda::ElementKind::variant&>(kind));
}

std::optional<ElementShape> field_array_import_shape(std::uint32_t components) {
  return components_up_to(components, kMaxTupleSize);
}

std::optional<ElementShape> face_vertex_import_shape(std::uint32_t components) {
  return components_up_to(components, kMaxImportComponents<FaceVertexIndex>);
}

std::string why_no_import_shape(const skelda::ElementKind& kind) {
  return std::visit(WhyNoShape{}, static_cast<const skelda::ElementKind::variant&>(kind));
}

std::string why_no_field_array_shape(std::uint32_t components) {
  return components_why("attributes", kMaxTupleSize, components);
}

std::string why_no_face_vertex_shape(std::uint32_t components) {
  return components_why("face-vertex attributes", kMaxImportComponents<FaceVertexIndex>, components);
}

bool is_reserved_field(std::string_view name) {
  // The whole name must match, in the same case.
  const auto names = special_attribute_names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

template <class Loc, class M>
std::vector<model::Attribute> import_vtk_attributes(std::vector<model::Attribute> attributes, M& mesh,
                                                    IndexList source_cell_indices) {
  std::vector<model::Attribute> reserved;
  reserved.reserve(attributes.size());
  for (model::Attribute& attribute : attributes) {
    if (auto* field = std::get_if<model::Field>(&attribute)) {
      if (is_reserved_field(field->name)) {
        // `field` points into the attribute moved here, so it must not be used afterwards; the
        // `continue` sees to that.
        reserved.push_back(std::move(attribute));
        continue;
      }
      for (skelda::FieldArray& array : field->data_array) {
        if (const auto shape = field_array_import_shape(array.elem)) {
          const auto imported = import_owned_buffer<Loc>(mesh, array.name, array.data, *shape, source_cell_indices);
          if (!imported) warn_failed(kFieldAttributeWarning, imported.error());
        }
        array.data = skelda::DataBuffer();  // released once imported or dropped
      }
    } else {
      // std::get throws std::bad_variant_access for an alternative that is neither Field nor
      // DataArray.
      auto& array = std::get<model::DataArray>(attribute);
      if (const auto shape = import_shape(array.elem)) {
        const auto imported = import_owned_buffer<Loc>(mesh, array.name, array.data, *shape, source_cell_indices);
        if (!imported) warn_failed(kAttributeWarning, imported.error());
      }
      // The copying path leaves the buffer full, so it is emptied here; source and copy then
      // coexist for one array at a time and not for the whole list.
      array.data = skelda::DataBuffer();
    }
  }
  return reserved;
}

// The template body is visible only in this file. Another pair of location and mesh needs an
// instantiation here and a matching extern declaration in the header, or its callers do not link.
template std::vector<model::Attribute> import_vtk_attributes<VertexIndex, Mesh>(std::vector<model::Attribute>, Mesh&,
                                                                                IndexList);
template std::vector<model::Attribute> import_vtk_attributes<CellIndex, Mesh>(std::vector<model::Attribute>, Mesh&,
                                                                              IndexList);
template std::vector<model::Attribute> import_vtk_attributes<VertexIndex, PolyMesh>(std::vector<model::Attribute>,
                                                                                    PolyMesh&, IndexList);
template std::vector<model::Attribute> import_vtk_attributes<FaceIndex, PolyMesh>(std::vector<model::Attribute>,
                                                                                  PolyMesh&, IndexList);
template std::vector<model::Attribute> import_vtk_attributes<VertexIndex, PointCloud>(std::vector<model::Attribute>,
                                                                                      PointCloud&, IndexList);

bool reads_in_order(const std::vector<model::Attribute>& attributes, std::uint64_t n) {
  const auto whole = [n](const skelda::DataBuffer& data, std::optional<ElementShape> shape) {
    // An array without a shape is never imported, so its length cannot matter.
    if (!shape) return true;
    const std::uint64_t values = data.len();
    // Twelve values as triples fit n = 4, while thirteen do not. A tensor array of twenty values
    // fits n = 2, because the import drops its trailing two values as well.
    return shape->tensor ? values / 9 == n : values % shape->components == 0 && values / shape->components == n;
  };
  return std::all_of(attributes.begin(), attributes.end(), [&](const model::Attribute& attribute) {
    if (const auto* field = std::get_if<model::Field>(&attribute)) {
      // Reserved fields are passed over: they are read by face corner and not by the element that
      // `n` counts.
      return is_reserved_field(field->name) ||
             std::all_of(field->data_array.begin(), field->data_array.end(), [&](const skelda::FieldArray& array) {
               return whole(array.data, field_array_import_shape(array.elem));
             });
    }
    const auto& array = std::get<model::DataArray>(attribute);
    return whole(array.data, import_shape(array.elem));
  });
}

bool has_face_vertex_field(const std::vector<model::Attribute>& cell_data) {
  return std::any_of(cell_data.begin(), cell_data.end(), [](const model::Attribute& attribute) {
    const auto* field = std::get_if<model::Field>(&attribute);
    // Only the name counts: a reserved field without arrays, or with none of a fitting shape, also
    // gives true.
    return field != nullptr && is_reserved_field(field->name);
  });
}

void import_face_vertex_field(std::vector<model::Attribute> reserved, PolyMesh& mesh,
                              std::span<const std::uint64_t> face_vertex_sources) {
  for (model::Attribute& attribute : reserved) {
    auto* field = std::get_if<model::Field>(&attribute);
    if (field == nullptr || !is_reserved_field(field->name)) continue;
    for (skelda::FieldArray& array : field->data_array) {
      if (const auto shape = face_vertex_import_shape(array.elem)) {
        // The span always becomes a given list, even when it is empty, so corners are never read
        // in order. With sources 2, 0, 2 the corners get tuples 2, 0 and 2; one tuple may serve
        // several corners, which is why the buffer is copied and not moved.
        const auto imported = import_buffer<FaceVertexIndex>(mesh, array.name, array.data, *shape, face_vertex_sources);
        if (!imported) {
          // The array's name comes from the input, so it is escaped before it goes between the
          // quotes of the warning line.
          common::warn(fmt::format("{}{}\": {}", kFaceVertexWarning, common::escaped(array.name),
                                   imported.error().to_string()));
        }
      }
      array.data = skelda::DataBuffer();
    }
  }
}

}  // namespace polvane::io
