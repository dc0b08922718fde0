#pragma once
// The outermost frame of every vtkmodel command: whatever a command throws (memory that runs
// out, a broken invariant) becomes one line on standard error and exit status 1, never a call
// to terminate.

#include <exception>
#include <new>
#include <ostream>
#include <utility>

namespace vtkmodel {

// The status of `run()`, or 1 with one line on `err` when it throws: "Out of memory" for
// std::bad_alloc, "Internal error: " and the exception's text for any other.
template <class Run>
int run_guarded(std::ostream& err, Run&& run) noexcept {
  try {
    try {
      return std::forward<Run>(run)();
    } catch (const std::bad_alloc&) {
      err << "Out of memory\n";
    } catch (const std::exception& e) {
      err << "Internal error: " << e.what() << '\n';
    } catch (...) {
      err << "Internal error: unknown exception\n";
    }
  } catch (...) {
    // Writing the line failed too: the status still says the command failed.
  }
  return 1;
}

}  // namespace vtkmodel
