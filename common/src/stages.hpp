#pragma once
// The time a load or a save spends in each of its stages, for the benchmarks: kept only while a
// clock is set, so that a load or a save pays one relaxed load per stage otherwise. A stage's
// time is its own: its wall time less what the set clock advanced meanwhile (the host's work,
// which a benchmark tells apart).

#include <array>
#include <cstdint>

namespace common {

enum class Stage : int {
  Decode,          // bytes to the VTK model
  ToMesh,          // the model to a mesh
  HostGeometry,    // points and primitives between a mesh and the host's geometry
  HostAttributes,  // attributes between a mesh and the host's geometry
  ToVtk,           // a mesh to the VTK model
  Encode,          // the model to a file's bytes
};
inline constexpr int kStages = 6;

// "decode", "to_mesh", "host_geometry", "host_attributes", "to_vtk", "encode".
const char* stage_name(Stage stage);

// Starts keeping stage times, less the nanoseconds `excluded` tells of; null stops.
void set_stage_clock(std::uint64_t (*excluded)());

// The own nanoseconds of each stage since the last call, which resets them.
std::array<std::uint64_t, kStages> take_stage_times();

// Adds the time from its making to its end to `stage`, on the calling thread. A scope made
// inside another counts for its own stage: the outer one stops counting meanwhile.
class StageScope {
 public:
  explicit StageScope(Stage stage);
  StageScope(const StageScope&) = delete;
  StageScope& operator=(const StageScope&) = delete;
  ~StageScope();

 private:
  void start();
  void stop();

  Stage stage_;
  std::uint64_t (*clock_)();
  StageScope* outer_ = nullptr;
  std::uint64_t wall_ = 0;
  std::uint64_t excluded_ = 0;
};

}  // namespace common
