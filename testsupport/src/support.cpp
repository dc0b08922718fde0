/*
 * Everything here that starts a program goes through run_command, which spawns it, feeds and
 * drains its pipes in one poll loop, then reaps it. The reference helpers build on it: they put
 * the interpreter and a script in front of the arguments and read the outcome from the exit
 * status. The rest finds corpus files, reads and writes bytes and makes temporary directories.
 */
#include "testsupport/src/support.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

fs::path source_dir() { return fs::path(SKELDA_SOURCE_DIR); }
fs::path testdata_dir() { return source_dir() / "testdata"; }
fs::path corpus_dir() { return testdata_dir() / "corpus"; }

std::string reference_python() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("SKELDA_REFERENCE_PYTHON"); env && *env) return env;
  return "/usr/bin/python3";
}

std::optional<std::string> missing_reference_python() {
  // The static is initialized once, so later calls return the first answer without starting the
  // interpreter again, even if the environment has changed since.
  static const std::optional<std::string> missing = []() -> std::optional<std::string> {
    if (run_command({reference_python(), "-c", ""}).status == 0) return std::nullopt;
    return "the reference interpreter " + reference_python() + " does not run";
  }();
  return missing;
}

std::optional<std::string> missing_reference_vtk() {
  static const std::optional<std::string> missing = []() -> std::optional<std::string> {
    // An interpreter that does not run is reported as such, so the message below is left for
    // failed imports.
    if (auto python = missing_reference_python()) return python;
    if (run_command({reference_python(), "-c", "import vtkmodules.vtkIOXML, numpy"}).status == 0) return std::nullopt;
    return "the reference interpreter " + reference_python() +
           " cannot import vtk and numpy (scripts/install-deps installs python3-vtk9 and python3-numpy)";
  }();
  return missing;
}

bool reference_required() {
  const char* env = std::getenv("SKELDA_REQUIRE_REFERENCE");
  return env != nullptr && std::string_view(env) == "1";
}

CommandResult run_reference(const std::string& script, const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> argv = {reference_python(), (source_dir() / "tests" / "reference" / script).string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_command(argv, input);
}

CommandResult reference_describe(const fs::path& file) { return run_reference("describe.py", {file.string()}); }

CommandResult compare_descriptions(const fs::path& actual, const fs::path& expected,
                                   const std::vector<std::string>& options) {
  std::vector<std::string> args = {"--problems"};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {actual.string(), expected.string()});
  return run_reference("compare.py", args);
}

// Works in three steps, each of which needs the files of the one before: describe `written`, let
// cross_format.py turn both descriptions into actual.json and expected.json, then compare those
// two. The file names in `dir` are fixed, so two calls at once need different directories.
std::string cross_format_mismatch(const fs::path& written, const fs::path& expected, const fs::path& dir,
                                  const std::vector<std::string>& filter, const std::vector<std::string>& options) {
  const auto described = reference_describe(written);
  // Status 1 goes on to the comparison like 0; only a command that did not exit normally (-1) or a
  // higher status stops here.
  if (described.status < 0 || described.status > 1) {
    return "describe.py failed (" + std::to_string(described.status) + "): " + described.out + described.err;
  }
  const fs::path reference = dir / "reference.json";
  const fs::path actual = dir / "actual.json";
  const fs::path filtered_expected = dir / "expected.json";
  write_bytes(reference, std::vector<std::uint8_t>(described.out.begin(), described.out.end()));
  std::vector<std::string> args = {expected.string(), filtered_expected.string(), reference.string(), actual.string()};
  args.insert(args.end(), filter.begin(), filter.end());
  const auto filtered = run_reference("cross_format.py", args);
  if (filtered.status != 0) return "cross_format.py failed (" + std::to_string(filtered.status) + "): " + filtered.err;
  const auto report = compare_descriptions(actual, filtered_expected, options);
  return report.status == 0 ? "" : report.out + report.err;
}

std::vector<fs::path> corpus_files(const std::string& pattern) {
  const std::regex re(pattern);
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(corpus_dir())) {
    // regex_match needs the whole file name to match: "vtu" does not find "a.vtu", ".*vtu" does.
    if (e.is_regular_file() && std::regex_match(e.path().filename().string(), re)) out.push_back(e.path());
  }
  // Directory iteration has no set order; sorting gives the same order on every run.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> corpus_names(const std::string& pattern) {
  std::vector<std::string> out;
  for (const fs::path& p : corpus_files(pattern)) out.push_back(p.filename().string());
  return out;
}

// Different names can end up equal: "a-b.vtu" and "a_b.vtu" both give "a_b_vtu".
std::string test_name_of(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // have.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return out;
}

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The sources go into the attributes as they are, so they must need no XML escaping. A name given
// twice gives two pieces.
std::string parallel_grid_doc(const std::vector<std::string>& sources) {
  std::string pieces;
  for (const std::string& s : sources) pieces += "<Piece Source=\"" + s + "\"/>";
  return "<VTKFile type=\"PUnstructuredGrid\"><PUnstructuredGrid GhostLevel=\"0\"><PPoints><PDataArray type=\"Float32\" "
         "NumberOfComponents=\"3\"/></PPoints>" +
         pieces + "</PUnstructuredGrid></VTKFile>";
}

TempDir::TempDir() {
  std::random_device rd;
  for (int i = 0; i < 100; ++i) {
    fs::path p = fs::temp_directory_path() / ("skelda-test-" + std::to_string(rd()));
    // False means that the directory already exists, so another name is tried and no existing
    // directory is taken over and later removed. Other errors throw.
    if (fs::create_directory(p)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports a failure in ec instead of throwing out of a destructor.
  fs::remove_all(path_, ec);
}

CommandResult run_command(const std::vector<std::string>& argv, const std::string& input) {
  CommandResult result;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  // Close-on-exec keeps the pipe ends themselves out of the child. Otherwise it would hold the
  // write end of its own standard input and never see that input end. The copies that dup2 makes
  // below do not inherit the flag, so 0, 1 and 2 stay open.
  if (pipe2(in_pipe, O_CLOEXEC) || pipe2(out_pipe, O_CLOEXEC) || pipe2(err_pipe, O_CLOEXEC)) return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);

  std::vector<char*> args;
  // These pointers refer to the strings in argv, which must stay unchanged until the spawn
  // returns.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends: while it held a write end of the output pipes, read
  // would never report their end and the loop below would not finish.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // posix_spawnp returns its error instead of setting errno. The result keeps its status of -1.
  if (rc != 0) {
    close(in_pipe[1]);
    close(out_pipe[0]);
    close(err_pipe[0]);
    return result;
  }

  std::size_t written = 0;
  if (input.empty()) {
    // With nothing to send, closing now lets a child that reads its input see the end at once.
    // poll ignores an entry whose descriptor is -1.
    close(in_pipe[1]);
    in_pipe[1] = -1;
  } else {
    // A blocking write of more than the pipe can take would stop the parent here while the child
    // may itself be waiting for its output to be read, and neither would go on.
    fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
  }
  pollfd fds[3] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}, {in_pipe[1], POLLOUT, 0}};
  int open_reads = 2;
  char buf[65536];
  // Runs until both outputs have ended and the input is closed. poll waits without a limit, so a
  // time limit has to come from the command itself, such as timeout in argv.
  while (open_reads > 0 || fds[2].fd >= 0) {
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // A hang-up can arrive with data still in the pipe, so it leads to a read too; only a read
      // that returns no data closes the descriptor.
      if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
        const ssize_t n = read(fds[i].fd, buf, sizeof buf);
        if (n > 0) {
          (i == 0 ? result.out : result.err).append(buf, static_cast<std::size_t>(n));
        } else {
          close(fds[i].fd);
          fds[i].fd = -1;
          --open_reads;
        }
      }
    }
    if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(fds[2].fd, input.data() + written, input.size() - written);
      // A write may take only part of the input; the next one starts after the bytes already
      // taken.
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 || written == input.size()) {
        // Closing the pipe is what tells the child that its input has ended.
        close(fds[2].fd);
        fds[2].fd = -1;
      }
    }
  }
  int status = 0;
  // Waiting comes after the pipes are drained: a child blocked on a full pipe would never exit. A
  // signal that interrupts the wait only repeats it.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal also gives -1, the same as one that never started, though its output
  // up to then is kept.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace testsupport
