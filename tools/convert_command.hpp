#pragma once
// vtkmodel convert IN OUT: reads IN with import_file and writes it with export_file
// to OUT, whose extension chooses the format.

#include <ostream>
#include <string>

namespace vtkmodel {

// 0 on success; 1 with the error's text on `err` when reading or writing fails.
int convert_command(const std::string& in, const std::string& out, std::ostream& err);

}  // namespace vtkmodel
