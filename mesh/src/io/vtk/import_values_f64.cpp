/*
 * Instantiates import_values for double values at each location the macro lists.
 */
#include "mesh/src/io/vtk/import_values_impl.hpp"

namespace polvane::io::detail {
POLVANE_IO_FOR_EACH_IMPORT_LOCATION(POLVANE_IO_INSTANTIATE_IMPORT_VALUES, double)
}  // namespace polvane::io::detail
