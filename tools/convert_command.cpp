/*
 * Converts one file to another through the in-memory model; a failed read returns before the
 * export is called, so it does not touch the output path.
 */
#include "convert_command.hpp"

#include "vtk/src/load/import.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/save/export.hpp"

namespace vtkmodel {

int convert_command(const std::string& in, const std::string& out, std::ostream& err) {
  auto vtk = skelda::import_file(in);
  if (!vtk) {
    err << vtk.error().to_string() << '\n';
    return 1;
  }
  if (auto written = skelda::export_file(std::move(vtk).value(), out); !written) {
    err << written.error().to_string() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace vtkmodel
