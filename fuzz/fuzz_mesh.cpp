// Any bytes, read as a legacy file or (starting with "<") as an XML file, then turned into each
// mesh kind: every failure is an error value or a skipped piece, never a crash or a read past
// the end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "common/src/warning.hpp"
#include "mesh/src/io/vtk/import.hpp"
#include "vtk/src/legacy/read/reader.hpp"
#include "vtk/src/xml/model/to_model.hpp"

namespace {

std::optional<skelda::Vtk> read(std::span<const std::uint8_t> bytes) {
  if (!bytes.empty() && bytes.front() == '<') return skelda::xml::parse_xml_bytes(bytes).into_optional();
  auto parsed = skelda::parser::parse_legacy(bytes);
  if (!parsed.is_done()) return std::nullopt;
  return std::move(parsed.done().value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The import's warnings would flood the fuzzer's output; the lines are still made.
  static const common::ScopedWarningSink quiet([](std::string_view) {});
  const auto vtk = read(std::span<const std::uint8_t>(data, size));
  if (!vtk) return 0;
  (void)polvane::io::unstructured_mesh_from_vtk(*vtk);
  (void)polvane::io::polymesh_from_vtk(*vtk);
  (void)polvane::io::point_cloud_from_vtk(*vtk);
  return 0;
}
