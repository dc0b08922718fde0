/*
 * Pins down how many elements each mesh kind reports per location, which locations it offers at
 * compile time and by runtime code, how a flat face list becomes indices and offsets, and the
 * exact texts of errors and debug forms. The larger tests are tables of cases walked by one loop,
 * with a label or trace naming the row that failed. Inputs come from the builders in
 * test_meshes.hpp, and one triangle plus one quad over five points recurs, so its 2 faces and 7
 * corners show up in several tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/src/internal_error.hpp"
#include "mesh/src/mesh/locations.hpp"
#include "test_meshes.hpp"

namespace polvane {
namespace {

using test::poly;

TEST(MeshKinds, ElementCountsOfEveryLocation) {
  PointCloud cloud;
  cloud.vertex_positions.data = test::positions(5);
  // A face list gives each face as its vertex count followed by that many indices: 3 then 0 1 2,
  // and 4 then 2 1 3 4, hence 2 faces and 3 + 4 = 7 face-vertices.
  const PolyMesh polymesh = poly(5, {3, 0, 1, 2, 4, 2, 1, 3, 4});
  // A default mesh has to count 0 faces without throwing, so its offsets cannot start out empty;
  // BrokenInvariantsThrowNamingTheLengths clears them to get the throw.
  const PolyMesh no_faces;
  const TetMesh tetmesh = test::tets(6, 5);
  const Mesh mesh = test::two_triangles_one_tet();
  const Mesh no_cells;

  struct Case {
    const char* location;
    std::size_t count;
    std::size_t want;
  };
  // Each count is taken while the table is built, so a throw there ends the test before any row is
  // compared. The corner counts follow from the cell types: 5 tetrahedra give 5 * 4 = 20, and two
  // triangles with one tetrahedron give 2 * 3 + 4 = 10.
  const Case cases[] = {
      {"PointCloud vertex", element_count<VertexIndex>(cloud), 5},
      {"PolyMesh vertex", element_count<VertexIndex>(polymesh), 5},
      {"PolyMesh face", element_count<FaceIndex>(polymesh), 2},
      {"PolyMesh face-vertex", element_count<FaceVertexIndex>(polymesh), 7},
      {"PolyMesh face-edge", element_count<FaceEdgeIndex>(polymesh), 7},
      {"PolyMesh without faces, face", element_count<FaceIndex>(no_faces), 0},
      {"PolyMesh without faces, face-vertex", element_count<FaceVertexIndex>(no_faces), 0},
      {"TetMesh vertex", element_count<VertexIndex>(tetmesh), 6},
      {"TetMesh cell", element_count<CellIndex>(tetmesh), 5},
      {"TetMesh cell-vertex", element_count<CellVertexIndex>(tetmesh), 20},
      {"Mesh vertex", element_count<VertexIndex>(mesh), 7},
      {"Mesh cell", element_count<CellIndex>(mesh), 3},
      {"Mesh cell-vertex", element_count<CellVertexIndex>(mesh), 10},
      {"Mesh without cells, cell", element_count<CellIndex>(no_cells), 0},
      {"Mesh without cells, cell-vertex", element_count<CellVertexIndex>(no_cells), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.count, c.want) << c.location;

  // Asking a kind for a location it lacks is settled at compile time, so a change here stops the
  // build instead of failing a test.
  static_assert(!HasLocation<PointCloud, FaceIndex>);
  static_assert(!HasLocation<PolyMesh, CellIndex>);
  static_assert(!HasLocation<TetMesh, FaceVertexIndex>);
  static_assert(!HasLocation<TetMesh, CellFaceIndex>);
  static_assert(!HasLocation<Mesh, FaceIndex>);
}

TEST(MeshKinds, LocationsFromRuntimeCodes) {
  struct Case {
    Location location;
    bool poly, tet, mesh;
  };
  const Case cases[] = {
      {Location::Vertex, true, true, true},       {Location::Face, true, false, false},
      {Location::FaceVertex, true, false, false}, {Location::FaceEdge, true, false, false},
      {Location::Cell, false, true, true},        {Location::CellVertex, false, true, true},
      {Location::CellFace, false, false, false},
  };
  const PolyMesh polymesh = poly(5, {3, 0, 1, 2, 4, 2, 1, 3, 4});
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.location));
    // Starts at a value that matches neither count expected below, so a visit that never reached
    // the lambda cannot pass.
    std::size_t count = 99;
    // The runtime code is turned into a location type, handed over as a type_identity tag so that
    // the lambda can use it as a template argument. The returned bool tells whether the mesh kind
    // has that location.
    const bool found = visit_location<PolyMesh>(
        c.location, [&]<class Loc>(std::type_identity<Loc>) { count = element_count<Loc>(polymesh); });
    EXPECT_EQ(found, c.poly);
    EXPECT_EQ(visit_location<TetMesh>(c.location, [](auto) {}), c.tet);
    EXPECT_EQ(visit_location<Mesh>(c.location, [](auto) {}), c.mesh);
    if (c.location == Location::Face) {
      EXPECT_EQ(count, 2u);
    }
    if (c.location == Location::FaceEdge) {
      EXPECT_EQ(count, 7u);
    }
  }
  EXPECT_TRUE(visit_location<PointCloud>(Location::Vertex, [](auto) {}));
  EXPECT_FALSE(visit_location<PointCloud>(Location::Cell, [](auto) {}));
}

TEST(MeshKinds, FaceListBuildsFaces) {
  struct Case {
    std::vector<std::uint64_t> list;
    std::vector<std::uint64_t> indices;
    std::vector<std::uint64_t> offsets;
    std::vector<std::vector<std::uint64_t>> faces;
  };
  // Offsets hold one entry more than there are faces, and face i spans offsets[i] to offsets[i +
  // 1]. An empty list therefore gives {0}, while the list {0} is one face without vertices and
  // gives {0, 0}. In {2, 0, 1, 0} the closing 0 repeats the last offset: {0, 2, 2}.
  const Case cases[] = {
      {{}, {}, {0}, {}},
      {{0}, {}, {0, 0}, {{}}},
      {{3, 0, 1, 2, 4, 2, 1, 3, 4}, {0, 1, 2, 2, 1, 3, 4}, {0, 3, 7}, {{0, 1, 2}, {2, 1, 3, 4}}},
      {{2, 0, 1, 0}, {0, 1}, {0, 2, 2}, {{0, 1}, {}}},
      {{3, 0, 1, 2, 0}, {0, 1, 2}, {0, 3, 3}, {{0, 1, 2}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.list));
    const auto mesh = PolyMesh::new_from_face_list(test::positions(5), c.list).value();
    EXPECT_EQ(mesh.vertex_positions.size(), 5u);
    EXPECT_EQ(mesh.indices, c.indices);
    EXPECT_EQ(mesh.offsets, c.offsets);
    std::vector<std::vector<std::uint64_t>> faces;
    for (const auto face : mesh.face_iter()) faces.emplace_back(face.begin(), face.end());
    EXPECT_EQ(faces, c.faces);
    EXPECT_TRUE(mesh.vertex_attributes.empty() && mesh.face_attributes.empty() &&
                mesh.face_vertex_attributes.empty() && mesh.face_edge_attributes.empty() &&
                mesh.attribute_value_cache.empty());
  }
}

TEST(MeshKinds, FaceListRunningPastItsEndIsRefused) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::vector<std::uint64_t> list;
    FaceListError want;
  };
  // The index reported is the first position past the end, so it equals the list's length in these
  // rows, however large the count was. In the last row the count sits at position 2 and its
  // vertices start at 3; 3 + (kMax - 1) wraps round to 1 in 64 bits, so comparing that plain sum
  // with the length 4 would let the face through.
  const Case cases[] = {
      {{3, 0, 1}, {3, 3}},
      {{1}, {1, 1}},
      {{2, 0, 1, 5, 1}, {5, 5}},
      {{kMax}, {1, 1}},
      {{1, 0, kMax - 1, 0}, {4, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.list));
    // An exact-size copy, so that a read past the end shows under the address sanitizer.
    const std::vector<std::uint64_t> list(c.list);
    const auto r = PolyMesh::new_from_face_list(test::positions(3), list);
    // Stops the test here on an unexpected success, since the next line reads the error.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), c.want);
  }
  EXPECT_EQ(FaceListError({3, 3}).to_string(), "index out of bounds: the len is 3 but the index is 3");
}

TEST(MeshKinds, CellTypesAndReservedNames) {
  EXPECT_EQ(num_vertices(MeshCellType::Tetrahedron), 4u);
  EXPECT_EQ(num_vertices(MeshCellType::Triangle), 3u);
  // The numeric codes are pinned as well as the names, so reordering the enumerators fails here.
  EXPECT_EQ(static_cast<int>(MeshCellType::Tetrahedron), 0);
  EXPECT_EQ(static_cast<int>(MeshCellType::Triangle), 1);
  ASSERT_EQ(special_attribute_names().size(), 1u);
  EXPECT_EQ(special_attribute_names()[0], "face_vertex_attributes");
}

TEST(MeshKinds, BrokenInvariantsThrowNamingTheLengths) {
  PolyMesh no_offsets;
  no_offsets.offsets.clear();
  PolyMesh overlong = poly(3, {3, 0, 1, 2});
  // Claims five indices for face 0 where the face list supplied three.
  overlong.offsets = {0, 5};
  Mesh no_clumps;
  no_clumps.indices.clump_cell_offsets.clear();

  struct Case {
    const char* what;
    // Held as a function so that the throw happens inside the try block of the loop, not while the
    // table is being built.
    std::function<void()> run;
    std::string message;
  };
  const Case cases[] = {
      {"face count without offsets", [&] { (void)element_count<FaceIndex>(no_offsets); },
       "PolyMesh offsets are empty (length 0, at least 1 expected)"},
      {"face walk past the indices",
       [&] {
         // The body does nothing; walking the faces is what has to trigger the check.
         for (const auto face : overlong.face_iter()) (void)face;
       },
       "PolyMesh face 0 spans offsets 0..5 of 3 indices"},
      {"cell count without clump offsets", [&] { (void)element_count<CellIndex>(no_clumps); },
       "Mesh clump cell offsets are empty (length 0, at least 1 expected)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.run();
      ADD_FAILURE() << "no exception";
    } catch (const common::InternalError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(MeshKinds, DebugForms) {
  // One face of one vertex. Point 0 of the shared positions is (0, 0.5 * 0, -1), which the debug
  // form prints with a decimal point even for whole numbers.
  const PolyMesh mesh = poly(1, {1, 0});
  EXPECT_EQ(common::debug_string(mesh),
            "PolyMesh { vertex_positions: IntrinsicAttribute { data: [[0.0, 0.0, -1.0]] }, indices: [0], "
            "offsets: [0, 1], vertex_attributes: {}, face_attributes: {}, face_vertex_attributes: {}, "
            "face_edge_attributes: {}, attribute_value_cache: [] }");
  EXPECT_EQ(common::debug_string(VertexIndex{3}), "VertexIndex(3)");
  EXPECT_EQ(common::debug_string(MeshCellType::Triangle), "Triangle");
}

}  // namespace
}  // namespace polvane
