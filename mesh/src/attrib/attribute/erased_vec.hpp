#pragma once
// ErasedVec and ErasedValue: a vector and a single value of any element type, recording the
// element type's identity. The element type's operations (release, clone, debug print) are
// those of the C++ type, reached through one table of virtual functions per element type;
// typed access checks the identity first.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/internal_error.hpp"
#include "common/src/large_storage.hpp"
#include "mesh/src/attrib/attribute/elem_type.hpp"

namespace polvane {

class ErasedValue;

namespace detail {

class VecModel {
 public:
  virtual ~VecModel() = default;
  virtual std::unique_ptr<VecModel> clone() const = 0;
  virtual std::size_t size() const = 0;
  virtual std::size_t capacity() const = 0;
  virtual const void* data() const = 0;
  // Moves every element of `other` (same element type) to the end; `other` is left empty.
  virtual void append(VecModel& other) = 0;
  // Appends n clones of element 0 of `one` (same element type).
  virtual void append_clones(const VecModel& one, std::size_t n) = 0;
  virtual void rotate_right(std::size_t k) = 0;
  virtual void debug_item(common::DebugOut& o, std::size_t i) const = 0;
};

// Byte-wise forms of the element operations, for element types whose objects are plain bytes
// (every numeric one): each such type then adds only its vector's own code. Sizes in bytes.
void fill_clones(std::byte* out, const std::byte* one, std::size_t elem_size, std::size_t n);
void rotate_bytes_right(std::byte* data, std::size_t size, std::size_t k);

template <Element T>
class VecOf final : public VecModel {
  static constexpr bool kPlainBytes = std::is_trivially_copyable_v<T>;

 public:
  explicit VecOf(common::LargeVector<T> v) : items(std::move(v)) {}
  std::unique_ptr<VecModel> clone() const override { return std::make_unique<VecOf>(items); }
  std::size_t size() const override { return items.size(); }
  std::size_t capacity() const override { return items.capacity(); }
  const void* data() const override { return items.data(); }
  // Appending grows the vector by default elements (one growth routine per element type), then
  // fills them: plain bytes by copying bytes, other elements by assignment.
  void append(VecModel& other) override {
    auto& from = static_cast<VecOf&>(other).items;
    if (items.empty()) {
      items.swap(from);
    } else if (!from.empty()) {
      const std::size_t old = items.size();
      items.resize(old + from.size());
      if constexpr (kPlainBytes) {
        std::memcpy(bytes_at(old), from.data(), from.size() * sizeof(T));
      } else {
        std::move(from.begin(), from.end(), items.begin() + static_cast<std::ptrdiff_t>(old));
      }
    }
    from.clear();
  }
  void append_clones(const VecModel& one, std::size_t n) override {
    const T& value = static_cast<const VecOf&>(one).items.front();
    const std::size_t old = items.size();
    items.resize(old + n);
    if constexpr (kPlainBytes) {
      fill_clones(bytes_at(old), reinterpret_cast<const std::byte*>(&value), sizeof(T), n);
    } else {
      std::fill(items.begin() + static_cast<std::ptrdiff_t>(old), items.end(), value);
    }
  }
  void rotate_right(std::size_t k) override {
    if constexpr (kPlainBytes) {
      rotate_bytes_right(bytes_at(0), items.size() * sizeof(T), k * sizeof(T));
    } else {
      std::rotate(items.begin(), items.end() - static_cast<std::ptrdiff_t>(k), items.end());
    }
  }
  void debug_item(common::DebugOut& o, std::size_t i) const override { o.value(items[i]); }

  common::LargeVector<T> items;

 private:
  std::byte* bytes_at(std::size_t i) { return reinterpret_cast<std::byte*>(items.data() + i); }
};

}  // namespace detail

class ErasedVec {
 public:
  // Takes over the vector's storage (data, length and capacity); no element is copied.
  template <Element T>
  explicit ErasedVec(common::LargeVector<T> items)
      : type_(elem_type_of<T>), elem_size_(sizeof(T)), align_(alignof(T)),
        model_(std::make_unique<detail::VecOf<T>>(std::move(items))) {}
  // A copy of the elements of a plain vector.
  template <Element T>
  explicit ErasedVec(const std::vector<T>& items) : ErasedVec(common::LargeVector<T>(items.begin(), items.end())) {}

  ErasedVec(const ErasedVec& other);
  ErasedVec& operator=(const ErasedVec& other);
  ErasedVec(ErasedVec&&) noexcept = default;
  ErasedVec& operator=(ErasedVec&&) noexcept = default;
  ~ErasedVec() = default;

  ElemType elem_type() const { return type_; }
  std::size_t size() const { return model().size(); }
  std::size_t capacity() const { return model().capacity(); }
  // Element size and alignment in bytes.
  std::size_t elem_size() const { return elem_size_; }
  std::size_t align() const { return align_; }
  // The elements as raw storage, size() * elem_size() bytes.
  std::span<const std::byte> bytes() const {
    return {static_cast<const std::byte*>(model().data()), size() * elem_size_};
  }

  // The elements as T; T must be the element type (a broken invariant otherwise).
  template <Element T>
  std::span<const T> view() const {
    return typed<T>().items;
  }
  template <Element T>
  std::span<T> view_mut() {
    return typed<T>().items;
  }

  // Moves all elements of `other`, which must have the same element type, to the end.
  void append(ErasedVec&& other);
  // Appends n clones of `value`, which must have the element type.
  void append_clones(const ErasedValue& value, std::size_t n);
  // Rotates the elements right by k (k at most the length): the last k come first.
  void rotate_right(std::size_t k);

  // A list of the elements.
  friend void debug_fmt(common::DebugOut& o, const ErasedVec& v);

 private:
  friend void debug_fmt(common::DebugOut& o, const ErasedValue& v);

  const detail::VecModel& model() const;
  detail::VecModel& model();
  template <Element T>
  const detail::VecOf<T>& typed() const {
    if (type_ != elem_type_of<T>) throw_type_mismatch(elem_type_of<T>);
    return static_cast<const detail::VecOf<T>&>(model());
  }
  template <Element T>
  detail::VecOf<T>& typed() {
    if (type_ != elem_type_of<T>) throw_type_mismatch(elem_type_of<T>);
    return static_cast<detail::VecOf<T>&>(model());
  }
  [[noreturn]] void throw_type_mismatch(ElemType wanted) const;

  ElemType type_;
  std::size_t elem_size_;
  std::size_t align_;
  std::unique_ptr<detail::VecModel> model_;
};

// One element of some element type, in storage of its own.
class ErasedValue {
 public:
  template <Element T>
  explicit ErasedValue(T value) : one_(common::LargeVector<T>{std::move(value)}) {}

  ElemType elem_type() const { return one_.elem_type(); }
  std::size_t byte_size() const { return one_.elem_size(); }
  std::size_t align() const { return one_.align(); }
  std::span<const std::byte> bytes() const { return one_.bytes(); }
  template <Element T>
  const T& get() const {
    return one_.view<T>().front();
  }

  friend void debug_fmt(common::DebugOut& o, const ErasedValue& v);

 private:
  friend class ErasedVec;
  ErasedVec one_;
};

}  // namespace polvane
