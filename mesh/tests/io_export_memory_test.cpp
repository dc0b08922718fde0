// The memory of the mesh-to-VTK conversions, counted by the allocations they make
// (testsupport::LiveBytes): a mesh given by rvalue is freed array by array as the model is made,
// so that the conversion holds at its largest well below the whole model beyond the mesh, which a
// mesh given by const reference adds to it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>

#include "common/src/parallel.hpp"
#include "mesh/src/io/vtk/mesh_to_vtk.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "test_meshes.hpp"
#include "testsupport/src/allocation_hook.hpp"

namespace polvane::io {
namespace {

constexpr std::size_t kCells = 200'000;
constexpr std::size_t kPoints = kCells / 2;

template <class Loc, class M, class T>
void add(M& mesh, const char* name, std::size_t n, T value) {
  ASSERT_TRUE(insert_direct_attribute<Loc>(mesh, name, common::LargeVector<T>(n, value)).ok()) << name;
}

// Tetrahedra in one clump, with point and cell data.
Mesh tetrahedra() {
  Mesh mesh;
  mesh.vertex_positions.data = test::positions(kPoints);
  mesh.indices.clump_cell_offsets = {0, kCells};
  mesh.indices.clump_index_offsets = {0, 4 * kCells};
  mesh.indices.flat_indices.resize(4 * kCells);
  for (std::size_t i = 0; i < mesh.indices.flat_indices.size(); ++i) mesh.indices.flat_indices[i] = i % kPoints;
  mesh.types = {MeshCellType::Tetrahedron};
  add<VertexIndex>(mesh, "temperature", kPoints, 0.5f);
  add<CellIndex>(mesh, "material", kCells, std::int32_t{3});
  return mesh;
}

// Triangles, with point normals.
PolyMesh triangles() {
  PolyMesh mesh;
  mesh.vertex_positions.data = test::positions(kPoints);
  mesh.indices.resize(3 * kCells);
  for (std::size_t i = 0; i < mesh.indices.size(); ++i) mesh.indices[i] = i % kPoints;
  mesh.offsets.resize(kCells + 1);
  for (std::size_t f = 0; f <= kCells; ++f) mesh.offsets[f] = 3 * f;
  add<VertexIndex>(mesh, "N", kPoints, std::array<float, 3>{0, 0, 1});
  return mesh;
}

// The most a conversion holds at once beyond what it was given.
std::int64_t peak(const std::function<VtkResult()>& convert) {
  const testsupport::LiveBytes live;
  EXPECT_TRUE(convert().ok());
  return live.peak();
}

// Each kind as the saves convert it: by rvalue at most three quarters of what the conversion of
// the same mesh by const reference holds, which is the whole model; and at its largest no more
// than the model's cell words and cell types, which are made while the indices they come from
// are still held (a list of the written faces, one number per face, would add to it).
TEST(MeshToVtkMemory, AnOwnedMeshIsFreedAsItIsConverted) {
  common::set_parallel_threads(1);
  struct Case {
    const char* what;
    std::int64_t by_reference;
    std::int64_t owned;
    std::size_t cell_bytes;  // the model's words (a count and the indices per cell) and types
  };
  const Mesh tets = tetrahedra();
  const PolyMesh tris = triangles();
  const auto both = [](const auto& mesh, auto convert) {
    auto copy = mesh;
    const std::int64_t by_reference = peak([&] { return convert(mesh); });
    return std::pair{by_reference, peak([&] { return convert(std::move(copy)); })};
  };
  const auto [tets_ref, tets_owned] = both(tets, [](auto&& m) { return unstructured_mesh_to_vtk(std::forward<decltype(m)>(m)); });
  const auto [poly_ref, poly_owned] = both(tris, [](auto&& m) { return polymesh_to_vtk(std::forward<decltype(m)>(m), false); });
  const auto [grid_ref, grid_owned] = both(tris, [](auto&& m) { return polymesh_to_vtk(std::forward<decltype(m)>(m), true); });
  constexpr std::size_t kWord = sizeof(std::uint32_t);
  const Case cases[] = {{"unstructured mesh", tets_ref, tets_owned, kCells * (5 * kWord + 1)},
                        {"polygon mesh as poly data", poly_ref, poly_owned, kCells * 4 * kWord},
                        {"polygon mesh as an unstructured grid", grid_ref, grid_owned, kCells * (4 * kWord + 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GT(c.by_reference, std::int64_t{4} << 20);
    EXPECT_LE(4 * c.owned, 3 * c.by_reference) << c.owned << " bytes owned, " << c.by_reference << " by reference";
    EXPECT_LE(c.owned, static_cast<std::int64_t>(c.cell_bytes + (64 << 10))) << c.owned << " bytes owned";
  }
  common::set_parallel_threads(0);
}

}  // namespace
}  // namespace polvane::io
