#pragma once
// The arrays of a data set's pieces, checked once per load before any conversion reads them
// (LoadedPieces::check_arrays), so that an array no mesh can hold is named once however many mesh
// kinds the load order tries.

#include <span>
#include <string_view>

#include "vtk/src/model/vtk.hpp"

namespace polvane::io {

// The warning line of an array left out: kArrayWarning, the location the array imports into
// ("point", "cell" or "face-vertex"), " attribute ", its name in quotes, " is left out: " and
// why, as the host side names the attributes it leaves out.
inline constexpr std::string_view kArrayWarning = "WARNING: The ";

// Checks the point data and cell data of `pieces` (in piece order; null for a piece that did
// not load), at each location the arrays import into: the point data, the cell data, and the
// arrays of the cell-data field that carries face-vertex attributes.
//   1. An array that names no element type (import_shape, field_array_import_shape,
//      face_vertex_import_shape) is removed.
//   2. The first array of a name in the first piece that holds it sets the name's value type
//      (Bit counting as U8, as it imports) and shape. A later piece's array of that name and
//      shape but another value type is converted to that type when every value converts
//      exactly; otherwise, and for another shape, every array of that name at that location
//      is removed from every piece, so that no piece's values become another's defaults.
// Each array or name removed is named in one warning line; a line is not repeated.
void check_piece_arrays(std::span<skelda::Attributes* const> pieces);

}  // namespace polvane::io
