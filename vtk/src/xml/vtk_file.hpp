#pragma once
// The records of the XML VTK schema: one record per kind of element, one field per attribute,
// child element or content the library reads, in the order the writer writes them. Records
// are plain values that own everything they hold, `VTKFile` the whole document, unless it was
// read with `ReadContents::Borrowed` (read.hpp): its texts and appended bytes are then views of
// the document's bytes.
//
// Each record read from an element has `deserialize`, which reads that element from the
// document (see de.hpp); the whole document is read by `read_vtk_file` (read.hpp).

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "common/box.hpp"
#include "common/debug.hpp"
#include "common/result.hpp"
#include "skelda/model/cells.hpp"
#include "skelda/model/data_buffer.hpp"
#include "skelda/model/types.hpp"
#include "skelda/model/compressor.hpp"
#include "skelda/model/xml_errors.hpp"

namespace skelda::xml {

class Deserializer;
struct Key;

// ---- enumerations -------------------------------------------------------------------------

enum class DataSetType : std::uint8_t {
  ImageData = 0, PolyData = 1, RectilinearGrid = 2, StructuredGrid = 3, UnstructuredGrid = 4,
  PImageData = 5, PPolyData = 6, PRectilinearGrid = 7, PStructuredGrid = 8, PUnstructuredGrid = 9,
};

enum class ScalarType : std::uint8_t {
  Int8 = 0, UInt8 = 1, Int16 = 2, UInt16 = 3, Int32 = 4, UInt32 = 5, Int64 = 6, UInt64 = 7, Float32 = 8, Float64 = 9,
};

enum class DataArrayFormat : std::uint8_t { Appended = 0, Binary = 1, Ascii = 2 };

enum class Encoding : std::uint8_t { Base64 = 0, Raw = 1 };

// The XML names of each enumeration, in value order. Matched whole and case-sensitively.
template <class E>
struct XmlNames;
template <>
struct XmlNames<DataSetType> {
  static constexpr std::string_view kNames[] = {
      "ImageData",  "PolyData",  "RectilinearGrid",  "StructuredGrid",  "UnstructuredGrid",
      "PImageData", "PPolyData", "PRectilinearGrid", "PStructuredGrid", "PUnstructuredGrid"};
};
template <>
struct XmlNames<ScalarType> {
  static constexpr std::string_view kNames[] = {"Int8",  "UInt8",  "Int16",   "UInt16",  "Int32",
                                                "UInt32", "Int64", "UInt64", "Float32", "Float64"};
};
template <>
struct XmlNames<DataArrayFormat> {
  static constexpr std::string_view kNames[] = {"appended", "binary", "ascii"};
};
template <>
struct XmlNames<Encoding> {
  static constexpr std::string_view kNames[] = {"base64", "raw"};
};
template <>
struct XmlNames<ByteOrder> {
  static constexpr std::string_view kNames[] = {"BigEndian", "LittleEndian"};
};

template <class E>
constexpr std::span<const std::string_view> xml_names() {
  return XmlNames<E>::kNames;
}
// The XML name of a value: what the writer writes and `from_name` (values.hpp) reads back.
template <class E>
constexpr std::string_view xml_name(E value) {
  return XmlNames<E>::kNames[static_cast<std::size_t>(value)];
}

// The model's value type of a schema type (Int8 is I8, ...); the schema has no Bit.
constexpr model::ScalarType to_model_type(ScalarType t) {
  constexpr model::ScalarType kTypes[] = {
      model::ScalarType::I8,  model::ScalarType::U8,  model::ScalarType::I16, model::ScalarType::U16,
      model::ScalarType::I32, model::ScalarType::U32, model::ScalarType::I64, model::ScalarType::U64,
      model::ScalarType::F32, model::ScalarType::F64};
  return kTypes[static_cast<std::size_t>(t)];
}

// The schema type a model value type is written as; Bit is written as UInt8.
constexpr ScalarType to_xml_type(model::ScalarType t) {
  constexpr ScalarType kTypes[] = {ScalarType::UInt8, ScalarType::UInt8,  ScalarType::Int8,    ScalarType::UInt16,
                                   ScalarType::Int16, ScalarType::UInt32, ScalarType::Int32,   ScalarType::UInt64,
                                   ScalarType::Int64, ScalarType::Float32, ScalarType::Float64};
  return kTypes[static_cast<std::size_t>(t)];
}

// Bytes per value: 1, 1, 2, 2, 4, 4, 8, 8, 4, 8.
constexpr std::size_t value_size(ScalarType t) { return model::size(to_model_type(t)); }

// Debug forms: the variant names.
inline void debug_fmt(common::DebugOut& o, DataSetType t) { o.raw(xml_name(t)); }
inline void debug_fmt(common::DebugOut& o, ScalarType t) { o.raw(xml_name(t)); }
inline void debug_fmt(common::DebugOut& o, DataArrayFormat f) {
  constexpr std::string_view kNames[] = {"Appended", "Binary", "Ascii"};
  o.raw(kNames[static_cast<std::size_t>(f)]);
}
inline void debug_fmt(common::DebugOut& o, Encoding e) { o.raw(e == Encoding::Base64 ? "Base64" : "Raw"); }

// ---- values -------------------------------------------------------------------------------

// x0 x1 y0 y1 z0 z1: the first and last point index along x, then y, then z, as written.
struct Extent {
  std::array<std::int32_t, 6> ranges{};
  // The extent text of a key (values.hpp: parse_extent).
  static common::Result<Extent, DeError> deserialize(Deserializer& de, const Key& key);
  bool operator==(const Extent&) const = default;
  DEBUG_TUPLE(Extent, ranges)
};

// Contents read from a document: `Owned` (std::string or a byte vector) of their own, or a
// view of the document's bytes, which must then outlive them. Equal when the contents are.
template <class Owned>
class Held {
 public:
  using value_type = typename Owned::value_type;
  using View = std::conditional_t<std::is_same_v<Owned, std::string>, std::string_view, std::span<const value_type>>;

  Held() = default;
  template <class S>
    requires std::is_convertible_v<S&&, Owned>
  Held(S&& owned) : store_(Owned(std::forward<S>(owned))) {}
  Held(std::initializer_list<value_type> owned) : store_(Owned(owned)) {}
  static Held borrowed(View view) {
    Held h;
    h.store_ = view;
    return h;
  }

  View view() const {
    if (const auto* owned = std::get_if<Owned>(&store_)) return View(owned->data(), owned->size());
    return std::get<View>(store_);
  }
  auto begin() const { return view().begin(); }
  auto end() const { return view().end(); }
  std::size_t size() const { return view().size(); }
  bool empty() const { return size() == 0; }
  bool is_borrowed() const { return std::holds_alternative<View>(store_); }
  // Keeps the first `n` elements (n <= size()).
  void truncate(std::size_t n) {
    if (auto* owned = std::get_if<Owned>(&store_)) {
      owned->resize(n);
    } else {
      View& view = std::get<View>(store_);
      view = View(view.data(), n);
    }
  }

  friend bool operator==(const Held& a, const Held& b) {
    const View x = a.view();
    const View y = b.view();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
  }
  friend void debug_fmt(common::DebugOut& o, const Held& h) { o.value(h.view()); }

 private:
  std::variant<Owned, View> store_;
};

// Whether the large contents read from a document (array texts, appended bytes) are copies of
// the record's own or views of the document (`Held::borrowed`).
enum class ReadContents : std::uint8_t { Copied, Borrowed };

// The bytes of an appended data element after its leading underscore.
struct RawData {
  Held<std::vector<std::uint8_t>> bytes;
  bool operator==(const RawData&) const = default;
  DEBUG_TUPLE(RawData, bytes)
};

// How the arrays of one file are encoded; built from a `VTKFile`, never read.
struct EncodingInfo {
  ByteOrder byte_order = ByteOrder::BigEndian;
  ScalarType header_type = ScalarType::UInt64;
  Compressor compressor = Compressor::None;
  std::uint32_t compression_level = 0;
  bool operator==(const EncodingInfo&) const = default;
  DEBUG_RECORD(EncodingInfo, byte_order, header_type, compressor, compression_level)
};

// ---- arrays -------------------------------------------------------------------------------

// Carries nothing; prints as "()".
struct InformationKey {
  bool operator==(const InformationKey&) const = default;
  friend void debug_fmt(common::DebugOut& o, const InformationKey&) { o.raw("()"); }
};

// The values of a Binary item: a buffer, or the UInt64 connectivity or end offsets of a
// count-prefixed cell list, made as they are written.
using BinaryValues = std::variant<DataBuffer, LegacyConnectivity, CommonCountOffsets>;

namespace data_item {
// The bytes of the values.
inline std::size_t num_bytes(const BinaryValues& values) {
  return std::visit(
      [](const auto& v) -> std::size_t {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, DataBuffer>) {
          return v.num_bytes();
        } else {
          return sizeof(std::uint64_t) * v.size();
        }
      },
      values);
}
// One text run or CDATA section of a DataArray's content: ASCII numbers or Base64 text.
struct Data {
  Held<std::string> text;
  bool operator==(const Data&) const = default;
  DEBUG_TUPLE(Data, text)
};

// Bytes the writer writes as one Base64 text, never read: `head` (a size header, or a header
// and the compressed values), then the values of `values` in `order`.
struct Binary {
  std::vector<std::uint8_t> head;
  BinaryValues values;
  ByteOrder order = ByteOrder::BigEndian;
  std::size_t num_bytes() const { return head.size() + data_item::num_bytes(values); }
  bool operator==(const Binary&) const = default;
  DEBUG_RECORD(Binary, head, values, order)
};
// A child element inside a DataArray; neither its name nor its content is kept.
struct Meta {
  InformationKey information_key;
  bool operator==(const Meta&) const = default;
  DEBUG_RECORD(Meta, information_key)
};
}  // namespace data_item

// One item of a DataArray's content, in document order.
struct Data : std::variant<data_item::Data, data_item::Meta, data_item::Binary> {
  using variant::variant;
  // Reads one item: a text run or CDATA section, or a whole child element.
  static common::Result<Data, DeError> deserialize(Deserializer& de);
};

struct DataArray {
  ScalarType scalar_type = ScalarType::Int8;
  std::string name;
  DataArrayFormat format = DataArrayFormat::Appended;
  std::optional<std::uint32_t> offset;  // byte offset into the appended data
  std::uint32_t num_comp = 1;
  std::optional<double> range_min;
  std::optional<double> range_max;
  std::vector<Data> data;

  static common::Result<DataArray, DeError> deserialize(Deserializer& de);
  bool operator==(const DataArray&) const = default;
  DEBUG_RECORD(DataArray, scalar_type, name, format, offset, num_comp, range_min, range_max, data)
};

struct PDataArray {
  ScalarType scalar_type = ScalarType::Int8;
  std::string name;
  std::uint32_t num_comp = 1;

  static common::Result<PDataArray, DeError> deserialize(Deserializer& de);
  bool operator==(const PDataArray&) const = default;
  DEBUG_RECORD(PDataArray, scalar_type, name, num_comp)
};

// ---- point and cell data ------------------------------------------------------------------

// The names of the arrays active as scalars, vectors, normals, tensors and texture
// coordinates; never read, taken out of the two records below by the conversion.
struct AttributeInfo {
  std::optional<std::string> scalars;
  std::optional<std::string> vectors;
  std::optional<std::string> normals;
  std::optional<std::string> tensors;
  std::optional<std::string> tcoords;
  bool operator==(const AttributeInfo&) const = default;
  DEBUG_RECORD(AttributeInfo, scalars, vectors, normals, tensors, tcoords)
};

// "PointData" and "CellData".
struct AttributeData {
  std::optional<std::string> scalars;
  std::optional<std::string> vectors;
  std::optional<std::string> normals;
  std::optional<std::string> tensors;
  std::optional<std::string> tcoords;
  std::vector<DataArray> data_array;

  static common::Result<AttributeData, DeError> deserialize(Deserializer& de);
  bool operator==(const AttributeData&) const = default;
  DEBUG_RECORD(AttributeData, scalars, vectors, normals, tensors, tcoords, data_array)
};

// "PPointData" and "PCellData".
struct PAttributeData {
  std::optional<std::string> scalars;
  std::optional<std::string> vectors;
  std::optional<std::string> normals;
  std::optional<std::string> tensors;
  std::optional<std::string> tcoords;
  std::vector<PDataArray> data_array;

  static common::Result<PAttributeData, DeError> deserialize(Deserializer& de);
  bool operator==(const PAttributeData&) const = default;
  DEBUG_RECORD(PAttributeData, scalars, vectors, normals, tensors, tcoords, data_array)
};

// ---- points, coordinates, cells -----------------------------------------------------------

struct Points {
  DataArray data;
  static common::Result<Points, DeError> deserialize(Deserializer& de);
  bool operator==(const Points&) const = default;
  DEBUG_RECORD(Points, data)
};

struct PPoints {
  PDataArray data;
  static common::Result<PPoints, DeError> deserialize(Deserializer& de);
  bool operator==(const PPoints&) const = default;
  DEBUG_RECORD(PPoints, data)
};

// The x, y and z coordinate arrays of a rectilinear piece, in document order.
struct Coordinates {
  std::array<DataArray, 3> arrays;
  static common::Result<Coordinates, DeError> deserialize(Deserializer& de);
  bool operator==(const Coordinates&) const = default;
  DEBUG_TUPLE(Coordinates, arrays)
};

struct PCoordinates {
  std::array<PDataArray, 3> arrays;
  static common::Result<PCoordinates, DeError> deserialize(Deserializer& de);
  bool operator==(const PCoordinates&) const = default;
  DEBUG_TUPLE(PCoordinates, arrays)
};

// "Cells": the arrays named "connectivity", "offsets" and "types".
struct Cells {
  DataArray connectivity;
  DataArray offsets;
  DataArray types;
  static common::Result<Cells, DeError> deserialize(Deserializer& de);
  bool operator==(const Cells&) const = default;
  DEBUG_RECORD(Cells, connectivity, offsets, types)
};

// "Verts", "Lines", "Strips" and "Polys": the arrays named "connectivity" and "offsets".
struct Topo {
  DataArray connectivity;
  DataArray offsets;
  static common::Result<Topo, DeError> deserialize(Deserializer& de);
  bool operator==(const Topo&) const = default;
  DEBUG_RECORD(Topo, connectivity, offsets)
};

// ---- pieces -------------------------------------------------------------------------------

// A "Piece" of a serial data set. Its sections are kept on the heap, so that a piece pays for
// the sections it holds: a file of empty pieces takes memory in proportion to its size.
struct Piece {
  std::optional<Extent> extent;
  std::uint32_t number_of_points = 0;
  std::uint32_t number_of_cells = 0;
  std::uint32_t number_of_lines = 0;
  std::uint32_t number_of_strips = 0;
  std::uint32_t number_of_polys = 0;
  std::uint32_t number_of_verts = 0;
  common::LazyBox<AttributeData> point_data;
  common::LazyBox<AttributeData> cell_data;
  common::OptionalBox<Points> points;
  common::OptionalBox<Cells> cells;
  common::OptionalBox<Topo> verts;
  common::OptionalBox<Topo> lines;
  common::OptionalBox<Topo> strips;
  common::OptionalBox<Topo> polys;
  common::OptionalBox<Coordinates> coordinates;

  static common::Result<Piece, DeError> deserialize(Deserializer& de);
  bool operator==(const Piece&) const = default;
  DEBUG_RECORD(Piece, extent, number_of_points, number_of_cells, number_of_lines, number_of_strips,
               number_of_polys, number_of_verts, point_data, cell_data, points, cells, verts, lines, strips,
               polys, coordinates)
};

// A "Piece" of a parallel data set: the path of the piece file, as written.
struct PieceSource {
  std::optional<Extent> extent;
  std::string source;

  static common::Result<PieceSource, DeError> deserialize(Deserializer& de);
  bool operator==(const PieceSource&) const = default;
  DEBUG_RECORD(PieceSource, extent, source)
};

// ---- data sets ----------------------------------------------------------------------------

struct ImageData {
  Extent whole_extent;
  std::array<float, 3> origin{};
  std::array<float, 3> spacing{};
  std::vector<Piece> pieces;

  static common::Result<ImageData, DeError> deserialize(Deserializer& de);
  bool operator==(const ImageData&) const = default;
  DEBUG_RECORD(ImageData, whole_extent, origin, spacing, pieces)
};

// "RectilinearGrid" and "StructuredGrid".
struct Grid {
  Extent whole_extent;
  std::vector<Piece> pieces;

  static common::Result<Grid, DeError> deserialize(Deserializer& de);
  bool operator==(const Grid&) const = default;
  DEBUG_RECORD(Grid, whole_extent, pieces)
};

// "PolyData" and "UnstructuredGrid".
struct Unstructured {
  std::vector<Piece> pieces;

  static common::Result<Unstructured, DeError> deserialize(Deserializer& de);
  bool operator==(const Unstructured&) const = default;
  DEBUG_RECORD(Unstructured, pieces)
};

struct PImageData {
  std::uint32_t ghost_level = 0;
  Extent whole_extent;
  std::array<float, 3> origin{};
  std::array<float, 3> spacing{};
  std::optional<PAttributeData> point_data;
  std::optional<PAttributeData> cell_data;
  std::vector<PieceSource> pieces;

  static common::Result<PImageData, DeError> deserialize(Deserializer& de);
  bool operator==(const PImageData&) const = default;
  DEBUG_RECORD(PImageData, ghost_level, whole_extent, origin, spacing, point_data, cell_data, pieces)
};

struct PRectilinearGrid {
  std::uint32_t ghost_level = 0;
  Extent whole_extent;
  std::optional<PAttributeData> point_data;
  std::optional<PAttributeData> cell_data;
  PCoordinates coords;
  std::vector<PieceSource> pieces;

  static common::Result<PRectilinearGrid, DeError> deserialize(Deserializer& de);
  bool operator==(const PRectilinearGrid&) const = default;
  DEBUG_RECORD(PRectilinearGrid, ghost_level, whole_extent, point_data, cell_data, coords, pieces)
};

struct PStructuredGrid {
  std::uint32_t ghost_level = 0;
  Extent whole_extent;
  std::optional<PAttributeData> point_data;
  std::optional<PAttributeData> cell_data;
  PPoints points;
  std::vector<PieceSource> pieces;

  static common::Result<PStructuredGrid, DeError> deserialize(Deserializer& de);
  bool operator==(const PStructuredGrid&) const = default;
  DEBUG_RECORD(PStructuredGrid, ghost_level, whole_extent, point_data, cell_data, points, pieces)
};

// "PPolyData" and "PUnstructuredGrid".
struct PUnstructured {
  std::uint32_t ghost_level = 0;
  std::optional<PAttributeData> point_data;
  std::optional<PAttributeData> cell_data;
  PPoints points;
  std::vector<PieceSource> pieces;

  static common::Result<PUnstructured, DeError> deserialize(Deserializer& de);
  bool operator==(const PUnstructured&) const = default;
  DEBUG_RECORD(PUnstructured, ghost_level, point_data, cell_data, points, pieces)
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
  DEBUG_RECORD(AppendedData, encoding, data)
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
  DEBUG_RECORD(VTKFile, data_set_type, version, byte_order, header_type, compressor, appended_data, data_set)
};

}  // namespace skelda::xml
