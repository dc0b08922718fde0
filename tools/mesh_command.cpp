/*
 * Turns a file into one mesh and prints that mesh as a JSON object. run_mesh_command chains
 * load_model, mesh_of_file and write_mesh_json, and a load or conversion that returns an error
 * ends it before anything is printed. write_mesh_json opens the object and visits the mesh, where
 * overload resolution picks the write_mesh of its kind. The helpers write into an object or array
 * that their caller has already opened, so begin and end calls must stay paired across them.
 */
#include "mesh_command.hpp"

#include <cstdint>
#include <initializer_list>
#include <iostream>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/src/internal_error.hpp"
#include "common/src/json_writer.hpp"
#include "mesh/src/attrib/attribute_map.hpp"
#include "vtk/src/load/import.hpp"

namespace vtkmodel {

using common::JsonWriter;

namespace {

using polvane::AttributeMap;
using polvane::ElemType;

// Integers are widened to 64 bits according to their signedness, so an 8-bit -5 is written as the
// number -5 and not taken for a character.
template <class V>
void write_value(JsonWriter& json, V v) {
  if constexpr (std::is_floating_point_v<V>) {
    json.number(v);
  } else if constexpr (std::is_signed_v<V>) {
    json.integer(static_cast<std::int64_t>(v));
  } else {
    json.integer(static_cast<std::uint64_t>(v));
  }
}

// The elements of a numeric attribute: a value, a tuple as an array, a tensor as three rows.
template <class V>
void write_numeric_elements(JsonWriter& json, const polvane::Attribute& attribute) {
  const ElemType type = attribute.elem_type();
  // V has to be the attribute's own value type. write_attributes gets it from visit_numeric on
  // that type, which is why the result is unwrapped without a check.
  const auto flat = attribute.direct_values_flat<V>().value();
  const std::size_t n = type.component_count();
  // Values that do not fill a whole element are not written: with 7 values and n = 3, elements
  // start at 0 and 3, and 6 + 3 > 7 ends the loop.
  for (std::size_t e = 0; e + n <= flat.size(); e += n) {
    if (n == 1) {
      write_value(json, flat[e]);
      continue;
    }
    json.begin_array();
    for (std::size_t i = 0; i < n; ++i) {
      // The nine values of a tensor are cut into rows: one opens at i = 0, 3 and 6 and closes at i
      // = 2, 5 and 8. Value 5 is thus the last of the second row.
      if (type.is_tensor() && i % 3 == 0) json.begin_array();
      write_value(json, flat[e + i]);
      if (type.is_tensor() && i % 3 == 2) json.end_array();
    }
    json.end_array();
  }
}

// The elements of a shared-string attribute: a string, or a tuple of strings.
void write_string_elements(JsonWriter& json, const polvane::Attribute& attribute) {
  const std::size_t n = attribute.elem_type().component_count();
  // The view needs its element type at compile time, so the run-time count is first turned into a
  // type T: a lone SharedString, or a tuple that can be looped over.
  polvane::visit_tuple_size<polvane::SharedString>(n, [&]<class T>(std::type_identity<T>) {
    for (const T& element : attribute.buf().view<T>()) {
      if constexpr (std::is_same_v<T, polvane::SharedString>) {
        json.string(element.view());
      } else {
        json.begin_array();
        for (const polvane::SharedString& s : element) json.string(s.view());
        json.end_array();
      }
    }
  });
}

void write_attributes(JsonWriter& json, std::string_view location, const AttributeMap& map) {
  json.key(location);
  json.begin_array();
  for (const auto& [name, bound] : map) {
    const auto& attribute = bound;  // a plain reference, so the lambda below can capture it
    json.begin_object();
    json.key("name");
    json.string(name);
    json.key("type");
    json.string(common::debug_string(attribute.elem_type()));
    json.key("values");
    json.begin_array();
    const bool numeric = polvane::visit_numeric(attribute.elem_type().value_type(), [&]<class V>(std::type_identity<V>) {
      write_numeric_elements<V>(json, attribute);
    });
    // Strings are the remaining case once no numeric type has matched.
    if (!numeric) write_string_elements(json, attribute);
    json.end_array();
    json.end_object();
  }
  json.end_array();
}

// The kind and the vertex positions, which every mesh starts with.
void write_kind(JsonWriter& json, std::string_view kind, std::span<const polvane::Position> positions) {
  json.key("kind");
  json.string(kind);
  json.key("vertex_positions");
  json.begin_array();
  for (const auto& p : positions) {
    json.begin_array();
    for (const double c : p) json.number(c);
    json.end_array();
  }
  json.end_array();
}

// The maps are passed by address because an initializer list of pairs cannot refer to them
// otherwise; none may be null. An empty map still gets its key, with an empty array.
void write_locations(JsonWriter& json,
                     std::initializer_list<std::pair<std::string_view, const AttributeMap*>> locations) {
  json.key("attributes");
  json.begin_object();
  for (const auto& [location, map] : locations) write_attributes(json, location, *map);
  json.end_object();
}

void write_indices(JsonWriter& json, std::span<const std::uint64_t> indices) {
  json.begin_array();
  for (const std::uint64_t i : indices) json.integer(i);
  json.end_array();
}

void write_mesh(JsonWriter& json, const polvane::Mesh& mesh) {
  write_kind(json, "UnstructuredMesh", mesh.vertex_positions.data);
  json.key("cells");
  json.begin_array();
  const auto& clumps = mesh.indices;
  const std::span<const std::uint64_t> flat = clumps.flat_indices;
  for (std::size_t k = 0; k < mesh.types.size(); ++k) {
    const std::uint64_t n = polvane::num_vertices(mesh.types[k]);
    // Cells of one type lie together in a clump, and both offset lists are read by clump number.
    // With types {Triangle, Tetrahedron}, cell offsets {0, 1, 2} and index offsets {0, 3, 7},
    // clump 1 has 2 - 1 = 1 cell of n = 4 vertices, read from flat indices 3 to 6. The cell
    // offsets need one entry more than there are types.
    const std::uint64_t cells = clumps.clump_cell_offsets.at(k + 1) - clumps.clump_cell_offsets.at(k);
    const std::uint64_t start = clumps.clump_index_offsets.at(k);
    // Has to come before the loop, since subspan does not check its range and going past the end
    // is undefined behaviour.
    if (start + cells * n > flat.size()) throw common::InternalError("Mesh clump runs past its index list");
    for (std::uint64_t c = 0; c < cells; ++c) {
      json.begin_array();
      json.string(polvane::mesh_cell_type_name(mesh.types[k]));
      write_indices(json, flat.subspan(start + c * n, n));
      json.end_array();
    }
  }
  json.end_array();
  write_locations(json, {{"vertex", &mesh.vertex_attributes},
                         {"cell", &mesh.cell_attributes},
                         {"cell_vertex", &mesh.cell_vertex_attributes}});
}

void write_mesh(JsonWriter& json, const polvane::PolyMesh& mesh) {
  write_kind(json, "PolyMesh", mesh.vertex_positions.data);
  json.key("faces");
  json.begin_array();
  // Faces may differ in length, so each is written as its own list of vertex indices, without a
  // type name.
  for (const auto face : mesh.face_iter()) write_indices(json, face);
  json.end_array();
  write_locations(json, {{"vertex", &mesh.vertex_attributes},
                         {"face", &mesh.face_attributes},
                         {"face_vertex", &mesh.face_vertex_attributes},
                         {"face_edge", &mesh.face_edge_attributes}});
}

void write_mesh(JsonWriter& json, const polvane::PointCloud& cloud) {
  write_kind(json, "PointCloud", cloud.vertex_positions.data);
  write_locations(json, {{"vertex", &cloud.vertex_attributes}});
}

// No mesh was made, so there are neither positions nor attributes to write, only the kind.
void write_mesh(JsonWriter& json, std::monostate) {
  json.key("kind");
  json.string("None");
}

}  // namespace

common::Result<skelda::Vtk, skelda::VtkError> load_model(const std::string& path) {
  return skelda::import_file(path);
}

common::Result<LoadedMesh, polvane::MeshIoError> mesh_of_file(const skelda::Vtk& vtk, const std::string& path) {
  // A path without an extension is passed on as empty text, which leaves the choice of the first
  // attempt to first_attempt_for_extension.
  const std::string extension = skelda::path_extension(path).value_or("");
  return polvane::io::mesh_in_load_order(vtk, polvane::io::first_attempt_for_extension(extension));
}

void write_mesh_json(const LoadedMesh& mesh, std::ostream& out) {
  JsonWriter json(out);
  json.begin_object();
  std::visit([&](const auto& m) { write_mesh(json, m); }, mesh);
  json.end_object();
  // The newline goes to `out` directly, past the writer, so the writer's text has to be flushed
  // first to keep the order.
  json.flush();
  out << '\n';
}

int run_mesh_command(const std::string& path) {
  auto vtk = load_model(path);
  if (!vtk) {
    std::cerr << vtk.error().to_string() << '\n';
    return 1;
  }
  const auto mesh = mesh_of_file(vtk.value(), path);
  if (!mesh) {
    std::cerr << mesh.error().to_string() << '\n';
    return 1;
  }
  write_mesh_json(mesh.value(), std::cout);
  // Flushing before the check lets a failure to deliver the last buffered text still turn the
  // status into 1.
  std::cout.flush();
  return std::cout ? 0 : 1;
}

}  // namespace vtkmodel
