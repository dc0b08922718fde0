#include "skelda/model/data_buffer.hpp"

#include <libdeflate.h>
#include <lz4.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

#include "common/internal_error.hpp"

namespace skelda {

namespace {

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

template <class T>
std::vector<double> to_f64(const std::vector<T>& v) {
  std::vector<double> out(v.size());
  std::transform(v.begin(), v.end(), out.begin(), [](T x) { return static_cast<double>(x); });
  return out;
}

void append_element_text(std::string& out, Bit v) { out.append(std::to_string(static_cast<unsigned>(v))); }
void append_element_text(std::string& out, float v) { common::write_float_shortest(out, v); }
void append_element_text(std::string& out, double v) { common::write_float_shortest(out, v); }
template <class T>
void append_element_text(std::string& out, T v) {
  if constexpr (std::is_signed_v<T>) out.append(std::to_string(static_cast<long long>(v)));
  else out.append(std::to_string(static_cast<unsigned long long>(v)));
}

void put_header(std::vector<std::uint8_t>& out, HeaderWidth width, ByteOrder order, std::uint64_t value) {
  if (width == HeaderWidth::U64) {
    std::uint64_t v = value;
    to_byte_order(std::span<std::uint64_t>(&v, 1), order);
    std::memcpy(out.data(), &v, 8);
  } else {
    std::uint32_t v = static_cast<std::uint32_t>(value);
    to_byte_order(std::span<std::uint32_t>(&v, 1), order);
    std::memcpy(out.data(), &v, 4);
  }
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void zlib_compress(std::vector<std::uint8_t>& out, std::size_t start, std::uint32_t level) {
  const int clamped = static_cast<int>(std::min<std::uint32_t>(level, 9));
  std::unique_ptr<libdeflate_compressor, CompressorDeleter> c(libdeflate_alloc_compressor(clamped));
  if (!c) throw common::InternalError("zlib compressor could not be created");
  const std::size_t in_len = out.size() - start;
  const std::size_t bound = libdeflate_zlib_compress_bound(c.get(), in_len);
  std::vector<std::uint8_t> packed(start + bound);
  std::memcpy(packed.data(), out.data(), start);
  const std::size_t n = libdeflate_zlib_compress(c.get(), out.data() + start, in_len, packed.data() + start, bound);
  if (n == 0) throw common::InternalError("zlib compression failed");
  packed.resize(start + n);
  out = std::move(packed);
}

void lz4_compress(std::vector<std::uint8_t>& out, std::size_t start) {
  const std::size_t in_len = out.size() - start;
  if (in_len > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE)) throw common::InternalError("array too large for one LZ4 block");
  const int bound = LZ4_compressBound(static_cast<int>(in_len));
  std::vector<std::uint8_t> packed(start + static_cast<std::size_t>(bound));
  std::memcpy(packed.data(), out.data(), start);
  const int n = LZ4_compress_default(reinterpret_cast<const char*>(out.data() + start),
                                     reinterpret_cast<char*>(packed.data() + start), static_cast<int>(in_len), bound);
  if (n <= 0 && in_len > 0) throw common::InternalError("LZ4 compression failed");
  packed.resize(start + static_cast<std::size_t>(std::max(n, 0)));
  out = std::move(packed);
}

}  // namespace

template <class T>
  requires model::kIsElement<T>
void to_byte_order(std::span<T> values, ByteOrder order) {
  if constexpr (sizeof(T) > 1) {
    if (order == native_byte_order()) return;
    for (T& v : values) v = byte_swap(v);
  }
}

template <class T>
  requires model::kIsElement<T>
std::vector<T> elements_from_bytes(std::span<const std::uint8_t> bytes, ByteOrder order) {
  std::vector<T> out(bytes.size() / sizeof(T));
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
  to_byte_order(std::span<T>(out), order);
  return out;
}

template <class T>
  requires model::kIsElement<T>
common::Result<T, common::IoError> read_scalar(std::span<const std::uint8_t> bytes, ByteOrder order) {
  if (bytes.size() < sizeof(T)) {
    return common::Err{common::IoError::custom(common::IoErrorKind::UnexpectedEof, "failed to fill whole buffer")};
  }
  T v;
  std::memcpy(&v, bytes.data(), sizeof(T));
  to_byte_order(std::span<T>(&v, 1), order);
  return v;
}

#define SKELDA_INSTANTIATE_BYTES(T)                                                                       \
  template void to_byte_order<T>(std::span<T>, ByteOrder);                                                \
  template std::vector<T> elements_from_bytes<T>(std::span<const std::uint8_t>, ByteOrder);              \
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

DataBuffer DataBuffer::empty(model::ScalarType t) {
  return model::visit_scalar_type(t, [](auto id) { return DataBuffer(std::vector<typename decltype(id)::type>{}); });
}

std::size_t DataBuffer::len() const {
  return std::visit([](const auto& v) { return v.size(); }, static_cast<const BufferStorage&>(*this));
}

std::optional<std::vector<double>> DataBuffer::into_f64_vec() const& {
  return std::visit(
      [](const auto& v) -> std::optional<std::vector<double>> {
        using T = typename std::decay_t<decltype(v)>::value_type;
        if constexpr (std::is_same_v<T, Bit>) return std::nullopt;
        else if constexpr (std::is_same_v<T, double>) return v;
        else return to_f64(v);
      },
      static_cast<const BufferStorage&>(*this));
}

std::optional<std::vector<double>> DataBuffer::into_f64_vec() && {
  if (auto* v = std::get_if<std::vector<double>>(this)) return std::move(*v);
  return static_cast<const DataBuffer&>(*this).into_f64_vec();
}

std::optional<std::vector<std::uint64_t>> DataBuffer::into_u64_vec() const& {
  return std::visit(
      [](const auto& v) -> std::optional<std::vector<std::uint64_t>> {
        using T = typename std::decay_t<decltype(v)>::value_type;
        if constexpr (std::is_same_v<T, Bit>) {
          return std::nullopt;
        } else if constexpr (std::is_floating_point_v<T>) {
          constexpr double kTwo64 = 18446744073709551616.0;
          for (T x : v) {
            if (!(static_cast<double>(x) > -1.0) || !(static_cast<double>(x) < kTwo64)) return std::nullopt;
          }
          std::vector<std::uint64_t> out(v.size());
          std::transform(v.begin(), v.end(), out.begin(), [](T x) {
            return x <= T(0) ? std::uint64_t{0} : static_cast<std::uint64_t>(x);
          });
          return out;
        } else {
          if constexpr (std::is_signed_v<T>) {
            if (std::any_of(v.begin(), v.end(), [](T x) { return x < 0; })) return std::nullopt;
          }
          return std::vector<std::uint64_t>(v.begin(), v.end());
        }
      },
      static_cast<const BufferStorage&>(*this));
}

void DataBuffer::write_bytes(std::vector<std::uint8_t>& out, ByteOrder order) const {
  std::visit(
      [&](const auto& v) {
        using T = typename std::decay_t<decltype(v)>::value_type;
        const std::size_t start = out.size();
        out.resize(start + v.size() * sizeof(T));
        if (v.empty()) return;
        std::memcpy(out.data() + start, v.data(), v.size() * sizeof(T));
        if constexpr (sizeof(T) > 1) {
          if (order != native_byte_order()) {
            std::uint8_t* p = out.data() + start;
            for (std::size_t i = 0; i < v.size(); ++i, p += sizeof(T)) {
              T x;
              std::memcpy(&x, p, sizeof(T));
              x = byte_swap(x);
              std::memcpy(p, &x, sizeof(T));
            }
          }
        }
      },
      static_cast<const BufferStorage&>(*this));
}

std::vector<std::uint8_t> DataBuffer::into_bytes_with_header(HeaderWidth width, ByteOrder order,
                                                             xml::Compressor compressor, std::uint32_t level) const {
  const std::size_t w = static_cast<std::size_t>(width);
  std::vector<std::uint8_t> out(w, 0);
  out.reserve(w + num_bytes());
  write_bytes(out, order);

  const bool one_byte = scalar_size() == 1;
  const bool stored = compressor == xml::Compressor::None || compressor == xml::Compressor::LZMA ||
                      (one_byte && level == 0);
  if (!stored) {
    if (compressor == xml::Compressor::ZLib) zlib_compress(out, w, level);
    else lz4_compress(out, w);
  }
  put_header(out, width, order, out.size() - w);
  return out;
}

DataBuffer DataBuffer::from_bytes(std::span<const std::uint8_t> bytes, model::ScalarType type, ByteOrder order) {
  if (type == model::ScalarType::Bit) type = model::ScalarType::U8;
  return model::visit_scalar_type(type, [&](auto id) {
    using T = typename decltype(id)::type;
    return DataBuffer(elements_from_bytes<T>(bytes, order));
  });
}

DataBuffer DataBuffer::from_bytes(std::vector<std::uint8_t>&& bytes, model::ScalarType type, ByteOrder order) {
  if (type == model::ScalarType::Bit || type == model::ScalarType::U8) return DataBuffer(std::move(bytes));
  DataBuffer out = from_bytes(std::span<const std::uint8_t>(bytes), type, order);
  bytes = {};
  return out;
}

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

void debug_fmt(common::DebugOut& o, const DataBuffer& b) {
  std::visit([&](const auto& v) { o.tuple(model::member_name(b.scalar_type())).item(v).finish(); },
             static_cast<const BufferStorage&>(b));
}

}  // namespace skelda
