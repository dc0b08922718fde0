// The legacy corpus: which files the reader takes, files written back read by the reference
// library as the originals, and binary files through the writer and back.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "testsupport/src/support.hpp"
#include "vtk/src/legacy/read/reader.hpp"
#include "vtk/src/legacy/write/writer.hpp"

namespace skelda {
namespace {

namespace fs = std::filesystem;

parser::ParseResult<Vtk> parse_file(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  bytes = testsupport::read_bytes(path);
  return parser::parse_legacy(bytes);
}

fs::path expected_of(const fs::path& file) { return file.parent_path() / "expected" / (file.filename().string() + ".json"); }

void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The files of the classic grammar read; those with data-set field data, the OFFSETS/
// CONNECTIVITY cell layout or type names outside the eleven ("_native": signed_char,
// vtktypeint64) are refused. The descriptions of the files read are compared with the
// reference library's in tools/tests.
TEST(LegacyCorpus, FilesOutsideTheClassicGrammarAreRefused) {
  const auto files = testsupport::corpus_files(".*\\.vtk");
  ASSERT_GE(files.size(), 59u);
  const std::regex classic(testsupport::kClassicLegacyCorpus);
  std::size_t read = 0;
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes;
    auto parsed = parse_file(file, bytes);
    if (std::regex_match(name, classic)) {
      EXPECT_TRUE(parsed.is_done());
      ++read;
    } else {
      ASSERT_TRUE(parsed.is_error());
      EXPECT_EQ(parser::to_vtk_error(parsed.failure()).to_string(), "Parse error: NoAlternative");
    }
  }
  EXPECT_EQ(read, 31u);
}

// Classic files written back by the writer: the reference library reads the same points,
// cells and arrays as from the original (bit arrays come back as unsigned chars, a wider type
// the comparison accepts).
class LegacyWriteBack : public ::testing::TestWithParam<std::string> {};

TEST_P(LegacyWriteBack, ReadsTheSameInTheReference) {
  REQUIRE_REFERENCE_VTK();
  const testsupport::TempDir tmp;
  const std::string name = GetParam();
  std::vector<std::uint8_t> bytes;
  auto parsed = parse_file(testsupport::corpus_dir() / name, bytes);
  ASSERT_TRUE(parsed.is_done());
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(writer::write_legacy(out, std::move(parsed.done().value)).ok());
  const fs::path written = tmp.path() / name;
  testsupport::write_bytes(written, out);
  const auto described = testsupport::reference_describe(written);
  ASSERT_EQ(described.status, 0) << described.out << described.err;
  const fs::path actual = tmp.path() / (name + ".json");
  write_text(actual, described.out);
  const auto report = testsupport::compare_descriptions(actual, expected_of(testsupport::corpus_dir() / name));
  EXPECT_EQ(report.status, 0) << report.out << report.err;
}

const char* const kVersion42Files = ".*_v42_(ascii|binary)\\.vtk";

INSTANTIATE_TEST_SUITE_P(Files, LegacyWriteBack, ::testing::ValuesIn(testsupport::corpus_names(kVersion42Files)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return testsupport::test_name_of(info.param); });

TEST(LegacyWriteBack, CoversTheVersion42Files) { EXPECT_EQ(testsupport::corpus_names(kVersion42Files).size(), 25u); }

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

}  // namespace
}  // namespace skelda
