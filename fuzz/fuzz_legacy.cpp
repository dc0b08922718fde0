// The legacy reader over arbitrary bytes; a model it reads is written back.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "skelda/parser/legacy.hpp"
#include "skelda/writer/legacy.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parsed = skelda::parser::parse_legacy(std::span<const std::uint8_t>(data, size));
  if (parsed.is_done()) {
    std::vector<std::uint8_t> out;
    (void)skelda::writer::write_legacy(out, std::move(parsed.done().value));
  }
  return 0;
}
