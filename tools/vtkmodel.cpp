// vtkmodel: shows what the project's readers make of a VTK file.
//
//   vtkmodel describe FILE     one JSON object describing the model read from FILE
//   vtkmodel convert IN OUT    reads IN and writes it to OUT, in the format OUT's extension names
//   vtkmodel info FILE         the counts and arrays of the model read from FILE, without values
//   vtkmodel mesh FILE         the mesh a load makes of FILE, as JSON
//   vtkmodel remesh IN OUT     IN loaded into a mesh and that mesh saved to OUT

#include <iostream>
#include <string>
#include <string_view>

#include "command_guard.hpp"
#include "convert_command.hpp"
#include "describe.hpp"
#include "describe_parallel.hpp"
#include "info_command.hpp"
#include "mesh_command.hpp"
#include "remesh_command.hpp"

namespace {

constexpr std::string_view kUsage =
    "usage: vtkmodel describe FILE\n"
    "       vtkmodel convert IN OUT\n"
    "       vtkmodel info FILE\n"
    "       vtkmodel mesh FILE\n"
    "       vtkmodel remesh IN OUT\n"
    "       vtkmodel help\n";

int run_command(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (argc == 4 && command == "convert") return vtkmodel::convert_command(argv[2], argv[3], std::cerr);
  if (argc == 3 && command == "info") return vtkmodel::info_command(argv[2], std::cout, std::cerr);
  if (argc == 3 && command == "mesh") return vtkmodel::run_mesh_command(argv[2]);
  if (argc == 4 && command == "remesh") return vtkmodel::remesh_command(argv[2], argv[3], std::cerr);
  if (argc == 2 && command == "help") {
    std::cout << kUsage << '\n' << vtkmodel::kMeshCommandHelp << '\n' << vtkmodel::kRemeshCommandHelp;
    return 0;
  }
  if (argc != 3 || command != "describe") {
    std::cerr << kUsage;
    return 2;
  }
  auto model = vtkmodel::read_for_describe(argv[2]);
  if (!model) {
    std::cerr << model.error().to_string() << '\n';
    return 1;
  }
  auto described = vtkmodel::describe(model->vtk, model->format, std::cout);
  if (!described) {
    std::cerr << described.error().to_string() << '\n';
    return 1;
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  return vtkmodel::run_guarded(std::cerr, [&] { return run_command(argc, argv); });
}
