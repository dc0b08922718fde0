#include "common/src/large_storage.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "common/src/parallel.hpp"

namespace common {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// Pages are touched a run of this many bytes per task.
constexpr std::size_t kTouchRun = std::size_t{2} << 20;
// Pages read are given back at least this many bytes at a time.
constexpr std::uintptr_t kReleaseRun = std::uintptr_t{4} << 20;

std::uintptr_t page_size() {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return page;
}

}  // namespace

void advise_huge_pages(void* data, std::size_t bytes) {
  if (data == nullptr || bytes < kLargeStorageBytes) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
  // A refusal leaves the storage in small pages, as it was.
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void prepare_large_storage(void* data, std::size_t bytes) {
  if (data == nullptr || bytes < kLargeStorageBytes) return;
  advise_huge_pages(data, bytes);
  const std::size_t page = page_size();
  auto* const base = static_cast<volatile unsigned char*>(data);
  parallel_for((bytes + kTouchRun - 1) / kTouchRun, bytes, [&](std::size_t run) {
    const std::size_t end = std::min(bytes, (run + 1) * kTouchRun);
    for (std::size_t at = run * kTouchRun; at < end; at += page) base[at] = 0;
    base[end - 1] = 0;
  });
}

void release_pages(void* data, std::size_t bytes) {
  if (data == nullptr || bytes < kLargeStorageBytes) return;
  const std::uintptr_t page = page_size();
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
  const std::uintptr_t last = (begin + bytes) & ~(page - 1);
  // A refusal keeps the pages, as they were.
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

ReleaseBehind::ReleaseBehind(const void* data, std::size_t bytes) {
  if (data == nullptr || bytes < kLargeStorageBytes) return;
  const std::uintptr_t page = page_size();
  begin_ = reinterpret_cast<std::uintptr_t>(data);
  end_ = begin_ + bytes;
  released_ = (begin_ + page - 1) & ~(page - 1);
}

void ReleaseBehind::consumed(std::size_t n) {
  if (begin_ == 0) return;
  const std::uintptr_t page = page_size();
  const std::uintptr_t at = std::min(end_, begin_ + n);
  const std::uintptr_t last = at == end_ ? at & ~(page - 1) : at & ~(kHugePage - 1);
  if (last < released_ + kReleaseRun && at != end_) return;
  // A refusal keeps the pages, as they were.
  if (released_ < last) madvise(reinterpret_cast<void*>(released_), last - released_, MADV_DONTNEED);
  released_ = std::max(released_, last);
}

}  // namespace common
