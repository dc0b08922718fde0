/*
 * Converts cell lists between the count-prefixed layout and the layout with separate connectivity
 * and end offsets, and answers size questions about structured extents. end_offsets checks a
 * count-prefixed list and sums its counts; into_xml then uses those offsets to copy the indices in
 * parallel. LegacyConnectivity gives the same indices a range at a time without building them: its
 * constructors record an anchor at regular index steps, and place walks from the nearest one.
 * Cell-type numbers are checked against a table derived from cell_type_name, so that switch
 * decides which numbers are known.
 */
#include "vtk/src/model/cells.hpp"

#include <algorithm>
#include <array>

#include "common/src/large_storage.hpp"
#include "common/src/parallel.hpp"

namespace skelda {

namespace {
constexpr std::uint64_t kU32Limit = std::uint64_t{1} << 32;
constexpr std::size_t kCellsPerTask = std::size_t{1} << 16;
}  // namespace

// Looking at every stride-th word is enough: if cell 0 has n indices, cell 1's count must stand at
// word n + 1, and so on. Three triangles take 3 * 4 = 12 words, with counts at words 0, 4 and 8.
std::optional<std::uint32_t> LegacyCellVertices::common_count() const {
  if (num_cells == 0 || vertices.empty()) return std::nullopt;
  const std::uint32_t n = vertices[0];
  // Widened before the addition, as a count of 2^32 - 1 would otherwise wrap to a stride of 0.
  const std::uint64_t stride = std::uint64_t{n} + 1;
  // This equality also keeps c * stride inside the list in the parallel check.
  if (std::uint64_t{num_cells} * stride != vertices.size()) return std::nullopt;
  const bool all = common::parallel_all_of(num_cells, vertices.size() * sizeof(std::uint32_t),
                                           [&](std::size_t c) { return vertices[c * stride] == n; });
  if (!all) return std::nullopt;
  return n;
}

std::size_t CellVertices::num_cells() const {
  if (const auto* l = std::get_if<LegacyCellVertices>(this)) return l->num_cells;
  return std::get<XmlCellVertices>(*this).offsets.size();
}

// A legacy list is moved out as it is. XML offsets 3, 5 over indices 5 6 7 8 9 become the words 3
// 5 6 7 2 8 9.
std::optional<LegacyCellVertices> CellVertices::into_legacy() && {
  if (auto* l = std::get_if<LegacyCellVertices>(this)) return std::move(*l);
  const auto& x = std::get<XmlCellVertices>(*this);
  if (x.offsets.size() >= kU32Limit) return std::nullopt;
  LegacyCellVertices out;
  out.num_cells = static_cast<std::uint32_t>(x.offsets.size());
  // One word per cell and one per index; this is more than needed when connectivity follows the
  // last end offset.
  out.vertices.reserve(x.offsets.size() + x.connectivity.size());
  std::uint64_t prev = 0;
  for (std::uint64_t end : x.offsets) {
    // Checked before use: end - prev cannot wrap, its result fits a count word, and the loop below
    // stays inside the connectivity. Equal neighbouring offsets pass and give a cell with count 0.
    if (end >= kU32Limit || end < prev || end > x.connectivity.size()) return std::nullopt;
    out.vertices.push_back(static_cast<std::uint32_t>(end - prev));
    for (std::uint64_t i = prev; i < end; ++i) {
      const std::uint64_t idx = x.connectivity[i];
      if (idx >= kU32Limit) return std::nullopt;
      out.vertices.push_back(static_cast<std::uint32_t>(idx));
    }
    prev = end;
  }
  return out;
}

std::optional<common::LargeVector<std::uint64_t>> end_offsets(const LegacyCellVertices& l) {
  // Each cell needs at least its count word. The test also keeps the subtraction below from
  // wrapping.
  if (l.num_cells > l.vertices.size()) return std::nullopt;
  const std::size_t want_conn = l.vertices.size() - l.num_cells;
  common::LargeVector<std::uint64_t> offsets;
  // Per cell its count, then as many of its indices as the list still holds.
  // A list of one count needs no pass over it for its offsets.
  if (const auto n = l.common_count()) {
    common::resize_large(offsets, l.num_cells);
    common::parallel_runs(offsets.size(), kCellsPerTask, offsets.size() * sizeof(std::uint64_t),
                          [&](std::size_t first, std::size_t last) {
                            // Each offset depends on c alone, so the runs need nothing from each
                            // other: count 3 gives 3, 6, 9.
                            for (std::size_t c = first; c < last; ++c) offsets[c] = (c + 1) * *n;
                          });
    return offsets;
  }
  // The test at the top bounds num_cells by the number of words, so a wrong cell count cannot ask
  // for more room than the list justifies.
  common::reserve_large(offsets, l.num_cells);
  const std::uint32_t* word = l.vertices.data();
  const std::uint32_t* const end = word + l.vertices.size();
  std::size_t written = 0;
  std::uint64_t sum = 0;
  while (word != end) {
    if (offsets.size() == l.num_cells) return std::nullopt;  // more cells than promised
    const std::uint32_t n = *word++;
    // The sum takes the full count even when the list ends early. One cell with the words 3 7 8
    // gives the end offset 3, although only two indices are there.
    sum += n;
    offsets.push_back(sum);
    const auto take = std::min<std::size_t>(n, static_cast<std::size_t>(end - word));
    // written never passes want_conn, so the difference cannot wrap. Two cells with the words 2 7
    // 8 fail here: want_conn is 1, but the first cell takes 2.
    if (take > want_conn - written) return std::nullopt;
    word += take;
    written += take;
  }
  // An empty list of zero cells passes and gives no offsets.
  if (written != want_conn || offsets.size() != l.num_cells) return std::nullopt;
  return offsets;
}

// The offsets are made first, since they both validate the list and tell each thread where its
// cells begin.
std::optional<XmlCellVertices> CellVertices::into_xml() && {
  if (auto* x = std::get_if<XmlCellVertices>(this)) return std::move(*x);
  const auto& l = std::get<LegacyCellVertices>(*this);
  auto offsets = end_offsets(l);
  if (!offsets) return std::nullopt;
  XmlCellVertices out;
  out.offsets = std::move(*offsets);
  const std::size_t want_conn = l.vertices.size() - l.num_cells;
  // Every index is written below: the words hold want_conn indices, and only the last cell's
  // may be cut short. The indices are copied on several threads.
  common::resize_large(out.connectivity, want_conn);
  // Cell c's indices follow its count word, after the c count words and the indices before it.
  common::parallel_runs(out.offsets.size(), kCellsPerTask, want_conn * sizeof(std::uint64_t),
                        [&](std::size_t first, std::size_t last) {
                          // The previous cell's end offset is this run's start, so a run can begin
                          // at any cell without walking the earlier ones.
                          std::uint64_t begin = first == 0 ? 0 : out.offsets[first - 1];
                          for (std::size_t c = first; c < last; ++c) {
                            const std::uint64_t stop = std::min<std::uint64_t>(out.offsets[c], want_conn);
                            // With counts 3 and 2, cell 1 has begin 3, so its first index is word
                            // 3 + 1 + 1 = 5, after two counts and three indices.
                            const std::uint32_t* from = l.vertices.data() + begin + c + 1;
                            for (std::uint64_t i = begin; i < stop; ++i) out.connectivity[i] = *from++;
                            begin = out.offsets[c];
                          }
                        });
  return out;
}

namespace {
// Indices between two anchors of a LegacyConnectivity.
constexpr std::size_t kAnchorStride = std::size_t{1} << 12;
}  // namespace

// Places are stored so that a later lookup walks over fewer than kAnchorStride indices instead of
// the whole list.
template <class CellOf>
void LegacyConnectivity::anchor(CellOf cell_of) {
  // Rounded up, so a last partial stride has its anchor too: 5000 indices give anchors at 0 and
  // 4096, and no indices give none.
  anchors_.resize((size_ + kAnchorStride - 1) / kAnchorStride);
  for (std::size_t k = 0; k < anchors_.size(); ++k) {
    // Index a lies in its cell after that cell's count and the counts of the cells before it.
    const std::uint64_t a = k * kAnchorStride;
    const auto [cell, end] = cell_of(a);
    anchors_[k] = Place{a + cell + 1, end - a};
  }
}

// The offsets are read only during construction; afterwards the anchors stand in for them.
LegacyConnectivity::LegacyConnectivity(LegacyCellVertices cells, std::span<const std::uint64_t> offsets)
    : cells_(std::move(cells)), size_(offsets.empty() ? 0 : offsets.back()) {
  // The first cell that ends after the index.
  anchor([&](std::uint64_t a) {
    // upper_bound passes an end offset equal to the index, because that index belongs to a later
    // cell, and it passes empty cells as well: with offsets 3, 3, 5 index 3 lies in cell 2. Every
    // anchor is below the last offset, so a cell is found.
    const auto cell = static_cast<std::size_t>(std::upper_bound(offsets.begin(), offsets.end(), a) - offsets.begin());
    return std::pair{std::uint64_t{cell}, offsets[cell]};
  });
}

// size_ reads cells_, not the parameter that has been moved from; this relies on cells_ being
// declared before size_.
LegacyConnectivity::LegacyConnectivity(LegacyCellVertices cells, std::uint32_t count)
    : cells_(std::move(cells)), size_(std::size_t{cells_.num_cells} * count) {
  // With count 3, index 4096 lies in cell 1365, which ends at 4098: its word is 4096 + 1365 + 1 =
  // 5462 and 2 indices are left. A count of 0 makes size_ 0, so there is no anchor and no
  // division.
  anchor([&](std::uint64_t a) { return std::pair{a / count, (a / count + 1) * count}; });
}

// An index at or past the end gives the place after the last word, with nothing left.
LegacyConnectivity::Place LegacyConnectivity::place(std::size_t index) const {
  if (index >= size_) return Place{cells_.vertices.size(), 0};
  Place at = anchors_[index / kAnchorStride];
  const std::uint32_t* const words = cells_.vertices.data();
  // i starts at the anchor's own index, the requested one rounded down: index 4100 starts from
  // 4096 and skips 4.
  for (std::size_t i = index / kAnchorStride * kAnchorStride; i < index;) {
    while (at.left == 0) at.left = words[at.word++];
    // The skip stops at the end of the cell, where the next word is a count and not an index.
    const std::uint64_t skip = std::min<std::uint64_t>(at.left, index - i);
    at.word += skip;
    at.left -= skip;
    i += skip;
  }
  while (at.left == 0) at.left = words[at.word++];
  // Any count words at this point have been read, empty cells included, so the place names a real
  // index with at least one left.
  return at;
}

// Copies one stretch per cell, as the count words between cells must be left out.
void LegacyConnectivity::copy(std::size_t first, std::size_t last, std::uint64_t* out) const {
  if (first >= last) return;
  Place at = place(first);
  const std::uint32_t* const words = cells_.vertices.data();
  for (std::size_t i = first; i < last;) {
    while (at.left == 0) at.left = words[at.word++];
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(at.left, last - i));
    // Widens the 32-bit words to 64 bits while copying.
    std::copy(words + at.word, words + at.word + n, out + (i - first));
    at.word += n;
    at.left -= n;
    i += n;
  }
}

// The result may be lower than the index's own word: index 5000 gives the word of the anchor at
// 4096. The count of the anchor's cell may lie before it, since the anchor already holds what is
// left.
std::size_t LegacyConnectivity::words_before(std::size_t index) const {
  // A copy walks from the anchor at or before its first index.
  return index >= size_ ? cells_.vertices.size() : anchors_[index / kAnchorStride].word;
}

void LegacyConnectivity::clear() {
  common::free_large(cells_.vertices);
  cells_.num_cells = 0;
  size_ = 0;
  anchors_.clear();
}

namespace model {

std::string_view cell_type_name(CellType t) {
  switch (t) {
// The text comes from the member's own name. A member left out of this list would get an empty
// name and so be refused as a number too.
#define SKELDA_CELL(name) \
  case CellType::name: return #name;
    SKELDA_CELL(Vertex) SKELDA_CELL(PolyVertex) SKELDA_CELL(Line) SKELDA_CELL(PolyLine) SKELDA_CELL(Triangle)
    SKELDA_CELL(TriangleStrip) SKELDA_CELL(Polygon) SKELDA_CELL(Pixel) SKELDA_CELL(Quad) SKELDA_CELL(Tetra)
    SKELDA_CELL(Voxel) SKELDA_CELL(Hexahedron) SKELDA_CELL(Wedge) SKELDA_CELL(Pyramid)
    SKELDA_CELL(QuadraticEdge) SKELDA_CELL(QuadraticTriangle) SKELDA_CELL(QuadraticQuad) SKELDA_CELL(QuadraticTetra)
    SKELDA_CELL(QuadraticHexahedron) SKELDA_CELL(QuadraticWedge) SKELDA_CELL(QuadraticPyramid)
    SKELDA_CELL(BiquadraticQuad) SKELDA_CELL(TriquadraticHexahedron) SKELDA_CELL(QuadraticLinearQuad)
    SKELDA_CELL(QuadraticLinearWedge) SKELDA_CELL(BiquadraticQuadraticWedge)
    SKELDA_CELL(BiquadraticQuadraticHexahedron) SKELDA_CELL(BiquadraticTriangle) SKELDA_CELL(CubicLine)
    SKELDA_CELL(ConvexPointSet) SKELDA_CELL(Polyhedron)
    SKELDA_CELL(ParametricCurve) SKELDA_CELL(ParametricSurface) SKELDA_CELL(ParametricTriSurface)
    SKELDA_CELL(ParametricQuadSurface) SKELDA_CELL(ParametricTetraRegion) SKELDA_CELL(ParametricHexRegion)
    SKELDA_CELL(HigherOrderEdge) SKELDA_CELL(HigherOrderTriangle) SKELDA_CELL(HigherOrderQuad)
    SKELDA_CELL(HigherOrderPolygon) SKELDA_CELL(HigherOrderTetrahedron) SKELDA_CELL(HigherOrderWedge)
    SKELDA_CELL(HigherOrderPyramid) SKELDA_CELL(HigherOrderHexahedron)
    SKELDA_CELL(LagrangeCurve) SKELDA_CELL(LagrangeTriangle) SKELDA_CELL(LagrangeQuadrilateral)
    SKELDA_CELL(LagrangeTetrahedron) SKELDA_CELL(LagrangeHexahedron) SKELDA_CELL(LagrangeWedge)
    SKELDA_CELL(LagrangePyramid)
    SKELDA_CELL(BezierCurve) SKELDA_CELL(BezierTriangle) SKELDA_CELL(BezierQuadrilateral)
    SKELDA_CELL(BezierTetrahedron) SKELDA_CELL(BezierHexahedron) SKELDA_CELL(BezierWedge) SKELDA_CELL(BezierPyramid)
#undef SKELDA_CELL
  }
  return {};
}

namespace {

// Whether each number names a cell type.
const std::array<bool, 256>& known_cell_types() {
  // Filled once, on the first call, by asking for the name of every possible byte.
  static const std::array<bool, 256> known = [] {
    std::array<bool, 256> k{};
    for (std::size_t n = 0; n < k.size(); ++n) k[n] = !cell_type_name(static_cast<CellType>(n)).empty();
    return k;
  }();
  return known;
}

template <class N>
std::optional<std::size_t> types_of_numbers(std::span<const N> numbers, std::vector<CellType>& out) {
  const std::array<bool, 256>& known = known_cell_types();
  common::resize_large(out, numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const N n = numbers[i];
    // The range test must come first, since the table has 256 entries. The position returned lets
    // the caller report the bad number.
    if (n > 255 || !known[n]) return i;
    out[i] = static_cast<CellType>(n);
  }
  return std::nullopt;
}

}  // namespace

std::optional<CellType> cell_type_from_number(std::uint8_t number) {
  if (!known_cell_types()[number]) return std::nullopt;
  return static_cast<CellType>(number);
}

std::optional<std::size_t> cell_types_from_numbers(std::span<const std::uint8_t> numbers, std::vector<CellType>& out) {
  return types_of_numbers(numbers, out);
}

std::optional<std::size_t> cell_types_from_numbers(std::span<const std::uint32_t> numbers, std::vector<CellType>& out) {
  return types_of_numbers(numbers, out);
}

std::array<std::uint64_t, 3> Extent::sizes() const {
  if (const auto* d = std::get_if<ExtentDims>(this)) return {d->dims[0], d->dims[1], d->dims[2]};
  std::array<std::uint64_t, 3> out{};
  const auto& r = std::get<ExtentRanges>(*this).ranges;
  for (std::size_t i = 0; i < 3; ++i) {
    // Computed in 64 bits, as the full 32-bit range holds 2^32 points. The range 0..=-1 gives 0.
    const std::int64_t n = std::int64_t{r[i].end} - r[i].start + 1;
    out[i] = n < 0 ? 0u : static_cast<std::uint64_t>(n);
  }
  return out;
}

std::optional<std::array<std::uint32_t, 3>> Extent::into_dims() const {
  const std::array<std::uint64_t, 3> n = sizes();
  std::array<std::uint32_t, 3> out{};
  for (std::size_t i = 0; i < 3; ++i) {
    if (n[i] > UINT32_MAX) return std::nullopt;
    out[i] = static_cast<std::uint32_t>(n[i]);
  }
  return out;
}

// Ranges keep their start, which a trip through into_dims loses: 5..=9 becomes 5 points and then
// 0..=4.
std::array<IndexRange, 3> Extent::into_ranges() const {
  if (const auto* r = std::get_if<ExtentRanges>(this)) return r->ranges;
  std::array<IndexRange, 3> out{};
  const auto& d = std::get<ExtentDims>(*this).dims;
  for (std::size_t i = 0; i < 3; ++i) {
    out[i] = IndexRange{0, static_cast<std::int32_t>(static_cast<std::int64_t>(d[i]) - 1)};
  }
  return out;
}

namespace {

std::optional<std::uint64_t> checked_product(const std::array<std::uint64_t, 3>& f) {
  // Tested before multiplying, so that sizes 2^40, 2^40, 0 give 0 and not an overflow on the way
  // to the zero.
  if (f[0] == 0 || f[1] == 0 || f[2] == 0) return 0;
  std::uint64_t n = 1;
  for (const std::uint64_t x : f) {
    if (__builtin_mul_overflow(n, x, &n)) return std::nullopt;
  }
  return n;
}

}  // namespace

std::optional<std::uint64_t> structured_num_points(const std::array<std::uint64_t, 3>& sizes) {
  return checked_product(sizes);
}

std::optional<std::uint64_t> structured_num_cells(const std::array<std::uint64_t, 3>& sizes) {
  std::array<std::uint64_t, 3> wide{};
  // An axis of 0 or 1 points keeps its size: 5 x 4 x 1 points give 4 * 3 * 1 = 12 cells, and a 0
  // makes the product 0.
  for (std::size_t a = 0; a < 3; ++a) wide[a] = sizes[a] > 1 ? sizes[a] - 1 : sizes[a];
  return checked_product(wide);
}

std::optional<std::uint64_t> Extent::num_points() const { return structured_num_points(sizes()); }

std::optional<std::uint64_t> Extent::num_cells() const { return structured_num_cells(sizes()); }

}  // namespace model
}  // namespace skelda
