#pragma once
// Readers shared by several element readers: lists of child elements, record-valued keys,
// array containers and point or cell data.

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/src/result.hpp"
#include "common/src/warning.hpp"
#include "vtk/src/xml/records/array.hpp"
#include "vtk/src/xml/records/deserializer.hpp"

namespace skelda::xml::detail {

inline constexpr std::string_view kSequence = "a sequence";

// The position of `name` in `keys`, none when it is not there.
inline std::optional<std::size_t> key_index(std::string_view name, std::span<const std::string_view> keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == name) return i;
  }
  return std::nullopt;
}

// The key table of a record that refuses a repeated key and skips keys outside the table
// (or outside `accepted`).
template <std::size_t N>
class CheckedKeys {
 public:
  explicit CheckedKeys(std::span<const std::string_view, N> names, std::bitset<N> accepted = std::bitset<N>().set())
      : names_(names), accepted_(accepted) {}

  // The position of `key` in the table; none when its value was skipped. A key met before
  // fails with the duplicate-field error, before its value is read.
  common::Result<std::optional<std::size_t>, DeError> take(Deserializer& de, const Key& key) {
    const auto index = key_index(key.name, names_);
    if (!index || !accepted_[*index]) {
      // Field data holds arrays the model has no place for: named, not dropped in silence.
      if (!key.is_attribute() && key.name == "FieldData") {
        common::warn("WARNING: The XML file's FieldData is not read");
      }
      SKELDA_TRY(skip_value(de, key));
      return std::optional<std::size_t>{};
    }
    if (seen_[*index]) return common::Err{duplicate_field(key.name)};
    seen_.set(*index);
    return index;
  }
  bool seen(std::size_t index) const { return seen_[index]; }

 private:
  std::span<const std::string_view, N> names_;
  std::bitset<N> accepted_;
  std::bitset<N> seen_;
};

// A list read from child elements: the child that gave `key` and the siblings right after it
// with the same full name. Text between items does not end the run: the next start tag after
// it is an item whatever its name.
template <class Item>
common::Result<std::vector<Item>, DeError> read_sequence(Deserializer& de, const Key& key) {
  if (key.is_attribute()) return common::Err{invalid_attribute(key, kSequence)};
  const Event first = SKELDA_TRY(de.peek());
  std::vector<Item> items;
  items.push_back(SKELDA_TRY(Item::deserialize(de)));
  for (;;) {
    const Event e = SKELDA_TRY(de.peek());
    if (e.kind == EventKind::End || e.kind == EventKind::Eof) break;
    if (e.kind == EventKind::Start && e.name != first.name) break;
    items.push_back(SKELDA_TRY(Item::deserialize(de)));
  }
  return items;
}

// The list of a record's content field: one item per child element, whatever its name, up to
// the element's end tag; text before an item is passed over by the item's reader.
template <class Item>
common::Result<std::vector<Item>, DeError> read_content_list(Deserializer& de) {
  std::vector<Item> items;
  for (;;) {
    const Event e = SKELDA_TRY(de.peek());
    if (e.kind == EventKind::End || e.kind == EventKind::Eof) break;
    items.push_back(SKELDA_TRY(Item::deserialize(de)));
  }
  return items;
}

// A record-valued key: the child element read by R::deserialize; an attribute is refused.
template <class R>
common::Result<R, DeError> read_record(Deserializer& de, const Key& key, std::string_view description) {
  if (key.is_attribute()) return common::Err{invalid_attribute(key, description)};
  return R::deserialize(de);
}

// An optional record: as above, but an empty attribute leaves it absent.
template <class R>
common::Result<std::optional<R>, DeError> read_optional_record(Deserializer& de, const Key& key,
                                                               std::string_view description) {
  if (key.is_attribute() && key.value.empty()) return std::optional<R>{};
  return std::optional<R>{SKELDA_TRY(read_record<R>(de, key, description))};
}

// The names by which containers of arrays refer to them.
template <class Arr>
struct ArrayNames;
template <>
struct ArrayNames<DataArray> {
  static constexpr std::string_view kElement[] = {"DataArray"};
  static constexpr std::string_view kDescription = "struct DataArray";
  static constexpr std::string_view kThree = "an array of 3 DataArrays";
};
template <>
struct ArrayNames<PDataArray> {
  static constexpr std::string_view kElement[] = {"PDataArray"};
  static constexpr std::string_view kDescription = "struct PDataArray";
  static constexpr std::string_view kThree = "an array of 3 PDataArrays";
};

// The array of a key of a container that takes nothing else ("Coordinates", "Cells", the
// topology sections, "PCoordinates"); any other key is refused.
template <class Arr>
common::Result<Arr, DeError> array_entry(Deserializer& de, const Key& key) {
  using Names = ArrayNames<Arr>;
  if (key.name != Names::kElement[0]) return common::Err{unknown_field(key.name, Names::kElement)};
  return read_record<Arr>(de, key, Names::kDescription);
}

// Three arrays in document order ("Coordinates", "PCoordinates"); what follows the third is
// not looked at.
template <class Arr>
common::Result<std::array<Arr, 3>, DeError> read_three_arrays(Deserializer& de) {
  Element el = SKELDA_TRY(Element::begin(de, false));
  std::array<Arr, 3> arrays;
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    const std::optional<Key> key = SKELDA_TRY(el.next_key());
    if (!key) return common::Err{invalid_length(i, ArrayNames<Arr>::kThree)};
    arrays[i] = SKELDA_TRY(array_entry<Arr>(de, *key));
  }
  SKELDA_TRY(el.end());
  return arrays;
}

// The one array of "Points" or "PPoints"; every other key is skipped.
template <class Arr>
common::Result<Arr, DeError> read_single_array(Deserializer& de) {
  using Names = ArrayNames<Arr>;
  Element el = SKELDA_TRY(Element::begin(de, false));
  CheckedKeys keys{std::span(Names::kElement)};
  std::optional<Arr> array;
  SKELDA_TRY(el.for_each_key([&](const Key& key) -> KeyRead {
    if (SKELDA_TRY(keys.take(de, key))) array = SKELDA_TRY(read_record<Arr>(de, key, Names::kDescription));
    return common::Ok;
  }));
  if (!array) return common::Err{missing_field(Names::kElement[0])};
  SKELDA_TRY(el.end());
  return std::move(*array);
}

// "PointData", "CellData", "PPointData", "PCellData": the five active-array names from the
// attributes (each at most once; empty means absent; others skipped), then every child
// element as one array of the list.
template <class R>
common::Result<R, DeError> read_attribute_data(Deserializer& de) {
  using Arr = typename decltype(R::data_array)::value_type;
  static constexpr auto kNames = std::apply(field_keys, AttributeInfo::kRoleNames);
  Element el = SKELDA_TRY(Element::begin(de, true));
  R record;
  CheckedKeys keys{std::span(kNames)};
  SKELDA_TRY(el.for_each_key([&](const Key& key) -> KeyRead {
    if (key.name == kContentKey) {
      if (key.is_attribute()) return common::Err{invalid_attribute(key, kSequence)};
      record.data_array = SKELDA_TRY(read_content_list<Arr>(de));
      return common::Ok;
    }
    const std::optional<std::size_t> index = SKELDA_TRY(keys.take(de, key));
    if (!index) return common::Ok;
    std::string text = SKELDA_TRY(attribute_text(key.value));
    std::optional<std::string>& name = record.*AttributeInfo::kRoleNames[*index].member;
    name = text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
    return common::Ok;
  }));
  SKELDA_TRY(el.end());
  return record;
}

}  // namespace skelda::xml::detail
