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

DataSet DataSet::from_piece(ImageDataPiece piece) {
  data_set::ImageData d;
  d.extent = piece.extent;
  d.pieces.emplace_back(std::move(piece));
  return d;
}

DataSet DataSet::from_piece(StructuredGridPiece piece) {
  data_set::StructuredGrid d;
  d.extent = piece.extent;
  d.pieces.emplace_back(std::move(piece));
  return d;
}

DataSet DataSet::from_piece(RectilinearGridPiece piece) {
  data_set::RectilinearGrid d;
  d.extent = piece.extent;
  d.pieces.emplace_back(std::move(piece));
  return d;
}

DataSet DataSet::from_piece(UnstructuredGridPiece piece) {
  data_set::UnstructuredGrid d;
  d.pieces.emplace_back(std::move(piece));
  return d;
}

DataSet DataSet::from_piece(PolyDataPiece piece) {
  data_set::PolyData d;
  d.pieces.emplace_back(std::move(piece));
  return d;
}

}  // namespace model
}  // namespace skelda
