/*
 * Holds the one process-wide warning sink and the mutex that covers both its calls and its swaps.
 * A sink must not call warn() or open a scope itself, since the mutex is not recursive.
 */
#include "common/src/warning.hpp"

#include <cstdio>
#include <mutex>
#include <utility>

namespace common {
namespace {

void write_to_stderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

std::mutex& sink_mutex() {
  static std::mutex mutex;
  return mutex;
}

WarningSink& current_sink() {
  static WarningSink sink = write_to_stderr;
  return sink;
}

}  // namespace

void warn(std::string_view line) {
  const std::lock_guard lock(sink_mutex());
  current_sink()(line);
}

ScopedWarningSink::ScopedWarningSink(WarningSink sink) {
  const std::lock_guard lock(sink_mutex());
  previous_ = std::exchange(current_sink(), std::move(sink));
}

ScopedWarningSink::~ScopedWarningSink() {
  const std::lock_guard lock(sink_mutex());
  current_sink() = std::move(previous_);
}

// lines_ is declared before scope_, so it exists before the sink can be called and outlives the
// sink's removal.
WarningCollector::WarningCollector()
    : scope_([this](std::string_view line) { lines_.emplace_back(line); }) {}

}  // namespace common
