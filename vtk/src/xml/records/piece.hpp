#pragma once
// The records of a serial data set's "Piece" element and of its sections: counts, point and
// cell data, points, coordinates, cells and topology. What all records are: vtk_file.hpp.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/src/box.hpp"
#include "common/src/debug.hpp"
#include "common/src/result.hpp"
#include "vtk/src/model/xml_errors.hpp"
#include "vtk/src/xml/records/array.hpp"
#include "vtk/src/xml/records/types.hpp"

namespace skelda::xml {

class Deserializer;

// ---- point and cell data ------------------------------------------------------------------

// "PointData" and "CellData": the active-array names, then the arrays.
struct AttributeData : AttributeInfo {
  std::vector<DataArray> data_array;

  static common::Result<AttributeData, DeError> deserialize(Deserializer& de);
  bool operator==(const AttributeData&) const = default;
  SKELDA_DEBUG_RECORD(AttributeData, scalars, vectors, normals, tensors, tcoords, data_array)
};

// ---- points, coordinates, cells -----------------------------------------------------------

struct Points {
  DataArray data;
  static common::Result<Points, DeError> deserialize(Deserializer& de);
  bool operator==(const Points&) const = default;
  SKELDA_DEBUG_RECORD(Points, data)
};

// The x, y and z coordinate arrays of a rectilinear piece, in document order.
struct Coordinates {
  std::array<DataArray, 3> arrays;
  static common::Result<Coordinates, DeError> deserialize(Deserializer& de);
  bool operator==(const Coordinates&) const = default;
  SKELDA_DEBUG_TUPLE(Coordinates, arrays)
};

// "Cells": the arrays named "connectivity", "offsets" and "types".
struct Cells {
  DataArray connectivity;
  DataArray offsets;
  DataArray types;
  static common::Result<Cells, DeError> deserialize(Deserializer& de);
  bool operator==(const Cells&) const = default;
  SKELDA_DEBUG_RECORD(Cells, connectivity, offsets, types)
};

// "Verts", "Lines", "Strips" and "Polys": the arrays named "connectivity" and "offsets".
struct Topo {
  DataArray connectivity;
  DataArray offsets;
  static common::Result<Topo, DeError> deserialize(Deserializer& de);
  bool operator==(const Topo&) const = default;
  SKELDA_DEBUG_RECORD(Topo, connectivity, offsets)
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
  SKELDA_DEBUG_RECORD(Piece, extent, number_of_points, number_of_cells, number_of_lines, number_of_strips,
               number_of_polys, number_of_verts, point_data, cell_data, points, cells, verts, lines, strips,
               polys, coordinates)
};

}  // namespace skelda::xml
