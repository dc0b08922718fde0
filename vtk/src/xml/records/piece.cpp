// Pieces of serial data sets and their sections: counts, points, coordinates, cells,
// topology, point and cell data.

#include "vtk/src/xml/records/piece.hpp"

#include "vtk/src/xml/records/read_helpers.hpp"
#include "vtk/src/xml/records/values.hpp"

namespace skelda::xml {

namespace {

using detail::key_index;
using detail::read_optional_record;

// These two texts go into the error given when a section's key turns out to be an attribute; this
// one serves "Cells" as well as the four topology sections.
constexpr std::string_view kTopoData = "topo data";
constexpr std::string_view kAttributeData = "struct AttributeData";

// The arrays of "Cells" or a topology section, sorted into slots by their names. An array of
// another name, or a slot left empty, fails with `message`; of two arrays of one name the
// later counts.
template <std::size_t N>
common::Result<std::array<DataArray, N>, DeError> read_named_arrays(Deserializer& de,
                                                                    const std::array<std::string_view, N>& names,
                                                                    std::string_view message) {
  Element el = SKELDA_TRY(Element::begin(de, false));
  // Optional slots tell an array that never came from one that was read, which a default DataArray
  // could not.
  std::array<std::optional<DataArray>, N> slots;
  SKELDA_TRY(el.for_each_key([&](const Key& key) -> KeyRead {
    // Any key but a "DataArray" element fails inside array_entry with its own error, so an
    // attribute on the section is refused too, and not with `message`.
    DataArray array = SKELDA_TRY(detail::array_entry<DataArray>(de, key));
    // The slot is the position in `names`, so document order is free: for "Cells", an array named
    // "offsets" lands in slot 1 even if it comes first.
    const auto slot = key_index(array.name, names);
    if (!slot) return common::Err{DeError{std::string(message)}};
    slots[*slot] = std::move(array);
    return common::Ok;
  }));
  std::array<DataArray, N> arrays;
  for (std::size_t i = 0; i < N; ++i) {
    // An absent array is known only once all children are read. With just "connectivity" and
    // "types" given, the loop stops here at i = 1.
    if (!slots[i]) return common::Err{DeError{std::string(message)}};
    arrays[i] = std::move(*slots[i]);
  }
  SKELDA_TRY(el.end());
  return arrays;
}

}  // namespace

common::Result<Points, DeError> Points::deserialize(Deserializer& de) {
  // Other keys are skipped here, but a second "DataArray" fails as a duplicate and none at all as
  // a missing field.
  return Points{SKELDA_TRY(detail::read_single_array<DataArray>(de))};
}

common::Result<Coordinates, DeError> Coordinates::deserialize(Deserializer& de) {
  // Position alone decides the axis, as array names are not looked at; with only two arrays the
  // read fails with an invalid length of 2.
  return Coordinates{SKELDA_TRY(detail::read_three_arrays<DataArray>(de))};
}

common::Result<Cells, DeError> Cells::deserialize(Deserializer& de) {
  auto arrays = SKELDA_TRY(read_named_arrays<3>(
      de, {"connectivity", "offsets", "types"},
      "Cells data arrays must contain three DataArrays named \"connectivity\", \"offsets\" and \"types\""));
  // The indices follow the order of the names passed above, so the two must change together.
  return Cells{std::move(arrays[0]), std::move(arrays[1]), std::move(arrays[2])};
}

common::Result<Topo, DeError> Topo::deserialize(Deserializer& de) {
  // An array named "types" is refused here, since it has no slot.
  auto arrays =
      SKELDA_TRY(read_named_arrays<2>(de, {"connectivity", "offsets"},
                               "Topo data arrays must contain two DataArrays named \"connectivity\" and \"offsets\""));
  return Topo{std::move(arrays[0]), std::move(arrays[1])};
}

common::Result<AttributeData, DeError> AttributeData::deserialize(Deserializer& de) {
  return detail::read_attribute_data<AttributeData>(de);
}

common::Result<Piece, DeError> Piece::deserialize(Deserializer& de) {
  // Each enumerator is the position of its key in kKeys, so both lists must keep the same order.
  enum K : std::size_t {
    kExtent, kNumberOfPoints, kNumberOfCells, kNumberOfLines, kNumberOfStrips, kNumberOfPolys, kNumberOfVerts,
    kPointData, kCellData, kPolys, kPoints, kCells, kVerts, kLines, kStrips, kCoordinates,
  };
  static constexpr std::string_view kKeys[] = {
      "Extent", "NumberOfPoints", "NumberOfCells", "NumberOfLines", "NumberOfStrips", "NumberOfPolys",
      "NumberOfVerts", "PointData", "CellData", "Polys", "Points", "Cells", "Verts", "Lines", "Strips", "Coordinates"};
  Element el = SKELDA_TRY(Element::begin(de, false));
  Piece piece;
  // In the order of the count enumerators, which must stay contiguous: "NumberOfStrips" has index
  // 4, less kNumberOfPoints (1) gives entry 3, number_of_strips.
  std::uint32_t* const counts[] = {&piece.number_of_points, &piece.number_of_cells, &piece.number_of_lines,
                                   &piece.number_of_strips, &piece.number_of_polys, &piece.number_of_verts};
  // A key given again replaces the earlier value.
  SKELDA_TRY(el.for_each_key([&](const Key& key) -> KeyRead {
    const auto index = key_index(key.name, kKeys);
    // Unlike in PieceSource, an unknown key ends the read instead of being skipped.
    if (!index) return common::Err{unknown_field(key.name, kKeys)};
    switch (*index) {
      case kExtent:
        // An empty attribute means no extent; the reset matters when an earlier "Extent" has
        // already set one.
        if (key.is_attribute() && key.value.empty()) {
          piece.extent.reset();
        } else {
          piece.extent = SKELDA_TRY(read_extent(de, key));
        }
        break;
      case kNumberOfPoints: case kNumberOfCells: case kNumberOfLines:
      case kNumberOfStrips: case kNumberOfPolys: case kNumberOfVerts:
        *counts[*index - kNumberOfPoints] = SKELDA_TRY(read_u32(de, key));
        break;
      case kPointData:
        // Even an empty attribute is refused for point and cell data, while the sections below
        // take it as absent.
        piece.point_data = SKELDA_TRY(detail::read_record<AttributeData>(de, key, kAttributeData));
        break;
      case kCellData:
        piece.cell_data = SKELDA_TRY(detail::read_record<AttributeData>(de, key, kAttributeData));
        break;
      case kPoints: piece.points = SKELDA_TRY(read_optional_record<Points>(de, key, "struct Points")); break;
      case kCells: piece.cells = SKELDA_TRY(read_optional_record<Cells>(de, key, kTopoData)); break;
      case kVerts: piece.verts = SKELDA_TRY(read_optional_record<Topo>(de, key, kTopoData)); break;
      case kLines: piece.lines = SKELDA_TRY(read_optional_record<Topo>(de, key, kTopoData)); break;
      case kStrips: piece.strips = SKELDA_TRY(read_optional_record<Topo>(de, key, kTopoData)); break;
      case kPolys: piece.polys = SKELDA_TRY(read_optional_record<Topo>(de, key, kTopoData)); break;
      case kCoordinates:
        piece.coordinates = SKELDA_TRY(read_optional_record<Coordinates>(de, key, "an array of 3 DataArrays"));
        break;
    }
    return common::Ok;
  }));
  // No key is required: an empty piece reads with zero counts and absent sections, and the counts
  // are not compared with the arrays here.
  SKELDA_TRY(el.end());
  return piece;
}

}  // namespace skelda::xml
