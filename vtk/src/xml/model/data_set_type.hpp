#pragma once
// Which XML data-set type a model's data set is written as.

#include "vtk/src/model/vtk.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

namespace skelda::xml {

// The data-set type of the document from_vtk makes of `data`: the serial type of its kind,
// ImageData for a field data set.
DataSetType serial_data_set_type(const model::DataSet& data);

}  // namespace skelda::xml
