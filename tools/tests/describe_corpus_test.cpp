// vtkmodel describe over the reference corpus: the description of every file the readers take
// matches the reference library's reading (parallel files with their pieces appended), and so
// does that of files whose arrays span many compressed blocks, written by the reference
// library itself. Also parallel files written as one legacy file, their pieces appended,
// read the same in the reference library.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "testsupport/src/support.hpp"
#include "tools/describe.hpp"
#include "tools/describe_parallel.hpp"
#include "vtk/src/legacy/read/reader.hpp"
#include "vtk/src/load/import.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/save/export.hpp"

namespace skelda {
namespace {

namespace fs = std::filesystem;

const std::string kLzmaRefused = "XML error: Validation error: MissingCompressionLibrary(LZMA)";

bool is_xml(const std::string& name) { return std::regex_search(name, std::regex(R"(\.p?vt[up]$)")); }

fs::path expected_of(const std::string& name) { return testsupport::corpus_dir() / "expected" / (name + ".json"); }

void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string param_name(const ::testing::TestParamInfo<std::string>& info) { return testsupport::test_name_of(info.param); }

// The description of the model of `file` as `vtkmodel describe` prints it, written to `json`.
void describe_into(const fs::path& file, const fs::path& json) {
  auto model = vtkmodel::read_for_describe(file.string());
  ASSERT_TRUE(model.ok()) << model.error().to_string();
  std::ostringstream out;
  ASSERT_TRUE(vtkmodel::describe(model->vtk, model->format, out).ok());
  write_text(json, out.str());
}

// ---- describing ---------------------------------------------------------------------------

TEST(LegacyCorpus, DescriptionsMatchTheReference) {
  REQUIRE_REFERENCE_PYTHON();
  const testsupport::TempDir tmp;
  const auto files = testsupport::corpus_files(testsupport::kClassicLegacyCorpus);
  ASSERT_EQ(files.size(), 31u);
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    const auto bytes = testsupport::read_bytes(file);
    auto parsed = parser::parse_legacy(bytes);
    ASSERT_TRUE(parsed.is_done());
    std::ostringstream json;
    const auto described = vtkmodel::describe(parsed.done().value, vtkmodel::SourceFormat::Legacy, json);
    ASSERT_TRUE(described.ok()) << described.error().to_string();
    const fs::path actual = tmp.path() / (name + ".json");
    write_text(actual, json.str());
    const auto report = testsupport::compare_descriptions(actual, expected_of(name));
    EXPECT_EQ(report.status, 0) << report.out << report.err;
  }
}

class CorpusDescribe : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusDescribe, MatchesTheReference) {
  REQUIRE_REFERENCE_PYTHON();
  const std::string name = GetParam();
  const fs::path file = testsupport::corpus_dir() / name;
  if (name.find("_lzma_") != std::string::npos) {
    auto model = vtkmodel::read_for_describe(file.string());
    ASSERT_FALSE(model.ok());
    EXPECT_EQ(model.error().to_string(), kLzmaRefused);
    return;
  }
  const testsupport::TempDir tmp;
  describe_into(file, tmp.path() / "actual.json");
  std::vector<std::string> options;
  if (is_xml(name)) options = {"--skip", "field_data"};
  const auto report = testsupport::compare_descriptions(tmp.path() / "actual.json", expected_of(name), options);
  EXPECT_EQ(report.status, 0) << report.out << report.err;
}

// Every file the readers take, and the XML files they refuse for LZMA-compressed data.
std::vector<std::string> described_files() {
  std::vector<std::string> out = testsupport::corpus_names(testsupport::kReadableCorpus);
  for (std::string& name : testsupport::corpus_names(R"(.*_lzma_.*\.vt[up])")) out.push_back(std::move(name));
  std::sort(out.begin(), out.end());
  return out;
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusDescribe, ::testing::ValuesIn(described_files()), param_name);

TEST(CorpusDescribe, CoversTheCorpus) {
  const auto files = described_files();
  EXPECT_EQ(std::count_if(files.begin(), files.end(), is_xml), 144);
  EXPECT_EQ(files.size(), 175u);
}

// ---- parallel files as one legacy file ----------------------------------------------------

class ParallelAsLegacy : public ::testing::TestWithParam<std::string> {};

TEST_P(ParallelAsLegacy, ReadsTheSameInTheReference) {
  REQUIRE_REFERENCE_VTK();
  const std::string name = GetParam();
  const testsupport::TempDir tmp;
  auto read = import_file(testsupport::corpus_dir() / name);
  ASSERT_TRUE(read.ok()) << read.error().to_string();
  auto joined = vtkmodel::append_pieces(std::move(read).value());
  ASSERT_TRUE(joined.ok()) << joined.error().to_string();
  const fs::path written = tmp.path() / (fs::path(name).stem().string() + ".vtk");
  const auto exported = export_file(std::move(joined).value(), written);
  ASSERT_TRUE(exported.ok()) << exported.error().to_string();

  // Across formats the reference library names types and gives roles its own way.
  EXPECT_EQ(testsupport::cross_format_mismatch(written, expected_of(name), tmp.path(),
                                               {"--strip", "vtk_type", "--strip", "roles"}, {"--skip", "field_data"}),
            "");
}

INSTANTIATE_TEST_SUITE_P(Files, ParallelAsLegacy, ::testing::ValuesIn(testsupport::corpus_names(R"(.*\.pvt[up])")),
                         param_name);

// ---- many compressed blocks ---------------------------------------------------------------

// Every data mode, compressor, header type and byte order the reference library writes
// compressed arrays in (tools/tests/make_blocks.py).
std::vector<std::string> block_files() {
  std::vector<std::string> out;
  for (const char* mode : {"binary", "appended_raw", "appended_b64"}) {
    for (const char* compressor : {"zlib", "lz4"}) {
      for (const char* header : {"32", "64"}) {
        for (const char* order : {"le", "be"}) {
          out.push_back(std::string("blocks_") + mode + "_" + compressor + "_h" + header + "_" + order + ".vtu");
        }
      }
    }
  }
  return out;
}

class ReferenceBlocks : public ::testing::TestWithParam<std::string> {};

// Arrays of many blocks, written by the reference library, read as the reference library
// reads them.
TEST_P(ReferenceBlocks, DecodeAsTheReferenceReadsThem) {
  REQUIRE_REFERENCE_VTK();
  const testsupport::TempDir tmp;
  const fs::path file = tmp.path() / GetParam();
  const auto made = testsupport::run_command({testsupport::reference_python(),
                                              (testsupport::source_dir() / "tools" / "tests" / "make_blocks.py").string(),
                                              tmp.path().string(), GetParam()});
  ASSERT_EQ(made.status, 0) << made.err;
  describe_into(file, tmp.path() / "actual.json");
  const auto reference = testsupport::reference_describe(file);
  ASSERT_EQ(reference.status, 0) << reference.err;
  write_text(tmp.path() / "expected.json", reference.out);
  const auto report = testsupport::compare_descriptions(tmp.path() / "actual.json", tmp.path() / "expected.json");
  EXPECT_EQ(report.status, 0) << report.out << report.err;
}

INSTANTIATE_TEST_SUITE_P(Files, ReferenceBlocks, ::testing::ValuesIn(block_files()), param_name);

TEST(ReferenceBlocks, CoverEveryCompressedEncoding) { EXPECT_EQ(block_files().size(), 24u); }

}  // namespace
}  // namespace skelda
