#pragma once
// GA_ROHandleT and GA_RWHandleT: typed access to the values of a numeric attribute. A handle
// binds to a numeric attribute and is unbound (isValid() false) for anything else. Values are
// converted as GA_ATINumeric describes when the storage does not hold T. Using an unbound handle throws std::logic_error; a bad
// offset, index or component throws std::out_of_range.
//
// T is one of uint8, int8, int16, int32, int64, fpreal16, fpreal32, fpreal64.

#include <stdexcept>

#include <GA/GA_ATINumeric.h>
#include <GA/GA_IndexMap.h>

template <typename T>
class GA_ROHandleT {
 public:
  GA_ROHandleT() = default;
  GA_ROHandleT(const GA_Attribute* attrib) { bind(attrib); }

  void bind(const GA_Attribute* attrib) { attrib_ = const_cast<GA_ATINumeric*>(GA_ATINumeric::cast(attrib)); }
  void clear() { attrib_ = nullptr; }
  bool isValid() const { return attrib_ != nullptr; }
  bool isInvalid() const { return attrib_ == nullptr; }
  const GA_ATINumeric* getAttribute() const { return attrib_; }
  int getTupleSize() const { return attribute().getTupleSize(); }

  T get(GA_Offset offset, int component = 0) const { return attribute().template getValue<T>(offset, component); }
  // Component `component` of the elements at offsets [start, start + n) into values[i * stride].
  void getBlock(GA_Offset start, GA_Size n, T* values, int stride = 1, int component = 0) const {
    attribute().getBlock(start, n, values, stride, component);
  }

 protected:
  GA_ATINumeric& attribute() const {
    if (!attrib_) throw std::logic_error("GA_ROHandleT: the handle is not bound to a numeric attribute");
    return *attrib_;
  }

  GA_ATINumeric* attrib_ = nullptr;
};

template <typename T>
class GA_RWHandleT : public GA_ROHandleT<T> {
 public:
  GA_RWHandleT() = default;
  GA_RWHandleT(GA_Attribute* attrib) { bind(attrib); }

  void bind(GA_Attribute* attrib) { GA_ROHandleT<T>::bind(attrib); }
  GA_ATINumeric* getAttribute() const { return this->attrib_; }

  void set(GA_Offset offset, T value) { this->attribute().template setValue<T>(offset, 0, value); }
  void set(GA_Offset offset, int component, T value) {
    this->attribute().template setValue<T>(offset, component, value);
  }
  // Component `component` of the elements at offsets [start, start + n) from values[i * stride].
  void setBlock(GA_Offset start, GA_Size n, const T* values, int stride = 1, int component = 0) {
    this->attribute().setBlock(start, n, values, stride, component);
  }
  // The same for the elements of indices [start, start + n), in index order.
  void setBlockFromIndices(GA_Index start, GA_Size n, const T* values, int stride = 1, int component = 0);
};

template <typename T>
void GA_RWHandleT<T>::setBlockFromIndices(GA_Index start, GA_Size n, const T* values, int stride,
                                          int component) {
  GA_ATINumeric& attrib = this->attribute();
  const GA_IndexMap& map = attrib.getIndexMap();
  if (start < 0 || n < 0 || start > map.indexSize() - n) {
    throw std::out_of_range("GA_RWHandleT::setBlockFromIndices: indices outside the class");
  }
  if (map.isTrivialMap()) return attrib.setBlock(start, n, values, stride, component);
  for (GA_Size i = 0; i < n; ++i) attrib.setValue(map.offsetFromIndex(start + i), component, values[i * stride]);
}
