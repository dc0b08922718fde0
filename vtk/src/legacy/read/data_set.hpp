#pragma once
// The bodies of the five data-set kinds and the sections they are made of.
//
// Counts that must agree are compared, and a body whose counts do not agree fails with BadValue:
// a cell list must hold exactly the cells and words its header declares, an unstructured grid
// one cell type per cell, and a structured set's points, coordinates and point and cell arrays
// must fit its dimensions (model::fits_extent). Point indices are not compared with the points.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "vtk/src/legacy/read/parse_result.hpp"
#include "vtk/src/model/vtk.hpp"

namespace skelda::parser {

enum class Axis : std::uint8_t { X, Y, Z };

// "POINTS n type" and 3n values; the type is "float" or "double". The header line ends
// with blanks and one LF. Every failure after the count is BadSection at the type name.
ParseResult<DataBuffer> points(Input in, Format format);
// A cell list under `word` ("CELLS", "VERTICES", "LINES", "POLYGONS", "TRIANGLE_STRIPS"):
// "word c s" and s unsigned 32-bit values, kept as the legacy layout of c cells; values that are
// not exactly c cells of a vertex count and that many indices fail with BadValue. A list in
// the OFFSETS/CONNECTIVITY layout of newer files fails with BadSection, which makes its data
// set unreadable (poly data included).
ParseResult<CellVertices> cell_verts(Input in, std::string_view word, Format format);
// "X_COORDINATES m type" (or Y, Z) and m values, as points.
ParseResult<DataBuffer> coordinates(Input in, Axis axis, Format format);
// "CELL_TYPES n" and its block.
ParseResult<std::vector<model::CellType>> cell_types(Input in, Format format);
// n cell types: ASCII unsigned 8-bit tokens, binary 4-byte integers. A token that is no number,
// a number above 255 (in binary as in ASCII) or without a cell type fails the block with
// BadValue at its start.
ParseResult<std::vector<model::CellType>> cell_type_data(Input in, std::uint64_t n, Format format);
// One poly-data cell section of any kind: LINES, POLYGONS, VERTICES, TRIANGLE_STRIPS tried in
// this order; NoAlternative when none reads, BadSection for a list in the newer layout.
ParseResult<std::pair<PolyDataTopology, CellVertices>> poly_data_topology(Input in, Format format);
// "DIMENSIONS nx ny nz", no line end needed.
ParseResult<std::array<std::uint32_t, 3>> dimensions(Input in);

// The body of each kind after its kind keyword, attribute sections included.
ParseResult<model::DataSet> structured_points(Input in, Format format);
ParseResult<model::DataSet> structured_grid(Input in, Format format);
ParseResult<model::DataSet> rectilinear_grid(Input in, Format format);
ParseResult<model::DataSet> unstructured_grid(Input in, Format format);
ParseResult<model::DataSet> poly_data(Input in, Format format);

}  // namespace skelda::parser
