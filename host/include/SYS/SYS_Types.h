#pragma once
// Fixed-width scalar names used across the host libraries.

#include <cstdint>

#include <SYS/SYS_Float16.h>

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using exint = std::int64_t;
using fpreal32 = float;
using fpreal64 = double;
using fpreal = double;
