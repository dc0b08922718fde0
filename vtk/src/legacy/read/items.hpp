#pragma once
// Attribute items with their own keyword and value block: VECTORS, NORMALS,
// TEXTURE_COORDINATES, TENSORS, LOOKUP_TABLE and FIELD; the colour-scalars block; the
// METADATA skip; and where a value block begins.
//
// Whitespace is skipped before the keyword and every header token, after the value block,
// around the optional METADATA block and at the end, so a Done rest starts at a byte that is
// not whitespace. n is the count of the enclosing POINT_DATA or CELL_DATA section.

#include <cstdint>

#include "vtk/src/legacy/read/parse_result.hpp"
#include "vtk/src/model/vtk.hpp"

namespace skelda::parser {

// Moves to the first byte of a value block after the last header token. ASCII: skips
// whitespace. Binary: skips blanks, then one line end (LF or CR LF) unless the input ends
// there; anything else fails with LineEnd.
ParseResult<Nothing> block_start(Input in, Format format);

// Whitespace, an optional METADATA block, whitespace: what may follow a block of values.
Input skip_meta_data(Input in);

// "VECTORS name type", 3n values.
ParseResult<model::Attribute> vectors(Input in, std::uint64_t n, Format format);
// "NORMALS name type", 3n values.
ParseResult<model::Attribute> normals(Input in, std::uint64_t n, Format format);
// "TEXTURE_COORDINATES name d type", n x d values.
ParseResult<model::Attribute> texture_coordinates(Input in, std::uint64_t n, Format format);
// "TENSORS name type", 9n values.
ParseResult<model::Attribute> tensors(Input in, std::uint64_t n, Format format);
// "LOOKUP_TABLE name s", 4s colour components into F32: ASCII floats, binary one byte each
// (read as byte / 255).
ParseResult<model::Attribute> lookup_table(Input in, Format format);
// "FIELD name c" and c field arrays; always the Field member. A failing array fails the
// field with BadValue at its first array.
ParseResult<model::Attribute> field_data(Input in, Format format);
// "arrayName k t type" and k x t values.
ParseResult<FieldArray> field_array(Input in, Format format);

// A colour-scalars block: ASCII floats into F32, binary single bytes into U8.
ParseResult<DataBuffer> color_scalars_data(Input in, std::uint64_t count, Format format);

// How `in` begins: with an item when it begins with the keyword of a section or attribute item
// as a whole word (followed by whitespace or the end of the input) and, for the items that
// begin with a count (POINT_DATA, CELL_DATA, the cell sections, CELLS and CELL_TYPES), with a
// number or nothing after it on its line; CutShort when the input, not empty, ends inside such
// a keyword; else None. Text that only begins like a keyword, such as "Fieldnotes" or "lines of trailing
// comment", is no item.
enum class ItemStart : std::uint8_t { None, Item, CutShort };
ItemStart item_start(Input in);

// Skips "METADATA" and everything up to the first empty line ("\n\n") and the whitespace
// after it. Never Incomplete: a keyword cut short or too little input fails with Truncated,
// no empty line with NotFound.
ParseResult<Nothing> meta_data(Input in);

}  // namespace skelda::parser
