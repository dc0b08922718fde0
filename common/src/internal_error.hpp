#pragma once
// A broken internal invariant. Library code never aborts the host process: it throws this,
// with a fixed message naming what went wrong, and the host boundary turns it into a failure.

#include <stdexcept>
#include <string>

namespace common {

class InternalError : public std::logic_error {
 public:
  explicit InternalError(const std::string& message) : std::logic_error(message) {}
  explicit InternalError(const char* message) : std::logic_error(message) {}
};

}  // namespace common
