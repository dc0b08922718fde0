#pragma once
// The conversion of a whole XML VTK document (`VTKFile`) into the model (`Vtk`), and the
// reading of a document held in memory built on it.

#include <cstdint>
#include <optional>
#include <span>

#include "common/result.hpp"
#include "skelda/model/errors.hpp"
#include "skelda/model/vtk.hpp"
#include "skelda/xml/vtk_file.hpp"

namespace skelda::xml {

// The model of `file` (consumed). The root's type must name the data-set element's kind.
// Serial kinds decode every array into inline pieces; parallel kinds keep their pieces as
// Source references with the meta data of the declared arrays. Arrays use the file's byte
// order, its header type (UInt64 when absent) and compressor; all of them share one
// DecodeBudget of the file's appended data. The model has an empty title and no file path.
//
// Every failure is XmlError::Validation: DataSetMismatch, MissingCoordinates for a
// rectilinear piece without coordinates, InvalidDataFormat for cell types that are not UInt8,
// offsets or connectivity that are not non-negative integers, a point-based piece without
// points and a structured piece whose points or cells do not fit a 64-bit count,
// InvalidPointComponents for points of other than 3 components, InvalidCellType,
// DataArraySizeMismatch for a cell list of another length than its cells need,
// DecreasingOffsets, InvalidArray for a point or cell data array that does not decode, or a
// decoding failure of points, coordinates, cells or topology (AppendedDataReused among them).
common::Result<Vtk, XmlError> into_vtk(VTKFile file);

// DecreasingOffsets for the first end offset below the one before it.
common::Result<void, ValidationError> check_offsets_increase(std::span<const std::uint64_t> offsets);

// The cells of an unstructured piece of `num_cells` cells: types (UInt8 cell-type numbers),
// offsets, then connectivity up to the last offset; one type and one offset per cell, the
// offsets never decreasing.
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

// The model of an XML VTK document held in memory: read_vtk_file, then into_vtk. A reading
// failure is XmlError::Deserialization.
common::Result<Vtk, VtkError> parse_xml_bytes(std::span<const std::uint8_t> bytes);

}  // namespace skelda::xml
