#pragma once
// The records of a "DataArray" or "PDataArray" element and of the items of its content, and the
// names of the active arrays of point and cell data. What all records are: vtk_file.hpp.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/result.hpp"
#include "vtk/src/model/cells.hpp"
#include "vtk/src/model/data_buffer.hpp"
#include "vtk/src/model/types.hpp"
#include "vtk/src/model/xml_errors.hpp"
#include "vtk/src/xml/records/field.hpp"
#include "vtk/src/xml/records/types.hpp"

namespace skelda::xml {

class Deserializer;

// ---- arrays -------------------------------------------------------------------------------

// Carries nothing; prints as "()".
struct InformationKey {
  bool operator==(const InformationKey&) const = default;
  friend void debug_fmt(common::DebugOut& o, const InformationKey&) { o.raw("()"); }
};

// The values of a Binary item: a buffer, or the UInt64 connectivity or end offsets of a
// count-prefixed cell list, made as they are written.
using BinaryValues = std::variant<DataBuffer, LegacyConnectivity, CommonCountOffsets>;

namespace data_item {
// The bytes of the values.
inline std::size_t num_bytes(const BinaryValues& values) {
  return std::visit(
      [](const auto& v) -> std::size_t {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, DataBuffer>) {
          return v.num_bytes();
        } else {
          return sizeof(std::uint64_t) * v.size();
        }
      },
      values);
}
// One text run or CDATA section of a DataArray's content: ASCII numbers or Base64 text.
struct Data {
  Held<std::string> text;
  bool operator==(const Data&) const = default;
  SKELDA_DEBUG_TUPLE(Data, text)
};
// Bytes the writer writes as one Base64 text, never read: `head` (a size header, or a header
// and the compressed values), then the values of `values` in `order`.
struct Binary {
  std::vector<std::uint8_t> head;
  BinaryValues values;
  ByteOrder order = ByteOrder::BigEndian;
  std::size_t num_bytes() const { return head.size() + data_item::num_bytes(values); }
  bool operator==(const Binary&) const = default;
  SKELDA_DEBUG_RECORD(Binary, head, values, order)
};
// A child element inside a DataArray; neither its name nor its content is kept.
struct Meta {
  InformationKey information_key;
  bool operator==(const Meta&) const = default;
  SKELDA_DEBUG_RECORD(Meta, information_key)
};
}  // namespace data_item

// One item of a DataArray's content, in document order.
struct Data : std::variant<data_item::Data, data_item::Meta, data_item::Binary> {
  using variant::variant;
  // Reads one item: a text run or CDATA section, or a whole child element.
  static common::Result<Data, DeError> deserialize(Deserializer& de);
};

struct DataArray {
  ScalarType scalar_type = ScalarType::Int8;
  std::string name;
  DataArrayFormat format = DataArrayFormat::Appended;
  std::optional<std::uint32_t> offset;  // byte offset into the appended data
  std::uint32_t num_comp = 1;
  std::optional<double> range_min;
  std::optional<double> range_max;
  std::vector<Data> data;

  static common::Result<DataArray, DeError> deserialize(Deserializer& de);
  bool operator==(const DataArray&) const = default;
  SKELDA_DEBUG_RECORD(DataArray, scalar_type, name, format, offset, num_comp, range_min, range_max, data)
};

struct PDataArray {
  ScalarType scalar_type = ScalarType::Int8;
  std::string name;
  std::uint32_t num_comp = 1;

  static common::Result<PDataArray, DeError> deserialize(Deserializer& de);
  bool operator==(const PDataArray&) const = default;
  SKELDA_DEBUG_RECORD(PDataArray, scalar_type, name, num_comp)
};

// ---- the roles of arrays ------------------------------------------------------------------

// The names of the arrays active as scalars, vectors, normals, tensors and texture
// coordinates, under the keys of `kRoleNames`: the first fields of AttributeData (piece.hpp)
// and PAttributeData (parallel.hpp), read and written with them; never read on its own, taken
// out of the two by the conversion. As their base, it is the first element of their aggregate
// initialization.
struct AttributeInfo {
  std::optional<std::string> scalars;
  std::optional<std::string> vectors;
  std::optional<std::string> normals;
  std::optional<std::string> tensors;
  std::optional<std::string> tcoords;

  static constexpr std::array kRoleNames = {
      field("Scalars", &AttributeInfo::scalars), field("Vectors", &AttributeInfo::vectors),
      field("Normals", &AttributeInfo::normals), field("Tensors", &AttributeInfo::tensors),
      field("TCoords", &AttributeInfo::tcoords)};
  bool operator==(const AttributeInfo&) const = default;
  SKELDA_DEBUG_RECORD(AttributeInfo, scalars, vectors, normals, tensors, tcoords)
};

}  // namespace skelda::xml
