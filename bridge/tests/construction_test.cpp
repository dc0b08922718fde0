/*
 * Checks how coordinate and index lists become the four mesh kinds, which input the constructors
 * refuse, and what the mesh queries give back. Results are compared with literal lists, or as
 * debug text with the mesh that another constructor makes from the same data. The forms that take
 * their lists over are measured against the copying forms, whose layouts are pinned with literals
 * further down. Some query tests fill a polvane::Mesh by hand, to set its offset lists directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/src/lib/bridge.hpp"
#include "mesh/src/mesh/point_cloud.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/tetmesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"
#include "test_util.hpp"

namespace bridge {
namespace {

using test::coords;
using U64s = std::vector<std::uint64_t>;
using polvane::MeshCellType;

// A list as the taking forms take it.
common::LargeVector<std::uint64_t> taken(const U64s& list) { return {list.begin(), list.end()}; }

// What `make` makes, as text, and what it throws.
std::pair<std::string, std::string> outcome_of(const std::function<std::string()>& make) {
  // Stays empty if make throws, because the assignment runs after make has returned. A mesh and a
  // failure therefore give different pairs, and two failures match when their messages do.
  std::string made;
  std::string thrown = test::thrown_by([&] { made = make(); });
  return {made, thrown};
}

// Input that breaks a constructor's preconditions throws the bridge's exception; nothing aborts.
TEST(Construction, RefusedInput) {
  // Two whole points and one number left over.
  const std::vector<double> seven(7, 1.0);
  // The count 3 at entry 0 asks for entries 1 to 3, but the list ends at entry 2; hence the
  // message with length 3 and index 3.
  const U64s short_polygon{3, 0, 1};
  const U64s six_tet_indices(6, 0);
  // Two cells of different size make two clumps. The second is cell 1, whose type is looked up at
  // index 1 in a list that holds one type.
  const U64s triangle_then_tet{3, 0, 1, 2, 4, 0, 1, 2, 3};
  const std::vector<CellType> one_type{CellType::Triangle};
  const char* kCoords = "Given coordinate array size is not a multiple of 3.";
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* want;
  };
  // The cases with two faults fix the order of the checks: bad coordinates are reported before a
  // bad cell list. The lambdas refer to the lists above, which have to outlive the loop.
  const Case cases[] = {
      {"point cloud, 7 coordinates", [&] { make_pointcloud(seven); }, kCoords},
      {"polygon mesh, 7 coordinates and a short list", [&] { make_polymesh(seven, short_polygon); }, kCoords},
      {"polygon mesh, a count past the end", [&] { make_polymesh(coords(3), short_polygon); },
       "index out of bounds: the len is 3 but the index is 3"},
      {"tetrahedral mesh, 7 coordinates and 6 indices", [&] { make_tetmesh(seven, six_tet_indices); }, kCoords},
      {"tetrahedral mesh, 6 indices", [&] { make_tetmesh(coords(4), six_tet_indices); },
       "Given tetrahedron index array size is not a multiple of 4."},
      {"unstructured mesh, 7 coordinates", [&] { make_unstructured_mesh(seven, triangle_then_tet, one_type); }, kCoords},
      {"unstructured mesh, a count past the end", [&] { make_unstructured_mesh(coords(3), short_polygon, one_type); },
       "index out of bounds: the len is 3 but the index is 3"},
      {"unstructured mesh, no type for the second clump",
       [&] { make_unstructured_mesh(coords(4), triangle_then_tet, one_type); },
       "index out of bounds: the len is 1 but the index is 1"},
      {"unstructured mesh, no type at all", [&] { make_unstructured_mesh(coords(3), U64s{3, 0, 1, 2}, {}); },
       "index out of bounds: the len is 0 but the index is 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(test::thrown_by(c.run), c.want);
  }
}

// A list given away makes the mesh its copy makes, or fails with the same text.
TEST(Construction, ListsGivenAwayMakeTheSameMeshes) {
  const std::vector<CellType> types{CellType::Triangle, CellType::Tetrahedron, CellType::Triangle};
  // Read as counted cells, the third list has sizes 3, 4, 4, 3, so its last clump starts at cell 3
  // and finds no fourth type: both forms must fail alike. The fourth list holds two empty cells
  // and one of two vertices; the last two lists have a count that runs past the end.
  const U64s lists[] = {{},
                        {3, 0, 1, 2},
                        {3, 0, 1, 2, 4, 0, 1, 2, 3, 4, 3, 2, 1, 0, 3, 2, 1, 0},
                        {0, 0, 2, 1, 0},
                        {3, 0, 1},
                        {3, 0, 1, 2, 7, 0}};
  for (const U64s& list : lists) {
    SCOPED_TRACE(testing::PrintToString(list));
    EXPECT_EQ(outcome_of([&] { return common::debug_string(make_polymesh(coords(4), taken(list))); }),
              outcome_of([&] { return common::debug_string(make_polymesh(coords(4), list)); }));
    EXPECT_EQ(outcome_of([&] { return common::debug_string(make_unstructured_mesh(coords(4), taken(list), types)); }),
              outcome_of([&] { return common::debug_string(make_unstructured_mesh(coords(4), list, types)); }));
    // The same numbers are read here as plain indices, four to a cell, so the lists of 0 and 4
    // entries are whole and those of 18, 5, 3 and 6 are refused.
    EXPECT_EQ(outcome_of([&] { return common::debug_string(make_tetmesh(coords(8), taken(list))); }),
              outcome_of([&] { return common::debug_string(make_tetmesh(coords(8), list)); }));
  }
  // Longer than one run between two releases of the list's pages.
  U64s many(4 * ((std::size_t{1} << 16) + 3));
  // 65539 tetrahedra, 262156 indices in all. The values stay below the 8 points, and neighbouring
  // cells differ, {0, 1, 2, 3} and then {4, 5, 6, 7}, so a slip of one cell where two runs meet
  // would show.
  for (std::size_t k = 0; k < many.size(); ++k) many[k] = k % 8;
  EXPECT_EQ(make_tetmesh(coords(8), taken(many)).get_indices(), make_tetmesh(coords(8), many).get_indices());
}

// Positions given away, and cells in flat form with their types, make the meshes that the
// coordinates and counted lists make.
TEST(Construction, PositionsAndFlatCellsGivenAwayMakeTheSameMeshes) {
  using T = CellType;
  // Packs the flat coordinates into points: point k takes entries 3k to 3k + 2, so point 2 takes
  // entries 6, 7 and 8.
  const auto positions = [](std::size_t n) {
    const std::vector<double> xyz = coords(n);
    Positions out(n);
    for (std::size_t k = 0; k < n; ++k) out[k] = {xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]};
    return out;
  };
  const auto debug = [](const auto& mesh) { return common::debug_string(mesh); };
  EXPECT_EQ(debug(make_pointcloud_taking(positions(3))), debug(make_pointcloud(coords(3))));
  const U64s triangle{3, 0, 1, 2};
  EXPECT_EQ(debug(make_polymesh_taking(positions(3), taken(triangle))), debug(make_polymesh(coords(3), triangle)));
  const U64s tet{0, 1, 2, 3};
  EXPECT_EQ(debug(make_tetmesh_taking(positions(4), taken(tet))), debug(make_tetmesh(coords(4), tet)));
  // Two triangles, a tetrahedron and a triangle over points 0 to 6, each cell led by its vertex
  // count.
  const U64s counted{3, 0, 1, 2, 3, 1, 2, 3, 4, 0, 1, 2, 3, 3, 4, 5, 6};
  const std::vector<T> types{T::Triangle, T::Triangle, T::Tetrahedron, T::Triangle};
  EXPECT_EQ(debug(make_unstructured_mesh_taking(positions(7), taken(counted), types)),
            debug(make_unstructured_mesh(coords(7), counted, types)));

  struct Case {
    const char* what;
    U64s counted;
    std::vector<T> types;
  };
  const Case cases[] = {
      {"clumps of triangles and a tetrahedron", counted, types},
      {"one tetrahedron", {4, 0, 1, 2, 3}, {T::Tetrahedron}},
      {"no cells", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    U64s flat;
    // Steps from count to count and copies the indices between them. For the first case it stops
    // at 0, 4, 8 and 13 and ends at 17, leaving 13 indices. Nothing here checks the counts, so a
    // case whose last count is too large would read past its list.
    for (std::size_t at = 0; at < c.counted.size(); at += 1 + c.counted[at]) {
      flat.insert(flat.end(), c.counted.begin() + at + 1, c.counted.begin() + at + 1 + c.counted[at]);
    }
    // The flat list has no counts, so the types alone say how many indices each cell takes, and
    // there has to be one type per cell.
    EXPECT_EQ(debug(make_unstructured_mesh_of_types(positions(7), taken(flat), c.types)),
              debug(make_unstructured_mesh(coords(7), c.counted, c.types)));
  }
  const std::vector<T> one_tet{T::Tetrahedron}, one_triangle{T::Triangle};
  // Too few and too many indices are both refused: a tetrahedron needs 4 and gets 3, then a
  // triangle needs 3 and gets 4.
  EXPECT_EQ(test::thrown_by([&] { make_unstructured_mesh_of_types(positions(4), taken({0, 1, 2}), one_tet); }),
            "the cell types take 4 vertex indices, not 3");
  EXPECT_EQ(test::thrown_by([&] { make_unstructured_mesh_of_types(positions(4), taken({0, 1, 2, 3}), one_triangle); }),
            "the cell types take 3 vertex indices, not 4");
}

TEST(Construction, Positions) {
  // 1e300 does not fit a float, so a detour through single precision anywhere would break the
  // exact comparisons.
  const std::vector<double> xyz{1, 2, 3, -4, 5.5, 1e300};
  const PointCloud cloud = make_pointcloud(xyz);
  EXPECT_EQ(cloud.mesh().vertex_positions.data, (common::LargeVector<polvane::Position>{{1, 2, 3}, {-4, 5.5, 1e300}}));
  EXPECT_EQ(cloud.get_point_coords(), xyz);
  // Points without any cells are accepted by all three kinds that have cells.
  EXPECT_EQ(make_polymesh(xyz, {}).get_point_coords(), xyz);
  EXPECT_EQ(make_tetmesh(xyz, {}).get_point_coords(), xyz);
  EXPECT_EQ(make_unstructured_mesh(xyz, {}, {}).get_point_coords(), xyz);
  EXPECT_TRUE(make_pointcloud({}).get_point_coords().empty());
  EXPECT_TRUE(make_pointcloud({}).mesh().vertex_attributes.empty());
}

TEST(Construction, PolygonListsRoundTrip) {
  struct Case {
    U64s list;
    U64s indices;
    U64s offsets;
  };
  // Polygon k owns the indices from offsets[k] up to offsets[k + 1], so there is one offset more
  // than there are polygons and an empty list still has the leading 0. An empty polygon repeats an
  // offset: a triangle and then a count of 0 give 0, 3, 3.
  const Case cases[] = {
      {{3, 0, 1, 2, 0}, {0, 1, 2}, {0, 3, 3}},
      {{}, {}, {0}},
      {{3, 0, 1, 2, 4, 2, 3, 4, 5}, {0, 1, 2, 2, 3, 4, 5}, {0, 3, 7}},
      {{0}, {}, {0, 0}},
      {{2, 99, 7}, {99, 7}, {0, 2}},  // indices past the vertices are kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.list));
    const PolyMesh mesh = make_polymesh(coords(6), c.list);
    EXPECT_EQ(mesh.mesh().indices, c.indices);
    EXPECT_EQ(mesh.mesh().offsets, c.offsets);
    // The counted list comes back whole, empty polygons included. Its counts are the differences
    // of the offsets: 0, 3, 7 stands for 3 and 4.
    EXPECT_EQ(mesh.get_indices(), c.list);
  }
}

TEST(Construction, Tetrahedra) {
  // Index 40 lies far past the 5 points and is kept, as in polygon meshes: construction does not
  // compare indices with the point count.
  const TetMesh two = make_tetmesh(coords(5), U64s{0, 1, 2, 3, 1, 2, 3, 40});
  EXPECT_EQ(two.mesh().indices.data, (std::vector<std::array<std::uint64_t, 4>>{{0, 1, 2, 3}, {1, 2, 3, 40}}));
  EXPECT_EQ(two.get_indices(), (U64s{0, 1, 2, 3, 1, 2, 3, 40}));
  EXPECT_TRUE(make_tetmesh(coords(5), {}).get_indices().empty());
}

TEST(Construction, ClumpsOfEqualCellSizes) {
  using T = CellType;
  struct Case {
    const char* what;
    U64s cells;
    std::vector<CellType> types;
    // Counted in cells, with a leading 0 and one entry more than there are clumps.
    U64s cell_offsets;
    // Counted in vertex indices over the same clumps.
    U64s index_offsets;
    std::vector<MeshCellType> clump_types;
  };
  // A clump ends where the vertex count changes, not where the type does, and takes the type at
  // the index of its first cell. Sizes 3, 3, 4, 3 give clumps of 2, 1 and 1 cells, so the cell
  // offsets are 0, 2, 3, 4 and the index offsets 0, 6, 10, 13; the types are read at cells 0, 2
  // and 3.
  const Case cases[] = {
      {"triangles, a tetrahedron, a triangle",
       {3, 0, 1, 2, 3, 1, 2, 3, 4, 0, 1, 2, 3, 3, 4, 5, 6},
       {T::Triangle, T::Triangle, T::Tetrahedron, T::Triangle},
       {0, 2, 3, 4},
       {0, 6, 10, 13},
       {MeshCellType::Triangle, MeshCellType::Tetrahedron, MeshCellType::Triangle}},
      {"the first cell's type names the clump",
       {3, 0, 1, 2, 3, 1, 2, 3},
       {T::Tetrahedron, T::Triangle},
       {0, 2},
       {0, 6},
       {MeshCellType::Tetrahedron}},
      {"only the first type is read", {3, 0, 1, 2, 3, 1, 2, 3}, {T::Triangle}, {0, 2}, {0, 6}, {MeshCellType::Triangle}},
      {"any other code is a tetrahedron",
       {4, 0, 1, 2, 3},
       {static_cast<CellType>(9)},
       {0, 1},
       {0, 4},
       {MeshCellType::Tetrahedron}},
      {"no cells", {}, {}, {0}, {0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UnstructuredMesh mesh = make_unstructured_mesh(coords(7), c.cells, c.types);
    const polvane::Mesh& m = mesh.mesh();
    EXPECT_EQ(m.indices.clump_cell_offsets, c.cell_offsets);
    EXPECT_EQ(m.indices.clump_index_offsets, c.index_offsets);
    EXPECT_EQ(m.types, c.clump_types);
    // The last offset closes the last clump, so it equals the length of the flat list; with no
    // cells it is the leading 0.
    EXPECT_EQ(m.indices.flat_indices.size(), c.index_offsets.back());
  }
}

TEST(Queries, PerClumpLists) {
  const U64s cells{3, 0, 1, 2, 3, 1, 2, 3, 4, 0, 1, 2, 3, 3, 4, 5, 6};
  const std::vector<CellType> types{CellType::Triangle, CellType::Triangle, CellType::Tetrahedron,
                                    CellType::Triangle};
  const UnstructuredMesh mesh = make_unstructured_mesh(coords(7), cells, types);
  EXPECT_EQ(mesh.get_cell_counts(), (U64s{2, 1, 1}));
  // A clump's cell size is its index span divided by its cell count: 6 / 2, 4 / 1 and 3 / 1.
  EXPECT_EQ(mesh.get_cell_sizes(), (U64s{3, 4, 3}));
  EXPECT_EQ(mesh.get_cell_types(), (std::vector<CellType>{CellType::Triangle, CellType::Tetrahedron, CellType::Triangle}));
  // Unlike a polygon mesh, this gives the bare indices; the sizes and counts are needed to split
  // them into cells.
  EXPECT_EQ(mesh.get_indices(), (U64s{0, 1, 2, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6}));

  const UnstructuredMesh empty = make_unstructured_mesh(coords(2), {}, {});
  EXPECT_TRUE(empty.get_cell_counts().empty());
  EXPECT_TRUE(empty.get_cell_sizes().empty());
  EXPECT_TRUE(empty.get_cell_types().empty());
  EXPECT_TRUE(empty.get_indices().empty());
}

// Clump types from the mesh model's order (Tetrahedron 0, Triangle 1) to the bridge's.
TEST(Queries, CellTypesOfAnImportedMesh) {
  polvane::Mesh m;
  m.vertex_positions.data.resize(4, polvane::Position{});
  // Clump 0 is one tetrahedron on indices 0 to 3, clump 1 one triangle on indices 4 to 6.
  m.indices.clump_cell_offsets = {0, 1, 2};
  m.indices.clump_index_offsets = {0, 4, 7};
  m.indices.flat_indices = {0, 1, 2, 3, 0, 1, 2};
  m.types = {MeshCellType::Tetrahedron, MeshCellType::Triangle};
  const UnstructuredMesh mesh{std::move(m)};
  // Passing the numbers through unchanged would swap the two types.
  EXPECT_EQ(mesh.get_cell_types(), (std::vector<CellType>{CellType::Tetrahedron, CellType::Triangle}));
  EXPECT_EQ(mesh.get_cell_sizes(), (U64s{4, 3}));
}

// A clump whose cell span is 0 has the cell size 0 instead of a division by zero.
TEST(Queries, ClumpWithoutCellsHasCellSizeZero) {
  polvane::Mesh m;
  m.vertex_positions.data.resize(3, polvane::Position{});
  m.indices.clump_cell_offsets = {0, 0, 2};
  m.indices.clump_index_offsets = {0, 0, 6};
  m.indices.flat_indices = {0, 1, 2, 0, 2, 1};
  m.types = {MeshCellType::Tetrahedron, MeshCellType::Triangle};
  const UnstructuredMesh mesh{std::move(m)};
  // The empty clump keeps its place in both lists, so entry k of each still describes clump k.
  EXPECT_EQ(mesh.get_cell_counts(), (U64s{0, 2}));
  EXPECT_EQ(mesh.get_cell_sizes(), (U64s{0, 3}));
}

// Offset lists of different lengths: sizes for the clumps both describe.
TEST(Queries, CellSizesOfUnevenOffsetLists) {
  polvane::Mesh m;
  m.indices.clump_cell_offsets = {0, 2, 3};
  m.indices.clump_index_offsets = {0, 6};
  const UnstructuredMesh mesh{std::move(m)};
  // Both lists describe the first clump, 6 indices over 2 cells. The counts need the cell offsets
  // alone and so cover the second clump too.
  EXPECT_EQ(mesh.get_cell_sizes(), (U64s{3}));
  EXPECT_EQ(mesh.get_cell_counts(), (U64s{2, 1}));
}

TEST(Handles, MoveLeavesTheMeshInPlace) {
  PolyMesh a = test::small_polymesh();
  const polvane::PolyMesh* mesh = &a.mesh();
  PolyMesh b = std::move(a);
  // The mesh stays at its address when the handle moves, so a pointer into it outlives the move as
  // long as the new handle does.
  EXPECT_EQ(&b.mesh(), mesh);
  // Checked at compile time: handles, iterators, attributes, string exports and mesh variants can
  // be moved on but not copied.
  static_assert(!std::is_copy_constructible_v<PolyMesh> && std::is_nothrow_move_constructible_v<PolyMesh>);
  static_assert(!std::is_copy_constructible_v<AttribIter> && !std::is_copy_constructible_v<Attribute>);
  static_assert(!std::is_copy_constructible_v<TupleVecStr> && !std::is_copy_constructible_v<MeshVariant>);
}

}  // namespace
}  // namespace bridge
