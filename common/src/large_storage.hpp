#pragma once
// Fresh storage for large vectors. A buffer of hundreds of megabytes costs a page fault per
// page on its first touch: its storage is asked for in huge pages, where the system grants
// them on request, and its pages are first touched on several threads before the caller's
// thread writes the elements.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace common {

// An allocator that leaves a trivial element unset when it is made without a value, so that a
// vector of it grows by resize(n) without writing its new elements: for storage that the code
// growing it fills itself.
template <class T>
struct UninitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitAllocator<U>;
  };
  UninitAllocator() = default;
  template <class U>
  UninitAllocator(const UninitAllocator<U>&) noexcept {}

  template <class U>
  void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

// The vector of large arrays: resize(n) and LargeVector<T>(n) leave trivial elements unset.
template <class T>
using LargeVector = std::vector<T, UninitAllocator<T>>;

// A large vector holds the same as any vector of equal elements.
template <class T, class A>
  requires(!std::same_as<A, UninitAllocator<T>>)
bool operator==(const LargeVector<T>& a, const std::vector<T, A>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Storage of fewer bytes than this is left to the allocator alone.
inline constexpr std::size_t kLargeStorageBytes = std::size_t{4} << 20;

// Asks for huge pages for the whole 2 MiB pages of [data, data + bytes), storage that is
// allocated but not yet touched; only a hint, which commits no memory. Nothing below
// kLargeStorageBytes.
void advise_huge_pages(void* data, std::size_t bytes);

// advise_huge_pages, then touches each page of [data, data + bytes) once, on several threads.
// For allocated storage no object lives in yet.
void prepare_large_storage(void* data, std::size_t bytes);

// Gives the whole pages of [data, data + bytes) back to the system, for storage whose contents
// are not read again; a page touched again reads as zeros. Nothing below kLargeStorageBytes.
void release_pages(void* data, std::size_t bytes);

// Gives back the pages of a buffer that is read once, front to back, as the reading goes: once
// its first n bytes are not read again, consumed(n) releases their whole 2 MiB pages (a huge
// page is not split), and at the end of the buffer all its whole pages. Nothing for a buffer
// below kLargeStorageBytes, nor for runs of less than a few megabytes at a time.
class ReleaseBehind {
 public:
  ReleaseBehind(const void* data, std::size_t bytes);
  void consumed(std::size_t n);

 private:
  std::uintptr_t begin_ = 0;
  std::uintptr_t end_ = 0;
  std::uintptr_t released_ = 0;  // the pages below this address are given back
};

// Frees the storage of `v` at once, its whole pages given back to the system first, so that
// they go even where the allocator keeps the freed block for reuse.
template <class Array>
void free_large(Array& v) {
  release_pages(v.data(), v.capacity() * sizeof(typename Array::value_type));
  Array().swap(v);
}

namespace detail {
// New storage for n elements of `v`, readied by prepare_large_storage, when it needs it and
// they take kLargeStorageBytes or more.
template <class T, class A>
void grow_large(std::vector<T, A>& v, std::size_t n) {
  if (n > v.capacity() && n >= kLargeStorageBytes / sizeof(T) && n <= v.max_size()) {
    std::vector<T, A> grown;
    grown.reserve(std::max(n, std::min(v.max_size(), 2 * v.size())));
    prepare_large_storage(grown.data(), grown.capacity() * sizeof(T));
    grown.assign(v.begin(), v.end());
    v.swap(grown);
  }
}
}  // namespace detail

// v.resize(n) and v.resize(n, value), with new storage of kLargeStorageBytes or more readied by
// prepare_large_storage before the elements are placed in it. Without a value the new elements
// of a std::vector are value-initialised, which is much faster for elements of odd sizes (three
// floats), and those of a LargeVector are left unset.
template <class T, class A>
  requires std::is_trivially_copyable_v<T>
void resize_large(std::vector<T, A>& v, std::size_t n) {
  detail::grow_large(v, n);
  v.resize(n);
}
template <class T, class A>
  requires std::is_trivially_copyable_v<T>
void resize_large(std::vector<T, A>& v, std::size_t n, const T& value) {
  detail::grow_large(v, n);
  v.resize(n, value);
}

// A vector of n value-initialised elements, or of n copies of `value`, its storage readied as
// resize_large readies it.
template <class T>
  requires std::is_trivially_copyable_v<T>
std::vector<T> large_vector(std::size_t n) {
  std::vector<T> v;
  resize_large(v, n);
  return v;
}
// A LargeVector of n elements left unset, its storage readied as resize_large readies it.
template <class T>
  requires std::is_trivially_copyable_v<T>
LargeVector<T> unset_vector(std::size_t n) {
  LargeVector<T> v;
  resize_large(v, n);
  return v;
}
template <class T>
  requires std::is_trivially_copyable_v<T>
std::vector<T> large_vector(std::size_t n, const T& value) {
  std::vector<T> v;
  resize_large(v, n, value);
  return v;
}

// Readies the room for n more elements at the end of `v` by prepare_large_storage, when `v` has
// it: for an array filled a part at a time into room that reserve made at once.
template <class Array>
  requires std::is_trivially_copyable_v<typename Array::value_type>
void prepare_room(Array& v, std::size_t n) {
  if (n <= v.capacity() - v.size()) prepare_large_storage(v.data() + v.size(), n * sizeof(typename Array::value_type));
}

// v.reserve(n) of a std::vector or std::string, with new room of kLargeStorageBytes or more
// readied by prepare_large_storage, for a fill by push_back or append.
template <class Array>
  requires std::is_trivially_copyable_v<typename Array::value_type>
void reserve_large(Array& v, std::size_t n) {
  if (n <= v.capacity()) return;
  v.reserve(n);
  prepare_room(v, v.capacity() - v.size());
}

// v.reserve(n), the new room advised huge pages but left untouched: for an array filled a part
// at a time, each readied by prepare_room as the filling reaches it.
template <class Array>
  requires std::is_trivially_copyable_v<typename Array::value_type>
void reserve_untouched(Array& v, std::size_t n) {
  if (n <= v.capacity()) return;
  v.reserve(n);
  advise_huge_pages(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(typename Array::value_type));
}


}  // namespace common
