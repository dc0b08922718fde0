#include "vtk/src/model/cells.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "common/src/parallel.hpp"

namespace skelda {
namespace {

using U32s = std::vector<std::uint32_t>;
using U64s = std::vector<std::uint64_t>;

TEST(CellVertices, ConversionsBothWays) {
  struct Case {
    const char* what;
    XmlCellVertices xml;
    LegacyCellVertices legacy;
  };
  const Case cases[] = {
      {"two cells", {{0, 1, 2, 2, 3, 0}, {3, 6}}, {2, {3, 0, 1, 2, 3, 2, 3, 0}}},
      {"empty", {{}, {}}, {0, {}}},
      {"empty first cell", {{5, 6}, {0, 2}}, {2, {0, 2, 5, 6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CellVertices(c.xml).into_legacy(), c.legacy);
    EXPECT_EQ(CellVertices(c.legacy).into_xml(), c.xml);
    // Each layout converts to itself unchanged.
    EXPECT_EQ(CellVertices(c.legacy).into_legacy(), c.legacy);
    EXPECT_EQ(CellVertices(c.xml).into_xml(), c.xml);
  }
  // Connectivity after the last end offset is dropped.
  EXPECT_EQ(CellVertices(XmlCellVertices{{1, 2, 9}, {2}}).into_legacy(), (LegacyCellVertices{1, {2, 1, 2}}));
  // Word counts only: a last count beyond the words passes when the totals match.
  EXPECT_EQ(CellVertices(LegacyCellVertices{1, {3, 7}}).into_xml(), (XmlCellVertices{{7}, {3}}));
}

// A list long enough for several threads: the same layout on any number of them, the last
// count beyond the words included.
TEST(CellVertices, LongLegacyListsOnAnyThreads) {
  LegacyCellVertices legacy{200000, {}};
  XmlCellVertices want;
  for (std::uint32_t c = 0; c < legacy.num_cells; ++c) {
    const std::uint32_t n = c % 5;
    legacy.vertices.push_back(n);
    for (std::uint32_t k = 0; k < n; ++k) {
      legacy.vertices.push_back(c + k);
      want.connectivity.push_back(c + k);
    }
    want.offsets.push_back(want.connectivity.size());
  }
  // The last cell has 4 indices: two of them are cut off, and its end offset stays.
  legacy.vertices.resize(legacy.vertices.size() - 2);
  want.connectivity.resize(want.connectivity.size() - 2);
  for (const unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(threads);
    common::set_parallel_threads(threads);
    EXPECT_EQ(CellVertices(legacy).into_xml(), want);
  }
  common::set_parallel_threads(0);
}

// Lists whose cells mostly have one count: where the counts differ (also in a way that keeps
// the list's length, across a thread's run) or the words are cut, the cells still come out as
// the counts say.
TEST(CellVertices, LongListsOfOneCount) {
  constexpr std::uint32_t kCells = 200000;
  const auto legacy_of = [](const std::vector<std::uint32_t>& counts) {
    LegacyCellVertices legacy{static_cast<std::uint32_t>(counts.size()), {}};
    XmlCellVertices xml;
    for (std::uint32_t c = 0; c < counts.size(); ++c) {
      legacy.vertices.push_back(counts[c]);
      for (std::uint32_t k = 0; k < counts[c]; ++k) {
        legacy.vertices.push_back(c + k);
        xml.connectivity.push_back(c + k);
      }
      xml.offsets.push_back(xml.connectivity.size());
    }
    return std::pair{legacy, xml};
  };
  std::vector<std::uint32_t> counts(kCells, 4);
  std::vector<std::vector<std::uint32_t>> cases = {counts, counts, counts, counts};
  cases[1][65536] = 5;  // one longer and one shorter: the same length
  cases[1][65537] = 3;
  cases[2][kCells - 1] = 3;  // one shorter
  cases[3][0] = 0;            // the first differs
  cases[3][1] = 8;
  for (const unsigned threads : {1u, 8u}) {
    common::set_parallel_threads(threads);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "case " << i << ", threads " << threads);
      const auto [legacy, xml] = legacy_of(cases[i]);
      EXPECT_EQ(CellVertices(legacy).into_xml(), xml);
    }
    // Promised counts that differ from the words, and a cut last cell, are refused.
    auto [legacy, xml] = legacy_of(counts);
    EXPECT_FALSE(CellVertices(LegacyCellVertices{kCells - 1, legacy.vertices}).into_xml().has_value());
    legacy.vertices.pop_back();
    EXPECT_FALSE(CellVertices(LegacyCellVertices{kCells + 1, legacy.vertices}).into_xml().has_value());
  }
  common::set_parallel_threads(0);
}

// The connectivity and offsets a writer makes a run at a time are those of the XML layout, from
// any index on: counts that differ (cells of no vertex among them) and one count, over many
// anchors.
TEST(CellVertices, ConnectivityMadeARunAtATime) {
  const auto legacy_of = [](std::uint32_t cells, auto count_of) {
    LegacyCellVertices legacy{cells, {}};
    for (std::uint32_t c = 0; c < cells; ++c) {
      legacy.vertices.push_back(count_of(c));
      for (std::uint32_t k = 0; k < count_of(c); ++k) legacy.vertices.push_back(7 * c + k);
    }
    return legacy;
  };
  const LegacyCellVertices lists[] = {
      legacy_of(30000, [](std::uint32_t c) { return c % 5; }),
      legacy_of(30000, [](std::uint32_t c) { return c < 5000 ? 0u : 1 + c % 3; }),
      legacy_of(30000, [](std::uint32_t) { return 4u; }),
      legacy_of(3, [](std::uint32_t) { return 0u; }),
      legacy_of(0, [](std::uint32_t) { return 1u; }),
  };
  for (const LegacyCellVertices& legacy : lists) {
    SCOPED_TRACE(testing::Message() << legacy.num_cells << " cells of " << legacy.vertices.size() << " words");
    const auto xml = CellVertices(legacy).into_xml().value();
    const auto offsets = end_offsets(legacy).value();
    EXPECT_EQ(offsets, xml.offsets);
    const auto count = legacy.common_count();
    const LegacyConnectivity made = count ? LegacyConnectivity(legacy, *count) : LegacyConnectivity(legacy, offsets);
    ASSERT_EQ(made.size(), xml.connectivity.size());
    const std::size_t n = made.size();
    for (const auto& [first, last] : std::vector<std::pair<std::size_t, std::size_t>>{
             {0, n}, {0, n / 2}, {n / 3, n}, {4095 % (n + 1), 4097 % (n + 1)}, {n / 7, n / 7 + 9000 % (n + 1)}}) {
      if (first > last || last > n) continue;
      U64s got(last - first);
      made.copy(first, last, got.data());
      EXPECT_TRUE(std::equal(got.begin(), got.end(), xml.connectivity.begin() + static_cast<std::ptrdiff_t>(first)))
          << first << ".." << last;
    }
    // The words a copy from an index on may skip come before that index's word (after its
    // cell's count and the counts of the cells before it), and grow with the index.
    std::size_t before = 0;
    for (std::size_t i = 0; i < n; i += 977) {
      const auto cell = std::size_t(std::upper_bound(offsets.begin(), offsets.end(), i) - offsets.begin());
      EXPECT_LE(made.words_before(i), i + cell + 1);
      EXPECT_GE(made.words_before(i), before);
      before = made.words_before(i);
    }
    EXPECT_EQ(made.words_before(n), legacy.vertices.size());
    if (count) {
      const CommonCountOffsets formula{legacy.num_cells, *count};
      U64s got(formula.size());
      formula.copy(0, got.size(), got.data());
      EXPECT_TRUE(std::equal(got.begin(), got.end(), xml.offsets.begin(), xml.offsets.end()));
    }
  }
}

TEST(CellVertices, Refusals) {
  const std::uint64_t big = std::uint64_t{1} << 32;
  const XmlCellVertices bad_xml[] = {
      {{5, 6}, {2, 1}},    // decreasing end offsets
      {{5, 6}, {3}},       // end beyond the connectivity
      {{5, 6}, {big}},     // end offset of 2^32
      {{big}, {1}},        // point index of 2^32
  };
  for (const auto& x : bad_xml) {
    SCOPED_TRACE(common::debug_string(x));
    EXPECT_FALSE(CellVertices(x).into_legacy().has_value());
  }
  const LegacyCellVertices bad_legacy[] = {
      {2, {3, 1, 2}},        // two cells promised, the words hold one
      {3, {0, 0}},           // more cells than words
      {1, {1, 4, 1, 5}},     // more cells than promised
      {1, {0, 9}},           // a stray index
  };
  for (const auto& l : bad_legacy) {
    SCOPED_TRACE(common::debug_string(l));
    EXPECT_FALSE(CellVertices(l).into_xml().has_value());
  }
}

TEST(CellVertices, DefaultAndCount) {
  const CellVertices d;
  EXPECT_EQ(d, CellVertices(XmlCellVertices{}));
  EXPECT_EQ(CellVertices(LegacyCellVertices{2, {0, 0}}).num_cells(), 2u);
  EXPECT_EQ(CellVertices(XmlCellVertices{{1}, {1, 1}}).num_cells(), 2u);
}

TEST(CellType, FromNumberMatchesMemberTable) {
  const std::set<int> members = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 21, 22, 23, 24, 25, 26,
                                 27, 28, 29, 30, 31, 32, 33, 34, 35, 41, 42, 51, 52, 53, 54, 55, 56, 60, 61, 62,
                                 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81};
  ASSERT_EQ(members.size(), 59u);
  for (int n = 0; n < 256; ++n) {
    const auto t = model::cell_type_from_number(static_cast<std::uint8_t>(n));
    EXPECT_EQ(t.has_value(), members.count(n) == 1) << n;
    if (t) {
      EXPECT_EQ(static_cast<int>(*t), n);
    }
  }
  EXPECT_EQ(model::cell_type_from_number(5), model::CellType::Triangle);
  EXPECT_EQ(model::cell_type_from_number(42), model::CellType::Polyhedron);
  EXPECT_EQ(model::cell_type_from_number(81), model::CellType::BezierPyramid);
  EXPECT_EQ(common::debug_string(model::CellType::QuadraticLinearWedge), "QuadraticLinearWedge");
}

TEST(CellType, ListsOfNumbersStopAtTheFirstWithoutAType) {
  std::vector<model::CellType> out;
  EXPECT_EQ(model::cell_types_from_numbers(std::vector<std::uint8_t>{5, 10, 42}, out), std::nullopt);
  EXPECT_EQ(out, (std::vector{model::CellType::Triangle, model::CellType::Tetra, model::CellType::Polyhedron}));
  EXPECT_EQ(model::cell_types_from_numbers(std::vector<std::uint8_t>{}, out), std::nullopt);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(model::cell_types_from_numbers(std::vector<std::uint8_t>{5, 0, 15}, out), 1u);
  EXPECT_EQ(model::cell_types_from_numbers(std::vector<std::uint32_t>{5, 10, 5 + 256}, out), 2u);
  EXPECT_EQ(model::cell_types_from_numbers(std::vector<std::uint32_t>{81, 1}, out), std::nullopt);
  EXPECT_EQ(out, (std::vector{model::CellType::BezierPyramid, model::CellType::Vertex}));
}

// A long list gives the same types, or the same first number without one, on any threads.
TEST(CellType, LongListsOfNumbersOnAnyThreads) {
  constexpr std::size_t kRun = std::size_t{1} << 16;
  std::vector<std::uint32_t> numbers(3 * kRun + 7);
  for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = i % 2 == 0 ? 10 : 5;
  for (const unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(threads);
    common::set_parallel_threads(threads);
    std::vector<model::CellType> out;
    EXPECT_EQ(model::cell_types_from_numbers(numbers, out), std::nullopt);
    ASSERT_EQ(out.size(), numbers.size());
    EXPECT_EQ(out[2 * kRun], model::CellType::Tetra);
    EXPECT_EQ(out[2 * kRun + 1], model::CellType::Triangle);
    for (const std::size_t bad : {kRun - 1, kRun, numbers.size() - 1}) {
      std::vector<std::uint32_t> with_bad = numbers;
      with_bad[bad] = 0;
      with_bad[numbers.size() - 1] = 256;  // a later one never wins
      EXPECT_EQ(model::cell_types_from_numbers(with_bad, out), bad);
    }
  }
  common::set_parallel_threads(0);
}

TEST(Extent, Conversions) {
  using model::Extent;
  using model::ExtentDims;
  using model::ExtentRanges;
  using model::IndexRange;
  const Extent ranges = ExtentRanges{{IndexRange{0, 9}, IndexRange{0, 4}, IndexRange{0, 0}}};
  EXPECT_EQ(ranges.into_dims(), (std::array<std::uint32_t, 3>{10, 5, 1}));
  const Extent dims = ExtentDims{{10, 5, 1}};
  EXPECT_EQ(dims.into_ranges(), std::get<ExtentRanges>(ranges).ranges);
  EXPECT_EQ(Extent(ExtentRanges{dims.into_ranges()}).into_dims(), (std::array<std::uint32_t, 3>{10, 5, 1}));
  EXPECT_EQ(dims.num_points(), 50u);
  EXPECT_EQ(dims.num_cells(), 36u);  // a flat set: 9 x 4 pixels
  EXPECT_EQ(Extent(ExtentDims{{3, 4, 5}}).num_cells(), 24u);
  EXPECT_EQ(Extent(ExtentDims{{1, 1, 1}}).num_cells(), 1u);
  EXPECT_EQ(Extent(ExtentDims{{0, 4, 5}}).num_cells(), 0u);
  // Counts beyond 64 bits are none, never wrapped or saturated; 2^64 - 1 itself is a count.
  EXPECT_EQ(model::structured_num_points({1u << 22, 1u << 21, 1u << 21}), std::nullopt);
  EXPECT_EQ(model::structured_num_points({65535, 42009217, 6700417}), UINT64_MAX);
  EXPECT_EQ(model::structured_num_cells({1u << 30, 1u << 30, 1u << 30}), std::nullopt);
  EXPECT_EQ(model::structured_num_points({1u << 22, 0, 1u << 21}), 0u);
  // An axis of 2^32 points has a size but no 32-bit dimension.
  const Extent widest = ExtentRanges{{IndexRange{INT32_MIN, INT32_MAX}, IndexRange{0, 0}, IndexRange{0, 0}}};
  EXPECT_EQ(widest.sizes(), (std::array<std::uint64_t, 3>{std::uint64_t{1} << 32, 1, 1}));
  EXPECT_EQ(widest.into_dims(), std::nullopt);
  EXPECT_EQ(widest.num_points(), std::uint64_t{1} << 32);
  EXPECT_EQ(Extent(ExtentDims{{1u << 22, 1u << 21, 1u << 21}}).num_points(), std::nullopt);
  EXPECT_EQ(Extent(ExtentRanges{{IndexRange{3, 2}, IndexRange{0, 1}, IndexRange{-2, 2}}}).into_dims(),
            (std::array<std::uint32_t, 3>{0, 2, 5}));
  EXPECT_EQ(Extent(ExtentDims{{0, 1, 2}}).into_ranges()[0], (IndexRange{0, -1}));
  EXPECT_EQ(Extent(), Extent(ExtentRanges{}));
  EXPECT_EQ(common::debug_string(Extent(ExtentRanges{{IndexRange{0, 9}, {}, {}}})), "Ranges([0..=9, 0..=0, 0..=0])");
}

}  // namespace
}  // namespace skelda
