/*
 * Moves typed arrays to and from raw bytes in either byte order, and converts them to doubles,
 * unsigned 64-bit integers, text and colour bytes. The DataBuffer methods visit the stored variant
 * and hand its vector to a template for the element type. Large arrays are cut into slices that do
 * not overlap, so threads can copy and turn them without locks. Overloads on an expiring buffer
 * reuse or free its storage where they can, while the const ones leave it untouched.
 */
#include "vtk/src/model/data_buffer.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "common/src/large_storage.hpp"
#include "common/src/parallel.hpp"

namespace skelda {

namespace {

// Works on the bits through an unsigned integer of the same size, so floats are turned without
// being converted: 0x0102 becomes 0x0201.
template <class T>
T byte_swap(T v) {
  if constexpr (sizeof(T) == 1) {
    return v;
  } else {
    using U = std::conditional_t<sizeof(T) == 2, std::uint16_t, std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
    U u;
    std::memcpy(&u, &v, sizeof u);
    if constexpr (sizeof(T) == 2) u = __builtin_bswap16(u);
    else if constexpr (sizeof(T) == 4) u = __builtin_bswap32(u);
    else u = __builtin_bswap64(u);
    std::memcpy(&v, &u, sizeof u);
    return v;
  }
}

// Integers beyond 2^53 may be rounded, as a double cannot hold all of them.
template <class T>
Values<double> to_f64(const Values<T>& v) {
  auto out = common::unset_vector<double>(v.size());
  std::transform(v.begin(), v.end(), out.begin(), [](T x) { return static_cast<double>(x); });
  return out;
}

// These plain overloads win over the template below for their exact types, which keeps floats away
// from its integer casts.
void append_element_text(std::string& out, Bit v) { out.append(std::to_string(static_cast<unsigned>(v))); }
void append_element_text(std::string& out, float v) { common::write_float_shortest(out, v); }
void append_element_text(std::string& out, double v) { common::write_float_shortest(out, v); }
template <class T>
void append_element_text(std::string& out, T v) {
  if constexpr (std::is_signed_v<T>) out.append(std::to_string(static_cast<long long>(v)));
  else out.append(std::to_string(static_cast<unsigned long long>(v)));
}

// A value clamped to 0..255 as a colour byte.
template <class T>
std::uint8_t color_byte(T v) {
  if constexpr (std::is_floating_point_v<T>) {
    // NaN must be caught here: clamp would let it through, and lround has no defined result for
    // it.
    if (std::isnan(v)) return 0;
    // Floats are read as 0 to 1 and scaled: 0.5 gives 127.5, which rounds to 128, and 3.0 gives
    // 255.
    return static_cast<std::uint8_t>(std::lround(std::clamp(static_cast<double>(v), 0.0, 1.0) * 255.0));
  } else if constexpr (std::is_same_v<T, Bit>) {
    return static_cast<std::uint8_t>(v);
  } else if constexpr (std::is_signed_v<T>) {
    // Integers are clamped but not scaled: -5 gives 0 and 300 gives 255.
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
  } else {
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(v, 255));
  }
}

}  // namespace

// Bytes per slice of an array copied or turned on several threads.
constexpr std::size_t kSliceBytes = std::size_t{1} << 18;

// Calls f(begin, end) for slices of [0, n) elements of `size` bytes, `slice_bytes` long (for
// the last one at most), side by side when the array is large.
template <class F>
void for_slices(std::size_t n, std::size_t size, std::size_t slice_bytes, F&& f) {
  // Slices are counted in whole elements, so none is split between threads: 2^18 bytes hold 32768
  // doubles, and 70000 doubles make three slices, the last one of 4464. An element must not be
  // larger than slice_bytes, or per would be 0.
  const std::size_t per = slice_bytes / size;
  common::parallel_for((n + per - 1) / per, n * size, [&](std::size_t s) { f(s * per, std::min(n, (s + 1) * per)); });
}

// Swapping is its own inverse, so the same call turns native values into `order` and values in
// `order` into native ones. One-byte types need no work.
template <class T>
  requires model::kIsElement<T>
void to_byte_order(std::span<T> values, ByteOrder order) {
  if constexpr (sizeof(T) > 1) {
    if (order == native_byte_order()) return;
    for_slices(values.size(), sizeof(T), kSliceBytes, [&](std::size_t begin, std::size_t end) {
      for (T& v : values.subspan(begin, end - begin)) v = byte_swap(v);
    });
  }
}

// Bytes after the last whole element are ignored: 10 bytes give two 4-byte elements.
template <class T>
  requires model::kIsElement<T>
Values<T> elements_from_bytes(std::span<const std::uint8_t> bytes, ByteOrder order) {
  auto out = common::unset_vector<T>(bytes.size() / sizeof(T));
  const auto copy = [&](std::size_t begin, std::size_t end) {
    // Parts can be empty, and an empty array may have no storage to point to.
    if (begin < end) std::memcpy(out.data() + begin, bytes.data() + begin * sizeof(T), (end - begin) * sizeof(T));
  };
  if (sizeof(T) == 1 || order == native_byte_order()) {
    // One copy per thread: a large copy is faster than the same bytes in slices.
    const std::size_t n = out.size();
    const std::size_t parts = common::parallel_threads(n * sizeof(T) / kSliceBytes + 1, n * sizeof(T));
    const std::size_t per = (n + parts - 1) / parts;
    // per is rounded up, so the last parts can start past the end, and the clamps make them empty:
    // 5 elements in 4 parts give 0-2, 2-4, 4-5 and 5-5.
    common::parallel_for(parts, n * sizeof(T), [&](std::size_t p) { copy(std::min(n, p * per), std::min(n, (p + 1) * per)); });
    return out;
  }
  // Each slice is turned while it is still in the cache.
  for_slices(out.size(), sizeof(T), kSliceBytes, [&](std::size_t begin, std::size_t end) {
    copy(begin, end);
    // The span is at most one slice long, so this inner call has a single slice to handle.
    to_byte_order(std::span<T>(out).subspan(begin, end - begin), order);
  });
  return out;
}

// Reads only the first sizeof(T) bytes; anything after them is ignored.
template <class T>
  requires model::kIsElement<T>
common::Result<T, common::IoError> read_scalar(std::span<const std::uint8_t> bytes, ByteOrder order) {
  if (bytes.size() < sizeof(T)) {
    return common::Err{common::IoError::custom(common::IoErrorKind::UnexpectedEof, "failed to fill whole buffer")};
  }
  T v;
  // Copied rather than read through a T pointer, because the bytes may not be aligned for T.
  std::memcpy(&v, bytes.data(), sizeof(T));
  to_byte_order(std::span<T>(&v, 1), order);
  return v;
}

// The templates are defined in this source file, so other files can link only to the element types
// listed here.
#define SKELDA_INSTANTIATE_BYTES(T)                                                                       \
  template void to_byte_order<T>(std::span<T>, ByteOrder);                                                \
  template Values<T> elements_from_bytes<T>(std::span<const std::uint8_t>, ByteOrder);                   \
  template common::Result<T, common::IoError> read_scalar<T>(std::span<const std::uint8_t>, ByteOrder);
SKELDA_INSTANTIATE_BYTES(Bit)
SKELDA_INSTANTIATE_BYTES(std::uint8_t)
SKELDA_INSTANTIATE_BYTES(std::int8_t)
SKELDA_INSTANTIATE_BYTES(std::uint16_t)
SKELDA_INSTANTIATE_BYTES(std::int16_t)
SKELDA_INSTANTIATE_BYTES(std::uint32_t)
SKELDA_INSTANTIATE_BYTES(std::int32_t)
SKELDA_INSTANTIATE_BYTES(std::uint64_t)
SKELDA_INSTANTIATE_BYTES(std::int64_t)
SKELDA_INSTANTIATE_BYTES(float)
SKELDA_INSTANTIATE_BYTES(double)
#undef SKELDA_INSTANTIATE_BYTES

DataBuffer::DataBuffer(const DataBuffer& other)
    : BufferStorage(std::visit([]<class V>(const V& values) { return BufferStorage(std::in_place_type<V>, values); },
                               static_cast<const BufferStorage&>(other))) {}

// The vector is empty but still typed, so the buffer remembers its scalar type.
DataBuffer DataBuffer::empty(model::ScalarType t) {
  return model::visit_scalar_type(t, [](auto id) { return DataBuffer(Values<typename decltype(id)::type>{}); });
}

std::size_t DataBuffer::len() const {
  return std::visit([](const auto& v) { return v.size(); }, static_cast<const BufferStorage&>(*this));
}

// Bits give no result. Doubles are copied as they are, and the other types are converted one by
// one.
std::optional<Values<double>> DataBuffer::into_f64_vec() const& {
  return std::visit(
      [](const auto& v) -> std::optional<Values<double>> {
        using T = typename std::decay_t<decltype(v)>::value_type;
        if constexpr (std::is_same_v<T, Bit>) return std::nullopt;
        else if constexpr (std::is_same_v<T, double>) return v;
        else return to_f64(v);
      },
      static_cast<const BufferStorage&>(*this));
}

// Only a buffer that already holds doubles is moved from; for other types the const overload makes
// a new vector and this buffer keeps its values.
std::optional<Values<double>> DataBuffer::into_f64_vec() && {
  if (auto* v = std::get_if<Values<double>>(this)) return std::move(*v);
  return static_cast<const DataBuffer&>(*this).into_f64_vec();
}

// One value that cannot be represented rejects the whole array, and this is checked before the
// result is allocated.
std::optional<Values<std::uint64_t>> DataBuffer::into_u64_vec() const& {
  return std::visit(
      [](const auto& v) -> std::optional<Values<std::uint64_t>> {
        using T = typename std::decay_t<decltype(v)>::value_type;
        if constexpr (std::is_same_v<T, Bit>) {
          return std::nullopt;
        } else if constexpr (std::is_floating_point_v<T>) {
          // 2^64 is exact as a double, while the largest 64-bit integer is not and would round up
          // to it.
          constexpr double kTwo64 = 18446744073709551616.0;
          for (T x : v) {
            // The comparisons are negated so that NaN, which fails both, is refused. The value
            // -0.5 passes, -1 and 2^64 do not; without this test the cast below could be
            // undefined.
            if (!(static_cast<double>(x) > -1.0) || !(static_cast<double>(x) < kTwo64)) return std::nullopt;
          }
          auto out = common::unset_vector<std::uint64_t>(v.size());
          std::transform(v.begin(), v.end(), out.begin(), [](T x) {
            // Fractions are cut off: 2.9 gives 2, and -0.5 gives 0.
            return x <= T(0) ? std::uint64_t{0} : static_cast<std::uint64_t>(x);
          });
          return out;
        } else {
          if constexpr (std::is_signed_v<T>) {
            if (std::any_of(v.begin(), v.end(), [](T x) { return x < 0; })) return std::nullopt;
          }
          auto out = common::unset_vector<std::uint64_t>(v.size());
          std::copy(v.begin(), v.end(), out.begin());
          return out;
        }
      },
      static_cast<const BufferStorage&>(*this));
}

// Moves only when the values are already unsigned 64-bit integers; otherwise they are converted
// and the buffer is left as it was.
std::optional<Values<std::uint64_t>> DataBuffer::into_u64_vec() && {
  if (auto* v = std::get_if<Values<std::uint64_t>>(this)) return std::move(*v);
  return static_cast<const DataBuffer&>(*this).into_u64_vec();
}

namespace {

// Appends `values` in `order`, slices of `slice_bytes` side by side on several threads: copied
// as they are, or turned as they are copied.
template <class T>
void append_values(std::vector<std::uint8_t>& out, std::span<const T> values, ByteOrder order,
                   std::size_t slice_bytes = kSliceBytes) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(values.data());
  const bool turn = sizeof(T) > 1 && order != native_byte_order();
  const std::size_t start = out.size();
  out.resize(start + values.size_bytes());
  // Taken after the resize, which may move the storage. From here on the vector does not grow, so
  // every thread can write to its own part.
  std::uint8_t* const to = out.data() + start;
  for_slices(values.size(), sizeof(T), slice_bytes, [&](std::size_t begin, std::size_t end) {
    if (!turn) {
      std::memcpy(to + begin * sizeof(T), bytes + begin * sizeof(T), (end - begin) * sizeof(T));
      return;
    }
    for (std::size_t i = begin; i < end; ++i) {
      // The turned value goes through a copy, as the source is const, and memcpy is used because
      // the output position may not be aligned for T.
      const T x = byte_swap(values[i]);
      std::memcpy(to + i * sizeof(T), &x, sizeof(T));
    }
  });
}

// Bytes of values a consuming write appends at a time, in slices small enough to share them
// out evenly among the threads.
constexpr std::size_t kWriteRunBytes = std::size_t{8} << 20;
// A full run of 8 MiB makes 128 such slices.
constexpr std::size_t kWriteSliceBytes = std::size_t{1} << 16;

}  // namespace

void DataBuffer::write_bytes(std::vector<std::uint8_t>& out, ByteOrder order) const& {
  std::visit([&](const auto& v) { append_values(out, std::span(v.data(), v.size()), order); },
             static_cast<const BufferStorage&>(*this));
}

// Writes the same bytes as the const overload, but in runs, so that source storage can be given up
// while the output grows.
void DataBuffer::write_bytes(std::vector<std::uint8_t>& out, ByteOrder order) && {
  std::visit(
      [&](auto& v) {
        using T = typename std::decay_t<decltype(v)>::value_type;
        const std::span<const T> values(v.data(), v.size());
        common::ReleaseBehind behind(values.data(), values.size_bytes());
        // Counted in elements, so a run never splits one: 8 MiB hold 1048576 doubles.
        constexpr std::size_t kPer = kWriteRunBytes / sizeof(T);
        for (std::size_t first = 0; first < values.size(); first += kPer) {
          const std::size_t n = std::min(kPer, values.size() - first);
          common::prepare_room(out, n * sizeof(T));
          append_values(out, values.subspan(first, n), order, kWriteSliceBytes);
          // Reported only after the run is appended, since the source bytes up to this point are
          // no longer needed from then on.
          behind.consumed((first + n) * sizeof(T));
        }
        // The buffer ends up without values but keeps its element type.
        common::free_large(v);
      },
      static_cast<BufferStorage&>(*this));
}

// Bits are loaded as U8, one element per byte, so the result's scalar type differs from the one
// asked for.
DataBuffer DataBuffer::from_bytes(std::span<const std::uint8_t> bytes, model::ScalarType type, ByteOrder order) {
  if (type == model::ScalarType::Bit) type = model::ScalarType::U8;
  return model::visit_scalar_type(type, [&](auto id) {
    using T = typename decltype(id)::type;
    return DataBuffer(elements_from_bytes<T>(bytes, order));
  });
}

// Byte data is taken over without a copy, whatever the order, as single bytes have none.
DataBuffer DataBuffer::from_bytes(Values<std::uint8_t>&& bytes, model::ScalarType type, ByteOrder order) {
  if (type == model::ScalarType::Bit || type == model::ScalarType::U8) return DataBuffer(std::move(bytes));
  DataBuffer out = from_bytes(std::span<const std::uint8_t>(bytes), type, order);
  // Frees the input, and only now, because the conversion above reads it through a span.
  bytes = {};
  return out;
}

// Values are separated by single spaces with none at the end; an empty buffer gives an empty
// string.
std::string DataBuffer::to_string() const {
  std::string out;
  std::visit(
      [&](const auto& v) {
        for (std::size_t i = 0; i < v.size(); ++i) {
          if (i) out.push_back(' ');
          append_element_text(out, v[i]);
        }
      },
      static_cast<const BufferStorage&>(*this));
  return out;
}

// Gives one byte per element in the same order, each by the rule color_byte has for its type.
Values<std::uint8_t> color_bytes(const DataBuffer& buffer) {
  return std::visit(
      [](const auto& values) {
        Values<std::uint8_t> out(values.size());
        std::transform(values.begin(), values.end(), out.begin(), [](auto v) { return color_byte(v); });
        return out;
      },
      static_cast<const BufferStorage&>(buffer));
}

void debug_fmt(common::DebugOut& o, const DataBuffer& b) {
  std::visit([&](const auto& v) { o.tuple(model::member_name(b.scalar_type())).item(v).finish(); },
             static_cast<const BufferStorage&>(b));
}

}  // namespace skelda
