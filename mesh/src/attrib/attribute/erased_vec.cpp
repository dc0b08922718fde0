#include "mesh/src/attrib/attribute/erased_vec.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace polvane {

namespace detail {

void fill_clones(std::byte* out, const std::byte* one, std::size_t elem_size, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) std::memcpy(out + i * elem_size, one, elem_size);
}

void rotate_bytes_right(std::byte* data, std::size_t size, std::size_t k) {
  if (k == 0 || k == size) return;
  std::rotate(data, data + (size - k), data + size);
}

}  // namespace detail

ErasedVec::ErasedVec(const ErasedVec& other)
    : type_(other.type_), elem_size_(other.elem_size_), align_(other.align_), model_(other.model().clone()) {}

ErasedVec& ErasedVec::operator=(const ErasedVec& other) {
  if (this != &other) *this = ErasedVec(other);
  return *this;
}

const detail::VecModel& ErasedVec::model() const {
  if (!model_) throw common::InternalError("ErasedVec used after move");
  return *model_;
}

detail::VecModel& ErasedVec::model() {
  if (!model_) throw common::InternalError("ErasedVec used after move");
  return *model_;
}

void ErasedVec::throw_type_mismatch(ElemType wanted) const {
  throw common::InternalError(fmt::format("ErasedVec of {} accessed as {}", common::debug_string(type_),
                                          common::debug_string(wanted)));
}

void ErasedVec::append(ErasedVec&& other) {
  if (other.type_ != type_) other.throw_type_mismatch(type_);
  model().append(other.model());
}

void ErasedVec::append_clones(const ErasedValue& value, std::size_t n) {
  if (value.elem_type() != type_) value.one_.throw_type_mismatch(type_);
  model().append_clones(value.one_.model(), n);
}

void ErasedVec::rotate_right(std::size_t k) {
  if (k > size()) {
    throw common::InternalError(fmt::format("rotation by {} exceeds the vector length {}", k, size()));
  }
  model().rotate_right(k);
}

void debug_fmt(common::DebugOut& o, const ErasedVec& v) {
  const auto& m = v.model();
  o.raw("[");
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (i != 0) o.raw(", ");
    m.debug_item(o, i);
  }
  o.raw("]");
}

void debug_fmt(common::DebugOut& o, const ErasedValue& v) { v.one_.model().debug_item(o, 0); }

}  // namespace polvane
