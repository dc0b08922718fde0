#include "skelda/model/vtk.hpp"

namespace skelda {

std::uint32_t ElementKind::num_comp() const {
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

namespace model {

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
  if constexpr (requires { d.extent; }) d.extent = piece.extent;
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
