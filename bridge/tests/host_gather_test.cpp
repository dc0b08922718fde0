// Reading one host attribute for the elements of a mesh: values in blocks, strings as the
// whole table and positions into it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <GA/GA_ATIString.h>
#include <GA/GA_Handle.h>
#include <GU/GU_Detail.h>

#include "bridge/src/mesh/gather.hpp"

namespace bridge::host {
namespace {

using Views = std::vector<std::string_view>;
using I64s = std::vector<std::int64_t>;

ElementRuns runs(std::initializer_list<OffsetRun> list) {
  ElementRuns out;
  for (const OffsetRun& run : list) out.append(run.start, run.count);
  return out;
}

GA_ATIString* strings(GU_Detail& detail, int tuple) {
  return GA_ATIString::cast(detail.addTuple(GA_STORE_STRING, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "s", tuple));
}

TEST(HostGather, RunsJoinWhereTheyMeet) {
  const ElementRuns elements = runs({{0, 2}, {2, 3}, {7, 1}, {8, 0}, {9, 1}});
  ASSERT_EQ(elements.runs().size(), 3u);
  EXPECT_EQ(elements.runs()[0].count, 5);
  EXPECT_EQ(elements.runs()[2].start, 9);
  EXPECT_EQ(elements.size(), 7);
}

// The whole table in its order, strings of elements not gathered included; -1 for no string.
TEST(HostGather, StringTableAndPositions) {
  GU_Detail detail;
  detail.appendPointBlock(4);
  GA_ATIString* s = strings(detail, 1);
  s->setString(3, "a");
  s->setString(0, "b");
  s->setString(3, "c");
  s->setString(2, "b");
  const StringValues values = read_strings(*s, runs({{0, 3}}));
  EXPECT_EQ(values.table, (Views{"b", "c"}));
  EXPECT_EQ(values.indices, (I64s{0, -1, 0}));
}

// Positions run densely where the host's handles have holes, also for a handle at or above
// the table's string count.
TEST(HostGather, TableWithHoles) {
  GU_Detail detail;
  detail.appendPointBlock(3);
  GA_ATIString* s = strings(detail, 2);
  s->setString(0, "x", 0);
  s->setString(1, "gone", 1);
  s->setString(2, "y", 1);
  s->setString(1, "", 1);
  ASSERT_EQ(s->getTableEntries(), 2);
  ASSERT_EQ(s->getHandle(2, 1), 2);
  const StringValues values = read_strings(*s, runs({{2, 1}, {0, 2}}));
  EXPECT_EQ(values.table, (Views{"x", "y"}));
  EXPECT_EQ(values.indices, (I64s{-1, 1, 0, -1, -1, -1}));
}

TEST(HostGather, EmptyTableAndNoElements) {
  GU_Detail detail;
  detail.appendPointBlock(2);
  GA_ATIString* s = strings(detail, 1);
  const StringValues none = read_strings(*s, runs({{0, 2}}));
  EXPECT_EQ(none.table, Views{});
  EXPECT_EQ(none.indices, (I64s{-1, -1}));
  s->setString(0, "a");
  const StringValues nothing = read_strings(*s, ElementRuns());
  EXPECT_EQ(nothing.table, Views{"a"});
  EXPECT_EQ(nothing.indices, I64s{});
}

// Values element after element over the runs, components in order; 8-bit values as stored.
TEST(HostGather, ValuesInBlocks) {
  GU_Detail detail;
  detail.appendPointBlock(5);
  GA_RWHandleT<fpreal32> f(detail.addTuple(GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "f", 2));
  for (GA_Offset p = 0; p < 5; ++p) {
    f.set(p, 0, float(p));
    f.set(p, 1, -float(p));
  }
  EXPECT_EQ(read_values<float>(*f.getAttribute(), runs({{3, 2}, {0, 1}})), (std::vector<float>{3, -3, 4, -4, 0, 0}));
  GA_RWHandleT<int32> b(detail.addTuple(GA_STORE_BOOL, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "b", 1));
  b.set(1, 5);
  EXPECT_EQ(read_values<std::int8_t>(*b.getAttribute(), runs({{0, 3}})), (std::vector<std::int8_t>{0, 1, 0}));
  GA_RWHandleT<int32> i8(detail.addTuple(GA_STORE_INT8, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "i8", 1));
  i8.set(0, 127);
  i8.set(1, -128);
  i8.set(2, 300);
  EXPECT_EQ(read_values<std::int8_t>(*i8.getAttribute(), runs({{0, 3}})), (std::vector<std::int8_t>{127, -128, 44}));
  EXPECT_TRUE(read_values<double>(*f.getAttribute(), ElementRuns()).empty());
}

}  // namespace
}  // namespace bridge::host
