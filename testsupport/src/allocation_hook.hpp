#pragma once
// The global operator new and delete of a test program that links the object library
// skelda_testsupport_new, replaced so that the test sees its allocations: each one first calls
// the hook, when one is set, which may count it or throw std::bad_alloc to fail it. Memory
// comes from malloc and goes back to free.

#include <atomic>
#include <cstdint>

namespace testsupport {

using AllocationHook = void (*)();

// Called before every allocation; null for none.
extern std::atomic<AllocationHook> allocation_hook;

// The bytes that allocations through operator new hold, counted while a LiveBytes lives (one
// at a time): what they held at its start is 0, so that freeing older blocks counts below it.
class LiveBytes {
 public:
  LiveBytes();
  ~LiveBytes();
  LiveBytes(const LiveBytes&) = delete;
  LiveBytes& operator=(const LiveBytes&) = delete;

  // The most held at once since the start.
  std::int64_t peak() const;
};

}  // namespace testsupport
