#pragma once
// Warnings: one line each for an array, piece or section a reader or conversion leaves out,
// with why. They go to the current sink, standard error by default; tools, tests and the
// plug-in install their own for a scope.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Receives one warning line, without its line break.
using WarningSink = std::function<void(std::string_view line)>;

// Hands `line` (no line break) to the current sink. Safe to call from any thread: the sink is
// called under a lock, so lines never interleave.
void warn(std::string_view line);

// Installs `sink` for its lifetime and restores the previous sink on destruction. Scopes nest.
class ScopedWarningSink {
 public:
  explicit ScopedWarningSink(WarningSink sink);
  ScopedWarningSink(const ScopedWarningSink&) = delete;
  ScopedWarningSink& operator=(const ScopedWarningSink&) = delete;
  ~ScopedWarningSink();

 private:
  WarningSink previous_;
};

// Collects the lines of its scope, for tests and for callers that report warnings themselves.
class WarningCollector {
 public:
  WarningCollector();
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  ScopedWarningSink scope_;
};

}  // namespace common
