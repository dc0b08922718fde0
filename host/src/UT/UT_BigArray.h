#pragma once
// The stand-in's large arrays, grown as a host's allocator for geometry arrays grows them:
// new storage of 4 MiB or more is asked for in huge pages (where the system grants them on
// request), and is first touched and filled on several threads.

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <UT/UT_BigVector.h>

#include "UT_ParallelUtil.h"

inline void UTadviseHugePages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
  if (!data || bytes < (std::size_t{4} << 20)) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
  const std::uintptr_t last = (begin + bytes) & ~(huge - 1);
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// Makes room for n elements, the old ones kept; new storage is advised first, and the old
// elements are copied on several threads.
template <class T>
void UTgrowBig(UT_BigVector<T>& array, std::size_t n) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (n <= array.capacity() || n > array.max_size()) return;
  const std::size_t at = array.size();
  UT_BigVector<T> grown;
  grown.reserve(std::max(n, std::min(array.max_size(), 2 * at)));
  UTadviseHugePages(grown.data(), grown.capacity() * sizeof(T));
  grown.resize(at);
  UTparallelForRange(at, at * sizeof(T), [&](std::size_t begin, std::size_t end) {
    std::copy(array.data() + begin, array.data() + end, grown.data() + begin);
  });
  array.swap(grown);
}

// array.resize(n), each new run of `period` elements a copy of `pattern`; the array's size and
// n are whole runs. The new elements are written on several threads.
template <class T>
void UTresizeBig(UT_BigVector<T>& array, std::size_t n, const T* pattern, std::size_t period) {
  const std::size_t at = array.size();
  UTgrowBig(array, n);
  array.resize(n);
  if (n <= at) return;
  T* data = array.data() + at;
  const std::size_t runs = (n - at) / period;
  UTparallelForRange(runs, (n - at) * sizeof(T), [&](std::size_t begin, std::size_t end) {
    if (period == 1) {
      std::fill(data + begin, data + end, *pattern);
      return;
    }
    for (std::size_t r = begin; r < end; ++r) std::copy(pattern, pattern + period, data + r * period);
  });
}

// array.resize(n, value), the new elements written on several threads.
template <class T, class Value>
void UTresizeBig(UT_BigVector<T>& array, std::size_t n, const Value& value) {
  const T fill = static_cast<T>(value);
  UTresizeBig(array, n, &fill, 1);
}
