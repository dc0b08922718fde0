// The models and the bytes the mesh-to-VTK conversions make, pinned: generated meshes of every
// kind with attributes of several element types, and every corpus file the readers take as
// the mesh a load makes of it, each converted and written as a legacy file and as XML. The
// digests of the models' debug forms and of the bytes are kept in
// testdata/golden/mesh_writers.txt (testsupport/src/golden.hpp).

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>

#include "common/src/debug.hpp"
#include "common/src/warning.hpp"
#include "mesh/src/io/vtk/load_order.hpp"
#include "mesh/src/io/vtk/mesh_to_vtk.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "test_meshes.hpp"
#include "testsupport/src/golden.hpp"
#include "testsupport/src/support.hpp"
#include "vtk/src/legacy/write/writer.hpp"
#include "vtk/src/load/import.hpp"
#include "vtk/src/xml/write/from_model.hpp"

namespace polvane::io {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using testsupport::digest;
using testsupport::mix;

// The model's digest, then those of its legacy and XML bytes, as `name model`, `name legacy`
// and `name xml`.
void add_outcomes(std::map<std::string, std::string>& out, const std::string& name, const VtkResult& converted) {
  // A failed conversion leaves a single entry, the error under "model", because there is nothing
  // to write.
  if (!converted) {
    out[name + " model"] = "error " + converted.error().to_string();
    return;
  }
  out[name + " model"] = digest(common::debug_string(*converted));
  Bytes legacy;
  auto written = skelda::writer::write_legacy(legacy, *converted);
  // The two writers run independently, so an error in one is recorded in place of its digest and
  // the other still gets its entry.
  out[name + " legacy"] = written ? digest(legacy) : "error " + skelda::VtkError::from_write(written.error()).to_string();
  auto xml = skelda::xml::write_xml_bytes(*converted);
  out[name + " xml"] = xml ? digest(*xml) : "error " + xml.error().to_string();
}

// ---- generated meshes ---------------------------------------------------------------------

template <class V>
V value(std::uint64_t key) {
  // The value depends on the key alone, so each run makes the same meshes. For floating point the
  // top 53 bits, which a double holds exactly, are scaled by 2^-40 to the range from 0 up to 8192
  // and shifted down by 4096; 2^52 gives 4096 - 4096 = 0. The result is thus finite and never a
  // NaN. Integers keep the low bits that fit.
  const std::uint64_t bits = mix(key);
  if constexpr (std::is_floating_point_v<V>) {
    return static_cast<V>(static_cast<double>(bits >> 11) * 0x1p-40 - 4096.0);
  } else {
    return static_cast<V>(bits);
  }
}

// Each component gets a key of its own: seed 7, element 3, component 1 gives 7000021 + 48 + 1 =
// 7000070. The step of 16 holds for tuples of up to 16 components, and the seeds lie far enough
// apart that 200 elements, at most 3200 keys, do not reach the next seed's keys. Changing this
// formula changes the pinned digests.
template <class E>
std::vector<E> elements(std::size_t n, std::uint64_t seed) {
  std::vector<E> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    if constexpr (std::is_arithmetic_v<E>) {
      out[i] = value<E>(seed * 1000003u + i);
    } else {
      for (std::size_t c = 0; c < out[i].size(); ++c) {
        out[i][c] = value<typename E::value_type>(seed * 1000003u + i * 16 + c);
      }
    }
  }
  return out;
}

// Seed 1 is kept for positions; the attributes use 2 to 13, so that no attribute repeats the
// coordinates.
common::LargeVector<Position> jittered_positions(std::size_t n) {
  const auto e = elements<Position>(n, 1);
  return {e.begin(), e.end()};
}

// Attributes of several shapes at location Loc: scalars, pairs, vectors, a long tuple, a
// tensor, normals, texture coordinates and strings.
template <class Loc, class M>
void add_attributes(M& mesh) {
  // The count is read from the mesh, so positions and cells have to be in place before attributes
  // are added.
  const std::size_t n = element_count<Loc>(mesh);
  const auto add = [&](const char* name, auto values) {
    // The assertion returns from the lambda only; the attributes after a failed one are still
    // added.
    ASSERT_TRUE(insert_direct_attribute<Loc>(mesh, name, std::move(values)).ok()) << name;
  };
  add("f", elements<float>(n, 2));
  add("d", elements<double>(n, 3));
  add("i", elements<std::int32_t>(n, 4));
  add("u8", elements<std::uint8_t>(n, 5));
  add("i64", elements<std::int64_t>(n, 6));
  add("pair", elements<std::array<std::int16_t, 2>>(n, 7));
  add("vec", elements<std::array<float, 3>>(n, 8));
  add("quad", elements<std::array<std::uint32_t, 4>>(n, 9));
  add("six", elements<std::array<double, 6>>(n, 10));
  add("long", elements<std::array<float, 12>>(n, 11));
  // Three floats under N and two doubles under uv meet the name rules, so the models also contain
  // normals and texture coordinates.
  add("N", elements<std::array<float, 3>>(n, 12));
  add("uv", elements<std::array<double, 2>>(n, 13));
  attributes<Loc>(mesh).insert_new("s", Attribute::new_indirect_filled(n, "text"));
}

TetMesh generated_tets(std::size_t n) {
  TetMesh mesh;
  mesh.vertex_positions.data = jittered_positions(n);
  // Each tetrahedron starts one vertex after the last, so n points give n - 3 of them. Writing the
  // test as c + 4 <= n avoids an unsigned subtraction that would wrap for small n.
  for (std::uint64_t c = 0; c + 4 <= n; ++c) mesh.indices.data.push_back({c, c + 1, c + 2, c + 3});
  add_attributes<VertexIndex>(mesh);
  add_attributes<CellIndex>(mesh);
  return mesh;
}

Mesh generated_mesh(std::size_t n) {
  Mesh mesh;
  mesh.vertex_positions.data = jittered_positions(n);
  // n has to be at least 4: below 3 the subtractions wrap, and at 3 the second clump would have no
  // cells, which the conversion refuses. For n = 6 there are 4 triangles and 3 tetrahedra, giving
  // cell offsets {0, 4, 7} and index offsets {0, 12, 24}.
  const std::uint64_t tris = n - 2, tets = n - 3;
  for (std::uint64_t c = 0; c < tris; ++c) mesh.indices.flat_indices.insert(mesh.indices.flat_indices.end(), {c, c + 1, c + 2});
  for (std::uint64_t c = 0; c < tets; ++c) {
    mesh.indices.flat_indices.insert(mesh.indices.flat_indices.end(), {c, c + 1, c + 2, c + 3});
  }
  mesh.indices.clump_cell_offsets = {0, tris, tris + tets};
  mesh.indices.clump_index_offsets = {0, 3 * tris, 3 * tris + 4 * tets};
  mesh.types = {MeshCellType::Triangle, MeshCellType::Tetrahedron};
  add_attributes<VertexIndex>(mesh);
  add_attributes<CellIndex>(mesh);
  return mesh;
}

// Faces of 0 to 5 vertices in turn, or triangles only.
PolyMesh generated_poly(std::size_t n, bool triangles_only) {
  std::vector<std::uint64_t> list;
  std::size_t faces = 0;
  // The bound leaves room for the widest face, whose last vertex is f + 4. With n = 6 only face 0
  // is made, which in the mixed mesh has no vertices at all; n = 200 gives 195 faces.
  for (std::uint64_t f = 0; f + 5 < n; ++f, ++faces) {
    const std::uint64_t k = triangles_only ? 3 : f % 6;
    // The list holds each face as its vertex count followed by its vertices, so an empty face is a
    // lone 0.
    list.push_back(k);
    for (std::uint64_t v = 0; v < k; ++v) list.push_back(f + v);
  }
  PolyMesh mesh = PolyMesh::new_from_face_list(jittered_positions(n), list).value();
  add_attributes<VertexIndex>(mesh);
  add_attributes<FaceIndex>(mesh);
  add_attributes<FaceVertexIndex>(mesh);
  return mesh;
}

PointCloud generated_cloud(std::size_t n) {
  PointCloud cloud;
  cloud.vertex_positions.data = jittered_positions(n);
  add_attributes<VertexIndex>(cloud);
  return cloud;
}

// ---- the cases ----------------------------------------------------------------------------

std::map<std::string, std::string> outcomes() {
  std::map<std::string, std::string> out;
  // 6 is the smallest size at which generated_poly makes a face, and 200 goes through each face
  // size many times.
  for (const std::size_t n : {std::size_t{6}, std::size_t{200}}) {
    const std::string size = std::to_string(n);
    add_outcomes(out, "tets " + size, tetmesh_to_vtk(generated_tets(n)));
    add_outcomes(out, "mesh " + size, unstructured_mesh_to_vtk(generated_mesh(n)));
    for (const bool triangles_only : {false, true}) {
      const std::string faces = triangles_only ? " triangles" : " mixed";
      const PolyMesh poly = generated_poly(n, triangles_only);
      add_outcomes(out, "poly" + faces + " " + size + " as poly data", polymesh_to_vtk(poly, false));
      add_outcomes(out, "poly" + faces + " " + size + " as grid", polymesh_to_vtk(poly, true));
    }
    const PointCloud cloud = generated_cloud(n);
    add_outcomes(out, "cloud " + size + " as poly data", point_cloud_to_vtk(cloud, false));
    add_outcomes(out, "cloud " + size + " as grid", point_cloud_to_vtk(cloud, true));
  }
  for (const fs::path& path : testsupport::corpus_files(testsupport::kReadableCorpus)) {
    const std::string name = "corpus " + path.filename().string();
    auto vtk = skelda::import_file(path);
    // A file that cannot be imported leaves no entry, whereas one that imports but gives no mesh
    // has its error recorded below.
    if (!vtk) continue;
    const std::string ext = skelda::path_extension(path).value_or("");
    const auto loaded = mesh_in_load_order(*vtk, first_attempt_for_extension(ext));
    if (!loaded) {
      out[name + " load"] = loaded.error().to_string();
      continue;
    }
    const LoadedMesh& mesh = *loaded;
    // The entry name tells which kind of mesh the load chose, so a file that starts to load as
    // another kind changes its keys and not just its digests.
    std::visit(
        [&](const auto& m) {
          using M = std::decay_t<decltype(m)>;
          if constexpr (std::is_same_v<M, Mesh>) {
            add_outcomes(out, name + " mesh", unstructured_mesh_to_vtk(m));
          } else if constexpr (std::is_same_v<M, PolyMesh>) {
            add_outcomes(out, name + " poly as poly data", polymesh_to_vtk(m, false));
            add_outcomes(out, name + " poly as grid", polymesh_to_vtk(m, true));
          } else if constexpr (std::is_same_v<M, PointCloud>) {
            add_outcomes(out, name + " cloud as poly data", point_cloud_to_vtk(m, false));
            add_outcomes(out, name + " cloud as grid", point_cloud_to_vtk(m, true));
          }
        },
        mesh);
  }
  return out;
}

TEST(MeshWriterGolden, ModelsAndBytesAsBefore) {
  std::map<std::string, std::string> now;
  {
    // The loads warn about what they leave out; that is not what this test looks at.
    const common::WarningCollector warnings;
    // The result is declared outside the block so that it outlives the collector, which is gone by
    // the time the comparison runs.
    now = outcomes();
  }
  testsupport::expect_golden("mesh_writers.txt", now);
}

}  // namespace
}  // namespace polvane::io
