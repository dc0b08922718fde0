#pragma once
// Helpers shared by the project's tests: where the test data and the reference scripts are,
// temporary directories, and running a command.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The checkout's top directory.
std::filesystem::path source_dir();
// testdata/ of the checkout (holds corpus/ with the reference files and expected/).
std::filesystem::path testdata_dir();
std::filesystem::path corpus_dir();
// The shared folder with vtkref/ beside the checkout (or $SKELDA_SHARED_DIR), if present.
std::optional<std::filesystem::path> shared_dir();
// The reference interpreter with VTK, /usr/bin/python3, if the vtk module imports.
bool have_reference_vtk();

// Every corpus file whose name matches `pattern` (a std::regex over the file name), sorted.
std::vector<std::filesystem::path> corpus_files(const std::string& pattern);

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A fresh directory under the system's temporary directory, removed on destruction.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct CommandResult {
  int status = -1;  // exit status, or -1 when the command could not run
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs argv[0] with arguments argv (no shell), optionally feeding `input` on standard input.
CommandResult run_command(const std::vector<std::string>& argv, const std::string& input = {});

}  // namespace testsupport

// Skips the current test, saying why, when the shared reference folder is missing.
#define SKIP_WITHOUT_SHARED()                                                                    \
  do {                                                                                          \
    if (!::testsupport::shared_dir()) GTEST_SKIP() << "../shared/vtkref not found; reference check skipped"; \
  } while (0)
#define SKIP_WITHOUT_REFERENCE_VTK()                                                                   \
  do {                                                                                                 \
    SKIP_WITHOUT_SHARED();                                                                             \
    if (!::testsupport::have_reference_vtk()) GTEST_SKIP() << "/usr/bin/python3 with vtk not found; skipped"; \
  } while (0)
