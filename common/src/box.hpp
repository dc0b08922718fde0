#pragma once
// Box<T>: an owning pointer with value semantics. Copying a Box copies the value it holds,
// so records that hold themselves through a Box (pieces that hold data sets, errors that hold
// errors) stay plain values. A Box is never empty except after being moved from.

#include <memory>
#include <utility>

#include "common/internal_error.hpp"

namespace common {

template <class T>
class Box {
 public:
  Box() : p_(std::make_unique<T>()) {}
  Box(T value) : p_(std::make_unique<T>(std::move(value))) {}  // NOLINT(implicit)
  Box(const Box& other) : p_(other.p_ ? std::make_unique<T>(*other.p_) : nullptr) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& other) {
    if (this != &other) p_ = other.p_ ? std::make_unique<T>(*other.p_) : nullptr;
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  ~Box() = default;

  T& operator*() { return get(); }
  const T& operator*() const { return get(); }
  T* operator->() { return &get(); }
  const T* operator->() const { return &get(); }

  T& get() {
    if (!p_) throw InternalError("Box accessed after move");
    return *p_;
  }
  const T& get() const {
    if (!p_) throw InternalError("Box accessed after move");
    return *p_;
  }
  // Moves the value out; the box is left empty.
  T into_inner() && { return std::move(get()); }

  friend bool operator==(const Box& a, const Box& b) { return a.get() == b.get(); }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace common
