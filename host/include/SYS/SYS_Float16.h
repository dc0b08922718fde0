#pragma once
// fpreal16: an IEEE 754 binary16 value. Conversion from float rounds to nearest, ties to even;
// values beyond the half range become infinities and NaN stays NaN.

#include <cstdint>

class fpreal16 {
 public:
  constexpr fpreal16() = default;
  fpreal16(float value) : bits_(fromFloat(value)) {}
  operator float() const { return toFloat(bits_); }

  std::uint16_t bits() const { return bits_; }
  static fpreal16 fromBits(std::uint16_t bits) {
    fpreal16 h;
    h.bits_ = bits;
    return h;
  }

 private:
  static std::uint16_t fromFloat(float value);
  static float toFloat(std::uint16_t bits);

  std::uint16_t bits_ = 0;
};
