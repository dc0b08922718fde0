// The memory of a whole load through vtkhost, under an address-space limit (an RSS limit in the
// sanitizer build, whose shadow memory takes more address space than the limit): hostile files
// generated here, small ones that declare far more than they hold, load within it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "run.hpp"
#include "testsupport/src/support.hpp"
#include "vtk/src/codec/compress.hpp"

namespace vtkhost::test {
namespace {

namespace fs = std::filesystem;

// Far below what the loads below would hold if they kept or copied what the files declare.
constexpr std::uint64_t kLimitMiB = 1024;

// Runs vtkhost with `args` within `limit_mib`.
testsupport::CommandResult run_within_limit(const std::vector<std::string>& args, std::uint64_t limit_mib = kLimitMiB) {
#if defined(__SANITIZE_ADDRESS__)
  std::vector<std::string> argv = {"env", "ASAN_OPTIONS=exitcode=99:hard_rss_limit_mb=" + std::to_string(limit_mib),
                                   vtkhost_path()};
#else
  std::vector<std::string> argv = {"prlimit", "--as=" + std::to_string(limit_mib << 20), vtkhost_path()};
#endif
  argv.insert(argv.end(), args.begin(), args.end());
  return testsupport::run_command(argv);
}

std::string le64(std::uint64_t v) {
  std::string out(8, '\0');
  for (int i = 0; i < 8; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  return out;
}

std::string xml_head(const std::string& attributes) {
  return "<?xml version=\"1.0\"?>\n<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"LittleEndian\" "
         "header_type=\"UInt64\"" + attributes + ">\n<UnstructuredGrid>";
}

// An unstructured grid of `points` Float32 points of value 0 and no cell, its points one appended
// array of `block`-byte blocks, each compressed with `compressor` ("ZLib" or "LZ4").
std::string points_only_grid(std::uint64_t points, std::uint64_t block, const std::string& compressor) {
  const std::uint64_t bytes = points * 12;
  const std::uint64_t blocks = (bytes + block - 1) / block;
  const std::uint64_t last = bytes - (blocks - 1) * block;
  const auto packed = [&](std::uint64_t n) {
    const std::vector<std::uint8_t> zeros(n, 0);
    std::vector<std::uint8_t> out;
    if (compressor == "ZLib") {
      skelda::codec::zlib_compress_append(zeros, 9, out);
    } else {
      EXPECT_TRUE(skelda::codec::lz4_compress_append(zeros, out).ok());
    }
    return std::string(out.begin(), out.end());
  };
  const std::string whole = packed(block);
  const std::string end = packed(last);
  std::string header = le64(blocks) + le64(block) + le64(last == block ? 0 : last);
  for (std::uint64_t b = 0; b + 1 < blocks; ++b) header += le64(whole.size());
  header += le64(end.size());
  std::string file = xml_head(" compressor=\"vtk" + compressor + "DataCompressor\"") + "<Piece NumberOfPoints=\"" +
                     std::to_string(points) + "\" NumberOfCells=\"0\">\n<Points><DataArray type=\"Float32\" "
                     "NumberOfComponents=\"3\" format=\"appended\" offset=\"0\"/></Points>\n</Piece></UnstructuredGrid>\n"
                     "<AppendedData encoding=\"raw\">_" + header;
  file.reserve(file.size() + blocks * whole.size() + 64);
  for (std::uint64_t b = 0; b + 1 < blocks; ++b) file += whole;
  return file + end + "\n</AppendedData></VTKFile>\n";
}

// A strip of `points` - 2 triangles, its arrays appended raw.
std::string triangle_strip_grid(std::uint64_t points) {
  const std::uint64_t cells = points - 2;
  std::string coords(points * 12, '\0'), conn, offsets, types(cells, '\5');
  for (std::uint64_t c = 0; c < cells; ++c) {
    conn += le64(c) + le64(c + 1) + le64(c + 2);
    offsets += le64(3 * (c + 1));
  }
  std::string data;
  std::vector<std::uint64_t> at;
  for (const std::string* array : {&coords, &conn, &offsets, &types}) {
    at.push_back(data.size());
    data += le64(array->size()) + *array;
  }
  const auto appended = [&](const std::string& type, const std::string& name, std::size_t k) {
    return "<DataArray type=\"" + type + "\"" + name + " format=\"appended\" offset=\"" + std::to_string(at[k]) + "\"/>";
  };
  return xml_head("") + "<Piece NumberOfPoints=\"" + std::to_string(points) + "\" NumberOfCells=\"" +
         std::to_string(cells) + "\">\n<Points>" + appended("Float32", " NumberOfComponents=\"3\"", 0) +
         "</Points>\n<Cells>" + appended("Int64", " Name=\"connectivity\"", 1) +
         appended("Int64", " Name=\"offsets\"", 2) + appended("UInt8", " Name=\"types\"", 3) +
         "</Cells>\n</Piece></UnstructuredGrid>\n<AppendedData encoding=\"raw\">_" + data +
         "\n</AppendedData></VTKFile>\n";
}

void write_text(const fs::path& path, const std::string& text) {
  testsupport::write_bytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Files of 1 to 4 MB whose blocks hold 1 GiB of points and no cell, alone and as pieces: nothing
// of them is kept, so the load decodes none of the points.
TEST(LoadMemory, AFileThatKeepsNothingDecodesNothing) {
  constexpr std::uint64_t kPoints = (std::uint64_t{1} << 30) / 12;
  struct Case {
    const char* name;
    std::uint64_t block;
    const char* compressor;
  };
  const Case cases[] = {{"zlib_32k.vtu", 32 << 10, "ZLib"}, {"zlib_1m.vtu", 1 << 20, "ZLib"}, {"lz4_1m.vtu", 1 << 20, "LZ4"}};
  const testsupport::TempDir tmp;
  std::vector<std::string> names;
  for (const Case& c : cases) {
    write_text(tmp.path() / c.name, points_only_grid(kPoints, c.block, c.compressor));
    ASSERT_LT(fs::file_size(tmp.path() / c.name), std::uintmax_t{5} << 20);
    names.push_back(c.name);
  }
  // Each file alone, and all of them as the pieces of a parallel file.
  write_text(tmp.path() / "all.pvtu", testsupport::parallel_grid_doc(names));
  names.push_back("all.pvtu");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto loaded = run_within_limit({"info", (tmp.path() / name).string()});
    EXPECT_EQ(loaded.status, 0) << loaded.err;
    const std::uint64_t points = name == "all.pvtu" ? 3 * kPoints : kPoints;
    EXPECT_EQ(loaded.err, "WARNING: The data set's " + std::to_string(points) +
                              " points and 0 cells make no mesh: nothing of it is loaded\n");
    EXPECT_TRUE(loaded.out.starts_with("points 0\nprimitives 0\n")) << loaded.out;
  }
}

// A parallel file that names one piece file of 4.5 MB 16,000 times: the piece's first opening
// decodes on its own budget, the openings after it share one allowance, and the load fails
// once that is spent instead of holding 16,000 copies.
TEST(LoadMemory, APieceNamedAgainAddsNoBudget) {
  const testsupport::TempDir tmp;
  write_text(tmp.path() / "strip.vtu", triangle_strip_grid(100'000));
  write_text(tmp.path() / "again.pvtu", testsupport::parallel_grid_doc(std::vector<std::string>(16'000, "strip.vtu")));
  const auto loaded = run_within_limit({"info", (tmp.path() / "again.pvtu").string()});
  EXPECT_EQ(loaded.status, 1) << loaded.err;
  EXPECT_EQ(loaded.out, "");
  EXPECT_NE(loaded.err.find("A Vtk IO error occurred: Failed to load piece data\n"), std::string::npos) << loaded.err;
  // A few times over, it loads.
  write_text(tmp.path() / "twice.pvtu", testsupport::parallel_grid_doc({"strip.vtu", "./strip.vtu"}));
  const auto twice = run_within_limit({"info", (tmp.path() / "twice.pvtu").string()});
  EXPECT_EQ(twice.status, 0) << twice.err;
  EXPECT_TRUE(twice.out.starts_with("points 200000\nprimitives 199996: polygon 199996\n")) << twice.out;
}

// A point cloud of one vertex cell whose piece declares 2^32 - 1 points and holds one: the load
// fails on the points' size before anything is sized by the count they declare.
TEST(LoadMemory, ADeclaredPointCountSizesNothing) {
  const testsupport::TempDir tmp;
  write_text(tmp.path() / "cloud.vtu",
             xml_head("") + "<Piece NumberOfPoints=\"4294967295\" NumberOfCells=\"1\">\n<Points><DataArray "
             "type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">0 0 0</DataArray></Points>\n<Cells>"
             "<DataArray type=\"Int64\" Name=\"connectivity\" format=\"ascii\">0</DataArray><DataArray type=\"Int64\" "
             "Name=\"offsets\" format=\"ascii\">1</DataArray><DataArray type=\"UInt8\" Name=\"types\" "
             "format=\"ascii\">1</DataArray></Cells>\n</Piece></UnstructuredGrid></VTKFile>\n");
  const auto loaded = run_within_limit({"info", (tmp.path() / "cloud.vtu").string()}, 256);
  EXPECT_EQ(loaded.status, 1) << loaded.err;
  EXPECT_NE(loaded.err.find("DataArraySizeMismatch { name: \"\", expected: 12884901885, actual: 3 }"),
            std::string::npos)
      << loaded.err;
}

}  // namespace
}  // namespace vtkhost::test
