#pragma once
// State the stand-in keeps across its classes: the write epochs of its parallel loops (for the
// page check), and the clock of its own work (for the benchmarks' split between the plug-in's
// time and the host's).

#include <chrono>
#include <cstdint>

// The epoch advances as each parallel loop starts and ends: writes of one epoch by two threads
// to one page are a fault of the caller.
std::uint64_t UTwriteEpoch();
// A small number of the calling thread, the same for its whole life.
std::uint32_t UTthreadOrdinal();

// Times the outermost stand-in call on a thread. Of a parallel loop, the host's share counts:
// its wall time times the part of its pieces' time that went to the host's calls.
class UT_HostCall {
 public:
  UT_HostCall();
  UT_HostCall(const UT_HostCall&) = delete;
  UT_HostCall& operator=(const UT_HostCall&) = delete;
  ~UT_HostCall();

 private:
  std::chrono::steady_clock::time_point start_;
  bool outermost_;
};
