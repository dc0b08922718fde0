/*
 * Checks MeshVariant, which holds one of four mesh handles or nothing. Variants are filled through
 * from, queried by tag and the is_ tests, and emptied by the into_ methods, which are called on an
 * rvalue. A matching into_ call hands the mesh over and leaves None behind, while a mismatched one
 * throws and changes nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/src/lib/bridge.hpp"
#include "test_util.hpp"

namespace bridge {
namespace {

TEST(MeshVariant, TagsAndTests) {
  const MeshVariant none;
  const MeshVariant tet = MeshVariant::from(test::small_tetmesh());
  const MeshVariant poly = MeshVariant::from(test::small_polymesh());
  const MeshVariant cloud = MeshVariant::from(make_pointcloud({}));
  const MeshVariant mixed = MeshVariant::from(test::small_unstructured_mesh());
  EXPECT_EQ(none.tag(), MeshTag::None);
  EXPECT_EQ(tet.tag(), MeshTag::TetMesh);
  EXPECT_EQ(poly.tag(), MeshTag::PolyMesh);
  EXPECT_EQ(cloud.tag(), MeshTag::PointCloud);
  EXPECT_EQ(mixed.tag(), MeshTag::UnstructuredMesh);
  EXPECT_TRUE(tet.is_tetmesh() && !tet.is_polymesh() && !tet.is_pointcloud() && !tet.is_unstructured_mesh());
  EXPECT_TRUE(poly.is_polymesh() && !poly.is_tetmesh());
  EXPECT_TRUE(cloud.is_pointcloud() && !cloud.is_unstructured_mesh());
  EXPECT_TRUE(mixed.is_unstructured_mesh() && !mixed.is_polymesh());
  EXPECT_FALSE(none.is_tetmesh() || none.is_polymesh() || none.is_pointcloud() || none.is_unstructured_mesh());
  EXPECT_EQ(common::debug_string(none), "None");
  // The variant prints its kind around the text of the mesh it holds, and None stands alone.
  EXPECT_EQ(common::debug_string(cloud),
            "PointCloud(PointCloud { vertex_positions: IntrinsicAttribute { data: [] }, vertex_attributes: {} })");
}

TEST(MeshVariant, IntoMovesTheMeshOut) {
  MeshVariant poly = MeshVariant::from(test::small_polymesh());
  // The address of the inner mesh is noted before the move; finding it again in out shows that the
  // mesh was handed over, not copied.
  const void* mesh = &std::get<PolyMesh>(poly).mesh();
  PolyMesh out = std::move(poly).into_polymesh();
  EXPECT_EQ(&out.mesh(), mesh);
  EXPECT_EQ(poly.tag(), MeshTag::None);  // NOLINT(bugprone-use-after-move)
  // The sizes follow from the helpers: 2 tetrahedra of 4 corners give 8 indices, 2 points give 6
  // coordinates, and two triangles followed by one tetrahedron give the counts 2 and 1.
  EXPECT_EQ(std::move(MeshVariant::from(test::small_tetmesh())).into_tetmesh().get_indices().size(), 8u);
  EXPECT_EQ(std::move(MeshVariant::from(make_pointcloud(test::coords(2)))).into_pointcloud().get_point_coords().size(), 6u);
  EXPECT_EQ(std::move(MeshVariant::from(test::small_unstructured_mesh())).into_unstructured_mesh().get_cell_counts(),
            (std::vector<std::uint64_t>{2, 1}));
}

// Asking for the wrong kind throws instead of stopping the process; the variant keeps its mesh.
TEST(MeshVariant, IntoTheWrongKindThrows) {
  MeshVariant poly = MeshVariant::from(test::small_polymesh());
  MeshVariant none;
  // std::move is only a cast, so poly can serve three calls in a row as long as each one throws
  // before taking the mesh.
  const std::vector<std::function<void()>> calls = {
      [&] { (void)std::move(poly).into_tetmesh(); },
      [&] { (void)std::move(poly).into_pointcloud(); },
      [&] { (void)std::move(poly).into_unstructured_mesh(); },
      [&] { (void)std::move(none).into_polymesh(); },
      [&] { (void)std::move(none).into_tetmesh(); },
  };
  for (const auto& call : calls) EXPECT_EQ(test::thrown_by(call), "Mesh mismatch");
  EXPECT_TRUE(poly.is_polymesh());  // NOLINT(bugprone-use-after-move)
}

}  // namespace
}  // namespace bridge
