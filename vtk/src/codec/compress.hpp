#pragma once
// One block of bytes compressed whole: a zlib stream (libdeflate) or a raw LZ4 block (liblz4),
// the forms decompress.hpp reads back.

#include <cstdint>
#include <span>
#include <vector>

#include "common/src/io_error.hpp"
#include "common/src/result.hpp"

namespace skelda::codec {

// Appends the zlib stream of `in`, compressed at `level` (clamped to 0..9), to `out`.
void zlib_compress_append(std::span<const std::uint8_t> in, std::uint32_t level, std::vector<std::uint8_t>& out);

// The most bytes one LZ4 block holds: the library's input limit, about 2 GiB.
std::size_t lz4_max_input();

// Appends the raw LZ4 block of `in` (no frame, no size prefix) to `out`. Input above
// lz4_max_input() is an InvalidInput I/O error "array too large for one LZ4 block", and
// nothing is appended.
common::Result<void, common::IoError> lz4_compress_append(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out);

}  // namespace skelda::codec
