// The root element, its appended data and the ten data-set elements; the reading entry.

#include "vtk/src/xml/records/vtk_file.hpp"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "common/src/internal_error.hpp"
#include "vtk/src/xml/records/read_helpers.hpp"
#include "vtk/src/xml/records/values.hpp"
#include "vtk/src/xml/tokenize/text.hpp"

namespace skelda::xml {

namespace {

using detail::key_index;

// ---- data-set records ---------------------------------------------------------------------

// `value` replaced by what `read` gives, or the failure of `read`.
template <class T>
KeyRead store(T& value, common::Result<T, DeError> read) {
  if (!read) return common::Err{std::move(read).error()};
  value = std::move(*read);
  return common::Ok;
}

// The value of a data-set record's field, read by the type of its member.
KeyRead read_value(Deserializer& de, const Key& key, std::uint32_t& v) { return store(v, read_u32(de, key)); }
KeyRead read_value(Deserializer& de, const Key& key, Extent& v) { return store(v, read_extent(de, key)); }
KeyRead read_value(Deserializer& de, const Key& key, std::array<float, 3>& v) {
  return store(v, read_float_triple(de, key));
}
KeyRead read_value(Deserializer& de, const Key& key, std::optional<PAttributeData>& v) {
  return store(v, detail::read_optional_record<PAttributeData>(de, key, "struct PAttributeData"));
}
KeyRead read_value(Deserializer& de, const Key& key, PCoordinates& v) {
  return store(v, detail::read_record<PCoordinates>(de, key, "an array of 3 PDataArrays"));
}
KeyRead read_value(Deserializer& de, const Key& key, PPoints& v) {
  return store(v, detail::read_record<PPoints>(de, key, "struct PPoints"));
}
template <class Item>
KeyRead read_value(Deserializer& de, const Key& key, std::vector<Item>& v) {
  return store(v, detail::read_sequence<Item>(de, key));
}

// Whether a member may be left out: a std::optional.
template <class T>
constexpr bool kOptional = false;
template <class T>
constexpr bool kOptional<std::optional<T>> = true;

// Which fields of a data-set record must be given: all but the optional ones.
template <class R>
constexpr auto kRequired =
    R::fields([](auto... field) { return std::array{!kOptional<typename decltype(field)::member_type>...}; });

// The record rule of the seven data-set records, by the record's field list: each key at most
// once, other keys skipped, the first missing required key in field order reported.
template <class R>
common::Result<R, DeError> read_data_set_record(Deserializer& de) {
  static constexpr auto kKeys = R::fields(field_keys);
  Element el = SKELDA_TRY(Element::begin(de, false));
  R record{};
  detail::CheckedKeys keys{std::span(kKeys)};
  SKELDA_TRY(el.for_each_key([&](const Key& key) -> KeyRead {
    const std::optional<std::size_t> index = SKELDA_TRY(keys.take(de, key));
    if (!index) return common::Ok;
    KeyRead read = common::Ok;
    std::size_t at = 0;
    R::fields(each_field([&](const auto& field) {
      if (at++ == *index) read = read_value(de, key, record.*field.member);
    }));
    return read;
  }));
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    if (kRequired<R>[k] && !keys.seen(k)) return common::Err{missing_field(kKeys[k])};
  }
  SKELDA_TRY(el.end());
  return record;
}

// The description of each kind's record, by `DataSetType`.
constexpr std::string_view kDataSetRecords[] = {
    "struct ImageData",  "struct Unstructured", "struct Grid",           "struct Grid",
    "struct Unstructured", "struct PImageData", "struct PUnstructured", "struct PRectilinearGrid",
    "struct PStructuredGrid", "struct PUnstructured"};

template <std::size_t I>
common::Result<DataSet, DeError> read_data_set_kind(Deserializer& de) {
  using Kind = std::variant_alternative_t<I, DataSet::variant>;
  return DataSet{Kind{SKELDA_TRY(decltype(Kind::record)::deserialize(de))}};
}

template <std::size_t... I>
constexpr auto data_set_readers(std::index_sequence<I...>) {
  return std::array{&read_data_set_kind<I>...};
}

// ---- appended data ------------------------------------------------------------------------

// Whether the raw bytes of an AppendedData element hold its own end tag and the start tag of
// another AppendedData element: raw data runs to the last end tag of its element, so the first
// of two such elements swallows the second and all between them.
bool holds_another_appended_data(std::string_view raw) {
  constexpr std::string_view kEnd = "</AppendedData";
  constexpr std::string_view kStart = "<AppendedData";
  std::size_t end_tag = std::string_view::npos;
  for (std::size_t at = raw.find(kEnd); at != std::string_view::npos && end_tag == std::string_view::npos;
       at = raw.find(kEnd, at + 1)) {
    std::size_t p = at + kEnd.size();
    while (p < raw.size() && is_xml_whitespace(raw[p])) ++p;
    if (p < raw.size() && raw[p] == '>') end_tag = p;
  }
  if (end_tag == std::string_view::npos) return false;
  for (std::size_t at = raw.find(kStart, end_tag); at != std::string_view::npos; at = raw.find(kStart, at + 1)) {
    const std::size_t next = at + kStart.size();
    if (next == raw.size() || is_xml_whitespace(raw[next]) || raw[next] == '>' || raw[next] == '/') return true;
  }
  return false;
}

// "AppendedData": the encoding, then the content; nothing after them is looked at.
common::Result<std::optional<AppendedData>, DeError> read_appended_data(Deserializer& de, const Key& key) {
  if (key.is_attribute()) {
    if (key.value.empty()) return std::optional<AppendedData>{};
    return common::Err{invalid_attribute(key, "Appended bytes or base64 data")};
  }
  static constexpr std::string_view kKeys[] = {"encoding", kContentKey};
  Element el = SKELDA_TRY(Element::begin(de, true));
  const auto next_entry = [&el](bool raw_content) -> common::Result<std::optional<Key>, DeError> {
    std::optional<Key> k = SKELDA_TRY(el.next_key(raw_content));
    if (k && !key_index(k->name, kKeys)) return common::Err{unknown_field(k->name, kKeys)};
    return k;
  };
  AppendedData appended;
  const std::optional<Key> first = SKELDA_TRY(next_entry(false));
  if (first) {
    const Encoding encoding = SKELDA_TRY(read_enum<Encoding>(de, *first));
    if (first->name == kContentKey) {
      return common::Err{DeError{"AppendedData element must contain only a single \"encoding\" attribute"}};
    }
    appended.encoding = encoding;
    // Raw data is binary: its text runs to the element's end tag, "<" bytes and all.
    const std::optional<Key> second = SKELDA_TRY(next_entry(encoding == Encoding::Raw));
    if (second && second->is_attribute()) {
      const std::string text = SKELDA_TRY(attribute_text(second->value));
      appended.data = SKELDA_TRY(parse_raw_data(text));
    } else if (second) {
      const std::optional<Event> text = SKELDA_TRY(de.next_text_event());
      if (text && encoding == Encoding::Raw && holds_another_appended_data(text->text)) {
        return common::Err{DeError{"AppendedData element with raw data must be the only AppendedData element"}};
      }
      appended.data = SKELDA_TRY(parse_raw_data(text ? text->text : std::string_view(),
                                         de.borrows() ? ReadContents::Borrowed : ReadContents::Copied));
    }
  }
  if (appended.encoding == Encoding::Base64) {
    auto& bytes = appended.data.bytes;
    std::size_t end = bytes.size();
    while (end > 0 && is_xml_whitespace(static_cast<char>(bytes.view()[end - 1]))) --end;
    if (end > 0) bytes.truncate(end);
  }
  SKELDA_TRY(el.end());
  return std::optional<AppendedData>{std::move(appended)};
}

}  // namespace

// ---- the data-set element -----------------------------------------------------------------

common::Result<ImageData, DeError> ImageData::deserialize(Deserializer& de) {
  return read_data_set_record<ImageData>(de);
}
common::Result<Grid, DeError> Grid::deserialize(Deserializer& de) { return read_data_set_record<Grid>(de); }
common::Result<Unstructured, DeError> Unstructured::deserialize(Deserializer& de) {
  return read_data_set_record<Unstructured>(de);
}
common::Result<PImageData, DeError> PImageData::deserialize(Deserializer& de) {
  return read_data_set_record<PImageData>(de);
}
common::Result<PRectilinearGrid, DeError> PRectilinearGrid::deserialize(Deserializer& de) {
  return read_data_set_record<PRectilinearGrid>(de);
}
common::Result<PStructuredGrid, DeError> PStructuredGrid::deserialize(Deserializer& de) {
  return read_data_set_record<PStructuredGrid>(de);
}
common::Result<PUnstructured, DeError> PUnstructured::deserialize(Deserializer& de) {
  return read_data_set_record<PUnstructured>(de);
}

common::Result<DataSet, DeError> DataSet::deserialize(Deserializer& de) {
  static constexpr auto kReaders = data_set_readers(std::make_index_sequence<std::variant_size_v<DataSet::variant>>());
  const Event e = SKELDA_TRY(de.peek());
  if (e.kind != EventKind::Start) throw common::InternalError("DataSet::deserialize called away from a start tag");
  // The kind goes by the full name: a prefixed data-set element is refused here.
  const std::string_view name = SKELDA_TRY(checked_name(e.name));
  const DataSetType kind = SKELDA_TRY(from_name<DataSetType>(name));
  return kReaders[static_cast<std::size_t>(kind)](de);
}

// ---- the root -----------------------------------------------------------------------------

common::Result<VTKFile, DeError> VTKFile::deserialize(Deserializer& de) {
  enum K : std::size_t { kType, kVersion, kByteOrder, kHeaderType, kCompressor, kAppendedData, kFirstDataSet };
  static constexpr std::string_view kKeys[] = {
      "type",         "version",          "byte_order",     "header_type",    "compressor",       "AppendedData",
      "ImageData",    "PolyData",         "RectilinearGrid", "StructuredGrid", "UnstructuredGrid", "PImageData",
      "PPolyData",    "PRectilinearGrid", "PStructuredGrid", "PUnstructuredGrid"};
  Element el = SKELDA_TRY(Element::begin(de, false));
  VTKFile file;
  bool data_set_read = false;
  bool raw_before_data_set = false;
  // A key given again is read again and replaces the earlier value.
  SKELDA_TRY(el.for_each_key([&](const Key& key) -> KeyRead {
    const auto index = key_index(key.name, kKeys);
    if (!index) return common::Err{unknown_field(key.name, kKeys)};
    switch (*index) {
      case kType: file.data_set_type = SKELDA_TRY(read_enum<DataSetType>(de, key)); break;
      case kVersion: {
        const std::string text = SKELDA_TRY(read_text(de, key));
        file.version = SKELDA_TRY(parse_version(text));
        break;
      }
      case kByteOrder: file.byte_order = SKELDA_TRY(read_enum<ByteOrder>(de, key)); break;
      case kHeaderType: {
        // Size headers are 4 or 8 bytes: another type would be read as one of them.
        static constexpr std::string_view kHeaderTypes[] = {"UInt32", "UInt64"};
        const ScalarType type = SKELDA_TRY(read_enum<ScalarType>(de, key));
        if (type != ScalarType::UInt32 && type != ScalarType::UInt64) {
          return common::Err{unknown_variant(xml_name(type), kHeaderTypes)};
        }
        file.header_type = type;
        break;
      }
      case kCompressor: {
        const std::string text = SKELDA_TRY(read_text(de, key));
        const std::optional<Compressor> compressor = compressor_from_name(text);
        if (!compressor) return common::Err{unknown_variant(text, kCompressorNames)};
        file.compressor = *compressor;
        break;
      }
      case kAppendedData:
        file.appended_data = SKELDA_TRY(read_appended_data(de, key));
        // Raw data runs to the end of the root: a data set after it is no element to readers
        // that stop at the raw bytes, and one between two of them is swallowed by the first.
        raw_before_data_set = raw_before_data_set ||
                              (!data_set_read && file.appended_data && file.appended_data->encoding == Encoding::Raw &&
                               !file.appended_data->data.bytes.empty());
        break;
      default:
        if (key.is_attribute()) {
          const std::string text = SKELDA_TRY(attribute_text(key.value));
          const DataSetType kind = SKELDA_TRY(from_name<DataSetType>(text));
          return common::Err{invalid_type_string(text, kDataSetRecords[static_cast<std::size_t>(kind)])};
        }
        file.data_set = SKELDA_TRY(DataSet::deserialize(de));
        data_set_read = true;
    }
    return common::Ok;
  }));
  SKELDA_TRY(el.end());
  if (raw_before_data_set) return common::Err{DeError{"AppendedData element with raw data must follow the data set"}};
  return file;
}

common::Result<VTKFile, DeError> read_vtk_file(std::span<const std::uint8_t> bytes, ReadContents contents) {
  Deserializer de(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), contents);
  return VTKFile::deserialize(de);
}

}  // namespace skelda::xml
