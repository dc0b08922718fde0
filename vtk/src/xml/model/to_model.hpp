#pragma once
// The conversion of a whole XML VTK document (`VTKFile`) into the model (`Vtk`), and the
// reading of a document held in memory built on it.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/src/result.hpp"
#include "vtk/src/model/errors.hpp"
#include "vtk/src/model/value_allowance.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/xml/model/decode.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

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
// Every array's values are drawn on `allowance` when there is one (DecodeBudget::draw_values_on).
common::Result<Vtk, XmlError> into_vtk(VTKFile file, ValueAllowance* allowance = nullptr);

// DecreasingOffsets for the first end offset below the one before it.
common::Result<void, ValidationError> check_offsets_increase(std::span<const std::uint64_t> offsets);

// The model of an XML VTK document held in memory: read_vtk_file, then into_vtk. A reading
// failure is XmlError::Deserialization.
common::Result<Vtk, VtkError> parse_xml_bytes(std::span<const std::uint8_t> bytes);

// What a load decodes of a piece read cells first: its points and point data (a point cloud
// keeps no more), or all of its arrays.
enum class PieceArrays : std::uint8_t { PointsAndPointData, All };

struct CellsFirst;

// The points and the point and cell data of the pieces of a serial unstructured-grid or
// poly-data document read cells first (parse_xml_cells_first), held back in their records, which
// view the document's bytes, until a load knows what it keeps of them. They draw on the
// document's DecodeBudget after its cells.
class DeferredArrays {
 public:
  DeferredArrays(std::optional<AppendedData> appended, EncodingInfo info);
  DeferredArrays(const DeferredArrays&) = delete;
  DeferredArrays& operator=(const DeferredArrays&) = delete;

  // The points piece `piece` declares: its points hold that many once filled.
  std::uint64_t num_points(std::size_t piece) const { return pieces_.at(piece).number_of_points; }
  // Decodes the arrays of piece `piece` that `arrays` names into `into`, the record its cells
  // were read into; an array it does not name is not decoded. Each piece once. Fails as into_vtk
  // fails for those arrays.
  common::Result<void, XmlError> fill(std::size_t piece, UnstructuredGridPiece& into, PieceArrays arrays);
  common::Result<void, XmlError> fill(std::size_t piece, PolyDataPiece& into, PieceArrays arrays);
  // The names of the cell-data arrays of piece `piece`, in order, until it is filled.
  std::vector<std::string> cell_array_names(std::size_t piece) const;

 private:
  friend common::Result<CellsFirst, VtkError> parse_xml_cells_first(std::shared_ptr<const std::vector<std::uint8_t>>,
                                                                    std::span<const std::uint8_t>, ValueAllowance*);

  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;  // the document's bytes, when held here
  std::optional<AppendedData> appended_;
  EncodingInfo info_;
  DecodeBudget budget_;
  std::vector<Piece> pieces_;  // the records without their cells
};

// A model whose unstructured-grid or poly-data pieces hold their cells alone while `rest` holds
// back their other arrays; none when the model is whole.
struct CellsFirst {
  Vtk vtk;
  std::shared_ptr<DeferredArrays> rest;
};

// The model of an XML VTK document held in memory as a load that makes a mesh reads it: a serial
// unstructured grid or poly data with only the cells of its pieces decoded (after the checks of
// into_vtk that need no other array: points present, of 3 components), the rest held back; the
// serial image data and grids, which make no mesh, without their pieces, no array decoded; a
// parallel document whole. The records of `rest` view `bytes`, which must outlive it. Fails as
// parse_xml_bytes fails for what it decodes.
common::Result<CellsFirst, VtkError> parse_xml_cells_first(std::span<const std::uint8_t> bytes);
// The same of a document whose bytes `rest` holds, every array's values drawn on `allowance` when
// there is one (DecodeBudget::draw_values_on).
common::Result<CellsFirst, VtkError> parse_xml_cells_first(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                          ValueAllowance* allowance);

}  // namespace skelda::xml
