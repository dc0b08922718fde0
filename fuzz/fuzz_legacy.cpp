// The legacy reader over arbitrary bytes; a model it reads is written back.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/src/warning.hpp"
#include "vtk/src/legacy/read/reader.hpp"
#include "vtk/src/legacy/write/writer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Text left unread is named in a warning line, which would flood the fuzzer's output.
  static const common::ScopedWarningSink quiet([](std::string_view) {});
  auto parsed = skelda::parser::parse_legacy(std::span<const std::uint8_t>(data, size));
  if (parsed.is_done()) {
    std::vector<std::uint8_t> out;
    (void)skelda::writer::write_legacy(out, std::move(parsed.done().value));
  }
  return 0;
}
