#include "common/utf8.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/parallel.hpp"

namespace common {

std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  std::size_t len = 0;
  char32_t min = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, min = 0x80, c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, min = 0x800, c = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, min = 0x10000, c = b0 & 0x07;
  } else {
    return 0;
  }
  if (text.size() - i < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return len;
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
