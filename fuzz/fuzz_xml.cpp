// Fuzz target of the XML VTK reader: any bytes give records or an error value, never a crash,
// a hang or a read past the end. The debug form walks every record that was read.

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/debug.hpp"
#include "common/warning.hpp"
#include "skelda/xml/read.hpp"
#include "threads.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Field data is named in a warning line, which would flood the fuzzer's output.
  static const common::ScopedWarningSink quiet([](std::string_view) {});
  const auto file = skelda::xml::read_vtk_file(std::span<const std::uint8_t>(data, size));
  if (file.ok()) {
    (void)common::debug_string(*file);
  } else if (file.error().message.empty()) {
    __builtin_trap();  // every error says what went wrong
  }
  return 0;
}
