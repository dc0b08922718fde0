#pragma once
// One compressed block to bytes: a zlib stream (libdeflate) or a raw LZ4 block (liblz4).
// The output never exceeds the room the caller gives, so a caller bounds memory by what it is
// willing to believe of a block's declared size.

#include <cstdint>
#include <span>
#include <vector>

#include "common/src/io_error.hpp"
#include "common/src/result.hpp"
#include "vtk/src/model/codec_errors.hpp"

namespace skelda::codec {

// The largest output a block of `compressed` bytes can decode to: deflate expands at most
// 1032:1, LZ4 at most 255:1 (plus a little for tiny blocks).
constexpr std::uint64_t kZlibMaxRatio = 1032;
constexpr std::uint64_t kLz4MaxRatio = 255;
constexpr std::uint64_t kTinyBlockOutput = 64;

// The most bytes a zlib stream or LZ4 block of `compressed` bytes decodes to (saturating).
std::uint64_t zlib_output_bound(std::uint64_t compressed);
std::uint64_t lz4_output_bound(std::uint64_t compressed);

// Decodes one zlib stream at the start of `in` (bytes after its end are ignored) into the
// start of `out` and gives the number of bytes written. A stream that does not decode, or
// decodes to more than `out` holds, is an InvalidData I/O error.
common::Result<std::size_t, common::IoError> zlib_decompress_into(std::span<const std::uint8_t> in,
                                                                  std::span<std::uint8_t> out);
// The same appended to `out`, at most `max_out` bytes; on failure `out` is left as it was.
common::Result<void, common::IoError> zlib_decompress_append(std::span<const std::uint8_t> in, std::size_t max_out,
                                                             std::vector<std::uint8_t>& out);

// Decodes one raw LZ4 block (no frame, no size prefix) into the start of `out` and gives the
// number of bytes written; room beyond 2 GiB is not used, and the room after the bytes
// written may be overwritten.
common::Result<std::size_t, Lz4DecompressError> lz4_decompress_into(std::span<const std::uint8_t> in,
                                                                     std::span<std::uint8_t> out);
// The same appended to `out`, at most `max_out` bytes; on failure `out` is left as it was.
common::Result<void, Lz4DecompressError> lz4_decompress_append(std::span<const std::uint8_t> in, std::size_t max_out,
                                                               std::vector<std::uint8_t>& out);

}  // namespace skelda::codec
