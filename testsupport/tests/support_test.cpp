/*
 * Tests the test support library: child processes, corpus listings, temporary directories and the
 * gate for tests that need the reference library. The gate is tested from outside, by running a
 * separate probe program under chosen environment variables and reading its status and output,
 * since a skip or failure raised here would become this program's own result.
 */
#include "testsupport/src/support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

TEST(Support, RunCommandCapturesBothStreamsAndStatus) {
  // The child copies its input to one stream, writes to the other and exits with 3, so swapped
  // streams or a lost status would show.
  const auto r = testsupport::run_command({"sh", "-c", "cat; echo err >&2; exit 3"}, "hello");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "hello");
  EXPECT_EQ(r.err, "err\n");
  // A program that cannot be started gives -1, a value outside the 0 to 255 of a normal exit.
  EXPECT_EQ(testsupport::run_command({"/nonexistent/binary"}).status, -1);
}

TEST(Support, CorpusIsPresent) {
  EXPECT_FALSE(testsupport::corpus_files(R"(.*\.vtk)").empty());
  testsupport::TempDir dir;
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

TEST(Support, CorpusNamesAndTestNames) {
  const auto classic = testsupport::corpus_names(testsupport::kClassicLegacyCorpus);
  EXPECT_EQ(classic.size(), 31u);
  EXPECT_TRUE(std::is_sorted(classic.begin(), classic.end()));
  EXPECT_EQ(testsupport::corpus_names(testsupport::kReadableCorpus).size(), 151u);
  EXPECT_EQ(testsupport::test_name_of("poly_ascii-h32.le.vtp"), "poly_ascii_h32_le_vtp");
}

// A reference test that cannot run skips, saying why; with SKELDA_REQUIRE_REFERENCE=1 it fails.
TEST(Support, ReferenceTestsSkipOrFailWithoutTheReferenceLibrary) {
  const testsupport::TempDir tmp;
  // An interpreter that runs, but imports nothing.
  const std::filesystem::path no_vtk = tmp.path() / "python-without-vtk";
  // Called as -c with an empty program the script exits 0; with text to run it exits 1.
  std::ofstream(no_vtk) << "#!/bin/sh\n[ \"$2\" = \"\" ]\n";
  std::filesystem::permissions(no_vtk, std::filesystem::perms::owner_all);
  const std::string missing = (tmp.path() / "missing-python").string();
  struct Case {
    std::string python;
    bool required;
    int status;
    std::string says;
  };
  const std::string no_modules = "the reference interpreter " + no_vtk.string() +
                                 " cannot import vtk and numpy (scripts/install-deps installs python3-vtk9 and "
                                 "python3-numpy)";
  const Case cases[] = {
      {missing, false, 0, "the reference interpreter " + missing + " does not run; reference check skipped"},
      {missing, true, 1, "the reference interpreter " + missing + " does not run; SKELDA_REQUIRE_REFERENCE=1"},
      {no_vtk.string(), false, 0, no_modules + "; reference check skipped"},
      {no_vtk.string(), true, 1, no_modules + "; SKELDA_REQUIRE_REFERENCE=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.python + (c.required ? ", required" : ""));
    // env sets both variables for the probe alone, so no case affects the next.
    const auto r = testsupport::run_command({"env", "SKELDA_REFERENCE_PYTHON=" + c.python,
                                             std::string("SKELDA_REQUIRE_REFERENCE=") + (c.required ? "1" : "0"),
                                             REFERENCE_GATE_PROBE});
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // A skipped test exits with 0 as a passing one does, so the status alone would not prove the
    // skip.
    EXPECT_NE(r.out.find(c.required ? "[  FAILED  ] ReferenceGateProbe" : "[  SKIPPED ] ReferenceGateProbe"),
              std::string::npos)
        << r.out;
  }
}

}  // namespace
