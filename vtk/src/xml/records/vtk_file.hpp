#pragma once
// The records of the XML VTK schema: one record per kind of element, one field per attribute,
// child element or content the library reads, in the order the writer writes them. Records
// are plain values that own everything they hold, `VTKFile` the whole document, unless it was
// read with `ReadContents::Borrowed` (read_vtk_file below): its texts and appended bytes are
// then views of the document's bytes.
//
// Each record read from an element has `deserialize`, which reads that element from the
// document (see deserializer.hpp); the whole document is read by `read_vtk_file`.
//
// This header declares the data sets, the root and the reading of a document; the records
// they hold are in array.hpp, piece.hpp and parallel.hpp, which it includes.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/result.hpp"
#include "vtk/src/model/compressor.hpp"
#include "vtk/src/model/types.hpp"
#include "vtk/src/model/xml_errors.hpp"
#include "vtk/src/xml/records/array.hpp"
#include "vtk/src/xml/records/field.hpp"
#include "vtk/src/xml/records/parallel.hpp"
#include "vtk/src/xml/records/piece.hpp"
#include "vtk/src/xml/records/types.hpp"

namespace skelda::xml {

class Deserializer;

// ---- data sets ----------------------------------------------------------------------------

// The element of each data set is its record's `fields` (field.hpp), read and written by that
// list: each key at most once, other keys skipped, and every field given but the optional ones
// (point and cell data); the first one missing, in field order, is the error.

struct ImageData {
  Extent whole_extent;
  std::array<float, 3> origin{};
  std::array<float, 3> spacing{};
  std::vector<Piece> pieces;

  static constexpr auto fields(auto&& f) {
    return f(field("WholeExtent", &ImageData::whole_extent), field("Origin", &ImageData::origin),
             field("Spacing", &ImageData::spacing), field("Piece", &ImageData::pieces));
  }
  static common::Result<ImageData, DeError> deserialize(Deserializer& de);
  bool operator==(const ImageData&) const = default;
  SKELDA_DEBUG_RECORD(ImageData, whole_extent, origin, spacing, pieces)
};

// "RectilinearGrid" and "StructuredGrid".
struct Grid {
  Extent whole_extent;
  std::vector<Piece> pieces;

  static constexpr auto fields(auto&& f) {
    return f(field("WholeExtent", &Grid::whole_extent), field("Piece", &Grid::pieces));
  }
  static common::Result<Grid, DeError> deserialize(Deserializer& de);
  bool operator==(const Grid&) const = default;
  SKELDA_DEBUG_RECORD(Grid, whole_extent, pieces)
};

// "PolyData" and "UnstructuredGrid".
struct Unstructured {
  std::vector<Piece> pieces;

  static constexpr auto fields(auto&& f) { return f(field("Piece", &Unstructured::pieces)); }
  static common::Result<Unstructured, DeError> deserialize(Deserializer& de);
  bool operator==(const Unstructured&) const = default;
  SKELDA_DEBUG_RECORD(Unstructured, pieces)
};

struct PImageData {
  std::uint32_t ghost_level = 0;
  Extent whole_extent;
  std::array<float, 3> origin{};
  std::array<float, 3> spacing{};
  std::optional<PAttributeData> point_data;
  std::optional<PAttributeData> cell_data;
  std::vector<PieceSource> pieces;

  static constexpr auto fields(auto&& f) {
    return f(field("GhostLevel", &PImageData::ghost_level), field("WholeExtent", &PImageData::whole_extent),
             field("Origin", &PImageData::origin), field("Spacing", &PImageData::spacing),
             field("PPointData", &PImageData::point_data), field("PCellData", &PImageData::cell_data),
             field("Piece", &PImageData::pieces));
  }
  static common::Result<PImageData, DeError> deserialize(Deserializer& de);
  bool operator==(const PImageData&) const = default;
  SKELDA_DEBUG_RECORD(PImageData, ghost_level, whole_extent, origin, spacing, point_data, cell_data, pieces)
};

struct PRectilinearGrid {
  std::uint32_t ghost_level = 0;
  Extent whole_extent;
  std::optional<PAttributeData> point_data;
  std::optional<PAttributeData> cell_data;
  PCoordinates coords;
  std::vector<PieceSource> pieces;

  static constexpr auto fields(auto&& f) {
    return f(field("GhostLevel", &PRectilinearGrid::ghost_level), field("WholeExtent", &PRectilinearGrid::whole_extent),
             field("PPointData", &PRectilinearGrid::point_data), field("PCellData", &PRectilinearGrid::cell_data),
             field("PCoordinates", &PRectilinearGrid::coords), field("Piece", &PRectilinearGrid::pieces));
  }
  static common::Result<PRectilinearGrid, DeError> deserialize(Deserializer& de);
  bool operator==(const PRectilinearGrid&) const = default;
  SKELDA_DEBUG_RECORD(PRectilinearGrid, ghost_level, whole_extent, point_data, cell_data, coords, pieces)
};

struct PStructuredGrid {
  std::uint32_t ghost_level = 0;
  Extent whole_extent;
  std::optional<PAttributeData> point_data;
  std::optional<PAttributeData> cell_data;
  PPoints points;
  std::vector<PieceSource> pieces;

  static constexpr auto fields(auto&& f) {
    return f(field("GhostLevel", &PStructuredGrid::ghost_level), field("WholeExtent", &PStructuredGrid::whole_extent),
             field("PPointData", &PStructuredGrid::point_data), field("PCellData", &PStructuredGrid::cell_data),
             field("PPoints", &PStructuredGrid::points), field("Piece", &PStructuredGrid::pieces));
  }
  static common::Result<PStructuredGrid, DeError> deserialize(Deserializer& de);
  bool operator==(const PStructuredGrid&) const = default;
  SKELDA_DEBUG_RECORD(PStructuredGrid, ghost_level, whole_extent, point_data, cell_data, points, pieces)
};

// "PPolyData" and "PUnstructuredGrid".
struct PUnstructured {
  std::uint32_t ghost_level = 0;
  std::optional<PAttributeData> point_data;
  std::optional<PAttributeData> cell_data;
  PPoints points;
  std::vector<PieceSource> pieces;

  static constexpr auto fields(auto&& f) {
    return f(field("GhostLevel", &PUnstructured::ghost_level), field("PPointData", &PUnstructured::point_data),
             field("PCellData", &PUnstructured::cell_data), field("PPoints", &PUnstructured::points),
             field("Piece", &PUnstructured::pieces));
  }
  static common::Result<PUnstructured, DeError> deserialize(Deserializer& de);
  bool operator==(const PUnstructured&) const = default;
  SKELDA_DEBUG_RECORD(PUnstructured, ghost_level, point_data, cell_data, points, pieces)
};

// One alternative of `DataSet`: the record of kind `Type`. Prints as the kind's name with the
// record in parentheses, e.g. `PolyData(Unstructured { pieces: [] })`.
template <DataSetType Type, class Record>
struct DataSetOf {
  static constexpr DataSetType kType = Type;
  Record record;
  bool operator==(const DataSetOf&) const = default;
  friend void debug_fmt(common::DebugOut& o, const DataSetOf& d) { o.tuple(xml_name(Type)).item(d.record).finish(); }
};

namespace data_set {
using ImageData = DataSetOf<DataSetType::ImageData, xml::ImageData>;
using PolyData = DataSetOf<DataSetType::PolyData, Unstructured>;
using RectilinearGrid = DataSetOf<DataSetType::RectilinearGrid, Grid>;
using StructuredGrid = DataSetOf<DataSetType::StructuredGrid, Grid>;
using UnstructuredGrid = DataSetOf<DataSetType::UnstructuredGrid, Unstructured>;
using PImageData = DataSetOf<DataSetType::PImageData, xml::PImageData>;
using PPolyData = DataSetOf<DataSetType::PPolyData, PUnstructured>;
using PRectilinearGrid = DataSetOf<DataSetType::PRectilinearGrid, xml::PRectilinearGrid>;
using PStructuredGrid = DataSetOf<DataSetType::PStructuredGrid, xml::PStructuredGrid>;
using PUnstructuredGrid = DataSetOf<DataSetType::PUnstructuredGrid, PUnstructured>;
}  // namespace data_set

// The data set of a file; the alternative index is its `DataSetType`.
struct DataSet
    : std::variant<data_set::ImageData, data_set::PolyData, data_set::RectilinearGrid, data_set::StructuredGrid,
                   data_set::UnstructuredGrid, data_set::PImageData, data_set::PPolyData,
                   data_set::PRectilinearGrid, data_set::PStructuredGrid, data_set::PUnstructuredGrid> {
  using variant::variant;
  DataSet() : variant(data_set::UnstructuredGrid{}) {}

  DataSetType type() const { return static_cast<DataSetType>(index()); }
  // Reads the data-set element that is the next event, choosing the kind by its full name.
  static common::Result<DataSet, DeError> deserialize(Deserializer& de);
};

// ---- appended data and the root ----------------------------------------------------------

struct AppendedData {
  Encoding encoding = Encoding::Raw;
  RawData data;
  bool operator==(const AppendedData&) const = default;
  SKELDA_DEBUG_RECORD(AppendedData, encoding, data)
};

struct VTKFile {
  DataSetType data_set_type = DataSetType::UnstructuredGrid;
  Version version = Version::make(1, 0);
  ByteOrder byte_order = ByteOrder::BigEndian;
  std::optional<ScalarType> header_type;
  Compressor compressor = Compressor::None;
  std::optional<AppendedData> appended_data;
  DataSet data_set;

  // Reads the root element (of any name) from the next start tag through its end tag.
  static common::Result<VTKFile, DeError> deserialize(Deserializer& de);
  bool operator==(const VTKFile&) const = default;
  SKELDA_DEBUG_RECORD(VTKFile, data_set_type, version, byte_order, header_type, compressor, appended_data, data_set)
};

// ---- reading ------------------------------------------------------------------------------

// Reads the whole content of a ".vtu", ".vtp", ".pvtu", ".pvtp" (or other XML VTK) file:
// the first start tag of any name is the root, read with `VTKFile::deserialize` through its
// end tag; what comes before it is dropped unless it is markup that is not well formed, and
// nothing after it is read. Every failure is the one error met first; `XmlError` is
// constructible from it (XmlError::Deserialization).
//
// The root's "type" is read as written and not compared with the data-set element; that and
// every other check across fields is for the conversion to the model.
//
// With `ReadContents::Borrowed`, the texts of arrays without references and the appended
// bytes are views of `bytes`, which must outlive the record; else the record owns them all.
common::Result<VTKFile, DeError> read_vtk_file(std::span<const std::uint8_t> bytes,
                                               ReadContents contents = ReadContents::Copied);

}  // namespace skelda::xml
