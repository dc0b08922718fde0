#pragma once
// UT_BigVector: the storage of the stand-in's large arrays. Its allocator leaves a trivial
// element unset on value-less construction, so that an array grows by resize(n) without
// writing its new elements; the code that grows it writes them once.

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

template <class T>
struct UT_UninitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UT_UninitAllocator<U>;
  };
  UT_UninitAllocator() = default;
  template <class U>
  UT_UninitAllocator(const UT_UninitAllocator<U>&) noexcept {}

  template <class U>
  void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

template <class T>
using UT_BigVector = std::vector<T, UT_UninitAllocator<T>>;
