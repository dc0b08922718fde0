// The checks a load makes of a mesh's topology before it builds any primitive.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/src/mesh/topology.hpp"
#include "common/src/parallel.hpp"

namespace bridge::host {
namespace {

using U64s = std::vector<std::uint64_t>;
using Ints = std::vector<int>;

// The fault's message, or "" with the result's point numbers in `points`.
template <class R>
std::string fault_of(const R& result) {
  return result.ok() ? std::string() : result.error().message;
}

TEST(HostTopology, PolygonRunsAndPointNumbers) {
  // The counted form holds two triangles, a quad, two empty polygons and a two-point polygon.
  // Equal neighbouring sizes merge into runs of {size, how many}, so the six polygons become {3,
  // 2}, {4, 1}, {0, 2}, {2, 1}, and the counts drop out of the 18 numbers to leave 12 point
  // numbers.
  const auto block = polygon_block(U64s{3, 0, 1, 2, 3, 2, 1, 0, 4, 0, 1, 2, 3, 0, 0, 2, 4, 3}, 5);
  ASSERT_TRUE(block.ok());
  EXPECT_EQ(block->sizes.runs(), (std::vector<GA_PolyCounts::Run>{{3, 2}, {4, 1}, {0, 2}, {2, 1}}));
  EXPECT_EQ(block->points, (Ints{0, 1, 2, 2, 1, 0, 0, 1, 2, 3, 4, 3}));
  // No polygons over no points is a valid block, not a fault.
  EXPECT_TRUE(polygon_block(U64s{}, 0)->sizes.runs().empty());
  // The same polygons as one list and their end offsets.
  const auto by_offsets = polygon_block(U64s{0, 1, 2, 2, 1, 0, 0, 1, 2, 3, 4, 3}, U64s{0, 3, 6, 10, 10, 10, 12}, 5);
  ASSERT_TRUE(by_offsets.ok());
  // The differences of the offsets 0, 3, 6, 10, 10, 10, 12 are 3, 3, 4, 0, 0, 2, the same sizes as
  // in the counted form; a repeated offset is an empty polygon.
  EXPECT_EQ(by_offsets->sizes.runs(), block->sizes.runs());
  EXPECT_EQ(by_offsets->points, block->points);
  // Offsets hold one entry more than there are polygons, so a list without polygons still passes
  // {0}.
  EXPECT_TRUE(polygon_block(U64s{}, U64s{0}, 0)->sizes.runs().empty());
}

// A long list is narrowed on several threads: the first faulty number still names its
// polygon, and comes before a polygon that is not inside the list.
TEST(HostTopology, LongListsByOffsets) {
  const std::size_t triangles = 1'000'000;
  U64s points(3 * triangles);
  U64s offsets(triangles + 1);
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = i % 7;
  for (std::size_t k = 0; k <= triangles; ++k) offsets[k] = 3 * k;
  const auto block = polygon_block(points, offsets, 7);
  ASSERT_TRUE(block.ok());
  // A million equal sizes collapse into a single run.
  EXPECT_EQ(block->sizes.runs(), (std::vector<GA_PolyCounts::Run>{{3, static_cast<int>(triangles)}}));
  EXPECT_EQ(block->points.size(), points.size());
  // Looks at a number far into the list, where a later piece of the work would have written it:
  // 2,000,001 % 7 is 3.
  EXPECT_EQ(block->points[2'000'001], 2'000'001 % 7);
  // Three faults at once. Position 2,500,000 lies in polygon 833333 and position 2,000,000 in
  // polygon 666666, three numbers to a polygon, while the changed offset spoils polygon 899999.
  // The lowest polygon has to win, so the 8 is reported, and neither the 9 nor the offset.
  points[2'500'000] = 9;
  points[2'000'000] = 8;
  offsets[900'000] = 5;
  EXPECT_EQ(fault_of(polygon_block(points, offsets, 7)),
            "point number 8 of polygon 666666 is not below the 7 points added");
  // Now polygon 499999 would end at 5 after starting at 1,499,997. It lies before polygon 666666,
  // so the faulty range is reported ahead of the faulty point numbers.
  offsets[500'000] = 5;
  EXPECT_EQ(fault_of(polygon_block(points, offsets, 7)),
            "polygon 499999 runs from 1499997 to 5 in a list of 3000000 point numbers");
}

// The runs and point numbers of a long list narrowed on several threads are those of one thread,
// also for a list whose first polygon starts past its start; so is the first fault.
TEST(HostTopology, PolygonsOnAnyThreads) {
  // Filled in loop order, first for one thread and then for eight, so an input's two results stand
  // 12 apart: three starts times four triangle counts.
  std::vector<std::pair<std::vector<GA_PolyCounts::Run>, std::vector<int>>> results;
  std::vector<std::string> faults;
  for (const unsigned threads : {1u, 8u}) {
    common::set_parallel_threads(threads);
    for (const std::size_t first : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
      for (const std::size_t triangles : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{600'001}}) {
        SCOPED_TRACE(testing::Message() << first << " " << triangles);
        // The list has `first` numbers before the polygons and two after them. Neither part
        // belongs to a polygon, and the block is accepted all the same.
        U64s points(first + 3 * triangles + 2);
        // Stays below the 1000 points given, so no number can be a fault, and varies enough that a
        // shifted piece would show.
        for (std::size_t i = 0; i < points.size(); ++i) points[i] = (i * 7919) % 1000;
        U64s offsets(triangles + 1);
        for (std::size_t k = 0; k <= triangles; ++k) offsets[k] = first + 3 * k;
        auto block = polygon_block(points, offsets, 1000);
        ASSERT_TRUE(block.ok());
        for (std::size_t k = 0; k < std::min<std::size_t>(triangles, 5); ++k) {
          // The block holds only the numbers the polygons use, so its position 0 is the list's
          // position `first`: with a start of 5, entry 3 of the block is entry 8 of the list.
          EXPECT_EQ(block->points[3 * k], int(points[first + 3 * k]));
        }
        results.emplace_back(block->sizes.runs(), std::move(block->points));
      }
    }
    const std::size_t triangles = 1'000'000;
    // Every number is 2, valid for 7 points, so the only faults are those planted below.
    U64s points(3 * triangles, 2);
    U64s offsets(triangles + 1);
    for (std::size_t k = 0; k <= triangles; ++k) offsets[k] = 3 * k;
    // Polygon 833333 gets a bad number and polygon 899999 a bad range, so the number comes first.
    points[2'500'000] = 9;
    offsets[900'000] = 5;
    faults.push_back(fault_of(polygon_block(points, offsets, 7)));
    // With the number put back, the bad range is the only fault left.
    points[2'500'000] = 2;
    faults.push_back(fault_of(polygon_block(points, offsets, 7)));
    // With only 2 points, the number 2 is out of range everywhere, and polygon 0 has to be named
    // although other threads meet the same fault in their own parts.
    faults.push_back(fault_of(polygon_block(points, offsets, 2)));
  }
  // The setting outlives the loop, so the test passes 0 at its end and does not leave 8 in force
  // for the tests that follow.
  common::set_parallel_threads(0);
  ASSERT_EQ(results.size(), 24u);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_TRUE(results[i] == results[i + 12]) << i;
  // The same three messages twice, one group for each thread count.
  EXPECT_EQ(faults, (std::vector<std::string>{
                        "point number 9 of polygon 833333 is not below the 7 points added",
                        "polygon 899999 runs from 2699997 to 5 in a list of 3000000 point numbers",
                        "point number 2 of polygon 0 is not below the 2 points added",
                        "point number 9 of polygon 833333 is not below the 7 points added",
                        "polygon 899999 runs from 2699997 to 5 in a list of 3000000 point numbers",
                        "point number 2 of polygon 0 is not below the 2 points added",
                    }));
}

TEST(HostTopology, Faults) {
  // Cut to 32 bits this would be 1, a valid point number and a plausible count, so it shows that
  // the checks are made on the full 64-bit value.
  const std::uint64_t kFar = (std::uint64_t(1) << 32) + 1;
  // A point count large enough that 2^31 passes the range check and meets the separate limit of
  // int.
  const std::uint64_t kHuge = std::uint64_t(1) << 40;
  const std::uint64_t k2to31 = std::uint64_t(1) << 31;
  const CellType kTri = CellType::Triangle;
  const CellType kTet = CellType::Tetrahedron;
  const std::vector<CellType> tri{kTri};
  const std::vector<CellType> tet{kTet};
  const std::vector<CellType> tri_tri{kTri, kTri};
  // The calls run while the array is being filled; the loop afterwards only compares strings, so
  // one wrong message does not hide the others.
  struct Case {
    const char* what;
    std::string fault;
    std::string want;
  };
  // The two overflow rows are chosen to wrap to 0 in 64 bits: 2^63 cells of 4 is 2^65, and two
  // clumps of 2^61 cells of 4 sum to 2^64. In the row with empty polygons, the offsets 3, 3, 3, 4
  // leave polygons 1 and 2 empty, so the 9 belongs to polygon 3. In the last row, clump 1 starts
  // at position 3 and its cell 1 at position 6, which puts the 5 at position 8 in that cell.
  const Case cases[] = {
      {"point 2^32 + 1", fault_of(polygon_block(U64s{3, 0, 1, kFar}, 3)),
       "point number 4294967297 of polygon 0 is not below the 3 points added"},
      {"a count past the list", fault_of(polygon_block(U64s{3, 0, 1, 2, 2, 0}, 3)),
       "polygon 1 has 2 vertices but the list has 1 numbers left"},
      {"a count of 2^32 + 1", fault_of(polygon_block(U64s{kFar, 0}, 3)),
       "polygon 0 has 4294967297 vertices but the list has 1 numbers left"},
      {"a point beyond 32-bit numbers", fault_of(polygon_block(U64s{1, k2to31}, kHuge)),
       "point number 2147483648 of polygon 0 is beyond the builders' 32-bit point numbers"},
      {"offsets past the list", fault_of(polygon_block(U64s{0, 1, 2}, U64s{0, 3, 5}, 3)),
       "polygon 1 runs from 3 to 5 in a list of 3 point numbers"},
      {"offsets that decrease", fault_of(polygon_block(U64s{0, 1, 2}, U64s{0, 2, 1}, 3)),
       "polygon 1 runs from 2 to 1 in a list of 3 point numbers"},
      {"offsets, a point before a polygon past the list", fault_of(polygon_block(U64s{0, 7, 1}, U64s{0, 2, 5}, 3)),
       "point number 7 of polygon 0 is not below the 3 points added"},
      {"offsets, a point after empty polygons", fault_of(polygon_block(U64s{0, 1, 2, 9}, U64s{0, 3, 3, 3, 4}, 3)),
       "point number 9 of polygon 3 is not below the 3 points added"},
      {"tetrahedra, 3 numbers", fault_of(tetrahedron_points(U64s{0, 1, 2}, 3)),
       "3 tetrahedron point numbers are not four per tetrahedron"},
      {"tetrahedra, point 2^32 + 1", fault_of(tetrahedron_points(U64s{0, 1, 2, 3, 0, 1, 2, kFar}, 4)),
       "point number 4294967297 of tetrahedron 1 is not below the 4 points added"},
      {"clumps, no types", fault_of(clump_points(Clumps{U64s{1}, U64s{3}, {}}, U64s{0, 1, 2}, 3)),
       "the mesh has 1 cell counts, 1 cell sizes and 0 cell types for its clumps"},
      {"clumps, fewer indices", fault_of(clump_points(Clumps{U64s{2}, U64s{3}, tri}, U64s{0, 1, 2, 0, 1}, 3)),
       "the clumps take 6 point numbers but the list holds 5"},
      {"clumps, more indices", fault_of(clump_points(Clumps{U64s{1}, U64s{3}, tri}, U64s{0, 1, 2, 0}, 3)),
       "the clumps take 3 point numbers but the list holds 4"},
      {"clumps, counts times sizes overflow",
       fault_of(clump_points(Clumps{U64s{std::uint64_t(1) << 63}, U64s{4}, tet}, U64s{0, 1, 2, 3}, 4)),
       "clump 0 takes more point numbers than a list can hold"},
      {"clumps, the sum overflows",
       fault_of(clump_points(Clumps{U64s{std::uint64_t(1) << 61, std::uint64_t(1) << 61}, U64s{4, 4},
                                    std::vector<CellType>{kTet, kTet}},
                             U64s{0, 1, 2, 3}, 4)),
       "clump 1 takes more point numbers than a list can hold"},
      {"clumps, an unknown type",
       fault_of(clump_points(Clumps{U64s{1}, U64s{3}, std::vector<CellType>{CellType(7)}}, U64s{0, 1, 2}, 3)),
       "clump 0 has cell type CellType(7)"},
      {"clumps, tetrahedra of 5", fault_of(clump_points(Clumps{U64s{1}, U64s{5}, tet}, U64s{0, 1, 2, 3, 0}, 4)),
       "clump 0 of tetrahedra has 5 vertices per cell"},
      {"clumps, cells of 2^31 vertices", fault_of(clump_points(Clumps{U64s{1}, U64s{k2to31}, tri}, U64s{}, 3)),
       "clump 0 has 2147483648 vertices per cell, beyond the builders' 32-bit counts"},
      {"clumps, a point of the second cell of the second clump",
       fault_of(clump_points(Clumps{U64s{1, 2}, U64s{3, 3}, tri_tri}, U64s{0, 1, 2, 0, 1, 2, 0, 1, 5}, 3)),
       "point number 5 of clump 1, cell 1 is not below the 3 points added"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.fault, c.want);
  }
}

// A clump without cells takes nothing and is not looked at further.
TEST(HostTopology, ClumpsAsAWhole) {
  // Clump 0 has no cells, so neither its unknown type 9 nor its size 0 is a fault. The other two
  // take 3 and 4 numbers, which is exactly the list's 7.
  const auto points = clump_points(Clumps{U64s{0, 1, 1}, U64s{0, 3, 4}, std::vector<CellType>{CellType(9),
                                                                                              CellType::Triangle,
                                                                                              CellType::Tetrahedron}},
                                   U64s{2, 1, 0, 0, 1, 2, 3}, 4);
  ASSERT_TRUE(points.ok());
  EXPECT_EQ(*points, (Ints{2, 1, 0, 0, 1, 2, 3}));
}

// The point numbers of a long list narrowed on several threads are those of one thread, for
// lists of every length up to a few runs; so is the first fault.
TEST(HostTopology, ClumpsOnAnyThreads) {
  const std::vector<CellType> tri{CellType::Triangle};
  std::vector<std::vector<int>> results;
  for (const unsigned threads : {1u, 8u}) {
    common::set_parallel_threads(threads);
    // The short lists have fewer cells than the eight threads, down to none at all; the last has
    // 2,100,003 numbers.
    for (const std::size_t cells :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{700'001}}) {
      SCOPED_TRACE(cells);
      U64s indices(3 * cells);
      for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = (i * 7919) % 1000;
      const U64s counts{cells};
      const U64s sizes{3};
      auto points = clump_points(Clumps{counts, sizes, tri}, indices, 1000);
      ASSERT_TRUE(points.ok());
      ASSERT_EQ(points->size(), indices.size());
      // Compares with the input itself, so a mistake that both thread counts share would also be
      // seen.
      EXPECT_TRUE(std::equal(indices.begin(), indices.end(), points->begin(),
                             [](std::uint64_t i, int p) { return std::uint64_t(p) == i; }));
      results.push_back(std::move(points).value());
    }
    U64s indices(3'000'000, 1);
    // 1000 is the first number that is not below the 1000 points.
    indices[2'999'999] = 1000;
    // Cut to 32 bits this would be 0 and pass. Position 1,500,000 lies in cell 500000, ahead of
    // the bad last number, so this one must be reported whichever thread finishes first.
    indices[1'500'000] = std::uint64_t{1} << 33;
    const U64s counts{1'000'000};
    const U64s sizes{3};
    EXPECT_EQ(fault_of(clump_points(Clumps{counts, sizes, tri}, indices, 1000)),
              "point number 8589934592 of clump 0, cell 500000 is not below the 1000 points added");
    // The list still holds both bad numbers, yet the message is about its length: the total is
    // checked before any point number.
    EXPECT_EQ(fault_of(clump_points(Clumps{U64s{2}, U64s{3}, tri}, indices, 1000)),
              "the clumps take 6 point numbers but the list holds 3000000");
  }
  common::set_parallel_threads(0);
  ASSERT_EQ(results.size(), 10u);
  // Five lengths per thread count, so an input's two results stand 5 apart.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(results[i] == results[i + 5]) << i;
}

}  // namespace
}  // namespace bridge::host
