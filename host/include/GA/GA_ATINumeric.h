#pragma once
// GA_ATINumeric: a numeric attribute of storage GA_STORE_BOOL to GA_STORE_REAL64, in pages (see
// GA_Attribute.h).
//
// Reads and writes in another type than the storage's convert each component: an integer to
// a narrower integer keeps its low bits (two's complement); a float to an integer drops the
// fraction and saturates at the integer's limits, NaN giving 0; anything to a float rounds to
// nearest, values beyond its range becoming the infinity of their sign (to GA_STORE_REAL16
// through a 32-bit float); anything to GA_STORE_BOOL stores 1 for non-zero (NaN included) and 0
// for zero.
//
// T in the templates below is one of uint8, int8, int16, int32, int64, fpreal16, fpreal32 and
// fpreal64.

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

  // One component, converted as described above.
  template <typename T>
  T getValue(GA_Offset offset, int component) const;
  template <typename T>
  void setValue(GA_Offset offset, int component, T value);

  // Component `component` of the elements at offsets [start, start + n), to or from
  // values[i * stride].
  template <typename T>
  void getBlock(GA_Offset start, GA_Size n, T* values, int stride, int component) const;
  template <typename T>
  void setBlock(GA_Offset start, GA_Size n, const T* values, int stride, int component);

 private:
  friend class GA_Detail;
  friend class SI_PageAccess;
  GA_ATINumeric(GA_Detail& detail, GA_AttributeOwner owner, GA_AttributeScope scope,
                const UT_StringHolder& name, GA_Storage storage, int tuple_size, const GA_Defaults& defaults);

  void resizeSlots(GA_Size slots) override;

  struct Store;

  GA_Storage storage_;
  GA_Defaults defaults_;
  std::unique_ptr<Store> store_;
};
