// The legacy corpus: what the describe command makes of every legacy file, compared with the
// reference library's reading, and files written back read by the reference library.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "describe.hpp"
#include "skelda/parser/legacy.hpp"
#include "skelda/writer/legacy.hpp"
#include "testsupport/support.hpp"

namespace skelda {
namespace {

namespace fs = std::filesystem;

enum class Expect {
  Match,    // reads, and the description matches the reference's
  Refused,  // fails with a parse error
};

// Classic files must match, and so do the 5.1 structured files, which have no cells. Files
// with data-set field data, the OFFSETS/CONNECTIVITY cell layout or type names outside the
// eleven ("_native": signed_char, vtktypeint64) are refused.
Expect expectation(const std::string& name) {
  if (std::regex_search(name, std::regex("_v42_(ascii|binary)\\.vtk$"))) return Expect::Match;
  if (std::regex_search(name, std::regex("^(spoints|sgrid|rgrid)_legacy_v51_"))) return Expect::Match;
  return Expect::Refused;
}

parser::ParseResult<Vtk> parse_file(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  bytes = testsupport::read_bytes(path);
  return parser::parse_legacy(bytes);
}

std::string describe_text(const Vtk& vtk) {
  std::ostringstream out;
  auto r = vtkmodel::describe(vtk, vtkmodel::SourceFormat::Legacy, out);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().to_string());
  return out.str();
}

fs::path expected_of(const fs::path& file) { return file.parent_path() / "expected" / (file.filename().string() + ".json"); }

testsupport::CommandResult compare(const fs::path& actual, const fs::path& expected) {
  return testsupport::run_command({"/usr/bin/python3", (*testsupport::shared_dir() / "vtkref" / "compare_describe.py").string(),
                                   "--problems", actual.string(), expected.string()});
}

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(LegacyCorpus, DescriptionsMatchTheReference) {
  SKIP_WITHOUT_SHARED();
  const testsupport::TempDir tmp;
  const auto files = testsupport::corpus_files(".*\\.vtk");
  ASSERT_GE(files.size(), 59u);
  std::size_t matched = 0;
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes;
    auto parsed = parse_file(file, bytes);
    const Expect expect = expectation(name);
    if (expect == Expect::Refused) {
      ASSERT_TRUE(parsed.is_error());
      EXPECT_EQ(parser::to_vtk_error(parsed.failure()).to_string(), "Parse error: NoAlternative");
      continue;
    }
    ASSERT_TRUE(parsed.is_done());
    const fs::path actual = tmp.path() / (name + ".json");
    write_text(actual, describe_text(parsed.done().value));
    const auto report = compare(actual, expected_of(file));
    EXPECT_EQ(report.status, 0) << report.out << report.err;
    ++matched;
  }
  EXPECT_EQ(matched, 31u);
}

// Classic files written back by the writer: the reference library reads the same points,
// cells and arrays as from the original (bit arrays come back as unsigned chars, a wider type
// the comparison accepts).
TEST(LegacyCorpus, WrittenFilesReadTheSameInTheReference) {
  SKIP_WITHOUT_REFERENCE_VTK();
  const testsupport::TempDir tmp;
  const auto files = testsupport::corpus_files(".*_v42_(ascii|binary)\\.vtk");
  ASSERT_EQ(files.size(), 25u);
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes;
    auto parsed = parse_file(file, bytes);
    ASSERT_TRUE(parsed.is_done());
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(writer::write_legacy(out, std::move(parsed.done().value)).ok());
    const fs::path written = tmp.path() / name;
    testsupport::write_bytes(written, out);
    const auto described = testsupport::run_command(
        {"/usr/bin/python3", (*testsupport::shared_dir() / "vtkref" / "describe.py").string(), written.string()});
    ASSERT_EQ(described.status, 0) << described.out << described.err;
    const fs::path actual = tmp.path() / (name + ".json");
    write_text(actual, described.out);
    const auto report = compare(actual, expected_of(file));
    EXPECT_EQ(report.status, 0) << report.out << report.err;
  }
}

// Binary files, whose colours and lookup tables are bytes already, read back to the same model.
TEST(LegacyCorpus, BinaryFilesRoundTripThroughTheWriter) {
  for (const fs::path& file : testsupport::corpus_files(".*_v42_binary\\.vtk")) {
    SCOPED_TRACE(file.filename().string());
    std::vector<std::uint8_t> bytes;
    auto first = parse_file(file, bytes);
    ASSERT_TRUE(first.is_done());
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(writer::write_legacy(out, first.done().value).ok());
    auto second = parser::parse_legacy(out);
    ASSERT_TRUE(second.is_done());
    EXPECT_EQ(second.done().value, first.done().value);
  }
}

TEST(VtkModelCommand, DescribeAndErrors) {
  const std::string tool = VTKMODEL_PATH;
  const testsupport::TempDir tmp;
  const auto cube = testsupport::run_command({tool, "describe", (testsupport::source_dir() / "examples" / "cube.vtk").string()});
  EXPECT_EQ(cube.status, 0) << cube.err;
  EXPECT_EQ(cube.out.rfind("{\"dataset_type\":\"vtkUnstructuredGrid\",\"num_points\":8,", 0), 0u) << cube.out;
  EXPECT_EQ(cube.err, "");

  const fs::path refused = tmp.path() / "refused.vtk";
  write_text(refused, "# vtk DataFile Version 4.2\nt\nASCII\nDATASET IMAGE_DATA\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string kUsage =
      "usage: vtkmodel describe FILE\n       vtkmodel convert IN OUT\n       vtkmodel info FILE\n"
      "       vtkmodel mesh FILE\n       vtkmodel remesh IN OUT\n       vtkmodel help\n";
  const Case cases[] = {
      {{"describe", refused.string()}, 1, "Parse error: NoAlternative\n"},
      {{"describe", (tmp.path() / "missing.vtk").string()}, 1, "IO error: No such file or directory (os error 2)\n"},
      {{"describe", "model.txt"}, 1, "Unknown file extension: \"txt\"\n"},
      {{"describe", "model"}, 1, "Missing file extension\n"},
      {{"describe"}, 2, kUsage},
      {{"show", "model.vtk"}, 2, kUsage},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {tool};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto r = testsupport::run_command(argv);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace skelda
