// "DataArray" and "PDataArray" elements. Values stay text; the conversion decodes them.

#include "vtk/src/xml/records/array.hpp"

#include "vtk/src/xml/records/read_helpers.hpp"
#include "vtk/src/xml/records/values.hpp"
#include "vtk/src/xml/tokenize/text.hpp"

namespace skelda::xml {

namespace {

// "RangeMin", "RangeMax": the attribute text as written; empty means absent.
common::Result<std::optional<double>, DeError> optional_range(std::string_view raw) {
  // An empty attribute is not handed to the parser; it leaves the range unset instead of failing
  // the document.
  if (raw.empty()) return std::optional<double>{};
  // The raw text is parsed as it stands: character references are not replaced here, unlike in the
  // array's name.
  auto value = parse_float_value<double>(raw);
  if (!value) return common::Err{DeError{value.error().to_string()}};
  return std::optional<double>{*value};
}

}  // namespace

// Takes exactly one item per call. Only a start tag is told apart; any other event is decoded as
// text, so the caller must have seen that content comes next and not the end tag.
common::Result<Data, DeError> Data::deserialize(Deserializer& de) {
  const Event e = SKELDA_TRY(de.next());
  if (e.kind == EventKind::Start) {
    // The child is consumed whole, so the next call starts at the item after it.
    SKELDA_TRY(de.read_to_end(e));
    return data_item::Meta{};
  }
  // When the deserializer borrows, the text may be a view of the document and must not outlive its
  // bytes.
  Held<std::string> text = SKELDA_TRY(Deserializer::decode_held(e, de.borrows()));
  // Only the end is cut: "1 2 3 " plus a newline, 7 bytes, is truncated to 5.
  text.truncate(trim_end_unicode_space(text.view()).size());
  return data_item::Data{std::move(text)};
}

common::Result<DataArray, DeError> DataArray::deserialize(Deserializer& de) {
  enum K : std::size_t { kType, kName, kFormat, kOffset, kNumberOfComponents, kRangeMin, kRangeMax };
  static constexpr std::string_view kKeys[] = {"type", "Name", "format", "offset", "NumberOfComponents",
                                               "RangeMin", "RangeMax"};
  // With a content field, child elements arrive under the content key too, so no child name can be
  // mistaken for a field such as "Name".
  Element el = SKELDA_TRY(Element::begin(de, true));
  DataArray array;
  detail::CheckedKeys keys{std::span(kKeys)};
  SKELDA_TRY(el.for_each_key([&](const Key& key) -> KeyRead {
    if (!key.is_attribute()) {
      // The content: every text run, CDATA section and child element up to the end tag.
      std::vector<Data> items = SKELDA_TRY(detail::read_content_list<Data>(de));
      // Appending keeps document order and whatever an earlier content key has already added.
      array.data.insert(array.data.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
      return common::Ok;
    }
    // An attribute literally named "$value" would pass for the content, so it is refused before
    // the key lookup.
    if (key.name == kContentKey) return common::Err{invalid_attribute(key, detail::kSequence)};
    const std::optional<std::size_t> index = SKELDA_TRY(keys.take(de, key));
    if (!index) return common::Ok;
    switch (*index) {
      case kType: array.scalar_type = SKELDA_TRY(read_enum<ScalarType>(de, key)); break;
      case kName: array.name = SKELDA_TRY(attribute_text(key.value)); break;
      case kFormat: array.format = SKELDA_TRY(read_enum<DataArrayFormat>(de, key)); break;
      case kOffset:
        // An empty offset counts as absent; read_u32 would fail on it, since it holds no digits.
        if (key.value.empty()) {
          array.offset.reset();
        } else {
          array.offset = SKELDA_TRY(read_u32(de, key));
        }
        break;
      case kNumberOfComponents: array.num_comp = SKELDA_TRY(read_u32(de, key)); break;
      case kRangeMin: array.range_min = SKELDA_TRY(optional_range(key.value)); break;
      case kRangeMax: array.range_max = SKELDA_TRY(optional_range(key.value)); break;
    }
    return common::Ok;
  }));
  // Checked after the loop because attributes come in any order. Without the check a missing type
  // would silently stay Int8, the member's default.
  if (!keys.seen(kType)) return common::Err{missing_field("type")};
  if (!keys.seen(kFormat)) return common::Err{missing_field("format")};
  SKELDA_TRY(el.end());
  return array;
}

common::Result<PDataArray, DeError> PDataArray::deserialize(Deserializer& de) {
  enum K : std::size_t { kType, kName, kNumberOfComponents };
  static constexpr std::string_view kKeys[] = {"type", "Name", "NumberOfComponents"};
  // Without a content field, a child element is keyed by its local name and can supply a field
  // just as an attribute does.
  Element el = SKELDA_TRY(Element::begin(de, false));
  PDataArray array;
  detail::CheckedKeys keys{std::span(kKeys)};
  SKELDA_TRY(el.for_each_key([&](const Key& key) -> KeyRead {
    const std::optional<std::size_t> index = SKELDA_TRY(keys.take(de, key));
    if (!index) return common::Ok;
    switch (*index) {
      case kType: array.scalar_type = SKELDA_TRY(read_enum<ScalarType>(de, key)); break;
      // read_text covers both sources of the name, attribute and child element; DataArray needs
      // only the attribute form because its content branch returns earlier.
      case kName: array.name = SKELDA_TRY(read_text(de, key)); break;
      case kNumberOfComponents: array.num_comp = SKELDA_TRY(read_u32(de, key)); break;
    }
    return common::Ok;
  }));
  if (!keys.seen(kType)) return common::Err{missing_field("type")};
  SKELDA_TRY(el.end());
  return array;
}

}  // namespace skelda::xml
