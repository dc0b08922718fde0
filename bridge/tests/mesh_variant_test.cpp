#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brannoc/lib/bridge.hpp"
#include "fake_host.hpp"
#include "test_util.hpp"

namespace bridge {
namespace {

using Call = GU_Detail::Call;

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
  EXPECT_EQ(common::debug_string(cloud),
            "PointCloud(PointCloud { vertex_positions: IntrinsicAttribute { data: [] }, vertex_attributes: {} })");
}

TEST(MeshVariant, IntoMovesTheMeshOut) {
  MeshVariant poly = MeshVariant::from(test::small_polymesh());
  const void* mesh = &std::get<PolyMesh>(poly).mesh();
  PolyMesh out = std::move(poly).into_polymesh();
  EXPECT_EQ(&out.mesh(), mesh);
  EXPECT_EQ(poly.tag(), MeshTag::None);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(std::move(MeshVariant::from(test::small_tetmesh())).into_tetmesh().get_indices().size(), 8u);
  EXPECT_EQ(std::move(MeshVariant::from(make_pointcloud(test::coords(2)))).into_pointcloud().get_point_coords().size(), 6u);
  EXPECT_EQ(std::move(MeshVariant::from(test::small_unstructured_mesh())).into_unstructured_mesh().get_cell_counts(),
            (std::vector<std::uint64_t>{2, 1}));
}

// Asking for the wrong kind throws instead of stopping the process; the variant keeps its mesh.
TEST(MeshVariant, IntoTheWrongKindThrows) {
  MeshVariant poly = MeshVariant::from(test::small_polymesh());
  MeshVariant none;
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

TEST(MeshVariant, AddToDetailLendsTheMeshToItsAddFunction) {
  struct Case {
    MeshVariant variant;
    const char* function;
  };
  Case cases[] = {
      {MeshVariant::from(test::small_tetmesh()), "add_tetmesh"},
      {MeshVariant::from(test::small_polymesh()), "add_polymesh"},
      {MeshVariant::from(make_pointcloud(test::coords(1))), "add_pointcloud"},
      {MeshVariant::from(test::small_unstructured_mesh()), "add_unstructured_mesh"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.function);
    GU_Detail detail;
    const void* mesh = std::visit(
        [](const auto& held) -> const void* {
          if constexpr (std::is_same_v<std::decay_t<decltype(held)>, NoMesh>) {
            return nullptr;
          } else {
            return &held;
          }
        },
        static_cast<const MeshVariant::variant&>(c.variant));
    EXPECT_TRUE(c.variant.add_to_detail(detail).ok());
    EXPECT_EQ(detail.calls, (std::vector<Call>{{c.function, mesh}}));
    EXPECT_EQ(c.variant.index(), static_cast<std::size_t>(&c - cases));  // still holds its mesh
  }
  GU_Detail detail;
  EXPECT_TRUE(MeshVariant().add_to_detail(detail).ok());
  EXPECT_TRUE(detail.calls.empty());
}

// The host side reads the lent mesh location by location, in its own order.
TEST(MeshVariant, TheHostWalksTheAttributes) {
  PolyMesh poly = test::small_polymesh();
  poly.add_attrib_f32(AttribLocation::VERTEX, "P2", 2, std::vector<float>(8));
  poly.add_attrib_i8(AttribLocation::FACE, "id", 1, std::vector<std::int8_t>(2));
  poly.add_attrib_str(AttribLocation::FACEVERTEX, "s", 1, std::vector<std::string_view>{"x"},
                      std::vector<std::int64_t>(7, 0));
  GU_Detail detail;
  EXPECT_TRUE(MeshVariant::from(std::move(poly)).add_to_detail(detail).ok());
  EXPECT_EQ(detail.attributes, (std::vector<std::string>{"FACE id I8 1", "FACEVERTEX s STR 1", "VERTEX P2 F32 2"}));
}

TEST(Builds, MeshOrTheHostMessage) {
  GU_Detail detail;
  detail.coords = test::coords(3);
  detail.polygons = {3, 0, 1, 2};
  detail.tets = {0, 1, 2, 0};
  detail.cell_types = {CellType::Triangle};
  const auto poly = build_polymesh(detail);
  ASSERT_TRUE(poly.ok());
  EXPECT_EQ(poly->get_indices(), detail.polygons);
  EXPECT_TRUE(build_pointcloud(detail).ok());
  EXPECT_TRUE(build_tetmesh(detail).ok());
  const auto mixed = build_unstructured_mesh(detail);
  ASSERT_TRUE(mixed.ok());
  EXPECT_EQ(mixed->get_cell_types(), std::vector<CellType>{CellType::Triangle});
  EXPECT_EQ(detail.calls, (std::vector<Call>{{"build_polymesh"}, {"build_pointcloud"}, {"build_tetmesh"},
                                             {"build_unstructured_mesh"}}));

  struct Case {
    GU_Detail::Failure failure;
    std::string message;
    std::string want;
  };
  const Case cases[] = {
      {GU_Detail::Failure::StdException, "No polygons found", "No polygons found"},
      {GU_Detail::Failure::StdException, "No primitivies found", "No primitivies found"},
      {GU_Detail::Failure::StdException, "", ""},
      {GU_Detail::Failure::Other, "", "Unknown error"},
      // Bytes that are not UTF-8 become U+FFFD, one for each longest start of a sequence.
      {GU_Detail::Failure::StdException, "caf\xE9 \xE2\x82 \xF0\x9F\x98\x80", "caf\uFFFD \uFFFD \U0001F600"},
      {GU_Detail::Failure::StdException, "\xC0\x80|\xED\xA0\x80|\xF4\x90|\xFF",
       "\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD|\uFFFD\uFFFD|\uFFFD"},
      {GU_Detail::Failure::StdException, std::string("cut\0off", 7), "cut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    GU_Detail failing;
    failing.failure = c.failure;
    failing.message = c.message;
    const auto results = {build_polymesh(failing).error(), build_pointcloud(failing).error(),
                          build_tetmesh(failing).error(), build_unstructured_mesh(failing).error()};
    for (const BuildError& e : results) EXPECT_EQ(e.message, c.want);
  }
}

// A precondition the host side breaks inside a build comes back as the build's error.
TEST(Builds, BrokenPreconditionsBecomeTheError) {
  GU_Detail detail;
  detail.coords = std::vector<double>(7);
  EXPECT_EQ(build_pointcloud(detail).error().to_string(), "Given coordinate array size is not a multiple of 3.");
  detail.coords = test::coords(3);
  detail.polygons = {3, 0, 1};
  EXPECT_EQ(build_polymesh(detail).error().to_string(), "index out of bounds: the len is 3 but the index is 3");
}

}  // namespace
}  // namespace bridge
