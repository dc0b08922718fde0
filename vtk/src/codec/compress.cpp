/*
 * Compresses a byte span whole and appends the result to the caller's vector, as a zlib stream or
 * a raw LZ4 block. Both ways grow the vector by the library's worst-case size, compress straight
 * into the new room and cut it back to the bytes written, so no second buffer is needed. The input
 * must not point into that vector, because growing it may move its storage.
 */
#include "vtk/src/codec/compress.hpp"

#include <libdeflate.h>
#include <lz4.h>

#include <algorithm>
#include <memory>

#include "common/src/internal_error.hpp"

namespace skelda::codec {

namespace {

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

void zlib_compress_append(std::span<const std::uint8_t> in, std::uint32_t level, std::vector<std::uint8_t>& out) {
  // The minimum is taken while the value is still unsigned, so 4294967295 becomes 9 rather than a
  // negative int.
  const int clamped = static_cast<int>(std::min<std::uint32_t>(level, 9));
  std::unique_ptr<libdeflate_compressor, CompressorDeleter> c(libdeflate_alloc_compressor(clamped));
  if (!c) throw common::InternalError("zlib compressor could not be created");
  const std::size_t bound = libdeflate_zlib_compress_bound(c.get(), in.size());
  const std::size_t start = out.size();
  out.resize(start + bound);
  const std::size_t n = libdeflate_zlib_compress(c.get(), in.data(), in.size(), out.data() + start, bound);
  // libdeflate gives 0 when the output does not fit; with worst-case room that is an internal
  // error, not bad input.
  if (n == 0) throw common::InternalError("zlib compression failed");
  out.resize(start + n);
}

std::size_t lz4_max_input() { return static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE); }

common::Result<void, common::IoError> lz4_compress_append(std::span<const std::uint8_t> in,
                                                          std::vector<std::uint8_t>& out) {
  // A large array is input, not a broken invariant.
  if (in.size() > lz4_max_input()) {
    return common::Err{common::IoError::custom(common::IoErrorKind::InvalidInput, "array too large for one LZ4 block")};
  }
  // The size check above keeps this cast in range. The bound slightly exceeds the input, since
  // incompressible bytes grow a little.
  const int bound = LZ4_compressBound(static_cast<int>(in.size()));
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(bound));
  // An empty span may have no data pointer; the library wants one all the same.
  const char* src = in.empty() ? "" : reinterpret_cast<const char*>(in.data());
  const int n = LZ4_compress_default(src, reinterpret_cast<char*>(out.data() + start), static_cast<int>(in.size()), bound);
  if (n <= 0 && !in.empty()) throw common::InternalError("LZ4 compression failed");
  out.resize(start + static_cast<std::size_t>(std::max(n, 0)));
  return common::Ok;
}

}  // namespace skelda::codec
