#pragma once
// The stand-in's own controls of its threads and its clock, for tests and benchmarks; the host
// has neither.

#include <cstdint>

namespace standin {

// Makes UT_Thread::getNumProcessors() answer `threads`, as a user's thread limit on the host
// does; 0 restores the machine's count.
void setThreadLimit(int threads);

// The time the stand-in has spent in its bulk calls (block reads and writes, builders, element
// blocks, attribute creation, stream reads), summed over the life of the process, counting the
// outermost call on each thread; of a parallel loop, its wall time times the part of its pieces'
// time that went to such calls.
std::uint64_t hostNanoseconds();

}  // namespace standin
