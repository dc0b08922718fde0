// The host's load of any bytes through the translator of legacy files (.vtk):
// a detail, walked, or a failed load; never a crash, a leak or a read past the end.

#include <cstddef>
#include <cstdint>

#include "plugin_road.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzing::load_and_walk<GEO_Skelda>(data, size);
}
