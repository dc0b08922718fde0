#pragma once
// GA_ROPageHandleV3: a read-only view of a 32-bit float attribute of at least three components
// (such as the positions) as float triples, one page of offsets at a time. Unbound
// (isValid() false) for any other attribute. setPage() picks the page of an offset; value()
// then reads the first three components of an offset of that page and throws
// std::out_of_range for any other offset.

#include <stdexcept>

#include <UT/UT_Vector3.h>
#include <GA/GA_ATINumeric.h>

class GA_ROPageHandleV3 {
 public:
  GA_ROPageHandleV3() = default;
  explicit GA_ROPageHandleV3(const GA_Attribute* attrib) { bind(attrib); }

  void bind(const GA_Attribute* attrib) {
    const GA_ATINumeric* numeric = GA_ATINumeric::cast(attrib);
    attrib_ = numeric && numeric->getStorage() == GA_STORE_REAL32 && numeric->getTupleSize() >= 3 ? numeric
                                                                                                : nullptr;
    page_ = nullptr;
  }
  bool isValid() const { return attrib_ != nullptr; }

  void setPage(GA_Offset offset) {
    if (!attrib_) throw std::logic_error("GA_ROPageHandleV3: the handle is not bound");
    if (offset < 0 || offset >= attrib_->getElementSlots()) {
      throw std::out_of_range("GA_ROPageHandleV3::setPage: offset outside the attribute");
    }
    page_base_ = offset & ~(GA_PAGE_SIZE - 1);
    page_end_ = page_base_ + GA_PAGE_SIZE < attrib_->getElementSlots() ? page_base_ + GA_PAGE_SIZE
                                                                       : attrib_->getElementSlots();
    tuple_ = attrib_->getTupleSize();
    page_ = static_cast<const fpreal32*>(attrib_->rawData()) + page_base_ * tuple_;
  }

  UT_Vector3F value(GA_Offset offset) const {
    if (!page_ || offset < page_base_ || offset >= page_end_) {
      throw std::out_of_range("GA_ROPageHandleV3::value: offset outside the current page");
    }
    const fpreal32* v = page_ + (offset - page_base_) * tuple_;
    return UT_Vector3F(v[0], v[1], v[2]);
  }

 private:
  const GA_ATINumeric* attrib_ = nullptr;
  const fpreal32* page_ = nullptr;
  GA_Offset page_base_ = 0;
  GA_Offset page_end_ = 0;
  int tuple_ = 0;
};
