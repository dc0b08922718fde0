// Every corpus file the readers take, loaded by vtkhost into the host's geometry and saved as
// ".vtk", ".vtu" and ".vtp": the reference library reads each saved file as the host road's
// round-trip rules say (tests/reference/roundtrip.py --via host). The files the readers refuse
// fail the load cleanly.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <tuple>

#include "run.hpp"
#include "testsupport/src/support.hpp"

namespace vtkhost::test {
namespace {

namespace fs = std::filesystem;

using Case = std::tuple<std::string, std::string>;  // corpus file, extension saved

class HostRoundTrip : public testing::TestWithParam<Case> {};

TEST_P(HostRoundTrip, ReferenceReadsWhatTheHostSaved) {
  REQUIRE_REFERENCE_VTK();
  const auto& [file, extension] = GetParam();
  const fs::path in = testsupport::corpus_dir() / file;
  const testsupport::TempDir tmp;
  const fs::path out = tmp.path() / (in.stem().string() + extension);
  const auto converted = run_vtkhost({"convert", in.string(), out.string()});
  ASSERT_EQ(converted.status, 0) << converted.err;
  const auto checked = testsupport::run_reference("roundtrip.py", {"--via", "host", in.string(), out.string()});
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostRoundTrip,
                         testing::Combine(testing::ValuesIn(testsupport::corpus_names(testsupport::kReadableCorpus)),
                                          testing::Values(".vtk", ".vtu", ".vtp")),
                         [](const testing::TestParamInfo<Case>& info) {
                           return testsupport::test_name_of(std::get<0>(info.param)) + "_as" +
                                  std::get<1>(info.param).substr(1);
                         });

// The corpus files outside kReadableCorpus.
std::vector<std::string> unreadable_corpus() {
  const std::regex readable(testsupport::kReadableCorpus);
  std::vector<std::string> out;
  for (const std::string& name : testsupport::corpus_names(R"(.*\.(vtk|vtu|vtp|pvtu|pvtp))")) {
    if (!std::regex_match(name, readable)) out.push_back(name);
  }
  return out;
}

class HostRefusal : public testing::TestWithParam<std::string> {};

TEST_P(HostRefusal, LoadFailsWithoutOutput) {
  const fs::path in = testsupport::corpus_dir() / GetParam();
  const testsupport::TempDir tmp;
  const fs::path out = tmp.path() / "out.vtu";
  const auto converted = run_vtkhost({"convert", in.string(), out.string()});
  EXPECT_EQ(converted.status, 1) << converted.err;
  EXPECT_TRUE(converted.err.ends_with("vtkhost: cannot load \"" + in.string() + "\"\n")) << converted.err;
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostRefusal, testing::ValuesIn(unreadable_corpus()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return testsupport::test_name_of(info.param);
                         });

}  // namespace
}  // namespace vtkhost::test
