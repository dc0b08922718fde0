#pragma once
// The arrays of a data set's pieces, checked once per load, for the mesh kind it makes, before
// the conversion reads them (LoadedPieces::check_arrays), so that each array left out is named
// once.

#include <span>
#include <string>
#include <string_view>

#include "vtk/src/model/vtk.hpp"

namespace polvane::io {

// The warning line of an array left out: kArrayWarning, the location the array imports into
// ("point", "cell" or "face-vertex"), " attribute ", its name in quotes, " is left out: " and
// why, as the host side names the attributes it leaves out.
inline constexpr std::string_view kArrayWarning = "WARNING: The ";

// What the mesh a load makes keeps besides its points and their data.
struct KeptArrays {
  const char* mesh = "";    // its kind, for the warning lines: "point cloud"
  bool cell_data = true;    // the data of its cells
  bool face_vertex = true;  // the arrays of the cell-data field that carries face-vertex attributes
};

// Checks the point data and cell data of `pieces` (in piece order; null for a piece that did
// not load) for a mesh that keeps `kept`, at each location the arrays import into: the point
// data, the cell data, and the arrays of the cell-data field that carries face-vertex
// attributes. `unread_cell_arrays` names cell-data arrays that were not decoded.
//   1. What the mesh keeps no place for is removed: a face-vertex field in point data (only cell
//      data carries one), and the cell data or its face-vertex field where the mesh keeps none.
//   2. An array that names no element type (import_shape, field_array_import_shape,
//      face_vertex_import_shape) is removed.
//   3. The first array of a name in the first piece that holds it sets the name's value type
//      (Bit counting as U8, as it imports) and shape. A later piece's array of that name and
//      shape but another value type is converted to that type when every value converts
//      exactly; otherwise, and for another shape, every array of that name at that location
//      is removed from every piece, so that no piece's values become another's defaults.
// Each array or name removed is named in one warning line; a line is not repeated.
void check_piece_arrays(std::span<skelda::Attributes* const> pieces, const KeptArrays& kept,
                        std::span<const std::string> unread_cell_arrays = {});

}  // namespace polvane::io
