#pragma once
// One compressed block to bytes: a zlib stream (libdeflate) or a raw LZ4 block (liblz4).
// The output never exceeds `max_out` bytes, so a caller bounds memory by what it is willing
// to believe of a block's declared size.

#include <cstdint>
#include <span>
#include <vector>

#include "common/io_error.hpp"
#include "common/result.hpp"
#include "skelda/model/codec_errors.hpp"

namespace skelda::codec {

// The largest output a block of `compressed` bytes can decode to: deflate expands at most
// 1032:1, LZ4 at most 255:1 (plus a little for tiny blocks).
constexpr std::uint64_t kZlibMaxRatio = 1032;
constexpr std::uint64_t kLz4MaxRatio = 255;

// Decodes one zlib stream at the start of `in` (bytes after its end are ignored) and appends
// the output, at most `max_out` bytes, to `out`. A stream that does not decode, or decodes
// to more than `max_out` bytes, is an InvalidData I/O error.
common::Result<void, common::IoError> zlib_decompress_append(std::span<const std::uint8_t> in, std::size_t max_out,
                                                             std::vector<std::uint8_t>& out);

// Decodes one raw LZ4 block (no frame, no size prefix) and appends its output, at most
// `max_out` bytes, to `out`.
common::Result<void, Lz4DecompressError> lz4_decompress_append(std::span<const std::uint8_t> in, std::size_t max_out,
                                                               std::vector<std::uint8_t>& out);

}  // namespace skelda::codec
