/*
 * Keeps an attribute's numbers in one of eight paged arrays, picked from its storage at
 * construction and held in a variant. Reads and writes check their range, visit the variant once
 * to find the element type, and convert between it and the caller's type. Writes and default
 * values pass through storeValue, which gives bool storage its own rule; reads need just
 * GAconvertValue. The page queries at the end look at the same arrays without changing them.
 */
#include <GA/GA_ATINumeric.h>

#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

#include <GA/GA_AIFTuple.h>
#include "host/standin/pages.h"

#include "../internal/UT_HostState.h"
#include "GA_Convert.h"
#include "GA_PageArray.h"

namespace {

// Calls f with a std::type_identity of the element type that holds `storage`.
template <typename F>
decltype(auto) withElementType(GA_Storage storage, F&& f) {
  switch (storage) {
    // Bools share the uint8 array, so the array's type alone cannot tell the two apart; storage_
    // has to be consulted when writing.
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

// Converts a value for storing. Bool storage keeps 0 or 1 by testing for non-zero: 0.5 becomes 1,
// where plain uint8 storage would truncate it to 0. For other storages, floating values clamp to
// an integer range while integers wrap: 300.0f goes into uint8 as 255, the int32 300 as 44.
template <typename To, typename From>
To storeValue(GA_Storage storage, From value) {
  if (storage == GA_STORE_BOOL) return static_cast<To>(GAconvertToBool(value));
  return GAconvertValue<To>(value);
}

// One accessor serves all numeric attributes, since its methods take the attribute as an argument.
const GA_AIFTuple theTuple;

}  // namespace

struct GA_ATINumeric::Store {
  std::variant<GA_PageArray<uint8>, GA_PageArray<int8>, GA_PageArray<int16>, GA_PageArray<int32>,
               GA_PageArray<int64>, GA_PageArray<fpreal16>, GA_PageArray<fpreal32>, GA_PageArray<fpreal64>>
      pages;
};

GA_ATINumeric::GA_ATINumeric(GA_Detail& detail, GA_AttributeOwner owner, GA_AttributeScope scope,
                             const UT_StringHolder& name, GA_Storage storage, int tuple_size,
                             const GA_Defaults& defaults)
    : GA_Attribute(detail, owner, scope, name, tuple_size), storage_(storage), defaults_(defaults) {
  store_ = withElementType(storage_, [&](auto type) {
    using V = typename decltype(type)::type;
    // The alternative is named by type and stays the same for the attribute's life, in step with
    // storage_, which is set in the initializer list before this runs.
    return std::unique_ptr<Store>(
        new Store{decltype(Store::pages)(std::in_place_type<GA_PageArray<V>>, tuple_size, getName().c_str())});
  });
}

GA_ATINumeric::~GA_ATINumeric() = default;

const GA_AttributeType& GA_ATINumeric::theAttributeType() {
  static const GA_AttributeType type("numeric");
  return type;
}

const GA_AIFTuple* GA_ATINumeric::getAIFTuple() const { return &theTuple; }

// Extends the arrays from slots_ to the new count and fills the new elements with the defaults,
// one value per component.
void GA_ATINumeric::resizeSlots(GA_Size slots) {
  std::visit(
      [&]<typename V>(GA_PageArray<V>& pages) {
        std::vector<V> fill(static_cast<std::size_t>(getTupleSize()));
        for (int c = 0; c < getTupleSize(); ++c) {
          // Integer defaults are read as int64 and not through fpreal64, which would round values
          // beyond 2^53, such as 9007199254740993.
          fill[static_cast<std::size_t>(c)] = defaults_.isInteger() ? storeValue<V>(storage_, defaults_.getI(c))
                                                                    : storeValue<V>(storage_, defaults_.getF(c));
        }
        pages.grow(slots_, slots, fill);
      },
      store_->pages);
  // Updated last: grow needs the old count, and the range checks must not admit new offsets before
  // the pages hold them.
  slots_ = slots;
}

template <typename T>
T GA_ATINumeric::getValue(GA_Offset offset, int component) const {
  checkElement(offset, component);
  return std::visit(
      [&]<typename V>(const GA_PageArray<V>& pages) { return GAconvertValue<T>(pages.get(offset, component)); },
      store_->pages);
}

template <typename T>
void GA_ATINumeric::setValue(GA_Offset offset, int component, T value) {
  checkElement(offset, component);
  std::visit(
      [&]<typename V>(GA_PageArray<V>& pages) { pages.set(offset, component, storeValue<V>(storage_, value)); },
      store_->pages);
}

template <typename T>
void GA_ATINumeric::getBlock(GA_Offset start, GA_Size n, T* values, int stride, int component) const {
  const UT_HostCall call;
  // The whole block is checked before the visit, so a rejected block fills none of the caller's
  // values.
  checkBlock(start, n, component);
  std::visit(
      [&]<typename V>(const GA_PageArray<V>& pages) {
        // The variant is visited once per block and not once per element; the lambda then converts
        // each value from the stored type to T.
        pages.getBlock(start, n, values, stride, component, [](V v) { return GAconvertValue<T>(v); });
      },
      store_->pages);
}

template <typename T>
void GA_ATINumeric::setBlock(GA_Offset start, GA_Size n, const T* values, int stride, int component) {
  const UT_HostCall call;
  checkBlock(start, n, component);
  const GA_Storage storage = storage_;
  std::visit(
      [&]<typename V>(GA_PageArray<V>& pages) {
        // Goes through storeValue like setValue, so a block written to bool storage also ends up
        // as 0 and 1.
        pages.setBlock(start, n, values, stride, component, [storage](T v) { return storeValue<V>(storage, v); });
      },
      store_->pages);
}

// The template bodies live in this source file, so callers elsewhere can link only against the
// types instantiated here. A new value type needs a line in this list.
#define GA_ATINUMERIC_INSTANTIATE(T)                                                         \
  template T GA_ATINumeric::getValue<T>(GA_Offset, int) const;                               \
  template void GA_ATINumeric::setValue<T>(GA_Offset, int, T);                               \
  template void GA_ATINumeric::getBlock<T>(GA_Offset, GA_Size, T*, int, int) const;          \
  template void GA_ATINumeric::setBlock<T>(GA_Offset, GA_Size, const T*, int, int);
GA_ATINUMERIC_INSTANTIATE(uint8)
GA_ATINUMERIC_INSTANTIATE(int8)
GA_ATINUMERIC_INSTANTIATE(int16)
GA_ATINUMERIC_INSTANTIATE(int32)
GA_ATINUMERIC_INSTANTIATE(int64)
GA_ATINUMERIC_INSTANTIATE(fpreal16)
GA_ATINUMERIC_INSTANTIATE(fpreal32)
GA_ATINUMERIC_INSTANTIATE(fpreal64)
#undef GA_ATINUMERIC_INSTANTIATE

class SI_PageAccess {
 public:
  static GA_Size pages(const GA_ATINumeric& attrib) {
    return std::visit([](const auto& pages) { return pages.pages(); }, attrib.store_->pages);
  }
  static bool isConstant(const GA_ATINumeric& attrib, GA_Size page) {
    return std::visit([&](const auto& pages) { return pages.isConstant(page); }, attrib.store_->pages);
  }
};

GA_Size standin::pageCount(const GA_Attribute& attrib) {
  const GA_ATINumeric* numeric = GA_ATINumeric::cast(&attrib);
  return numeric ? SI_PageAccess::pages(*numeric) : 0;
}

bool standin::isPageConstant(const GA_Attribute& attrib, GA_Size page) {
  const GA_ATINumeric* numeric = GA_ATINumeric::cast(&attrib);
  // The null test comes first because the page count is read through the pointer. Unlike
  // pageCount, which answers 0 for a non-numeric attribute, this throws, as there is no page to
  // describe.
  if (!numeric || page < 0 || page >= SI_PageAccess::pages(*numeric)) {
    throw std::out_of_range("standin::isPageConstant: no such page of a numeric attribute");
  }
  return SI_PageAccess::isConstant(*numeric, page);
}
