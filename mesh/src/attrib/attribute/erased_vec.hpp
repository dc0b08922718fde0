#pragma once
// ErasedVec and ErasedValue: a vector and a single value of any element type, recording the
// element type's identity; typed access checks the identity first.
//
// Numeric elements are plain bytes, and one byte-level model holds them all (PlainVec): its
// storage is taken over from a typed vector, or made from an element type and a count at run
// time, aligned for the widest value type. Its bytes are written through memcpy or as the
// element type, and read as that type or as bytes. Shared-string elements keep a model of their
// C++ type (VecOf), whose operations are those of the type.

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
  virtual void* data() = 0;
  // Room for at least n elements.
  virtual void reserve(std::size_t n) = 0;
  // Moves every element of `other` (same element type) to the end; `other` is left empty.
  virtual void append(VecModel& other) = 0;
  // Appends n clones of element 0 of `one` (same element type).
  virtual void append_clones(const VecModel& one, std::size_t n) = 0;
  virtual void rotate_right(std::size_t k) = 0;
  virtual void debug_item(common::DebugOut& o, std::size_t i) const = 0;
};

// What keeps a PlainVec's storage alive: storage of its own, or a typed vector it took over.
class PlainStorage {
 public:
  virtual ~PlainStorage() = default;
};

template <class T>
class TakenVector final : public PlainStorage {
 public:
  explicit TakenVector(common::LargeVector<T> v) : items(std::move(v)) {}
  common::LargeVector<T> items;
};

// The vector of elements of one numeric element type, as bytes.
class PlainVec final : public VecModel {
 public:
  // n elements left unset, in new storage (readied as common::unset_vector readies it).
  PlainVec(ElemType type, std::size_t n);
  // Takes over the storage of a typed vector of `size` elements and room for `capacity`.
  PlainVec(ElemType type, void* data, std::size_t size, std::size_t capacity, std::unique_ptr<PlainStorage> owner);

  std::unique_ptr<VecModel> clone() const override;
  std::size_t size() const override { return size_; }
  std::size_t capacity() const override { return capacity_; }
  const void* data() const override { return data_; }
  void* data() override { return data_; }
  void reserve(std::size_t n) override;
  void append(VecModel& other) override;
  void append_clones(const VecModel& one, std::size_t n) override;
  void rotate_right(std::size_t k) override;
  void debug_item(common::DebugOut& o, std::size_t i) const override;

 private:
  ElemType type_;
  std::size_t elem_size_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::byte* data_ = nullptr;
  std::unique_ptr<PlainStorage> owner_;
};

template <Element T>
class VecOf final : public VecModel {
 public:
  explicit VecOf(common::LargeVector<T> v) : items(std::move(v)) {}
  std::unique_ptr<VecModel> clone() const override { return std::make_unique<VecOf>(items); }
  std::size_t size() const override { return items.size(); }
  std::size_t capacity() const override { return items.capacity(); }
  const void* data() const override { return items.data(); }
  void* data() override { return items.data(); }
  void reserve(std::size_t n) override { items.reserve(n); }
  void append(VecModel& other) override {
    auto& from = static_cast<VecOf&>(other).items;
    if (items.empty()) {
      items.swap(from);
    } else {
      items.insert(items.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    }
    from.clear();
  }
  void append_clones(const VecModel& one, std::size_t n) override {
    items.resize(items.size() + n, static_cast<const VecOf&>(one).items.front());
  }
  void rotate_right(std::size_t k) override {
    std::rotate(items.begin(), items.end() - static_cast<std::ptrdiff_t>(k), items.end());
  }
  void debug_item(common::DebugOut& o, std::size_t i) const override { o.value(items[i]); }

  common::LargeVector<T> items;
};

// The model of a vector of T that takes over `items`.
template <Element T>
std::unique_ptr<VecModel> model_of(common::LargeVector<T> items) {
  if constexpr (NumericElement<T>) {
    static_assert(sizeof(T) == elem_type_of<T>.component_count() * value_size(value_type_of<value_of<T>>));
    static_assert(alignof(T) == value_size(value_type_of<value_of<T>>));
    void* data = items.data();
    const std::size_t size = items.size();
    const std::size_t capacity = items.capacity();
    return std::make_unique<PlainVec>(elem_type_of<T>, data, size, capacity,
                                      std::make_unique<TakenVector<T>>(std::move(items)));
  } else {
    return std::make_unique<VecOf<T>>(std::move(items));
  }
}

}  // namespace detail

class ErasedVec {
 public:
  // Takes over the vector's storage (data, length and capacity); no element is copied.
  template <Element T>
  explicit ErasedVec(common::LargeVector<T> items)
      : type_(elem_type_of<T>), elem_size_(sizeof(T)), align_(alignof(T)), model_(detail::model_of(std::move(items))) {}
  // A copy of the elements of a plain vector.
  template <Element T>
  explicit ErasedVec(const std::vector<T>& items) : ErasedVec(common::LargeVector<T>(items.begin(), items.end())) {}
  // n elements of the numeric element type `type`, left unset for the caller to write through
  // bytes_mut() (storage of kLargeStorageBytes or more readied by prepare_large_storage).
  static ErasedVec unset(ElemType type, std::size_t n);

  ErasedVec(const ErasedVec& other);
  ErasedVec& operator=(const ErasedVec& other);
  ErasedVec(ErasedVec&&) noexcept = default;
  ErasedVec& operator=(ErasedVec&&) noexcept = default;
  ~ErasedVec() = default;

  ElemType elem_type() const { return type_; }
  std::size_t size() const { return model().size(); }
  std::size_t capacity() const { return model().capacity(); }
  // Room for at least n elements.
  void reserve(std::size_t n) { model().reserve(n); }
  // Element size and alignment in bytes.
  std::size_t elem_size() const { return elem_size_; }
  std::size_t align() const { return align_; }
  // The elements as raw storage, size() * elem_size() bytes.
  std::span<const std::byte> bytes() const {
    return {static_cast<const std::byte*>(model().data()), size() * elem_size_};
  }
  // The same, writable; numeric element types only (a broken invariant otherwise).
  std::span<std::byte> bytes_mut();

  // The elements as T; T must be the element type (a broken invariant otherwise).
  template <Element T>
  std::span<const T> view() const {
    check_type(elem_type_of<T>);
    return {static_cast<const T*>(model().data()), model().size()};
  }
  template <Element T>
  std::span<T> view_mut() {
    check_type(elem_type_of<T>);
    return {static_cast<T*>(model().data()), model().size()};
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

  ErasedVec(ElemType type, std::size_t elem_size, std::size_t align, std::unique_ptr<detail::VecModel> model);
  const detail::VecModel& model() const;
  detail::VecModel& model();
  void check_type(ElemType wanted) const {
    if (type_ != wanted) throw_type_mismatch(wanted);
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
  // The element of the numeric element type `type` whose bytes are all zero.
  static ErasedValue zero(ElemType type);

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
  explicit ErasedValue(ErasedVec one) : one_(std::move(one)) {}
  ErasedVec one_;
};

}  // namespace polvane
