#pragma once
// Running the stand-in host program vtkhost, built beside the plug-in module, as a test's
// child process.

#include <string>
#include <vector>

#include "testsupport/src/support.hpp"

namespace vtkhost::test {

// Runs vtkhost with `args`, stopped after `seconds`. A sanitizer's report ends it with status
// 99, so that it cannot pass for a failed load (status 1); a stopped or killed run gives a
// status above 100 (124 for the time limit).
testsupport::CommandResult run_vtkhost(const std::vector<std::string>& args, int seconds = 120);

// The program's path.
const char* vtkhost_path();

}  // namespace vtkhost::test
