#include "common/src/utf8.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/src/parallel.hpp"

namespace common {

namespace {

// What a lead byte starts: the length of its sequence (0 for a byte that starts none) and the
// range of the byte after it, which rules out overlong forms, surrogates and what lies past
// U+10FFFF; the bytes after that take 0x80 to 0xBF.
struct Lead {
  std::size_t len;
  unsigned char lo;
  unsigned char hi;
};

Lead lead_of(unsigned char b0) {
  const auto byte = [](unsigned v) { return static_cast<unsigned char>(v); };
  if (b0 < 0x80) return {1, 0, 0};
  if (b0 >= 0xC2 && b0 <= 0xDF) return {2, 0x80, 0xBF};
  if (b0 >= 0xE0 && b0 <= 0xEF) return {3, byte(b0 == 0xE0 ? 0xA0 : 0x80), byte(b0 == 0xED ? 0x9F : 0xBF)};
  if (b0 >= 0xF0 && b0 <= 0xF4) return {4, byte(b0 == 0xF0 ? 0x90 : 0x80), byte(b0 == 0xF4 ? 0x8F : 0xBF)};
  return {0, 0, 0};
}

// How many bytes from text[i] on belong to the sequence its lead byte starts, as far as they
// are well-formed: at least 1, the whole length for a well-formed sequence.
std::size_t well_formed_prefix(std::string_view text, std::size_t i, const Lead& lead) {
  if (lead.len <= 1) return 1;
  std::size_t k = 1;
  unsigned char lo = lead.lo, hi = lead.hi;
  for (; k < lead.len && i + k < text.size(); ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if (b < lo || b > hi) break;
    lo = 0x80, hi = 0xBF;
  }
  return k;
}

}  // namespace

std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  const Lead lead = lead_of(b0);
  if (lead.len == 0 || well_formed_prefix(text, i, lead) != lead.len) return 0;
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  c = b0 & kLeadBits[lead.len];
  for (std::size_t k = 1; k < lead.len; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return lead.len;
}

std::string lossy_utf8(std::string_view text) {
  if (is_utf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    if (const std::size_t n = decode_utf8(text, i, c)) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    out.append("\xEF\xBF\xBD");
    i += well_formed_prefix(text, i, lead_of(static_cast<unsigned char>(text[i])));
  }
  return out;
}

namespace {

bool is_utf8_here(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Eight ASCII bytes at a time.
    if (text.size() - i >= sizeof(std::uint64_t)) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + i, sizeof word);
      if ((word & 0x8080808080808080u) == 0) {
        i += sizeof word;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c = 0;
    const std::size_t n = decode_utf8(text, i, c);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

bool is_utf8(std::string_view text) {
  constexpr std::size_t kRun = std::size_t{1} << 20;
  if (text.size() < 2 * kRun) return is_utf8_here(text);
  // Each run but the first starts past at most three continuation bytes, so no character of
  // valid text spans two runs; a fourth in a row is invalid wherever the cut falls, and is
  // then the first byte of a run.
  const auto run_start = [&](std::size_t nominal) {
    std::size_t at = std::min(nominal, text.size());
    for (int k = 0; k < 3 && at < text.size() && is_continuation(text[at]); ++k) ++at;
    return at;
  };
  const std::size_t runs = (text.size() + kRun - 1) / kRun;
  std::vector<char> valid(runs, 1);
  parallel_for(runs, text.size(), [&](std::size_t r) {
    const std::size_t begin = r == 0 ? 0 : run_start(r * kRun);
    const std::size_t end = run_start((r + 1) * kRun);
    valid[r] = is_utf8_here(text.substr(begin, end - begin)) ? 1 : 0;
  });
  return std::all_of(valid.begin(), valid.end(), [](char v) { return v != 0; });
}

}  // namespace common
