#include "vtk/src/legacy/read/data_set.hpp"

#include <algorithm>
#include <optional>

#include "vtk/src/legacy/read/attributes.hpp"
#include "vtk/src/legacy/read/items.hpp"
#include "vtk/src/legacy/read/tokens.hpp"
#include "vtk/src/legacy/read/value_block.hpp"

namespace skelda::parser {

namespace {

// The line end of a section header that carries values: blanks, then exactly one LF.
// `bad` is the failure for anything else.
ParseResult<Nothing> header_line_end(Input in, ParseError bad) {
  in = blanks(in);
  if (in.empty()) return Incomplete{};
  if (in[0] != '\n') return bad;
  return done(in.subspan(1), Nothing{});
}

// "word n type", then values_per_item x n floats or doubles.
ParseResult<DataBuffer> float_section(Input in, std::string_view word, std::uint64_t values_per_item,
                                      Format format) {
  in = TRY_PARSE(keyword(whitespace(in), word)).rest;
  auto count = TRY_PARSE(integer<std::uint32_t>(whitespace(in)));
  const Input type_at = whitespace(count.rest);
  const ParseError bad = fail(ParseErrorKind::BadSection, type_at);
  const auto failure = [&](const Failure& f) -> ParseResult<DataBuffer> {
    if (f.index() == 1) return Incomplete{};
    return bad;
  };

  auto type = scalar_type(type_at);
  if (!type.is_done()) return failure(type.failure());
  if (type.done().value != model::ScalarType::F32 && type.done().value != model::ScalarType::F64) return bad;
  auto line = header_line_end(type.done().rest, bad);
  if (!line.is_done()) return failure(line.failure());
  auto block = data_buffer(line.done().rest, values_per_item * count.value, type.done().value, format);
  if (!block.is_done()) return failure(block.failure());
  return block;
}

// Three 32-bit floats, each with whitespace before and after it.
ParseResult<std::array<float, 3>> three_floats(Input in) {
  std::array<float, 3> out{};
  for (float& v : out) {
    auto value = TRY_PARSE(real<float>(whitespace(in)));
    v = value.value;
    in = whitespace(value.rest);
  }
  return done(in, out);
}

ParseResult<std::array<float, 3>> origin(Input in) {
  in = TRY_PARSE(keyword(whitespace(in), "ORIGIN")).rest;
  return three_floats(in);
}

ParseResult<std::array<float, 3>> spacing(Input in) {
  in = whitespace(in);
  auto word = keyword(in, "SPACING");
  if (!word.is_done()) {
    // Input that ends inside "SPACING" still lets "ASPECT_RATIO" be tried.
    word = keyword(in, "ASPECT_RATIO");
    if (word.is_error()) return fail(ParseErrorKind::NoAlternative, in);
    if (word.is_incomplete()) return Incomplete{};
  }
  return three_floats(word.done().rest);
}

// One item of structured points: a success fills the slot and moves `at`. False when the
// input ended inside the item.
template <class T>
bool take_item(std::optional<T>& slot, ParseResult<T> result, Input& at, bool& progressed) {
  if (result.is_incomplete()) return false;
  if (result.is_done()) {
    slot = std::move(result.done().value);
    at = result.done().rest;
    progressed = true;
  }
  return true;
}

// Whether the words are exactly the list's cells, each its vertex count and that many indices.
bool holds_cells(const LegacyCellVertices& list) {
  // Cells of one count, as most lists are, are checked on several threads.
  if (list.common_count()) return true;
  const common::LargeVector<std::uint32_t>& words = list.vertices;
  const std::uint32_t num_cells = list.num_cells;
  std::size_t at = 0;
  for (std::uint32_t c = 0; c < num_cells; ++c) {
    if (at >= words.size() || words[at] > words.size() - at - 1) return false;
    at += std::size_t{words[at]} + 1;
  }
  return at == words.size();
}

// A structured piece read whole, or BadValue at `at` when its points, coordinates or arrays do
// not fit its extent.
template <class P>
ParseResult<model::DataSet> fitting(Input rest, P piece, Input at) {
  if (!model::fits_extent(piece, piece.extent)) return fail(ParseErrorKind::BadValue, at);
  return done(rest, model::DataSet::from_piece(std::move(piece)));
}

}  // namespace

ParseResult<DataBuffer> points(Input in, Format format) { return float_section(in, "POINTS", 3, format); }

ParseResult<DataBuffer> coordinates(Input in, Axis axis, Format format) {
  constexpr std::string_view kWords[] = {"X_COORDINATES", "Y_COORDINATES", "Z_COORDINATES"};
  return float_section(in, kWords[static_cast<std::size_t>(axis)], 1, format);
}

ParseResult<CellVertices> cell_verts(Input in, std::string_view word, Format format) {
  in = TRY_PARSE(keyword(whitespace(in), word)).rest;
  auto num_cells = TRY_PARSE(integer<std::uint32_t>(whitespace(in)));
  auto size = TRY_PARSE(integer<std::uint32_t>(whitespace(num_cells.rest)));
  in = TRY_PARSE(header_line_end(size.rest, fail(ParseErrorKind::Mismatch, blanks(size.rest)))).rest;
  // Newer files follow the header with "OFFSETS" and "CONNECTIVITY" blocks of 64-bit values,
  // which would read as garbage counts.
  if (keyword(format.ascii() ? whitespace(in) : in, "OFFSETS").is_done()) return fail(ParseErrorKind::BadSection, in);
  auto block = TRY_PARSE(value_block<std::uint32_t>(in, size.value, format));
  LegacyCellVertices list{num_cells.value, std::move(block.value)};
  if (!holds_cells(list)) return fail(ParseErrorKind::BadValue, in);
  return done(block.rest, CellVertices(std::move(list)));
}

ParseResult<std::vector<model::CellType>> cell_types(Input in, Format format) {
  in = TRY_PARSE(keyword(whitespace(in), "CELL_TYPES")).rest;
  auto count = TRY_PARSE(integer<std::uint64_t>(whitespace(in)));
  in = TRY_PARSE(header_line_end(count.rest, fail(ParseErrorKind::Mismatch, blanks(count.rest)))).rest;
  return cell_type_data(in, count.value, format);
}

ParseResult<std::vector<model::CellType>> cell_type_data(Input in, std::uint64_t n, Format format) {
  std::vector<model::CellType> out;
  if (n == 0) return done(in, std::move(out));
  const ParseError bad = fail(ParseErrorKind::BadValue, in);
  if (!format.ascii()) {
    if (n > in.size() / 4) return Incomplete{};
    // Each type is a 4-byte integer; one above 255 is refused as it is in ASCII.
    const Values<std::uint32_t> numbers = elements_from_bytes<std::uint32_t>(in.first(4 * n), format.byte_order);
    if (model::cell_types_from_numbers(numbers, out)) return bad;
    return done(in.subspan(static_cast<std::size_t>(4 * n)), std::move(out));
  }
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(n, in.size() / 2 + 1)));
  Input at = in;
  for (std::uint64_t i = 0; i < n; ++i) {
    auto number = integer<std::uint8_t>(whitespace(at));
    if (number.is_incomplete()) return Incomplete{};
    if (number.is_error()) return bad;
    const auto type = model::cell_type_from_number(number.done().value);
    if (!type) return bad;
    out.push_back(*type);
    at = whitespace(number.done().rest);
  }
  return done(at, std::move(out));
}

ParseResult<std::pair<PolyDataTopology, CellVertices>> poly_data_topology(Input in, Format format) {
  constexpr std::pair<std::string_view, PolyDataTopology> kSections[] = {
      {"LINES", PolyDataTopology::Lines},
      {"POLYGONS", PolyDataTopology::Polys},
      {"VERTICES", PolyDataTopology::Verts},
      {"TRIANGLE_STRIPS", PolyDataTopology::Strips},
  };
  for (const auto& [word, kind] : kSections) {
    auto cells = cell_verts(in, word, format);
    if (cells.is_done()) return done(cells.done().rest, std::pair{kind, std::move(cells.done().value)});
    if (cells.is_error() && cells.error().kind == ParseErrorKind::BadSection) return cells.error();
  }
  return fail(ParseErrorKind::NoAlternative, in);
}

ParseResult<std::array<std::uint32_t, 3>> dimensions(Input in) {
  in = TRY_PARSE(keyword(whitespace(in), "DIMENSIONS")).rest;
  std::array<std::uint32_t, 3> dims{};
  for (std::uint32_t& d : dims) {
    auto value = TRY_PARSE(integer<std::uint32_t>(whitespace(in)));
    d = value.value;
    in = value.rest;
  }
  return done(whitespace(in), dims);
}

ParseResult<model::DataSet> structured_points(Input in, Format format) {
  // DIMENSIONS, ORIGIN and SPACING (or ASPECT_RATIO) in any order, each once: every pass
  // takes the first item not yet read that reads at the current position.
  std::optional<std::array<std::uint32_t, 3>> dims;
  std::optional<std::array<float, 3>> origin_xyz;
  std::optional<std::array<float, 3>> spacing_xyz;
  Input at = whitespace(in);
  for (bool progressed = true; progressed;) {
    progressed = false;
    if (!dims && !take_item(dims, dimensions(at), at, progressed)) return Incomplete{};
    if (!progressed && !origin_xyz && !take_item(origin_xyz, origin(at), at, progressed)) return Incomplete{};
    if (!progressed && !spacing_xyz && !take_item(spacing_xyz, spacing(at), at, progressed)) return Incomplete{};
  }
  if (!dims || !origin_xyz || !spacing_xyz) return fail(ParseErrorKind::ItemSet, at);

  auto attrs = TRY_PARSE(attributes(whitespace(at), format));
  const model::Extent extent = model::ExtentDims{*dims};
  model::data_set::ImageData image;
  image.extent = extent;
  image.origin = *origin_xyz;
  image.spacing = *spacing_xyz;
  ImageDataPiece piece{extent, std::move(attrs.value)};
  if (!model::fits_extent(piece, extent)) return fail(ParseErrorKind::BadValue, in);
  image.pieces.emplace_back(std::move(piece));
  return done(whitespace(attrs.rest), model::DataSet(std::move(image)));
}

ParseResult<model::DataSet> structured_grid(Input in, Format format) {
  auto dims = TRY_PARSE(dimensions(in));
  auto pts = TRY_PARSE(points(dims.rest, format));
  auto attrs = TRY_PARSE(attributes(skip_meta_data(pts.rest), format));
  const model::Extent extent = model::ExtentDims{dims.value};
  return fitting(attrs.rest, StructuredGridPiece{extent, std::move(pts.value), std::move(attrs.value)}, in);
}

ParseResult<model::DataSet> rectilinear_grid(Input in, Format format) {
  auto dims = TRY_PARSE(dimensions(in));
  auto x = TRY_PARSE(coordinates(dims.rest, Axis::X, format));
  auto y = TRY_PARSE(coordinates(x.rest, Axis::Y, format));
  auto z = TRY_PARSE(coordinates(y.rest, Axis::Z, format));
  auto attrs = TRY_PARSE(attributes(whitespace(z.rest), format));
  // The METADATA block of this kind stands after the attributes.
  const Input rest = skip_meta_data(whitespace(attrs.rest));
  const model::Extent extent = model::ExtentDims{dims.value};
  return fitting(rest,
                 RectilinearGridPiece{extent, model::Coordinates{std::move(x.value), std::move(y.value), std::move(z.value)},
                                      std::move(attrs.value)},
                 in);
}

ParseResult<model::DataSet> unstructured_grid(Input in, Format format) {
  auto pts = TRY_PARSE(points(whitespace(in), format));
  in = skip_meta_data(whitespace(pts.rest));

  // A grid without cells has neither CELLS nor CELL_TYPES (VTK writes empty grids so).
  model::Cells cells{CellVertices(LegacyCellVertices{}), {}};
  auto verts = cell_verts(in, "CELLS", format);
  const bool no_cells = in.empty() || (keyword(in, "CELLS").is_error() && keyword(in, "CELL_TYPES").is_error());
  if (verts.is_done()) {
    const Input types_at = whitespace(verts.done().rest);
    auto types = TRY_PARSE(cell_types(types_at, format));
    // One type per cell.
    if (types.value.size() != verts.done().value.num_cells()) return fail(ParseErrorKind::BadValue, types_at);
    cells = model::Cells{std::move(verts.done().value), std::move(types.value)};
    in = types.rest;
  } else if (!no_cells) {
    return verts.failure();
  }

  auto attrs = TRY_PARSE(attributes(whitespace(in), format));
  return done(whitespace(attrs.rest), model::DataSet::from_piece(UnstructuredGridPiece{
                                          std::move(pts.value), std::move(cells), std::move(attrs.value)}));
}

ParseResult<model::DataSet> poly_data(Input in, Format format) {
  auto pts = TRY_PARSE(points(in, format));
  PolyDataPiece piece;
  piece.points = std::move(pts.value);
  in = skip_meta_data(pts.rest);

  // Up to four cell sections in any order; each kind keeps the first section of its kind.
  for (int i = 0; i < 4; ++i) {
    auto section = poly_data_topology(in, format);
    if (section.is_error() && section.error().kind == ParseErrorKind::BadSection) return section.error();
    if (!section.is_done()) break;
    auto& [kind, cells] = section.done().value;
    std::optional<CellVertices>* slot[] = {&piece.verts, &piece.lines, &piece.polys, &piece.strips};
    auto& field = *slot[static_cast<std::size_t>(kind)];
    if (!field) field = std::move(cells);
    in = section.done().rest;
  }

  auto attrs = TRY_PARSE(attributes(in, format));
  piece.data = std::move(attrs.value);
  return done(attrs.rest, model::DataSet::from_piece(std::move(piece)));
}

}  // namespace skelda::parser
