// A save that SIGINT or SIGTERM stops leaves nothing beside its output: vtkhost removes the
// temporary file before the signal ends it.
//
// The child is held in the middle of its save without a clock: its standard error is a pipe
// filled beforehand, so the save's first warning line blocks it once the temporary file
// exists. Every wait is bounded by killing the child.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "run.hpp"
#include "testsupport/src/support.hpp"

extern char** environ;

namespace vtkhost::test {
namespace {

namespace fs = std::filesystem;

// How long a child may take to reach a point before it is killed and the test fails.
constexpr auto kBound = std::chrono::seconds(60);

// A pipe whose write end is full: a blocking write to it waits until the read end is read.
struct FullPipe {
  int read = -1, write = -1;
  FullPipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    read = fds[0];
    write = fds[1];
    const int flags = ::fcntl(write, F_GETFL);
    ::fcntl(write, F_SETFL, flags | O_NONBLOCK);
    const std::vector<char> block(4096, 'x');
    while (::write(write, block.data(), block.size()) > 0) {
    }
    ::fcntl(write, F_SETFL, flags);
  }
  FullPipe(const FullPipe&) = delete;
  FullPipe& operator=(const FullPipe&) = delete;
  ~FullPipe() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
  }
};

// Runs vtkhost with `args`, its standard error `err`, its other streams /dev/null.
pid_t spawn_vtkhost(const std::vector<std::string>& args, int err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  std::vector<std::string> words = {vtkhost_path()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits until `done` or the child ends, within kBound; false when the bound is reached.
template <class Done>
bool wait_for(Done&& done) {
  const auto until = std::chrono::steady_clock::now() + kBound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The child's wait status once it ends; none (the child then killed) past the bound.
std::optional<int> wait_status(pid_t pid) {
  int status = 0;
  if (wait_for([&] { return ::waitpid(pid, &status, WNOHANG) == pid; })) return status;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return std::nullopt;
}

TEST(VtkhostConvert, ASignalLeavesNoTemporaryFile) {
  const fs::path house = testsupport::source_dir() / "examples" / "house.vtk";
  for (const int number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(number));
    const testsupport::TempDir tmp;
    const fs::path out = tmp.path() / "house.vtp";
    const FullPipe err;
    ASSERT_GE(err.write, 0);
    const pid_t pid = spawn_vtkhost({"convert", house.string(), out.string()}, err.write);
    ASSERT_GT(pid, 0);
    const bool saving = wait_for([&] { return !fs::is_empty(tmp.path()); });
    if (!saving) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      FAIL() << "the save made no file";
    }
    ::kill(pid, number);
    const std::optional<int> status = wait_status(pid);
    ASSERT_TRUE(status) << "vtkhost did not end";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == number) << "status " << *status;
    EXPECT_TRUE(fs::is_empty(tmp.path()));
  }
}

}  // namespace
}  // namespace vtkhost::test
