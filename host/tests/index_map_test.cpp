/*
 * Checks how elements keep a stable offset while their index follows the current order, and how
 * ranges walk them. The tests append, delete and reorder elements of a detail, then compare
 * lookups in both directions with the offsets that a range yields. Two helpers flatten a range
 * into single offsets or into half-open runs, so expectations can be written as plain lists. The
 * range tests add the page limit on runs, which the parallel split also has to respect.
 */
#include <GA/GA_Range.h>
#include <GA/GA_SplittableRange.h>
#include <GEO/GEO_PrimPoly.h>
#include <GU/GU_Detail.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Offsets = std::vector<GA_Offset>;
using Runs = std::vector<std::pair<GA_Offset, GA_Offset>>;

Offsets walk(const GA_Range& range) {
  Offsets offsets;
  for (const GA_Offset offset : range) offsets.push_back(offset);
  return offsets;
}

// Collects the runs as pairs of first offset and offset past the last, so {0, 3} stands for 0, 1
// and 2.
Runs blocks(const GA_Range& range) {
  Runs runs;
  GA_Offset start = 0;
  GA_Offset end = 0;
  // The loop has no step of its own: blockAdvance fills in the next run, moves the iterator past
  // it and returns false when none is left.
  for (GA_Iterator it(range); it.blockAdvance(start, end);) runs.emplace_back(start, end);
  return runs;
}

// The index interval is fixed from the size at the time of the call, so a new range has to be made
// after elements are added.
GA_Range ordered(const GA_IndexMap& map) { return GA_Range(map, GA_Index(0), map.indexSize(), GA_Range::ordered()); }

TEST(IndexMap, BlocksTakeConsecutiveOffsetsAfterThoseInUse) {
  GU_Detail detail;
  const GA_IndexMap& points = detail.getPointMap();
  EXPECT_EQ(detail.appendPointBlock(5), 0);
  EXPECT_EQ(detail.appendPointBlock(3), 5);
  // An empty block takes no offset but still reports the next one, 8, which the following point
  // then gets.
  EXPECT_EQ(detail.appendPointBlock(0), 8);
  EXPECT_EQ(detail.appendPoint(), 8);
  EXPECT_EQ(points.indexSize(), 9);
  EXPECT_EQ(points.offsetSize(), 9);
  EXPECT_TRUE(points.isTrivialMap());
  EXPECT_EQ(points.indexFromOffset(7), 7);
  EXPECT_EQ(points.offsetFromIndex(7), 7);
  // A negative count is refused before anything changes, so the offset size is still 9 afterwards.
  EXPECT_THROW(detail.appendPointBlock(-1), std::invalid_argument);
  EXPECT_EQ(points.offsetSize(), 9);
}

TEST(IndexMap, LookupsOutsideTheClassAreInvalid) {
  GU_Detail detail;
  detail.appendPointBlock(3);
  // The values lie just below, just past and far past the three points. The low 32 bits of 1 << 40
  // are zero, so a lookup that narrowed it would wrongly find offset 0.
  for (const GA_Offset offset : {GA_Offset(-1), GA_Offset(3), GA_Offset(1) << 40}) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(detail.pointIndex(offset), GA_INVALID_INDEX);
    EXPECT_EQ(detail.pointOffset(offset), GA_INVALID_OFFSET);
    EXPECT_FALSE(detail.getPointMap().isOffsetActive(offset));
  }
}

TEST(IndexMap, DeletedPointsLeaveVacantOffsetsAndTheIndexOrder) {
  GU_Detail detail;
  detail.appendPointBlock(6);
  EXPECT_TRUE(detail.destroyPointOffset(1));
  EXPECT_TRUE(detail.destroyPointOffset(3));
  const GA_IndexMap& points = detail.getPointMap();
  EXPECT_FALSE(points.isTrivialMap());
  EXPECT_TRUE(points.isOffsetVacant(3));
  EXPECT_FALSE(points.isOffsetVacant(4));
  EXPECT_EQ(detail.getNumPoints(), 4);
  EXPECT_EQ(detail.getNumPointOffsets(), 6);
  // Position in this list is the offset. With 1 and 3 gone, the survivors 0, 2, 4 and 5 close up
  // to indices 0 to 3 but keep their offsets.
  const std::vector<GA_Index> indices = {0, GA_INVALID_INDEX, 1, GA_INVALID_INDEX, 2, 3};
  for (GA_Offset offset = 0; offset < 6; ++offset) EXPECT_EQ(points.indexFromOffset(offset), indices[offset]);
  EXPECT_EQ(points.offsetFromIndex(3), 5);
  EXPECT_EQ(points.offsetFromIndex(4), GA_INVALID_OFFSET);

  // Deleting a vacant offset fails in the same way as deleting one past the end.
  EXPECT_THROW(detail.destroyPointOffset(3), std::out_of_range);
  EXPECT_THROW(detail.destroyPointOffset(6), std::out_of_range);

  // New points follow every offset in use, vacant ones included.
  EXPECT_EQ(detail.appendPointBlock(2), 6);
  EXPECT_EQ(points.indexFromOffset(7), 5);
  EXPECT_EQ(points.offsetFromIndex(4), 6);
  EXPECT_EQ(walk(detail.getPointRange()), (Offsets{0, 2, 4, 5, 6, 7}));
}

TEST(IndexMap, PointsThatVerticesUseAreNotDeleted) {
  GU_Detail detail;
  GEO_PrimPoly::build(&detail, 3);
  // Refusal is reported by the return value, not by an exception, and the point count stays at 3.
  EXPECT_FALSE(detail.destroyPointOffset(1));
  EXPECT_EQ(detail.getNumPoints(), 3);
  // Removing the polygon frees its vertices but leaves its points, so point 1 can be deleted a few
  // lines later. The three vertex offsets remain as vacant ones.
  detail.destroyPrimitiveOffset(0);
  EXPECT_EQ(detail.getNumPrimitives(), 0);
  EXPECT_EQ(detail.getNumVertices(), 0);
  EXPECT_EQ(detail.getNumVertexOffsets(), 3);
  EXPECT_TRUE(detail.destroyPointOffset(1));

  GEO_PrimPoly::build(&detail, 4);
  // The second polygon got primitive offset 1, since vacant offset 0 is not reused. The true
  // argument also deletes its four points, offsets 3 to 6, which leaves 0 and 2 of the first
  // three.
  detail.destroyPrimitiveOffset(1, true);
  EXPECT_EQ(walk(detail.getPointRange()), (Offsets{0, 2}));
  EXPECT_THROW(detail.destroyPrimitiveOffset(1), std::out_of_range);
}

TEST(IndexMap, ReorderGivesAnyOrderToTheLiveElements) {
  GU_Detail detail;
  detail.appendPointBlock(5);
  detail.destroyPointOffset(2);
  GA_IndexMap& points = detail.getPointMap();
  // An offset's place in the list becomes its index, so offset 4 gets index 0 and offset 1 gets
  // index 3.
  points.reorder(GA_OffsetList({4, 0, 3, 1}));
  EXPECT_FALSE(points.isTrivialMap());
  EXPECT_EQ(points.indexFromOffset(4), 0);
  EXPECT_EQ(points.indexFromOffset(1), 3);
  EXPECT_EQ(points.offsetFromIndex(2), 3);
  // A whole range walks offsets; an ordered one walks indices.
  EXPECT_EQ(walk(detail.getPointRange()), (Offsets{0, 1, 3, 4}));
  EXPECT_EQ(walk(ordered(points)), (Offsets{4, 0, 3, 1}));
  // The index interval is half open: indices 1 and 2 hold offsets 0 and 3.
  EXPECT_EQ(walk(GA_Range(points, GA_Index(1), GA_Index(3), GA_Range::ordered())), (Offsets{0, 3}));

  // New elements take the indices after the last.
  EXPECT_EQ(detail.appendPointBlock(2), 5);
  EXPECT_EQ(walk(ordered(points)), (Offsets{4, 0, 3, 1, 5, 6}));
  detail.destroyPointOffset(3);
  EXPECT_EQ(walk(ordered(points)), (Offsets{4, 0, 1, 5, 6}));

  // The live offsets are now 4, 0, 1, 5 and 6. The first list leaves out 6, the second names 5
  // twice, and the third names the deleted 3.
  for (const GA_OffsetList& bad : {GA_OffsetList({4, 0, 1, 5}), GA_OffsetList({4, 0, 1, 5, 5}),
                                   GA_OffsetList({4, 0, 1, 5, 3})}) {
    EXPECT_THROW(points.reorder(bad), std::invalid_argument);
  }
}

TEST(Range, WalksTheLiveElementsOfAnOffsetInterval) {
  GU_Detail detail;
  EXPECT_EQ(walk(detail.getPointRange()), Offsets{});
  detail.appendPointBlock(6);
  detail.destroyPointOffset(2);
  // The end is exclusive and offset 2 is vacant, so [1, 5) yields 1, 3 and 4. Bounds outside the
  // map are clipped, as the next range shows.
  const GA_Range range(detail.getPointMap(), GA_Offset(1), GA_Offset(5));
  EXPECT_EQ(walk(range), (Offsets{1, 3, 4}));
  EXPECT_EQ(walk(GA_Range(detail.getPointMap(), GA_Offset(-3), GA_Offset(100))), (Offsets{0, 1, 3, 4, 5}));

  Offsets by_iterator;
  for (GA_Iterator it(range); !it.atEnd(); ++it) by_iterator.push_back(it.getOffset());
  EXPECT_EQ(by_iterator, walk(range));
  GA_Iterator it = range.begin();
  EXPECT_FALSE(it == range.end());
  for (int i = 0; i < 3; ++i) ++it;
  EXPECT_TRUE(it == range.end());
}

TEST(Range, BlocksAreRunsOfConsecutiveOffsetsWithinOnePage) {
  GU_Detail detail;
  detail.appendPointBlock(2500);
  // Pages hold 1024 offsets, so runs break at 1024 and 2048 even where no point is missing.
  EXPECT_EQ(blocks(detail.getPointRange()), (Runs{{0, 1024}, {1024, 2048}, {2048, 2500}}));
  detail.destroyPointOffset(3);
  detail.destroyPointOffset(1500);
  const Runs holes{{0, 3}, {4, 1024}, {1024, 1500}, {1501, 2048}, {2048, 2500}};
  EXPECT_EQ(blocks(detail.getPointRange()), holes);
  // Deletion alone keeps indices in offset order, so the ordered walk breaks at the same places.
  EXPECT_EQ(blocks(ordered(detail.getPointMap())), holes);

  // In index order, a block ends where the next index is not the next offset.
  GU_Detail small;
  small.appendPointBlock(6);
  small.getPointMap().reorder(GA_OffsetList({2, 3, 0, 1, 4, 5}));
  EXPECT_EQ(blocks(ordered(small.getPointMap())), (Runs{{2, 4}, {0, 2}, {4, 6}}));
}

TEST(SplittableRange, SplitsOnlyAtPageBoundaries) {
  GU_Detail detail;
  detail.appendPointBlock(5000);
  std::vector<std::pair<GA_Offset, GA_Offset>> pieces;
  std::mutex mutex;
  // Cuts can fall at 1024, 2048, 3072 and 4096, so there are at most five pieces; how many are
  // made is left open.
  UTparallelFor(GA_SplittableRange(GA_Range(detail.getPointMap(), GA_Offset(100), GA_Offset(4900))),
                [&](const GA_SplittableRange& piece) {
                  Runs runs = blocks(piece);
                  // Pieces may be handled on several threads at once, so adding to the shared list
                  // is locked.
                  const std::lock_guard lock(mutex);
                  pieces.emplace_back(runs.front().first, runs.back().second);
                });
  // Pieces can finish in any order; sorting lets neighbours be compared to show that they meet
  // without gap or overlap.
  std::sort(pieces.begin(), pieces.end());
  ASSERT_FALSE(pieces.empty());
  EXPECT_EQ(pieces.front().first, 100);
  EXPECT_EQ(pieces.back().second, 4900);
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].second, pieces[i + 1].first);
    EXPECT_EQ(pieces[i].second % GA_PAGE_SIZE, 0);
  }
  // An ordered range stays whole.
  int calls = 0;
  // Although the 5000 points span five pages, the body is expected to run once.
  UTparallelFor(GA_SplittableRange(ordered(detail.getPointMap())), [&](const GA_SplittableRange&) { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST(IndexMap, VertexAndPrimitiveMapsGrowWithThePrimitives) {
  GU_Detail detail;
  GEO_PrimPoly::build(&detail, 3);
  GEO_PrimPoly::build(&detail, 4);
  EXPECT_EQ(detail.getNumPoints(), 7);
  EXPECT_EQ(detail.getNumVertices(), 7);
  EXPECT_EQ(detail.getNumPrimitives(), 2);
  EXPECT_EQ(walk(detail.getPrimitiveRange()), (Offsets{0, 1}));
  EXPECT_EQ(detail.getIndexMap(GA_ATTRIB_DETAIL).indexSize(), 1);
  // Comparing addresses shows that both accessors return the same map, not an equal copy.
  EXPECT_EQ(&detail.getIndexMap(GA_ATTRIB_VERTEX), &detail.getVertexMap());
}

}  // namespace
