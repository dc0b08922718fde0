#pragma once
// The global operator new and delete of a test program that links the object library
// skelda_testsupport_new, replaced so that the test sees its allocations: each one first calls
// the hook, when one is set, which may count it or throw std::bad_alloc to fail it. Memory
// comes from malloc and goes back to free.

#include <atomic>

namespace testsupport {

using AllocationHook = void (*)();

// Called before every allocation; null for none.
extern std::atomic<AllocationHook> allocation_hook;

}  // namespace testsupport
