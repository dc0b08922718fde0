#pragma once
// The in-memory VTK model: one file as plain values that own everything they hold.
// Copying a record is a deep copy.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/src/box.hpp"
#include "common/src/debug.hpp"
#include "common/src/result.hpp"
#include "vtk/src/model/cells.hpp"
#include "vtk/src/model/data_buffer.hpp"
#include "vtk/src/model/errors.hpp"
#include "vtk/src/model/types.hpp"

namespace skelda {

// ---- element kinds ----------------------------------------------------------------------

namespace element_kind {
SKELDA_DEBUG_TUPLE_STRUCT(ColorScalars, (std::uint32_t, n));
SKELDA_DEBUG_UNIT_STRUCT(LookupTable);
struct Scalars {
  std::uint32_t num_comp = 1;
  std::optional<std::string> lookup_table;  // absent: the default table
  bool operator==(const Scalars&) const = default;
  SKELDA_DEBUG_RECORD(Scalars, num_comp, lookup_table)
};
SKELDA_DEBUG_UNIT_STRUCT(Vectors);
SKELDA_DEBUG_UNIT_STRUCT(Normals);
SKELDA_DEBUG_TUPLE_STRUCT(TCoords, (std::uint32_t, n));
SKELDA_DEBUG_UNIT_STRUCT(Tensors);
SKELDA_DEBUG_TUPLE_STRUCT(Generic, (std::uint32_t, n));
}  // namespace element_kind

// How the values of a data array are read. The default is Generic with one component.
struct ElementKind
    : std::variant<element_kind::ColorScalars, element_kind::LookupTable, element_kind::Scalars,
                   element_kind::Vectors, element_kind::Normals, element_kind::TCoords, element_kind::Tensors,
                   element_kind::Generic> {
  using variant::variant;
  ElementKind() : variant(element_kind::Generic{1}) {}

  // LookupTable 4, Vectors and Normals 3, Tensors 9, the others their own count.
  std::uint32_t num_comp() const;
};

// ---- arrays and attributes --------------------------------------------------------------

namespace model {
struct Attribute;
}

// A named array of values, grouped by `elem`.
template <class E>
struct DataArrayBase {
  std::string name;
  E elem = default_elem();
  DataBuffer data;

  static E default_elem() {
    if constexpr (std::is_same_v<E, std::uint32_t>) return 1u;
    else return E{};
  }

  std::uint32_t num_comp() const {
    if constexpr (std::is_same_v<E, std::uint32_t>) return elem;
    else return elem.num_comp();
  }

  // An unnamed array of one generic component over `buffer`.
  static DataArrayBase from_buffer(DataBuffer buffer) { return DataArrayBase{{}, default_elem(), std::move(buffer)}; }

  // Builders of attributes with an empty F32 buffer; the values come with Attribute::with_data.
  static model::Attribute scalars(std::string_view name, std::uint32_t n);
  static model::Attribute vectors(std::string_view name);
  static model::Attribute normals(std::string_view name);
  static model::Attribute tcoords(std::string_view name, std::uint32_t n);
  static model::Attribute tensors(std::string_view name);
  static model::Attribute generic(std::string_view name, std::uint32_t n);

  bool operator==(const DataArrayBase&) const = default;
  SKELDA_DEBUG_RECORD_NAMED("DataArrayBase", DataArrayBase, name, elem, data)
};

// An array of a field: a name, a component count and the values.
using FieldArray = DataArrayBase<std::uint32_t>;

namespace model {

using DataArray = DataArrayBase<ElementKind>;

// A named field of arrays, each with its own name and component count.
struct Field {
  std::string name;
  std::vector<FieldArray> data_array;
  bool operator==(const Field&) const = default;
  SKELDA_DEBUG_RECORD(Field, name, data_array)
};

// One attribute of a piece: an array, or a field of arrays.
struct Attribute : std::variant<DataArray, Field> {
  using variant::variant;

  // The array's name, or the field's.
  std::string_view name() const;
  // For an array, replaces its values by `buffer`; a field is returned unchanged and the
  // buffer dropped.
  Attribute with_data(DataBuffer buffer) &&;

  friend void debug_fmt(common::DebugOut& o, const Attribute& a);
};

}  // namespace model

template <class E>
model::Attribute DataArrayBase<E>::scalars(std::string_view name, std::uint32_t n) {
  return model::DataArray{std::string(name), element_kind::Scalars{n, std::nullopt}, {}};
}
template <class E>
model::Attribute DataArrayBase<E>::vectors(std::string_view name) {
  return model::DataArray{std::string(name), element_kind::Vectors{}, {}};
}
template <class E>
model::Attribute DataArrayBase<E>::normals(std::string_view name) {
  return model::DataArray{std::string(name), element_kind::Normals{}, {}};
}
template <class E>
model::Attribute DataArrayBase<E>::tcoords(std::string_view name, std::uint32_t n) {
  return model::DataArray{std::string(name), element_kind::TCoords{n}, {}};
}
template <class E>
model::Attribute DataArrayBase<E>::tensors(std::string_view name) {
  return model::DataArray{std::string(name), element_kind::Tensors{}, {}};
}
template <class E>
model::Attribute DataArrayBase<E>::generic(std::string_view name, std::uint32_t n) {
  return model::DataArray{std::string(name), element_kind::Generic{n}, {}};
}

// The attribute lists of one piece, in the order they were read and are written.
struct Attributes {
  std::vector<model::Attribute> point;
  std::vector<model::Attribute> cell;
  bool operator==(const Attributes&) const = default;
  SKELDA_DEBUG_RECORD(Attributes, point, cell)
};

// Whether every array of `list` holds `n` tuples of its component count; lookup tables, which
// hold colours rather than tuples, aside.
bool holds_tuples(const std::vector<model::Attribute>& list, std::uint64_t n);

// ---- pieces -----------------------------------------------------------------------------

namespace model {

struct DataSet;

struct Coordinates {
  DataBuffer x;
  DataBuffer y;
  DataBuffer z;
  bool operator==(const Coordinates&) const = default;
  SKELDA_DEBUG_RECORD(Coordinates, x, y, z)
};

}  // namespace model

struct ImageDataPiece {
  model::Extent extent;
  Attributes data;

  bool operator==(const ImageDataPiece&) const = default;
  SKELDA_DEBUG_RECORD(ImageDataPiece, extent, data)
};

struct RectilinearGridPiece {
  model::Extent extent;
  model::Coordinates coords;
  Attributes data;

  bool operator==(const RectilinearGridPiece&) const = default;
  SKELDA_DEBUG_RECORD(RectilinearGridPiece, extent, coords, data)
};

struct StructuredGridPiece {
  model::Extent extent;
  DataBuffer points;  // x y z of each point in turn
  Attributes data;

  // Whole points: the values divided by 3, rounded down.
  std::uint64_t num_points() const { return points.len() / 3; }
  bool operator==(const StructuredGridPiece&) const = default;
  SKELDA_DEBUG_RECORD(StructuredGridPiece, extent, points, data)
};

struct PolyDataPiece {
  DataBuffer points;  // three values per point
  std::optional<CellVertices> verts;
  std::optional<CellVertices> lines;
  std::optional<CellVertices> polys;
  std::optional<CellVertices> strips;
  Attributes data;

  std::uint64_t num_points() const { return points.len() / 3; }
  // The cells of each section (0 when absent), and of all four.
  std::uint64_t num_verts() const { return verts ? verts->num_cells() : 0; }
  std::uint64_t num_lines() const { return lines ? lines->num_cells() : 0; }
  std::uint64_t num_polys() const { return polys ? polys->num_cells() : 0; }
  std::uint64_t num_strips() const { return strips ? strips->num_cells() : 0; }
  std::uint64_t num_cells() const { return num_verts() + num_lines() + num_polys() + num_strips(); }
  bool operator==(const PolyDataPiece&) const = default;
  SKELDA_DEBUG_RECORD(PolyDataPiece, points, verts, lines, polys, strips, data)
};

struct UnstructuredGridPiece {
  DataBuffer points;  // three values per point
  model::Cells cells;
  Attributes data;

  std::uint64_t num_points() const { return points.len() / 3; }
  bool operator==(const UnstructuredGridPiece&) const = default;
  SKELDA_DEBUG_RECORD(UnstructuredGridPiece, points, cells, data)
};

namespace model {

// Whether a structured piece fits `extent`: its points (one per lattice point), its coordinates
// (one per point along each axis) and its point and cell arrays (one tuple per point, per cell).
// False as well when the extent's counts do not fit in 64 bits (structured_num_points).
bool fits_extent(const ImageDataPiece& piece, const Extent& extent);
bool fits_extent(const StructuredGridPiece& piece, const Extent& extent);
bool fits_extent(const RectilinearGridPiece& piece, const Extent& extent);

namespace piece {
// A piece kept in another file: the path as written in the referencing file, and the extent
// that file gave it.
struct Source {
  std::string path;
  std::optional<Extent> extent;
  bool operator==(const Source&) const = default;
  SKELDA_DEBUG_TUPLE(Source, path, extent)
};
// A whole data set read from such a file, not yet reduced to one piece record.
struct Loaded {
  common::Box<DataSet> data_set;
  bool operator==(const Loaded&) const;
  friend void debug_fmt(common::DebugOut& o, const Loaded& l);
};
// The piece's data itself.
template <class P>
struct Inline {
  common::Box<P> data;
  bool operator==(const Inline&) const = default;
  SKELDA_DEBUG_TUPLE(Inline, data)
};
}  // namespace piece

// One piece of a data set of the kind whose piece record is P.
template <class P>
struct Piece : std::variant<piece::Source, piece::Loaded, piece::Inline<P>> {
  using Base = std::variant<piece::Source, piece::Loaded, piece::Inline<P>>;
  using Base::Base;
  Piece(P record) : Base(piece::Inline<P>{common::Box<P>(std::move(record))}) {}  // NOLINT: conversion

};

// ---- data sets --------------------------------------------------------------------------

}  // namespace model

// What a parallel XML file declares about the arrays of its pieces.
struct ArrayMetaData {
  std::string name;
  ElementKind elem;
  model::ScalarType scalar_type = model::ScalarType::F32;
  bool operator==(const ArrayMetaData&) const = default;
  SKELDA_DEBUG_RECORD(ArrayMetaData, name, elem, scalar_type)
};

struct AttributesMetaData {
  std::vector<ArrayMetaData> point_data;
  std::vector<ArrayMetaData> cell_data;
  bool operator==(const AttributesMetaData&) const = default;
  SKELDA_DEBUG_RECORD(AttributesMetaData, point_data, cell_data)
};

namespace meta_data {
struct ImageData {
  std::uint32_t ghost_level = 0;
  AttributesMetaData attributes;
  bool operator==(const ImageData&) const = default;
  SKELDA_DEBUG_RECORD(ImageData, ghost_level, attributes)
};
struct RectilinearGrid {
  std::uint32_t ghost_level = 0;
  std::array<model::ScalarType, 3> coords{};
  AttributesMetaData attributes;
  bool operator==(const RectilinearGrid&) const = default;
  SKELDA_DEBUG_RECORD(RectilinearGrid, ghost_level, coords, attributes)
};
// The meta data of point-based data sets: structured grid, unstructured grid, poly data.
template <int Kind>
struct PointSet {
  std::uint32_t ghost_level = 0;
  model::ScalarType points_type = model::ScalarType::F32;
  AttributesMetaData attributes;
  bool operator==(const PointSet&) const = default;
  static constexpr const char* kNames[] = {"StructuredGrid", "UnstructuredGrid", "PolyData"};
  SKELDA_DEBUG_RECORD_NAMED(kNames[Kind], PointSet, ghost_level, points_type, attributes)
};
using StructuredGrid = PointSet<0>;
using UnstructuredGrid = PointSet<1>;
using PolyData = PointSet<2>;
}  // namespace meta_data

struct MetaData : std::variant<meta_data::ImageData, meta_data::RectilinearGrid, meta_data::StructuredGrid,
                               meta_data::UnstructuredGrid, meta_data::PolyData> {
  using variant::variant;
};

namespace model {

namespace data_set {
struct ImageData {
  Extent extent;
  std::array<float, 3> origin{0, 0, 0};
  std::array<float, 3> spacing{1, 1, 1};
  std::optional<common::Box<MetaData>> meta;
  std::vector<Piece<ImageDataPiece>> pieces;
  bool operator==(const ImageData&) const = default;
  SKELDA_DEBUG_RECORD(ImageData, extent, origin, spacing, meta, pieces)
};
struct StructuredGrid {
  Extent extent;
  std::optional<common::Box<MetaData>> meta;
  std::vector<Piece<StructuredGridPiece>> pieces;
  bool operator==(const StructuredGrid&) const = default;
  SKELDA_DEBUG_RECORD(StructuredGrid, extent, meta, pieces)
};
struct RectilinearGrid {
  Extent extent;
  std::optional<common::Box<MetaData>> meta;
  std::vector<Piece<RectilinearGridPiece>> pieces;
  bool operator==(const RectilinearGrid&) const = default;
  SKELDA_DEBUG_RECORD(RectilinearGrid, extent, meta, pieces)
};
struct UnstructuredGrid {
  std::optional<common::Box<MetaData>> meta;
  std::vector<Piece<UnstructuredGridPiece>> pieces;
  bool operator==(const UnstructuredGrid&) const = default;
  SKELDA_DEBUG_RECORD(UnstructuredGrid, meta, pieces)
};
struct PolyData {
  std::optional<common::Box<MetaData>> meta;
  std::vector<Piece<PolyDataPiece>> pieces;
  bool operator==(const PolyData&) const = default;
  SKELDA_DEBUG_RECORD(PolyData, meta, pieces)
};
}  // namespace data_set

// The one data set of a file. A Field data set is one named field of arrays and nothing else.
struct DataSet : std::variant<data_set::ImageData, data_set::StructuredGrid, data_set::RectilinearGrid,
                              data_set::UnstructuredGrid, data_set::PolyData, Field> {
  using variant::variant;

  // A data set of the piece's kind holding it as its one inline piece, without meta data.
  // Image data get origin (0, 0, 0) and spacing (1, 1, 1); structured kinds the piece's extent.
  static DataSet from_piece(ImageDataPiece piece);
  static DataSet from_piece(StructuredGridPiece piece);
  static DataSet from_piece(RectilinearGridPiece piece);
  static DataSet from_piece(UnstructuredGridPiece piece);
  static DataSet from_piece(PolyDataPiece piece);
};

inline bool piece::Loaded::operator==(const Loaded& other) const { return *data_set == *other.data_set; }
namespace piece {
inline void debug_fmt(common::DebugOut& o, const Loaded& l) { o.tuple("Loaded").item(l.data_set).finish(); }
}  // namespace piece

}  // namespace model

// One VTK file in memory.
struct Vtk {
  Version version;
  std::string title;
  ByteOrder byte_order = ByteOrder::BigEndian;
  model::DataSet data;
  // The path of the file the model was read from; set only when an XML file is read by path.
  std::optional<std::string> file_path;

  bool operator==(const Vtk&) const = default;
  SKELDA_DEBUG_RECORD(Vtk, version, title, byte_order, data, file_path)
};

}  // namespace skelda
