// Damaged files through `vtkhost convert`: truncated at several points, with flipped bytes,
// with counts set to 0, 2^31, 2^32 and 2^64 - 1, and parallel files that name each other.
// Each conversion fails (status 1, no output file) or succeeds with a whole file the program
// loads again; none crashes, hangs or leaves part of a file behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "run.hpp"
#include "testsupport/src/support.hpp"

namespace vtkhost::test {
namespace {

namespace fs = std::filesystem;

enum class Damage { Truncate, Flip, Count, Parallel };

struct DamageCase {
  std::string name;
  std::string source;  // corpus file
  Damage damage;
  double at = 0;             // Truncate, Flip: where, as a fraction of the size
  std::string field;         // Count: the count's pattern, the number in its first group
  std::string value;         // Count: the number written instead
  std::vector<std::pair<std::string, std::string>> files;  // Parallel: name, content
};

// Files of each reader and encoding: legacy ASCII and binary, XML inline binary, appended raw
// and compressed, Base64 appended, and a parallel file with its pieces.
const char* const kSources[] = {"ugrid_legacy_v42_ascii.vtk",          "poly_legacy_v42_binary.vtk",
                                "ugrid_binary_none_h64_le.vtu",        "poly_appended_raw_lz4_h32_be.vtp",
                                "ugrid_appended_b64_zlib_h32_le.vtu",  "par_ugrid_3p.pvtu"};

const char* const kCounts[] = {"0", "2147483648", "4294967296", "18446744073709551615"};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

std::string pvtu(const std::string& piece) {
  return "<VTKFile type=\"PUnstructuredGrid\" version=\"0.1\" byte_order=\"LittleEndian\" header_type=\"UInt64\">"
         "<PUnstructuredGrid GhostLevel=\"0\"><PPoints><PDataArray type=\"Float32\" Name=\"Points\" "
         "NumberOfComponents=\"3\"/></PPoints><Piece Source=\"" +
         piece + "\"/></PUnstructuredGrid></VTKFile>\n";
}

std::vector<DamageCase> damage_cases() {
  std::vector<DamageCase> cases;
  for (const std::string source : kSources) {
    const std::string stem = testsupport::test_name_of(fs::path(source).stem().string());
    for (const double at : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 0.999}) {
      cases.push_back({stem + "_truncated_" + std::to_string(int(at * 1000)), source, Damage::Truncate, at, "", "", {}});
    }
    for (const double at : {0.02, 0.2, 0.4, 0.6, 0.8, 0.98}) {
      cases.push_back({stem + "_flipped_" + std::to_string(int(at * 1000)), source, Damage::Flip, at, "", "", {}});
    }
    const bool legacy = source.ends_with(".vtk");
    const std::vector<std::pair<std::string, std::string>> fields =
        legacy ? std::vector<std::pair<std::string, std::string>>{{"points", R"(POINTS (\d+))"},
                                                                   {"cells", R"((?:CELLS|POLYGONS) (\d+))"},
                                                                   {"cell_size", R"((?:CELLS|POLYGONS) \d+ (\d+))"},
                                                                   {"point_data", R"(POINT_DATA (\d+))"}}
               : std::vector<std::pair<std::string, std::string>>{{"points", R"(NumberOfPoints="(\d+)\")"},
                                                                   {"cells", R"(NumberOf(?:Cells|Polys)="(\d+)\")"},
                                                                   {"components", R"(NumberOfComponents="(\d+)\")"}};
    if (source.ends_with(".pvtu")) continue;  // its counts are in its pieces
    for (const auto& [what, pattern] : fields) {
      for (const std::string value : kCounts) {
        cases.push_back({stem + "_" + what + "_" + value, source, Damage::Count, 0, pattern, value, {}});
      }
    }
  }
  cases.push_back({"pvtu_naming_itself", "", Damage::Parallel, 0, "", "", {{"a.pvtu", pvtu("a.pvtu")}}});
  cases.push_back({"pvtu_pair_naming_each_other", "", Damage::Parallel, 0, "", "",
                   {{"a.pvtu", pvtu("b.pvtu")}, {"b.pvtu", pvtu("a.pvtu")}}});
  cases.push_back({"pvtu_naming_a_missing_piece", "", Damage::Parallel, 0, "", "", {{"a.pvtu", pvtu("missing.vtu")}}});
  cases.push_back({"pvtu_naming_a_folder", "", Damage::Parallel, 0, "", "", {{"a.pvtu", pvtu(".")}}});
  return cases;
}

std::string text_of(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::vector<std::uint8_t> bytes_of(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// The damaged file in `dir`, with the pieces a parallel source names beside it; its path.
fs::path write_damaged(const DamageCase& c, const fs::path& dir) {
  if (c.damage == Damage::Parallel) {
    for (const auto& [name, content] : c.files) testsupport::write_bytes(dir / name, bytes_of(content));
    return dir / c.files.front().first;
  }
  const fs::path source = testsupport::corpus_dir() / c.source;
  std::vector<std::uint8_t> bytes = testsupport::read_bytes(source);
  const auto position = [&] { return std::min(bytes.size() - 1, static_cast<std::size_t>(c.at * double(bytes.size()))); };
  switch (c.damage) {
    case Damage::Truncate: bytes.resize(static_cast<std::size_t>(c.at * double(bytes.size()))); break;
    case Damage::Flip: bytes[position()] ^= 0xFF; break;
    case Damage::Count: {
      std::string text = text_of(bytes);
      std::smatch match;
      EXPECT_TRUE(std::regex_search(text, match, std::regex(c.field))) << c.field;
      if (!match.empty()) text.replace(std::size_t(match.position(1)), std::size_t(match.length(1)), c.value);
      bytes = bytes_of(text);
      break;
    }
    case Damage::Parallel: break;
  }
  if (c.source.ends_with(".pvtu")) {
    for (const auto& piece : testsupport::corpus_files(fs::path(c.source).stem().string() + R"(_\d+\.vtu)")) {
      fs::copy_file(piece, dir / piece.filename());
    }
  }
  const fs::path damaged = dir / ("damaged" + source.extension().string());
  testsupport::write_bytes(damaged, bytes);
  return damaged;
}

class Damaged : public testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, ConvertFailsOrSucceedsCleanly) {
  const DamageCase& c = GetParam();
  const testsupport::TempDir in_dir, out_dir;
  const fs::path in = write_damaged(c, in_dir.path());
  for (const std::string extension : {".vtk", ".vtu", ".vtp"}) {
    SCOPED_TRACE(extension);
    const fs::path out = out_dir.path() / ("out" + extension);
    const auto converted = run_vtkhost({"convert", in.string(), out.string()}, 60);
    ASSERT_TRUE(converted.status == 0 || converted.status == 1) << converted.status << "\n" << converted.err;
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(out_dir.path())) left.push_back(entry.path());
    if (converted.status == 1) {
      EXPECT_TRUE(left.empty()) << left.front();
      EXPECT_TRUE(converted.err.ends_with("\n")) << converted.err;
      continue;
    }
    ASSERT_EQ(left, std::vector<fs::path>{out});
    const auto reloaded = run_vtkhost({"info", out.string()}, 60);
    EXPECT_EQ(reloaded.status, 0) << reloaded.err;
    fs::remove(out);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Damaged, testing::ValuesIn(damage_cases()),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vtkhost::test
