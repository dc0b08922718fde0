#include <SYS/SYS_Float16.h>

#include <bit>
#include <cmath>
#include <cstdint>

std::uint16_t fpreal16::fromFloat(float value) {
  std::uint32_t x = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t sign = x & 0x80000000u;
  x ^= sign;
  std::uint32_t half;
  if (x >= (127u + 16u) << 23) {
    // Beyond the half range (65520 and up round away): infinity; NaN stays a (quiet) NaN.
    half = x > 0x7f800000u ? 0x7e00u : 0x7c00u;
  } else if (x < 113u << 23) {
    // Subnormal or zero: adding 0.5 lines the ten mantissa bits up at the bottom, and the
    // float addition rounds to nearest even.
    constexpr std::uint32_t kMagic = ((127u - 15u) + (23u - 10u) + 1u) << 23;
    const float aligned = std::bit_cast<float>(x) + std::bit_cast<float>(kMagic);
    half = std::bit_cast<std::uint32_t>(aligned) - kMagic;
  } else {
    // Normal: rebias the exponent and round the 13 dropped bits to nearest even.
    const std::uint32_t odd = (x >> 13) & 1u;
    x += ((15u - 127u) << 23) + 0xfffu + odd;
    half = x >> 13;
  }
  return static_cast<std::uint16_t>(half | (sign >> 16));
}

float fpreal16::toFloat(std::uint16_t bits) {
  const std::uint32_t sign = static_cast<std::uint32_t>(bits & 0x8000u) << 16;
  const std::uint32_t exponent = (bits >> 10) & 0x1fu;
  const std::uint32_t mantissa = bits & 0x3ffu;
  if (exponent == 0) {
    const float magnitude = std::ldexp(static_cast<float>(mantissa), -24);
    return sign ? -magnitude : magnitude;
  }
  if (exponent == 31) return std::bit_cast<float>(sign | 0x7f800000u | (mantissa << 13));
  return std::bit_cast<float>(sign | ((exponent + 112u) << 23) | (mantissa << 13));
}
