#pragma once
// Conversions between a whole XML VTK document (`VTKFile`) and the model (`Vtk`), and the
// byte-level entries built on them.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/result.hpp"
#include "skelda/model/errors.hpp"
#include "skelda/model/vtk.hpp"
#include "skelda/xml/vtk_file.hpp"

namespace skelda::xml {

// ---- records to model -------------------------------------------------------------------

// The model of `file` (consumed). The root's type must name the data-set element's kind.
// Serial kinds decode every array into inline pieces (point and cell arrays that do not
// decode are left out); parallel kinds keep their pieces as Source references with the meta
// data of the declared arrays. Arrays use the file's byte order, its header type (UInt64 when
// absent) and compressor. The model has an empty title and no file path.
//
// Every failure is XmlError::Validation: DataSetMismatch, MissingCoordinates for a
// rectilinear piece without coordinates, InvalidDataFormat for cell types that are not UInt8,
// offsets or connectivity that are not non-negative integers, and a point-based piece without
// points, InvalidCellType, or a decoding failure of points, coordinates, cells or topology.
common::Result<Vtk, XmlError> into_vtk(VTKFile file);

// The cells of an unstructured piece of `num_cells` cells: types (UInt8 cell-type numbers),
// offsets, then connectivity up to the last offset.
common::Result<model::Cells, ValidationError> cells_from_xml(Cells cells, std::uint64_t num_cells,
                                                             const std::optional<AppendedData>& appended,
                                                             EncodingInfo info);

// One poly-data section of `num_cells` cells, in the XML layout.
common::Result<CellVertices, ValidationError> topo_from_xml(Topo topo, std::uint64_t num_cells,
                                                            const std::optional<AppendedData>& appended,
                                                            EncodingInfo info);

// The x, y and z coordinates of a rectilinear piece, of nx, ny and nz values.
common::Result<model::Coordinates, ValidationError> coordinates_from_xml(Coordinates coords, std::uint64_t nx,
                                                                         std::uint64_t ny, std::uint64_t nz,
                                                                         const std::optional<AppendedData>& appended,
                                                                         EncodingInfo info);

// ---- model to records -------------------------------------------------------------------

// The records of `vtk` (consumed) as a serial document of inline binary arrays with 8-byte
// size headers in the model's byte order, compressed with `compressor` at `level`. Every piece
// is first loaded (pieces in other files are read, relative to the model's file path); one
// that cannot be loaded fails with XmlError::Model.
//
// Fails with XmlError::Validation for what the document cannot hold: TooManyElements for a
// count beyond its attribute's range (4,294,967,295 points or cells, or an extent beyond the
// 32-bit signed range), InvalidDataFormat for a cell list that does not convert, cell types
// that differ in number from the cells, and a piece that has cells but no points.
common::Result<VTKFile, XmlError> from_vtk(Vtk vtk, Compressor compressor, std::uint32_t level);
// from_vtk without compression.
common::Result<VTKFile, XmlError> from_vtk_uncompressed(Vtk vtk);

// One poly-data section as its connectivity and offsets arrays (UInt64); none when the cell
// list does not convert.
std::optional<Topo> topo_to_xml(CellVertices section, EncodingInfo info);

// ---- bytes ------------------------------------------------------------------------------

// The model of an XML VTK document held in memory: read_vtk_file, then into_vtk. A reading
// failure is XmlError::Deserialization.
common::Result<Vtk, VtkError> parse_xml_bytes(std::span<const std::uint8_t> bytes);

// `vtk` (consumed) as an uncompressed XML document: from_vtk_uncompressed, then serialize.
common::Result<std::vector<std::uint8_t>, VtkError> write_xml_bytes(Vtk vtk);

}  // namespace skelda::xml
