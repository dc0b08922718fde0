#pragma once
// Values with a grammar of their own: extents, float triples, versions, appended content and
// enumeration names. The `parse_*` functions read a text; the `read_*` functions read the
// value of a key (an attribute's text, references replaced, or an element's text).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/src/parse_number.hpp"
#include "common/src/result.hpp"
#include "vtk/src/xml/records/deserializer.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

namespace skelda::xml {

// The value of an enumeration named `text` exactly, else the unknown-variant error listing
// the names in value order.
template <class E>
common::Result<E, DeError> from_name(std::string_view text) {
  return static_cast<E>(SKELDA_TRY(find_name(text, xml_names<E>())));
}

// An enumeration value of a key by the enumeration rule (read_enum_index).
template <class E>
common::Result<E, DeError> read_enum(Deserializer& de, const Key& key) {
  return static_cast<E>(SKELDA_TRY(read_enum_index(de, key, xml_names<E>())));
}

// Six integers separated by tab, line feed, form feed, carriage return or space; the rest of
// the text after the sixth is not looked at.
common::Result<Extent, DeError> parse_extent(std::string_view text);
// The extent text of a key.
common::Result<Extent, DeError> read_extent(Deserializer& de, const Key& key);

// Three single-precision floats separated by Unicode white space; the rest is ignored.
common::Result<std::array<float, 3>, DeError> parse_float_triple(std::string_view text);
common::Result<std::array<float, 3>, DeError> read_float_triple(Deserializer& de, const Key& key);

// A float in decimal notation or inf, infinity, nan in any letter case, optionally signed;
// correctly rounded, a magnitude beyond the range giving an infinity.
template <class T>
common::Result<T, common::ParseFloatError> parse_float_value(std::string_view text) {
  // The "nan(...)" form of C is no float literal here.
  if (text.find('(') != std::string_view::npos) {
    return common::Err{common::ParseFloatError{common::ParseFloatError::Kind::Invalid}};
  }
  return common::parse_float<T>(text);
}

// One number of a version, the next piece of its text split at "."; none when the text ran
// out of pieces.
common::Result<std::uint8_t, DeError> parse_version_part(std::optional<std::string_view> piece);
// "major.minor"; pieces after the second are not looked at.
common::Result<Version, DeError> parse_version(std::string_view text);

// The content of an appended data element: empty, or "_" followed by the data.
common::Result<RawData, DeError> parse_raw_data(std::string_view bytes, ReadContents contents = ReadContents::Copied);

// The names of the compressors, in value order.
inline constexpr std::string_view kCompressorNames[] = {"vtkLZ4DataCompressor", "vtkZLibDataCompressor",
                                                        "vtkLZMADataCompressor"};

// The compressor a "compressor" value names: one of kCompressorNames, or None for the empty
// text; none for any other text, which names a compressor this reader does not know.
std::optional<Compressor> compressor_from_name(std::string_view text);

}  // namespace skelda::xml
