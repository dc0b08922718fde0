// The typed attribute import: grouping, gathering through index lists, the checks and their
// order, and the refusal of values that cannot supply whole elements.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/src/debug.hpp"
#include "mesh/src/io/vtk/import_array.hpp"
#include "test_meshes.hpp"

namespace polvane::io {
namespace {

// Runs import_vtk_array on small meshes and compares the outcome as text: the stored elements on
// success, the error on refusal. Helpers build a location with a known number of elements and
// values that count upwards, so a printed number shows which tuple it came from. The import helper
// joins the two and also checks that a refusal leaves the mesh alone. In the two table tests every
// row gets a fresh mesh, while the name test imports repeatedly into one mesh because it depends
// on what earlier calls left there. The last test compares bits instead of text.
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// A mesh of `num_vertices` vertices and one triangle clump of `num_cells` cells.
Mesh mesh_with_cells(std::size_t num_vertices, std::uint64_t num_cells) {
  Mesh mesh;
  mesh.vertex_positions.data = test::positions(num_vertices);
  if (num_cells > 0) {
    // One clump covers all the cells, so each offset list is just a start and an end: 2 cells give
    // {0, 2} and, at three indices per triangle, {0, 6}. With no cells the index lists keep their
    // default state.
    mesh.indices.clump_cell_offsets = {0, num_cells};
    mesh.indices.clump_index_offsets = {0, 3 * num_cells};
    // Every corner is vertex 0, since the expected results here depend on how many cells there are
    // and not on their shape.
    mesh.indices.flat_indices.assign(3 * num_cells, 0);
    mesh.types = {MeshCellType::Triangle};
  }
  return mesh;
}

// Element i is first + i, so a value names its own position: iota<float>(27) read as 3x3 tensors
// has tensor 2 starting at 18.
template <class V>
std::vector<V> iota(std::size_t n, V first = V{0}) {
  std::vector<V> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<V>(first + static_cast<V>(i));
  return v;
}

// Imports `values` as "a" and gives the new attribute's elements, or the error; a failure must
// leave the mesh as it was.
template <class Loc, class T, class M>
std::string import(M& mesh, const std::vector<value_of<T>>& values, IndexList indices = std::nullopt,
                   std::string_view name = "a") {
  // The snapshot has to be taken before the call, as it is the only record of the old state to
  // compare a refused import with.
  const std::string before = common::debug_string(mesh);
  const auto r = import_vtk_array<Loc, T>(mesh, name, values, indices);
  if (!r) {
    EXPECT_EQ(common::debug_string(mesh), before) << "a refused import changed the mesh";
    return common::debug_string(r.error());
  }
  // The text is bracketed per element, so it checks the grouping as well as the values: six floats
  // as 3-tuples print as two inner lists, not one flat list.
  return common::debug_string(attributes<Loc>(mesh).find(name)->buf());
}

using U64s = std::vector<std::uint64_t>;

// One table row. `run` is stored rather than called while the table is built, so the import
// happens inside the loop, under the trace that names the row.
struct Case {
  const char* what;
  std::function<std::string()> run;
  std::string want;
};

// The expected sizes come in two units. A direct read of broken tuples reports values: 7 values as
// 2-tuples at 3 vertices give 6 against 7. Other refusals report whole elements, and through a
// list the expected size is the highest entry plus one: [0, 3] over 6 values as 2-tuples needs 4
// tuples and has 3.
TEST(ImportVtkArray, GroupsGathersAndChecks) {
  const U64s two_zero{2, 0};
  const U64s one_one_zero{1, 1, 0};
  const U64s zero_three{0, 3};
  const U64s zero_one{0, 1};
  const U64s two_zero_two{2, 0, 2};
  const U64s evens{0, 2, 4};
  const U64s one{1};
  // An empty list is not the same as no list. With 2 faces it reports 0 given although three
  // values are there, because the entries are counted and not the values.
  const U64s none{};
  // Leftover values matter only for tuples read directly: 10 values as 3-tuples at 3 vertices are
  // refused, yet 20 values still fill two tensors, and through [0, 1] a seventh value goes unread.
  // The row with [0, 3], 2 values and 3 cells fixes the order of the checks: testing the list's
  // length first would report 3 against 2 instead of 4 against 2. Lambdas with [&] refer to the
  // lists above, which must outlive the loop.
  const Case cases[] = {
      {"single f32 values at 4 vertices",
       [] { Mesh m = mesh_with_cells(4, 0); return import<VertexIndex, float>(m, iota<float>(4)); },
       "[0.0, 1.0, 2.0, 3.0]"},
      {"5 values for 4 vertices",
       [] { Mesh m = mesh_with_cells(4, 0); return import<VertexIndex, float>(m, iota<float>(5)); },
       "Attrib { source: WrongSize { expected_size: 4, given_size: 5 } }"},
      {"single values through [1, 1, 0]",
       [&] { Mesh m = mesh_with_cells(3, 3); return import<CellIndex, std::int16_t>(m, {7, 9}, one_one_zero); },
       "[9, 9, 7]"},
      {"3-tuples at 2 faces through [2, 0]",
       [&] { PolyMesh m = test::poly(3, {3, 0, 1, 2, 3, 0, 1, 2}); return import<FaceIndex, std::array<double, 3>>(m, iota<double>(9), two_zero); },
       "[[6.0, 7.0, 8.0], [0.0, 1.0, 2.0]]"},
      {"12 f64 values as 3-tuples at 4 vertices",
       [] { PolyMesh m = test::poly(4, {}); return import<VertexIndex, std::array<double, 3>>(m, iota<double>(12)); },
       "[[0.0, 1.0, 2.0], [3.0, 4.0, 5.0], [6.0, 7.0, 8.0], [9.0, 10.0, 11.0]]"},
      {"tensors of 20 values at 2 vertices: the trailing 2 are ignored",
       [] { PointCloud m{{test::positions(2)}, {}}; return import<VertexIndex, Tensor3<std::uint8_t>>(m, iota<std::uint8_t>(20)); },
       "[[[0, 1, 2], [3, 4, 5], [6, 7, 8]], [[9, 10, 11], [12, 13, 14], [15, 16, 17]]]"},
      {"tensors through [1]",
       [&] { Mesh m = mesh_with_cells(3, 1); return import<CellIndex, Tensor3<std::int32_t>>(m, iota<std::int32_t>(18), one); },
       "[[[9, 10, 11], [12, 13, 14], [15, 16, 17]]]"},
      {"tensors through [2, 0]",
       [&] { Mesh m = mesh_with_cells(3, 2); return import<CellIndex, Tensor3<float>>(m, iota<float>(27), two_zero); },
       "[[[18.0, 19.0, 20.0], [21.0, 22.0, 23.0], [24.0, 25.0, 26.0]], [[0.0, 1.0, 2.0], [3.0, 4.0, 5.0], [6.0, 7.0, 8.0]]]"},
      {"no values for no vertices",
       [] { PointCloud m; return import<VertexIndex, std::array<std::uint16_t, 5>>(m, {}); }, "[]"},
      {"an empty list for no faces, values ignored",
       [&] { PolyMesh m = test::poly(3, {}); return import<FaceIndex, std::int8_t>(m, {1, 2, 3}, none); }, "[]"},
      {"an empty list for 2 faces",
       [&] { PolyMesh m = test::poly(3, {3, 0, 1, 2, 3, 0, 1, 2}); return import<FaceIndex, std::int8_t>(m, {1, 2, 3}, none); },
       "Attrib { source: WrongSize { expected_size: 2, given_size: 0 } }"},
      {"an empty array for 5 vertices",
       [] { PointCloud m{{test::positions(5)}, {}}; return import<VertexIndex, std::array<std::uint32_t, 2>>(m, {}); },
       "Attrib { source: WrongSize { expected_size: 5, given_size: 0 } }"},
      {"7 values as 2-tuples: not whole tuples",
       [] { Mesh m = mesh_with_cells(3, 0); return import<VertexIndex, std::array<std::int64_t, 2>>(m, iota<std::int64_t>(7)); },
       "Attrib { source: WrongSize { expected_size: 6, given_size: 7 } }"},
      {"10 u16 values as 3-tuples at 3 vertices",
       [] { Mesh m = mesh_with_cells(3, 0); return import<VertexIndex, std::array<std::uint16_t, 3>>(m, iota<std::uint16_t>(10)); },
       "Attrib { source: WrongSize { expected_size: 9, given_size: 10 } }"},
      {"not whole tuples, for a location without elements",
       [] { Mesh m = mesh_with_cells(0, 0); return import<VertexIndex, std::array<float, 4>>(m, iota<float>(3)); },
       "Attrib { source: WrongSize { expected_size: 0, given_size: 3 } }"},
      {"6 values as 2-tuples through [0, 3]: tuple 3 is missing",
       [&] { Mesh m = mesh_with_cells(3, 2); return import<CellIndex, std::array<float, 2>>(m, iota<float>(6), zero_three); },
       "Attrib { source: WrongSize { expected_size: 4, given_size: 3 } }"},
      {"7 values as 3-tuples through [0, 1]: the seventh unread",
       [&] { Mesh m = mesh_with_cells(3, 2); return import<CellIndex, std::array<std::uint8_t, 3>>(m, iota<std::uint8_t>(7), zero_one); },
       "[[0, 1, 2], [3, 4, 5]]"},
      {"a partial tuple that no entry names",
       [&] { PolyMesh m = test::poly(3, {1, 0, 1, 1, 1, 2}); return import<FaceIndex, std::array<std::int32_t, 2>>(m, {10, 11, 20, 21, 30, 31, 40}, two_zero_two); },
       "[[30, 31], [10, 11], [30, 31]]"},
      {"cells through [0, 2, 4] with 5 tuples",
       [&] { Mesh m = mesh_with_cells(3, 3); return import<CellIndex, std::array<std::uint64_t, 2>>(m, iota<std::uint64_t>(10), evens); },
       "[[0, 1], [4, 5], [8, 9]]"},
      {"cells through [0, 2, 4] with 4 tuples",
       [&] { Mesh m = mesh_with_cells(3, 3); return import<CellIndex, std::array<std::uint64_t, 2>>(m, iota<std::uint64_t>(8), evens); },
       "Attrib { source: WrongSize { expected_size: 5, given_size: 4 } }"},
      {"an out-of-range entry is found before a wrong count",
       [&] { Mesh m = mesh_with_cells(3, 3); return import<CellIndex, float>(m, iota<float>(2), zero_three); },
       "Attrib { source: WrongSize { expected_size: 4, given_size: 2 } }"},
      {"3 face-vertices through 2 entries",
       [&] { PolyMesh m = test::poly(3, {3, 0, 1, 2}); return import<FaceVertexIndex, std::array<std::uint8_t, 4>>(m, iota<std::uint8_t>(8), zero_one); },
       "Attrib { source: WrongSize { expected_size: 3, given_size: 2 } }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run(), c.want);
  }
}

// Entries whose value positions do not fit in 64 bits are refused, not wrapped onto the
// values at the start of the array.
TEST(ImportVtkArray, EntriesBeyondAnyArrayAreRefused) {
  struct Entry {
    std::uint64_t index;
    std::string want;
  };
  // With 16 components an entry of 2^60 starts at value 2^64, which wraps to 0, and 2^60 + 1 wraps
  // to 16, the start of tuple 1; both would look valid after wrapping. For kMax the size "entry
  // plus one" would itself wrap to 0, so the expected size stays at the maximum. Entry 2 is the
  // ordinary case just past the end.
  const Entry entries[] = {
      {kMax, "Attrib { source: WrongSize { expected_size: 18446744073709551615, given_size: 2 } }"},
      {std::uint64_t{1} << 60, "Attrib { source: WrongSize { expected_size: 1152921504606846977, given_size: 2 } }"},
      {(std::uint64_t{1} << 60) + 1, "Attrib { source: WrongSize { expected_size: 1152921504606846978, given_size: 2 } }"},
      {2, "Attrib { source: WrongSize { expected_size: 3, given_size: 2 } }"},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.index);
    Mesh mesh = mesh_with_cells(3, 2);
    // Two entries match the 2 cells and entry 0 is in range, so only the second entry can cause
    // the refusal.
    const U64s list{0, e.index};
    // The 40 values hold two whole 16-tuples and 8 left over, hence the given size of 2. The inner
    // parentheses keep the commas of the template arguments from splitting the macro's arguments.
    EXPECT_EQ((import<CellIndex, std::array<std::int8_t, 16>>(mesh, iota<std::int8_t>(40), list)), e.want);
  }
}

TEST(ImportVtkArray, CountIsCheckedBeforeTheName) {
  Mesh mesh = mesh_with_cells(4, 0);
  // ASSERT, because the steps below need "p" to be taken already.
  ASSERT_EQ((import<VertexIndex, float>(mesh, iota<float>(4), std::nullopt, "p")), "[0.0, 1.0, 2.0, 3.0]");
  // Both the count and the name are wrong here; the size error shows which check comes first.
  EXPECT_EQ((import<VertexIndex, float>(mesh, iota<float>(3), std::nullopt, "p")),
            "Attrib { source: WrongSize { expected_size: 4, given_size: 3 } }");
  // 8 values make 4 whole pairs, so the count passes and the name decides. A different element
  // type does not make the name free.
  EXPECT_EQ((import<VertexIndex, std::array<std::int8_t, 2>>(mesh, iota<std::int8_t>(8), std::nullopt, "p")),
            "Attrib { source: AlreadyExists(\"p\") }");
  EXPECT_EQ(common::debug_string(mesh.vertex_attributes.find("p")->buf()), "[0.0, 1.0, 2.0, 3.0]");
  // Names are bytes: case and blanks count, the empty name is a name; each location has its map.
  for (const char* name : {"P", "p ", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ((import<VertexIndex, float>(mesh, iota<float>(4), std::nullopt, name)), "[0.0, 1.0, 2.0, 3.0]");
  }
  EXPECT_EQ((import<VertexIndex, float>(mesh, iota<float>(4), std::nullopt, "")),
            "Attrib { source: AlreadyExists(\"\") }");
  // "p" and the three names of the loop; the three refused imports added nothing.
  EXPECT_EQ(mesh.vertex_attributes.size(), 4u);
}

TEST(ImportVtkArray, ValuesArriveBitForBitWithAZeroDefault) {
  PointCloud cloud{{test::positions(2)}, {}};
  // Built from its bits so that the payload is known exactly and a changed NaN can be told from
  // this one.
  const double nan = std::bit_cast<double>(std::uint64_t{0x7ff4000000000123});
  const std::vector<double> values{nan, -0.0, -1.5, std::numeric_limits<double>::infinity()};
  ASSERT_TRUE((import_vtk_array<VertexIndex, std::array<double, 2>>(cloud, "v", values).ok()));
  const Attribute& a = *cloud.vertex_attributes.find("v");
  const auto stored = a.direct_values_flat<double>().value();
  // The loop below indexes `stored` by the size of `values`, so a shorter result must end the test
  // here.
  ASSERT_EQ(stored.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Comparing as doubles would not do: a NaN never equals itself, and -0.0 equals 0.0, so a lost
    // sign would pass.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(stored[i]), std::bit_cast<std::uint64_t>(values[i])) << i;
  }
  EXPECT_EQ(common::debug_string(a.default_element()), "[0.0, 0.0]");
  EXPECT_EQ(a.elem_type(), (elem_type_of<std::array<double, 2>>));
}

}  // namespace
}  // namespace polvane::io
