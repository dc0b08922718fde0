#include <algorithm>
#include <limits>
#include <variant>

#include "vtk/src/xml/write/from_model.hpp"

#include "common/src/debug.hpp"
#include "common/src/large_storage.hpp"
#include "common/src/warning.hpp"

#include "vtk/src/codec/base64.hpp"
#include "vtk/src/load/load_chain.hpp"
#include "vtk/src/load/piece_loading.hpp"
#include "vtk/src/xml/model/attributes.hpp"
#include "vtk/src/xml/model/encode.hpp"
#include "vtk/src/xml/model/to_model.hpp"
#include "vtk/src/xml/write/records.hpp"

namespace skelda::xml {

namespace {

using common::Err;
template <class T>
using Checked = common::Result<T, ValidationError>;

ValidationError invalid_format() { return validation_error::InvalidDataFormat{}; }
ValidationError too_many(std::uint64_t n) {
  return validation_error::TooManyElements{static_cast<std::uint32_t>(std::min<std::uint64_t>(n, UINT32_MAX))};
}

// A count as the 32-bit attribute that holds it.
Checked<std::uint32_t> count(std::uint64_t n) {
  if (n > UINT32_MAX) return Err{too_many(n)};
  return static_cast<std::uint32_t>(n);
}

// An extent as six 32-bit integers: ranges as stored, point counts n as 0..n-1.
Checked<Extent> xml_extent(const model::Extent& e) {
  if (const auto* r = std::get_if<model::ExtentRanges>(&e)) {
    const auto& a = r->ranges;
    return Extent{{a[0].start, a[0].end, a[1].start, a[1].end, a[2].start, a[2].end}};
  }
  const auto& d = std::get<model::ExtentDims>(e).dims;
  Extent out;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::int64_t last = std::int64_t{d[i]} - 1;
    if (last > std::numeric_limits<std::int32_t>::max()) return Err{too_many(d[i])};
    out.ranges[2 * i + 1] = static_cast<std::int32_t>(last);
  }
  return out;
}

// A cell list checked for the document, in the layout its arrays are made from: the XML
// layout, or a count-prefixed list whose connectivity is made as it is written, with its end
// offsets (`xml.offsets`) or, when its cells all have one count, nothing more: the offsets too
// are made as they are written.
struct DocumentCells {
  XmlCellVertices xml;
  std::optional<LegacyCellVertices> legacy;
  std::optional<std::uint32_t> count;

  std::size_t num_cells() const { return legacy ? legacy->num_cells : xml.offsets.size(); }
  std::size_t connectivity_size() const {
    return legacy ? legacy->vertices.size() - legacy->num_cells : xml.connectivity.size();
  }
  std::uint64_t last_offset() const {
    if (count) return std::uint64_t{*count} * num_cells();
    return xml.offsets.empty() ? 0 : xml.offsets.back();
  }
};

// A cell list for the XML layout, as the reader takes it back: InvalidDataFormat when it does
// not convert, DecreasingOffsets, or DataArraySizeMismatch when the last end offset is not the
// length of the connectivity (a legacy count word beyond the indices that follow it). A
// count-prefixed list is kept as it is when `keep_legacy`.
Checked<DocumentCells> xml_cells(CellVertices cells, bool keep_legacy) {
  DocumentCells out;
  if (auto* legacy = std::get_if<LegacyCellVertices>(&cells); legacy && keep_legacy) {
    out.count = legacy->common_count();
    if (!out.count) {
      auto offsets = end_offsets(*legacy);
      if (!offsets) return Err{invalid_format()};
      out.xml.offsets = std::move(*offsets);
    }
    out.legacy = std::move(*legacy);
  } else {
    auto xml = std::move(cells).into_xml();
    if (!xml) return Err{invalid_format()};
    out.xml = std::move(*xml);
  }
  SKELDA_TRY(check_offsets_increase(out.xml.offsets));
  const std::uint64_t last = out.last_offset();
  if (last != out.connectivity_size()) {
    return Err{ValidationError(validation_error::DataArraySizeMismatch{"connectivity", last, out.connectivity_size()})};
  }
  return out;
}

// How every array of the document is written.
struct Encoder {
  EncodingInfo info;
  Base64Text when = Base64Text::Now;
  // The Base64 length of the binary items made so far, and at least the bytes of the text
  // around the arrays made so far.
  mutable std::size_t base64_chars = 0;
  mutable std::size_t text_bytes = kDocumentText;

  // The text of the document around its pieces, of a piece around its arrays, and of an array
  // besides its values and its name (which a role attribute may name again, and escaping may
  // make six times as long).
  static constexpr std::size_t kDocumentText = std::size_t{1} << 16;
  static constexpr std::size_t kPieceText = 1024;
  static constexpr std::size_t kArrayText = 256;

  void count(const DataArray& a) const {
    text_bytes += kArrayText + 12 * a.name.size();
    for (const Data& item : a.data) {
      if (const auto* b = std::get_if<data_item::Binary>(&item)) base64_chars += codec::base64_encoded_len(b->num_bytes());
    }
  }
  void count_piece() const { text_bytes += kPieceText; }
  Checked<DataArray> array(DataBuffer values, std::uint32_t num_comp = 1, std::string name = {}) const {
    DataArray out = SKELDA_TRY(encode_data_array(std::move(values), info, when));
    count(out);
    out.name = std::move(name);
    out.num_comp = num_comp;
    return out;
  }
  Checked<DataArray> indices(Values<std::uint64_t> values, std::string name) const {
    return array(DataBuffer(std::move(values)), 1, std::move(name));
  }
  Checked<Points> points(DataBuffer values) const { return Points{SKELDA_TRY(array(std::move(values), 3))}; }
  Checked<std::monostate> attributes(Attributes data, Piece& out) const {
    out.point_data = SKELDA_TRY(attributes_to_xml(std::move(data.point), info, when));
    out.cell_data = SKELDA_TRY(attributes_to_xml(std::move(data.cell), info, when));
    for (const DataArray& a : out.point_data->data_array) count(a);
    for (const DataArray& a : out.cell_data->data_array) count(a);
    return std::monostate{};
  }
  // A cell list checked as xml_cells checks it; a count-prefixed list is kept as it is for
  // arrays encoded at write time.
  Checked<DocumentCells> cells(CellVertices list) const {
    return xml_cells(std::move(list), when == Base64Text::AtWrite && info.compressor == Compressor::None);
  }
  // The connectivity and offsets arrays of checked cells.
  Checked<Topo> cell_arrays(DocumentCells cells) const {
    if (!cells.legacy) {
      DataArray connectivity = SKELDA_TRY(indices(std::move(cells.xml.connectivity), "connectivity"));
      DataArray offsets = SKELDA_TRY(indices(std::move(cells.xml.offsets), "offsets"));
      return Topo{std::move(connectivity), std::move(offsets)};
    }
    const auto made = [&](BinaryValues values, const char* name) {
      DataArray out = encode_cell_indices(std::move(values), info);
      out.name = name;
      count(out);
      return out;
    };
    const std::uint64_t num_cells = cells.num_cells();
    if (cells.count) {
      DataArray connectivity = made(LegacyConnectivity(std::move(*cells.legacy), *cells.count), "connectivity");
      return Topo{std::move(connectivity), made(CommonCountOffsets{num_cells, *cells.count}, "offsets")};
    }
    DataArray connectivity = made(LegacyConnectivity(std::move(*cells.legacy), cells.xml.offsets), "connectivity");
    DataArray offsets = SKELDA_TRY(indices(std::move(cells.xml.offsets), "offsets"));
    return Topo{std::move(connectivity), std::move(offsets)};
  }
  // A section's cell list in the XML layout, checked as xml_cells checks it.
  Checked<Topo> topo(CellVertices section) const { return cell_arrays(SKELDA_TRY(cells(std::move(section)))); }
};

// ---- pieces -------------------------------------------------------------------------------

Checked<Piece> image_piece(ImageDataPiece p, const Encoder& e) {
  Piece out;
  out.extent = SKELDA_TRY(xml_extent(p.extent));
  SKELDA_TRY(e.attributes(std::move(p.data), out));
  return out;
}

Checked<Piece> rectilinear_piece(RectilinearGridPiece p, const Encoder& e) {
  Piece out;
  out.extent = SKELDA_TRY(xml_extent(p.extent));
  SKELDA_TRY(e.attributes(std::move(p.data), out));
  DataArray x = SKELDA_TRY(e.array(std::move(p.coords.x)));
  DataArray y = SKELDA_TRY(e.array(std::move(p.coords.y)));
  DataArray z = SKELDA_TRY(e.array(std::move(p.coords.z)));
  out.coordinates = Coordinates{{std::move(x), std::move(y), std::move(z)}};
  return out;
}

Checked<Piece> structured_piece(StructuredGridPiece p, const Encoder& e) {
  Piece out;
  out.extent = SKELDA_TRY(xml_extent(p.extent));
  // No points for an extent that has some (or more than a 64-bit count holds).
  if (p.num_points() == 0 && p.extent.num_points() != std::uint64_t{0}) return Err{invalid_format()};
  SKELDA_TRY(e.attributes(std::move(p.data), out));
  out.points = SKELDA_TRY(e.points(std::move(p.points)));
  return out;
}

// Whether the cells name any point (a cell of no vertices names none).
bool names_points(const CellVertices& cells) {
  if (const auto* legacy = std::get_if<LegacyCellVertices>(&cells)) return legacy->vertices.size() > legacy->num_cells;
  return !std::get<XmlCellVertices>(cells).connectivity.empty();
}

Checked<Piece> unstructured_piece(UnstructuredGridPiece p, const Encoder& e) {
  Piece out;
  out.number_of_points = SKELDA_TRY(count(p.num_points()));
  out.number_of_cells = SKELDA_TRY(count(p.cells.types.size()));
  auto cells = SKELDA_TRY(e.cells(std::move(p.cells.cell_verts)));
  if (cells.num_cells() != p.cells.types.size()) return Err{invalid_format()};
  // Cells that name points of a piece without points would not read back.
  if (out.number_of_points == 0 && cells.connectivity_size() != 0) return Err{invalid_format()};
  Values<std::uint8_t> types(p.cells.types.size());
  std::transform(p.cells.types.begin(), p.cells.types.end(), types.begin(),
                 [](model::CellType t) { return static_cast<std::uint8_t>(t); });
  common::free_large(p.cells.types);
  SKELDA_TRY(e.attributes(std::move(p.data), out));
  out.points = SKELDA_TRY(e.points(std::move(p.points)));
  Topo arrays = SKELDA_TRY(e.cell_arrays(std::move(cells)));
  DataArray type_array = SKELDA_TRY(e.array(DataBuffer(std::move(types)), 1, "types"));
  out.cells = Cells{std::move(arrays.connectivity), std::move(arrays.offsets), std::move(type_array)};
  return out;
}

Checked<Piece> poly_piece(PolyDataPiece p, const Encoder& e) {
  Piece out;
  out.number_of_points = SKELDA_TRY(count(p.num_points()));
  out.number_of_verts = SKELDA_TRY(count(p.num_verts()));
  out.number_of_lines = SKELDA_TRY(count(p.num_lines()));
  out.number_of_strips = SKELDA_TRY(count(p.num_strips()));
  out.number_of_polys = SKELDA_TRY(count(p.num_polys()));
  bool cells_name_points = false;
  const auto section = [&](std::optional<CellVertices>& cells, common::OptionalBox<Topo>& into) -> Checked<std::monostate> {
    if (!cells) return std::monostate{};
    cells_name_points = cells_name_points || names_points(*cells);
    into = SKELDA_TRY(e.topo(std::move(*cells)));
    return std::monostate{};
  };
  SKELDA_TRY(section(p.verts, out.verts));
  SKELDA_TRY(section(p.lines, out.lines));
  SKELDA_TRY(section(p.strips, out.strips));
  SKELDA_TRY(section(p.polys, out.polys));
  if (out.number_of_points == 0 && cells_name_points) return Err{invalid_format()};
  SKELDA_TRY(e.attributes(std::move(p.data), out));
  out.points = SKELDA_TRY(e.points(std::move(p.points)));
  return out;
}

// Loads each piece with the model's file path as base, all in one load, then converts it; the
// first failure ends the conversion.
template <class P, class Convert>
common::Result<std::vector<Piece>, XmlError> pieces_to_xml(std::vector<model::Piece<P>>& pieces,
                                                           const std::optional<std::string>& base_path,
                                                           const Encoder& encoder, Convert convert) {
  std::vector<Piece> out;
  out.reserve(pieces.size());
  LoadChain chain(base_path);
  for (model::Piece<P>& piece : pieces) {
    encoder.count_piece();
    P record = SKELDA_TRY(load_piece_data(std::move(piece), chain));
    out.push_back(SKELDA_TRY(convert(std::move(record))));
  }
  return out;
}

// A field data set as an image whose every array is the cell data of a piece of its own.
// A field as an image along x: one piece per array, with one cell per tuple. An array of no
// tuples has no place in it (a piece has at least one cell) and is left out with a warning.
Checked<ImageData> field_to_xml(model::Field field, const Encoder& e) {
  const auto tuples = [](const FieldArray& a) -> Checked<std::uint64_t> {
    if (a.elem == 0 || a.data.len() % a.elem != 0) return Err{invalid_format()};
    return a.data.len() / a.elem;
  };
  std::uint64_t longest = 0;
  std::string left_out;
  for (const FieldArray& a : field.data_array) {
    const std::uint64_t n = SKELDA_TRY(tuples(a));
    longest = std::max(longest, n);
    if (n > 0) continue;
    if (!left_out.empty()) left_out += ", ";
    common::write_quoted(left_out, a.name);
  }
  if (!left_out.empty()) common::warn("WARNING: Field arrays of no values are left out of the XML file: " + left_out);
  const auto extent_along_x = [](std::uint64_t n) -> Checked<Extent> {
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return Err{too_many(n)};
    return Extent{{0, static_cast<std::int32_t>(n), 0, 0, 0, 0}};
  };
  ImageData out;
  out.whole_extent = SKELDA_TRY(extent_along_x(longest));
  out.origin = {0, 0, 0};
  out.spacing = {1, 1, 1};
  for (FieldArray& a : field.data_array) {
    const std::uint64_t n = SKELDA_TRY(tuples(a));
    if (n == 0) continue;
    e.count_piece();
    Piece piece;
    piece.extent = SKELDA_TRY(extent_along_x(n));
    piece.cell_data->data_array.push_back(SKELDA_TRY(e.array(std::move(a.data), a.elem, std::move(a.name))));
    out.pieces.push_back(std::move(piece));
  }
  return out;
}

// One model data set into the document's data set.
struct FromModel {
  const Encoder& e;
  const std::optional<std::string>& base;

  common::Result<DataSet, XmlError> operator()(model::data_set::ImageData& s) const {
    xml::ImageData out{SKELDA_TRY(xml_extent(s.extent)), s.origin, s.spacing, {}};
    out.pieces = SKELDA_TRY(pieces_to_xml(s.pieces, base, e, [&](ImageDataPiece p) { return image_piece(std::move(p), e); }));
    return DataSet(data_set::ImageData{std::move(out)});
  }
  common::Result<DataSet, XmlError> operator()(model::data_set::StructuredGrid& s) const {
    Grid out{SKELDA_TRY(xml_extent(s.extent)), {}};
    out.pieces = SKELDA_TRY(pieces_to_xml(s.pieces, base, e, [&](StructuredGridPiece p) { return structured_piece(std::move(p), e); }));
    return DataSet(data_set::StructuredGrid{std::move(out)});
  }
  common::Result<DataSet, XmlError> operator()(model::data_set::RectilinearGrid& s) const {
    Grid out{SKELDA_TRY(xml_extent(s.extent)), {}};
    out.pieces =
        SKELDA_TRY(pieces_to_xml(s.pieces, base, e, [&](RectilinearGridPiece p) { return rectilinear_piece(std::move(p), e); }));
    return DataSet(data_set::RectilinearGrid{std::move(out)});
  }
  common::Result<DataSet, XmlError> operator()(model::data_set::UnstructuredGrid& s) const {
    Unstructured out;
    out.pieces =
        SKELDA_TRY(pieces_to_xml(s.pieces, base, e, [&](UnstructuredGridPiece p) { return unstructured_piece(std::move(p), e); }));
    return DataSet(data_set::UnstructuredGrid{std::move(out)});
  }
  common::Result<DataSet, XmlError> operator()(model::data_set::PolyData& s) const {
    Unstructured out;
    out.pieces = SKELDA_TRY(pieces_to_xml(s.pieces, base, e, [&](PolyDataPiece p) { return poly_piece(std::move(p), e); }));
    return DataSet(data_set::PolyData{std::move(out)});
  }
  common::Result<DataSet, XmlError> operator()(model::Field& f) const {
    return DataSet(data_set::ImageData{SKELDA_TRY(field_to_xml(std::move(f), e))});
  }
};


common::Result<VTKFile, XmlError> convert(Vtk vtk, const Encoder& encoder) {
  VTKFile out;
  out.data_set = SKELDA_TRY(std::visit(FromModel{encoder, vtk.file_path}, static_cast<model::DataSet::variant&>(vtk.data)));
  out.data_set_type = out.data_set.type();
  out.version = vtk.version;
  out.byte_order = vtk.byte_order;
  out.header_type = encoder.info.header_type;
  out.compressor = encoder.info.compressor;
  return out;
}

}  // namespace

common::Result<VTKFile, XmlError> from_vtk(Vtk vtk, Compressor compressor, std::uint32_t level) {
  const ByteOrder order = vtk.byte_order;
  return convert(std::move(vtk), Encoder{EncodingInfo{order, ScalarType::UInt64, compressor, level}});
}

common::Result<VTKFile, XmlError> from_vtk_uncompressed(Vtk vtk) { return from_vtk(std::move(vtk), Compressor::None, 0); }

common::Result<WritableFile, XmlError> writable_file(Vtk vtk) {
  const Encoder encoder{EncodingInfo{vtk.byte_order, ScalarType::UInt64, Compressor::None, 0}, Base64Text::AtWrite};
  VTKFile file = SKELDA_TRY(convert(std::move(vtk), encoder));
  return WritableFile{std::move(file), encoder.base64_chars, encoder.text_bytes};
}

Written serialize(WritableFile&& file, std::vector<std::uint8_t>& out) {
  // Room for the whole document at once, whose pages are touched only as the text reaches them,
  // while the arrays written are let go.
  common::reserve_untouched(out, out.size() + file.base64_chars + file.text_bytes);
  return serialize(std::move(file.file), out);
}

common::Result<std::vector<std::uint8_t>, VtkError> write_xml_bytes(Vtk vtk) {
  WritableFile file = SKELDA_TRY(writable_file(std::move(vtk)));
  std::vector<std::uint8_t> out;
  if (auto written = serialize(std::move(file), out); !written) return Err{XmlError(std::move(written).error())};
  return out;
}

}  // namespace skelda::xml
