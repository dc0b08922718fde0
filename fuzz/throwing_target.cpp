// A target for the test of the replay main: it throws for an input that starts with "t", as a
// broken target might, and allocates on the way so that a leak would show.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto held = std::make_unique<std::vector<std::uint8_t>>(data, data + size);
  if (!held->empty() && held->front() == 't') throw std::runtime_error("boom");
  return 0;
}
