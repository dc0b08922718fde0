#pragma once
// One block of bytes compressed whole: a zlib stream (libdeflate) or a raw LZ4 block (liblz4),
// the forms decompress.hpp reads back.

#include <cstdint>
#include <span>
#include <vector>

namespace skelda::codec {

// Appends the zlib stream of `in`, compressed at `level` (clamped to 0..9), to `out`.
void zlib_compress_append(std::span<const std::uint8_t> in, std::uint32_t level, std::vector<std::uint8_t>& out);

// Appends the raw LZ4 block of `in` (no frame, no size prefix) to `out`.
void lz4_compress_append(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out);

}  // namespace skelda::codec
