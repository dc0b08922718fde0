#pragma once
// Growth of the stand-in's large arrays: new storage of 4 MiB or more is asked for in huge
// pages (where the system grants them on request) before its first touch, as a host's
// allocator for geometry arrays does.

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

inline void UTadviseHugePages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
  if (!data || bytes < (std::size_t{4} << 20)) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
  const std::uintptr_t last = (begin + bytes) & ~(huge - 1);
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// array.resize(n, value) for a std::vector or std::string, its new storage advised first.
template <class Array, class Value>
void UTresizeBig(Array& array, std::size_t n, const Value& value) {
  if (n > array.capacity() && n <= array.max_size()) {
    Array grown;
    grown.reserve(std::max(n, std::min(array.max_size(), 2 * array.size())));
    UTadviseHugePages(grown.data(), grown.capacity() * sizeof(*grown.data()));
    grown.assign(array.begin(), array.end());
    array.swap(grown);
  }
  array.resize(n, value);
}
