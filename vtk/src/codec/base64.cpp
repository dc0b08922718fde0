#include "vtk/src/codec/base64.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <optional>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "common/src/internal_error.hpp"
#include "common/src/parallel.hpp"

namespace skelda::codec {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint32_t kBad = 0x01000000;  // above the 24 bits of a decoded group
static_assert(std::endian::native == std::endian::little, "the group words are laid out little-endian");

constexpr int sextet(unsigned c) {
  if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0' + 52);
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Table k gives the bits of the k-th character of a group, placed so that the OR of the four
// lookups is the three output bytes in memory order (little-endian word), or has kBad set.
constexpr std::array<std::uint32_t, 256> make_table(int k) {
  std::array<std::uint32_t, 256> t{};
  for (unsigned c = 0; c < 256; ++c) {
    const int v = sextet(c);
    if (v < 0) {
      t[c] = kBad;
      continue;
    }
    const std::uint32_t group = static_cast<std::uint32_t>(v) << (18 - 6 * k);  // 24-bit big-endian group
    const std::uint32_t b0 = (group >> 16) & 0xff, b1 = (group >> 8) & 0xff, b2 = group & 0xff;
    t[c] = b0 | (b1 << 8) | (b2 << 16);
  }
  return t;
}

constexpr auto kD0 = make_table(0);
constexpr auto kD1 = make_table(1);
constexpr auto kD2 = make_table(2);
constexpr auto kD3 = make_table(3);

inline std::uint32_t group_word(const unsigned char* p) { return kD0[p[0]] | kD1[p[1]] | kD2[p[2]] | kD3[p[3]]; }

// The first character of a group that is not in the alphabet.
Base64DecodeError bad_byte_in(const unsigned char* group, std::size_t group_offset) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (sextet(group[i]) < 0) return base64_error::InvalidByte{group_offset + i, group[i]};
  }
  return base64_error::InvalidLength{};
}

#if defined(__x86_64__)
// Decodes 32 characters into 24 bytes at a time with AVX2: each character is classified by
// its two nibbles (one table lookup each), shifted to its 6-bit value, and the values are
// packed with two multiply-adds and two shuffles. Stops before the first block that holds a
// character outside the alphabet (the scalar loop then reports it), and stores 32 bytes per
// 24 written, so `out` needs 8 bytes of room past the decoded bytes. Returns the number of
// groups of four characters decoded.
__attribute__((target("avx2"))) std::size_t decode_blocks_avx2(const unsigned char* in, std::size_t groups,
                                                               std::uint8_t* out) {
  const __m256i lut_lo = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B,
                                          0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                          0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
  const __m256i lut_hi = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10,
                                          0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10,
                                          0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
  const __m256i lut_roll = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4, -65,
                                            -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i mask_2f = _mm256_set1_epi8(0x2f);
  const __m256i merge_pairs = _mm256_set1_epi32(0x01400140);
  const __m256i merge_groups = _mm256_set1_epi32(0x00011000);
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6, 5, 4, 10,
                                         9, 8, 14, 13, 12, -1, -1, -1, -1);
  const __m256i pack = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);

  std::size_t done = 0;
  for (; done + 8 <= groups; done += 8) {
    __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done * 4));
    const __m256i hi_nibbles = _mm256_and_si256(_mm256_srli_epi32(text, 4), mask_2f);
    const __m256i lo_nibbles = _mm256_and_si256(text, mask_2f);
    const __m256i hi = _mm256_shuffle_epi8(lut_hi, hi_nibbles);
    const __m256i lo = _mm256_shuffle_epi8(lut_lo, lo_nibbles);
    if (!_mm256_testz_si256(lo, hi)) break;
    const __m256i eq_2f = _mm256_cmpeq_epi8(text, mask_2f);
    const __m256i roll = _mm256_shuffle_epi8(lut_roll, _mm256_add_epi8(eq_2f, hi_nibbles));
    text = _mm256_add_epi8(text, roll);
    __m256i bytes = _mm256_madd_epi16(_mm256_maddubs_epi16(text, merge_pairs), merge_groups);
    bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(bytes, order), pack);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done * 3), bytes);
  }
  return done;
}

#endif

bool cpu_has_avx2() {
#if defined(__x86_64__)
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
#else
  return false;
#endif
}

// Decodes as many whole groups of the first `groups` as a path's wide loop takes, into `out`;
// returns how many it decoded.
using BlockDecoder = std::size_t (*)(const unsigned char* in, std::size_t groups, std::uint8_t* out);

std::size_t no_blocks(const unsigned char*, std::size_t, std::uint8_t*) { return 0; }

BlockDecoder block_decoder(Base64Path path) {
  if (!base64_path_supported(path)) throw common::InternalError("Base64 decoding path not supported here");
#if defined(__x86_64__)
  if (path == Base64Path::Avx2) return decode_blocks_avx2;
#endif
  return no_blocks;
}

constexpr std::size_t kChunkGroups = kBase64ChunkChars / 4;

// Decodes `groups` groups without padding at `in` into `dst`, which has room for `room`
// bytes (at least 3 per group) and nothing is written beyond; gives the first bad group's
// error, its offset counted from `in` plus `offset`.
std::optional<Base64DecodeError> decode_full_groups(BlockDecoder decode_blocks, const unsigned char* in,
                                                    std::size_t groups, std::uint8_t* dst, std::size_t room,
                                                    std::size_t offset) {
  // A wide block stores 32 bytes for its 24 and a group word 4 bytes for its 3.
  std::size_t g = decode_blocks(in, room >= 8 ? std::min(groups, (room - 8) / 3) : 0, dst);
  for (; g + 4 <= groups && (g + 4) * 3 + 1 <= room; g += 4) {
    const unsigned char* p = in + g * 4;
    const std::uint32_t w0 = group_word(p), w1 = group_word(p + 4), w2 = group_word(p + 8), w3 = group_word(p + 12);
    if ((w0 | w1 | w2 | w3) & kBad) break;  // find the bad group below
    std::memcpy(dst + g * 3, &w0, 4);
    std::memcpy(dst + g * 3 + 3, &w1, 4);
    std::memcpy(dst + g * 3 + 6, &w2, 4);
    std::memcpy(dst + g * 3 + 9, &w3, 4);
  }
  for (; g < groups; ++g) {
    const unsigned char* p = in + g * 4;
    const std::uint32_t w = group_word(p);
    if (w & kBad) return bad_byte_in(p, offset + g * 4);
    std::memcpy(dst + g * 3, &w, (g + 1) * 3 + 1 <= room ? 4 : 3);
  }
  return std::nullopt;
}

}  // namespace

bool base64_path_supported(Base64Path path) {
  return path == Base64Path::Scalar || (path == Base64Path::Avx2 && cpu_has_avx2());
}

Base64Path base64_fastest_path() {
  static const Base64Path fastest = base64_path_supported(Base64Path::Avx2) ? Base64Path::Avx2 : Base64Path::Scalar;
  return fastest;
}

common::Result<void, Base64DecodeError> base64_decode_append(std::string_view text, std::vector<std::uint8_t>& out,
                                                             Base64Mode mode) {
  return base64_decode_append(text, out, mode, base64_fastest_path());
}

common::Result<void, Base64DecodeError> base64_decode_append(std::string_view text, std::vector<std::uint8_t>& out,
                                                             Base64Mode mode, Base64Path path) {
  const std::size_t start = out.size();
  out.resize(start + (text.size() % 4 == 0 ? base64_decoded_len(text) : 0));
  auto r = base64_decode_into(text, std::span<std::uint8_t>(out).subspan(start), mode, path);
  if (!r) out.resize(start);
  return r;
}

common::Result<void, Base64DecodeError> base64_decode_into(std::string_view text, std::span<std::uint8_t> out,
                                                           Base64Mode mode) {
  return base64_decode_into(text, out, mode, base64_fastest_path());
}

common::Result<void, Base64DecodeError> base64_decode_into(std::string_view text, std::span<std::uint8_t> out,
                                                           Base64Mode mode, Base64Path path) {
  const BlockDecoder decode_blocks = block_decoder(path);
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  if (n % 4 != 0) {
    // Report a stray byte before the length, as it is the likelier fault.
    for (std::size_t i = 0; i < n; ++i) {
      if (sextet(in[i]) < 0 && in[i] != '=') return common::Err{Base64DecodeError(base64_error::InvalidByte{i, in[i]})};
    }
    return common::Err{Base64DecodeError(base64_error::InvalidLength{})};
  }
  if (out.size() != base64_decoded_len(text)) throw common::InternalError("Base64 output of the wrong size");
  if (n == 0) return common::Ok;

  // The full groups (all but the last, which may hold padding) in chunks of their own, each
  // writing only its own bytes of `out`; the first failing chunk in text order is the error.
  const std::size_t full = n / 4 - 1;
  const std::size_t chunks = (full + kChunkGroups - 1) / kChunkGroups;
  std::vector<std::optional<Base64DecodeError>> errors(chunks);
  common::parallel_for(chunks, n, [&](std::size_t c) {
    const std::size_t first = c * kChunkGroups;
    const std::size_t groups = std::min(kChunkGroups, full - first);
    const std::size_t room = c + 1 == chunks ? out.size() - first * 3 : groups * 3;
    errors[c] = decode_full_groups(decode_blocks, in + first * 4, groups, out.data() + first * 3, room, first * 4);
  });
  for (auto& e : errors) {
    if (e) return common::Err{std::move(*e)};
  }

  // Last group: "xxxx", "xxx=" or "xx==".
  const unsigned char* p = in + full * 4;
  const std::size_t off = full * 4;
  std::size_t pad = 0;
  if (p[3] == '=') pad = p[2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < 4 - pad; ++i) {
    if (sextet(p[i]) < 0) return common::Err{Base64DecodeError(base64_error::InvalidByte{off + i, p[i]})};
  }
  const std::uint32_t s0 = static_cast<std::uint32_t>(sextet(p[0]));
  const std::uint32_t s1 = static_cast<std::uint32_t>(sextet(p[1]));
  const std::uint32_t s2 = pad < 2 ? static_cast<std::uint32_t>(sextet(p[2])) : 0;
  const std::uint32_t s3 = pad < 1 ? static_cast<std::uint32_t>(sextet(p[3])) : 0;
  if (mode == Base64Mode::Strict) {
    if (pad == 2 && (s1 & 0x0f) != 0) return common::Err{Base64DecodeError(base64_error::InvalidLastSymbol{off + 1, p[1]})};
    if (pad == 1 && (s2 & 0x03) != 0) return common::Err{Base64DecodeError(base64_error::InvalidLastSymbol{off + 2, p[2]})};
  }
  const std::uint32_t group = (s0 << 18) | (s1 << 12) | (s2 << 6) | s3;
  std::uint8_t* dst = out.data() + full * 3;
  dst[0] = static_cast<std::uint8_t>(group >> 16);
  if (pad < 2) dst[1] = static_cast<std::uint8_t>(group >> 8);
  if (pad < 1) dst[2] = static_cast<std::uint8_t>(group);
  return common::Ok;
}

common::Result<std::vector<std::uint8_t>, Base64DecodeError> base64_decode(std::string_view text, Base64Mode mode) {
  std::vector<std::uint8_t> out;
  out.reserve(base64_decoded_bound(text.size()));
  SKELDA_TRY(base64_decode_append(text, out, mode));
  return out;
}

void base64_encode_append(std::span<const std::uint8_t> bytes, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + base64_encoded_len(bytes.size()));
  base64_encode_to(bytes, out.data() + start);
}

namespace {

// The two characters of each 12 bits.
constexpr auto kPairs = [] {
  std::array<std::array<char, 2>, 4096> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
  return t;
}();

}  // namespace

void base64_encode_to(std::span<const std::uint8_t> bytes, char* dst) {
  const std::uint8_t* src = bytes.data();
  std::size_t i = 0;
  // Six bytes at a time, from an eight-byte load: four pairs of characters.
  for (; i + 8 <= bytes.size(); i += 6) {
    std::uint64_t w;
    std::memcpy(&w, src + i, 8);
    w = __builtin_bswap64(w);
    std::memcpy(dst, kPairs[(w >> 52) & 4095].data(), 2);
    std::memcpy(dst + 2, kPairs[(w >> 40) & 4095].data(), 2);
    std::memcpy(dst + 4, kPairs[(w >> 28) & 4095].data(), 2);
    std::memcpy(dst + 6, kPairs[(w >> 16) & 4095].data(), 2);
    dst += 8;
  }
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t g = (std::uint32_t{src[i]} << 16) | (std::uint32_t{src[i + 1]} << 8) | src[i + 2];
    dst[0] = kAlphabet[g >> 18];
    dst[1] = kAlphabet[(g >> 12) & 63];
    dst[2] = kAlphabet[(g >> 6) & 63];
    dst[3] = kAlphabet[g & 63];
    dst += 4;
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    const std::uint32_t g = (std::uint32_t{src[i]} << 16) | (rest == 2 ? std::uint32_t{src[i + 1]} << 8 : 0u);
    dst[0] = kAlphabet[g >> 18];
    dst[1] = kAlphabet[(g >> 12) & 63];
    dst[2] = rest == 2 ? kAlphabet[(g >> 6) & 63] : '=';
    dst[3] = '=';
  }
}

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  base64_encode_append(bytes, out);
  return out;
}

}  // namespace skelda::codec
