#pragma once
// The records of the children of a parallel data set: the descriptions of its point and cell
// data, points and coordinates, and its pieces' sources. What all records are: vtk_file.hpp.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/result.hpp"
#include "vtk/src/model/xml_errors.hpp"
#include "vtk/src/xml/records/array.hpp"
#include "vtk/src/xml/records/types.hpp"

namespace skelda::xml {

class Deserializer;

// ---- point and cell data ------------------------------------------------------------------

// "PPointData" and "PCellData": the active-array names, then the array descriptions.
struct PAttributeData : AttributeInfo {
  std::vector<PDataArray> data_array;

  static common::Result<PAttributeData, DeError> deserialize(Deserializer& de);
  bool operator==(const PAttributeData&) const = default;
  SKELDA_DEBUG_RECORD(PAttributeData, scalars, vectors, normals, tensors, tcoords, data_array)
};

// ---- points and coordinates ---------------------------------------------------------------

struct PPoints {
  PDataArray data;
  static common::Result<PPoints, DeError> deserialize(Deserializer& de);
  bool operator==(const PPoints&) const = default;
  SKELDA_DEBUG_RECORD(PPoints, data)
};

struct PCoordinates {
  std::array<PDataArray, 3> arrays;
  static common::Result<PCoordinates, DeError> deserialize(Deserializer& de);
  bool operator==(const PCoordinates&) const = default;
  SKELDA_DEBUG_TUPLE(PCoordinates, arrays)
};

// ---- pieces -------------------------------------------------------------------------------

// A "Piece" of a parallel data set: the path of the piece file, as written.
struct PieceSource {
  std::optional<Extent> extent;
  std::string source;

  static common::Result<PieceSource, DeError> deserialize(Deserializer& de);
  bool operator==(const PieceSource&) const = default;
  SKELDA_DEBUG_RECORD(PieceSource, extent, source)
};

}  // namespace skelda::xml
