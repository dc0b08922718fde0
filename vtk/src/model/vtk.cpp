/*
 * Implements the model's checks and conversions. The `fits_extent` overloads compare a piece's own
 * points or coordinates with an extent, then pass the extent's counts through `data_fits` to
 * `holds_tuples`, which measures each array by its component count. The `from_piece` overloads all
 * go through `holding`, which wraps one piece in a data set of its kind.
 */
#include "vtk/src/model/vtk.hpp"

namespace skelda {

std::uint32_t ElementKind::num_comp() const {
  // The cases are positions in the variant's list of alternatives, so reordering that list means
  // renumbering them here.
  switch (index()) {
    case 0: return std::get<element_kind::ColorScalars>(*this).n;
    case 1: return 4;
    case 2: return std::get<element_kind::Scalars>(*this).num_comp;
    case 3:
    case 4: return 3;
    case 5: return std::get<element_kind::TCoords>(*this).n;
    case 6: return 9;
    default: return std::get<element_kind::Generic>(*this).n;
  }
}

bool holds_tuples(const std::vector<model::Attribute>& list, std::uint64_t n) {
  const auto holds = [n](const DataBuffer& data, std::uint32_t components) {
    std::uint64_t values = 0;
    // A product past 64 bits counts as a mismatch. Wrapped, 2^63 tuples of 2 components would give
    // 0 and match an empty buffer.
    return !__builtin_mul_overflow(n, components, &values) && data.len() == values;
  };
  for (const model::Attribute& a : list) {
    if (const auto* array = std::get_if<model::DataArray>(&a)) {
      if (std::holds_alternative<element_kind::LookupTable>(array->elem)) continue;
      if (!holds(array->data, array->num_comp())) return false;
    } else {
      for (const FieldArray& f : std::get<model::Field>(a).data_array) {
        if (!holds(f.data, f.elem)) return false;
      }
    }
  }
  return true;
}

namespace model {

namespace {

// Whether the arrays of `data` fit the points and cells of `extent`, given as its counts.
bool data_fits(const Attributes& data, std::optional<std::uint64_t> points, std::optional<std::uint64_t> cells) {
  // An absent count fails the piece even when it has no arrays; both are tested before either is
  // dereferenced.
  return points && cells && holds_tuples(data.point, *points) && holds_tuples(data.cell, *cells);
}

}  // namespace

bool fits_extent(const ImageDataPiece& piece, const Extent& extent) {
  return data_fits(piece.data, extent.num_points(), extent.num_cells());
}

bool fits_extent(const StructuredGridPiece& piece, const Extent& extent) {
  const std::optional<std::uint64_t> points = extent.num_points();
  // `num_points` rounds down, so 10 values would pass as 3 points without the remainder test.
  return points && piece.points.len() % 3 == 0 && piece.num_points() == *points &&
         data_fits(piece.data, points, extent.num_cells());
}

bool fits_extent(const RectilinearGridPiece& piece, const Extent& extent) {
  const std::array<std::uint64_t, 3> n = extent.sizes();
  const Coordinates& c = piece.coords;
  return c.x.len() == n[0] && c.y.len() == n[1] && c.z.len() == n[2] &&
         data_fits(piece.data, extent.num_points(), extent.num_cells());
}

std::string_view Attribute::name() const {
  if (const auto* a = std::get_if<DataArray>(this)) return a->name;
  return std::get<Field>(*this).name;
}

Attribute Attribute::with_data(DataBuffer buffer) && {
  if (auto* a = std::get_if<DataArray>(this)) a->data = std::move(buffer);
  return std::move(*this);
}

void debug_fmt(common::DebugOut& o, const Attribute& a) {
  if (const auto* d = std::get_if<DataArray>(&a)) {
    o.tuple("DataArray").item(*d).finish();
  } else {
    o.value(std::get<Field>(a));
  }
}

namespace {

// A data set of kind D whose one piece is `piece`; structured kinds take the piece's extent.
template <class D, class P>
DataSet holding(P piece) {
  D d;
  // Decided at compile time by whether D has an `extent` member. The extent is read here, before
  // the next line moves the piece away.
  if constexpr (requires { d.extent; }) d.extent = piece.extent;
  // Piece's converting constructor boxes the record as an Inline piece.
  d.pieces.emplace_back(std::move(piece));
  return d;
}

}  // namespace

DataSet DataSet::from_piece(ImageDataPiece piece) { return holding<data_set::ImageData>(std::move(piece)); }
DataSet DataSet::from_piece(StructuredGridPiece piece) { return holding<data_set::StructuredGrid>(std::move(piece)); }
DataSet DataSet::from_piece(RectilinearGridPiece piece) {
  return holding<data_set::RectilinearGrid>(std::move(piece));
}
DataSet DataSet::from_piece(UnstructuredGridPiece piece) {
  return holding<data_set::UnstructuredGrid>(std::move(piece));
}
DataSet DataSet::from_piece(PolyDataPiece piece) { return holding<data_set::PolyData>(std::move(piece)); }

}  // namespace model
}  // namespace skelda
