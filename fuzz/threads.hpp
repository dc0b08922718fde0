#pragma once
// The decoders split large work over threads; fuzz inputs are small, so a target that includes
// this forces several threads whatever the size of the work: the blocks of every compressed
// array of more than one block are decoded in parallel.

#include "common/src/parallel.hpp"

namespace fuzzing {

inline const bool kParallelDecoding = [] {
  common::set_parallel_threads(4);
  return true;
}();

}  // namespace fuzzing
