#include "skelda/codec/decompress.hpp"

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

}  // namespace

common::Result<void, common::IoError> zlib_decompress_append(std::span<const std::uint8_t> in, std::size_t max_out,
                                                             std::vector<std::uint8_t>& out) {
  using common::IoError;
  using common::IoErrorKind;
  std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> d(libdeflate_alloc_decompressor());
  if (!d) return common::Err{IoError::custom(IoErrorKind::OutOfMemory, "cannot allocate a zlib decompressor")};
  const std::uint64_t bound = std::min<std::uint64_t>(max_out, in.size() * kZlibMaxRatio + 64);
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(bound));
  std::size_t in_used = 0, out_len = 0;
  const auto rc = libdeflate_zlib_decompress_ex(d.get(), in.data(), in.size(), out.data() + start,
                                                static_cast<std::size_t>(bound), &in_used, &out_len);
  if (rc != LIBDEFLATE_SUCCESS) {
    out.resize(start);
    const char* what = rc == LIBDEFLATE_INSUFFICIENT_SPACE ? "zlib stream larger than its declared size"
                                                           : "corrupt deflate stream";
    return common::Err{IoError::custom(IoErrorKind::InvalidData, what)};
  }
  out.resize(start + out_len);
  return common::Ok;
}

common::Result<void, Lz4DecompressError> lz4_decompress_append(std::span<const std::uint8_t> in, std::size_t max_out,
                                                               std::vector<std::uint8_t>& out) {
  if (in.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return common::Err{Lz4DecompressError{"LZ4 block too large"}};
  }
  const std::uint64_t bound = std::min<std::uint64_t>(
      {std::uint64_t{max_out}, in.size() * kLz4MaxRatio + 64, std::uint64_t{std::numeric_limits<int>::max()}});
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(bound));
  const int n = LZ4_decompress_safe(reinterpret_cast<const char*>(in.data()), reinterpret_cast<char*>(out.data() + start),
                                    static_cast<int>(in.size()), static_cast<int>(bound));
  if (n < 0) {
    out.resize(start);
    return common::Err{Lz4DecompressError{"corrupt LZ4 block, or one larger than its declared size"}};
  }
  out.resize(start + static_cast<std::size_t>(n));
  return common::Ok;
}

}  // namespace skelda::codec
