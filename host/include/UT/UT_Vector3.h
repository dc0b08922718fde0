#pragma once
// UT_Vector3T: three components of type T. UT_Vector3F holds 32-bit floats, UT_Vector3D 64-bit
// ones; UT_Vector3 is UT_Vector3F.

#include <SYS/SYS_Types.h>

template <typename T>
class UT_Vector3T {
 public:
  constexpr UT_Vector3T() = default;
  constexpr UT_Vector3T(T x, T y, T z) : v_{x, y, z} {}

  constexpr T x() const { return v_[0]; }
  constexpr T y() const { return v_[1]; }
  constexpr T z() const { return v_[2]; }
  constexpr T& operator[](int i) { return v_[i]; }
  constexpr T operator[](int i) const { return v_[i]; }
  const T* data() const { return v_; }

  friend constexpr bool operator==(const UT_Vector3T& a, const UT_Vector3T& b) {
    return a.v_[0] == b.v_[0] && a.v_[1] == b.v_[1] && a.v_[2] == b.v_[2];
  }

 private:
  T v_[3] = {0, 0, 0};
};

using UT_Vector3F = UT_Vector3T<fpreal32>;
using UT_Vector3D = UT_Vector3T<fpreal64>;
using UT_Vector3 = UT_Vector3F;
