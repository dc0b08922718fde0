/*
 * Maps codes by named enumerator, so a renumbering on either side changes no result. Input without
 * a counterpart throws nothing: classify answers with a default ElementClass, mesh_location with
 * an empty optional, and the two cell conversions fall back to a fixed kind.
 */
#include "bridge/src/lib/convert.hpp"

namespace bridge {

ElementClass classify(polvane::ElemType type) {
  using polvane::ValueType;
  // Tensors leave before their components are counted; otherwise one of F64 values would pass for
  // a plain F64 tuple.
  if (type.is_tensor()) return {};
  const std::uint64_t n = type.component_count();
  switch (type.value_type()) {
    case ValueType::I8: return {DataType::I8, n};
    case ValueType::I32: return {DataType::I32, n};
    case ValueType::I64: return {DataType::I64, n};
    case ValueType::F32: return {DataType::F32, n};
    case ValueType::F64: return {DataType::F64, n};
    case ValueType::SharedString: return n == 1 ? ElementClass{DataType::STR, 1} : ElementClass{};
    case ValueType::U8:
    case ValueType::U16:
    case ValueType::I16:
    case ValueType::U32:
    case ValueType::U64: break;
  }
  return {};
}

std::optional<polvane::Location> mesh_location(AttribLocation location) {
  using polvane::Location;
  switch (location) {
    case AttribLocation::VERTEX: return Location::Vertex;
    case AttribLocation::FACE: return Location::Face;
    case AttribLocation::CELL: return Location::Cell;
    case AttribLocation::FACEVERTEX: return Location::FaceVertex;
    case AttribLocation::CELLVERTEX: return Location::CellVertex;
  }
  // Reached when an integer cast to AttribLocation matches no enumerator.
  return std::nullopt;
}

polvane::MeshCellType to_mesh_cell_type(CellType type) {
  return type == CellType::Triangle ? polvane::MeshCellType::Triangle : polvane::MeshCellType::Tetrahedron;
}

CellType to_cell_type(polvane::MeshCellType type) {
  return type == polvane::MeshCellType::Tetrahedron ? CellType::Tetrahedron : CellType::Triangle;
}

}  // namespace bridge
