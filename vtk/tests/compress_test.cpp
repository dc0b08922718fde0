// Compression of whole blocks, read back by the decompressors.

#include "vtk/src/codec/compress.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <random>

#include "vtk/src/codec/decompress.hpp"

namespace skelda::codec {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes sample(std::size_t n) {
  std::mt19937 rng(11);
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i % 7 == 0 ? rng() : i / 64);
  return b;
}

TEST(Compress, RoundTrips) {
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{1000}, std::size_t{70000}}) {
    SCOPED_TRACE(n);
    const Bytes raw = sample(n);
    // Bytes already in the output stay in front of the block.
    Bytes zlib = {9, 9};
    zlib_compress_append(raw, 6, zlib);
    Bytes back;
    ASSERT_TRUE(zlib_decompress_append(std::span(zlib).subspan(2), n, back).ok());
    EXPECT_EQ(back, raw);
    Bytes lz4 = {9};
    ASSERT_TRUE(lz4_compress_append(raw, lz4).ok());
    back.clear();
    ASSERT_TRUE(lz4_decompress_append(std::span(lz4).subspan(1), n, back).ok());
    EXPECT_EQ(back, raw);
  }
}

// An array above the LZ4 library's input limit is input the block cannot hold: an error value,
// with nothing appended. The bytes are an untouched mapping, so the test costs no memory.
TEST(Compress, Lz4AboveTheInputLimitIsAnError) {
  const std::size_t n = lz4_max_input() + 1;
  void* mapping = ::mmap(nullptr, n, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  Bytes out = {1, 2};
  const auto r = lz4_compress_append(std::span(static_cast<const std::uint8_t*>(mapping), n), out);
  ::munmap(mapping, n);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, common::IoErrorKind::InvalidInput);
  EXPECT_EQ(r.error().to_string(), "array too large for one LZ4 block");
  EXPECT_EQ(out, (Bytes{1, 2}));
}

}  // namespace
}  // namespace skelda::codec
