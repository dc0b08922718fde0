// The children of parallel data sets: piece sources, point and coordinate descriptions, and
// the descriptions of point and cell data.

#include "vtk/src/xml/records/parallel.hpp"

#include "vtk/src/xml/records/read_helpers.hpp"
#include "vtk/src/xml/records/values.hpp"

namespace skelda::xml {

common::Result<PieceSource, DeError> PieceSource::deserialize(Deserializer& de) {
  enum K : std::size_t { kExtent, kSource };
  static constexpr std::string_view kKeys[] = {"Extent", "Source"};
  Element el = SKELDA_TRY(Element::begin(de, false));
  PieceSource piece;
  detail::CheckedKeys keys{std::span(kKeys)};
  SKELDA_TRY(el.for_each_key([&](const Key& key) -> KeyRead {
    const std::optional<std::size_t> index = SKELDA_TRY(keys.take(de, key));
    if (index == kSource) {
      piece.source = SKELDA_TRY(read_text(de, key));
    } else if (index == kExtent && (!key.is_attribute() || !key.value.empty())) {
      // An empty attribute gives no extent, but counts as given.
      piece.extent = SKELDA_TRY(read_extent(de, key));
    }
    return common::Ok;
  }));
  if (!keys.seen(kSource)) return common::Err{missing_field("Source")};
  SKELDA_TRY(el.end());
  return piece;
}

common::Result<PPoints, DeError> PPoints::deserialize(Deserializer& de) {
  return PPoints{SKELDA_TRY(detail::read_single_array<PDataArray>(de))};
}

common::Result<PCoordinates, DeError> PCoordinates::deserialize(Deserializer& de) {
  return PCoordinates{SKELDA_TRY(detail::read_three_arrays<PDataArray>(de))};
}

common::Result<PAttributeData, DeError> PAttributeData::deserialize(Deserializer& de) {
  return detail::read_attribute_data<PAttributeData>(de);
}

}  // namespace skelda::xml
