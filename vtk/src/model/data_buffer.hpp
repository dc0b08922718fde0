#pragma once
// DataBuffer: one owned vector of values of one of eleven value types, and its byte forms.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/io_error.hpp"
#include "common/src/large_storage.hpp"
#include "common/src/result.hpp"
#include "vtk/src/model/types.hpp"

namespace skelda {

// The values of a buffer; their storage grows without writing new elements first.
template <class T>
using Values = common::LargeVector<T>;

using BufferStorage = std::variant<Values<Bit>, Values<std::uint8_t>, Values<std::int8_t>, Values<std::uint16_t>,
                                   Values<std::int16_t>, Values<std::uint32_t>, Values<std::int32_t>,
                                   Values<std::uint64_t>, Values<std::int64_t>, Values<float>, Values<double>>;

// The alternative index is the scalar type's number. The default buffer is an empty F32 buffer.
struct DataBuffer : BufferStorage {
  using BufferStorage::BufferStorage;
  DataBuffer() : BufferStorage(Values<float>{}) {}
  // A copy of the elements of a plain vector, as literals give them.
  template <class T>
    requires model::kIsElement<T>
  DataBuffer(const std::vector<T>& values) : BufferStorage(Values<T>(values.begin(), values.end())) {}
  // The copy of the values is made in place. The variant's own copy constructor (libstdc++ 12)
  // is not safe here: when the vector's copy throws, it destroys a vector it never made.
  DataBuffer(const DataBuffer& other);
  DataBuffer(DataBuffer&&) noexcept = default;
  DataBuffer& operator=(const DataBuffer&) = default;
  DataBuffer& operator=(DataBuffer&&) noexcept = default;
  ~DataBuffer() = default;

  // An empty buffer of the given type.
  static DataBuffer empty(model::ScalarType t);

  model::ScalarType scalar_type() const { return static_cast<model::ScalarType>(index()); }
  std::size_t len() const;
  bool is_empty() const { return len() == 0; }
  std::size_t scalar_size() const { return model::size(scalar_type()); }
  std::size_t num_bytes() const { return scalar_size() * len(); }

  // The elements when the buffer holds T (a Bit buffer is not viewable as bytes).
  template <class T>
  std::optional<std::span<const T>> as_slice() const {
    if (const auto* v = std::get_if<Values<T>>(this)) return std::span<const T>(*v);
    return std::nullopt;
  }
  template <class T>
  std::optional<Values<T>> into_vec() && {
    if (auto* v = std::get_if<Values<T>>(this)) return std::move(*v);
    return std::nullopt;
  }

  // Every element as the nearest double; absent for a Bit buffer.
  std::optional<Values<double>> into_f64_vec() const&;
  std::optional<Values<double>> into_f64_vec() &&;
  // Every element as an unsigned 64-bit integer, all or nothing: absent for Bit, for a negative
  // integer, and for a float not in (-1, 2^64); floats are cut toward zero.
  std::optional<Values<std::uint64_t>> into_u64_vec() const&;
  // The same, moving the values out when the buffer holds U64.
  std::optional<Values<std::uint64_t>> into_u64_vec() &&;

  // Appends every element in `order`.
  void write_bytes(std::vector<std::uint8_t>& out, ByteOrder order) const&;
  // The same, consuming the buffer: a large one is appended a run at a time, each into room
  // readied for it (common::prepare_room) and its pages given back once it is appended, and the
  // buffer is left empty.
  void write_bytes(std::vector<std::uint8_t>& out, ByteOrder order) &&;

  // Elements from bytes in `order`; bytes after the last whole element are ignored.
  // Bit and U8 both give a U8 buffer of the bytes.
  static DataBuffer from_bytes(std::span<const std::uint8_t> bytes, model::ScalarType type, ByteOrder order);
  static DataBuffer from_bytes(Values<std::uint8_t>&& bytes, model::ScalarType type, ByteOrder order);

  // The values separated by single spaces; floats in the shortest form that reads back.
  std::string to_string() const;

  friend void debug_fmt(common::DebugOut& o, const DataBuffer& b);
};

// Colour values as bytes, as legacy files hold colour scalars and lookup tables: U8 as they
// are, floats as round(clamp(v, 0, 1) * 255) (NaN as 0), other integers clamped to 0..255.
Values<std::uint8_t> color_bytes(const DataBuffer& buffer);

// Elements of T from bytes in `order` (bytes after the last whole element are ignored); a
// large array is copied and turned in slices on several threads.
template <class T>
  requires model::kIsElement<T>
Values<T> elements_from_bytes(std::span<const std::uint8_t> bytes, ByteOrder order);

// Swaps each element's bytes in place when `order` is not the machine's (a large array in
// slices on several threads).
template <class T>
  requires model::kIsElement<T>
void to_byte_order(std::span<T> values, ByteOrder order);

// One value of T from the start of `bytes`; fewer bytes than T needs is an UnexpectedEof
// error "failed to fill whole buffer".
template <class T>
  requires model::kIsElement<T>
common::Result<T, common::IoError> read_scalar(std::span<const std::uint8_t> bytes, ByteOrder order);

}  // namespace skelda
