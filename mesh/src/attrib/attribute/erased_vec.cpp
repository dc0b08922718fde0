/*
 * Implements a type-erased vector in two layers: a handle that records the element type and checks
 * it, and a byte-level model that moves numeric elements with memcpy. A call on the handle first
 * compares types or ranges, then forwards to the model, which relies on those checks when it casts
 * its argument without testing it. Storage made here starts unset, so whoever asks for it must
 * write every element before reading. Copies duplicate the model, while a moved-from handle has
 * none and throws on use.
 */
#include "mesh/src/attrib/attribute/erased_vec.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace polvane {

namespace detail {

namespace {

// The widest value type's objects fit the alignment of new storage.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= alignof(std::uint64_t) &&
              __STDCPP_DEFAULT_NEW_ALIGNMENT__ >= alignof(double));

class OwnStorage final : public PlainStorage {
 public:
  // The bytes are left uninitialized; callers copy or write elements in before anything reads
  // them.
  explicit OwnStorage(std::size_t bytes) : bytes_(std::make_unique_for_overwrite<std::byte[]>(bytes)) {}
  std::byte* data() { return bytes_.get(); }

 private:
  std::unique_ptr<std::byte[]> bytes_;
};

// A value size of zero marks shared strings, which have no byte representation here. For a numeric
// type the result is, for example, 4 * 3 = 12 bytes for three 4-byte values.
std::size_t elem_size_of(ElemType type) {
  const std::size_t size = value_size(type.value_type());
  if (size == 0) throw common::InternalError("a plain vector of shared strings");
  return size * type.component_count();
}

// The values of element `at` of `type`: a single value, a list of values, or three lists of
// three (a tensor).
template <class V>
void debug_element(common::DebugOut& o, ElemType type, const std::byte* at) {
  const auto value = [&](std::size_t k) {
    V v;
    // Copying into a local V avoids reading a V object through a byte pointer.
    std::memcpy(&v, at + k * sizeof(V), sizeof(V));
    o.value(v);
  };
  const auto list = [&](std::size_t first, std::size_t n) {
    o.raw("[");
    for (std::size_t k = 0; k < n; ++k) {
      if (k != 0) o.raw(", ");
      value(first + k);
    }
    o.raw("]");
  };
  if (type.is_tensor()) {
    o.raw("[");
    for (std::size_t row = 0; row < 3; ++row) {
      if (row != 0) o.raw(", ");
      // Tensor values lie flat in memory, so row 2 prints values 6, 7 and 8.
      list(3 * row, 3);
    }
    o.raw("]");
  } else if (type.component_count() == 1) {
    value(0);
  } else {
    list(0, type.component_count());
  }
}

void fill_clones(std::byte* out, const std::byte* one, std::size_t elem_size, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) std::memcpy(out + i * elem_size, one, elem_size);
}

// Both arguments count bytes and must be multiples of the element size, or elements would be
// split. With 4-byte elements, size 20 and k 8, the rotation starts at byte 12, so the last two of
// five elements come first. The early return also covers an empty vector, whose data pointer may
// be null.
void rotate_bytes_right(std::byte* data, std::size_t size, std::size_t k) {
  if (k == 0 || k == size) return;
  std::rotate(data, data + (size - k), data + size);
}

}  // namespace

// The size is set only after reserve, because reserve copies size_ existing elements and doubles
// from it. With size_ still zero, the room is exactly n, and n = 0 allocates nothing and leaves
// data_ null.
PlainVec::PlainVec(ElemType type, std::size_t n) : type_(type), elem_size_(elem_size_of(type)) { reserve(n); size_ = n; }

// `data` must point into storage that `owner` keeps alive, since data_ itself owns nothing.
PlainVec::PlainVec(ElemType type, void* data, std::size_t size, std::size_t capacity,
                   std::unique_ptr<PlainStorage> owner)
    : type_(type), elem_size_(elem_size_of(type)), size_(size), capacity_(capacity),
      data_(static_cast<std::byte*>(data)), owner_(std::move(owner)) {}

// The copy has room for the length only; spare capacity is not carried over.
std::unique_ptr<VecModel> PlainVec::clone() const {
  auto copy = std::make_unique<PlainVec>(type_, size_);
  if (size_ != 0) std::memcpy(copy->data_, data_, size_ * elem_size_);
  return copy;
}

// New room grows as a std::vector's does: to the length needed, and at least twice the length.
void PlainVec::reserve(std::size_t n) {
  if (n <= capacity_) return;
  // Dividing first bounds the element count so that room * elem_size_ below cannot overflow.
  const std::size_t most = std::size_t{std::numeric_limits<std::ptrdiff_t>::max()} / elem_size_;
  if (n > most) throw std::length_error("attribute storage too large");
  // With 4 elements held and room for 4, asking for 5 gives max(5, 8) = 8, while asking for 20
  // gives 20.
  const std::size_t room = std::max(n, std::min(most, 2 * size_));
  auto storage = std::make_unique<OwnStorage>(room * elem_size_);
  common::prepare_large_storage(storage->data(), room * elem_size_);
  if (size_ != 0) std::memcpy(storage->data(), data_, size_ * elem_size_);
  // Elements are copied before owner_ is replaced, since that assignment frees the old storage. An
  // allocation failure happens before any member changes, leaving the vector as it was.
  data_ = storage->data();
  capacity_ = room;
  owner_ = std::move(storage);
}

void PlainVec::append(VecModel& other) {
  auto& from = static_cast<PlainVec&>(other);
  // An empty vector trades storage with `other` instead of copying, so its own reserved room goes
  // to `other`. The element type need not be swapped because both sides share it.
  if (size_ == 0) {
    std::swap(size_, from.size_);
    std::swap(capacity_, from.capacity_);
    std::swap(data_, from.data_);
    std::swap(owner_, from.owner_);
  } else if (from.size_ != 0) {
    reserve(size_ + from.size_);
    std::memcpy(data_ + size_ * elem_size_, from.data_, from.size_ * elem_size_);
    size_ += from.size_;
  }
  // Only the length is reset; `other` keeps whatever storage it now holds and can be filled again.
  from.size_ = 0;
}

void PlainVec::append_clones(const VecModel& one, std::size_t n) {
  if (n == 0) return;
  reserve(size_ + n);
  fill_clones(data_ + size_ * elem_size_, static_cast<const PlainVec&>(one).data_, elem_size_, n);
  size_ += n;
}

// Element counts become byte counts here. The caller must ensure k is at most the length.
void PlainVec::rotate_right(std::size_t k) { rotate_bytes_right(data_, size_ * elem_size_, k * elem_size_); }

void PlainVec::debug_item(common::DebugOut& o, std::size_t i) const {
  visit_numeric(type_.value_type(), [&]<class V>(std::type_identity<V>) {
    debug_element<V>(o, type_, data_ + i * elem_size_);
  });
}

}  // namespace detail

ErasedVec::ErasedVec(ElemType type, std::size_t elem_size, std::size_t align, std::unique_ptr<detail::VecModel> model)
    : type_(type), elem_size_(elem_size), align_(align), model_(std::move(model)) {}

ErasedVec ErasedVec::unset(ElemType type, std::size_t n) {
  auto model = std::make_unique<detail::PlainVec>(type, n);
  // For a numeric type, the alignment equals the size of one value, matching what model_of asserts
  // for typed vectors.
  return ErasedVec(type, detail::elem_size_of(type), value_size(type.value_type()), std::move(model));
}

ErasedVec::ErasedVec(const ErasedVec& other)
    : type_(other.type_), elem_size_(other.elem_size_), align_(other.align_), model_(other.model().clone()) {}

ErasedVec& ErasedVec::operator=(const ErasedVec& other) {
  // The copy is completed before the move assignment, so a failed clone leaves this vector
  // untouched.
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

std::span<std::byte> ErasedVec::bytes_mut() {
  // Shared strings are live objects with reference counts, so overwriting their bytes would
  // corrupt them.
  if (value_size(type_.value_type()) == 0) {
    throw common::InternalError(fmt::format("ErasedVec of {} written as bytes", common::debug_string(type_)));
  }
  return {static_cast<std::byte*>(model().data()), size() * elem_size_};
}

void ErasedVec::throw_type_mismatch(ElemType wanted) const {
  throw common::InternalError(fmt::format("ErasedVec of {} accessed as {}", common::debug_string(type_),
                                          common::debug_string(wanted)));
}

void ErasedVec::append(ErasedVec&& other) {
  // This check makes the model's unchecked downcast valid. The error is raised on `other`, so the
  // message names its type as the actual one and this vector's type as the wanted one.
  if (other.type_ != type_) other.throw_type_mismatch(type_);
  model().append(other.model());
}

void ErasedVec::append_clones(const ErasedValue& value, std::size_t n) {
  if (value.elem_type() != type_) value.one_.throw_type_mismatch(type_);
  model().append_clones(value.one_.model(), n);
}

void ErasedVec::rotate_right(std::size_t k) {
  // A larger k would put the rotation point before the first element; k equal to the length is
  // allowed and changes nothing.
  if (k > size()) {
    throw common::InternalError(fmt::format("rotation by {} exceeds the vector length {}", k, size()));
  }
  model().rotate_right(k);
}

ErasedValue ErasedValue::zero(ElemType type) {
  // For a shared-string type this throws before any byte is written.
  ErasedVec one = ErasedVec::unset(type, 1);
  const auto bytes = one.bytes_mut();
  std::memset(bytes.data(), 0, bytes.size());
  return ErasedValue(std::move(one));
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
