#include "skelda/codec/base64.hpp"

#include <array>
#include <bit>
#include <cstring>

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

}  // namespace

common::Result<void, Base64DecodeError> base64_decode_append(std::string_view text, std::vector<std::uint8_t>& out,
                                                             Base64Mode mode) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  if (n == 0) return common::Ok;
  if (n % 4 != 0) {
    // Report a stray byte before the length, as it is the likelier fault.
    for (std::size_t i = 0; i < n; ++i) {
      if (sextet(in[i]) < 0 && in[i] != '=') return common::Err{Base64DecodeError(base64_error::InvalidByte{i, in[i]})};
    }
    return common::Err{Base64DecodeError(base64_error::InvalidLength{})};
  }

  const std::size_t start = out.size();
  const std::size_t groups = n / 4;
  // One spare byte lets every full group store a whole 32-bit word.
  out.resize(start + groups * 3 + 1);
  std::uint8_t* dst = out.data() + start;

  auto fail = [&](Base64DecodeError e) -> common::Result<void, Base64DecodeError> {
    out.resize(start);
    return common::Err{std::move(e)};
  };

  const std::size_t full = groups - 1;  // the last group may hold padding
  std::size_t g = 0;
  for (; g + 4 <= full; g += 4) {
    const unsigned char* p = in + g * 4;
    const std::uint32_t w0 = group_word(p), w1 = group_word(p + 4), w2 = group_word(p + 8), w3 = group_word(p + 12);
    if ((w0 | w1 | w2 | w3) & kBad) break;  // find the bad group below
    std::memcpy(dst, &w0, 4);
    std::memcpy(dst + 3, &w1, 4);
    std::memcpy(dst + 6, &w2, 4);
    std::memcpy(dst + 9, &w3, 4);
    dst += 12;
  }
  for (; g < full; ++g) {
    const unsigned char* p = in + g * 4;
    const std::uint32_t w = group_word(p);
    if (w & kBad) return fail(bad_byte_in(p, g * 4));
    std::memcpy(dst, &w, 4);
    dst += 3;
  }

  // Last group: "xxxx", "xxx=" or "xx==".
  const unsigned char* p = in + full * 4;
  const std::size_t off = full * 4;
  std::size_t pad = 0;
  if (p[3] == '=') pad = p[2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < 4 - pad; ++i) {
    if (sextet(p[i]) < 0) return fail(base64_error::InvalidByte{off + i, p[i]});
  }
  const std::uint32_t s0 = static_cast<std::uint32_t>(sextet(p[0]));
  const std::uint32_t s1 = static_cast<std::uint32_t>(sextet(p[1]));
  const std::uint32_t s2 = pad < 2 ? static_cast<std::uint32_t>(sextet(p[2])) : 0;
  const std::uint32_t s3 = pad < 1 ? static_cast<std::uint32_t>(sextet(p[3])) : 0;
  if (mode == Base64Mode::Strict) {
    if (pad == 2 && (s1 & 0x0f) != 0) return fail(base64_error::InvalidLastSymbol{off + 1, p[1]});
    if (pad == 1 && (s2 & 0x03) != 0) return fail(base64_error::InvalidLastSymbol{off + 2, p[2]});
  }
  const std::uint32_t group = (s0 << 18) | (s1 << 12) | (s2 << 6) | s3;
  dst[0] = static_cast<std::uint8_t>(group >> 16);
  if (pad < 2) dst[1] = static_cast<std::uint8_t>(group >> 8);
  if (pad < 1) dst[2] = static_cast<std::uint8_t>(group);
  out.resize(start + groups * 3 - pad);
  return common::Ok;
}

common::Result<std::vector<std::uint8_t>, Base64DecodeError> base64_decode(std::string_view text, Base64Mode mode) {
  std::vector<std::uint8_t> out;
  out.reserve(base64_decoded_bound(text.size()) + 1);
  TRY(base64_decode_append(text, out, mode));
  return out;
}

void base64_encode_append(std::span<const std::uint8_t> bytes, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + base64_encoded_len(bytes.size()));
  char* dst = out.data() + start;
  const std::uint8_t* src = bytes.data();
  std::size_t i = 0;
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
