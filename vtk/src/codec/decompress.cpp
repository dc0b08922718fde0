/*
 * Decodes a zlib stream or a raw LZ4 block, either into room the caller supplies or onto the end
 * of a vector. The appending forms first work out how much the input could decode to, cap that by
 * the caller's limit, and let append_with size the vector and run the matching "into" function on
 * the new tail. The vector is trimmed to what was decoded, or back to its old size on an error.
 */
#include "vtk/src/codec/decompress.hpp"

#include <libdeflate.h>
#include <lz4.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace skelda::codec {

namespace {

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Saturates instead of wrapping, since a wrapped product would give a tiny bound and make a good
// block look too large. For 10 compressed bytes the zlib bound is 10 * 1032 + 64 = 10384 and the
// LZ4 bound 2614.
std::uint64_t output_bound(std::uint64_t compressed, std::uint64_t ratio) {
  std::uint64_t n;
  if (__builtin_mul_overflow(compressed, ratio, &n) || __builtin_add_overflow(n, kTinyBlockOutput, &n)) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return n;
}

// Decodes into the room `bound` bytes long appended to `out`, then trims what was not written.
template <class Into>
auto append_with(std::span<const std::uint8_t> in, std::uint64_t bound, std::vector<std::uint8_t>& out, Into into) {
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(bound));
  // The span is taken after the resize, which may have moved the storage; `in` must therefore not
  // point into `out`.
  auto n = into(in, std::span<std::uint8_t>(out).subspan(start));
  out.resize(n ? start + n.value() : start);
  return n;
}

}  // namespace

std::uint64_t zlib_output_bound(std::uint64_t compressed) { return output_bound(compressed, kZlibMaxRatio); }
std::uint64_t lz4_output_bound(std::uint64_t compressed) { return output_bound(compressed, kLz4MaxRatio); }

common::Result<std::size_t, common::IoError> zlib_decompress_into(std::span<const std::uint8_t> in,
                                                                  std::span<std::uint8_t> out) {
  using common::IoError;
  using common::IoErrorKind;
  std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> d(libdeflate_alloc_decompressor());
  if (!d) return common::Err{IoError::custom(IoErrorKind::OutOfMemory, "cannot allocate a zlib decompressor")};
  std::size_t in_used = 0, out_len = 0;
  // Passing out_len lets a stream that decodes to less than out.size() succeed; libdeflate treats
  // short output as an error when that pointer is null.
  const auto rc = libdeflate_zlib_decompress_ex(d.get(), in.data(), in.size(), out.data(), out.size(), &in_used, &out_len);
  if (rc != LIBDEFLATE_SUCCESS) {
    const char* what = rc == LIBDEFLATE_INSUFFICIENT_SPACE ? "zlib stream larger than its declared size"
                                                           : "corrupt deflate stream";
    return common::Err{IoError::custom(IoErrorKind::InvalidData, what)};
  }
  return out_len;
}

common::Result<void, common::IoError> zlib_decompress_append(std::span<const std::uint8_t> in, std::size_t max_out,
                                                             std::vector<std::uint8_t>& out) {
  // The ratio bound keeps a short stream with a huge declared size from reserving it all: 10 input
  // bytes with a max_out of 1000000 get 10384 bytes of room.
  const std::uint64_t bound = std::min<std::uint64_t>(max_out, zlib_output_bound(in.size()));
  SKELDA_TRY(append_with(in, bound, out, zlib_decompress_into));
  return common::Ok;
}

common::Result<std::size_t, Lz4DecompressError> lz4_decompress_into(std::span<const std::uint8_t> in,
                                                                     std::span<std::uint8_t> out) {
  constexpr auto kMaxInt = static_cast<std::size_t>(std::numeric_limits<int>::max());
  if (in.size() > kMaxInt) return common::Err{Lz4DecompressError{"LZ4 block too large"}};
  const int n = LZ4_decompress_safe(reinterpret_cast<const char*>(in.data()), reinterpret_cast<char*>(out.data()),
                                    static_cast<int>(in.size()), static_cast<int>(std::min(out.size(), kMaxInt)));
  // LZ4 gives a negative number both for malformed input and for output that does not fit, so one
  // message has to cover both.
  if (n < 0) return common::Err{Lz4DecompressError{"corrupt LZ4 block, or one larger than its declared size"}};
  return static_cast<std::size_t>(n);
}

common::Result<void, Lz4DecompressError> lz4_decompress_append(std::span<const std::uint8_t> in, std::size_t max_out,
                                                               std::vector<std::uint8_t>& out) {
  // lz4_decompress_into makes the same check, but only after append_with has grown the vector;
  // here an oversized block is refused before any memory is taken.
  if (in.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return common::Err{Lz4DecompressError{"LZ4 block too large"}};
  }
  // The int limit is there because lz4_decompress_into offers the library no more room than that,
  // so a larger resize would be wasted.
  const std::uint64_t bound = std::min<std::uint64_t>(
      {std::uint64_t{max_out}, lz4_output_bound(in.size()), std::uint64_t{std::numeric_limits<int>::max()}});
  SKELDA_TRY(append_with(in, bound, out, lz4_decompress_into));
  return common::Ok;
}

}  // namespace skelda::codec
