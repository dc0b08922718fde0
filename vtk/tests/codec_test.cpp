/*
 * Checks Base64 encoding and decoding and the zlib and LZ4 block decoders against known values,
 * round trips and damaged input. The Base64 path tests send each text through
 * decode_on_every_path, which runs the scalar decoder and, where the machine has it, the AVX2 one,
 * and fails when they disagree. The compression tests first make their input with libdeflate or
 * LZ4 through zlib_of and lz4_of, then decode it with the functions under test. Random data comes
 * from generators with fixed seeds, so a failure repeats on the next run. Outputs often start with
 * bytes already in them, to show that decoding appends and that a failed decode leaves the buffer
 * as it was.
 */
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <lz4.h>

#include <algorithm>
#include <optional>
#include <random>

#include "common/src/internal_error.hpp"
#include "vtk/src/codec/base64.hpp"
#include "vtk/src/codec/decompress.hpp"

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
  // Eight bytes are two full groups and two bytes over: eight characters, then three and one '=',
  // twelve in all.
  EXPECT_EQ(base64_encode(Bytes(8, 0)), "AAAAAAAAAAA=");
}

// Lengths 0 to 199 cover each remainder modulo 3, and so each form of padding. Checking the text's
// size as well ties base64_encoded_len to what the encoder really writes.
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
  // 600 is a multiple of 3, so the text is 800 characters without padding, and a '=' put at any of
  // the offsets below is an invalid byte.
  Bytes plain(600);
  for (auto& x : plain) x = static_cast<std::uint8_t>(rng());
  const std::string text = base64_encode(plain);
  // Offsets 31, 32 and 33 straddle the edge of the first 32-character block, and 795 lies in the
  // second to last group.
  for (std::size_t k : {0u, 5u, 31u, 32u, 33u, 100u, 511u, 700u, 795u}) {
    for (const char bad : {'*', '=', '\n', '\x80', '-'}) {
      std::string broken = text;
      broken[k] = bad;
      Bytes out = {9};
      const auto r = base64_decode_append(broken, out);
      ASSERT_FALSE(r.ok()) << k;
      // The cast matters where char is signed: '\x80' would otherwise be negative instead of the
      // byte 128 that the error carries.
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
  // The order of checks shows here: "Zm 9v" has five characters, yet the bad byte is reported and
  // not the length. InvalidLength is left for texts whose characters are all in the alphabet.
  // Padding counts as an invalid byte anywhere but at the very end, so "Zg==Zg==" fails at offset
  // 2. In "Zh==" the 'h' is 33, binary 100001: its top two bits finish the byte and the low four
  // should be zero, hence InvalidLastSymbol.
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
  // The lenient mode drops the unused bits: 'Z' (011001) and the top two bits of 'h' (10) make
  // 01100110, which is 'f'.
  EXPECT_EQ(base64_decode("Zh==", Base64Mode::AllowTrailingBits).value(), bytes_of("f"));
  EXPECT_EQ(base64_decode("Zm9=", Base64Mode::AllowTrailingBits).value(), bytes_of("fo"));
  EXPECT_EQ(Base64DecodeError(base64_error::InvalidByte{3, 61}).to_string(), "Invalid byte 61, offset 3.");
}

// ---- the decoding paths -------------------------------------------------------------------

// The paths this machine runs; the scalar one everywhere.
std::vector<Base64Path> supported_paths() {
  std::vector<Base64Path> out;
  // Scalar comes first because decode_on_every_path keeps the first result as the reference and
  // returns it.
  for (const Base64Path path : {Base64Path::Scalar, Base64Path::Avx2}) {
    if (base64_path_supported(path)) out.push_back(path);
  }
  return out;
}

const char* path_name(Base64Path path) { return path == Base64Path::Scalar ? "scalar" : "AVX2"; }

// Decodes `text` on every supported path, appending to a copy of `prefix`, and checks that
// the paths agree: the same bytes, or the same error with `prefix` left as it was. Returns
// the scalar path's result.
common::Result<Bytes, Base64DecodeError> decode_on_every_path(std::string_view text, const Bytes& prefix,
                                                               Base64Mode mode = Base64Mode::Strict) {
  // Empty until the first path has run; later paths are compared with it.
  std::optional<common::Result<Bytes, Base64DecodeError>> first;
  for (const Base64Path path : supported_paths()) {
    SCOPED_TRACE(path_name(path));
    // Each path gets a fresh copy, so bytes written by one can't hide a fault in the next.
    Bytes out = prefix;
    const auto r = base64_decode_append(text, out, mode, path);
    common::Result<Bytes, Base64DecodeError> got = Bytes{};
    if (r.ok()) {
      EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), out.begin()));
      got = Bytes(out.begin() + static_cast<std::ptrdiff_t>(prefix.size()), out.end());
    } else {
      EXPECT_EQ(out, prefix);
      got = common::Err{r.error()};
    }
    if (!first) {
      // Success is compared before contents, so value() and error() are read just when both
      // results are of that kind.
      first = std::move(got);
    } else if (first->ok() != got.ok() || (got.ok() ? first->value() != got.value() : first->error() != got.error())) {
      ADD_FAILURE() << "the paths disagree on a text of " << text.size() << " characters";
    }
  }
  // There is always a first result as long as the scalar path is supported, which the next test
  // checks.
  return std::move(*first);
}

TEST(Base64Paths, ScalarRunsEverywhereAndTheFastestIsSupported) {
  EXPECT_TRUE(base64_path_supported(Base64Path::Scalar));
  EXPECT_TRUE(base64_path_supported(base64_fastest_path()));
#if defined(__x86_64__)
  // __builtin_cpu_supports asks the running CPU and returns some nonzero int for yes, hence the
  // comparison with 0 before comparing with a bool.
  EXPECT_EQ(base64_path_supported(Base64Path::Avx2), __builtin_cpu_supports("avx2") != 0);
#else
  EXPECT_FALSE(base64_path_supported(Base64Path::Avx2));
#endif
  if (!base64_path_supported(Base64Path::Avx2)) {
    Bytes out;
    // Asking by name for a path the machine lacks throws; it doesn't fall back to the scalar one.
    // Machines with AVX2 skip this check.
    EXPECT_THROW((void)base64_decode_append("Zm9v", out, Base64Mode::Strict, Base64Path::Avx2), common::InternalError);
  }
}

// Lengths around the AVX2 blocks of 32 characters, the text at every offset of a 32-byte
// window, appended after 0 to 31 bytes.
TEST(Base64Paths, AgreeOnEveryLengthAndAlignment) {
  std::mt19937 rng(3);
  for (std::size_t n = 0; n <= 200; ++n) {
    Bytes plain(n);
    for (auto& x : plain) x = static_cast<std::uint8_t>(rng());
    const std::string text = base64_encode(plain);
    // One offset serves twice: it shifts the start of the text and sets how many bytes stand
    // before the output, so reads and writes both start at varied positions.
    for (std::size_t offset = 0; offset < 32; ++offset) {
      SCOPED_TRACE(testing::Message() << n << " bytes at offset " << offset);
      const std::string buffer = std::string(offset, 'A') + text;
      const Bytes prefix(offset, 0xA5);
      // The substr is taken on a view, which points into buffer. On the string itself it would
      // make a copy with its own alignment and the offset would be lost.
      const auto r = decode_on_every_path(std::string_view(buffer).substr(offset), prefix);
      ASSERT_TRUE(r.ok());
      ASSERT_EQ(r.value(), plain);
    }
  }
}

// The last group, "xxxx", "xxx=" or "xx==", with and without unused bits set, after texts
// long enough for the wide loops.
TEST(Base64Paths, AgreeOnPadding) {
  using namespace base64_error;
  struct Case {
    const char* last;
    Base64Mode mode;
    std::optional<Bytes> bytes;  // none: InvalidLastSymbol at `at` of the last group
    std::size_t at;
  };
  const Case cases[] = {
      {"Zm9v", Base64Mode::Strict, bytes_of("foo"), 0},
      {"Zm8=", Base64Mode::Strict, bytes_of("fo"), 0},
      {"Zg==", Base64Mode::Strict, bytes_of("f"), 0},
      {"Zm9=", Base64Mode::Strict, std::nullopt, 2},
      {"Zh==", Base64Mode::Strict, std::nullopt, 1},
      {"Zm9=", Base64Mode::AllowTrailingBits, bytes_of("fo"), 0},
      {"Zh==", Base64Mode::AllowTrailingBits, bytes_of("f"), 0},
      {"//8=", Base64Mode::Strict, Bytes{0xff, 0xff}, 0},
      {"/w==", Base64Mode::Strict, Bytes{0xff}, 0},
  };
  // Eight groups fill one 32-character block. With 7 the last group ends exactly at the block's
  // edge, with 8 it starts right after it, and with 0 there is nothing before it.
  for (const std::size_t groups : {0u, 1u, 7u, 8u, 9u, 16u, 40u}) {
    // '/' has the value 63, six set bits, so each group of four decodes to three 0xff bytes, as
    // `want` below expects.
    const std::string head(groups * 4, '/');
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << groups << " groups before " << c.last);
      const std::size_t last_group = head.size();
      const auto r = decode_on_every_path(head + c.last, {}, c.mode);
      if (c.bytes) {
        ASSERT_TRUE(r.ok()) << r.error().to_string();
        Bytes want(groups * 3, 0xff);
        want.insert(want.end(), c.bytes->begin(), c.bytes->end());
        EXPECT_EQ(r.value(), want);
      } else {
        ASSERT_FALSE(r.ok());
        // Offsets count from the start of the whole text: with 8 groups before "Zh==" the error is
        // at 32 + 1 = 33.
        const std::size_t at = last_group + c.at;
        EXPECT_EQ(r.error(), Base64DecodeError(InvalidLastSymbol{at, static_cast<std::uint8_t>(c.last[c.at])}));
      }
    }
  }
}

// A character outside the alphabet at every position of a text of several blocks: both paths
// name it, at its offset.
TEST(Base64Paths, AgreeOnAnInvalidCharacterAtEveryPosition) {
  std::mt19937 rng(5);
  // 150 bytes give 200 characters without padding: six blocks of 32 and 8 characters left for the
  // tail.
  Bytes plain(150);
  for (auto& x : plain) x = static_cast<std::uint8_t>(rng());
  const std::string text = base64_encode(plain);
  ASSERT_EQ(text.size(), 200u);
  for (std::size_t k = 0; k < text.size(); ++k) {
    // '\0' is an ordinary invalid byte here, because the text is passed with its length and
    // doesn't end at a NUL.
    for (const char bad : {'*', '=', '\n', ' ', '\0', '-', '\x80', '\xff'}) {
      SCOPED_TRACE(testing::Message() << "byte " << int(static_cast<unsigned char>(bad)) << " at " << k);
      std::string broken = text;
      broken[k] = bad;
      const auto r = decode_on_every_path(broken, {7, 7, 7});
      if (bad == '=' && k == text.size() - 1) {
        // Padding: the character before it then holds two unused bits.
        const unsigned char before = static_cast<unsigned char>(text[k - 1]);
        constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        // A character's place in the alphabet is its value, so a multiple of 4 has its two low
        // bits clear. '8' is 60 and passes as the last symbol before one '='; '9' is 61 and is
        // refused.
        if (kAlphabet.find(static_cast<char>(before)) % 4 == 0) {
          ASSERT_TRUE(r.ok());
          // The last group now holds two bytes instead of three, so just the final plain byte is
          // lost.
          EXPECT_EQ(r.value(), Bytes(plain.begin(), plain.end() - 1));
        } else {
          ASSERT_FALSE(r.ok());
          EXPECT_EQ(r.error(), Base64DecodeError(base64_error::InvalidLastSymbol{k - 1, before}));
        }
        continue;
      }
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error(), Base64DecodeError(base64_error::InvalidByte{k, static_cast<std::uint8_t>(bad)}));
    }
  }
}

Bytes zlib_of(const Bytes& in) {
  auto* c = libdeflate_alloc_compressor(6);
  Bytes out(libdeflate_zlib_compress_bound(c, in.size()));
  // The buffer is first sized to the worst case, then cut to the count the compressor returns, so
  // no slack follows the stream.
  out.resize(libdeflate_zlib_compress(c, in.data(), in.size(), out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}

// Makes a raw LZ4 block, which doesn't record its decoded size; that is why the decoder is given a
// size or a room. Lengths pass through int, as LZ4's interface takes them, so inputs must stay
// within its limit.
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
  // The byte already in place must survive, with the decoded data after it.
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
  // One byte short of the real size is refused, as for zlib, and the check below shows that
  // neither failed LZ4 call left bytes behind.
  EXPECT_FALSE(lz4_decompress_append(l, plain.size() - 1, out).ok());
  EXPECT_FALSE(lz4_decompress_append(Bytes{0xff, 0xff, 0xff}, 100, out).ok());
  EXPECT_TRUE(out.empty());
}

// Decoding into room the caller gives: the count of bytes written comes back (LZ4 may scribble
// on the room after them), and too little room fails; the bounds hold each format's ratio.
TEST(Decompress, IntoTheCallersRoom) {
  Bytes plain(5000);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 13 % 251);
  const Bytes z = zlib_of(plain);
  const Bytes l = lz4_of(plain);
  // Three bytes more than needed, filled with a marker, show that the returned count is the
  // decoded size and not the size of the room.
  Bytes room(plain.size() + 3, 0xEE);
  ASSERT_EQ(zlib_decompress_into(z, room).value(), plain.size());
  EXPECT_EQ(Bytes(room.begin(), room.begin() + 5000), plain);
  EXPECT_EQ(room.back(), 0xEE);
  room.assign(plain.size() + 3, 0xEE);
  ASSERT_EQ(lz4_decompress_into(l, room).value(), plain.size());
  EXPECT_EQ(Bytes(room.begin(), room.begin() + 5000), plain);
  // 4999 is one byte less than the data needs, the tightest room that must fail.
  EXPECT_FALSE(zlib_decompress_into(z, std::span(room).first(4999)).ok());
  EXPECT_FALSE(lz4_decompress_into(l, std::span(room).first(4999)).ok());
  EXPECT_EQ(zlib_output_bound(10), 10 * kZlibMaxRatio + kTinyBlockOutput);
  EXPECT_EQ(lz4_output_bound(10), 10 * kLz4MaxRatio + kTinyBlockOutput);
  EXPECT_EQ(zlib_output_bound(UINT64_MAX / 2), UINT64_MAX);  // saturates
}

TEST(Decompress, HugeDeclaredSizeAllocatesOnlyWhatTheInputCanHold) {
  // A tiny stream declaring gigabytes must not make the decoder allocate gigabytes.
  const Bytes z = zlib_of(Bytes(10, 0));
  Bytes out;
  // 2^40 bytes is a tebibyte, which an allocation by the declared size alone would normally fail
  // to get. The declared size is an upper limit, so decoding to 10 bytes is a success.
  ASSERT_TRUE(zlib_decompress_append(z, std::size_t{1} << 40, out).ok());
  EXPECT_EQ(out.size(), 10u);
  const Bytes l = lz4_of(Bytes(10, 0));
  out.clear();
  ASSERT_TRUE(lz4_decompress_append(l, std::size_t{1} << 40, out).ok());
  EXPECT_EQ(out.size(), 10u);
}

}  // namespace
}  // namespace skelda::codec
