/*
 * Builds the command line that runs vtkhost under env and timeout, with sanitizer options that
 * give a report its own exit status.
 */
#include "run.hpp"

#include <cstdlib>

namespace vtkhost::test {

const char* vtkhost_path() { return VTKHOST_PATH; }

namespace {

// A value "a=1" becomes "NAME=a=1:exitcode=99": the options already set stay, and the exit code
// goes last.
std::string with_exit_code(const char* name) {
  const char* options = std::getenv(name);
  std::string value = std::string(name) + "=" + (options ? options : "");
  if (options && *options) value += ":";
  return value + "exitcode=99";
}

}  // namespace

testsupport::CommandResult run_vtkhost(const std::vector<std::string>& args, int seconds) {
  std::vector<std::string> argv = {"env", with_exit_code("ASAN_OPTIONS"), with_exit_code("UBSAN_OPTIONS"),
                                   "timeout", "--kill-after=10", std::to_string(seconds), vtkhost_path()};
  argv.insert(argv.end(), args.begin(), args.end());
  return testsupport::run_command(argv);
}

}  // namespace vtkhost::test
