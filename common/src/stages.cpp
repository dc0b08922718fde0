/*
 * Adds up the time each stage takes by itself, over all threads. A StageScope pauses the enclosing
 * scope of its thread while it runs, so nested time counts once: 3 ms inside a 10 ms scope leaves
 * the outer stage 7 ms.
 */
#include "common/src/stages.hpp"

#include <atomic>
#include <chrono>

namespace common {

namespace {

std::atomic<std::uint64_t (*)()> clock{nullptr};
std::array<std::atomic<std::uint64_t>, kStages> own_ns{};
thread_local StageScope* current = nullptr;

std::uint64_t wall_ns() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

const char* stage_name(Stage stage) {
  switch (stage) {
    case Stage::Decode: return "decode";
    case Stage::ToMesh: return "to_mesh";
    case Stage::HostGeometry: return "host_geometry";
    case Stage::HostAttributes: return "host_attributes";
    case Stage::ToVtk: return "to_vtk";
    case Stage::Encode: return "encode";
  }
  return "?";
}

void set_stage_clock(std::uint64_t (*excluded)()) { clock.store(excluded, std::memory_order_relaxed); }

std::array<std::uint64_t, kStages> take_stage_times() {
  std::array<std::uint64_t, kStages> out{};
  // Read and zeroed in one step, so time added meanwhile falls to this call or the next. A scope
  // still running is missing its current stretch.
  for (int s = 0; s < kStages; ++s) out[std::size_t(s)] = own_ns[std::size_t(s)].exchange(0);
  return out;
}

// The clock is kept for the scope's life, so changing it midway cannot unbalance start and stop.
StageScope::StageScope(Stage stage) : stage_(stage), clock_(clock.load(std::memory_order_relaxed)) {
  if (!clock_) return;
  outer_ = current;
  if (outer_) outer_->stop();
  current = this;
  start();
}

StageScope::~StageScope() {
  if (!clock_) return;
  stop();
  current = outer_;
  if (outer_) outer_->start();
}

void StageScope::start() {
  excluded_ = clock_();
  wall_ = wall_ns();
}

void StageScope::stop() {
  const std::uint64_t wall = wall_ns() - wall_;
  const std::uint64_t excluded = clock_() - excluded_;
  // The excluded clock is read outside the wall readings at both ends, so it can advance further
  // than wall; the difference would then wrap.
  own_ns[static_cast<std::size_t>(stage_)].fetch_add(wall > excluded ? wall - excluded : 0);
}

}  // namespace common
