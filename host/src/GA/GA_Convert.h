#pragma once
// The one conversion of numeric values between storages (see GA_ATINumeric.h).

#include <cmath>
#include <limits>
#include <type_traits>

#include <SYS/SYS_Types.h>

template <typename To, typename From>
To GAconvertValue(From value) {
  if constexpr (std::is_same_v<To, From>) {
    return value;
  } else if constexpr (std::is_same_v<From, fpreal16>) {
    return GAconvertValue<To>(static_cast<float>(value));
  } else if constexpr (std::is_same_v<To, fpreal16>) {
    return fpreal16(GAconvertValue<float>(value));
  } else if constexpr (std::is_same_v<To, float> && std::is_same_v<From, double>) {
    // Beyond the float range: the infinity of the value's sign, stated, as a plain conversion
    // leaves it undefined.
    if (value > static_cast<double>(std::numeric_limits<float>::max())) return std::numeric_limits<float>::infinity();
    if (value < -static_cast<double>(std::numeric_limits<float>::max())) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
  } else if constexpr (std::is_floating_point_v<To>) {
    return static_cast<To>(value);
  } else if constexpr (std::is_floating_point_v<From>) {
    if (std::isnan(value)) return To(0);
    if (value <= static_cast<From>(std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
    if (value >= static_cast<From>(std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
    return static_cast<To>(value);
  } else {
    return static_cast<To>(value);
  }
}

// The value GA_STORE_BOOL keeps: 1 for non-zero (NaN included), 0 for zero.
template <typename From>
uint8 GAconvertToBool(From value) {
  if constexpr (std::is_same_v<From, fpreal16>) {
    return static_cast<float>(value) != 0.0f ? 1 : 0;
  } else {
    return value != From(0) ? 1 : 0;
  }
}
