#pragma once
// The enumerations and plain values the records of the XML VTK schema are made of, with the
// XML names of the enumerations. Values with a grammar of their own are read by values.hpp.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "common/src/debug.hpp"
#include "vtk/src/model/compressor.hpp"
#include "vtk/src/model/types.hpp"

namespace skelda::xml {

// ---- enumerations -------------------------------------------------------------------------

enum class DataSetType : std::uint8_t {
  ImageData = 0, PolyData = 1, RectilinearGrid = 2, StructuredGrid = 3, UnstructuredGrid = 4,
  PImageData = 5, PPolyData = 6, PRectilinearGrid = 7, PStructuredGrid = 8, PUnstructuredGrid = 9,
};

enum class ScalarType : std::uint8_t {
  Int8 = 0, UInt8 = 1, Int16 = 2, UInt16 = 3, Int32 = 4, UInt32 = 5, Int64 = 6, UInt64 = 7, Float32 = 8, Float64 = 9,
};

enum class DataArrayFormat : std::uint8_t { Appended = 0, Binary = 1, Ascii = 2 };

enum class Encoding : std::uint8_t { Base64 = 0, Raw = 1 };

// The XML names of each enumeration, in value order. Matched whole and case-sensitively.
template <class E>
struct XmlNames;
template <>
struct XmlNames<DataSetType> {
  static constexpr std::string_view kNames[] = {
      "ImageData",  "PolyData",  "RectilinearGrid",  "StructuredGrid",  "UnstructuredGrid",
      "PImageData", "PPolyData", "PRectilinearGrid", "PStructuredGrid", "PUnstructuredGrid"};
};
template <>
struct XmlNames<ScalarType> {
  static constexpr std::string_view kNames[] = {"Int8",  "UInt8",  "Int16",   "UInt16",  "Int32",
                                                "UInt32", "Int64", "UInt64", "Float32", "Float64"};
};
template <>
struct XmlNames<DataArrayFormat> {
  static constexpr std::string_view kNames[] = {"appended", "binary", "ascii"};
};
template <>
struct XmlNames<Encoding> {
  static constexpr std::string_view kNames[] = {"base64", "raw"};
};
template <>
struct XmlNames<ByteOrder> {
  static constexpr std::string_view kNames[] = {"BigEndian", "LittleEndian"};
};

template <class E>
constexpr std::span<const std::string_view> xml_names() {
  return XmlNames<E>::kNames;
}
// The XML name of a value: what the writer writes and `from_name` (values.hpp) reads back.
template <class E>
constexpr std::string_view xml_name(E value) {
  return XmlNames<E>::kNames[static_cast<std::size_t>(value)];
}

// The model's value type of a schema type (Int8 is I8, ...); the schema has no Bit.
constexpr model::ScalarType to_model_type(ScalarType t) {
  constexpr model::ScalarType kTypes[] = {
      model::ScalarType::I8,  model::ScalarType::U8,  model::ScalarType::I16, model::ScalarType::U16,
      model::ScalarType::I32, model::ScalarType::U32, model::ScalarType::I64, model::ScalarType::U64,
      model::ScalarType::F32, model::ScalarType::F64};
  return kTypes[static_cast<std::size_t>(t)];
}

// The schema type a model value type is written as; Bit is written as UInt8.
constexpr ScalarType to_xml_type(model::ScalarType t) {
  constexpr ScalarType kTypes[] = {ScalarType::UInt8, ScalarType::UInt8,  ScalarType::Int8,    ScalarType::UInt16,
                                   ScalarType::Int16, ScalarType::UInt32, ScalarType::Int32,   ScalarType::UInt64,
                                   ScalarType::Int64, ScalarType::Float32, ScalarType::Float64};
  return kTypes[static_cast<std::size_t>(t)];
}

// Bytes per value: 1, 1, 2, 2, 4, 4, 8, 8, 4, 8.
constexpr std::size_t value_size(ScalarType t) { return model::size(to_model_type(t)); }

// Debug forms: the variant names.
inline void debug_fmt(common::DebugOut& o, DataSetType t) { o.raw(xml_name(t)); }
inline void debug_fmt(common::DebugOut& o, ScalarType t) { o.raw(xml_name(t)); }
inline void debug_fmt(common::DebugOut& o, DataArrayFormat f) {
  constexpr std::string_view kNames[] = {"Appended", "Binary", "Ascii"};
  o.raw(kNames[static_cast<std::size_t>(f)]);
}
inline void debug_fmt(common::DebugOut& o, Encoding e) { o.raw(e == Encoding::Base64 ? "Base64" : "Raw"); }

// ---- values -------------------------------------------------------------------------------

// x0 x1 y0 y1 z0 z1: the first and last point index along x, then y, then z, as written.
struct Extent {
  std::array<std::int32_t, 6> ranges{};
  bool operator==(const Extent&) const = default;
  SKELDA_DEBUG_TUPLE(Extent, ranges)
};

// Contents read from a document: `Owned` (std::string or a byte vector) of their own, or a
// view of the document's bytes, which must then outlive them. Equal when the contents are.
template <class Owned>
class Held {
 public:
  using value_type = typename Owned::value_type;
  using View = std::conditional_t<std::is_same_v<Owned, std::string>, std::string_view, std::span<const value_type>>;

  Held() = default;
  template <class S>
    requires std::is_convertible_v<S&&, Owned>
  Held(S&& owned) : store_(Owned(std::forward<S>(owned))) {}
  Held(std::initializer_list<value_type> owned) : store_(Owned(owned)) {}
  static Held borrowed(View view) {
    Held h;
    h.store_ = view;
    return h;
  }

  View view() const {
    if (const auto* owned = std::get_if<Owned>(&store_)) return View(owned->data(), owned->size());
    return std::get<View>(store_);
  }
  auto begin() const { return view().begin(); }
  auto end() const { return view().end(); }
  std::size_t size() const { return view().size(); }
  bool empty() const { return size() == 0; }
  bool is_borrowed() const { return std::holds_alternative<View>(store_); }
  // Keeps the first `n` elements (n <= size()).
  void truncate(std::size_t n) {
    if (auto* owned = std::get_if<Owned>(&store_)) {
      owned->resize(n);
    } else {
      View& view = std::get<View>(store_);
      view = View(view.data(), n);
    }
  }

  friend bool operator==(const Held& a, const Held& b) {
    const View x = a.view();
    const View y = b.view();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
  }
  friend void debug_fmt(common::DebugOut& o, const Held& h) { o.value(h.view()); }

 private:
  std::variant<Owned, View> store_;
};

// Whether the large contents read from a document (array texts, appended bytes) are copies of
// the record's own or views of the document (`Held::borrowed`).
enum class ReadContents : std::uint8_t { Copied, Borrowed };

// The bytes of an appended data element after its leading underscore.
struct RawData {
  Held<std::vector<std::uint8_t>> bytes;
  bool operator==(const RawData&) const = default;
  SKELDA_DEBUG_TUPLE(RawData, bytes)
};

// How the arrays of one file are encoded; built from a `VTKFile`, never read.
struct EncodingInfo {
  ByteOrder byte_order = ByteOrder::BigEndian;
  ScalarType header_type = ScalarType::UInt64;
  Compressor compressor = Compressor::None;
  std::uint32_t compression_level = 0;
  bool operator==(const EncodingInfo&) const = default;
  SKELDA_DEBUG_RECORD(EncodingInfo, byte_order, header_type, compressor, compression_level)
};

}  // namespace skelda::xml
