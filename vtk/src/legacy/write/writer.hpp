#pragma once
// The legacy VTK writer: any Vtk as a binary legacy file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/src/result.hpp"
#include "vtk/src/model/errors.hpp"
#include "vtk/src/model/vtk.hpp"

namespace skelda::writer {

// Appends `vtk` as a binary legacy file: the header, the first piece of the data set with
// POINT_DATA and CELL_DATA (a bare field data set is its FIELD block alone), a final line
// end. Value blocks and cell types are written in vtk.byte_order. The model is consumed: room
// for the whole file is made at once, touched only as each array is written, and each array is
// freed once written, its pages given back as it goes.
// Fails, writing nothing, for a title the reader would not give back (Header: Title): one
// holding a line break (LF or CR) or not UTF-8. Fails, leaving what was appended so far, for
// an image origin or spacing that is NaN or infinite (StructuredPoints: Origin, or Spacing with
// Header), when the data set has no piece or its first piece cannot be loaded (DataSet:
// MissingPieceData, or PieceDataMismatch for a piece of another kind), when a structured
// grid's point count differs from its dimensions, when a name is empty, when a field array
// has no components or values that are not whole tuples (a bare field data set's as
// FieldArray, Header or Sizes), when a lookup table's values are not whole colours, and when
// cells cannot be written as 32-bit counts and indices.
// The first piece is loaded as load_piece_data loads it (vtk/src/load/piece_loading.hpp): a piece kept in another file
// (Source) is read from that file, relative to the model's file path; one that cannot be read
// fails as MissingPieceData.
common::Result<void, WriteError> write_legacy(std::vector<std::uint8_t>& out, Vtk vtk);

// The values of a buffer in `order`, then "\n". A Bit buffer is packed eight values to a byte,
// most significant bit first, any non-zero value a 1.
void write_data_buffer(std::vector<std::uint8_t>& out, DataBuffer buffer, ByteOrder order);

// "\nPOINT_DATA {points}\n" and the point attributes, then "\nCELL_DATA {cells}\n" and the
// cell attributes, each attribute after a line end.
common::Result<void, WriteError> write_attributes(std::vector<std::uint8_t>& out, Attributes attributes,
                                                  std::uint64_t points, std::uint64_t cells, ByteOrder order);

// One attribute item. A Generic array is written as SCALARS (1, 2 or 4 components), VECTORS
// (3) or a FIELD "Skelda_auxiliary" holding it (any other count). Fails, writing nothing, for
// an empty name (Header), a field array without components (Header) or of values that are not
// whole tuples (Sizes), and a lookup table of values that are not whole colours (Sizes).
common::Result<void, WriteError> write_attribute(std::vector<std::uint8_t>& out, model::Attribute attribute,
                                                 ByteOrder order);

// One poly-data cell section "{word} {c} {s}" with the cells in the count-prefixed layout;
// adds c to `total`.
common::Result<void, WriteError> write_cell_section(std::vector<std::uint8_t>& out, std::string_view word,
                                                    CellVertices cells, std::uint64_t& total, ByteOrder order);

// A name as legacy files hold it: every byte below "!" or above "~", the double quote and
// "%" as "%" and two upper-case hex digits.
std::string encode_name(std::string_view name);

// The shortest decimal that reads back as the same float, in positional notation: 1,
// 0.000001, a 1 and twenty zeros for 1e20; "NaN", "inf" and "-inf".
std::string positional_float(float value);

}  // namespace skelda::writer
