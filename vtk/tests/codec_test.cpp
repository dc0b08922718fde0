#include <gtest/gtest.h>
#include <libdeflate.h>
#include <lz4.h>

#include <random>

#include "skelda/codec/base64.hpp"
#include "skelda/codec/decompress.hpp"

namespace skelda::codec {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(Base64, KnownVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, text] : vectors) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(base64_encode(bytes_of(plain)), text);
    EXPECT_EQ(base64_decode(text).value(), bytes_of(plain));
  }
  EXPECT_EQ(base64_encode(Bytes(8, 0)), "AAAAAAAAAAA=");
}

TEST(Base64, RoundTripAllLengths) {
  std::mt19937 rng(7);
  for (std::size_t n = 0; n < 200; ++n) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    const std::string text = base64_encode(b);
    ASSERT_EQ(text.size(), base64_encoded_len(n));
    ASSERT_EQ(base64_decode(text).value(), b) << n;
  }
}

TEST(Base64, BadByteAnywhereInALongText) {
  // Long texts go through the wide decoding loop; a bad byte there is still reported at its
  // exact offset.
  std::mt19937 rng(11);
  Bytes plain(600);
  for (auto& x : plain) x = static_cast<std::uint8_t>(rng());
  const std::string text = base64_encode(plain);
  for (std::size_t k : {0u, 5u, 31u, 32u, 33u, 100u, 511u, 700u, 795u}) {
    for (const char bad : {'*', '=', '\n', '\x80', '-'}) {
      std::string broken = text;
      broken[k] = bad;
      Bytes out = {9};
      const auto r = base64_decode_append(broken, out);
      ASSERT_FALSE(r.ok()) << k;
      EXPECT_EQ(r.error(), Base64DecodeError(base64_error::InvalidByte{k, static_cast<std::uint8_t>(bad)})) << k;
      EXPECT_EQ(out, Bytes{9});
    }
  }
}

TEST(Base64, Errors) {
  using namespace base64_error;
  struct Case {
    const char* text;
    Base64DecodeError want;
  };
  const Case cases[] = {
      {"Zm9", InvalidLength{}},
      {"Z", InvalidLength{}},
      {"Zm 9v", InvalidByte{2, ' '}},
      {"Zm9v\nZm9v", InvalidByte{4, '\n'}},
      {"Zm=v", InvalidByte{2, '='}},
      {"=m9v", InvalidByte{0, '='}},
      {"Zm9vZm9vZm9vZm9vZm9vZm*v", InvalidByte{22, '*'}},
      {"Zh==", InvalidLastSymbol{1, 'h'}},
      {"Zm9=", InvalidLastSymbol{2, '9'}},
      {"Zg==Zg==", InvalidByte{2, '='}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Bytes out = {42};
    const auto r = base64_decode_append(c.text, out);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), c.want);
    EXPECT_EQ(out, Bytes{42});  // left as it was
  }
  EXPECT_EQ(base64_decode("Zh==", Base64Mode::AllowTrailingBits).value(), bytes_of("f"));
  EXPECT_EQ(base64_decode("Zm9=", Base64Mode::AllowTrailingBits).value(), bytes_of("fo"));
  EXPECT_EQ(Base64DecodeError(base64_error::InvalidByte{3, 61}).to_string(), "Invalid byte 61, offset 3.");
}

Bytes zlib_of(const Bytes& in) {
  auto* c = libdeflate_alloc_compressor(6);
  Bytes out(libdeflate_zlib_compress_bound(c, in.size()));
  out.resize(libdeflate_zlib_compress(c, in.data(), in.size(), out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}

Bytes lz4_of(const Bytes& in) {
  Bytes out(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(in.size()))));
  out.resize(static_cast<std::size_t>(LZ4_compress_default(reinterpret_cast<const char*>(in.data()),
                                                           reinterpret_cast<char*>(out.data()),
                                                           static_cast<int>(in.size()), static_cast<int>(out.size()))));
  return out;
}

TEST(Decompress, BlocksDecodeWithinTheirBound) {
  Bytes plain(100000);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7 % 251);

  Bytes z = zlib_of(plain);
  Bytes out = {1};
  ASSERT_TRUE(zlib_decompress_append(z, plain.size(), out).ok());
  EXPECT_EQ(Bytes(out.begin() + 1, out.end()), plain);
  z.push_back(0xAB);  // bytes after the stream are ignored
  out.clear();
  ASSERT_TRUE(zlib_decompress_append(z, plain.size(), out).ok());
  EXPECT_EQ(out, plain);
  out.clear();
  EXPECT_FALSE(zlib_decompress_append(z, plain.size() - 1, out).ok());  // larger than declared
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(zlib_decompress_append(Bytes{1, 2, 3}, 100, out).ok());

  const Bytes l = lz4_of(plain);
  out.clear();
  ASSERT_TRUE(lz4_decompress_append(l, plain.size(), out).ok());
  EXPECT_EQ(out, plain);
  out.clear();
  EXPECT_FALSE(lz4_decompress_append(l, plain.size() - 1, out).ok());
  EXPECT_FALSE(lz4_decompress_append(Bytes{0xff, 0xff, 0xff}, 100, out).ok());
  EXPECT_TRUE(out.empty());
}

TEST(Decompress, HugeDeclaredSizeAllocatesOnlyWhatTheInputCanHold) {
  // A tiny stream declaring gigabytes must not make the decoder allocate gigabytes.
  const Bytes z = zlib_of(Bytes(10, 0));
  Bytes out;
  ASSERT_TRUE(zlib_decompress_append(z, std::size_t{1} << 40, out).ok());
  EXPECT_EQ(out.size(), 10u);
  const Bytes l = lz4_of(Bytes(10, 0));
  out.clear();
  ASSERT_TRUE(lz4_decompress_append(l, std::size_t{1} << 40, out).ok());
  EXPECT_EQ(out.size(), 10u);
}

}  // namespace
}  // namespace skelda::codec
