#pragma once
// The values that the files one load opens again may decode in all (load/load_chain.hpp), which
// the readers draw on.

#include <cstdint>

namespace skelda {

// What is left of the values that the files a load opens again may decode.
class ValueAllowance {
 public:
  explicit ValueAllowance(std::uint64_t bytes) : left_(bytes) {}
  // Takes `n` bytes; false, taking nothing, when fewer are left, and from then on.
  bool take(std::uint64_t n) {
    if (refused_ || n > left_) {
      refused_ = true;
      return false;
    }
    left_ -= n;
    return true;
  }
  bool refused() const { return refused_; }

 private:
  std::uint64_t left_;
  bool refused_ = false;
};

}  // namespace skelda
