#include "common/debug.hpp"

#include <charconv>
#include <cmath>

namespace common {

void write_quoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '\0': out.append("\\0"); break;
      default: {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) {
          out.append("\\u{");
          if (b >= 0x10) out.push_back(kHex[b >> 4]);
          out.push_back(kHex[b & 0xf]);
          out.push_back('}');
        } else {
          out.push_back(c);
        }
      }
    }
  }
  out.push_back('"');
}

namespace {

template <class F>
void append_shortest(std::string& out, F value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

}  // namespace

void write_float_shortest(std::string& out, double value) { append_shortest(out, value); }
void write_float_shortest(std::string& out, float value) { append_shortest(out, value); }

void write_float_debug(std::string& out, double value, bool is_single) {
  if (std::isnan(value)) {
    out.append("NaN");
    return;
  }
  if (std::isinf(value)) {
    out.append(value < 0 ? "-inf" : "inf");
    return;
  }
  std::string digits;
  if (is_single) {
    append_shortest(digits, static_cast<float>(value));
  } else {
    append_shortest(digits, value);
  }
  const auto e = digits.find('e');
  if (e == std::string::npos) {
    out.append(digits);
    if (digits.find('.') == std::string::npos) out.append(".0");
    return;
  }
  // "1.5e+20" -> "1.5e20", "1e-07" -> "1e-7"
  out.append(digits, 0, e + 1);
  std::size_t i = e + 1;
  if (digits[i] == '+') {
    ++i;
  } else if (digits[i] == '-') {
    out.push_back('-');
    ++i;
  }
  while (i + 1 < digits.size() && digits[i] == '0') ++i;
  out.append(digits, i, std::string::npos);
}

}  // namespace common
