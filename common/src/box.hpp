#pragma once
// Box<T>: an owning pointer with value semantics. Copying a Box copies the value it holds,
// so records that hold themselves through a Box (pieces that hold data sets, errors that hold
// errors) stay plain values. A Box is never empty except after being moved from.

#include <memory>
#include <optional>
#include <utility>

#include "common/src/internal_error.hpp"

namespace common {

namespace detail {

// A unique_ptr whose copies copy the value it points to (null stays null).
template <class T>
class DeepPtr {
 public:
  DeepPtr() = default;
  explicit DeepPtr(std::unique_ptr<T> p) : p_(std::move(p)) {}
  DeepPtr(const DeepPtr& other) : p_(other.p_ ? std::make_unique<T>(*other.p_) : nullptr) {}
  DeepPtr(DeepPtr&&) noexcept = default;
  DeepPtr& operator=(const DeepPtr& other) {
    if (this != &other) p_ = other.p_ ? std::make_unique<T>(*other.p_) : nullptr;
    return *this;
  }
  DeepPtr& operator=(DeepPtr&&) noexcept = default;
  ~DeepPtr() = default;

  T* get() const { return p_.get(); }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() { p_.reset(); }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace detail

template <class T>
class Box {
 public:
  Box() : p_(std::make_unique<T>()) {}
  Box(T value) : p_(std::make_unique<T>(std::move(value))) {}  // NOLINT(implicit)

  T& operator*() { return get(); }
  const T& operator*() const { return get(); }
  T* operator->() { return &get(); }
  const T* operator->() const { return &get(); }

  T& get() {
    if (!p_) throw InternalError("Box accessed after move");
    return *p_.get();
  }
  const T& get() const {
    if (!p_) throw InternalError("Box accessed after move");
    return *p_.get();
  }
  // Moves the value out; the box is left empty.
  T into_inner() && { return std::move(get()); }

  friend bool operator==(const Box& a, const Box& b) { return a.get() == b.get(); }

 private:
  detail::DeepPtr<T> p_;
};

// OptionalBox<T>: an optional value kept on the heap, for the optional parts of records that
// are mostly absent: an empty one costs one pointer instead of a whole T. Copies are deep, and
// it compares like std::optional (empty equals empty; two values compare as values).
template <class T>
class OptionalBox {
 public:
  OptionalBox() = default;
  OptionalBox(std::nullopt_t) {}                                            // NOLINT(implicit)
  OptionalBox(T value) : p_(std::make_unique<T>(std::move(value))) {}       // NOLINT(implicit)
  OptionalBox(std::optional<T> value) {                                     // NOLINT(implicit)
    if (value) p_ = detail::DeepPtr<T>(std::make_unique<T>(std::move(*value)));
  }

  bool has_value() const { return static_cast<bool>(p_); }
  explicit operator bool() const { return has_value(); }
  void reset() { p_.reset(); }

  T& operator*() { return get(); }
  const T& operator*() const { return get(); }
  T* operator->() { return &get(); }
  const T* operator->() const { return &get(); }

  friend bool operator==(const OptionalBox& a, const OptionalBox& b) {
    if (!a.p_ || !b.p_) return !a.p_ && !b.p_;
    return *a.p_.get() == *b.p_.get();
  }

 private:
  T& get() const {
    if (!p_) throw InternalError("empty OptionalBox accessed");
    return *p_.get();
  }
  detail::DeepPtr<T> p_;
};

// LazyBox<T>: a value kept on the heap only once it differs from T's default: an untouched
// one costs one pointer and reads as T{}. Copies are deep; it compares as the values it reads.
template <class T>
class LazyBox {
 public:
  LazyBox() = default;
  LazyBox(T value) : p_(std::make_unique<T>(std::move(value))) {}  // NOLINT(implicit)

  // The value; T{} when none was set.
  const T& operator*() const { return p_ ? *p_.get() : empty(); }
  const T* operator->() const { return &**this; }
  // The value to change, made on the heap first when none was set.
  T& operator*() {
    if (!p_) p_ = detail::DeepPtr<T>(std::make_unique<T>());
    return *p_.get();
  }
  T* operator->() { return &**this; }
  // Moves the value out (T{} when none was set); the box is left untouched-empty.
  T into_inner() && {
    if (!p_) return T{};
    T out = std::move(*p_.get());
    p_.reset();
    return out;
  }

  friend bool operator==(const LazyBox& a, const LazyBox& b) { return *a == *b; }

 private:
  static const T& empty() {
    static const T kEmpty{};
    return kEmpty;
  }
  detail::DeepPtr<T> p_;
};

}  // namespace common
