// vtkmodel: shows what the project's readers make of a VTK file.
//
//   vtkmodel describe FILE    one JSON object describing the model read from FILE

#include <filesystem>
#include <optional>
#include <iostream>
#include <string>
#include <string_view>

#include "common/file.hpp"
#include "describe.hpp"
#include "skelda/parser/legacy.hpp"

namespace {

constexpr std::string_view kUsage = "usage: vtkmodel describe FILE\n";

// The extension of the path's file name without its dot; none for a name without one (or
// whose only dot starts it).
std::optional<std::string> extension_of(const std::string& path) {
  const std::string ext = std::filesystem::path(path).extension().string();
  if (ext.empty()) return std::nullopt;
  return ext.substr(1);
}

// Reads the model of `path` with the reader its extension names.
common::Result<skelda::Vtk, skelda::VtkError> read_model(const std::string& path) {
  const auto ext = extension_of(path);
  if (ext != "vtk") return common::Err{skelda::VtkError(skelda::vtk_error::UnknownFileExtension{ext})};
  const std::vector<std::uint8_t> bytes = TRY(common::read_file(path));
  auto parsed = skelda::parser::parse_legacy(bytes);
  if (!parsed.is_done()) return common::Err{skelda::parser::to_vtk_error(parsed.failure())};
  return std::move(parsed.done().value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string_view(argv[1]) != "describe") {
    std::cerr << kUsage;
    return 2;
  }
  auto model = read_model(argv[2]);
  if (!model) {
    std::cerr << model.error().to_string() << '\n';
    return 1;
  }
  auto described = vtkmodel::describe(model.value(), vtkmodel::SourceFormat::Legacy, std::cout);
  if (!described) {
    std::cerr << described.error().to_string() << '\n';
    return 1;
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
