#include "testsupport/support.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Support, RunCommandCapturesBothStreamsAndStatus) {
  const auto r = testsupport::run_command({"sh", "-c", "cat; echo err >&2; exit 3"}, "hello");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "hello");
  EXPECT_EQ(r.err, "err\n");
  EXPECT_EQ(testsupport::run_command({"/nonexistent/binary"}).status, -1);
}

TEST(Support, CorpusIsPresent) {
  EXPECT_FALSE(testsupport::corpus_files(R"(.*\.vtk)").empty());
  testsupport::TempDir dir;
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

}  // namespace
