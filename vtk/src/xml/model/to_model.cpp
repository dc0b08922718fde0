/*
 * Converts the records of a parsed VTK XML file into the model's data set. into_vtk checks the
 * declared type, sets up one Decoder and visits the data set with ToModel: serial pieces are
 * decoded in order, while parallel pieces become references to their files plus meta data.
 * parse_xml_cells_first instead decodes just the cells of unstructured grids and poly data and
 * keeps the other records in a DeferredArrays, whose fill decodes points and attributes later. All
 * decoding for one file draws on one DecodeBudget, and the first failure ends the conversion.
 */
#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <variant>

#include "vtk/src/xml/model/to_model.hpp"

#include "common/src/internal_error.hpp"
#include "common/src/parallel.hpp"
#include "vtk/src/xml/model/attributes.hpp"
#include "vtk/src/xml/model/decode.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

namespace skelda::xml {

namespace {

using common::Err;
template <class T>
using Checked = common::Result<T, ValidationError>;

ValidationError invalid_format() { return validation_error::InvalidDataFormat{}; }

// The record keeps its ranges flat, as start and end for each axis in turn: 0 4 0 2 0 0 becomes
// 0..4, 0..2 and 0..0.
model::Extent to_model_extent(const Extent& e) {
  const auto& r = e.ranges;
  return model::ExtentRanges{{model::IndexRange{r[0], r[1]}, model::IndexRange{r[2], r[3]}, model::IndexRange{r[4], r[5]}}};
}

// Points and cells of a structured piece, counted as the model counts them (the sizes along each
// axis are end - start + 1, 0 when negative); InvalidDataFormat when a count does not fit in
// 64 bits.
struct StructuredCounts {
  // Points along each axis, which for a rectilinear piece are also the lengths of its three
  // coordinate arrays.
  std::array<std::uint64_t, 3> sizes{};
  std::uint64_t points = 0;
  std::uint64_t cells = 0;
};

// For the extent 0 4 0 2 0 0 the sizes are 5, 3 and 1. Counting comes before any array of the
// piece is decoded, because these counts are what the arrays are checked against.
Checked<StructuredCounts> structured_counts(const Extent& e) {
  const model::Extent extent = to_model_extent(e);
  const auto points = extent.num_points();
  const auto cells = extent.num_cells();
  if (!points || !cells) return Err{invalid_format()};
  return StructuredCounts{extent.sizes(), *points, *cells};
}

// How every array of one file is decoded; the arrays of the whole file share one budget of
// appended bytes, and `piece` counts the pieces converted so far.
struct Decoder {
  // This and `budget` are references, so whatever owns the appended data and the budget must
  // outlive the decoder.
  const std::optional<AppendedData>& appended;
  EncodingInfo info;
  DecodeBudget& budget;
  // Passed on with the section's name when attributes are decoded, so it has to be the index of
  // the piece in hand.
  std::uint64_t piece = 0;

  // Hands back the values alone. The component count is dropped, and the decoder accepts any count
  // that fits the tuples, so a caller that needs one value per tuple has to check the size itself.
  Checked<DataBuffer> values(DataArray array, std::uint64_t num_tuples) const {
    return SKELDA_TRY(decode_data_array(std::move(array), num_tuples, appended, info, budget)).data;
  }
  // The values of an index array as unsigned integers, exactly `count` of them (an array of
  // other than one component gives another count).
  Checked<Values<std::uint64_t>> indices(DataArray array, std::uint64_t count) const {
    // Name and signedness are saved first: the array is moved into the decoder, and signed values
    // come back typed as unsigned.
    std::string name = array.name;
    const bool is_signed = array.scalar_type == ScalarType::Int64;
    DataBuffer data = SKELDA_TRY(decode_index_array(std::move(array), count, appended, info, budget)).data;
    auto v = std::move(data).into_u64_vec();
    if (!v) return Err{invalid_format()};
    // Int64 values come as UInt64: a negative one is above the largest Int64.
    constexpr auto kMaxSigned = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A view into `v`, valid until the values are moved out at the end.
    const std::span<const std::uint64_t> values = *v;
    // An Int64 of -1 arrives as 18446744073709551615, above the limit of 9223372036854775807, and
    // is refused. Arrays that were unsigned from the start skip this pass.
    if (is_signed && !common::parallel_all_of(values.size(), values.size_bytes(),
                                              [&](std::size_t i) { return values[i] <= kMaxSigned; })) {
      return Err{invalid_format()};
    }
    // The decoder checked tuples times components, so 4 tuples of 2 components get this far with 8
    // values and are turned away here.
    if (v->size() != count) {
      return Err{ValidationError(validation_error::DataArraySizeMismatch{std::move(name), count, v->size()})};
    }
    return std::move(*v);
  }
  // A point-based piece has points of 3 components.
  static Checked<std::monostate> check_points(const common::OptionalBox<Points>& points) {
    // Looks at the record alone and decodes nothing, which lets the cells-first reading reject bad
    // points long before they are filled in.
    if (!points) return Err{invalid_format()};
    if (points->data.num_comp != 3) {
      return Err{ValidationError(validation_error::InvalidPointComponents{points->data.num_comp})};
    }
    return std::monostate{};
  }
  // Moves the array out of the record, so the points of a piece can be decoded once.
  Checked<DataBuffer> points(common::OptionalBox<Points>& points, std::uint64_t num_points) const {
    SKELDA_TRY(check_points(points));
    return values(std::move(points->data), num_points);
  }
  Checked<std::vector<model::Attribute>> point_data(Piece& piece_record, std::uint64_t num_points) const {
    return attributes_from_xml(std::move(piece_record.point_data).into_inner(), num_points, appended, info, budget,
                               ArraySection{piece, "PointData"});
  }
  Checked<std::vector<model::Attribute>> cell_data(Piece& piece_record, std::uint64_t num_cells) const {
    return attributes_from_xml(std::move(piece_record.cell_data).into_inner(), num_cells, appended, info, budget,
                               ArraySection{piece, "CellData"});
  }
  Checked<Attributes> attributes(Piece& piece_record, std::uint64_t num_points, std::uint64_t num_cells) const {
    // Each list is made before the record, so a failure leaves nothing half built.
    auto point = SKELDA_TRY(point_data(piece_record, num_points));
    // Point data is decoded before cell data, so when both are bad the point error is the one
    // reported.
    auto cell = SKELDA_TRY(cell_data(piece_record, num_cells));
    return Attributes{std::move(point), std::move(cell)};
  }
  // Offsets of `num_cells` cells, then the connectivity they end in. The offsets may not
  // decrease, and the last is the length of the connectivity, so every cell lies inside it.
  Checked<XmlCellVertices> cell_vertices(DataArray offsets, DataArray connectivity, std::uint64_t num_cells) const {
    XmlCellVertices out;
    // Offsets 3 and 7 describe two cells: the first has vertices 0 to 2 of the connectivity, the
    // second 3 to 6, and the connectivity must hold 7 values.
    out.offsets = SKELDA_TRY(indices(std::move(offsets), num_cells));
    // This has to pass before the last offset is used as the length. With offsets 3, 9, 7 a
    // connectivity of 7 values would match, yet the second cell would end at 9.
    SKELDA_TRY(check_offsets_increase(out.offsets));
    // Without cells there is no last offset, and the connectivity must then be empty.
    out.connectivity = SKELDA_TRY(indices(std::move(connectivity), out.offsets.empty() ? 0 : out.offsets.back()));
    return out;
  }
  Checked<model::Cells> cells(Cells cells, std::uint64_t num_cells) const;
  Checked<model::Coordinates> coordinates(Coordinates coords, std::uint64_t nx, std::uint64_t ny, std::uint64_t nz) const {
    model::Coordinates out;
    // Each axis has its own length, and the arrays are taken in the order x, y, z.
    out.x = SKELDA_TRY(values(std::move(coords.arrays[0]), nx));
    out.y = SKELDA_TRY(values(std::move(coords.arrays[1]), ny));
    out.z = SKELDA_TRY(values(std::move(coords.arrays[2]), nz));
    return out;
  }
};

Checked<model::Cells> Decoder::cells(Cells cells, std::uint64_t num_cells) const {
  // Kept for the error below, since the array itself is moved away by the decoding.
  std::string name = cells.types.name;
  auto type_numbers = SKELDA_TRY(values(std::move(cells.types), num_cells)).into_vec<std::uint8_t>();
  if (!type_numbers) return Err{invalid_format()};
  // values() lets arrays of several components through: 5 cells with 2 components would give 10
  // type numbers, so the count is compared again.
  if (type_numbers->size() != num_cells) {
    return Err{ValidationError(validation_error::DataArraySizeMismatch{std::move(name), num_cells, type_numbers->size()})};
  }
  model::Cells out;
  // The result, when set, is the index of a number that names no cell type; the number found there
  // goes into the error.
  if (const auto bad = model::cell_types_from_numbers(*type_numbers, out.types)) {
    return Err{ValidationError(validation_error::InvalidCellType{(*type_numbers)[*bad]})};
  }
  out.cell_verts = SKELDA_TRY(cell_vertices(std::move(cells.offsets), std::move(cells.connectivity), num_cells));
  return out;
}

// ---- serial pieces ----------------------------------------------------------------------

Checked<ImageDataPiece> image_piece(Piece piece, const Extent& whole, const Decoder& d) {
  // A piece that gives no extent of its own covers the whole extent.
  const Extent extent = piece.extent.value_or(whole);
  const StructuredCounts n = SKELDA_TRY(structured_counts(extent));
  Attributes data = SKELDA_TRY(d.attributes(piece, n.points, n.cells));
  return ImageDataPiece{to_model_extent(extent), std::move(data)};
}

Checked<RectilinearGridPiece> rectilinear_piece(Piece piece, const Extent& whole, const Decoder& d) {
  const Extent extent = piece.extent.value_or(whole);
  const StructuredCounts n = SKELDA_TRY(structured_counts(extent));
  // Coordinates are required of every rectilinear piece, whereas its attributes are decoded only
  // after they have been read.
  if (!piece.coordinates) return Err{ValidationError(validation_error::MissingCoordinates{})};
  model::Coordinates coords = SKELDA_TRY(d.coordinates(std::move(*piece.coordinates), n.sizes[0], n.sizes[1], n.sizes[2]));
  Attributes data = SKELDA_TRY(d.attributes(piece, n.points, n.cells));
  return RectilinearGridPiece{to_model_extent(extent), std::move(coords), std::move(data)};
}

Checked<StructuredGridPiece> structured_piece(Piece piece, const Extent& whole, const Decoder& d) {
  const Extent extent = piece.extent.value_or(whole);
  const StructuredCounts n = SKELDA_TRY(structured_counts(extent));
  // The number of points comes from the extent here, not from a count stored in the piece.
  DataBuffer points = SKELDA_TRY(d.points(piece.points, n.points));
  Attributes data = SKELDA_TRY(d.attributes(piece, n.points, n.cells));
  return StructuredGridPiece{to_model_extent(extent), std::move(points), std::move(data)};
}

// The cells of an unstructured piece, its points checked but not decoded.
Checked<UnstructuredGridPiece> unstructured_cells(Piece& piece, const Decoder& d) {
  // Without a cells record the piece keeps this empty list. The piece is taken by reference, so
  // its points and attributes stay in the record for the caller to decode next or to hold back.
  model::Cells cells;
  if (piece.cells) cells = SKELDA_TRY(d.cells(std::move(*piece.cells), piece.number_of_cells));
  SKELDA_TRY(Decoder::check_points(piece.points));
  return UnstructuredGridPiece{DataBuffer(), std::move(cells), Attributes{}};
}

Checked<UnstructuredGridPiece> unstructured_piece(Piece piece, const Decoder& d) {
  // Cells come first, then points, then attributes. Each step moves its own arrays out of `piece`
  // and leaves those of the later steps in place.
  UnstructuredGridPiece out = SKELDA_TRY(unstructured_cells(piece, d));
  out.points = SKELDA_TRY(d.points(piece.points, piece.number_of_points));
  out.data = SKELDA_TRY(d.attributes(piece, piece.number_of_points, piece.number_of_cells));
  return out;
}

std::uint64_t poly_cell_count(const Piece& piece) {
  // Widening the first count makes the whole sum 64 bits wide, so adding the four cannot wrap at
  // 32 bits. A piece with 2 verts, 3 lines, no strips and 5 polys needs 10 tuples in each cell
  // array.
  return std::uint64_t{piece.number_of_verts} + piece.number_of_lines + piece.number_of_strips + piece.number_of_polys;
}

// The four sections of a poly-data piece, its points checked but not decoded.
Checked<PolyDataPiece> poly_cells(Piece& piece, const Decoder& d) {
  PolyDataPiece out;
  // Decodes one section into its optional. A section absent from the record leaves it unset, which
  // differs from one that is present with no cells.
  const auto section = [&](common::OptionalBox<Topo>& topo, std::uint32_t n,
                           std::optional<CellVertices>& into) -> Checked<std::monostate> {
    if (topo) into = CellVertices(SKELDA_TRY(d.cell_vertices(std::move(topo->offsets), std::move(topo->connectivity), n)));
    return std::monostate{};
  };
  SKELDA_TRY(section(piece.verts, piece.number_of_verts, out.verts));
  SKELDA_TRY(section(piece.lines, piece.number_of_lines, out.lines));
  SKELDA_TRY(section(piece.strips, piece.number_of_strips, out.strips));
  SKELDA_TRY(section(piece.polys, piece.number_of_polys, out.polys));
  SKELDA_TRY(Decoder::check_points(piece.points));
  return out;
}

Checked<PolyDataPiece> poly_piece(Piece piece, const Decoder& d) {
  PolyDataPiece out = SKELDA_TRY(poly_cells(piece, d));
  out.points = SKELDA_TRY(d.points(piece.points, piece.number_of_points));
  // The cell arrays cover all four sections together, hence the summed count.
  out.data = SKELDA_TRY(d.attributes(piece, piece.number_of_points, poly_cell_count(piece)));
  return out;
}

// Converts the pieces in order, counting them in `d`; the first failure ends the conversion.
template <class P, class Convert>
Checked<std::vector<model::Piece<P>>> convert_pieces(std::vector<Piece>& pieces, Decoder& d, Convert&& convert) {
  std::vector<model::Piece<P>> out;
  out.reserve(pieces.size());
  // The decoder's own counter drives the loop, so the attributes decoded inside `convert` are
  // given the right piece index.
  for (d.piece = 0; d.piece < pieces.size(); ++d.piece) {
    // The piece is moved into the call, so its remaining records are released as soon as it is
    // converted rather than at the end of the file.
    out.emplace_back(P(SKELDA_TRY(convert(std::move(pieces[static_cast<std::size_t>(d.piece)])))));
  }
  return out;
}

// How the arrays of `file` are encoded: its byte order, its header type (UInt64 when absent) and
// its compressor.
EncodingInfo encoding_of(const VTKFile& file) {
  return EncodingInfo{file.byte_order, file.header_type.value_or(ScalarType::UInt64), file.compressor, 0};
}

// ---- parallel data sets -----------------------------------------------------------------

AttributesMetaData attributes_meta(std::optional<PAttributeData>& point, std::optional<PAttributeData>& cell) {
  AttributesMetaData out;
  // A section the file leaves out keeps its list as default-made.
  if (point) out.point_data = array_meta_data_from_xml(std::move(*point));
  if (cell) out.cell_data = array_meta_data_from_xml(std::move(*cell));
  return out;
}

// The pieces of a parallel file as references to their files.
template <class ModelPiece>
std::vector<ModelPiece> source_pieces(std::vector<PieceSource>& pieces) {
  std::vector<ModelPiece> out;
  out.reserve(pieces.size());
  for (PieceSource& p : pieces) {
    std::optional<model::Extent> extent;
    // A reference without an extent stays without one; the whole extent is not filled in as it is
    // for serial pieces.
    if (p.extent) extent = to_model_extent(*p.extent);
    out.emplace_back(model::piece::Source{std::move(p.source), extent});
  }
  return out;
}

// The data set `out` of a parallel file, with its meta data and its pieces' references.
template <class Set, class Record>
model::DataSet with_sources(Set out, MetaData meta, Record& r) {
  out.meta = common::Box<MetaData>(std::move(meta));
  // The piece type is read off the set's own list, so one template serves all five parallel kinds.
  // The source names are moved out of the record.
  out.pieces = source_pieces<typename decltype(out.pieces)::value_type>(r.pieces);
  return model::DataSet(std::move(out));
}

// The meta data of a parallel structured grid, unstructured grid or poly data.
template <class Meta, class Record>
MetaData point_set_meta(Record& r) {
  // Of the points just the scalar type is kept, as their values are in the files the pieces refer
  // to.
  return Meta{r.ghost_level, to_model_type(r.points.data.scalar_type), attributes_meta(r.point_data, r.cell_data)};
}

// One data-set record into the model's data set.
struct ToModel {
  // Not const, because converting the pieces advances its counter and draws on its budget.
  Decoder& d;

  Checked<model::DataSet> operator()(data_set::ImageData& s) const {
    auto& r = s.record;
    // The empty optional is the meta data, which only parallel files have; the pieces are added
    // below.
    model::data_set::ImageData out{to_model_extent(r.whole_extent), r.origin, r.spacing, std::nullopt, {}};
    out.pieces = SKELDA_TRY(convert_pieces<ImageDataPiece>(
        r.pieces, d, [&](Piece p) { return image_piece(std::move(p), r.whole_extent, d); }));
    return model::DataSet(std::move(out));
  }
  Checked<model::DataSet> operator()(data_set::RectilinearGrid& s) const {
    auto& r = s.record;
    model::data_set::RectilinearGrid out{to_model_extent(r.whole_extent), std::nullopt, {}};
    out.pieces = SKELDA_TRY(convert_pieces<RectilinearGridPiece>(
        r.pieces, d, [&](Piece p) { return rectilinear_piece(std::move(p), r.whole_extent, d); }));
    return model::DataSet(std::move(out));
  }
  Checked<model::DataSet> operator()(data_set::StructuredGrid& s) const {
    auto& r = s.record;
    model::data_set::StructuredGrid out{to_model_extent(r.whole_extent), std::nullopt, {}};
    out.pieces = SKELDA_TRY(convert_pieces<StructuredGridPiece>(
        r.pieces, d, [&](Piece p) { return structured_piece(std::move(p), r.whole_extent, d); }));
    return model::DataSet(std::move(out));
  }
  Checked<model::DataSet> operator()(data_set::UnstructuredGrid& s) const {
    model::data_set::UnstructuredGrid out;
    out.pieces = SKELDA_TRY(convert_pieces<UnstructuredGridPiece>(s.record.pieces, d,
                                                           [&](Piece p) { return unstructured_piece(std::move(p), d); }));
    return model::DataSet(std::move(out));
  }
  Checked<model::DataSet> operator()(data_set::PolyData& s) const {
    model::data_set::PolyData out;
    out.pieces = SKELDA_TRY(convert_pieces<PolyDataPiece>(s.record.pieces, d, [&](Piece p) { return poly_piece(std::move(p), d); }));
    return model::DataSet(std::move(out));
  }

  Checked<model::DataSet> operator()(data_set::PImageData& s) const {
    auto& r = s.record;
    return with_sources(model::data_set::ImageData{to_model_extent(r.whole_extent), r.origin, r.spacing, std::nullopt, {}},
                        meta_data::ImageData{r.ghost_level, attributes_meta(r.point_data, r.cell_data)}, r);
  }
  Checked<model::DataSet> operator()(data_set::PRectilinearGrid& s) const {
    auto& r = s.record;
    std::array<model::ScalarType, 3> coords{};
    // The coordinate arrays of a parallel grid contribute their types alone, in the order x, y, z.
    for (std::size_t i = 0; i < 3; ++i) coords[i] = to_model_type(r.coords.arrays[i].scalar_type);
    return with_sources(model::data_set::RectilinearGrid{to_model_extent(r.whole_extent), std::nullopt, {}},
                        meta_data::RectilinearGrid{r.ghost_level, coords, attributes_meta(r.point_data, r.cell_data)}, r);
  }
  Checked<model::DataSet> operator()(data_set::PStructuredGrid& s) const {
    auto& r = s.record;
    return with_sources(model::data_set::StructuredGrid{to_model_extent(r.whole_extent), std::nullopt, {}},
                        point_set_meta<meta_data::StructuredGrid>(r), r);
  }
  Checked<model::DataSet> operator()(data_set::PUnstructuredGrid& s) const {
    return with_sources(model::data_set::UnstructuredGrid{}, point_set_meta<meta_data::UnstructuredGrid>(s.record), s.record);
  }
  Checked<model::DataSet> operator()(data_set::PPolyData& s) const {
    return with_sources(model::data_set::PolyData{}, point_set_meta<meta_data::PolyData>(s.record), s.record);
  }
};

}  // namespace

common::Result<void, ValidationError> check_offsets_increase(std::span<const std::uint64_t> offsets) {
  // Equal neighbours pass, as they mark a cell without vertices. The first offset has nothing
  // before it to compare with.
  const auto rises = [&](std::size_t c) { return c == 0 || offsets[c] >= offsets[c - 1]; };
  // The parallel pass answers only yes or no. On a no, the loop below goes through in order, so
  // the error names the earliest fall: for 3, 7, 5, 4 it reports index 2, with 5 after 7. A list
  // of none or one is accepted.
  if (common::parallel_all_of(offsets.size(), offsets.size_bytes(), rises)) return common::Ok;
  // The first offset that falls, in order.
  for (std::size_t c = 1; c < offsets.size(); ++c) {
    if (offsets[c] < offsets[c - 1]) {
      return Err{ValidationError(validation_error::DecreasingOffsets{c, offsets[c], offsets[c - 1]})};
    }
  }
  return common::Ok;
}

common::Result<Vtk, XmlError> into_vtk(VTKFile file, ValueAllowance* allowance) {
  // The type named by the file and the data set it contains are parsed separately, so they are
  // compared before the visit picks a conversion by the latter.
  if (file.data_set_type != file.data_set.type()) return Err{ValidationError(validation_error::DataSetMismatch{})};
  const EncodingInfo info = encoding_of(file);
  DecodeBudget budget(file.appended_data);
  // Without an allowance, only the budget of appended bytes limits the decoding.
  budget.draw_values_on(allowance);
  // Refers to `file` and `budget`, both of which live until this function returns.
  Decoder decoder{file.appended_data, info, budget};
  // std::visit is given the variant that DataSet derives from. It is not const, since the
  // conversions move arrays out of the records.
  model::DataSet data = SKELDA_TRY(std::visit(ToModel{decoder}, static_cast<DataSet::variant&>(file.data_set)));
  return Vtk{file.version, {}, file.byte_order, std::move(data), std::nullopt};
}

common::Result<Vtk, VtkError> parse_xml_bytes(std::span<const std::uint8_t> bytes) {
  // The records are views of `bytes` until the model holds the values.
  VTKFile file = SKELDA_TRY(read_vtk_file(bytes, ReadContents::Borrowed).map_error([](DeError e) { return XmlError(std::move(e)); }));
  return SKELDA_TRY(into_vtk(std::move(file)));
}

// ---- cells first ----------------------------------------------------------------------------

namespace {

// The cells of the pieces of a serial data set that makes a mesh, their other arrays held back in
// `rest`; the data sets that make none without their pieces.
struct CellsFirstModel {
  Decoder& d;
  // Filled in step with the model's pieces: the record at an index belongs to the model piece at
  // the same index.
  std::vector<Piece>& rest;

  template <class P, class Set, class Cells>
  Checked<model::DataSet> pieces_of(std::vector<Piece>& pieces, Set out, Cells&& cells) const {
    out.pieces.reserve(pieces.size());
    for (d.piece = 0; d.piece < pieces.size(); ++d.piece) {
      Piece& piece = pieces[static_cast<std::size_t>(d.piece)];
      // Decoding takes the cell arrays out of the record, and only then is the remainder stored
      // for later. A failure returns before the record is stored.
      out.pieces.emplace_back(P(SKELDA_TRY(cells(piece, d))));
      rest.push_back(std::move(piece));
    }
    return model::DataSet(std::move(out));
  }
  Checked<model::DataSet> operator()(data_set::UnstructuredGrid& s) const {
    return pieces_of<UnstructuredGridPiece>(s.record.pieces, model::data_set::UnstructuredGrid{}, unstructured_cells);
  }
  Checked<model::DataSet> operator()(data_set::PolyData& s) const {
    return pieces_of<PolyDataPiece>(s.record.pieces, model::data_set::PolyData{}, poly_cells);
  }
  Checked<model::DataSet> operator()(data_set::ImageData& s) const {
    const auto& r = s.record;
    // The pieces are not read and `rest` stays empty, so there is nothing to fill for this kind of
    // data set.
    return model::DataSet(model::data_set::ImageData{to_model_extent(r.whole_extent), r.origin, r.spacing, std::nullopt, {}});
  }
  Checked<model::DataSet> operator()(data_set::RectilinearGrid& s) const {
    return model::DataSet(model::data_set::RectilinearGrid{to_model_extent(s.record.whole_extent), std::nullopt, {}});
  }
  Checked<model::DataSet> operator()(data_set::StructuredGrid& s) const {
    return model::DataSet(model::data_set::StructuredGrid{to_model_extent(s.record.whole_extent), std::nullopt, {}});
  }
  template <class Parallel>
  Checked<model::DataSet> operator()(Parallel&) const {
    // The template catches every type without an overload above. parse_xml_cells_first sends
    // parallel files to into_vtk before visiting, so arriving here is a programming error.
    throw common::InternalError("a parallel document is read whole");
  }
};

}  // namespace

DeferredArrays::DeferredArrays(std::optional<AppendedData> appended, EncodingInfo info)
    : appended_(std::move(appended)), info_(info), budget_(appended_) {}

namespace {

// The overload is chosen by the model piece, because the two kinds count their cells differently.
std::uint64_t cells_of(const Piece& record, const UnstructuredGridPiece&) { return record.number_of_cells; }
std::uint64_t cells_of(const Piece& record, const PolyDataPiece&) { return poly_cell_count(record); }

// The arrays of `record` that `arrays` names, decoded by `d` into `into`; the record is let go.
template <class P>
common::Result<void, XmlError> fill_piece(Piece& record, const Decoder& d, P& into, PieceArrays arrays) {
  // On a failure, what was decoded before it stays in `into`, while the record has already given
  // up those arrays and is not reset.
  into.points = SKELDA_TRY(d.points(record.points, record.number_of_points));
  into.data.point = SKELDA_TRY(d.point_data(record, record.number_of_points));
  // When cell arrays are not asked for they are dropped with the record below, and a later call
  // cannot bring them back.
  if (arrays == PieceArrays::All) into.data.cell = SKELDA_TRY(d.cell_data(record, cells_of(record, into)));
  // Frees the held arrays once they are decoded, which means a piece is to be filled once.
  record = Piece{};
  return common::Ok;
}

}  // namespace

common::Result<void, XmlError> DeferredArrays::fill(std::size_t piece, UnstructuredGridPiece& into, PieceArrays arrays) {
  // An index past the held pieces makes at() throw std::out_of_range. The decoder is made anew for
  // each call, but the budget is the member, so fills go on drawing from what the cells left.
  return fill_piece(pieces_.at(piece), Decoder{appended_, info_, budget_, piece}, into, arrays);
}

common::Result<void, XmlError> DeferredArrays::fill(std::size_t piece, PolyDataPiece& into, PieceArrays arrays) {
  return fill_piece(pieces_.at(piece), Decoder{appended_, info_, budget_, piece}, into, arrays);
}

std::vector<std::string> DeferredArrays::cell_array_names(std::size_t piece) const {
  std::vector<std::string> names;
  // The names come from the held record, so they must be asked for before the piece is filled.
  for (const DataArray& array : pieces_.at(piece).cell_data->data_array) names.push_back(array.name);
  return names;
}

// Declared ahead because both overloads below call it before its definition.
common::Result<CellsFirst, VtkError> parse_xml_cells_first(std::shared_ptr<const std::vector<std::uint8_t>> held,
                                                          std::span<const std::uint8_t> bytes, ValueAllowance* allowance);

common::Result<CellsFirst, VtkError> parse_xml_cells_first(std::span<const std::uint8_t> bytes) {
  // Nothing holds the bytes here, and the records left for later are views of them, so the caller
  // must keep them alive until the last fill.
  return parse_xml_cells_first(nullptr, bytes, nullptr);
}

common::Result<CellsFirst, VtkError> parse_xml_cells_first(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                          ValueAllowance* allowance) {
  // The view is taken before the pointer is moved on. It stays valid because moving a shared
  // pointer does not move the vector. `bytes` must not be null.
  const std::span<const std::uint8_t> view(*bytes);
  return parse_xml_cells_first(std::move(bytes), view, allowance);
}

// parse_xml_cells_first of `bytes`, held by `held` when it is set.
common::Result<CellsFirst, VtkError> parse_xml_cells_first(std::shared_ptr<const std::vector<std::uint8_t>> held,
                                                          std::span<const std::uint8_t> bytes, ValueAllowance* allowance) {
  VTKFile file = SKELDA_TRY(read_vtk_file(bytes, ReadContents::Borrowed).map_error([](DeError e) { return XmlError(std::move(e)); }));
  if (file.data_set_type != file.data_set.type()) {
    return Err{XmlError(ValidationError(validation_error::DataSetMismatch{}))};
  }
  if (file.data_set_type >= DataSetType::PImageData) {  // the parallel types follow the serial ones
    // A parallel file has no arrays to put off, so it is converted in full and the pointer to
    // deferred arrays is null.
    return CellsFirst{SKELDA_TRY(into_vtk(std::move(file), allowance)), nullptr};
  }
  // The appended data moves into the shared object, so from here on it must be reached through
  // `rest` and no longer through `file`.
  auto rest = std::make_shared<DeferredArrays>(std::move(file.appended_data), encoding_of(file));
  // Keeps the bytes alive as long as the records that view them.
  rest->bytes_ = std::move(held);
  // The budget outlives this call inside `rest`, so the allowance must last as long as arrays are
  // still being filled.
  rest->budget_.draw_values_on(allowance);
  Decoder decoder{rest->appended_, rest->info_, rest->budget_};
  model::DataSet data =
      SKELDA_TRY(std::visit(CellsFirstModel{decoder, rest->pieces_}, static_cast<DataSet::variant&>(file.data_set))
              .map_error([](ValidationError e) { return XmlError(std::move(e)); }));
  return CellsFirst{Vtk{file.version, {}, file.byte_order, std::move(data), std::nullopt}, std::move(rest)};
}

}  // namespace skelda::xml
