#pragma once
// vtkmodel info FILE: the counts of a file's model and, per array, its name, type, components
// and tuples, without the values: one JSON object with the keys of the describe command
// (dataset_type, num_points, points_type, num_cells, point_data, cell_data, field_data).

#include <ostream>
#include <string>

namespace vtkmodel {

// 0 on success; 1 with the error's text on `err` when the file cannot be read or described.
int info_command(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace vtkmodel
