// The reference corpus through the model: which files the readers take, and every file read
// written back (as XML and as a legacy file) reads the same in the reference library. The
// descriptions of the files read, and the parallel files written as legacy files (their pieces
// appended first), are compared with the reference library's in tools/tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "testsupport/src/support.hpp"
#include "vtk/src/load/import.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/save/export.hpp"

namespace skelda {
namespace {

namespace fs = std::filesystem;

const std::string kLzmaRefused = "XML error: Validation error: MissingCompressionLibrary(LZMA)";
const std::string kBitRefused = "XML error: Deserialization error: unknown variant `Bit`";

bool is_xml(const std::string& name) { return std::regex_search(name, std::regex(R"(\.p?vt[up]$)")); }
bool is_parallel(const std::string& name) { return std::regex_search(name, std::regex(R"(\.pvt[up]$)")); }

fs::path expected_of(const std::string& name) { return testsupport::corpus_dir() / "expected" / (name + ".json"); }

// The corpus files the readers take, and the refusals of the others: XML files with
// LZMA-compressed data or Bit arrays. (The legacy ones are in legacy_corpus_test.cpp.)
TEST(CorpusRead, CoversTheCorpus) {
  const auto files = testsupport::corpus_names(testsupport::kReadableCorpus);
  const auto count = [&](auto pred) { return std::count_if(files.begin(), files.end(), pred); };
  EXPECT_EQ(count(is_xml), 120);
  EXPECT_EQ(count(is_parallel), 4);
  EXPECT_EQ(files.size(), 151u);
  const auto lzma = testsupport::corpus_files(R"(.*_lzma_.*\.vt[up])");
  EXPECT_EQ(lzma.size(), 24u);
  for (const fs::path& p : lzma) {
    SCOPED_TRACE(p.filename().string());
    auto model = import_file(p);
    ASSERT_FALSE(model.ok());
    EXPECT_EQ(model.error().to_string(), kLzmaRefused);
  }
  for (const fs::path& p : testsupport::corpus_files(R"(ugrid_bits_.*\.vtu)")) {
    SCOPED_TRACE(p.filename().string());
    auto model = import_file(p);
    ASSERT_FALSE(model.ok());
    EXPECT_EQ(model.error().to_string().rfind(kBitRefused, 0), 0u) << model.error().to_string();
  }
}

// ---- writing back -------------------------------------------------------------------------

// The XML extension of a data set's kind.
std::string xml_extension(const model::DataSet& d) {
  constexpr const char* kExtensions[] = {"vti", "vts", "vtr", "vtu", "vtp", ""};
  return kExtensions[d.index()];
}

// The names of the field arrays of a model's point and cell data, which XML files do not hold.
std::vector<std::string> field_array_names(const Vtk& vtk) {
  std::vector<std::string> out;
  std::visit(
      [&](const auto& set) {
        if constexpr (requires { set.pieces; }) {
          for (const auto& piece : set.pieces) {
            const auto* in = std::get_if<2>(&piece);
            if (!in) continue;
            for (const auto* list : {&in->data->data.point, &in->data->data.cell}) {
              for (const model::Attribute& a : *list) {
                if (const auto* f = std::get_if<model::Field>(&a)) {
                  for (const FieldArray& array : f->data_array) out.push_back(array.name);
                }
              }
            }
          }
        }
      },
      static_cast<const model::DataSet::variant&>(vtk.data));
  return out;
}

class CorpusWriteBack : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusWriteBack, ReadsTheSameInTheReference) {
  REQUIRE_REFERENCE_VTK();
  const std::string name = GetParam();
  const testsupport::TempDir tmp;
  auto read = import_file(testsupport::corpus_dir() / name);
  ASSERT_TRUE(read.ok()) << read.error().to_string();
  const Vtk model = std::move(read).value();
  const bool legacy_source = !is_xml(name);
  const std::string stem = fs::path(name).stem().string();
  for (const std::string& ext : {xml_extension(model.data), std::string("vtk")}) {
    // A legacy file holds one piece: the pieces of a parallel file are appended first, in
    // tools/tests.
    if (ext.empty() || (ext == "vtk" && is_parallel(name))) continue;
    SCOPED_TRACE(ext);
    const fs::path written = tmp.path() / (stem + "." + ext);
    const auto exported = export_file(model, written);
    ASSERT_TRUE(exported.ok()) << exported.error().to_string();

    const bool cross_format = legacy_source != (ext == "vtk");
    // An XML file keeps the model's version, which for a legacy model is above the XML
    // readers' own.
    std::vector<std::string> filter = {"--allow-message", "is higher than this reader supports"};
    if (cross_format) filter.insert(filter.end(), {"--strip", "vtk_type", "--strip", "roles"});
    if (legacy_source && ext != "vtk") {
      for (const std::string& field : field_array_names(model)) filter.insert(filter.end(), {"--drop", field});
    }
    if (ext == "vti" && legacy_source) filter.insert(filter.end(), {"--dataset-type", "vtkImageData"});
    std::vector<std::string> options;
    if (ext != "vtk" || !legacy_source) options = {"--skip", "field_data"};
    EXPECT_EQ(testsupport::cross_format_mismatch(written, expected_of(name), tmp.path(), filter, options), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusWriteBack, ::testing::ValuesIn(testsupport::corpus_names(testsupport::kReadableCorpus)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return testsupport::test_name_of(info.param); });

}  // namespace
}  // namespace skelda
