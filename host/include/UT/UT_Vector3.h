#pragma once
// UT_Vector3F: three 32-bit floats, as positions are kept.

#include <SYS/SYS_Types.h>

class UT_Vector3F {
 public:
  constexpr UT_Vector3F() = default;
  constexpr UT_Vector3F(fpreal32 x, fpreal32 y, fpreal32 z) : v_{x, y, z} {}

  constexpr fpreal32 x() const { return v_[0]; }
  constexpr fpreal32 y() const { return v_[1]; }
  constexpr fpreal32 z() const { return v_[2]; }
  constexpr fpreal32& operator[](int i) { return v_[i]; }
  constexpr fpreal32 operator[](int i) const { return v_[i]; }
  const fpreal32* data() const { return v_; }

  friend constexpr bool operator==(const UT_Vector3F& a, const UT_Vector3F& b) {
    return a.v_[0] == b.v_[0] && a.v_[1] == b.v_[1] && a.v_[2] == b.v_[2];
  }

 private:
  fpreal32 v_[3] = {0, 0, 0};
};

using UT_Vector3 = UT_Vector3F;
