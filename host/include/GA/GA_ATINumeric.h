#pragma once
// GA_ATINumeric: a numeric attribute of storage GA_STORE_BOOL to GA_STORE_REAL64. Values are
// kept in one contiguous array, element after element, the components of an element adjacent.
//
// Reads and writes in another type than the storage's convert each component: an integer to
// a narrower integer keeps its low bits (two's complement); a float to an integer drops the
// fraction and saturates at the integer's limits, NaN giving 0; anything to a float rounds to
// nearest (beyond the range: an infinity; to GA_STORE_REAL16 through a 32-bit float);
// anything to GA_STORE_BOOL stores 1 for non-zero (NaN included) and 0 for zero.

#include <memory>

#include <GA/GA_Attribute.h>
#include <GA/GA_Defaults.h>

class GA_ATINumeric : public GA_Attribute {
 public:
  ~GA_ATINumeric() override;

  static const GA_AttributeType& theAttributeType();
  // The attribute as a numeric one, or null.
  static const GA_ATINumeric* cast(const GA_Attribute* attrib) {
    return attrib && &attrib->getType() == &theAttributeType() ? static_cast<const GA_ATINumeric*>(attrib)
                                                               : nullptr;
  }
  static GA_ATINumeric* cast(GA_Attribute* attrib) {
    return const_cast<GA_ATINumeric*>(cast(static_cast<const GA_Attribute*>(attrib)));
  }

  const GA_AttributeType& getType() const override { return theAttributeType(); }
  const GA_AIFTuple* getAIFTuple() const override;

  GA_Storage getStorage() const { return storage_; }
  const GA_Defaults& getDefaults() const { return defaults_; }

  // The values: getElementSlots() * getTupleSize() of the storage's type (uint8 for
  // GA_STORE_BOOL). Valid until the attribute's class grows.
  const void* rawData() const { return data_; }
  void* rawData() { return data_; }

  // One component, converted as described above. T is one of uint8, int8, int16, int32, int64,
  // fpreal16, fpreal32, fpreal64.
  template <typename T>
  T getValue(GA_Offset offset, int component) const {
    checkElement(offset, component);
    const GA_Size at = offset * getTupleSize() + component;
    if (storage_ == GA_StorageOf<T>::value) return static_cast<const T*>(data_)[at];
    return getConverted<T>(at);
  }
  template <typename T>
  void setValue(GA_Offset offset, int component, T value) {
    checkElement(offset, component);
    const GA_Size at = offset * getTupleSize() + component;
    if (storage_ == GA_StorageOf<T>::value) {
      static_cast<T*>(data_)[at] = value;
    } else {
      setConverted<T>(at, value);
    }
  }

  // Component `component` of the elements at offsets [start, start + n), to or from
  // values[i * stride].
  template <typename T>
  void getBlock(GA_Offset start, GA_Size n, T* values, int stride, int component) const {
    checkBlock(start, n, component);
    const int tuple = getTupleSize();
    if (storage_ == GA_StorageOf<T>::value) {
      const T* from = static_cast<const T*>(data_) + start * tuple + component;
      for (GA_Size i = 0; i < n; ++i) values[i * stride] = from[i * tuple];
    } else {
      for (GA_Size i = 0; i < n; ++i) values[i * stride] = getConverted<T>((start + i) * tuple + component);
    }
  }
  template <typename T>
  void setBlock(GA_Offset start, GA_Size n, const T* values, int stride, int component) {
    checkBlock(start, n, component);
    const int tuple = getTupleSize();
    if (storage_ == GA_StorageOf<T>::value) {
      T* to = static_cast<T*>(data_) + start * tuple + component;
      for (GA_Size i = 0; i < n; ++i) to[i * tuple] = values[i * stride];
    } else {
      for (GA_Size i = 0; i < n; ++i) setConverted<T>((start + i) * tuple + component, values[i * stride]);
    }
  }

 private:
  friend class GA_Detail;
  GA_ATINumeric(GA_Detail& detail, GA_AttributeOwner owner, GA_AttributeScope scope,
                const UT_StringHolder& name, GA_Storage storage, int tuple_size, const GA_Defaults& defaults);

  void resizeSlots(GA_Size slots) override;
  template <typename T>
  T getConverted(GA_Size at) const;
  template <typename T>
  void setConverted(GA_Size at, T value);

  struct Store;

  GA_Storage storage_;
  GA_Defaults defaults_;
  std::unique_ptr<Store> store_;
  void* data_ = nullptr;
};
