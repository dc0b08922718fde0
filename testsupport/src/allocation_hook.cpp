/*
 * Replaces the global operator new and delete over malloc and free. The array and sized forms
 * forward to the plain ones, which keep a signed running total and its peak while a LiveBytes has
 * counting on.
 */
#include "testsupport/src/allocation_hook.hpp"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace testsupport {

std::atomic<AllocationHook> allocation_hook{nullptr};

namespace {

std::atomic<bool> counting{false};
std::atomic<std::int64_t> live{0};
std::atomic<std::int64_t> most{0};

void count(void* p, std::int64_t sign) {
  if (!p || !counting.load(std::memory_order_relaxed)) return;
  // The block's usable size, not the size asked for: delete has only the pointer, and both must
  // count the same.
  const std::int64_t delta = sign * static_cast<std::int64_t>(malloc_usable_size(p));
  const std::int64_t now = live.fetch_add(delta) + delta;
  std::int64_t seen = most.load();
  // A failed exchange reloads seen, so the loop also ends when another thread has raised the peak
  // past now.
  while (now > seen && !most.compare_exchange_weak(seen, now)) {
  }
}

}  // namespace

LiveBytes::LiveBytes() {
  live = 0;
  most = 0;
  counting = true;
}
LiveBytes::~LiveBytes() { counting = false; }
std::int64_t LiveBytes::peak() const { return most.load(); }

}  // namespace testsupport

void* operator new(std::size_t size) {
  if (const testsupport::AllocationHook hook = testsupport::allocation_hook.load()) hook();
  if (void* p = std::malloc(size ? size : 1)) {
    testsupport::count(p, 1);
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  // Counted before the free, while the block's size can still be read.
  testsupport::count(p, -1);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
