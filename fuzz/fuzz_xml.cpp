// Fuzz target of the XML VTK reader: any bytes give records or an error value, never a crash,
// a hang or a read past the end. The debug form walks every record that was read; read with
// its contents borrowed, the same bytes give the same records or error.

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/src/debug.hpp"
#include "common/src/warning.hpp"
#include "threads.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Field data is named in a warning line, which would flood the fuzzer's output.
  static const common::ScopedWarningSink quiet([](std::string_view) {});
  const std::span<const std::uint8_t> bytes(data, size);
  const auto file = skelda::xml::read_vtk_file(bytes);
  // Records whose contents are views of the bytes read the same.
  const auto borrowed = skelda::xml::read_vtk_file(bytes, skelda::xml::ReadContents::Borrowed);
  if (file.ok() != borrowed.ok()) __builtin_trap();
  if (file.ok()) {
    if (common::debug_string(*file) != common::debug_string(*borrowed)) __builtin_trap();
  } else if (file.error().message.empty() || file.error().message != borrowed.error().message) {
    __builtin_trap();  // every error says what went wrong, whichever way it is read
  }
  return 0;
}
