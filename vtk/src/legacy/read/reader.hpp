#pragma once
// The legacy VTK reader: a whole ".vtk" file, ASCII or binary, into a Vtk.

#include "vtk/src/legacy/read/parse_result.hpp"
#include "vtk/src/model/vtk.hpp"

namespace skelda::parser {

// Reads the header, then "DATASET" with one of the five kinds and its attribute sections,
// or else a bare FIELD block. Binary values are read in `byte_order` (big-endian for every
// legacy file VTK writes), which the model records. Returns Done with the unread rest, or
// Error: Truncated when the input ends inside the header, the header's own kinds, and
// NoAlternative (at the position after the header) for every failure after it. Never
// Incomplete. The model holds one inline piece (none for a bare field) and no file path.
// Text after the last section read that begins no item (which fails the parse) is named in one
// warning line (common::warn) with its byte offset and its first word.
ParseResult<Vtk> parse_legacy(Input input, ByteOrder byte_order = ByteOrder::BigEndian);

// The VtkError of a failed parse: Parse with the failure's kind, Unknown for Incomplete.
VtkError to_vtk_error(const Failure& failure);

}  // namespace skelda::parser
