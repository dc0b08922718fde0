#include <GA/GA_ATINumeric.h>

#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

#include <GA/GA_AIFTuple.h>

#include "../UT/UT_BigArray.h"
#include "GA_Convert.h"

namespace {

// Calls f with a std::type_identity of the element type that holds `storage`.
template <typename F>
decltype(auto) withElementType(GA_Storage storage, F&& f) {
  switch (storage) {
    case GA_STORE_BOOL:
    case GA_STORE_UINT8: return f(std::type_identity<uint8>{});
    case GA_STORE_INT8: return f(std::type_identity<int8>{});
    case GA_STORE_INT16: return f(std::type_identity<int16>{});
    case GA_STORE_INT32: return f(std::type_identity<int32>{});
    case GA_STORE_INT64: return f(std::type_identity<int64>{});
    case GA_STORE_REAL16: return f(std::type_identity<fpreal16>{});
    case GA_STORE_REAL32: return f(std::type_identity<fpreal32>{});
    case GA_STORE_REAL64: return f(std::type_identity<fpreal64>{});
    default: throw std::invalid_argument("GA_ATINumeric: storage is not numeric");
  }
}

template <typename To, typename From>
To storeValue(GA_Storage storage, From value) {
  if (storage == GA_STORE_BOOL) return static_cast<To>(GAconvertToBool(value));
  return GAconvertValue<To>(value);
}

const GA_AIFTuple theTuple;

}  // namespace

struct GA_ATINumeric::Store {
  std::variant<UT_BigVector<uint8>, UT_BigVector<int8>, UT_BigVector<int16>, UT_BigVector<int32>,
               UT_BigVector<int64>, UT_BigVector<fpreal16>, UT_BigVector<fpreal32>, UT_BigVector<fpreal64>>
      values;
};

GA_ATINumeric::GA_ATINumeric(GA_Detail& detail, GA_AttributeOwner owner, GA_AttributeScope scope,
                             const UT_StringHolder& name, GA_Storage storage, int tuple_size,
                             const GA_Defaults& defaults)
    : GA_Attribute(detail, owner, scope, name, tuple_size),
      storage_(storage),
      defaults_(defaults),
      store_(std::make_unique<Store>()) {
  withElementType(storage_, [&](auto type) {
    using V = typename decltype(type)::type;
    store_->values.emplace<UT_BigVector<V>>();
  });
}

GA_ATINumeric::~GA_ATINumeric() = default;

const GA_AttributeType& GA_ATINumeric::theAttributeType() {
  static const GA_AttributeType type("numeric");
  return type;
}

const GA_AIFTuple* GA_ATINumeric::getAIFTuple() const { return &theTuple; }

void GA_ATINumeric::resizeSlots(GA_Size slots) {
  std::visit(
      [&](auto& values) {
        using V = typename std::decay_t<decltype(values)>::value_type;
        const int tuple = getTupleSize();
        GA_Size count = 0;
        if (__builtin_mul_overflow(slots, static_cast<GA_Size>(tuple), &count)) {
          throw std::length_error("GA_ATINumeric: too many values");
        }
        if (static_cast<std::size_t>(count) > values.size()) {
          std::vector<V> fill(static_cast<std::size_t>(tuple));
          for (int c = 0; c < tuple; ++c) {
            fill[static_cast<std::size_t>(c)] = defaults_.isInteger() ? storeValue<V>(storage_, defaults_.getI(c))
                                                                      : storeValue<V>(storage_, defaults_.getF(c));
          }
          UTresizeBig(values, static_cast<std::size_t>(count), fill.data(), fill.size());
        }
        data_ = values.data();
      },
      store_->values);
  slots_ = slots;
}

template <typename T>
T GA_ATINumeric::getConverted(GA_Size at) const {
  return withElementType(storage_, [&](auto type) {
    using V = typename decltype(type)::type;
    return GAconvertValue<T>(static_cast<const V*>(data_)[at]);
  });
}

template <typename T>
void GA_ATINumeric::setConverted(GA_Size at, T value) {
  withElementType(storage_, [&](auto type) {
    using V = typename decltype(type)::type;
    static_cast<V*>(data_)[at] = storeValue<V>(storage_, value);
  });
}

#define GA_ATINUMERIC_INSTANTIATE(T)                         \
  template T GA_ATINumeric::getConverted<T>(GA_Size) const; \
  template void GA_ATINumeric::setConverted<T>(GA_Size, T);
GA_ATINUMERIC_INSTANTIATE(uint8)
GA_ATINUMERIC_INSTANTIATE(int8)
GA_ATINUMERIC_INSTANTIATE(int16)
GA_ATINUMERIC_INSTANTIATE(int32)
GA_ATINUMERIC_INSTANTIATE(int64)
GA_ATINUMERIC_INSTANTIATE(fpreal16)
GA_ATINUMERIC_INSTANTIATE(fpreal32)
GA_ATINUMERIC_INSTANTIATE(fpreal64)
#undef GA_ATINUMERIC_INSTANTIATE
