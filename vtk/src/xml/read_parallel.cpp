// The children of parallel data sets: piece sources, point and coordinate descriptions, and
// the descriptions of point and cell data.

#include "skelda/xml/read_helpers.hpp"
#include "skelda/xml/values.hpp"

namespace skelda::xml {

common::Result<PieceSource, DeError> PieceSource::deserialize(Deserializer& de) {
  enum K : std::size_t { kExtent, kSource };
  static constexpr std::string_view kKeys[] = {"Extent", "Source"};
  Element el = TRY(Element::begin(de, false));
  PieceSource piece;
  detail::CheckedKeys keys{std::span(kKeys)};
  TRY(el.for_each_key([&](const Key& key) -> KeyRead {
    const std::optional<std::size_t> index = TRY(keys.take(de, key));
    if (index == kSource) {
      piece.source = TRY(read_text(de, key));
    } else if (index == kExtent && (!key.is_attribute() || !key.value.empty())) {
      // An empty attribute gives no extent, but counts as given.
      piece.extent = TRY(Extent::deserialize(de, key));
    }
    return common::Ok;
  }));
  if (!keys.seen(kSource)) return common::Err{missing_field("Source")};
  TRY(el.end());
  return piece;
}

common::Result<PPoints, DeError> PPoints::deserialize(Deserializer& de) {
  return PPoints{TRY(detail::read_single_array<PDataArray>(de))};
}

common::Result<PCoordinates, DeError> PCoordinates::deserialize(Deserializer& de) {
  return PCoordinates{TRY(detail::read_three_arrays<PDataArray>(de))};
}

common::Result<PAttributeData, DeError> PAttributeData::deserialize(Deserializer& de) {
  return detail::read_attribute_data<PAttributeData>(de);
}

}  // namespace skelda::xml
