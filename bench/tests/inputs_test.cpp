// The benchmark inputs: the same bytes on every run, remade only when missing, read by the
// project's readers with the expected counts, and every array as the reference library reads
// it (bench/check_inputs.py).

#include "bench/inputs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "testsupport/src/support.hpp"
#include "vtk/src/load/import.hpp"
#include "vtk/src/model/vtk.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::read_bytes;

// A block of 10^3 points in 3645 tetrahedra; a surface of 32 x 32 squares, 2048 triangles.
constexpr std::uint64_t kPoints = 1000;

// The tests index this list by position: 0 is the .vtu, 1 the .vtk and 2 the .vtp.
std::vector<fs::path> paths(const bench::InputFiles& f) { return {f.tets_vtu, f.tets_vtk, f.surface_vtp}; }

TEST(BenchInputs, SameBytesOnEveryRunAndOnlyMissingFilesMade) {
  const testsupport::TempDir a;
  const testsupport::TempDir b;
  const auto first = paths(bench::ensure_inputs(a.path(), kPoints));
  // This folder does not exist yet, so the run also covers inputs made in a folder that has to be
  // created first.
  const auto second = paths(bench::ensure_inputs(b.path() / "made", kPoints));
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i].filename().string());
    EXPECT_EQ(first[i].filename(), second[i].filename());
    EXPECT_EQ(read_bytes(first[i]), read_bytes(second[i]));
  }
  // Present files are kept as they are, missing ones made again.
  testsupport::write_bytes(first[0], {'k', 'e', 'p', 't'});
  // The first file stays, now with four bytes that are no mesh, while the other two are gone, so
  // the next call meets both cases at once.
  fs::remove(first[1]);
  fs::remove(first[2]);
  bench::ensure_inputs(a.path(), kPoints);
  EXPECT_EQ(read_bytes(first[0]), (std::vector<std::uint8_t>{'k', 'e', 'p', 't'}));
  // The files of the second folder were not touched since they were made, so they serve as the
  // expected bytes.
  EXPECT_EQ(read_bytes(first[1]), read_bytes(second[1]));
  EXPECT_EQ(read_bytes(first[2]), read_bytes(second[2]));
}

// What a reader found in one file, reduced to what the test compares. The defaulted equality
// compares the array names in order, so a reader that swaps "temperature" and "velocity" fails.
struct Seen {
  std::uint64_t points = 0;
  std::uint64_t cells = 0;
  std::vector<std::string> point_data;
  std::vector<std::string> cell_data;
  bool operator==(const Seen&) const = default;
};

// The caller passes the cell count because the two piece types keep it in different places.
template <class Piece>
Seen seen(const Piece& p, std::uint64_t cells) {
  Seen out{p.num_points(), cells, {}, {}};
  for (const auto& a : p.data.point) out.point_data.emplace_back(a.name());
  for (const auto& a : p.data.cell) out.cell_data.emplace_back(a.name());
  return out;
}

// A file that cannot be imported is recorded as a failure and gives an empty Seen, so the caller's
// comparison fails too and the test still goes on to the remaining files.
Seen read_with_project(const fs::path& path) {
  auto vtk = skelda::import_file(path);
  if (!vtk) {
    ADD_FAILURE() << path << ": " << vtk.error().to_string();
    return {};
  }
  using namespace skelda::model;  // NOLINT
  const DataSet& data = vtk.value().data;
  if (const auto* grid = std::get_if<data_set::UnstructuredGrid>(&data)) {
    // Only the first piece is read, and it must be held inline: at() throws when there is no
    // piece, and std::get when it is of another kind.
    const auto& p = std::get<piece::Inline<skelda::UnstructuredGridPiece>>(grid->pieces.at(0)).data.get();
    return seen(p, p.cells.types.size());
  }
  const auto& p =
      std::get<piece::Inline<skelda::PolyDataPiece>>(std::get<data_set::PolyData>(data).pieces.at(0)).data.get();
  // Only polygons count as cells here, which suits a surface made of triangles alone.
  return seen(p, p.num_polys());
}

TEST(BenchInputs, ProjectReadsTheMeshes) {
  const testsupport::TempDir dir;
  const bench::InputFiles files = bench::ensure_inputs(dir.path(), kPoints);
  // Ten points a side leave 9^3 = 729 cubes, and 3645 is five tetrahedra for each. The surface's
  // 32 squares a side need 33 points a side, 1089 in all, and two triangles each make 2048.
  const Seen tets{1000, 3645, {"temperature", "velocity"}, {"material"}};
  const Seen surface{33 * 33, 2048, {"N"}, {}};
  EXPECT_EQ(read_with_project(files.tets_vtu), tets);
  EXPECT_EQ(read_with_project(files.tets_vtk), tets);
  EXPECT_EQ(read_with_project(files.surface_vtp), surface);
}

TEST(BenchInputs, ReferenceLibraryReadsEveryArray) {
  REQUIRE_REFERENCE_VTK();
  const testsupport::TempDir dir;
  bench::ensure_inputs(dir.path(), kPoints);
  const auto checked = testsupport::run_command(
      {testsupport::reference_python(), SKELDA_SOURCE_DIR "/bench/check_inputs.py", dir.path().string(), std::to_string(kPoints)});
  // The script reports a mismatch through its exit status; both of its output streams go into the
  // failure message.
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
}

}  // namespace
