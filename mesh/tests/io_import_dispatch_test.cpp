// The attribute import dispatch: which element type each array kind and component count
// imports as, every location, value type and element shape through it, the warnings, and the
// reserved face-vertex field.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/src/debug.hpp"
#include "io_import_models.hpp"
#include "mesh/src/io/vtk/import_attributes.hpp"
#include "test_meshes.hpp"

namespace polvane::io {
namespace {

namespace ek = skelda::element_kind;
using skelda::ElementKind;
using VtkAttribute = test::model::Attribute;

// ---- the dispatch table ------------------------------------------------------------------

struct KindCase {
  // The array's kind together with the parameters it carries, such as the count in Generic{9};
  // import_shape is asked about nothing else.
  ElementKind kind;
  // An empty optional means that arrays of this kind are dropped: the walk test below expects
  // neither an attribute nor a warning for them. A present shape holds the component count and the
  // tensor flag.
  std::optional<ElementShape> shape;
};

// Pins the mapping from array kind to element shape on its own, without a mesh. The later tests
// rely on it to tell a silent drop, which is decided here, from a refusal with a warning, which is
// decided when sizes and names are checked.
TEST(ImportDispatch, ArrayKindsChooseTheirShape) {
  const auto tuple = [](std::uint32_t n) { return std::optional<ElementShape>(ElementShape{n, false}); };
  const std::optional<ElementShape> dropped;
  // The counts sit on both sides of each limit: Scalars and TCoords stop after 4, Generic after
  // 16, and a count of 0 is dropped. Tensors and Generic{9} both have nine components, and just
  // the flag keeps them apart. A table name on Scalars{4} changes nothing, while LookupTable as an
  // array of its own is dropped.
  const KindCase cases[] = {
      {ek::ColorScalars{1}, dropped},
      {ek::ColorScalars{4}, dropped},
      {ek::LookupTable{}, dropped},
      {ek::Scalars{0, {}}, dropped},
      {ek::Scalars{1, {}}, tuple(1)},
      {ek::Scalars{4, {}}, tuple(4)},
      {ek::Scalars{4, "table"}, tuple(4)},
      {ek::Scalars{5, {}}, dropped},
      {ek::Vectors{}, tuple(3)},
      {ek::Normals{}, tuple(3)},
      {ek::TCoords{0}, dropped},
      {ek::TCoords{1}, tuple(1)},
      {ek::TCoords{3}, tuple(3)},
      {ek::TCoords{4}, tuple(4)},
      {ek::TCoords{5}, dropped},
      {ek::Tensors{}, ElementShape{9, true}},
      {ek::Generic{0}, dropped},
      {ek::Generic{1}, tuple(1)},
      {ek::Generic{9}, tuple(9)},
      {ek::Generic{16}, tuple(16)},
      {ek::Generic{17}, dropped},
  };
  for (const KindCase& c : cases) {
    // A failing row is named by its kind, since the table has no text for its cases. The cast
    // hands debug_string the variant that ElementKind wraps.
    SCOPED_TRACE(common::debug_string(static_cast<const ElementKind::variant&>(c.kind)));
    EXPECT_EQ(import_shape(c.kind), c.shape);
  }
  // Runs from 0 to 17 to step over both ends of the two ranges. With n = 5 a field array imports
  // as a tuple of 5, but the face-vertex rule, which ends at 4, drops it.
  for (std::uint32_t n = 0; n <= 17; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(field_array_import_shape(n), (n >= 1 && n <= 16 ? tuple(n) : dropped));
    EXPECT_EQ(face_vertex_import_shape(n), (n >= 1 && n <= 4 ? tuple(n) : dropped));
  }
}

// ---- every combination through the dispatch ---------------------------------------------

// A Mesh of 3 vertices and 2 cells, a PolyMesh of 3 vertices and 2 faces (5 corners), a
// PointCloud of 3 vertices; cell data and the face-vertex field are read backwards.
Mesh two_cell_mesh() {
  Mesh mesh;
  mesh.vertex_positions.data = test::positions(3);
  // One clump: cells 0 to 2 and indices 0 to 6, so 6 / 2 = 3 indices per cell, which fits the
  // single Triangle in types. Both offset lists hold one entry more than types.
  mesh.indices.clump_cell_offsets = {0, 2};
  mesh.indices.clump_index_offsets = {0, 6};
  mesh.indices.flat_indices = {0, 1, 2, 2, 1, 0};
  mesh.types = {MeshCellType::Triangle};
  return mesh;
}
// Element k takes tuple 1 - k. A reversed order is used because an import that ignored the source
// list would pass with 0, 1. The lists have namespace scope because Imported keeps a pointer to
// them after import_one has returned.
const std::vector<std::uint64_t> kBackwards2{1, 0};
const std::vector<std::uint64_t> kBackwards5{4, 3, 2, 1, 0};

// A new value needs a branch in both switches of import_one, the one that imports and the one that
// says where to look, as well as an entry in kTargets; otherwise it is never run or finds no map.
enum class Target { MeshVertex, MeshCell, PolyVertex, PolyFace, CloudVertex, PolyFaceVertex };
constexpr Target kTargets[] = {Target::MeshVertex, Target::MeshCell, Target::PolyVertex,
                               Target::PolyFace, Target::CloudVertex, Target::PolyFaceVertex};

// Holds pointers, not copies: attribute points into the mesh that the caller passed to import_one,
// so that mesh has to live as long as this result is read. A null attribute means that the import
// stored nothing under "x".
struct Imported {
  std::string stderr_text;
  const Attribute* attribute = nullptr;
  std::size_t elements = 0;
  const std::vector<std::uint64_t>* order = nullptr;  // the tuple of each element; null: in order
};

// Imports one array (a face-vertex field array for PolyFaceVertex, else a data array) of
// `kind` and `data` as "x" at the target; the meshes live in the caller's frame.
Imported import_one(Target target, ElementKind kind, std::uint32_t components, skelda::DataBuffer data, Mesh& mesh,
                    PolyMesh& poly, PointCloud& cloud) {
  std::vector<VtkAttribute> list;
  // A field array has a component count but no element kind, so `kind` goes unused on this branch
  // and `components` goes unused on the other.
  if (target == Target::PolyFaceVertex) {
    list.push_back(test::field("face_vertex_attributes", {test::field_array("x", components, std::move(data))}));
  } else {
    list.push_back(test::data_array("x", std::move(kind), std::move(data)));
  }
  Imported out;
  // The import runs inside the capture so that its warnings come back as text, which the caller
  // compares with the empty string.
  out.stderr_text = test::stderr_of([&] {
    // The index type in the template argument picks the location. Cells, faces and corners also
    // take a source list that says which tuple each element reads; vertices take tuples in their
    // stored order.
    switch (target) {
      case Target::MeshVertex: import_vtk_attributes<VertexIndex>(std::move(list), mesh); break;
      case Target::MeshCell: import_vtk_attributes<CellIndex>(std::move(list), mesh, kBackwards2); break;
      case Target::PolyVertex: import_vtk_attributes<VertexIndex>(std::move(list), poly); break;
      case Target::PolyFace: import_vtk_attributes<FaceIndex>(std::move(list), poly, kBackwards2); break;
      case Target::CloudVertex: import_vtk_attributes<VertexIndex>(std::move(list), cloud); break;
      case Target::PolyFaceVertex: import_face_vertex_field(std::move(list), poly, kBackwards5); break;
    }
  });
  const AttributeMap* map = nullptr;
  // Must name the same mesh and location as the import above. The element counts repeat the sizes
  // of the caller's meshes: 3 vertices, 2 cells or faces, and 5 corners.
  switch (target) {
    case Target::MeshVertex: map = &mesh.vertex_attributes; out.elements = 3; break;
    case Target::MeshCell: map = &mesh.cell_attributes; out.elements = 2; out.order = &kBackwards2; break;
    case Target::PolyVertex: map = &poly.vertex_attributes; out.elements = 3; break;
    case Target::PolyFace: map = &poly.face_attributes; out.elements = 2; out.order = &kBackwards2; break;
    case Target::CloudVertex: map = &cloud.vertex_attributes; out.elements = 3; break;
    case Target::PolyFaceVertex: map = &poly.face_vertex_attributes; out.elements = 5; out.order = &kBackwards5; break;
  }
  out.attribute = map->find("x");
  return out;
}

// The values of a buffer of `type`: 1, 2, 3, ... (Bit: the bytes 1, 2, 3, ...).
skelda::DataBuffer counting(skelda::model::ScalarType type, std::size_t n) {
  // Turns the run-time type into a C++ type E. The return type is spelled out because each E gives
  // a different Values<E>, and the branches of the visit must agree on one type.
  return skelda::model::visit_scalar_type(type, [&]<class E>(std::type_identity<E>) -> skelda::DataBuffer {
    skelda::Values<E> v(n);
    // The largest buffer asked for has 5 * 16 = 80 values, so they run from 1 to 80 without
    // repeating and fit even a signed byte. A tuple read from the wrong place therefore shows
    // different bytes.
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<E>((i + 1) % 100);
    return v;
  });
}

TEST(ImportDispatch, EveryLocationValueTypeAndShapeImports) {
  // Counts finished rounds, so that a loop bound or a `continue` that skips combinations by
  // mistake fails the sum at the end instead of passing unseen.
  std::size_t imports = 0;
  for (const Target target : kTargets) {
    const std::uint32_t max_components = target == Target::PolyFaceVertex ? 4 : 16;
    for (std::size_t t = 0; t < skelda::model::kNumScalarTypes; ++t) {
      const auto type = static_cast<skelda::model::ScalarType>(t);
      // Bit buffers import as u8; the other ten value types as themselves.
      const ValueType value_type = t == 0 ? ValueType::U8 : static_cast<ValueType>(t - 1);
      // The round after the last tuple size stands for the tensor: n = 17 at the five dispatch
      // locations, with 9 components. At the face-vertices that round is n = 5 and is skipped,
      // since a field array cannot say that it is a tensor.
      for (std::uint32_t n = 1; n <= max_components + 1; ++n) {
        const bool tensor = n == max_components + 1;
        if (tensor && target == Target::PolyFaceVertex) continue;
        const std::uint32_t components = tensor ? 9 : n;
        SCOPED_TRACE(::testing::Message() << "target " << int(target) << ", " << skelda::model::member_name(type)
                                          << ", " << (tensor ? "tensor" : std::to_string(n)));
        // Built anew in each round because every import uses the name "x"; on a mesh that already
        // had it, the second import would be refused as a duplicate.
        Mesh mesh = two_cell_mesh();
        // The list is written as a count followed by that many points: 3 with 0 1 2, then 2 with 2
        // 0. That gives two faces and 3 + 2 = 5 corners.
        PolyMesh poly = test::poly(3, {3, 0, 1, 2, 2, 2, 0});
        PointCloud cloud{{test::positions(3)}, {}};
        const ElementKind kind = tensor ? ElementKind(ek::Tensors{}) : ElementKind(ek::Generic{n});
        const bool at_vertices = target == Target::MeshVertex || target == Target::PolyVertex ||
                                 target == Target::CloudVertex;
        // Vertex data must match the vertex count exactly, so it gets 3 tuples. Data read through
        // a source list needs just the tuples the list names, so 5 serve the two cells or faces as
        // well as the five corners.
        const skelda::DataBuffer data = counting(type, (at_vertices ? 3 : 5) * components);
        // `data` is passed as a copy, since the import consumes its argument and the bytes are
        // compared with the original below.
        const Imported got = import_one(target, kind, components, data, mesh, poly, cloud);
        EXPECT_EQ(got.stderr_text, "");
        // ASSERT rather than EXPECT, because the following lines dereference the attribute. The
        // length is asserted for a like reason: the tuple size is found by dividing by the element
        // count.
        ASSERT_NE(got.attribute, nullptr);
        EXPECT_EQ(got.attribute->elem_type(), tensor ? ElemType::tensor(value_type) : ElemType::tuple(value_type, n));
        ASSERT_EQ(got.attribute->len(), got.elements);
        // Element k holds, byte for byte, tuple order[k] of the buffer.
        const auto stored = got.attribute->buf().bytes();
        const auto source = std::visit([](const auto& v) { return std::as_bytes(std::span(v)); },
                                       static_cast<const skelda::BufferStorage&>(data));
        // Taken from the stored side: 3 elements of four 32-bit floats are 48 bytes, so 16 per
        // tuple. The same size then steps through the source buffer, whose spare tuples are not
        // looked at.
        const std::size_t tuple_bytes = stored.size() / got.elements;
        for (std::size_t k = 0; k < got.elements; ++k) {
          // At the two faces element 0 reads tuple 1 and element 1 reads tuple 0; at vertices the
          // order pointer is null and element k reads tuple k.
          const std::size_t tuple = got.order != nullptr ? (*got.order)[k] : k;
          const auto element = stored.subspan(k * tuple_bytes, tuple_bytes);
          EXPECT_TRUE(std::ranges::equal(element, source.subspan(tuple * tuple_bytes, tuple_bytes))) << "element " << k;
        }
        ++imports;
      }
    }
  }
  // 5 dispatch locations x 11 buffer types x 17 shapes, and 11 x 4 at the face-vertices.
  EXPECT_EQ(imports, 5u * 11 * 17 + 11 * 4);
}

// ---- the walk and its warnings -----------------------------------------------------------

std::string warning(std::string_view prefix, std::string_view text) {
  // The prefix tells a data array's refusal from one inside a field. The rest of the line is the
  // same for both.
  return std::string(prefix) + "An attribute error occurred: " + std::string(text) + "\n";
}

// One list with accepted, refused and dropped arrays mixed, so that the order of attributes,
// warnings and returned fields is checked together. The cloud has 2 vertices, which fixes the size
// each array needs.
TEST(ImportDispatch, WalksTheListWarnsOncePerRefusedArrayAndHandsBackReservedFields) {
  using test::data_array;
  using test::field;
  using test::field_array;
  // Kept as named copies because the list is moved into the import, and the fields handed back are
  // compared with them at the end.
  const VtkAttribute reserved = field("face_vertex_attributes", {field_array("uv", 2, test::iota<float>(4))});
  const VtkAttribute reserved2 = field("face_vertex_attributes", {});
  std::vector<VtkAttribute> list;
  list.push_back(data_array("a", ek::Scalars{1, {}}, test::iota<float>(2)));
  // 5 values where 2 vertices of 3 components need 6. On this path the warning counts values, not
  // tuples.
  list.push_back(data_array("v", ek::Vectors{}, test::iota<double>(5)));
  list.push_back(reserved);
  list.push_back(data_array("a", ek::Generic{1}, test::iota<std::int8_t>(2)));
  list.push_back(data_array("rgba", ek::ColorScalars{4}, test::iota<std::uint8_t>(8)));
  list.push_back(data_array("lut", ek::LookupTable{}, test::iota<std::uint8_t>(8)));
  // Each array of a field is judged by itself: f1 has 3 values for 2 vertices and is refused, f5
  // fits with 10, f17 and f0 are dropped in silence, and "a" is refused because the name was taken
  // by the first array of the list.
  list.push_back(field("F", {field_array("f1", 1, test::iota<std::int32_t>(3)), field_array("f5", 5, test::iota<std::uint16_t>(10)),
                             field_array("f17", 17, test::iota<std::uint16_t>(34)), field_array("f0", 0, test::iota<std::uint16_t>(2)),
                             field_array("a", 1, test::iota<std::uint16_t>(2))}));
  // The reserved name is compared with its case, so this is an ordinary field and its array "g" is
  // imported.
  list.push_back(field("Face_Vertex_Attributes", {field_array("g", 2, test::iota<std::int64_t>(4))}));
  // Being reserved takes both the name and being a field. A data array of that name is imported
  // like another.
  list.push_back(data_array("face_vertex_attributes", ek::Generic{1}, test::iota<std::uint32_t>(2)));
  list.push_back(data_array("t", ek::Tensors{}, test::iota<float>(18)));
  list.push_back(data_array("s4", ek::Scalars{4, "table"}, test::iota<std::uint8_t>(8)));
  list.push_back(data_array("s5", ek::Scalars{5, {}}, test::iota<std::uint8_t>(10)));
  list.push_back(data_array("bits", ek::Generic{1}, std::vector<skelda::Bit>{skelda::Bit{1}, skelda::Bit{7}}));
  list.push_back(reserved2);
  list.push_back(field("empty", {}));

  PointCloud cloud{{test::positions(2)}, {}};
  std::vector<VtkAttribute> result;
  const std::string err = test::stderr_of([&] { result = import_vtk_attributes<VertexIndex>(std::move(list), cloud); });

  // Four warnings in list order. The arrays dropped for their kind or component count (rgba, lut,
  // f17, f0, s5) leave no line.
  EXPECT_EQ(err, warning(kAttributeWarning, "Given attribute size: 5, does not match expected size: 6") +
                     warning(kAttributeWarning, "An attribute named \"a\" already exists") +
                     warning(kFieldAttributeWarning, "Given attribute size: 3, does not match expected size: 2") +
                     warning(kFieldAttributeWarning, "An attribute named \"a\" already exists"));
  EXPECT_EQ(test::names_of(cloud.vertex_attributes),
            (std::vector<std::string>{"a", "f5", "g", "face_vertex_attributes", "t", "s4", "bits"}));
  const auto type_of = [&](const char* name) { return cloud.vertex_attributes.find(name)->elem_type(); };
  EXPECT_EQ(type_of("a"), ElemType::scalar(ValueType::F32));
  EXPECT_EQ(type_of("f5"), ElemType::tuple(ValueType::U16, 5));
  EXPECT_EQ(type_of("g"), ElemType::tuple(ValueType::I64, 2));
  EXPECT_EQ(type_of("t"), ElemType::tensor(ValueType::F32));
  EXPECT_EQ(type_of("s4"), ElemType::tuple(ValueType::U8, 4));
  // Bit{7} comes through as 7: the byte is kept and not reduced to 0 or 1.
  EXPECT_EQ(test::values_of<std::uint8_t>(cloud.vertex_attributes, "bits"), (std::vector<std::uint8_t>{1, 7}));
  // Both reserved fields come back, in their order and unchanged, even the one without arrays. The
  // field named "empty" is not handed back.
  EXPECT_EQ(result, (std::vector<VtkAttribute>{reserved, reserved2}));
}

TEST(ImportDispatch, AnEmptyListImportsNothing) {
  Mesh mesh = two_cell_mesh();
  const std::string before = common::debug_string(mesh);
  // Starts with one element, so that the empty result below shows the call's return value and not
  // the initial state.
  std::vector<VtkAttribute> result{VtkAttribute(test::field("x", {}))};
  const std::string err = test::stderr_of([&] { result = import_vtk_attributes<CellIndex>({}, mesh, kBackwards2); });
  EXPECT_EQ(err, "");
  EXPECT_TRUE(result.empty());
  EXPECT_EQ(common::debug_string(mesh), before);
}

// Cell data read through the source cells: a tuple is taken whole, and an array too short for
// the cells that name it is refused without harm to the others.
TEST(ImportDispatch, CellDataIsGatheredThroughTheSourceCells) {
  Mesh mesh = two_cell_mesh();
  // Cell 0 reads tuple 2 and cell 1 reads tuple 0. The largest number named is 2, so an array
  // needs at least 3 whole tuples although the mesh has just 2 cells.
  const std::vector<std::uint64_t> sources{2, 0};
  std::vector<VtkAttribute> list;
  list.push_back(test::data_array("t", ek::Tensors{}, test::iota<std::int32_t>(27)));
  list.push_back(test::data_array("v", ek::Vectors{}, test::iota<double>(9)));
  list.push_back(test::data_array("short", ek::Normals{}, test::iota<float>(8)));
  list.push_back(test::field("F", {test::field_array("f", 2, test::iota<std::uint8_t>(5))}));
  list.push_back(test::data_array("last", ek::Generic{1}, test::iota<std::int16_t>(3)));
  const std::string err = test::stderr_of([&] { import_vtk_attributes<CellIndex>(std::move(list), mesh, sources); });
  // Sizes are counted in whole tuples here: 8 / 3 and 5 / 2 both give 2, where 3 are needed.
  // "last" follows both refusals in the list and still imports.
  EXPECT_EQ(err, warning(kAttributeWarning, "Given attribute size: 2, does not match expected size: 3") +
                     warning(kFieldAttributeWarning, "Given attribute size: 2, does not match expected size: 3"));
  EXPECT_EQ(common::debug_string(mesh.cell_attributes.find("t")->buf()),
            "[[[18, 19, 20], [21, 22, 23], [24, 25, 26]], [[0, 1, 2], [3, 4, 5], [6, 7, 8]]]");
  EXPECT_EQ(common::debug_string(mesh.cell_attributes.find("v")->buf()), "[[6.0, 7.0, 8.0], [0.0, 1.0, 2.0]]");
  EXPECT_EQ(test::values_of<std::int16_t>(mesh.cell_attributes, "last"), (std::vector<std::int16_t>{2, 0}));
  EXPECT_EQ(test::names_of(mesh.cell_attributes), (std::vector<std::string>{"t", "v", "last"}));
}

// ---- the face-vertex field -----------------------------------------------------------------

TEST(ImportFaceVertexField, ImportsTheReservedFieldsArrays) {
  using test::field;
  using test::field_array;
  PolyMesh mesh = test::poly(3, {2, 0, 1});  // one face of 2 corners
  const std::vector<std::uint64_t> sources{2, 0};
  std::vector<VtkAttribute> list;
  // With sources 2 and 0, three whole tuples are needed. The first "uv" has them and the second is
  // refused for its name; "wide" and "none" fall outside 1 to 4 components and are dropped in
  // silence; "short" has 8 / 3 = 2 tuples and is refused.
  list.push_back(field("face_vertex_attributes",
                       {field_array("uv", 2, std::vector<double>{10, 11, 20, 21, 30, 31}),
                        field_array("uv", 1, test::iota<float>(3)),
                        field_array("wide", 5, test::iota<float>(15)),
                        field_array("none", 0, test::iota<float>(3)),
                        field_array("short", 3, test::iota<std::int16_t>(8)),
                        field_array("i16", 4, test::iota<std::int16_t>(12)),
                        field_array("one", 1, test::iota<std::int16_t>(3)),
                        field_array("bits", 1, std::vector<skelda::Bit>{skelda::Bit{0}, skelda::Bit{1}, skelda::Bit{5}})}));
  // Neither this data array, which has the reserved name but is no field, nor the field "other"
  // below gives an attribute. The second reserved field does, so the search goes on after the
  // first.
  list.push_back(test::data_array("face_vertex_attributes", ek::Generic{1}, test::iota<float>(3)));
  list.push_back(field("other", {field_array("o", 1, test::iota<float>(3))}));
  list.push_back(field("face_vertex_attributes", {field_array("second", 1, test::iota<std::uint64_t>(3))}));
  const std::string err = test::stderr_of([&] { import_face_vertex_field(std::move(list), mesh, sources); });
  // The prefix ends just before the array's name, so the expected text supplies the name and its
  // closing quote.
  EXPECT_EQ(err, std::string(kFaceVertexWarning) + "uv\": An attribute error occurred: An attribute named \"uv\" already exists\n" +
                     std::string(kFaceVertexWarning) +
                     "short\": An attribute error occurred: Given attribute size: 2, does not match expected size: 3\n");
  const AttributeMap& fv = mesh.face_vertex_attributes;
  EXPECT_EQ(test::names_of(fv), (std::vector<std::string>{"uv", "i16", "one", "bits", "second"}));
  EXPECT_EQ(common::debug_string(fv.find("uv")->buf()), "[[30.0, 31.0], [10.0, 11.0]]");
  EXPECT_EQ(fv.find("i16")->elem_type(), ElemType::tuple(ValueType::I16, 4));
  EXPECT_EQ(fv.find("one")->elem_type(), ElemType::scalar(ValueType::I16));
  // Corner 0 takes tuple 2, the byte 5, and corner 1 takes tuple 0.
  EXPECT_EQ(test::values_of<std::uint8_t>(fv, "bits"), (std::vector<std::uint8_t>{5, 0}));
}

TEST(ImportFaceVertexField, AMeshWithoutFacesGetsEmptyAttributes) {
  PolyMesh mesh = test::poly(3, {});
  std::vector<VtkAttribute> list;
  list.push_back(test::field("face_vertex_attributes",
                             {test::field_array("a", 3, test::iota<float>(7)), test::field_array("b", 4, {})}));
  // No corners and an empty source list mean that no tuple is required, so 7 floats of 3
  // components and an array without values are both accepted, each giving an attribute of length
  // 0.
  const std::string err = test::stderr_of([&] { import_face_vertex_field(std::move(list), mesh, {}); });
  EXPECT_EQ(err, "");
  EXPECT_EQ(mesh.face_vertex_attributes.find("a")->len(), 0u);
  EXPECT_EQ(mesh.face_vertex_attributes.find("b")->len(), 0u);
}

}  // namespace
}  // namespace polvane::io
