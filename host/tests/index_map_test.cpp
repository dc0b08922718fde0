#include <GA/GA_ElementGroup.h>
#include <GA/GA_Range.h>
#include <GEO/GEO_PrimPoly.h>
#include <GU/GU_Detail.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

std::vector<GA_Offset> walk(const GA_Range& range) {
  std::vector<GA_Offset> offsets;
  for (const GA_Offset offset : range) offsets.push_back(offset);
  return offsets;
}

std::vector<std::pair<GA_Offset, GA_Offset>> blocks(const GA_Range& range) {
  std::vector<std::pair<GA_Offset, GA_Offset>> runs;
  GA_Offset start = 0;
  GA_Offset end = 0;
  for (GA_Iterator it(range); it.blockAdvance(start, end);) runs.emplace_back(start, end);
  return runs;
}

TEST(IndexMap, BlocksTakeConsecutiveOffsetsAfterThoseInUse) {
  GU_Detail detail;
  GA_IndexMap& points = detail.getPointMap();
  EXPECT_EQ(points.addElementBlock(5), 0);
  EXPECT_EQ(points.addElementBlock(3), 5);
  EXPECT_EQ(points.addElementBlock(0), 8);
  EXPECT_EQ(detail.appendPoint(), 8);
  EXPECT_EQ(points.indexSize(), 9);
  EXPECT_EQ(points.offsetSize(), 9);
  EXPECT_TRUE(points.isTrivialMap());
  EXPECT_EQ(points.indexFromOffset(7), 7);
  EXPECT_EQ(points.offsetFromIndex(7), 7);
  EXPECT_THROW(points.addElementBlock(-1), std::invalid_argument);
  EXPECT_EQ(points.offsetSize(), 9);
}

TEST(IndexMap, LookupsOutsideTheClassAreInvalid) {
  GU_Detail detail;
  detail.appendPointBlock(3);
  for (const GA_Offset offset : {GA_Offset(-1), GA_Offset(3), GA_Offset(1) << 40}) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(detail.pointIndex(offset), GA_INVALID_INDEX);
    EXPECT_EQ(detail.pointOffset(offset), GA_INVALID_OFFSET);
    EXPECT_FALSE(detail.getPointMap().isOffsetActive(offset));
  }
}

TEST(IndexMap, DeletedPointsKeepTheirOffsetsAndLeaveTheIndexOrder) {
  GU_Detail detail;
  detail.appendPointBlock(6);
  detail.destroyPointOffset(1);
  detail.destroyPointOffset(3);
  const GA_IndexMap& points = detail.getPointMap();
  EXPECT_FALSE(points.isTrivialMap());
  EXPECT_EQ(detail.getNumPoints(), 4);
  EXPECT_EQ(detail.getNumPointOffsets(), 6);
  const std::vector<GA_Index> indices = {0, GA_INVALID_INDEX, 1, GA_INVALID_INDEX, 2, 3};
  for (GA_Offset offset = 0; offset < 6; ++offset) EXPECT_EQ(points.indexFromOffset(offset), indices[offset]);
  EXPECT_EQ(points.offsetFromIndex(3), 5);
  EXPECT_EQ(points.offsetFromIndex(4), GA_INVALID_OFFSET);
  points.compactIndices();
  EXPECT_EQ(points.offsetFromIndex(2), 4);

  EXPECT_THROW(detail.destroyPointOffset(3), std::out_of_range);
  EXPECT_THROW(detail.destroyPointOffset(6), std::out_of_range);

  // New points follow every offset in use, vacant ones included.
  EXPECT_EQ(detail.appendPointBlock(2), 6);
  EXPECT_EQ(points.indexFromOffset(7), 5);
  EXPECT_EQ(points.offsetFromIndex(4), 6);
  EXPECT_EQ(walk(GA_Range(points)), (std::vector<GA_Offset>{0, 2, 4, 5, 6, 7}));
}

TEST(Range, WalksEveryElementInIndexOrder) {
  GU_Detail detail;
  EXPECT_EQ(walk(GA_Range(detail.getPointMap())), std::vector<GA_Offset>{});
  detail.appendPointBlock(4);
  const GA_Range range(detail.getPointMap());
  EXPECT_EQ(walk(range), (std::vector<GA_Offset>{0, 1, 2, 3}));

  std::vector<GA_Offset> by_iterator;
  for (GA_Iterator it(range); !it.atEnd(); ++it) by_iterator.push_back(it.getOffset());
  EXPECT_EQ(by_iterator, walk(range));

  GA_Iterator it = range.begin();
  EXPECT_FALSE(it == range.end());
  for (int i = 0; i < 4; ++i) ++it;
  EXPECT_TRUE(it == range.end());
}

TEST(Range, BlocksAreRunsOfConsecutiveOffsetsWithinOnePage) {
  GU_Detail detail;
  detail.appendPointBlock(2500);
  using Runs = std::vector<std::pair<GA_Offset, GA_Offset>>;
  EXPECT_EQ(blocks(GA_Range(detail.getPointMap())), (Runs{{0, 1024}, {1024, 2048}, {2048, 2500}}));
  detail.destroyPointOffset(3);
  detail.destroyPointOffset(1500);
  EXPECT_EQ(blocks(GA_Range(detail.getPointMap())),
            (Runs{{0, 3}, {4, 1024}, {1024, 1500}, {1501, 2048}, {2048, 2500}}));
}

TEST(Range, SelectsAGroupOrItsComplement) {
  GU_Detail detail;
  detail.appendPointBlock(6);
  GA_ElementGroup* group = detail.createElementGroup(GA_ATTRIB_POINT, "picked");
  ASSERT_NE(group, nullptr);
  for (const GA_Offset offset : {1, 3, 4}) group->addOffset(offset);
  const GA_IndexMap& points = detail.getPointMap();
  EXPECT_EQ(walk(GA_Range(points, group)), (std::vector<GA_Offset>{1, 3, 4}));
  EXPECT_EQ(walk(GA_Range(points, group, true)), (std::vector<GA_Offset>{0, 2, 5}));
  EXPECT_EQ(walk(GA_Range(points, nullptr, true)), std::vector<GA_Offset>{});
  using Runs = std::vector<std::pair<GA_Offset, GA_Offset>>;
  EXPECT_EQ(blocks(GA_Range(points, group)), (Runs{{1, 2}, {3, 5}}));

  EXPECT_THROW(GA_Range(detail.getPrimitiveMap(), group), std::invalid_argument);
  GU_Detail other;
  other.appendPointBlock(6);
  EXPECT_THROW(GA_Range(other.getPointMap(), group), std::invalid_argument);
}

TEST(IndexMap, VertexAndPrimitiveMapsGrowWithThePrimitives) {
  GU_Detail detail;
  GEO_PrimPoly::build(&detail, 3);
  GEO_PrimPoly::build(&detail, 4);
  EXPECT_EQ(detail.getNumPoints(), 7);
  EXPECT_EQ(detail.getNumVertices(), 7);
  EXPECT_EQ(detail.getNumPrimitives(), 2);
  EXPECT_EQ(walk(GA_Range(detail.getPrimitiveMap())), (std::vector<GA_Offset>{0, 1}));
  EXPECT_EQ(detail.getIndexMap(GA_ATTRIB_DETAIL).indexSize(), 1);
  EXPECT_EQ(&detail.getIndexMap(GA_ATTRIB_VERTEX), &detail.getVertexMap());
}

}  // namespace
