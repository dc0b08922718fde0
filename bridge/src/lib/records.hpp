#pragma once
// The bridge's plain records, defined here in full: the values of an attribute as a copy
// (TupleVec) or a view (TupleView), the host side's CookResult, and BridgeException.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "bridge/src/lib/codes.hpp"
#include "common/src/debug.hpp"

namespace bridge {

// The values of one attribute: element after element, the components of each in order, so that
// component c of element e is vec[e * tuple_size + c]. tuple_size is 0 for an element type the
// bridge does not export.
template <class T>
struct TupleVec {
  std::vector<T> vec;
  std::uint64_t tuple_size = 0;
  bool operator==(const TupleVec&) const = default;
};
using TupleVecI8 = TupleVec<std::int8_t>;
using TupleVecI32 = TupleVec<std::int32_t>;
using TupleVecI64 = TupleVec<std::int64_t>;
using TupleVecF32 = TupleVec<float>;
using TupleVecF64 = TupleVec<double>;

// The values of one attribute laid out as a TupleVec's, in the mesh's own storage: valid while
// the mesh is unchanged.
template <class T>
struct TupleView {
  std::span<const T> vec;
  std::uint64_t tuple_size = 0;
};

// The five value types the bridge carries.
template <class T>
concept BridgeValue = std::is_same_v<T, std::int8_t> || std::is_same_v<T, std::int32_t> ||
                      std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double>;

// "TupleVecI8 { vec: [1, -2], tuple_size: 1 }"
template <BridgeValue T>
void debug_fmt(common::DebugOut& o, const TupleVec<T>& v) {
  constexpr std::string_view kName = std::is_same_v<T, std::int8_t>    ? "TupleVecI8"
                                     : std::is_same_v<T, std::int32_t> ? "TupleVecI32"
                                     : std::is_same_v<T, std::int64_t> ? "TupleVecI64"
                                     : std::is_same_v<T, float>        ? "TupleVecF32"
                                                                       : "TupleVecF64";
  o.record(kName).field("vec", v.vec).field("tuple_size", v.tuple_size).finish();
}

// Declared for the host side; no operation makes or takes one.
struct CookResult {
  std::string message;
  CookResultTag tag = CookResultTag::SUCCESS;
  bool operator==(const CookResult&) const = default;
  SKELDA_DEBUG_RECORD(CookResult, message, tag)
};

// The one exception of the bridge: a failure handed to the host side, by its message.
class BridgeException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace bridge
