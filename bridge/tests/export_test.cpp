/*
 * Checks what an attribute gives back once it is in a mesh: its data type, its six typed exports
 * and the lifetime of the strings it shares. Attributes arrive through the bridge's adders, the
 * VTK import or direct insertion into the mesh model, and are then looked up by location and name.
 * In many tests one helper reduces an attribute to six lengths and a tuple size, of which at most
 * one length is not zero. The string tests also count references, so the order in which they take
 * and release copies matters.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/src/lib/bridge.hpp"
#include "common/src/warning.hpp"
#include "mesh/src/attrib/attribute/elem_type.hpp"
#include "mesh/src/io/vtk/import_attributes.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "test_util.hpp"

namespace bridge {
namespace {

using L = AttribLocation;

// What each of the six exports gives for one attribute: the numeric exports' vec lengths, the
// string export's length, and the tuple size they all report.
struct Exported {
  // The expectations below fill these fields by position, so reordering them would change what
  // those tests mean: {0, 0, 0, 12, 0, 0, 3} is 12 floats in tuples of 3. All zeros stands for an
  // attribute the bridge cannot export and for a handle without one.
  std::size_t i8 = 0, i32 = 0, i64 = 0, f32 = 0, f64 = 0, str = 0;
  std::uint64_t tuple_size = 0;
  bool operator==(const Exported&) const = default;
};

// Runs all six exports and keeps their lengths, with the i8 export's tuple size as the one the
// others are held to. The function returns a value, so it has to use EXPECT, since gtest's ASSERT
// needs a void function: a mismatch is recorded and the record is still returned.
Exported exported(const Attribute& a) {
  const auto i8 = a.get_data_i8();
  const auto i32 = a.get_data_i32();
  const auto i64 = a.get_data_i64();
  const auto f32 = a.get_data_f32();
  const auto f64 = a.get_data_f64();
  const auto str = a.get_data_str();
  // Every export reports the same tuple size.
  EXPECT_EQ(i32.tuple_size, i8.tuple_size);
  EXPECT_EQ(i64.tuple_size, i8.tuple_size);
  EXPECT_EQ(f32.tuple_size, i8.tuple_size);
  EXPECT_EQ(f64.tuple_size, i8.tuple_size);
  EXPECT_EQ(str.tuple_size(), i8.tuple_size);
  return {i8.vec.size(), i32.vec.size(), i64.vec.size(), f32.vec.size(), f64.vec.size(), str.len(), i8.tuple_size};
}

TEST(Export, HandleWithoutAttribute) {
  // Without an attribute the tuple size is 0, not 1.
  EXPECT_EQ(exported(Attribute()), Exported{});
  EXPECT_EQ(Attribute().get_data_f64(), TupleVecF64{});
}

TEST(Export, Values) {
  PointCloud cloud = make_pointcloud(test::coords(2));
  // Two points with three values each; the second tuple holds both ends of the 8-bit range.
  cloud.add_attrib_i8(L::VERTEX, "i8x3", 3, std::vector<std::int8_t>{1, 2, 3, -128, 127, 0});
  // The largest 64-bit integer has no exact double, so an export that went through floating point
  // would change it.
  const std::int64_t max = std::numeric_limits<std::int64_t>::max();
  cloud.add_attrib_i64(L::VERTEX, "i64", 1, std::vector<std::int64_t>{-7, max});
  cloud.add_attrib_f32(L::VERTEX, "f32x3", 3, std::vector<float>{1, 2, 3, 11, 12, 13});
  cloud.add_attrib_f64(L::VERTEX, "f64", 1, std::vector<double>{1, 21});
  cloud.add_attrib_i32(L::VERTEX, "i32x16", 16, std::vector<std::int32_t>(32, -5));
  // Looks the attribute up anew on each call, so no expectation depends on a handle used before.
  const auto at = [&](const char* name) { return test::attribute_at(cloud, L::VERTEX, name); };

  EXPECT_EQ(at("i8x3").get_data_i8(), (TupleVecI8{{1, 2, 3, -128, 127, 0}, 3}));
  EXPECT_EQ(at("i64").get_data_i64(), (TupleVecI64{{-7, max}, 1}));
  EXPECT_EQ(at("f32x3").get_data_f32(), (TupleVecF32{{1, 2, 3, 11, 12, 13}, 3}));
  EXPECT_EQ(at("f64").get_data_f64(), (TupleVecF64{{1, 21}, 1}));
  EXPECT_EQ(at("i32x16").get_data_i32(), (TupleVecI32{std::vector<std::int32_t>(32, -5), 16}));
  // Another value type: no values, the same tuple size.
  EXPECT_EQ(at("f32x3").get_data_i8(), (TupleVecI8{{}, 3}));
  EXPECT_EQ(at("i32x16").get_data_i64(), (TupleVecI64{{}, 16}));
  EXPECT_EQ(at("i64").get_data_i32(), (TupleVecI32{{}, 1}));
  EXPECT_EQ(at("f64").get_data_f32(), (TupleVecF32{{}, 1}));
  EXPECT_EQ(at("f32x3").get_data_f64(), (TupleVecF64{{}, 3}));
  // Two calls give equal records and leave the attribute as it was.
  EXPECT_EQ(at("i8x3").get_data_i8(), at("i8x3").get_data_i8());
}

TEST(Export, ManyElementsInElementOrder) {
  PointCloud cloud = make_pointcloud(test::coords(17));
  std::vector<std::int32_t> values(17 * 16);
  // Each value is its own position: component c of element e is 16 * e + c, so a swapped or
  // skipped element shows up.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::int32_t(i);
  cloud.add_attrib_i32(L::VERTEX, "v", 16, values);
  EXPECT_EQ(test::attribute_at(cloud, L::VERTEX, "v").get_data_i32(), (TupleVecI32{values, 16}));

  PointCloud empty = make_pointcloud({});
  empty.add_attrib_i32(L::VERTEX, "v", 4, {});
  empty.add_attrib_f32(L::VERTEX, "w", 5, {});
  // With no elements the tuple size can come from the element type alone, and it has to survive: 4
  // and 5, not 0.
  EXPECT_EQ(test::attribute_at(empty, L::VERTEX, "v").get_data_i32(), (TupleVecI32{{}, 4}));
  EXPECT_EQ(test::attribute_at(empty, L::VERTEX, "w").get_data_f32(), (TupleVecF32{{}, 5}));
}

TEST(Export, FloatBitsAreKept) {
  const std::vector<std::uint32_t> bits32{0x80000000u, 0x7fc00001u, 0x7f800001u, 0xffbfffffu, 0x00000001u, 0x3f800000u};
  const std::vector<std::uint64_t> bits64{0x8000000000000000u, 0x7ff8000000000abcu, 0x7ff0000000000001u,
                                          0xfff0000000000fffu, 0x0000000000000001u, 0x3ff0000000000000u};
  std::vector<float> f32;
  std::vector<double> f64;
  // bit_cast copies the pattern as it is; a numeric conversion would turn it into a different
  // value.
  for (const auto b : bits32) f32.push_back(std::bit_cast<float>(b));
  for (const auto b : bits64) f64.push_back(std::bit_cast<double>(b));
  // Three points with tuples of 2 take exactly the six patterns of each list.
  PointCloud cloud = make_pointcloud(test::coords(3));
  cloud.add_attrib_f32(L::VERTEX, "f", 2, f32);
  cloud.add_attrib_f64(L::VERTEX, "d", 2, f64);
  const TupleVecF32 f = test::attribute_at(cloud, L::VERTEX, "f").get_data_f32();
  const TupleVecF64 d = test::attribute_at(cloud, L::VERTEX, "d").get_data_f64();
  // Stops here on a wrong length, because the loops below index by the expected size.
  ASSERT_EQ(f.vec.size(), bits32.size());
  ASSERT_EQ(d.vec.size(), bits64.size());
  // Compared as integers, because float comparison would miss changes or invent them: a NaN is
  // unequal even to itself, and -0.0 equals 0.0.
  for (std::size_t i = 0; i < bits32.size(); ++i) EXPECT_EQ(std::bit_cast<std::uint32_t>(f.vec[i]), bits32[i]);
  for (std::size_t i = 0; i < bits64.size(); ++i) EXPECT_EQ(std::bit_cast<std::uint64_t>(d.vec[i]), bits64[i]);
}

TEST(Export, EveryLocationAlike) {
  PolyMesh poly = make_polymesh(test::coords(2), std::vector<std::uint64_t>{2, 0, 1});  // 2 vertices, 1 face, 2 corners
  // A cell of two vertices labelled as a triangle is accepted, since the cell's count sets its
  // size. It gives 1 cell and 2 cell corners, matching the polygon mesh.
  UnstructuredMesh mixed = make_unstructured_mesh(test::coords(2), std::vector<std::uint64_t>{2, 0, 1}, std::vector{CellType::Triangle});
  const std::vector<double> two{0.25, -0.0};
  const std::vector<double> one{0.25};
  // The same name at every location does not clash, because each location keeps its own
  // attributes. Locations with two elements take the longer list, the others the shorter one.
  poly.add_attrib_f64(L::VERTEX, "a", 1, two);
  poly.add_attrib_f64(L::FACEVERTEX, "a", 1, two);
  mixed.add_attrib_f64(L::CELLVERTEX, "a", 1, two);
  poly.add_attrib_f64(L::FACE, "a", 1, one);
  mixed.add_attrib_f64(L::CELL, "a", 1, one);
  const TupleVecF64 want{two, 1};
  EXPECT_EQ(test::attribute_at(poly, L::VERTEX, "a").get_data_f64(), want);
  EXPECT_EQ(test::attribute_at(poly, L::FACEVERTEX, "a").get_data_f64(), want);
  EXPECT_EQ(test::attribute_at(mixed, L::CELLVERTEX, "a").get_data_f64(), want);
  EXPECT_EQ(test::attribute_at(poly, L::FACE, "a").get_data_f64(), (TupleVecF64{one, 1}));
  EXPECT_EQ(test::attribute_at(mixed, L::CELL, "a").get_data_f64(), (TupleVecF64{one, 1}));
}

// One VTK array per element shape of value type V (tuples of 1 to 16 and the 3x3 tensor), of
// `points` elements, as the VTK import reads them.
template <class V>
void add_every_shape(std::vector<skelda::model::Attribute>& arrays, std::size_t points) {
  namespace ek = skelda::element_kind;
  // The mesh model's own type name becomes part of the array's name, and the test below rebuilds
  // the same names to find the arrays.
  const std::string_view type = polvane::value_type_name(polvane::value_type_of<V>);
  for (std::uint32_t n = 1; n <= 16; ++n) {
    // The buffer has n values per point, all zero: the test looks at types and lengths, not at
    // values.
    arrays.emplace_back(skelda::model::DataArray{fmt::format("{}x{}", type, n), ek::Generic{n},
                                                 skelda::DataBuffer(std::vector<V>(points * n))});
  }
  // A tensor has 9 components per point, like the tuple of 9, but is a shape of its own and must
  // not export as that tuple.
  arrays.emplace_back(
      skelda::model::DataArray{fmt::format("{} tensor", type), ek::Tensors{}, skelda::DataBuffer(std::vector<V>(points * 9))});
}

// Every numeric element type the VTK import makes: only single values and tuples of the five
// bridge value types export, each through its own export alone.
TEST(Export, EveryElementTypeOfTheImport) {
  constexpr std::size_t kPoints = 2;
  std::vector<skelda::model::Attribute> arrays;
  add_every_shape<std::uint8_t>(arrays, kPoints);
  add_every_shape<std::int8_t>(arrays, kPoints);
  add_every_shape<std::uint16_t>(arrays, kPoints);
  add_every_shape<std::int16_t>(arrays, kPoints);
  add_every_shape<std::uint32_t>(arrays, kPoints);
  add_every_shape<std::int32_t>(arrays, kPoints);
  add_every_shape<std::uint64_t>(arrays, kPoints);
  add_every_shape<std::int64_t>(arrays, kPoints);
  add_every_shape<float>(arrays, kPoints);
  add_every_shape<double>(arrays, kPoints);
  polvane::PointCloud m;
  // Sets the vertex count to the number of elements in each array before the import runs.
  m.vertex_positions.data.resize(kPoints, polvane::Position{});
  {
    // Collects warnings for this block alone. An array that the import skipped with a warning
    // would be caught here, before the lookups.
    const common::WarningCollector warnings;
    polvane::io::import_vtk_attributes<polvane::VertexIndex>(std::move(arrays), m);
    EXPECT_TRUE(warnings.lines().empty());
  }
  const PointCloud cloud{std::move(m)};

  struct Bridged {
    const char* type;
    // Pointer to the one length in Exported that this type may fill; the test writes its
    // expectation through it.
    std::size_t Exported::*values;
    DataType data_type;
  };
  const Bridged bridged[] = {{"i8", &Exported::i8, DataType::I8},
                             {"i32", &Exported::i32, DataType::I32},
                             {"i64", &Exported::i64, DataType::I64},
                             {"f32", &Exported::f32, DataType::F32},
                             {"f64", &Exported::f64, DataType::F64}};
  int checked = 0;
  for (const auto* type : {"u8", "i8", "u16", "i16", "u32", "i32", "u64", "i64", "f32", "f64"}) {
    // Stays null for the five number types that the bridge does not carry.
    const Bridged* own = nullptr;
    for (const auto& b : bridged) {
      // The string_view makes this compare the text; two plain character pointers would compare
      // addresses.
      if (std::string_view(b.type) == type) own = &b;
    }
    // 1 to 16 are tuple sizes, while 17 stands for the tensor.
    for (std::uint64_t n = 1; n <= 17; ++n) {
      const std::string name = n == 17 ? fmt::format("{} tensor", type) : fmt::format("{}x{}", type, n);
      SCOPED_TRACE(name);
      const Attribute a = test::attribute_at(cloud, L::VERTEX, name);
      // A handle without an attribute exports nothing, just like an unsupported type, so a failed
      // lookup could pass the checks below if the name were not checked first.
      ASSERT_EQ(a.name(), name);
      Exported want;
      if (own != nullptr && n <= 16) {
        // For i32x4 this expects 2 * 4 = 8 values in the i32 export and a tuple size of 4. Tensors
        // and types without an own entry keep the all-zero record.
        want.*(own->values) = kPoints * n;
        want.tuple_size = n;
      }
      EXPECT_EQ(a.data_type(), own != nullptr && n <= 16 ? own->data_type : DataType::UNSUPPORTED);
      EXPECT_EQ(exported(a), want);
      ++checked;
    }
  }
  // Ten value types with 17 shapes each.
  EXPECT_EQ(checked, 170);
}

// Shared strings stored directly export like indirect ones; tuples of them not at all.
template <class E>
void add_elements(polvane::PointCloud& cloud, const char* name) {
  // Inserts two default elements, so the cloud has to have two vertices.
  ASSERT_TRUE(polvane::insert_direct_attribute<polvane::VertexIndex>(cloud, name, std::vector<E>(2)).ok());
}

TEST(Export, DirectStrings) {
  polvane::PointCloud m;
  m.vertex_positions.data.resize(2, polvane::Position{});
  add_elements<polvane::SharedString>(m, "str");
  add_elements<std::array<polvane::SharedString, 2>>(m, "str2");
  add_elements<std::array<polvane::SharedString, 16>>(m, "str16");
  m.vertex_attributes.insert_new("indirect", polvane::Attribute::new_indirect_filled(2, "x"));
  const PointCloud cloud{std::move(m)};
  // Direct and indirect storage must give the same record: two strings, tuple size 1.
  EXPECT_EQ(exported(test::attribute_at(cloud, L::VERTEX, "str")), (Exported{0, 0, 0, 0, 0, 2, 1}));
  EXPECT_EQ(exported(test::attribute_at(cloud, L::VERTEX, "indirect")), (Exported{0, 0, 0, 0, 0, 2, 1}));
  // For tuples of strings the tuple size is 0 as well, not 2 or 16.
  EXPECT_EQ(exported(test::attribute_at(cloud, L::VERTEX, "str2")), Exported{});
  EXPECT_EQ(exported(test::attribute_at(cloud, L::VERTEX, "str16")), Exported{});
  EXPECT_EQ(test::attribute_at(cloud, L::VERTEX, "indirect").get_data_str().get_str(1), "x");
}

TEST(StringExport, SharesTheMeshStrings) {
  PolyMesh poly = test::small_polymesh();  // 4 vertices
  const std::vector<std::string_view> table{"red", "green"};
  poly.add_attrib_str(L::VERTEX, "c", 1, table, std::vector<std::int64_t>{0, 1, 0, -1});
  // This copy holds a reference of its own, so it has to be taken before the count is read.
  const polvane::SharedString red = poly.mesh().vertex_attributes.find("c")->buf().view<polvane::SharedString>()[0];
  const long before = red.use_count();
  {
    const Attribute c = test::attribute_at(poly, L::VERTEX, "c");
    EXPECT_EQ(c.data_type(), DataType::STR);
    EXPECT_EQ(exported(c), (Exported{0, 0, 0, 0, 0, 4, 1}));
    const TupleVecStr s = c.get_data_str();
    ASSERT_EQ(s.len(), 4u);
    EXPECT_EQ(s.tuple_size(), 1u);
    EXPECT_EQ(s.get_str(0), "red");
    EXPECT_EQ(s.get_str(1), "green");
    // The two entries point at the same characters: the export shares the string and does not copy
    // its text.
    EXPECT_EQ(s.get_str(2).data(), s.get_str(0).data());
    EXPECT_EQ(s.get_str(3), "");  // the default
    // Entries 0 and 2 of the export each hold one reference to this string. The attribute handle
    // adds none.
    EXPECT_EQ(red.use_count(), before + 2);
    try {
      // One past the last entry. The next line is reached when nothing is thrown, and then fails
      // the test.
      s.get_str(4);
      ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "index out of bounds: the len is 4 but the index is 4");
    }
  }
  // Released: the mesh's strings are as before.
  EXPECT_EQ(red.use_count(), before);
  // Ending the export must leave the mesh's other strings readable too.
  EXPECT_EQ(poly.mesh().vertex_attributes.find("c")->buf().view<polvane::SharedString>()[1].view(), "green");

  // The other element types: no strings, the numeric tuple size.
  poly.add_attrib_f32(L::VERTEX, "f", 3, std::vector<float>(12));
  poly.add_attrib_i8(L::FACE, "i", 1, std::vector<std::int8_t>(2));
  EXPECT_EQ(exported(test::attribute_at(poly, L::VERTEX, "f")), (Exported{0, 0, 0, 12, 0, 0, 3}));
  EXPECT_EQ(exported(test::attribute_at(poly, L::FACE, "i")), (Exported{2, 0, 0, 0, 0, 0, 1}));
  // No elements: no strings, tuple size 1.
  PolyMesh no_faces = make_polymesh({}, {});
  // With no faces, an empty table and an empty index list are enough.
  no_faces.add_attrib_str(L::FACE, "s", 1, {}, {});
  EXPECT_EQ(exported(test::attribute_at(no_faces, L::FACE, "s")), (Exported{0, 0, 0, 0, 0, 0, 1}));
}

TEST(StringExport, OutlivesTheMesh) {
  // Held in an optional so that the mesh can be destroyed halfway through the test.
  std::optional<PolyMesh> poly = test::small_polymesh();
  const std::vector<std::string_view> table{"kept", "only here"};
  poly->add_attrib_str(L::FACE, "s", 1, table, std::vector<std::int64_t>{0, 1});
  polvane::SharedString kept = poly->mesh().face_attributes.find("s")->buf().view<polvane::SharedString>()[0];
  // The attribute handle is a temporary that ends with this statement, so after the reset below
  // the export stands alone.
  std::optional<TupleVecStr> strings = test::attribute_at(*poly, L::FACE, "s").get_data_str();
  poly.reset();
  // The strings hold their own references: one for `kept`, one for the entry.
  EXPECT_EQ(kept.use_count(), 2);
  EXPECT_EQ(strings->get_str(0), "kept");
  // The test keeps no reference to this string, so reading it after the mesh is gone shows that
  // the export itself keeps it alive.
  EXPECT_EQ(strings->get_str(1), "only here");
  strings.reset();
  // Destroying the export gives its reference back and leaves the test's copy as the last owner.
  EXPECT_EQ(kept.use_count(), 1);
  EXPECT_EQ(kept.view(), "kept");
}

}  // namespace
}  // namespace bridge
