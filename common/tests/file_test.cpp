#include "common/src/file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::atomic<int> g_umask_calls{0};

}  // namespace

// Every call of umask() in this program is counted: the mask is process-wide, so setting it
// even for a moment changes the mode of files other threads create meanwhile.
extern "C" mode_t umask(mode_t mask) noexcept {
  ++g_umask_calls;
  return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace common {
namespace {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("skelda_file_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    old_mask_ = static_cast<mode_t>(::syscall(SYS_umask, 027));
  }
  void TearDown() override {
    ::syscall(SYS_umask, old_mask_);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  mode_t old_mask_ = 0;
};

mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST_F(FileTest, WriteLeavesTheUmaskAlone) {
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  const fs::path target = dir_ / "a.bin";
  g_umask_calls = 0;
  ASSERT_TRUE(write_file(target.string(), bytes).ok());
  EXPECT_EQ(g_umask_calls.load(), 0);
  EXPECT_EQ(mode_of(target), 0640u);  // 0666 less the umask 027
  EXPECT_EQ(read_file(target.string()).value(), bytes);

  // Replacing a file gives the new one the same ordinary mode, and leaves no temporary file.
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  ASSERT_TRUE(write_file(target.string(), std::vector<std::uint8_t>{4}).ok());
  EXPECT_EQ(g_umask_calls.load(), 0);
  EXPECT_EQ(mode_of(target), 0640u);
  EXPECT_EQ(read_file(target.string()).value(), std::vector<std::uint8_t>{4});
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1u);
}

// The temporary file's name is short: a target name at the system's limit (255 bytes) is
// written too.
TEST_F(FileTest, WriteTakesANameAtTheSystemsLimit) {
  const fs::path target = dir_ / (std::string(251, 'n') + ".bin");
  ASSERT_TRUE(write_file(target.string(), std::vector<std::uint8_t>{7}).ok());
  EXPECT_EQ(read_file(target.string()).value(), std::vector<std::uint8_t>{7});
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1u);
}

TEST_F(FileTest, WriteFailureLeavesNothing) {
  const fs::path missing = dir_ / "no_such_dir" / "a.bin";
  const auto r = write_file(missing.string(), std::vector<std::uint8_t>{1});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, IoErrorKind::NotFound);
  EXPECT_FALSE(fs::exists(missing));
}

// A regular file opens for blocking reads; anything else is refused with one error, a FIFO
// without waiting for a writer (one is held open here, so that a blocking open would not wait).
TEST_F(FileTest, OnlyRegularFilesOpen) {
  const fs::path file = dir_ / "a.bin";
  ASSERT_TRUE(write_file(file.string(), std::vector<std::uint8_t>{1, 2, 3}).ok());
  const auto opened = open_regular_file(file.string());
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(opened.value().size, 3u);
  EXPECT_EQ(::fcntl(opened.value().fd.get(), F_GETFL) & O_NONBLOCK, 0);

  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const FileDescriptor writer(::open(fifo.c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_GE(writer.get(), 0);
  for (const fs::path& path : {fifo, dir_}) {
    SCOPED_TRACE(path.string());
    const auto refused = open_regular_file(path.string());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), IoError::custom(IoErrorKind::InvalidInput, "not a regular file: " + path.string()));
  }
  EXPECT_EQ(open_regular_file((dir_ / "missing").string()).error().kind, IoErrorKind::NotFound);
}

}  // namespace
}  // namespace common
