// The reference corpus through the model: every file the readers support is described as the
// reference library reads it, and every such file written back (as XML and as a legacy file)
// reads the same in the reference library. Also files whose arrays span many compressed
// blocks, written by the reference library itself, and the vtkmodel commands.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "describe.hpp"
#include "describe_parallel.hpp"
#include "skelda/model/vtk.hpp"
#include "testsupport/support.hpp"

namespace skelda {
namespace {

namespace fs = std::filesystem;

const std::string kLzmaRefused = "XML error: Validation error: MissingCompressionLibrary(LZMA)";
const std::string kBitRefused = "XML error: Deserialization error: unknown variant `Bit`";

bool is_xml(const std::string& name) { return std::regex_search(name, std::regex(R"(\.p?vt[up]$)")); }
bool is_parallel(const std::string& name) { return std::regex_search(name, std::regex(R"(\.pvt[up]$)")); }
bool is_lzma(const std::string& name) { return name.find("_lzma_") != std::string::npos; }
bool is_bits(const std::string& name) { return name.starts_with("ugrid_bits_") && is_xml(name); }
// The legacy files of the classic grammar, which the legacy reader reads whole.
bool is_classic_legacy(const std::string& name) {
  return std::regex_search(name, std::regex(R"(_v42_(ascii|binary)\.vtk$)")) ||
         std::regex_search(name, std::regex(R"(^(spoints|sgrid|rgrid)_legacy_v51_)"));
}

// Every corpus file this suite reads.
std::vector<std::string> supported_files() {
  std::vector<std::string> out;
  for (const fs::path& p : testsupport::corpus_files(R"(.*\.(vtk|vtu|vtp|pvtu|pvtp))")) {
    const std::string name = p.filename().string();
    if ((is_xml(name) && !is_bits(name)) || is_classic_legacy(name)) out.push_back(name);
  }
  return out;
}

fs::path expected_of(const std::string& name) { return testsupport::corpus_dir() / "expected" / (name + ".json"); }
fs::path vtkref(const char* script) { return *testsupport::shared_dir() / "vtkref" / script; }

void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

testsupport::CommandResult compare(const fs::path& actual, const fs::path& expected, bool skip_field_data) {
  std::vector<std::string> argv = {"/usr/bin/python3", vtkref("compare_describe.py").string(), "--problems"};
  if (skip_field_data) argv.insert(argv.end(), {"--skip", "field_data"});
  argv.insert(argv.end(), {actual.string(), expected.string()});
  return testsupport::run_command(argv);
}

std::string param_name(const ::testing::TestParamInfo<std::string>& info) {
  return std::regex_replace(info.param, std::regex("[^A-Za-z0-9]"), "_");
}

// ---- describing ---------------------------------------------------------------------------

class CorpusDescribe : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusDescribe, MatchesTheReference) {
  SKIP_WITHOUT_SHARED();
  const std::string name = GetParam();
  auto model = vtkmodel::read_for_describe((testsupport::corpus_dir() / name).string());
  if (is_lzma(name)) {
    ASSERT_FALSE(model.ok());
    EXPECT_EQ(model.error().to_string(), kLzmaRefused);
    return;
  }
  ASSERT_TRUE(model.ok()) << model.error().to_string();
  std::ostringstream json;
  ASSERT_TRUE(vtkmodel::describe(model->vtk, model->format, json).ok());
  const testsupport::TempDir tmp;
  write_text(tmp.path() / "actual.json", json.str());
  const auto report = compare(tmp.path() / "actual.json", expected_of(name), is_xml(name));
  EXPECT_EQ(report.status, 0) << report.out << report.err;
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusDescribe, ::testing::ValuesIn(supported_files()), param_name);

TEST(CorpusDescribe, CoversTheCorpus) {
  const auto files = supported_files();
  const auto count = [&](auto pred) { return std::count_if(files.begin(), files.end(), pred); };
  EXPECT_EQ(count(is_xml), 144);
  EXPECT_EQ(count(is_lzma), 24);
  EXPECT_EQ(count(is_parallel), 4);
  EXPECT_EQ(count(is_classic_legacy), 31);
  for (const fs::path& p : testsupport::corpus_files(R"(ugrid_bits_.*\.vtu)")) {
    SCOPED_TRACE(p.filename().string());
    auto model = Vtk::import_file(p);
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
  SKIP_WITHOUT_REFERENCE_VTK();
  const std::string name = GetParam();
  const testsupport::TempDir tmp;
  auto read = Vtk::import_file(testsupport::corpus_dir() / name);
  ASSERT_TRUE(read.ok()) << read.error().to_string();
  const Vtk model = std::move(read).value();
  const bool legacy_source = !is_xml(name);
  const std::string stem = fs::path(name).stem().string();
  for (const std::string& ext : {xml_extension(model.data), std::string("vtk")}) {
    if (ext.empty()) continue;
    SCOPED_TRACE(ext);
    Vtk copy = model;
    if (ext == "vtk" && is_parallel(name)) {
      // A legacy file holds one piece: the pieces are appended first.
      auto joined = vtkmodel::append_pieces(std::move(copy));
      ASSERT_TRUE(joined.ok()) << joined.error().to_string();
      copy = std::move(joined).value();
    }
    const fs::path written = tmp.path() / (stem + "." + ext);
    const auto exported = Vtk::export_file(std::move(copy), written);
    ASSERT_TRUE(exported.ok()) << exported.error().to_string();

    const auto described = testsupport::run_command({"/usr/bin/python3", vtkref("describe.py").string(), written.string()});
    ASSERT_LE(described.status, 1) << described.out << described.err;
    write_text(tmp.path() / "reference.json", described.out);

    const bool cross_format = legacy_source != (ext == "vtk");
    std::vector<std::string> filter = {"/usr/bin/python3",
                                       (testsupport::source_dir() / "vtk" / "tests" / "xml_convert_filter.py").string(),
                                       expected_of(name).string(),
                                       (tmp.path() / "expected.json").string(),
                                       (tmp.path() / "reference.json").string(),
                                       (tmp.path() / "actual.json").string(),
                                       // An XML file keeps the model's version, which for a legacy model is
                                       // above the XML readers' own.
                                       "--allow-message",
                                       "is higher than this reader supports"};
    if (cross_format) filter.insert(filter.end(), {"--strip", "vtk_type", "--strip", "roles"});
    if (legacy_source && ext != "vtk") {
      for (const std::string& field : field_array_names(model)) filter.insert(filter.end(), {"--drop", field});
    }
    if (ext == "vti" && legacy_source) filter.insert(filter.end(), {"--dataset-type", "vtkImageData"});
    const auto filtered = testsupport::run_command(filter);
    ASSERT_EQ(filtered.status, 0) << filtered.err;
    const auto report = compare(tmp.path() / "actual.json", tmp.path() / "expected.json", ext != "vtk" || !legacy_source);
    EXPECT_EQ(report.status, 0) << report.out << report.err;
  }
}

// The supported files but those refused on reading.
std::vector<std::string> readable_files() {
  std::vector<std::string> out = supported_files();
  std::erase_if(out, is_lzma);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusWriteBack, ::testing::ValuesIn(readable_files()), param_name);

// ---- many compressed blocks ---------------------------------------------------------------

// Arrays of many blocks, written by the reference library in every mode, compressor, header
// type and byte order, read as the reference library reads them.
TEST(ReferenceBlocks, ManyBlocksDecodeAsTheReferenceReadsThem) {
  SKIP_WITHOUT_REFERENCE_VTK();
  const testsupport::TempDir tmp;
  const auto made = testsupport::run_command(
      {"/usr/bin/python3", (testsupport::source_dir() / "vtk" / "tests" / "xml_convert_make_blocks.py").string(),
       tmp.path().string()});
  ASSERT_EQ(made.status, 0) << made.err;
  std::istringstream names(made.out);
  std::size_t files = 0;
  for (std::string name; std::getline(names, name); ++files) {
    SCOPED_TRACE(name);
    const fs::path file = tmp.path() / name;
    auto model = vtkmodel::read_for_describe(file.string());
    ASSERT_TRUE(model.ok()) << model.error().to_string();
    std::ostringstream json;
    ASSERT_TRUE(vtkmodel::describe(model->vtk, model->format, json).ok());
    write_text(tmp.path() / "actual.json", json.str());
    const auto reference = testsupport::run_command({"/usr/bin/python3", vtkref("describe.py").string(), file.string()});
    ASSERT_EQ(reference.status, 0) << reference.err;
    write_text(tmp.path() / "expected.json", reference.out);
    const auto report = compare(tmp.path() / "actual.json", tmp.path() / "expected.json", false);
    EXPECT_EQ(report.status, 0) << report.out << report.err;
  }
  EXPECT_EQ(files, 24u);
}

// ---- the commands -------------------------------------------------------------------------

testsupport::CommandResult vtkmodel_command(std::vector<std::string> args) {
  args.insert(args.begin(), VTKMODEL_PATH);
  return testsupport::run_command(args);
}

TEST(VtkModelCommands, ConvertAndInfo) {
  const testsupport::TempDir tmp;
  const std::string grid = (testsupport::corpus_dir() / "ugrid_appended_raw_zlib_h64_be.vtu").string();
  const std::string parallel = (testsupport::corpus_dir() / "par_ugrid_3p.pvtu").string();

  const auto converted = vtkmodel_command({"convert", grid, (tmp.path() / "out.vtk").string()});
  EXPECT_EQ(converted.status, 0) << converted.err;
  EXPECT_EQ(converted.out + converted.err, "");
  EXPECT_TRUE(fs::exists(tmp.path() / "out.vtk"));
  const auto again = vtkmodel_command({"describe", (tmp.path() / "out.vtk").string()});
  EXPECT_EQ(again.status, 0) << again.err;

  const auto info = vtkmodel_command({"info", parallel});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(info.out.rfind(R"({"dataset_type":"vtkUnstructuredGrid","num_points":17,"points_type":"Float32","num_cells":6,)"
                           R"("point_data":[{"name":"temperature","type":"Float32","components":1,"tuples":17},)",
                           0),
            0u)
      << info.out;
  EXPECT_EQ(info.out.find("values"), std::string::npos);

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string usage =
      "usage: vtkmodel describe FILE\n       vtkmodel convert IN OUT\n       vtkmodel info FILE\n"
      "       vtkmodel mesh FILE\n       vtkmodel remesh IN OUT\n       vtkmodel help\n";
  const Case cases[] = {
      {{"convert", (tmp.path() / "missing.vtk").string(), (tmp.path() / "x.vtu").string()}, 1,
       "IO error: No such file or directory (os error 2)\n"},
      {{"convert", grid, (tmp.path() / "x.pvtu").string()}, 1,
       "XML error: The extension of the VTK file doesn't match the type specified in the VTKFile tag\n"},
      {{"convert", grid, (tmp.path() / "x.txt").string()}, 1, "Unknown file extension: \"txt\"\n"},
      {{"info", (tmp.path() / "missing.vtu").string()}, 1,
       "XML error: I/O error: Os { code: 2, kind: NotFound, message: \"No such file or directory\" }\n"},
      {{"describe", (testsupport::corpus_dir() / "poly_binary_lzma_h32_le.vtp").string()}, 1, kLzmaRefused + "\n"},
      {{"convert", grid}, 2, usage},
      {{"info"}, 2, usage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.at(0));
    const auto r = vtkmodel_command(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(tmp.path() / "x.vtu"));
  EXPECT_FALSE(fs::exists(tmp.path() / "x.pvtu"));
}

}  // namespace
}  // namespace skelda
