// Every insertion the bridge offers (mesh kind x location x value type x tuple size) once, each
// read back through all six exports. The templates here only pick the adder; the checks are
// plain functions.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bridge/src/lib/bridge.hpp"
#include "test_util.hpp"

namespace bridge {
namespace {

using L = AttribLocation;

constexpr DataType kValueTypes[] = {DataType::I8, DataType::I32, DataType::I64, DataType::F32, DataType::F64};

// 1, 2, 3, ... as V, wrapping before the 8-bit range ends.
template <class V>
std::vector<V> numbers(std::size_t count) {
  std::vector<V> out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<V>(i % 100 + 1);
  return out;
}

template <class Handle>
void add_numbers(Handle& mesh, DataType type, L location, const std::string& name, std::uint64_t n,
                 std::size_t count) {
  switch (type) {
    case DataType::I8: mesh.add_attrib_i8(location, name, n, numbers<std::int8_t>(count)); break;
    case DataType::I32: mesh.add_attrib_i32(location, name, n, numbers<std::int32_t>(count)); break;
    case DataType::I64: mesh.add_attrib_i64(location, name, n, numbers<std::int64_t>(count)); break;
    case DataType::F32: mesh.add_attrib_f32(location, name, n, numbers<float>(count)); break;
    case DataType::F64: mesh.add_attrib_f64(location, name, n, numbers<double>(count)); break;
    default: FAIL() << "not a value type";
  }
}

// The attribute holds `count` numbers of `type` in tuples of n; the other exports are empty.
void check_exports(const Attribute& a, DataType type, std::uint64_t n, std::size_t count) {
  EXPECT_EQ(a.data_type(), type);
  const auto values_if = [&](DataType t) { return t == type ? count : 0; };
  EXPECT_EQ(a.get_data_i8(), (TupleVecI8{numbers<std::int8_t>(values_if(DataType::I8)), n}));
  EXPECT_EQ(a.get_data_i32(), (TupleVecI32{numbers<std::int32_t>(values_if(DataType::I32)), n}));
  EXPECT_EQ(a.get_data_i64(), (TupleVecI64{numbers<std::int64_t>(values_if(DataType::I64)), n}));
  EXPECT_EQ(a.get_data_f32(), (TupleVecF32{numbers<float>(values_if(DataType::F32)), n}));
  EXPECT_EQ(a.get_data_f64(), (TupleVecF64{numbers<double>(values_if(DataType::F64)), n}));
  // The views show what the copies hold.
  const auto same_as_view = [&]<class V>(const TupleVec<V>& copy) {
    const TupleView<V> view = a.data_view<V>();
    EXPECT_EQ(std::vector<V>(view.vec.begin(), view.vec.end()), copy.vec);
    EXPECT_EQ(view.tuple_size, copy.tuple_size);
  };
  same_as_view(a.get_data_i8());
  same_as_view(a.get_data_i32());
  same_as_view(a.get_data_i64());
  same_as_view(a.get_data_f32());
  same_as_view(a.get_data_f64());
  const TupleVecStr strings = a.get_data_str();
  EXPECT_EQ(strings.len(), 0u);
  EXPECT_EQ(strings.tuple_size(), n);
}

// Three texts over the location's elements, read back as strings.
void check_strings(const Attribute& a, std::size_t count) {
  EXPECT_EQ(a.data_type(), DataType::STR);
  const TupleVecStr strings = a.get_data_str();
  ASSERT_EQ(strings.len(), count);
  EXPECT_EQ(strings.tuple_size(), 1u);
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(strings.get_str(i), std::string(1, char('a' + i % 3)));
  EXPECT_EQ(a.get_data_f32(), (TupleVecF32{{}, 1}));
}

// Adds and checks every value type and tuple size at each location (with its element count),
// and one string attribute per location; returns the numeric combinations checked.
template <class Handle>
int check_every_combination(Handle mesh, std::initializer_list<std::pair<L, std::size_t>> locations,
                            bool takes_strings) {
  int checked = 0;
  const std::vector<std::string_view> table{"a", "b", "c"};
  for (const auto& [location, count] : locations) {
    SCOPED_TRACE(common::debug_string(location));
    EXPECT_EQ(test::stdout_of([&, location = location, count = count] {
                for (const DataType type : kValueTypes) {
                  for (std::uint64_t n = 1; n <= 16; ++n) {
                    add_numbers(mesh, type, location, common::debug_string(type) + "x" + std::to_string(n), n, count * n);
                  }
                }
                std::vector<std::int64_t> indices(count);
                for (std::size_t i = 0; i < count; ++i) indices[i] = std::int64_t(i % 3);
                if (takes_strings) mesh.add_attrib_str(location, "s", 1, table, indices);
              }),
              "");
    for (const DataType type : kValueTypes) {
      for (std::uint64_t n = 1; n <= 16; ++n) {
        const std::string name = common::debug_string(type) + "x" + std::to_string(n);
        SCOPED_TRACE(name);
        check_exports(test::attribute_at(mesh, location, name), type, n, count * n);
        ++checked;
      }
    }
    if (takes_strings) check_strings(test::attribute_at(mesh, location, "s"), count);
    EXPECT_EQ(test::names_at(mesh, location).size(), 80u + (takes_strings ? 1 : 0));
  }
  return checked;
}

TEST(Combinations, EveryInsertionAndExport) {
  int checked = check_every_combination(make_pointcloud(test::coords(3)), {{L::VERTEX, 3}}, false);
  checked += check_every_combination(test::small_polymesh(), {{L::VERTEX, 4}, {L::FACE, 2}, {L::FACEVERTEX, 7}}, true);
  checked += check_every_combination(test::small_tetmesh(), {{L::VERTEX, 5}, {L::CELL, 2}, {L::CELLVERTEX, 8}}, true);
  checked += check_every_combination(test::small_unstructured_mesh(),
                                     {{L::VERTEX, 6}, {L::CELL, 3}, {L::CELLVERTEX, 10}}, true);
  EXPECT_EQ(checked, 80 + 720);
}

}  // namespace
}  // namespace bridge
