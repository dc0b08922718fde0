#include "testsupport/src/allocation_hook.hpp"

#include <cstdlib>
#include <new>

namespace testsupport {
std::atomic<AllocationHook> allocation_hook{nullptr};
}  // namespace testsupport

void* operator new(std::size_t size) {
  if (const testsupport::AllocationHook hook = testsupport::allocation_hook.load()) hook();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
