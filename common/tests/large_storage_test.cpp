#include "common/src/large_storage.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "common/src/parallel.hpp"

namespace common {
namespace {

constexpr std::size_t kLargeCount = kLargeStorageBytes / sizeof(std::uint32_t) + 12345;

// Sizes below, at and above the large-storage bound, on one thread and on several.
TEST(LargeStorage, VectorsHoldWhatResizeWouldGive) {
  for (const unsigned threads : {1u, 4u}) {
    set_parallel_threads(threads);
    for (const std::size_t n : {std::size_t{0}, std::size_t{10}, kLargeStorageBytes / 4, kLargeCount}) {
      SCOPED_TRACE(n);
      const auto filled = large_vector<std::uint32_t>(n, 7u);
      EXPECT_EQ(filled, std::vector<std::uint32_t>(n, 7u));
      const auto zeros = large_vector<std::array<double, 3>>(n / 8);
      EXPECT_EQ(zeros, (std::vector<std::array<double, 3>>(n / 8)));
    }
  }
  set_parallel_threads(0);
}

// Both a plain vector and a LargeVector, which moves its elements with its own allocator.
TEST(LargeStorage, GrowingKeepsTheElementsBefore) {
  const auto check = []<class V>(V v) {
    v.resize(1000);
    std::iota(v.begin(), v.end(), 0u);
    resize_large(v, kLargeCount, 9u);
    ASSERT_EQ(v.size(), kLargeCount);
    for (std::uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(v[i], i);
    EXPECT_EQ(v[1000], 9u);
    EXPECT_EQ(v.back(), 9u);
    resize_large(v, 3);  // shrinking is a plain resize
    EXPECT_EQ(v, (std::vector<std::uint32_t>{0, 1, 2}));
  };
  check(std::vector<std::uint32_t>());
  check(LargeVector<std::uint32_t>());
}

// A LargeVector grown without a value holds what its filler writes, and compares by elements
// with a plain vector.
TEST(LargeStorage, UnsetVectorsTakeTheirFill) {
  for (const std::size_t n : {std::size_t{0}, std::size_t{10}, kLargeCount}) {
    auto v = unset_vector<std::uint32_t>(n);
    ASSERT_EQ(v.size(), n);
    std::iota(v.begin(), v.end(), 5u);
    std::vector<std::uint32_t> plain(n);
    std::iota(plain.begin(), plain.end(), 5u);
    EXPECT_EQ(v, plain);
    EXPECT_EQ(plain, v);
    if (n > 0) {
      plain.back() = 0;
      EXPECT_NE(v, plain);
      EXPECT_NE(v, std::vector<std::uint32_t>(n + 1, 5u));
    }
  }
}

TEST(LargeStorage, ReservedRoomTakesTheFill) {
  std::vector<std::uint64_t> v{5, 6};
  reserve_large(v, kLargeCount);
  EXPECT_EQ(v, (std::vector<std::uint64_t>{5, 6}));
  EXPECT_GE(v.capacity(), kLargeCount);
  const auto* room = v.data();
  for (std::size_t i = 2; i < kLargeCount; ++i) v.push_back(i);
  EXPECT_EQ(v.data(), room);
  EXPECT_EQ(v[kLargeCount - 1], kLargeCount - 1);
  reserve_large(v, 10);  // never shrinks
  EXPECT_EQ(v.size(), kLargeCount);
}

}  // namespace
}  // namespace common
