#pragma once
// Helpers shared by the project's tests: where the test data and the reference scripts are,
// temporary directories, and running a command.
//
// Reference checks run the scripts of tests/reference with the reference interpreter,
// /usr/bin/python3 (or $SKELDA_REFERENCE_PYTHON), which needs the Debian packages
// python3-vtk9 and python3-numpy for reading files. Without them a reference test skips,
// saying why; with SKELDA_REQUIRE_REFERENCE=1 (scripts/run-tests sets it) it fails instead.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct CommandResult {
  int status = -1;  // exit status, or -1 when the command could not run
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs argv[0] with arguments argv (no shell), optionally feeding `input` on standard input.
CommandResult run_command(const std::vector<std::string>& argv, const std::string& input = {});

// The checkout's top directory.
std::filesystem::path source_dir();
// testdata/ of the checkout (holds corpus/ with the reference files and expected/).
std::filesystem::path testdata_dir();
std::filesystem::path corpus_dir();

// The reference interpreter: $SKELDA_REFERENCE_PYTHON when set, else /usr/bin/python3.
std::string reference_python();
// Why the reference checks cannot run, or nothing when they can: the interpreter is missing
// (comparing descriptions needs it alone), or it cannot import vtk and numpy (reading files
// with the reference library needs both). Each is found out once per process.
std::optional<std::string> missing_reference_python();
std::optional<std::string> missing_reference_vtk();
// True when $SKELDA_REQUIRE_REFERENCE is 1: a reference check that cannot run fails.
bool reference_required();

// Runs tests/reference/<script> with the reference interpreter and `args`.
CommandResult run_reference(const std::string& script, const std::vector<std::string>& args,
                            const std::string& input = {});
// The reference library's description of `file` (tests/reference/describe.py).
CommandResult reference_describe(const std::filesystem::path& file);
// Compares the description `actual` with `expected` (tests/reference/compare.py --problems,
// with `options` such as {"--skip", "field_data"}); status 0 when they match.
CommandResult compare_descriptions(const std::filesystem::path& actual, const std::filesystem::path& expected,
                                   const std::vector<std::string>& options = {});

// The reference library's reading of `written`, a file the project wrote from one whose
// expected description is `expected`, compared with that description: cross_format.py with
// `filter` (--drop, --strip, --dataset-type, --allow-message) prepares both, in `dir`, then
// compare.py with `options` compares them. Empty when they match, else the report.
std::string cross_format_mismatch(const std::filesystem::path& written, const std::filesystem::path& expected,
                                  const std::filesystem::path& dir, const std::vector<std::string>& filter,
                                  const std::vector<std::string>& options);

// Every corpus file whose name matches `pattern` (a std::regex over the file name), sorted.
std::vector<std::filesystem::path> corpus_files(const std::string& pattern);
// The names of those files.
std::vector<std::string> corpus_names(const std::string& pattern);
// The legacy corpus files the legacy reader takes: those of the classic grammar (version 4.2
// without data-set field data and with the classic type names) and the structured ones of
// version 5.1, which have no cells.
inline constexpr const char* kClassicLegacyCorpus = R"(.*_v42_(ascii|binary)\.vtk|(spoints|sgrid|rgrid)_legacy_v51_.*\.vtk)";
// The corpus files the project's readers take: those and every XML file but the ones with
// LZMA-compressed data or Bit arrays.
inline constexpr const char* kReadableCorpus =
    R"((?!.*(lzma|_bits_)).*\.(vtu|vtp|pvtu|pvtp)|.*_v42_(ascii|binary)\.vtk|(spoints|sgrid|rgrid)_legacy_v51_.*\.vtk)";
// A test name made of `name`: every character but letters and digits as "_".
std::string test_name_of(const std::string& name);

// A parallel unstructured-grid document of Float32 points whose pieces are the files `sources`.
std::string parallel_grid_doc(const std::vector<std::string>& sources);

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

}  // namespace testsupport

// Skips the current test when the reference checks cannot run, saying why, or fails it when
// they are required (reference_required).
#define SKELDA_REFERENCE_GATE(missing)                                                            \
  do {                                                                                            \
    if (const std::optional<std::string> why_ = (missing)) {                                      \
      if (::testsupport::reference_required()) FAIL() << *why_ << "; SKELDA_REQUIRE_REFERENCE=1"; \
      GTEST_SKIP() << *why_ << "; reference check skipped";                                      \
    }                                                                                             \
  } while (0)
// For tests that only compare descriptions, and for tests that read files with the library.
#define REQUIRE_REFERENCE_PYTHON() SKELDA_REFERENCE_GATE(::testsupport::missing_reference_python())
#define REQUIRE_REFERENCE_VTK() SKELDA_REFERENCE_GATE(::testsupport::missing_reference_vtk())
