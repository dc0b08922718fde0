#pragma once
// The lists of value types the combination tests of the mesh package run over.

#include <cstdint>

namespace polvane::test {

template <class... Ts>
struct Types {};
using NumericValueTypes = Types<std::uint8_t, std::int8_t, std::uint16_t, std::int16_t, std::uint32_t, std::int32_t,
                                std::uint64_t, std::int64_t, float, double>;
// The combinations the bridge's adders use: these value types, tuple sizes 1 to 16, and the
// three locations each mesh kind offers (Insert.EveryBridgeCombination lists them per kind).
using BridgeValueTypes = Types<std::int8_t, std::int32_t, std::int64_t, float, double>;

}  // namespace polvane::test
