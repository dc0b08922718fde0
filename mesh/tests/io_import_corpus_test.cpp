// The reference corpus: every file the readers support, loaded into the mesh the load drivers
// choose, checked against what the reference library's reading of the file
// (testdata/corpus/expected/<file>.json) implies under the conversion's rules: the mesh kind,
// the positions, the cells or faces, and every attribute (name, element type, element count,
// values).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "common/src/debug.hpp"
#include "io_import_json.hpp"
#include "io_import_models.hpp"
#include "mesh/src/io/vtk/load_order.hpp"
#include "testsupport/src/support.hpp"
#include "vtk/src/load/import.hpp"
#include "vtk/src/model/vtk.hpp"

namespace polvane::io {
namespace {

namespace fs = std::filesystem;
using test::Json;
using U64s = std::vector<std::uint64_t>;

// How the file stored its arrays: the kinds of a legacy file follow from the reference
// reading's roles differently from those of an XML file.
enum class Format { Legacy, Xml };

// ---- what the reference reading holds ----------------------------------------------------

struct RefArray {
  std::string name;
  // The reference's name for the value type, such as "Float32"; value_type_of_ref maps it, and a
  // name it does not know means the array is not imported.
  std::string type;
  std::uint32_t components = 0;
  std::uint64_t tuples = 0;
  // An array may have several roles or none; import_type tests them in a fixed order and the first
  // that applies decides.
  std::vector<std::string> roles;
  bool has_lookup_table = false;
  // One flat list, tuple after tuple: component i of tuple t is item t * c + i.
  Json values;

  bool has_role(std::string_view role) const { return std::find(roles.begin(), roles.end(), role) != roles.end(); }
};

// A cell as VTK numbers it: the type code (5 is a triangle, 10 a tetrahedron) and the indices of
// its points in the same data set.
struct RefCell {
  int type = 0;
  U64s ids;
};

struct RefDataSet {
  std::string type;
  common::LargeVector<Position> points;
  // Chooses the tolerance for the positions, which are held as doubles here whatever the file
  // stored.
  bool f32_points = false;
  std::vector<RefCell> cells;
  std::vector<RefArray> point_data;
  std::vector<RefArray> cell_data;
};

std::vector<RefArray> ref_arrays(const Json& list) {
  std::vector<RefArray> out;
  for (const Json& a : list.items) {
    // The initialisers follow the order of the members. The roles start empty and are filled
    // below, since the key may be absent.
    RefArray r{a.at("name").text, a.at("type").text, static_cast<std::uint32_t>(a.at("components").as_u64()),
               a.at("tuples").as_u64(), {}, a.find("lookup_table") != nullptr, a.at("values")};
    if (const Json* roles = a.find("roles")) {
      for (const Json& role : roles->items) r.roles.push_back(role.text);
    }
    out.push_back(std::move(r));
  }
  return out;
}

RefDataSet ref_data_set(const Json& d) {
  RefDataSet out;
  out.type = d.at("dataset_type").text;
  const Json* points_type = d.find("points_type");
  // Without a points type the points count as double precision and get the tighter tolerance.
  out.f32_points = points_type != nullptr && points_type->text == "Float32";
  for (const Json& p : d.at("points").items) out.points.push_back({p.items[0].as_double(), p.items[1].as_double(), p.items[2].as_double()});
  for (const Json& c : d.at("cells").items) {
    RefCell cell{static_cast<int>(c.items[0].as_i64()), {}};
    for (const Json& id : c.items[1].items) cell.ids.push_back(id.as_u64());
    out.cells.push_back(std::move(cell));
  }
  out.point_data = ref_arrays(d.at("point_data"));
  out.cell_data = ref_arrays(d.at("cell_data"));
  return out;
}

// ---- the mesh it implies -------------------------------------------------------------------

using Number = std::variant<std::int64_t, std::uint64_t, double>;

// Keeps values.size() equal to elements times the type's component count; check_attributes
// compares the stored values against this list position by position.
struct ExpectedAttribute {
  std::string name;
  ElemType type;
  std::size_t elements = 0;
  std::vector<Number> values;  // flat, element after element
};
using ExpectedMap = std::vector<ExpectedAttribute>;

// The order must match the alternatives of LoadedMesh, because check_mesh compares the
// enumerator's number with the variant's index.
enum class Kind { None, UnstructuredMesh, PolyMesh, PointCloud };

// Serves all three kinds: an unstructured mesh fills `cells`, a polygon mesh `faces`, and a point
// cloud neither.
struct ExpectedMesh {
  Kind kind = Kind::None;
  common::LargeVector<Position> positions;
  std::vector<std::pair<MeshCellType, U64s>> cells;
  std::vector<U64s> faces;
  // The keys are "vertex", "cell" and "face". A missing key means that no attributes are expected
  // there.
  std::map<std::string, ExpectedMap> attributes;  // by location
};

// Bit arrays are expected as U8, one value per bit, so they share the entry of UInt8.
std::optional<ValueType> value_type_of_ref(std::string_view type) {
  static const std::map<std::string_view, ValueType> kTypes = {
      {"Bit", ValueType::U8},       {"UInt8", ValueType::U8},     {"Int8", ValueType::I8},
      {"UInt16", ValueType::U16},   {"Int16", ValueType::I16},    {"UInt32", ValueType::U32},
      {"Int32", ValueType::I32},    {"UInt64", ValueType::U64},   {"Int64", ValueType::I64},
      {"Float32", ValueType::F32},  {"Float64", ValueType::F64}};
  const auto it = kTypes.find(type);
  if (it == kTypes.end()) return std::nullopt;  // strings have no import
  return it->second;
}

// The element type an array imports as, by the kind its file gave it; none when dropped.
std::optional<ElemType> import_type(const RefArray& a, Format format) {
  const auto value = value_type_of_ref(a.type);
  if (!value) return std::nullopt;
  // Accepts 1 to max components and gives none otherwise: with a limit of 4, a 5-component array
  // is dropped, not shortened.
  const auto up_to = [&](std::uint32_t max) -> std::optional<ElemType> {
    if (a.components < 1 || a.components > max) return std::nullopt;
    return ElemType::tuple(*value, a.components);
  };
  if (format == Format::Legacy) {
    // Only the active array of each role has an item of its own; the others are FIELD arrays.
    if (a.has_role("tensors")) return ElemType::tensor(*value);
    // The item fixes three components, so the array's own count is not consulted. Standing before
    // the scalars test, this also keeps an unsigned-char array that has both roles from being
    // dropped as a colour array.
    if (a.has_role("vectors") || a.has_role("normals")) return ElemType::tuple(*value, 3);
    if (a.has_role("tcoords")) return up_to(4);
    if (a.has_role("scalars")) {
      // Unsigned-char scalars without a lookup table are written as COLOR_SCALARS.
      if (a.type == "UInt8" && !a.has_lookup_table) return std::nullopt;
      return up_to(4);
    }
    return up_to(16);
  }
  // Tested first for XML, so the limit of 4 holds even if the array has further roles: 9
  // components marked as both scalars and tensors are dropped.
  if (a.has_role("scalars")) return up_to(4);
  // A role whose component count does not fit is ignored and the array falls through to the
  // general limit: 2-component vectors import as 2-tuples.
  if ((a.has_role("vectors") || a.has_role("normals")) && a.components == 3) return ElemType::tuple(*value, 3);
  // The role makes the difference: 9 components without it become a 9-tuple, not a 3x3 tensor.
  if (a.has_role("tensors") && a.components == 9) return ElemType::tensor(*value);
  if (a.has_role("tcoords") && a.components < 4) return up_to(3);
  return up_to(16);
}

// Reads through the accessor of the matching signedness, so large U64 values and 64-bit integers
// in general never pass through a double. The alternative chosen here is the one same_value looks
// for.
Number number_of(const Json& v, ValueType type) {
  switch (type) {
    case ValueType::U8:
    case ValueType::U16:
    case ValueType::U32:
    case ValueType::U64: return v.as_u64();
    case ValueType::F32:
    case ValueType::F64: return v.as_double();
    default: return v.as_i64();
  }
}

// Must pick the same alternative as number_of for every type: padding with an integer zero in a
// float attribute would make std::get<double> throw in same_value.
Number zero_of(ValueType type) {
  if (type == ValueType::F32 || type == ValueType::F64) return 0.0;
  if (type == ValueType::I8 || type == ValueType::I16 || type == ValueType::I32 || type == ValueType::I64) {
    return std::int64_t{0};
  }
  return std::uint64_t{0};
}

// The attributes a list of arrays gives a location of `element_count` elements, read in
// order or through `gather`: first of a name wins, arrays that do not fit are refused.
ExpectedMap imported(const std::vector<RefArray>& arrays, std::size_t element_count, const U64s* gather, Format format) {
  ExpectedMap out;
  for (const RefArray& a : arrays) {
    const auto type = import_type(a, format);
    if (!type) continue;
    // Only accepted arrays block a name. If the first "T" was refused for its size, a later "T"
    // that fits is still taken.
    if (std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.name == a.name; })) continue;
    const std::size_t c = type->component_count();
    // Counted with the components of the imported type, which can differ from a.components, as
    // legacy vectors count as 3. The division leaves out a partial last tuple.
    const std::uint64_t tuples = a.values.items.size() / c;
    if (gather != nullptr) {
      // One source index past the end refuses the whole array; tuples that no index names do no
      // harm. An empty list passes and gives an attribute of no elements.
      if (std::any_of(gather->begin(), gather->end(), [&](std::uint64_t t) { return t >= tuples; })) continue;
    } else if (tuples != element_count) {
      // Read directly, the count must match exactly, so surplus tuples refuse the array too.
      continue;
    }
    ExpectedAttribute e{a.name, *type, element_count, {}};
    for (std::size_t k = 0; k < element_count; ++k) {
      // With gather {2, 0} and three components, element 0 takes items 6 to 8 and element 1 items
      // 0 to 2.
      const std::uint64_t t = gather != nullptr ? (*gather)[k] : k;
      for (std::size_t i = 0; i < c; ++i) e.values.push_back(number_of(a.values.items[t * c + i], type->value_type()));
    }
    out.push_back(std::move(e));
  }
  return out;
}

// The meshes one piece gives each kind; none where the piece is skipped.
struct PieceMeshes {
  std::optional<ExpectedMesh> unstructured, poly, cloud;
};

// Works out all three kinds for every piece, because the choice between them is made only after
// the pieces are joined. Each block applies its own rules for which cells count and when the piece
// is skipped.
PieceMeshes piece_meshes(const RefDataSet& d, Format format) {
  PieceMeshes out;
  const bool ugrid = d.type == "vtkUnstructuredGrid";
  if (!ugrid && d.type != "vtkPolyData") return out;
  const std::size_t num_points = d.points.size();

  if (ugrid) {
    ExpectedMesh m{Kind::UnstructuredMesh, d.points, {}, {}, {}};
    // Runs parallel to m.cells and holds the index of each kept cell in the data set. A triangle,
    // a quad and a tetrahedron give {0, 2}, so the cell data of the quad is passed over.
    U64s sources;
    for (std::size_t i = 0; i < d.cells.size(); ++i) {
      const RefCell& c = d.cells[i];
      // The type code alone is not enough: a triangle with any other number of points is left out
      // like an unsupported cell.
      if (c.type == 5 && c.ids.size() == 3) m.cells.emplace_back(MeshCellType::Triangle, c.ids);
      else if (c.type == 10 && c.ids.size() == 4) m.cells.emplace_back(MeshCellType::Tetrahedron, c.ids);
      else continue;
      sources.push_back(i);
    }
    // The guard matters for empty arrays: zero tuples would match zero points and yield an
    // attribute with no elements, where none is expected.
    if (num_points > 0) m.attributes["vertex"] = imported(d.point_data, num_points, nullptr, format);
    if (!m.cells.empty()) m.attributes["cell"] = imported(d.cell_data, m.cells.size(), &sources, format);
    out.unstructured = std::move(m);
  }

  {
    ExpectedMesh m{Kind::PolyMesh, d.points, {}, {}, {}};
    U64s sources;
    std::size_t dropped = 0;
    // A line of n points becomes n - 1 faces of two vertices, all with the same source cell: {4,
    // 5, 6} gives {4, 5} and {5, 6}, and both take that cell's data. Writing j + 1 < size keeps an
    // empty line from underflowing.
    const auto segments = [&](std::size_t i) {
      const U64s& ids = d.cells[i].ids;
      for (std::size_t j = 0; j + 1 < ids.size(); ++j) {
        m.faces.push_back({ids[j], ids[j + 1]});
        sources.push_back(i);
      }
    };
    const auto face = [&](std::size_t i) {
      m.faces.push_back(d.cells[i].ids);
      sources.push_back(i);
    };
    if (ugrid) {
      for (std::size_t i = 0; i < d.cells.size(); ++i) {
        const std::size_t n = d.cells[i].ids.size();
        switch (d.cells[i].type) {
          // Both arms of the conditional must have the same type, and face returns void, hence the
          // cast around the count.
          case 3: n == 2 ? face(i) : void(++dropped); break;
          // A line too short for a segment adds no face and is not counted as dropped either.
          case 4: segments(i); break;
          case 5: n == 3 ? face(i) : void(++dropped); break;
          case 7: face(i); break;
          case 9: n == 4 ? face(i) : void(++dropped); break;
          default: ++dropped;
        }
      }
    } else {
      // Cells come in VTK's order verts, lines, polys, strips; faces as polys, strips, lines.
      for (const std::vector<int>& types : {std::vector<int>{5, 7, 9}, std::vector<int>{6}, std::vector<int>{3, 4}}) {
        // One pass over the cells per group of types gives the face order; inside a group the
        // cells keep their file order. Verts belong to no group and are passed over without being
        // counted as dropped.
        for (std::size_t i = 0; i < d.cells.size(); ++i) {
          if (std::find(types.begin(), types.end(), d.cells[i].type) == types.end()) continue;
          if (types.front() == 3) {
            segments(i);
          } else {
            face(i);
          }
        }
      }
    }
    // A piece that had cells but lost them all is skipped with its points, so it adds no stray
    // vertices to the join. A piece that never had cells stays. Poly data counts nothing as
    // dropped and is never skipped here.
    if (!(m.faces.empty() && dropped > 0)) {
      m.attributes["vertex"] = imported(d.point_data, num_points, nullptr, format);
      m.attributes["face"] = imported(d.cell_data, m.faces.size(), &sources, format);
      out.poly = std::move(m);
    }
  }

  {
    ExpectedMesh m{Kind::PointCloud, {}, {}, {}, {}};
    std::size_t dropped = 0;
    bool has_verts = false;
    for (const RefCell& c : d.cells) {
      // In an unstructured grid a single vertex must name exactly one point, while in poly data a
      // vertex cell may name several.
      const bool vertex = c.type == 2 || (c.type == 1 && (!ugrid || c.ids.size() == 1));
      if (!vertex) {
        ++dropped;
        continue;
      }
      has_verts = true;
      // Positions follow the vertex cells, not the point list: a point named twice appears twice
      // and an unnamed one is missing.
      for (const std::uint64_t id : c.ids) m.positions.push_back(d.points.at(id));
    }
    // A legacy poly-data piece without verts takes every point; XML files always have a
    // verts section.
    if (!ugrid && !has_verts && format == Format::Legacy) m.positions = d.points;
    if (!(ugrid && m.positions.empty() && dropped > 0)) {
      // The arrays are read directly against the number of positions taken. If the cells name 2 of
      // 5 points, an array of 5 tuples does not fit and is refused.
      m.attributes["vertex"] = imported(d.point_data, m.positions.size(), nullptr, format);
      out.cloud = std::move(m);
    }
  }
  return out;
}

std::size_t count_at(const ExpectedMesh& m, std::string_view location) {
  if (location == "vertex") return m.positions.size();
  if (location == "cell") return m.cells.size();
  return m.faces.size();
}

// Joins `piece` onto `into` as the conversions join pieces (merge_attribute_maps).
void join(ExpectedMesh& into, ExpectedMesh&& piece) {
  constexpr const char* kLocations[] = {"vertex", "cell", "face"};
  std::map<std::string, std::pair<std::size_t, std::size_t>> counts;  // before, and the piece's
  // The counts must be taken before anything is appended below; the padding needs the sizes both
  // sides had beforehand.
  for (const char* location : kLocations) counts[location] = {count_at(into, location), count_at(piece, location)};
  // Point ids of the piece count from its own first point. With 4 positions already joined, its id
  // 0 becomes 4, so this has to be read before the insertion.
  const std::uint64_t shift = into.positions.size();
  into.positions.insert(into.positions.end(), piece.positions.begin(), piece.positions.end());
  for (auto& [type, ids] : piece.cells) {
    for (auto& id : ids) id += shift;
    into.cells.emplace_back(type, std::move(ids));
  }
  for (auto& ids : piece.faces) {
    for (auto& id : ids) id += shift;
    into.faces.push_back(std::move(ids));
  }
  // Adds n zero elements at either end, keeping the element count and the flat values in step: n =
  // 2 for a 3-tuple inserts 6 values.
  const auto pad = [](ExpectedAttribute& e, std::size_t n, bool front) {
    const std::vector<Number> zeros(n * e.type.component_count(), zero_of(e.type.value_type()));
    e.values.insert(front ? e.values.begin() : e.values.end(), zeros.begin(), zeros.end());
    e.elements += n;
  };
  for (const char* location : kLocations) {
    const auto [a, o] = counts[location];
    ExpectedMap& ours = into.attributes[location];
    for (ExpectedAttribute& t : piece.attributes[location]) {
      const auto it = std::find_if(ours.begin(), ours.end(), [&](const auto& e) { return e.name == t.name; });
      // A name new to the joined mesh gets zeros for the elements of all earlier pieces, then its
      // own values.
      if (it == ours.end()) {
        pad(t, a, true);
        ours.push_back(std::move(t));
      } else if (it->type == t.type) {
        it->values.insert(it->values.end(), t.values.begin(), t.values.end());
        it->elements += t.elements;
      }
    }
    for (ExpectedAttribute& e : ours) {
      // Whatever the piece did not extend is still short. With 4 elements before and 2 from the
      // piece, an attribute still at 4 gets 2 zeros, while those already at 6 are left alone.
      if (e.elements < a + o) pad(e, o, false);
    }
  }
}

// The mesh of a file whose pieces are described by `pieces`, in the drivers' order for
// `extension`.
ExpectedMesh expected_mesh(const std::vector<RefDataSet>& pieces, std::string_view extension, Format format) {
  if (pieces.empty()) return {};
  // The first piece decides the type of the whole file.
  const bool ugrid = pieces.front().type == "vtkUnstructuredGrid";
  if (!ugrid && pieces.front().type != "vtkPolyData") return {};
  std::optional<ExpectedMesh> unstructured, poly, cloud;
  // A skipped piece changes nothing, and the first one present is taken over as it is. Later ones
  // are joined in file order, which fixes the vertex numbering.
  const auto add = [](std::optional<ExpectedMesh>& joined, std::optional<ExpectedMesh>&& piece) {
    if (!piece) return;
    if (joined) join(*joined, std::move(*piece));
    else joined = std::move(piece);
  };
  for (const RefDataSet& d : pieces) {
    PieceMeshes p = piece_meshes(d, format);
    add(unstructured, std::move(p.unstructured));
    add(poly, std::move(p.poly));
    add(cloud, std::move(p.cloud));
  }
  // Poly-data extensions never try the unstructured mesh. For the others each kind must have
  // elements of its own to be chosen, so a grid of quads alone goes on to the polygon mesh.
  if (extension != "vtp" && extension != "pvtp" && unstructured && !unstructured->cells.empty()) return *unstructured;
  if (poly && !poly->faces.empty()) return *poly;
  // An empty cloud is a valid result for poly data, but a grid without positions counts as no mesh
  // at all.
  if (cloud && !(ugrid && cloud->positions.empty())) return *cloud;
  if (!ugrid) return ExpectedMesh{Kind::PointCloud, {}, {}, {}, {}};
  return {};
}

// ---- the comparison ---------------------------------------------------------------------

// Float32 values within float32 precision, Float64 ones within 1e-15, integers exactly.
bool close(double actual, double expected, bool single) {
  // NaN and infinity need their own tests, because the difference of two equal infinities is NaN
  // and would fail the comparison below.
  if (std::isnan(expected)) return std::isnan(actual);
  if (std::isinf(expected)) return actual == expected;
  // The first term scales with the value: for 1.0 it is 2^-23, about 1.2e-7, in single precision.
  // The small constant keeps the tolerance above zero when the expected value is 0.
  const double tolerance = single ? std::ldexp(std::fabs(expected), -23) + 1e-38 : 1e-15 * std::fabs(expected) + 1e-300;
  return std::fabs(actual - expected) <= tolerance;
}

// V is the type actually stored. For integers the expected value must also have the same
// signedness, so a stored I32 is not accepted for an unsigned expectation even if the numbers
// agree.
template <class V>
bool same_value(V actual, const Number& expected) {
  if constexpr (std::is_floating_point_v<V>) {
    return close(actual, std::get<double>(expected), std::is_same_v<V, float>);
  } else if constexpr (std::is_signed_v<V>) {
    return std::holds_alternative<std::int64_t>(expected) && std::int64_t{actual} == std::get<std::int64_t>(expected);
  } else {
    return std::holds_alternative<std::uint64_t>(expected) && std::uint64_t{actual} == std::get<std::uint64_t>(expected);
  }
}

void check_attributes(const AttributeMap& actual, const ExpectedMap& expected, std::string_view location) {
  SCOPED_TRACE(location);
  std::vector<std::string> names;
  for (const auto& e : expected) names.push_back(e.name);
  // Both lists are sorted, so the order of the attributes is not part of the check; a missing or
  // surplus name is.
  std::sort(names.begin(), names.end());
  std::vector<std::string> actual_names = test::names_of(actual);
  std::sort(actual_names.begin(), actual_names.end());
  EXPECT_EQ(actual_names, names);
  for (const ExpectedAttribute& e : expected) {
    SCOPED_TRACE(e.name);
    const Attribute* a = actual.find(e.name);
    // The comparison of names has already reported this one.
    if (a == nullptr) continue;
    EXPECT_EQ(common::debug_string(a->elem_type()), common::debug_string(e.type));
    EXPECT_EQ(a->len(), e.elements);
    // EXPECT does not stop the function, so the conditions are tested again: reading the values as
    // the wrong type or length would only hide the real difference.
    if (a->elem_type() != e.type || a->len() != e.elements) continue;
    // Turns the runtime value type into the template argument V. ASSERT and return leave only the
    // lambda, so the remaining attributes are still checked.
    visit_numeric(e.type.value_type(), [&]<class V>(std::type_identity<V>) {
      const auto values = a->direct_values_flat<V>().value();
      ASSERT_EQ(values.size(), e.values.size());
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (!same_value(values[i], e.values[i])) {
          // Reports the first difference only; a shifted array would otherwise print a failure per
          // value.
          ADD_FAILURE() << "value " << i << ": " << common::debug_string(values[i]);
          return;
        }
      }
    });
  }
}

void check_positions(const common::LargeVector<Position>& actual, const common::LargeVector<Position>& expected,
                     bool single) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    for (std::size_t k = 0; k < 3; ++k) {
      if (!close(actual[i][k], expected[i][k], single)) {
        ADD_FAILURE() << "position " << i << ": " << common::debug_string(actual[i]) << " against "
                      << common::debug_string(expected[i]);
        return;
      }
    }
  }
}

// A wrong kind ends the check at once, since nothing else could be compared sensibly. When no mesh
// is expected, none of the branches below applies and the index is the whole check.
void check_mesh(const LoadedMesh& actual, const ExpectedMesh& expected, bool single_points) {
  ASSERT_EQ(actual.index(), static_cast<std::size_t>(expected.kind));
  const auto at = [&](const char* location) {
    const auto it = expected.attributes.find(location);
    return it == expected.attributes.end() ? ExpectedMap{} : it->second;
  };
  if (const auto* mesh = std::get_if<Mesh>(&actual)) {
    check_positions(mesh->vertex_positions.data, expected.positions, single_points);
    // Both sides are turned into the same text, type name and ids, so one comparison covers both
    // and a failure prints readable cells.
    const auto cell_text = [](MeshCellType type, std::span<const std::uint64_t> ids) {
      return std::string(mesh_cell_type_name(type)) + common::debug_string(ids);
    };
    std::vector<std::string> cells;
    const ClumpedIndices& c = mesh->indices;
    for (std::size_t k = 0; k < mesh->types.size(); ++k) {
      const std::uint64_t n = num_vertices(mesh->types[k]);
      // Clump k owns the indices from offset k up to offset k + 1, taken n at a time: two
      // triangles in the first clump give starts 0 and 3. Going through the clumps in order must
      // give the cells in file order.
      for (std::uint64_t p = c.clump_index_offsets[k]; p < c.clump_index_offsets[k + 1]; p += n) {
        cells.push_back(cell_text(mesh->types[k], std::span(c.flat_indices).subspan(p, n)));
      }
    }
    std::vector<std::string> want;
    for (const auto& [type, ids] : expected.cells) want.push_back(cell_text(type, ids));
    EXPECT_EQ(cells, want);
    check_attributes(mesh->vertex_attributes, at("vertex"), "vertex");
    check_attributes(mesh->cell_attributes, at("cell"), "cell");
    // No expected mesh has values per cell corner, so any found here were invented by the load.
    EXPECT_TRUE(mesh->cell_vertex_attributes.empty());
  } else if (const auto* poly = std::get_if<PolyMesh>(&actual)) {
    check_positions(poly->vertex_positions.data, expected.positions, single_points);
    std::vector<U64s> faces;
    for (const auto face : poly->face_iter()) faces.emplace_back(face.begin(), face.end());
    EXPECT_EQ(faces, expected.faces);
    check_attributes(poly->vertex_attributes, at("vertex"), "vertex");
    check_attributes(poly->face_attributes, at("face"), "face");
    EXPECT_TRUE(poly->face_vertex_attributes.empty());
  } else if (const auto* cloud = std::get_if<PointCloud>(&actual)) {
    check_positions(cloud->vertex_positions.data, expected.positions, single_points);
    check_attributes(cloud->vertex_attributes, at("vertex"), "vertex");
  }
}

Json read_json(const fs::path& path) {
  const auto bytes = testsupport::read_bytes(path);
  return Json::parse_text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The descriptions of a file's pieces: a parallel file's piece files, else the file itself.
std::vector<RefDataSet> piece_descriptions(const fs::path& file, const Json& manifest) {
  const fs::path expected = testsupport::corpus_dir() / "expected";
  std::vector<RefDataSet> out;
  // Only the manifest says whether a file is made of pieces. Otherwise its description is its full
  // name plus .json, extension included, so mesh.vtu and mesh.vtp cannot collide.
  const Json* pieces = manifest.at(file.filename().string()).find("pieces");
  if (pieces == nullptr) {
    out.push_back(ref_data_set(read_json(expected / (file.filename().string() + ".json"))));
  } else {
    for (const Json& piece : pieces->items) out.push_back(ref_data_set(read_json(expected / (piece.text + ".json"))));
  }
  return out;
}

// Drops the error and keeps only whether the file was read; check_corpus reports the failure under
// the file's name.
std::optional<skelda::Vtk> read_file(const fs::path& path) { return skelda::import_file(path).into_optional(); }

// Checks every corpus file matching `pattern`, read by `read`; returns how many were checked.
template <class Read>
std::size_t check_corpus(const std::string& pattern, Format format, Read read) {
  const Json manifest = read_json(testsupport::corpus_dir() / "MANIFEST.json");
  std::size_t checked = 0;
  for (const fs::path& file : testsupport::corpus_files(pattern)) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    const std::optional<skelda::Vtk> vtk = read(file);
    if (!vtk) {
      // A file that fails is reported and left out of the count, and the loop goes on, so one run
      // shows every file with trouble.
      ADD_FAILURE() << "the file does not read";
      continue;
    }
    // The path library returns the extension with its dot, while the load order and expected_mesh
    // work with it bare.
    const std::string extension = file.extension().string().substr(1);
    const std::vector<RefDataSet> pieces = piece_descriptions(file, manifest);
    const ExpectedMesh expected = expected_mesh(pieces, extension, format);
    // Starts with a placeholder because the result is assigned inside the lambda whose error
    // output is captured.
    common::Result<LoadedMesh, MeshIoError> actual = LoadedMesh();
    // Refused arrays are reported on standard error; the attribute checks say which.
    const std::string warnings = test::stderr_of([&] { actual = mesh_in_load_order(*vtk, first_attempt_for_extension(extension)); });
    // Placed after the load so that each later failure for this file also shows the warnings,
    // which tell why an array was refused.
    SCOPED_TRACE("warnings: " + warnings);
    if (!actual) {
      ADD_FAILURE() << "the load fails: " << actual.error().to_string();
      continue;
    }
    // The first piece's point type sets the tolerance for all positions of the file.
    check_mesh(actual.value(), expected, !pieces.empty() && pieces.front().f32_points);
    // Counts files that were read and loaded; differences found by check_mesh are recorded as
    // failures but do not lower the number.
    ++checked;
  }
  return checked;
}

TEST(ImportCorpus, LegacyFilesLoadAsTheReferenceReadsThem) {
  const std::size_t checked = check_corpus(".*_v42_(ascii|binary)\\.vtk", Format::Legacy, read_file);
  // The exact count guards against a pattern or directory that matches too little: with no files
  // the loop would check nothing and pass. Adding a matching corpus file means changing this
  // number.
  EXPECT_EQ(checked, 25u);
}

// Parallel files come with their Source pieces and their file path, which piece loading
// resolves. Files with LZMA-compressed data or Bit arrays do not read as XML and are left out.
TEST(ImportCorpus, XmlFilesLoadAsTheReferenceReadsThem) {
  // The lookahead at the start rejects names containing lzma or _bits_ before the extension is
  // matched.
  const std::size_t checked = check_corpus("(?!.*(lzma|_bits_)).*\\.(vtu|vtp|pvtu|pvtp)", Format::Xml, read_file);
  EXPECT_EQ(checked, 120u);
}

}  // namespace
}  // namespace polvane::io
