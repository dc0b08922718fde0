#pragma once
// The attribute part of a data set: POINT_DATA and CELL_DATA sections, the dispatch of their
// items, and the SCALARS and COLOR_SCALARS items.

#include <cstdint>
#include <string>
#include <vector>

#include "vtk/src/legacy/read/parse_result.hpp"
#include "vtk/src/model/vtk.hpp"

namespace skelda::parser {

// An optional CELL_DATA section, an optional POINT_DATA section, then an optional CELL_DATA
// section (kept only when the first was absent). Never fails: whatever cannot be read is
// left as the rest.
ParseResult<Attributes> attributes(Input in, Format format);

// "POINT_DATA n" and its items. The section ends before the first item that fails; an item
// cut short by the end of the input discards the whole section. Done or Error only.
ParseResult<std::vector<model::Attribute>> point_data(Input in, Format format);
// "CELL_DATA n" and its items, as point_data.
ParseResult<std::vector<model::Attribute>> cell_data(Input in, Format format);

// One item of a section of n elements, trying SCALARS, COLOR_SCALARS, LOOKUP_TABLE, VECTORS,
// NORMALS, TEXTURE_COORDINATES, TENSORS and FIELD in this order. An Incomplete ends the
// dispatch; when all fail it fails with NoAlternative.
ParseResult<model::Attribute> attribute(Input in, std::uint64_t n, Format format);

// "SCALARS name type [k]", an optional "LOOKUP_TABLE table" reference, n x k values. The
// table "default" names no table.
ParseResult<model::Attribute> scalars(Input in, std::uint64_t n, Format format);
// "COLOR_SCALARS name m", n x m values: ASCII floats into F32, binary bytes into U8.
ParseResult<model::Attribute> color_scalars(Input in, std::uint64_t n, Format format);

// "LOOKUP_TABLE" after blanks, then the table name (possibly empty) and the blanks after it;
// the line end is not consumed. Empty input gives the empty name.
ParseResult<Input> lookup_table_ref(Input in);

}  // namespace skelda::parser
